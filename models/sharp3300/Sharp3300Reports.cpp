/*
 * Turns the records of a report poll into table rows, with one class for each report. A BufToRec
 * takes a prepared row and the offset of one record, fills the fields from character positions,
 * and either moves the offset on itself or hands it to the base class or a helper. Employee Time
 * and PLU carry an entry number or a level from one record to the next, so their records must come
 * in poll order. Lookup tables supply names and the fractional quantity setting. The registration
 * at the end hands the classes to the framework.
 */
#include "models/sharp3300/Sharp3300Reports.h"

#include "core/framework/Ecr.h"
#include "core/framework/TableScan.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp3300/Sharp3300Families.h"
#include "models/sharp750/Sharp750RptPrint.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {

// Month "/" day "/" year + 2000 from the two-digit fields at year, month and day.
std::string DateText(tEcrRptSharp3300& rpt, const tEcrBuf& buf, int year, int month, int day) {
    // Month and day are not padded with a zero: the fields 24, 7 and 4 give "7/4/2024".
    return std::to_string(rpt.BcdNumFromBuf(buf, month, 2, false)) + "/" +
           std::to_string(rpt.BcdNumFromBuf(buf, day, 2, false)) + "/" +
           std::to_string(rpt.BcdNumFromBuf(buf, year, 2, false) + 2000);
}

} // namespace

// ---- Department ------------------------------------------------------------

TTableDef tEcrRptSharp3300Dept::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Department", pxLongInt},
             {"Description", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* tEcrRptSharp3300Dept::RecordLayout() const {
    // Only the text has a variable width, and the two numbers follow wherever it ends. With 16 in
    // slot 4 the text takes 2 to 17, the amount starts at 18 and the quantity at 28, and the
    // record ends at 36, which is the slot width plus 20 that GetPrgRecSize returns.
    static const TRecordLayout layout("Department",
                                      {Bcd(0, 2, "Department"), Text(2, 0, "Description").Width(4),
                                       Bcd(TLayoutField::FollowPrevious, 10, "Amount").Signed().Scaled(2),
                                       Bcd(TLayoutField::FollowPrevious, 8, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp3300Dept::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const bool fractional = FirstRowFlag(SrvPrg, Owner(), "Fractional Quantity", false);
    // The layout stores the quantity as the plain number received, so the scaling below has to
    // come after this call. The layout has no poll id either, so that is set by hand.
    tEcrRptSharp3300::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    if (fractional) {
        TField& qty = ds.FieldByName("Quantity");
        // A received 1500 becomes 1.5; without fractional quantities it stays 1500.
        qty.SetAsFloat(qty.AsFloat() / 1000.0);
    }
}

// ---- Drive Thru ------------------------------------------------------------

TTableDef tEcrRptSharp3300DrvThru::TableDefinition() const {
    return tEcrRptSharp750DrvThru::DrvThruTable();
}

void tEcrRptSharp3300DrvThru::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    TTable* plus = PLUPrg.Open(Owner());
    // The offset moves on before the record is read, so each branch below, the default included,
    // leaves it at the next record. All reads go through the kept start.
    const int rec = off;
    off = rec + PrgRecSize();
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Rec Num").SetAsInteger(PollRecordNo(index) + 1);
    ds.FieldByName("Car Code").SetAsLargeInt(BcdNumFromBuf(buf, rec, 8, false));
    const int64_t dataNum = BcdNumFromBuf(buf, rec + 8, 4, false);
    ds.FieldByName("Data Num").SetAsLargeInt(dataNum);
    switch (dataNum) {
    case 1: {
        ds.FieldByName("Date").SetAsString(DateText(*this, buf, rec + 14, rec + 16, rec + 18));
        const int64_t minute = BcdNumFromBuf(buf, rec + 24, 2, false);
        // Only the minute is padded: hour 9 and minute 5 give "9:05".
        ds.FieldByName("Time").SetAsString(std::to_string(BcdNumFromBuf(buf, rec + 22, 2, false)) +
                                           (minute < 10 ? ":0" : ":") + std::to_string(minute));
        ds.FieldByName("Server").SetAsLargeInt(BcdNumFromBuf(buf, rec + 38, 4, false));
        break;
    }
    case 6:
        ds.FieldByName("Amount").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, rec + 12, 10, false)) /
                                            1000.0);
        ds.FieldByName("Quantity")
            .SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, rec + 22, 10, false)) / 10.0);
        break;
    case 200: {
        const int64_t plu = BcdNumFromBuf(buf, rec + 14, 6, false);
        ds.FieldByName("PLU Num").SetAsLargeInt(plu);
        ds.FieldByName("PLU Desc").SetAsString(LookUpText(plus, TVariant(plu), "Price Name 1"));
        // The quantity is rounded to a whole number first, and both fields below use the rounded
        // value.
        const int64_t qty = tEcrRptSharp750DrvThru::RoundHundredths(BcdNumFromBuf(buf, rec + 20, 6, false));
        const double unit = static_cast<double>(BcdNumFromBuf(buf, rec + 26, 12, false)) / 1000.0;
        ds.FieldByName("Quantity").SetAsFloat(static_cast<double>(qty));
        // The amount of an item line is worked out here from the unit price, which is held in
        // thousandths: a quantity of 2 at 1250 gives 2 * 1.25 = 2.5.
        ds.FieldByName("Amount").SetAsFloat(static_cast<double>(qty) * unit);
        break;
    }
    default:
        break; // only the common fields
    }
}

