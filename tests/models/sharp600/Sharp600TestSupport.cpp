#include "tests/models/sharp600/Sharp600TestSupport.h"

#include "core/framework/Ecr.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"

namespace ecr::test {

using namespace ecr::layout;

TTableDef tEcrPrgSharp600TestPair::TableDefinition() const {
    return {{}, {{"Hi", pxShort}, {"Lo", pxShort}}, {}};
}

const TRecordLayout* tEcrPrgSharp600TestPair::RecordLayout() const {
    static const TRecordLayout layout("TestPair600", {Bcd(0, 1, "Hi"), Bcd(1, 1, "Lo")});
    return &layout;
}

void RegisterSharp600TestClasses() {
    RegisterSharp600();
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp600TestPair, tEcrPrgSharp600>()};
    RegisterEcrModels(table);
}

void Sharp600Test::RegisterModel() {
    RegisterSharp600TestClasses();
}

std::unique_ptr<tEcr> Sharp600Test::NewEcr() {
    return std::make_unique<tEcrSharp600>();
}

tEcrPrgSharp600TestPair& Sharp600Test::AddPair(tEcr& model, uint8_t code) {
    auto prg = std::make_unique<tEcrPrgSharp600TestPair>();
    prg->Code = code;
    tEcrPrgSharp600TestPair& ref = *prg;
    model.AddPrg(std::move(prg));
    return ref;
}

void Sharp600Test::FillPairs(tEcrPrg& prg, int rows) {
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

void Sharp600Test::AddFileAlloc(tEcr& model, int fileNumber, int tableNumber, int records, int first, int max,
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

} // namespace ecr::test
