/*
 * Builds the blocks that report tests feed to a decoder and reads back what the decoder stored.
 * The fixture's machine owns the model, and `model` is a plain pointer to it that must be fetched
 * again whenever the model changes. Reports and tables are found through that pointer by class
 * name, so they belong to the model in place at the time of the call.
 */
#include "tests/models/sharp410/Sharp410ReportSupport.h"

#include "platform/db/Table.h"
#include "tests/sim/SharpImage.h"

namespace ecr::test {

std::string ReportHeader(int records) {
    return sim::Frame("0" + sim::HeaderBlock(0, 0, records, 1, 2, {}));
}
std::string ReportData(int number, const std::string& records, bool last) {
    return sim::Frame("0" + sim::DataBlock(number, last, records));
}

void Sharp410ReportTest::SetUp() {
    Sharp410Test::SetUp();
    model = machine.FEcr();
}

void Sharp410ReportTest::UseModel(std::unique_ptr<tEcr> ecr) {
    machine.SetEcr(std::move(ecr));
    model = machine.FEcr();
}

// The class name is put together from the model's name, so "Daily" finds tEcrRptSharp410Daily or
// its 420 counterpart. A missing report throws instead of returning a null reference.
tEcrRptSharp410& Sharp410ReportTest::Rpt(const std::string& suffix) {
    auto* r =
        dynamic_cast<tEcrRptSharp410*>(model->FindRptByClass("tEcrRptSharp" + model->ModelName() + suffix));
    if (!r)
        throw Exception("no report " + suffix);
    return *r;
}

tEcrPrgSharp410& Sharp410ReportTest::Table(const std::string& suffix) {
    return Prg(*model, "tEcrPrgSharp" + model->ModelName() + suffix);
}

std::vector<std::string> Sharp410ReportTest::Rows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
    TTable t;
    rpt.OpenRptTable(t);
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) {
        // The table can hold rows of earlier polls too; only those with the report's current
        // PollId count.
        if (t.FieldByName("Poll Id").AsInteger() != rpt.PollId)
            continue;
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            line += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
        out.push_back(line);
    }
    t.Close();
    return out;
}

void Sharp410ReportTest::SetZCounters() {
    FillRows(Table("CurrentZCount"), 1, [](TDataSet& t, int) {
        const char* names[] = {"General Z1", "Hourly Z1",  "PLU Z",   "Cashier Z",
                               "PBLU Z1",    "General Z2", "Daily Z2"};
        for (int i = 0; i < 7; ++i)
            t.FieldByName(names[i]).SetAsInteger(10 * (i + 1));
    });
}

void Sharp410ReportTest::SetFractional(bool on) {
    FillRows(Table("SRVParameter"), 1,
             [on](TDataSet& t, int) { t.FieldByName("Fractional Quantity").SetAsBoolean(on); });
}

} // namespace ecr::test
