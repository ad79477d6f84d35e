// The 770's markdown, hourly-group, ingredient, PLU and PLU stock reports.
#include "models/sharp770/Sharp770Reports.h"

#include "core/framework/Ecr.h"
#include "core/framework/TableScan.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {
// The file allocation row of the register's PLU file.
constexpr int kPluFile = 17;
} // namespace

// ---- Dept. Markdown -----------------------------------------------------------------------

TTableDef tEcrRptSharp770DeptMrkDwn::TableDefinition() const {
    // Fields and keys come from the 750 report's definition, so a change there also changes this
    // table; only the file name differs.
    TTableDef def = tEcrRptSharp750DeptMrkDwn::MarkdownTable();
    def.fileName = RptTableFileName() + ";tEcrRptSharp770DeptMrkdwn.DB";
    return def;
}

const TRecordLayout* tEcrRptSharp770DeptMrkDwn::RecordLayout() const {
    static const TRecordLayout layout(
        "Dept. Markdown 770",
        {Bcd(0, 2, "Department"), Bcd(2, 10, "Amount").Signed().Scaled(2), Bcd(12, 6, "Quantity").Signed()});
    return &layout;
}

// The record carries no markdown number, so it is derived from the block count, halved and rounded
// up: block 2 gives 1, blocks 3 and 4 give 2, blocks 5 and 6 give 3. It is right only while BlkCnt
// is the number of the block being decoded.
void tEcrRptSharp770DeptMrkDwn::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // Two data blocks a markdown: blocks 2 and 3..4, 5..6, ...
    const int id = BlkCnt / 2 + BlkCnt % 2;
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Markdown ID").SetAsInteger(id);
    ds.FieldByName("Markdown Desc").SetAsString(tEcrRptSharp750DeptMrkDwn::MarkdownDesc(id));
    tEcrRptSharp770::BufToRec(ds, buf, index, off);
}

// ---- Hourly Group -------------------------------------------------------------------------

TTableDef tEcrRptSharp770HourlyGrp::TableDefinition() const {
    TTableDef def = tEcrRptSharp750HourlyGrp::HourlyGroupTable(4);
    def.fileName = RptTableFileName() + ";tEcrRptSharp770HourlyGrp.DB";
    return def;
}

