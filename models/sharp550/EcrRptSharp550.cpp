/*
 * Decodes the report blocks of a Sharp 550 into a table per report, each row tagged with its poll
 * id. The base class follows the block sequence: block 1 sets the header values and adds a row for
 * the poll, a later header replaces those values, and other blocks are cut into records for
 * BufToRec. The derived reports supply the columns and either a record layout or their own
 * decoding. Blocks must come in order, since the header values stay in force for those after it.
 */
#include "models/sharp550/EcrRptSharp550.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/objects/Streamable.h"
#include "models/sharp550/Sharp550Families.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {
// Places a field right after the one before it, for records where a name without a fixed length
// comes first.
constexpr int next = TLayoutField::FollowPrevious;
}

// ---- base ---------------------------------------------------------------------------

const TSharp550RptSpec* tEcrRptSharp550::Spec() const {
    return row_.Of(ClassName(), ClassOf<tEcrRptSharp550>());
}

std::string tEcrRptSharp550::GetRptName() const {
    return Spec() ? Spec()->rptName : tEcrRptSharp::GetRptName();
}
uint8_t tEcrRptSharp550::RptCode() const {
    return Spec() ? Spec()->rptCode : tEcrRptSharp::RptCode();
}
std::string tEcrRptSharp550::GetRjeCode() const {
    return Spec() ? Spec()->rjeCode : tEcrRptSharp::GetRjeCode();
}
std::string tEcrRptSharp550::GetOptFrmClass() const {
    return Spec() ? Spec()->optFrmClass : "TfmEcrRptOptSharp550";
}
std::string tEcrRptSharp550::GetQrClass() const {
    return Spec() ? Spec()->qrClass : tEcrRptSharp::GetQrClass();
}

int tEcrRptSharp550::RecsInThisBlock(int bytes, int recSize, int maxRecs) {
    return tEcrRptSharp::RecsInThisBlock(bytes - kBlockOverhead, recSize, maxRecs);
}

int tEcrRptSharp550::GetMaxRecsInBlk() const {
    const int size = PrgRecSize();
    return size > 0 ? kDataArea / size : 0;
}

void tEcrRptSharp550::ReadFileHeader(const tEcrBuf& buf) {
    auto at = [&](int off, int len) { return static_cast<std::int16_t>(BinNumFromBuf(buf, off, len)); };
    FileNumber = at(8, 2);
    TableNumber = at(10, 2);
    Records = at(12, 4);
    FirstBlock = at(22, 2);
    MaxBlock = at(24, 2);
    for (int i = 0; i < kWidthSlots; ++i)
        FieldWidth[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(2 * at(26 + 2 * i, 2));
}

void tEcrRptSharp550::RptBufToTbl(TTable& table, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadFileHeader(buf);
        BufToAllPoll();
        // This row carries just the poll id, so a poll that brings no records still leaves a row
        // in the table.
        table.Append();
        table.FieldByName("Poll Id").SetAsInteger(PollId);
        table.Post();
        return;
    }
    // The header text "/HDR1/" begins at position 2 of a received block, so a '/' there marks a
    // further header within the same report. Its widths apply to the blocks that follow, and no
    // second poll row is added.
    if (buf[2] == '/') {
        ReadFileHeader(buf);
        return;
    }
    const int recSize = PrgRecSize();
    const int n = RecsInThisBlock(BlkLen - GetRptBlkAdnlBytes(), recSize, GetMaxRecsInBlk());
    for (int k = 0; k < n; ++k) {
        int off = recSize * k + 10 + GetRptHdrBytes();
        table.Append();
        try {
            BufToRec(table, buf, k, off);
            table.Post();
        } catch (...) {
            // Drops the half-filled row and lets the error end the block; records posted before it
            // remain.
            table.Cancel();
            throw;
        }
    }
}

