#include "tests/models/sharp700/Sharp700TestSupport.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"

#include <cstdio>

namespace ecr::test {

using namespace ecr::layout;

TTableDef tEcrPrgSharp700TestPair::TableDefinition() const {
    return {{}, {{"Hi", pxShort}, {"Lo", pxShort}}, {}};
}

const TRecordLayout* tEcrPrgSharp700TestPair::RecordLayout() const {
    static const TRecordLayout layout("TestPair700", {Bcd(0, 1, "Hi"), Bcd(1, 1, "Lo")});
    return &layout;
}

void RegisterSharp700TestClasses() {
    RegisterSharp700();
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp700TestPair, tEcrPrgSharp700>()};
    RegisterEcrModels(table);
}

void Sharp700Test::RegisterModel() {
    RegisterSharp700TestClasses();
}

std::unique_ptr<tEcr> Sharp700Test::NewEcr() {
    return std::make_unique<tEcrSharp700>();
}

tEcrPrgSharp700TestPair& Sharp700Test::AddPair(tEcr& model, uint8_t code) {
    auto prg = std::make_unique<tEcrPrgSharp700TestPair>();
    prg->Code = code;
    tEcrPrgSharp700TestPair& ref = *prg;
    model.AddPrg(std::move(prg));
    return ref;
}

void Sharp700Test::AddFileAlloc(tEcr& model, int fileNumber, int tableNumber, int records, int first, int max,
                                std::vector<int> widths) {
    TTable& t = model.FindPrgByClass("tEcrPrgSharp600FileAlloc")->OpenPrgTable();
    t.Append();
    t.FieldByName("File Number").SetAsInteger(fileNumber);
    t.FieldByName("Table Number").SetAsInteger(tableNumber);
    t.FieldByName("Records").SetAsInteger(records);
    t.FieldByName("First Block").SetAsInteger(first);
    t.FieldByName("Max Block").SetAsInteger(max);
    for (int k = 0; k < 80; ++k)
        t.FieldByName(Sharp600WidthField(k))
            .SetAsInteger(k < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(k)] : 0);
    t.Post();
}

void Sharp700Test::Receive(tEcrPrg& prg, const std::vector<std::string>& blocks) {
    TTable& t = prg.OpenPrgTable();
    prg.BlkCnt = 0;
    for (const std::string& b : blocks) {
        tEcrBuf buf = MakeEcrBuf(b);
        prg.BlkLen = static_cast<int32_t>(b.size());
        ++prg.BlkCnt;
        prg.BufToTbl(t, buf);
    }
}

std::string Zeros(int n) {
    return std::string(static_cast<size_t>(n), '0');
}

std::string Hex2(int v) {
    char s[8];
    std::snprintf(s, sizeof s, "%02X", v);
    return s;
}

} // namespace ecr::test