const TRecordLayout* tEcrRptSharp770HourlyGrp::RecordLayout() const {
    // The label, amount and quantity are adjacent and take 20 characters. The amount has two
    // decimals, while the quantity is a whole number.
    static const TRecordLayout layout("Hourly Group 770",
                                      {Bcd(0, 2, "Hourly Label"), Bcd(2, 10, "Amount").Signed().Scaled(2),
                                       Bcd(12, 8, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp770HourlyGrp::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // The group table only supplies the name; if it cannot be opened the row is still stored, with
    // its number and an empty name.
    TTable* groups = hourlyGrp_.Open(Owner());
    const int group = FirstBlock; // the group number the last header block carried
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Group Number").SetAsInteger(group);
    // A group the table does not have leaves the name empty.
    std::string name;
    if (groups && groups->FindKey({TVariant(group)}))
        name = groups->FieldByName("Text").AsString();
    ds.FieldByName("Group Name").SetAsString(name);
    tEcrRptSharp770::BufToRec(ds, buf, index, off);
}

// ---- Ingredient Stock ---------------------------------------------------------------------

TTableDef tEcrRptSharp770IngrdntStck::TableDefinition() const {
    return {RptTableFileName() + ";tEcrRptSharp770IgtStk.DB",
            {{"Poll Id", pxLongInt}, {"Number", pxLongInt}, {"Name", pxAlpha, 20}, {"Stock", pxNumber}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* tEcrRptSharp770IngrdntStck::RecordLayout() const {
    // The name takes 16 characters of the record although the table's field holds 20. The stock is
    // a whole number here, unlike the three decimals of the PLU stock report.
    static const TRecordLayout layout(
        "Ingredient Stock 770", {Bcd(0, 4, "Number"), Text(4, 16, "Name"), Bcd(20, 8, "Stock").Signed()});
    return &layout;
}

void tEcrRptSharp770IngrdntStck::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    tEcrRptSharp770::BufToRec(ds, buf, index, off);
}

// ---- PLU ----------------------------------------------------------------------------------

tEcrRptSharp770Plu::tEcrRptSharp770Plu() {
    Opts[8] = 1;
}

// Besides answering the code, this sets the two flags that BufToRec uses to find its fields and
// names, so it has to run before the poll's records are decoded. Without an allocation table or a
// row for the PLU file, the flags keep their earlier values.
std::string tEcrRptSharp770Plu::GetCode3() const {
    if (TTable* alloc = DescPrg.Open(Owner())) {
        try {
            if (alloc->FindKey({TVariant(kPluFile)})) {
                // With a "Field 03" of 4 and a "Field 04" of 16, flag A is set and flag B is not,
                // because the second test needs more than 16.
                flagA_ = alloc->FieldByName("Field 03").AsInteger() >= 4;
                flagB_ = alloc->FieldByName("Field 04").AsInteger() > 16;
            }
        } catch (const std::exception&) {
            // a file-allocation table without the widths keeps the flags
        }
        // Also reached after a caught exception, so the table does not stay open.
        DescPrg.Close();
    }
    return flagA_ ? "010001000100" : std::string();
}

TTableDef tEcrRptSharp770Plu::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"PLU NUM", pxLongInt},
             {"Level", pxShort},
             {"Description", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber},
             {"Combo Amt", pxNumber},
             {"Combo Qty", pxNumber},
             {"Waste", pxNumber}},
            {PrimaryIndex(3)}};
}

// The level is not in the record but is worked out from the order of the PLU numbers. lastPlu_ and
// level_ carry over from one record and block to the next, so records must be decoded in the order
// they arrive.
void tEcrRptSharp770Plu::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const bool fractional = FirstRowFlag(SrvPrg, Owner(), "Fractional Quantity", false);
    TTable* plus = PLUPrg.Open(Owner());
    if (PollRecordNo(index) == 0) {
        // Larger than any six-digit number, so the poll's first record always passes the test
        // below and starts level 1.
        lastPlu_ = 9999999;
        level_ = 0;
    }
    const int64_t plu = BcdNumFromBuf(buf, off, 6, false);
    // A number that does not rise means the list has started again for the next level: 1, 2, 5, 1,
    // 2 gives levels 1, 1, 1, 2, 2. The level stops at 5.
    if (plu <= lastPlu_ && level_ < 5)
        ++level_;
    lastPlu_ = plu;
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Level").SetAsInteger(level_);
    ds.FieldByName("PLU NUM").SetAsLargeInt(plu);

    // Kept when the PLU table cannot be opened, has no such number, or lacks the name field.
    std::string desc = "Undefined";
    if (plus && plus->FindKey({TVariant(static_cast<int>(plu))})) {
        // With flag B each level has its own name, so level 3 reads "Price Name 3"; otherwise all
        // levels share the first.
        const std::string name = flagB_ ? "Price Name " + std::to_string(level_) : "Price Name 1";
        if (TField* f = plus->FindField(name))
            desc = f->AsString();
    }
    ds.FieldByName("Description").SetAsString(desc);

    // Without flag A the PLU text (width slot 4) stands between the number and the amounts.
    const int at = off + (flagA_ ? 0 : FieldWidth[4]);
    // Positions count from the PLU number, as if no text stood in between. With a text of 16
    // characters the amount at 6 is read from 22; with flag A it is read from 6.
    auto money = [&](int pos, int len) { return FromScaled(BcdNumFromBuf(buf, at + pos, len, true), 2); };
    auto count = [&](int pos, int len) {
        return static_cast<double>(BcdNumFromBuf(buf, at + pos, len, true));
    };
    ds.FieldByName("Amount").SetAsFloat(money(6, 10));
    // The same eight digits are read in two ways: 1500 is 1.5 when fractional quantities are on,
    // and 1500 when they are off.
    ds.FieldByName("Quantity")
        .SetAsFloat(fractional ? FromScaled(BcdNumFromBuf(buf, at + 16, 8, true), 3) : count(16, 8));
    ds.FieldByName("Combo Amt").SetAsFloat(money(24, 10));
    ds.FieldByName("Combo Qty").SetAsFloat(count(34, 8));
    // The ten characters from 42 to 51, between the combo quantity and the waste, are passed over.
    ds.FieldByName("Waste").SetAsFloat(count(52, 8));
    off += PrgRecSize();
}

// ---- PLU Stock ----------------------------------------------------------------------------

TTableDef tEcrRptSharp770PluStck::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Number", pxLongInt},
             {"Name", pxAlpha, 20},
             {"Stock", pxNumber},
             {"Min Stock", pxNumber}},
            {PrimaryIndex(2)}};
}

void tEcrRptSharp770PluStck::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    // The name's width comes from the header, so both stock fields move with it: a width of 16
    // puts the stock at 22 and the minimum at 30. The widths must therefore be loaded before a
    // record is decoded.
    const int w4 = FieldWidth[4];
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Number").SetAsLargeInt(BcdNumFromBuf(buf, off, 6, false));
    // Cuts the name at its first NUL, so the filler behind a short name is not stored.
    ds.FieldByName("Name").SetAsString(TextBeforeNul(StrFromBuf(buf, off + 6, w4)));
    ds.FieldByName("Stock").SetAsFloat(FromScaled(BcdNumFromBuf(buf, off + 6 + w4, 8, true), 3));
    ds.FieldByName("Min Stock").SetAsFloat(FromScaled(BcdNumFromBuf(buf, off + 14 + w4, 8, true), 3));
    off += PrgRecSize();
}

} // namespace ecr
