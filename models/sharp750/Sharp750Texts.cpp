/*
 * Defines the 750's small text and number tables, each as a workstation table plus a record layout
 * that the base class uses for encoding and decoding. Two of them, the function texts and the SSP
 * table, have records without their key, so their BufToRec derives it from the record's place in
 * the transfer. That makes them depend on the block counter and the block limit of the program
 * object. The function texts also fill a new table with starter rows.
 */
#include "models/sharp750/Sharp750Texts.h"

#include "core/framework/Ecr.h"
#include "models/sharp750/Sharp750Families.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {

// A table keyed by its first field.
TTableDef KeyedTexts(std::vector<TTableFieldDef> fields) {
    return {{}, std::move(fields), {PrimaryIndex(1)}};
}

// The number of the record at `index` of the block being decoded, counted
// from the table's block limit (not from what earlier blocks held).
int BlockRecordNumber(const tEcrPrgSharp750& prg, int index) {
    // The counter stands at 2 for the block that adds no offset, so there the result is just
    // `index`. With a limit of 10, for example, a counter of 3 and index 4 give 10 * (3 - 2) + 4 =
    // 14. The sum assumes that the blocks before were full.
    return prg.MaxRecsInBlk() * (prg.BlkCnt - 2) + index;
}

} // namespace

// ---- currency descriptor texts ---------------------------------------------

TTableDef tEcrPrgSharp750CurrencyTxt::TableDefinition() const {
    return KeyedTexts({{"Currency Descriptor Num", pxLongInt}, {"Currency Text", pxAlpha, 4}});
}

const TRecordLayout* tEcrPrgSharp750CurrencyTxt::RecordLayout() const {
    // The text takes eight characters of the record for the four its column keeps, two for each;
    // the record is 10 characters long.
    static const TRecordLayout layout("Currency Descriptor Text",
                                      {Bcd(0, 2, "Currency Descriptor Num"), Text(2, 8, "Currency Text")});
    return &layout;
}

// ---- department groups -----------------------------------------------------

TTableDef tEcrPrgSharp750DeptGrp::TableDefinition() const {
    return KeyedTexts({{"Dept Num", pxLongInt}, {"Desc", pxAlpha, 16}});
}

const TRecordLayout* tEcrPrgSharp750DeptGrp::RecordLayout() const {
    static const TRecordLayout layout("Department Group", {Bcd(0, 2, "Dept Num"), Text(2, 16, "Desc")});
    return &layout;
}

// ---- function texts --------------------------------------------------------

TTableDef tEcrPrgSharp750FunctionText::TableDefinition() const {
    // The index lists name columns by position, counted from 1: {3} is "Text" and {2} is "Label".
    // Reordering the columns means changing these numbers too.
    return {{},
            {{"Function Num", pxShort}, {"Label", pxLongInt}, {"Text", pxAlpha, 8}},
            {PrimaryIndex(1), SecondaryIndex("Text", {3}, 256, 64), SecondaryIndex("Label", {2}, 257, 4)}};
}

const TRecordLayout* tEcrPrgSharp750FunctionText::RecordLayout() const {
    // There is no "Function Num" here, as the record holds only the label code and the text, 20
    // characters together. The key is set in BufToRec.
    static const TRecordLayout layout("Function Text", {Bin(0, 4, "Label"), Text(4, 16, "Text")});
    return &layout;
}

void tEcrPrgSharp750FunctionText::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp750::BufToRec(dataSet, buf, index, off);
    // Without this the row would have no number from the transfer, since nothing in the record
    // identifies it.
    dataSet.FieldByName("Function Num").SetAsInteger(BlockRecordNumber(*this, index));
}

void tEcrPrgSharp750FunctionText::InitTable(TTable& table) {
    TDatabase& db = table.Database();
    // Joins a transaction the caller has already opened and starts one only when there is none, so
    // the commit and rollback below never end the caller's.
    const bool ownTransaction = !db.InTransaction();
    if (ownTransaction)
        db.StartTransaction();
    try {
        // Writes the rows (1, 0, "Text1"), (2, 1, "Text2") and (3, 2, "Text3"); the label runs one
        // behind the function number.
        for (int i = 1; i <= 3; ++i) {
            table.Append();
            table.FieldByName("Function Num").SetAsInteger(i);
            table.FieldByName("Label").SetAsInteger(i - 1);
            table.FieldByName("Text").SetAsString("Text" + std::to_string(i));
            table.Post();
        }
        if (ownTransaction)
            db.Commit();
    } catch (...) {
        // On a failure inside the caller's transaction, rows already posted are left for the
        // caller to roll back; the rethrow is what tells it to.
        if (ownTransaction)
            db.Rollback();
        throw;
    }
}

// ---- logo texts ------------------------------------------------------------

TTableDef tEcrPrgSharp750LogoText::TableDefinition() const {
    return KeyedTexts({{"Logo Num", pxLongInt}, {"Logo Text", pxAlpha, 40}});
}

const TRecordLayout* tEcrPrgSharp750LogoText::RecordLayout() const {
    // A 40-character logo line takes 80 characters of the record, which makes 82 with the number.
    static const TRecordLayout layout("Logo Text", {Bcd(0, 2, "Logo Num"), Text(2, 80, "Logo Text")});
    return &layout;
}

// ---- PLU group and PLU hourly group texts ----------------------------------

TTableDef tEcrPrgSharp750PLUGrp::TableDefinition() const {
    return KeyedTexts({{"Num", pxLongInt}, {"Text", pxAlpha, 8}});
}