void tEcrRptSharp3300DrvThru::Present(bool preview, int pollId) {
    PresentTitledPrintout(*this, preview, pollId);
}

// ---- Employee Sales --------------------------------------------------------

TTableDef tEcrRptSharp3300EmplSls::TableDefinition() const {
    return SharpEmplSlsRecNumTable();
}

const TRecordLayout* tEcrRptSharp3300EmplSls::RecordLayout() const {
    static const TRecordLayout layout = Sharp750EmplSlsLayout("Employee Sales");
    return &layout;
}

void tEcrRptSharp3300EmplSls::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // Counted from 1, so the odd numbers are the first records of the pairs. Rows are kept for 2,
    // 4, 6 and so on, and "Rec Num" has those gaps.
    const int n = PollRecordNo(index) + 1;
    if (n % 2 != 0) {
        // The first record of a pair keeps no row: the caller's post then
        // changes nothing on the row put back into edit.
        ds.Cancel();
        // With no row in the table yet, there is none to put back into edit.
        if (!ds.IsEmpty())
            ds.Edit();
        // The skipped record must still be stepped over, or the second of the pair would be read
        // from the first one's characters.
        off += PrgRecSize();
        return;
    }
    tEcrRptSharp3300::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Rec Num").SetAsInteger(n);
}

// ---- Employee Time ---------------------------------------------------------

TTableDef tEcrRptSharp3300EmplTim::TableDefinition() const {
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
             {"Data count", pxLongInt}},
            {PrimaryIndex(3)}};
}

const TRecordLayout* tEcrRptSharp3300EmplTim::RecordLayout() const {
    return tEcrRptSharp750EmplTim::PunchLayout();
}

void tEcrRptSharp3300EmplTim::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    TTable* employees = EmployeePrg.Open(Owner());
    TTable* jobs = JobPrg.Open(Owner());
    const int rec = off;
    // Ten digits can exceed a 32-bit integer, so the number is stored and looked up as a double,
    // which holds it exactly.
    const int64_t number = BcdNumFromBuf(buf, rec, 10, false);
    // The prepared row is dropped while the poll's rows of the employee are sought.
    ds.Cancel();
    // No row for this employee in this poll means that this is the employee's first record, so
    // counting restarts. An employee with two clock events gets entries 0, 1 and 2, and the next
    // employee starts at 0 again. This relies on the earlier rows being posted and on the records
    // of one employee coming together.
    if (!ds.Locate("Poll Id;Number", {TVariant(PollId), TVariant(static_cast<double>(number))}))
        entry_ = 0;
    ds.Append();
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Number").SetAsFloat(static_cast<double>(number));
    ds.FieldByName("Entry").SetAsInteger(entry_);
    ds.FieldByName("Employee Name")
        .SetAsString(LookUpText(employees, TVariant(static_cast<double>(number)), "Name"));
    if (entry_ == 0) {
        ds.FieldByName("DataType").SetAsString({});
        ds.FieldByName("Date").SetAsString({});
        ds.FieldByName("Time").SetAsString({});
        // Only entry 0 holds the count of events, at offset 12; the later entries are read through
        // the punch layout instead.
        ds.FieldByName("Data count").SetAsLargeInt(BcdNumFromBuf(buf, rec + 12, 4, false));
    } else {
        tEcrRptSharp3300::BufToRec(ds, buf, index, off);
        tEcrRptSharp750EmplTim::PunchToRec(*this, ds, buf, rec, jobs);
    }
    // Set from the kept start, so the result is the same whether or not the base call above has
    // moved the offset.
    off = rec + PrgRecSize();
    ++entry_;
}

// ---- PLU -------------------------------------------------------------------

tEcrRptSharp3300Plu::tEcrRptSharp3300Plu() {
    Opts[8] = 0;
}

std::string tEcrRptSharp3300Plu::GetRptName() const {
    // Every read of the name clears option 8: this report has a range of its own.
    const_cast<tEcrRptSharp3300Plu*>(this)->Opts[8] = 0;
    return "PLU";
}

std::string tEcrRptSharp3300Plu::GetCode3() const {
    // An option 7 of 0, or one with its lowest bit set, counts as stand-alone, and option 1 then
    // picks between two codes. So 0, 1 and 3 take this branch, while 2 falls through to the last
    // code.
    if (Opts[7] == 0 || (Opts[7] & 1) != 0)
        return Opts[1] == 0 ? "010000000000" : "008000000000";
    return "001000000000";
}

