// The employee sales, employee time and server reports of the 750.
#include "models/sharp750/EcrRptSharp750.h"

#include "core/framework/TableScan.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

// Gives "Undefined" when the table is null, the key has no row or the row lacks the field. A text
// that is found but empty is returned as it is.
std::string LookUpText(TTable* table, const TVariant& key, const char* field) {
    if (table && table->FindKey({key}))
        if (TField* f = table->FindField(field))
            return f->AsString();
    return "Undefined";
}

// ---- Employee Sales ------------------------------------------------------------------------

TTableDef tEcrRptSharp750EmplSls::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Number", pxNumber},
             {"Name", pxAlpha, 20},
             {"Quantity", pxNumber},
             {"Amount", pxMoney}},
            {PrimaryIndex(2)}};
}

// Takes the layout's name as a parameter, so the same three adjoining ten-digit fields can be used
// under another name. Unlike the amounts of the other reports, these fields aren't marked as
// signed.
TRecordLayout Sharp750EmplSlsLayout(const std::string& name) {
    return TRecordLayout(
        name, {Bcd(0, 10, "Number"), Bcd(10, 10, "Quantity").Scaled(1), Bcd(20, 10, "Amount").Scaled(3)});
}

// The key is the poll and a record number instead of the employee number, so one employee can have
// several rows in a poll.
TTableDef SharpEmplSlsRecNumTable() {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Rec Num", pxLongInt},
             {"Number", pxLongInt},
             {"Data Code", pxLongInt},
             {"Name", pxAlpha, 20},
             {"Date", pxAlpha, 10},
             {"Quantity", pxNumber},
             {"Amount", pxMoney}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* tEcrRptSharp750EmplSls::RecordLayout() const {
    static const TRecordLayout layout = Sharp750EmplSlsLayout("Employee Sales");
    return &layout;
}

// The first record of each pair (even poll record numbers) leaves no row; the
// pairing runs over the whole poll, so a pair may straddle two blocks.
void tEcrRptSharp750EmplSls::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // Record numbers count from 0 over the poll: 0, 2 and 4 are dropped, 1, 3 and 5 are kept.
    if (PollRecordNo(index) % 2 == 0) {
        ds.Delete(); // an inserted row is dropped; the poll-id row being edited is removed
        // The offset must move on for a dropped record too, or the next call would read the same
        // bytes again.
        off += PrgRecSize();
        return;
    }
    tEcrRptSharp750::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
}

// ---- Employee Time -------------------------------------------------------------------------

TTableDef tEcrRptSharp750EmplTim::TableDefinition() const {
    // "Entry" completes the key: it tells apart the rows that one employee has in a poll.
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
             {"Total Hrs", pxAlpha, 10},
             {"EditHrs", pxLongInt},
             {"EditMin", pxLongInt}},
            {PrimaryIndex(3)}};
}

const TRecordLayout* tEcrRptSharp750EmplTim::RecordLayout() const {
    return PunchLayout();
}

const TRecordLayout* tEcrRptSharp750EmplTim::PunchLayout() {
    // Covers just the numeric fields that go straight into the row. The employee number at 0, the
    // punch kind at 10 and the date digits at 12, 14 and 16 are read by hand in BufToRec() and
    // PunchToRec().
    static const TRecordLayout layout("Employee Time",
                                      {Bcd(18, 2, "Hrs"), Bcd(20, 2, "Min"), Bcd(22, 2, "EditHrs"),
                                       Bcd(24, 2, "EditMin"), Bcd(28, 2, "Location")});
    return &layout;
}

std::string tEcrRptSharp750EmplTim::PunchText(int64_t kind) {
    // The index is the register's punch kind, so the order of the texts matters. A kind outside 0
    // to 3 gives an empty text, and the caller then leaves "DataType" unset.
    static const char* const texts[] = {"Time-Out", "Time-In", "Brk-In", "Brk-Out"};
    return kind >= 0 && kind < 4 ? texts[kind] : "";
}