const TRecordLayout* tEcrPrgSharp750PLUGrp::RecordLayout() const {
    static const TRecordLayout layout("PLU Group Text", {Bcd(0, 2, "Num"), Text(2, 16, "Text")});
    return &layout;
}

TTableDef tEcrPrgSharp750PLUHourlyGrp::TableDefinition() const {
    return KeyedTexts({{"Number", pxLongInt}, {"Text", pxAlpha, 8}});
}

const TRecordLayout* tEcrPrgSharp750PLUHourlyGrp::RecordLayout() const {
    // The same image as the PLU group text, but the key is called "Number" here and "Num" there,
    // so the two cannot share a layout.
    static const TRecordLayout layout("PLU Hourly Group", {Bcd(0, 2, "Number"), Text(2, 16, "Text")});
    return &layout;
}

// ---- managers --------------------------------------------------------------

TTableDef tEcrPrgSharp750Mngr::TableDefinition() const {
    return KeyedTexts({{"Manager Code", pxShort}, {"Secret Code", pxLongInt}});
}

const TRecordLayout* tEcrPrgSharp750Mngr::RecordLayout() const {
    // Four digits limit the secret code to 0 to 9999, although its column is a long integer.
    static const TRecordLayout layout("Manager", {Bcd(0, 2, "Manager Code"), Bcd(2, 4, "Secret Code")});
    return &layout;
}

// ---- SSP -------------------------------------------------------------------

TTableDef tEcrPrgSharp750Ssp::TableDefinition() const {
    return KeyedTexts({{"Number", pxLongInt}, {"SSP", pxLongInt}});
}

const TRecordLayout* tEcrPrgSharp750Ssp::RecordLayout() const {
    // The whole record is the two-digit value; the row's "Number" is not sent and has to be worked
    // out on receipt.
    static const TRecordLayout layout("SSP", {Bcd(0, 2, "SSP")});
    return &layout;
}

void tEcrPrgSharp750Ssp::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp750::BufToRec(dataSet, buf, index, off);
    // The added 1 makes the numbering start at 1 for index 0: with the block counter at 2, index 0
    // becomes row 1 and index 1 becomes row 2.
    dataSet.FieldByName("Number").SetAsInteger(BlockRecordNumber(*this, index) + 1);
}

// ---- scale table -----------------------------------------------------------

TTableDef tEcrPrgSharp750ScaleTbl::TableDefinition() const {
    return KeyedTexts({{"Table Number", pxLongInt}, {"Weight", pxNumber}});
}

const TRecordLayout* tEcrPrgSharp750ScaleTbl::RecordLayout() const {
    // Two of the four digits are decimals: 0.25 travels as 0025, and 99.99 is the largest weight
    // that fits.
    static const TRecordLayout layout("Scale Table",
                                      {Bcd(0, 2, "Table Number"), Bcd(2, 4, "Weight").Scaled(2)});
    return &layout;
}

// ---- GLU and drive-thru codes ----------------------------------------------

TTableDef tEcrPrgSharp750GLUCode::TableDefinition() const {
    // No column serves as a key, so the index list is empty, unlike the other tables here.
    return {{},
            {{"GLU Start Code", pxLongInt},
             {"GLU End Code", pxLongInt},
             {"Drive Thru Start Code", pxLongInt},
             {"Drive Thru End Code", pxLongInt}},
            {}};
}

const TRecordLayout* tEcrPrgSharp750GLUCode::RecordLayout() const {
    // Four codes of eight digits follow one another without gaps, 32 characters in all.
    static const TRecordLayout layout("GLU Table", {Bcd(0, 8, "GLU Start Code"), Bcd(8, 8, "GLU End Code"),
                                                    Bcd(16, 8, "Drive Thru Start Code"),
                                                    Bcd(24, 8, "Drive Thru End Code")});
    return &layout;
}

// ---- job locations ---------------------------------------------------------

TTableDef tEcrPrgSharp750JobLocTbl::TableDefinition() const {
    // "Text" is the second column, which is what {2} in its index refers to, though it comes last
    // in the record.
    return {{},
            {{"Tbl Num", pxLongInt},
             {"Text", pxAlpha, 8},
             {"Salary Amount", pxMoney},
             {"Overtime Rate", pxMoney}},
            {PrimaryIndex(1), SecondaryIndex("Text", {2}, 256, 64)}};
}

const TRecordLayout* tEcrPrgSharp750JobLocTbl::RecordLayout() const {
    // Both amounts are in hundredths, so 7.50 travels as 0750 and neither can exceed 99.99. The
    // filler covers offsets 10 and 11; without it the text would not be accounted for at 12, and
    // the record ends at 28.
    static const TRecordLayout layout(
        "Job Location Table", {Bcd(0, 2, "Tbl Num"), Bcd(2, 4, "Salary Amount").Scaled(2),
                               Bcd(6, 4, "Overtime Rate").Scaled(2), Filler(10, 2), Text(12, 16, "Text")});
    return &layout;
}

// ---- registration ----------------------------------------------------------

void RegisterSharp750Texts() {
    // A table class added to this family also needs an entry in this list, or this call will not
    // register it.
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp750CurrencyTxt, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750DeptGrp, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750FunctionText, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750LogoText, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750PLUGrp, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750PLUHourlyGrp, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750Mngr, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750Ssp, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750ScaleTbl, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750GLUCode, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750JobLocTbl, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750Ingrdnt, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750TaxTbl, tEcrPrgSharp750>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
