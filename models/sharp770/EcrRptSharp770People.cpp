// The 770's employee, server and transaction reports, and the registration of
// every 770 report class.
#include "models/sharp770/Sharp770Reports.h"

#include "core/framework/Ecr.h"
#include "core/framework/TableScan.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp770/Sharp770Families.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"

#include <memory>

namespace ecr {

using namespace ecr::layout;

namespace {

// The employee time report searches its own rows through a TTable. Any other kind of data set
// throws here instead of yielding null, so the caller need not test the result.
TTable& AsTable(TDataSet& ds) {
    auto* t = dynamic_cast<TTable*>(&ds);
    if (!t)
        throw ERptTransferError("The report rows are not a table");
    return *t;
}

} // namespace

// ---- Employee Sales -----------------------------------------------------------------------

TTableDef tEcrRptSharp770EmplSls::TableDefinition() const {
    return SharpEmplSlsRecNumTable();
}

const TRecordLayout* tEcrRptSharp770EmplSls::RecordLayout() const {
    // Built on the first call and kept for the program's life, so the returned pointer stays
    // valid.
    static const TRecordLayout layout = Sharp750EmplSlsLayout("Employee Sales 770");
    return &layout;
}

// Only the second record of a pair becomes a row, under its own number in the poll: records 1 and
// 2 leave one row with "Rec Num" 2, records 3 and 4 one with 4. The dropped record must still move
// off, or its bytes would be read again as the next one.
void tEcrRptSharp770EmplSls::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int recNum = PollRecordNo(index) + 1;
    if (recNum % 2 == 1) {
        // The first record of each pair leaves no row: an inserted row is
        // dropped, the poll's own row being edited is removed.
        ds.Delete();
        off += PrgRecSize();
        return;
    }
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Rec Num").SetAsInteger(recNum);
    tEcrRptSharp770::BufToRec(ds, buf, index, off);
}

// ---- Employee Time ------------------------------------------------------------------------

TTableDef tEcrRptSharp770EmplTim::TableDefinition() const {
    // The key is the first three fields, so each row of an employee within a poll needs an "Entry"
    // of its own; BufToRec hands these out from entry_.
    return {{},
            {{"Poll Id", pxLongInt},
             {"Number", pxNumber},
             {"Entry", pxLongInt},
             {"Employee Name", pxAlpha, 20},
             {"Job Name", pxAlpha, 20},
             {"DataType", pxAlpha, 15},
             {"Date", pxAlpha, 10},
             {"Time", pxAlpha, 12},
             {"Location", pxLongInt},
             {"Hrs", pxLongInt},
             {"Min", pxLongInt},
             {"Edit Time", pxAlpha, 12},
             {"EditHrs", pxLongInt},
             {"EditMin", pxLongInt},
             {"Total Time", pxAlpha, 10},
             {"Total Cost", pxMoney},
             {"OverTime", pxLongInt},
             {"Data count", pxLongInt}},
            {PrimaryIndex(3)}};
}

