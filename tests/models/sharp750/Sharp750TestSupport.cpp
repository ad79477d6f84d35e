#include "tests/models/sharp750/Sharp750TestSupport.h"

#include "core/framework/Ecr.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"

#include <cstdio>

namespace ecr::test {

using namespace ecr::layout;

TTableDef tEcrPrgSharp750TestPair::TableDefinition() const {
    return {{}, {{"Hi", pxShort}, {"Lo", pxShort}}, {}};
}

const TRecordLayout* tEcrPrgSharp750TestPair::RecordLayout() const {
    static const TRecordLayout layout("TestPair", {Bcd(0, 1, "Hi"), Bcd(1, 1, "Lo")});
    return &layout;
}

void RegisterSharp750TestClasses() {
    RegisterSharp750();
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp750TestPair, tEcrPrgSharp750>()};
    RegisterEcrModels(table);
}

void Sharp750Test::RegisterModel() {
    RegisterSharp750TestClasses();
}

std::unique_ptr<tEcr> Sharp750Test::NewEcr() {
    return std::make_unique<tEcrSharp750>();
}

tEcrPrgSharp750TestPair& Sharp750Test::AddPair(tEcr& model, uint8_t code) {
    auto prg = std::make_unique<tEcrPrgSharp750TestPair>();
    prg->Code = code;
    tEcrPrgSharp750TestPair& ref = *prg;
    model.AddPrg(std::move(prg));
    return ref;
}

void Sharp750Test::FillPairs(tEcrPrg& prg, int rows) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable(); // a new table starts with its blank record
    t.Database().StartTransaction();
    for (int i = 0; i < rows; ++i) {
        t.Append();
        t.FieldByName("Hi").SetAsInteger(i / 10 % 10);
        t.FieldByName("Lo").SetAsInteger(i % 10);
        t.Post();
    }
    t.Database().Commit();
}

void Sharp750Test::AddFileAlloc(tEcr& model, int fileNumber, int tableNumber, int records, int first, int max,
                                std::vector<int> widths) {
    TTable& t = model.FindPrgByClass("tEcrPrgSharp750FileAlloc")->OpenPrgTable();
    t.Append();
    t.FieldByName("File Number").SetAsInteger(fileNumber);
    t.FieldByName("Table Number").SetAsInteger(tableNumber);
    t.FieldByName("Records").SetAsInteger(records);
    t.FieldByName("First Block").SetAsInteger(first);
    t.FieldByName("Max Block").SetAsInteger(max);
    for (int k = 0; k < 48; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "Field %02d", k);
        t.FieldByName(name).SetAsInteger(k < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(k)]
                                                                             : 0);
    }
    t.Post();
}

} // namespace ecr::test