// Opts[1] picks between the counters of one report: "Department And Transaction Z" gives "General
// Z1" for 0 and "General Z2" for 1. A pair not listed, such as "Daily Net Totalizer" with 0, gives
// an empty name, which ZCounter answers with 0.
std::string tEcrRptSharp550::ZCounterField() const {
    struct Row {
        const char* rptName;
        int area; // Opts[1]
        const char* field;
    };
    static const Row rows[] = {
        {"Hourly Totalizer", 0, "Hourly Z1"},
        {"PLU", 0, "PLU Z1"},
        {"Cashier", 0, "Cashier Z1"},
        {"Daily Net Totalizer", 1, "Daily Net Z2"},
        {"Department And Transaction Z", 0, "General Z1"},
        {"Department And Transaction Z", 1, "General Z2"},
    };
    const std::string name = RptName();
    for (const Row& r : rows)
        if (name == r.rptName && Opts[1] == r.area)
            return r.field;
    return {};
}

int tEcrRptSharp550::ZCounter() const {
    if (Opts[5] != 1)
        return 0;
    const std::string field = ZCounterField();
    if (field.empty())
        return 0;
    try {
        tEcrPrg* prg = FindPrgByClass(Owner(), "tEcrPrgSharp550CurrentZ");
        if (!prg)
            return 0;
        TTable& t = prg->OpenPrgTable();
        if (!t.Active())
            return 0;
        const TField& f = t.FieldByName(field);
        // The poll takes the number after the stored one: 41 gives 42, while an empty table or a
        // null field gives 1.
        return (t.IsEmpty() || f.IsNull() ? 0 : f.AsInteger()) + 1;
    } catch (const std::exception&) {
        return 0; // no current Z counters to read: the counter stays 0
    }
}

int tEcrRptSharp550::RecordOrdinal(int index) const {
    // Data starts at block 2, and earlier data blocks are taken as full. With 11 records to a
    // block, index 0 of block 3 is (3 - 2) * 11 + 0 + 1 = 12.
    return (BlkCnt - 2) * GetMaxRecsInBlk() + index + 1;
}

TAllPollsRowValues tEcrRptSharp550::AllPollsValues() {
    return RegisterPollValues(ZCounter());
}

void tEcrRptSharp550::SetPollId(TDataSet& ds) const {
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
}

// ---- department -------------------------------------------------------------------------

TTableDef tEcrRptSharp550Dept::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Dept Num", pxLongInt},
             {"Dept Name", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* tEcrRptSharp550Dept::RecordLayout() const {
    // Amount and quantity have no offset of their own because they follow the name. The layout is
    // static, so it is built once and shared by all objects of the class.
    static const TRecordLayout layout("Department", {Bcd(0, 2, "Dept Num"), Text(2, 0, "Dept Name").Width(4),
                                                     Bcd(next, 10, "Amount").Signed().Scaled(2),
                                                     Bcd(next, 8, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp550Dept::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // The poll id is not part of the register's record, so it is set here and the layout fills the
    // other columns.
    SetPollId(ds);
    tEcrRptSharp550::BufToRec(ds, buf, index, off);
}

// ---- department and transaction Z ---------------------------------------------------------

TTableDef tEcrRptSharp550DeptTransZ::TableDefinition() const {
    return {{}, {{"Poll Id", pxLongInt}}, {PrimaryIndex(1)}};
}

void tEcrRptSharp550DeptTransZ::RptBufToTbl(TTable& table, const tEcrBuf& buf) {
    // Only header blocks are passed on. Data blocks are skipped, so the table gets the poll row
    // and nothing else.
    if (BlkCnt == 1 || buf[2] == '/')
        tEcrRptSharp550::RptBufToTbl(table, buf);
}

// ---- daily net ------------------------------------------------------------------------------

namespace {
TTableDef DailyTable() {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Rec Num", pxLongInt},
             {"Date Label", pxAlpha, 10},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}
} // namespace

TTableDef tEcrRptSharp550DlyConTotal::TableDefinition() const {
    return DailyTable();
}

std::string tEcrRptSharp550DlyConTotal::DateLabel(int year, int month, int day) const {
    // Plain text without a calendar check, so a day of 0 is accepted: 24, 3, 0 gives "3/0/2024".
    // The longest form, as in "12/31/2024", just fills the 10-character column.
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(2000 + year);
}

std::string tEcrRptSharp550DlyTotal::DateLabel(int year, int month, int day) const {
    // Goes through a date value, so the text takes the format of DateToStr instead of a fixed
    // month/day/year.
    return DateToStr(EncodeDate(2000 + year, month, day));
}

void tEcrRptSharp550DlyConTotal::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    SetPollId(ds);
    // The number comes from the record's place in the whole report, not from its data, so it keeps
    // the order in which the register sent the records.
    ds.FieldByName("Rec Num").SetAsInteger(RecordOrdinal(index));
    const auto digits = [&](int at) { return static_cast<int>(BcdNumFromBuf(buf, rec + at, 2, false)); };
    ds.FieldByName("Date Label").SetAsString(DateLabel(digits(0), digits(2), digits(4)));
    // Ten digits with two implied decimals: 12345 becomes 123.45.
    ds.FieldByName("Amount").SetAsFloat(FromScaled(BcdNumFromBuf(buf, rec + 6, 10, true), 2));
    ds.FieldByName("Quantity").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, rec + 16, 6, true)));
    off = rec + PrgRecSize();
}