// Numbers the records of an employee within the poll. The first becomes entry 0 and holds just the
// number and name; the following ones become entries 1, 2 and so on with their punches. entry_ is
// a single running count, so an employee's records must follow one another: after A, A, B another
// A would get entry 1 a second time.
void tEcrRptSharp750EmplTim::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    TTable* employees = EmployeePrg.Open(Owner());
    TTable* jobs = JobPrg.Open(Owner());
    const int rec = off;
    const int64_t number = BcdNumFromBuf(buf, rec, 10, false);

    // Each record gets a row of its own: the prepared row is dropped (the poll-id
    // row keeps only its poll id) before the poll's rows of the employee are sought.
    ds.Cancel();
    // No row yet for this employee in the poll means that this is the employee's first record, so
    // the count starts over.
    if (!ds.Locate("Poll Id;Number", {TVariant(PollId), TVariant(static_cast<double>(number))}))
        entry_ = 0;
    ds.Append();
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Number").SetAsFloat(static_cast<double>(number));
    ds.FieldByName("Employee Name")
        .SetAsString(LookUpText(employees, TVariant(static_cast<double>(number)), "Name"));
    ds.FieldByName("Entry").SetAsInteger(entry_);
    if (entry_ != 0) {
        // The base method must come first: PunchToRec() builds the times and the job name from the
        // hours, minutes and location that it puts into the row.
        tEcrRptSharp750::BufToRec(ds, buf, index, off);
        PunchToRec(*this, ds, buf, rec, jobs);
    }
    // Set from the record's start, because the base method ran for entries above 0 and not for
    // entry 0. Both paths thus advance by exactly one record.
    off = rec + PrgRecSize();
    ++entry_;
}

// rec is the start of the record, not the running offset, which the base method may already have
// moved. jobs may be null; the job name is then "Undefined".
void tEcrRptSharp750EmplTim::PunchToRec(tEcrRptSharp750& rpt, TDataSet& ds, const tEcrBuf& buf, int rec,
                                        TTable* jobs) {
    auto digits = [&](int at) { return rpt.BcdNumFromBuf(buf, rec + at, 2, false); };
    const std::string punch = PunchText(digits(10));
    if (!punch.empty())
        ds.FieldByName("DataType").SetAsString(punch);
    // The year has two digits and counts from 2000, and the parts get no leading zeros: 07 at 12,
    // 03 at 14 and 09 at 16 give "3/9/2007". The longest result has ten characters, the width of
    // the field.
    ds.FieldByName("Date").SetAsString(std::to_string(digits(14)) + "/" + std::to_string(digits(16)) + "/" +
                                       std::to_string(digits(12) + 2000));
    // An hour above 23 or a minute above 59 fails the conversion.
    auto timeText = [&ds](const char* hrs, const char* min) {
        return TimeToStr(EncodeTime(ds.FieldByName(hrs).AsInteger(), ds.FieldByName(min).AsInteger(), 0));
    };
    ds.FieldByName("Time").SetAsString(timeText("Hrs", "Min"));
    ds.FieldByName("Edit Time").SetAsString(timeText("EditHrs", "EditMin"));
    const int location = ds.FieldByName("Location").AsInteger();
    ds.FieldByName("Job Name").SetAsString(LookUpText(jobs, TVariant(location), "Text"));
}

// ---- Server --------------------------------------------------------------------------------

TTableDef tEcrRptSharp750Srvr::TableDefinition() const {
    // The automatic record number completes the key, so the same clerk and function may occur more
    // than once in a poll.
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

const TRecordLayout* tEcrRptSharp750Srvr::RecordLayout() const {
    static const TRecordLayout layout(
        "Server",
        {Bin(0, 4, "Func No"), Bcd(4, 10, "Amount").Signed().Scaled(2), Bcd(14, 6, "Quantity").Signed()});
    return &layout;
}

// Turns the n-th run of records into a server code by taking the n-th row of the server table,
// with rows counted from 1. The result thus depends on the table's row order. With no table, no
// such row or no code field, the run number itself is returned.
int tEcrRptSharp750Srvr::ServerOfRun(TTable* servers, int n) {
    if (servers && n >= 1 && n <= servers->RecordCount()) {
        servers->SetRecNo(n);
        if (TField* code = servers->FindField("Server Code"))
            return code->AsInteger();
    }
    return n;
}

void tEcrRptSharp750Srvr::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    TTable* texts = functionText_.Open(Owner(), "Label");
    TTable* servers = server_.Open(Owner());
    // The count is reset at the start of the poll and not of a block, because a server's run may
    // go on into the next block.
    if (PollRecordNo(index) == 0)
        counter_ = 0;
    tEcrRptSharp750::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    const int function = ds.FieldByName("Func No").AsInteger();
    // Counted before the look-up below, so the start record already belongs to the new server.
    // Records ahead of the first start record have run 0, and ServerOfRun() gives clerk 0 for
    // them.
    if (function == kServerStart)
        ++counter_;
    ds.FieldByName("Clerk").SetAsInteger(ServerOfRun(servers, counter_));
    // A function without a text leaves "Desc" empty.
    if (texts && texts->FindKey({TVariant(function)}))
        ds.FieldByName("Desc").SetAsString(texts->FieldByName("Text").AsString());
}

} // namespace ecr
