#include "tests/models/sharp750/plulists/PluListsFixture.h"

#include "core/framework/sharp/SharpCodecs.h"
#include "platform/db/DataSet.h"

#include <stdexcept>

namespace ecr::test {

tEcrPrgSharp750& PluListsTest::Prg(tEcr& model, const std::string& className) {
    auto* prg = dynamic_cast<tEcrPrgSharp750*>(model.FindPrgByClass(className));
    if (!prg)
        throw std::runtime_error("the model has no " + className);
    return *prg;
}

void PluListsTest::SetRows(tEcrPrg& prg, const std::vector<TFieldTexts>& rows) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    for (const TFieldTexts& row : rows) {
        t.Append();
        for (const TTableFieldDef& f : prg.TableDefinition().fields)
            if (f.type != pxAlpha)
                t.FieldByName(f.name).SetAsInteger(0);
        for (const auto& [name, value] : row)
            t.FieldByName(name).SetAsString(value);
        t.Post();
    }
    t.First();
}

std::string PluListsTest::EncodeCurrent(tEcrPrg& prg) {
    TTable& t = prg.OpenPrgTable();
    tEcrBuf buf{};
    buf.fill('.');
    int off = 0;
    prg.BufFromRec(buf, t, 0, off);
    return std::string(buf.data(), static_cast<size_t>(off));
}

std::vector<std::string> PluListsTest::Receive(tEcrPrg& prg, const std::string& records,
                                               const std::vector<std::string>& fields) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    const std::string block = "0000000000" + records + "\r\r\r";
    tEcrBuf buf = MakeEcrBuf(block);
    prg.BlkCnt = 2;
    prg.BlkLen = static_cast<int>(block.size());
    prg.BufToTbl(t, buf);
    return Rows(prg, fields);
}

std::vector<std::string> PluListsTest::Rows(tEcrPrg& prg, const std::vector<std::string>& fields) {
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

std::string Times(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

} // namespace ecr::test