// An employee's first record in a poll holds the totals and becomes entry 0; the ones after it are
// single punches, numbered from 1. entry_ lives between calls and counts for the latest employee
// only, so an employee's records must arrive together: numbers 5, 5, 5, 9 give entries 0, 1, 2, 0.
void tEcrRptSharp770EmplTim::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    TTable& t = AsTable(ds);
    TTable* employees = EmployeePrg.Open(Owner());
    TTable* jobs = JobPrg.Open(Owner());
    // Positions count from the start of the record. off is captured by reference, so it may move
    // only after the last field is read.
    auto dec = [&](int pos, int len) { return BcdNumFromBuf(buf, off + pos, len, false); };
    const int64_t number = dec(0, 10);
    // Each record makes a row of its own: the one the base opened is given up
    // (the poll's first row keeps its poll id alone).
    t.Cancel();
    // No row yet with this poll and number means a new employee, so counting restarts. The search
    // comes before Append because it moves the cursor, which must rest on the new row while its
    // fields are filled.
    if (!t.Locate("Poll Id;Number", {TVariant(PollId), TVariant(static_cast<double>(number))}))
        entry_ = 0;
    t.Append();
    t.FieldByName("Poll Id").SetAsInteger(PollId);
    t.FieldByName("Number").SetAsFloat(static_cast<double>(number));
    t.FieldByName("Entry").SetAsInteger(entry_);
    // An employee or job the tables do not have leaves the name empty.
    std::string name;
    if (employees && employees->FindKey({TVariant(static_cast<double>(number))}))
        name = employees->FieldByName("Name").AsString();
    t.FieldByName("Employee Name").SetAsString(name);
    // The two record shapes overlap: characters 12 to 15 are the data count in the totals but part
    // of the date in a punch. Only entry_ tells them apart, so a wrong count misreads the fields.
    if (entry_ == 0) {
        t.FieldByName("Data count").SetAsLargeInt(dec(12, 4));
        t.FieldByName("Total Time").SetAsString(std::to_string(dec(18, 8)));
        t.FieldByName("OverTime").SetAsLargeInt(dec(26, 8));
        t.FieldByName("Total Cost").SetAsFloat(static_cast<double>(dec(34, 10)));
    } else {
        t.FieldByName("DataType").SetAsString(tEcrRptSharp750EmplTim::PunchText(dec(10, 2)));
        t.FieldByName("Date").SetAsString(Sharp770DateText(dec(12, 2), dec(14, 2), dec(16, 2)));
        const int64_t h = dec(18, 2), m = dec(20, 2), eh = dec(22, 2), em = dec(24, 2);
        t.FieldByName("Time").SetAsString(TimeToStr(EncodeTime(static_cast<int>(h), static_cast<int>(m), 0)));
        t.FieldByName("Hrs").SetAsLargeInt(h);
        t.FieldByName("Min").SetAsLargeInt(m);
        t.FieldByName("Edit Time")
            .SetAsString(TimeToStr(EncodeTime(static_cast<int>(eh), static_cast<int>(em), 0)));
        t.FieldByName("EditHrs").SetAsLargeInt(eh);
        t.FieldByName("EditMin").SetAsLargeInt(em);
        const int64_t location = dec(28, 2);
        t.FieldByName("Location").SetAsLargeInt(location);
        std::string job;
        if (jobs && jobs->FindKey({TVariant(static_cast<int>(location))}))
            job = jobs->FieldByName("Text").AsString();
        t.FieldByName("Job Name").SetAsString(job);
    }
    ++entry_;
    off += PrgRecSize();
}

// ---- Server -------------------------------------------------------------------------------

TTableDef tEcrRptSharp770Srvr::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Rec Num", pxAutoInc},
             {"Clerk", pxLongInt},
             {"Func No", pxLongInt},
             {"Desc", pxAlpha, 8},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

// The records name no server; which one they belong to follows from their order. A record with
// function kServerStart opens a run, counter_ numbers the runs, and ServerOfRun turns that number
// into the clerk. Start, other, other, start, other gives runs 1, 1, 1, 2, 2, the start record
// already counting to its new run.
void tEcrRptSharp770Srvr::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    TTable* texts = functionText_.Open(Owner(), "Label");
    TTable* servers = server_.Open(Owner());
    // counter_ outlives the call, so without this reset a second poll would go on from the last
    // run of the one before.
    if (PollRecordNo(index) == 0)
        counter_ = 0;
    const int function = static_cast<int>(BinNumFromBuf(buf, off, 4));
    if (function == kServerStart)
        ++counter_;
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Clerk").SetAsInteger(tEcrRptSharp750Srvr::ServerOfRun(servers, counter_));
    ds.FieldByName("Func No").SetAsInteger(function);
    // A function without a text leaves "Desc" empty.
    std::string desc;
    if (texts && texts->FindKey({TVariant(function)}))
        desc = texts->FieldByName("Text").AsString();
    ds.FieldByName("Desc").SetAsString(desc);
    // The ten digits hold two decimals: 0000012345 becomes 123.45. The quantity below stays a
    // whole number.
    ds.FieldByName("Amount").SetAsFloat(FromScaled(BcdNumFromBuf(buf, off + 4, 10, true), 2));
    ds.FieldByName("Quantity").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, off + 14, 8, true)));
    off += PrgRecSize();
}

// ---- Transactions -------------------------------------------------------------------------

