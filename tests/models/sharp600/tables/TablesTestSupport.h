#pragma once
// A 600 model for the table tests, with helpers that decode a record into a
// fresh row, encode the current row, and hand a table whole received blocks.
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp600/EcrSharp600.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp600/Sharp600TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

class Sharp600TablesTest : public Sharp600Test {
protected:
    void SetUp() override {
        Sharp600Test::SetUp();
        model = std::make_unique<tEcrSharp600>();
    }
    void TearDown() override {
        model.reset();
        Sharp600Test::TearDown();
    }

    template <class T = tEcrPrgSharp600> T& Prg(const std::string& cls) {
        auto* p = dynamic_cast<T*>(model->FindPrgByClass(cls));
        if (!p)
            throw std::runtime_error("no " + cls);
        return *p;
    }
    // Empties the table and decodes `record` as record `index` of data block `blkNo`.
    TTable& Receive(tEcrPrg& prg, const std::string& record, int blkNo = 2, int index = 0) {
        TTable& t = prg.OpenPrgTable();
        t.EmptyTable();
        tEcrBuf buf = MakeEcrBuf(record, '0');
        prg.BlkCnt = blkNo;
        t.Append();
        int off = 0;
        prg.BufToRec(t, buf, index, off);
        t.Post();
        return t;
    }
    // The record the table's current row sends (the buffer starts as the work file's, 0x00).
    std::string Send(tEcrPrg& prg, int size) {
        TTable& t = prg.OpenPrgTable();
        tEcrBuf buf{};
        int off = 0;
        prg.BufFromRec(buf, t, 0, off);
        return std::string(buf.data(), static_cast<size_t>(size));
    }
    // Edits the table's current row.
    void Set(tEcrPrg& prg, const std::vector<std::pair<std::string, std::string>>& values) {
        TTable& t = prg.OpenPrgTable();
        t.Edit();
        for (const auto& [f, v] : values)
            t.FieldByName(f).SetAsString(v);
        t.Post();
    }
    // Runs a receive of whole blocks (block 1 first) on the emptied table.
    void ReceiveBlocks(tEcrPrg& prg, const std::vector<std::string>& blocks) {
        TTable& t = prg.OpenPrgTable();
        t.EmptyTable();
        for (size_t i = 0; i < blocks.size(); ++i) {
            tEcrBuf buf = MakeEcrBuf(blocks[i], '0');
            prg.BlkCnt = static_cast<int>(i) + 1;
            prg.BlkLen = static_cast<int>(blocks[i].size());
            prg.BufToTbl(t, buf);
        }
        t.First();
    }
    // A received data block: its head (10 characters, 12 for a RAM file), the records and 3 more.
    static std::string DataBlock(const std::string& records, bool ram) {
        return std::string(ram ? 12 : 10, '0') + records + "000";
    }
    // A received header block.
    static std::string HeaderBlock() { return "/HDR1/" + std::string(184 - 6, '0') + "000"; }

    std::unique_ptr<tEcrSharp600> model;
};

} // namespace ecr::test