// ---- hourly ---------------------------------------------------------------------------------

TTableDef tEcrRptSharp550HrlyTotal::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt}, {"Hour", pxLongInt}, {"Amount", pxMoney}, {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* tEcrRptSharp550HrlyTotal::RecordLayout() const {
    static const TRecordLayout layout(
        "Hourly Totalizer",
        {Bcd(0, 2, "Hour"), Bcd(2, 10, "Amount").Signed().Scaled(2), Bcd(12, 6, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp550HrlyTotal::Present(bool preview, int pollId) {
    // The form is given a pointer to this local. It is declared before the form's handle, so it is
    // destroyed after it.
    TEcrRptPrintContext context;
    context.Rpt = this;
    context.PollId = pollId;
    context.Preview = preview;
    std::unique_ptr<ui::FormHandle> printout;
    try {
        printout = CreateEcrForm(GetQrClass(), &context);
    } catch (const std::exception&) {
        ShowMessage("Report Undefined!  Call for assistance.");
        return;
    }
    // Outside the try, so the message appears only when the form cannot be created; an error while
    // it is shown reaches the caller.
    printout->ShowModal();
}

void tEcrRptSharp550HrlyTotal::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    SetPollId(ds);
    tEcrRptSharp550::BufToRec(ds, buf, index, off);
}

// ---- PLU ------------------------------------------------------------------------------------

TTableDef tEcrRptSharp550PLU::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"PLU Num", pxLongInt},
             {"Name", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* tEcrRptSharp550PLU::RecordLayout() const {
    // Same shape as the department record, but the number takes four digits, so the name starts at
    // 4.
    static const TRecordLayout layout("PLU", {Bcd(0, 4, "PLU Num"), Text(4, 0, "Name").Width(4),
                                              Bcd(next, 10, "Amount").Signed().Scaled(2),
                                              Bcd(next, 8, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp550PLU::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    SetPollId(ds);
    tEcrRptSharp550::BufToRec(ds, buf, index, off);
}

void RegisterSharp550Reports() {
    TEcrModelTable table;
    // Each pair names a class and its parent. tEcrRptSharp550DlyTotal goes under
    // tEcrRptSharp550DlyConTotal, whose table and record decoding it shares, with a DateLabel of
    // its own.
    table.rpts = {
        EcrClass<tEcrRptSharp550, tEcrRptSharp>(),
        EcrClass<tEcrRptSharp550Dept, tEcrRptSharp550>(),
        EcrClass<tEcrRptSharp550DeptTransZ, tEcrRptSharp550>(),
        EcrClass<tEcrRptSharp550DlyConTotal, tEcrRptSharp550>(),
        EcrClass<tEcrRptSharp550DlyTotal, tEcrRptSharp550DlyConTotal>(),
        EcrClass<tEcrRptSharp550HrlyTotal, tEcrRptSharp550>(),
        EcrClass<tEcrRptSharp550PLU, tEcrRptSharp550>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