int tEcrRptSharp3300Plu::GetPrgRecSize() const {
    int size = 0;
    // A slot of width 0 adds nothing, so the record length follows the fields that the register
    // reports.
    for (int16_t w : FieldWidth)
        size += w;
    return size;
}

bool tEcrRptSharp3300Plu::HasTotals() const {
    // BufToRec asks this before it reads amount and quantity. Without these slots the characters
    // after the number need not be totals and may belong to the next record.
    for (int k = 8; k <= 13; ++k)
        if (FieldWidth[static_cast<size_t>(k)] > 0)
            return true;
    return false;
}

TTableDef tEcrRptSharp3300Plu::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"PLU NUM", pxLongInt},
             {"Level", pxShort},
             {"Description", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(3)}};
}

void tEcrRptSharp3300Plu::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    off = rec + PrgRecSize();
    // The first record of a poll clears what an earlier poll left behind; otherwise its last
    // number could push the new rows to a higher level.
    if (PollRecordNo(index) == 0) {
        lastPlu_ = -1;
        level_ = 1;
    }
    const int64_t number = BcdNumFromBuf(buf, rec, 6, false);
    // The numbers rise within a level, so one that is equal or lower opens the next. The numbers
    // 1, 2, 3, 1, 2 give levels 1, 1, 1, 2, 2. Starting from -1 keeps a first PLU 0 on level 1.
    if (lastPlu_ >= number)
        ++level_;
    lastPlu_ = number;
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("PLU NUM").SetAsLargeInt(number);
    ds.FieldByName("Level").SetAsInteger(level_);
    std::string desc = "Undefined";
    // A level past the table's price names fails on its missing field.
    if (TTable* plus = PluPrg.Open(Owner()); plus && plus->FindKey({TVariant(number)}))
        desc = plus->FieldByName("Price Name " + std::to_string(level_)).AsString();
    ds.FieldByName("Description").SetAsString(desc);
    if (HasTotals()) {
        const bool fractional = FirstRowFlag(SrvPrg, Owner(), "Fractional Quantity", false);
        ds.FieldByName("Amount").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, rec + 6, 10, true)) /
                                            100.0);
        const double qty = static_cast<double>(BcdNumFromBuf(buf, rec + 16, 8, true));
        // With fractional quantities on, a received 2500 is stored as 2.5, otherwise as 2500. The
        // amount above is in hundredths either way.
        ds.FieldByName("Quantity").SetAsFloat(fractional ? qty / 1000.0 : qty);
    }
}

// ---- PLU Stock -------------------------------------------------------------

TTableDef tEcrRptSharp3300PluStck::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Number", pxLongInt},
             {"Name", pxAlpha, 20},
             {"Stock", pxNumber},
             {"Min Stock", pxNumber}},
            {PrimaryIndex(2)}};
}

void tEcrRptSharp3300PluStck::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    off = rec + PrgRecSize();
    // The name area is as wide as slot 4 and pushes the stock fields back. With a width of 80 the
    // name is the first 16 characters from offset 6, the stock starts at 86 and the minimum stock
    // at 94.
    const int w4 = FieldWidth[4];
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Number").SetAsLargeInt(BcdNumFromBuf(buf, rec, 6, false));
    ds.FieldByName("Name").SetAsString(TextBeforeNul(StrFromBuf(buf, rec + 6, w4 / 5)));
    // Stock is divided by 1000 whatever the fractional quantity option says, unlike the quantities
    // of the department and PLU reports.
    ds.FieldByName("Stock").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, rec + 6 + w4, 8, true)) /
                                       1000.0);
    ds.FieldByName("Min Stock")
        .SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, rec + 14 + w4, 8, true)) / 1000.0);
}

// ---- Transactions ----------------------------------------------------------

void tEcrRptSharp3300Trans::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    records_.BufToRec(*this, ds, buf, index, off);
}

// ---- registration ----------------------------------------------------------

void RegisterSharp3300Reports() {
    // A new report class must be added to this list as well, since this call is what registers the
    // reports above.
    TEcrModelTable table;
    table.rpts = {
        EcrClass<tEcrRptSharp3300Dept, tEcrRptSharp3300>(),
        EcrClass<tEcrRptSharp3300DrvThru, tEcrRptSharp3300>(),
        EcrClass<tEcrRptSharp3300EmplSls, tEcrRptSharp3300>(),
        EcrClass<tEcrRptSharp3300EmplTim, tEcrRptSharp3300>(),
        EcrClass<tEcrRptSharp3300Plu, tEcrRptSharp3300>(),
        EcrClass<tEcrRptSharp3300PluStck, tEcrRptSharp3300>(),
        EcrClass<tEcrRptSharp3300Trans, tEcrRptSharp3300>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