TTableDef tEcrRptSharp770Trans::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Label", pxLongInt},
             {"Function", pxLongInt},
             {"Desc", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

// Writes four rows ahead of the polled ones. It expects a row already open for filling and leaves
// a fresh one open, so the caller goes on as if nothing was added; when the totals table cannot be
// opened, the caller's row stays untouched.
void tEcrRptSharp770Trans::AddGrandTotals(TDataSet& ds) {
    TRptPrgTable srv("tEcrPrgSharp3300Srv");
    const bool inLine = FirstRowFlag(srv, Owner(), "InLine System", false);
    TRptPrgTable gt(inLine ? "tEcrPrgSharp770GTCnsldt" : "tEcrPrgSharp770GTCurnt");
    TTable* totals = gt.Open(Owner());
    if (!totals)
        return;
    const std::string word = inLine ? "Consolidated" : "Current";
    struct Row {
        int function;
        const char* field;
    };
    // Three rows are named after the chosen table, such as "Current GT 1" with label 1 and
    // function 996; the fourth reads "Training GT" either way but takes its amount from "GT 4".
    static const Row rows[] = {{996, "GT 1"}, {997, "GT 2"}, {998, "GT 3"}, {999, "GT 4"}};
    for (int k = 0; k < 4; ++k) {
        ds.FieldByName("Poll Id").SetAsInteger(PollId);
        ds.FieldByName("Function").SetAsInteger(rows[k].function);
        ds.FieldByName("Label").SetAsInteger(k + 1);
        ds.FieldByName("Desc").SetAsString(k < 3 ? word + " " + rows[k].field : std::string("Training GT"));
        ds.FieldByName("Amount").SetAsFloat(totals->IsEmpty() ? 0.0
                                                              : totals->FieldByName(rows[k].field).AsFloat());
        ds.Post();
        ds.Append();
    }
    gt.Close();
}

void tEcrRptSharp770Trans::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    TTable* texts = functionText_.Open(Owner(), "Label");
    // Index 0 comes again in every block, so BlkCnt limits the totals to one of them. A second
    // round would repeat labels 1 to 4 under the same poll, and those two fields are the key.
    if (BlkCnt == 2 && index == 0)
        AddGrandTotals(ds);
    const int label = static_cast<int>(BinNumFromBuf(buf, off, 4));
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    // "Function" is the record's place in the poll, from 1; the number read from the record goes
    // to "Label" and looks up the text.
    ds.FieldByName("Function").SetAsInteger(PollRecordNo(index) + 1);
    ds.FieldByName("Label").SetAsInteger(label);
    std::string desc = "Undefined";
    if (texts && texts->FindKey({TVariant(label)}))
        desc = texts->FieldByName("Text").AsString();
    ds.FieldByName("Desc").SetAsString(desc);
    ds.FieldByName("Amount").SetAsFloat(FromScaled(BcdNumFromBuf(buf, off + 4, 10, true), 2));
    ds.FieldByName("Quantity").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, off + 14, 8, true)));
    off += PrgRecSize();
}

// ---- registration -------------------------------------------------------------------------

void RegisterSharp770Reports() {
    TEcrModelTable table;
    // Each class is given with its parent, as in tEcrRptSharp770GluClsd under tEcrRptSharp770Glu.
    // Registering alone does not put a report in the model: Sharp770RptClasses names the ones it
    // is built with.
    table.rpts = {
        EcrClass<tEcrRptSharp770DeptMrkDwn, tEcrRptSharp770>(),
        EcrClass<tEcrRptSharp770DrvThru, tEcrRptSharp770>(),
        EcrClass<tEcrRptSharp770DrvThruClsd, tEcrRptSharp770DrvThru>(),
        EcrClass<tEcrRptSharp770EmplSls, tEcrRptSharp770>(),
        EcrClass<tEcrRptSharp770EmplTim, tEcrRptSharp770>(),
        EcrClass<tEcrRptSharp770Glu, tEcrRptSharp770>(),
        EcrClass<tEcrRptSharp770GluClsd, tEcrRptSharp770Glu>(),
        EcrClass<tEcrRptSharp770HourlyGrp, tEcrRptSharp770>(),
        EcrClass<tEcrRptSharp770IngrdntStck, tEcrRptSharp770>(),
        EcrClass<tEcrRptSharp770Plu, tEcrRptSharp770>(),
        EcrClass<tEcrRptSharp770PluStck, tEcrRptSharp770>(),
        EcrClass<tEcrRptSharp770Srvr, tEcrRptSharp770>(),
        EcrClass<tEcrRptSharp770Trans, tEcrRptSharp770>(),
        EcrClass<tEcrRptSharp770TLog, tEcrRptSharp770>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
