#include "tests/models/sharp750/texts/TextsFixture.h"

#include "core/framework/sharp/SharpCodecs.h"
#include "platform/db/DataSet.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ecr::test {

tEcrPrgSharp750& TextsTest::Prg(tEcr& model, const std::string& className) {
    auto* prg = dynamic_cast<tEcrPrgSharp750*>(model.FindPrgByClass(className));
    if (!prg)
        throw std::runtime_error("the model has no " + className);
    return *prg;
}

void TextsTest::SetOneRow(tEcrPrg& prg, const TFieldTexts& fields) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    t.Append();
    for (const auto& [name, value] : fields)
        t.FieldByName(name).SetAsString(value);
    t.Post();
    t.First();
}

std::string TextsTest::EncodeCurrent(tEcrPrg& prg) {
    TTable& t = prg.OpenPrgTable();
    tEcrBuf buf{};
    buf.fill('.');
    int off = 0;
    prg.BufFromRec(buf, t, 0, off);
    return std::string(buf.data(), static_cast<size_t>(prg.PrgRecSize()));
}

std::string Framed(const std::string& records) {
    return "0000000000" + records + "\r\r\r";
}

std::vector<std::string> TextsTest::Receive(tEcrPrg& prg, int blkCnt, const std::string& records,
                                            const std::vector<std::string>& fields, bool empty) {
    TTable& t = prg.OpenPrgTable();
    if (empty)
        t.EmptyTable();
    const std::string block = Framed(records);
    tEcrBuf buf = MakeEcrBuf(block);
    prg.BlkCnt = blkCnt;
    prg.BlkLen = static_cast<int>(block.size());
    prg.BufToTbl(t, buf);
    return Rows(prg, fields);
}

std::vector<std::string> TextsTest::Rows(tEcrPrg& prg, const std::vector<std::string>& fields) {
    TTable& t = prg.OpenPrgTable();
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next()) {
        std::string row;
        for (size_t i = 0; i < fields.size(); ++i)
            row += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
        rows.push_back(row);
    }
    return rows;
}

} // namespace ecr::test
