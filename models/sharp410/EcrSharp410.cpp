/*
 * Builds the 410 and 420 register models from one set of helpers that take the model number as
 * text and put it into class names. The constructors create the tables and reports whose names the
 * catalogue yields, and the field maps tell the query answers which class and columns to read. The
 * PLU list is the framework's list with a second price appended from the model's own PLU table.
 * Registration names the same classes together with their parents and runs once, after the Sharp
 * framework's own.
 */
#include "models/sharp410/EcrSharp410.h"

#include "core/framework/sharp/ScaledNumbers.h"
#include "core/objects/Streamable.h"
#include "models/sharp410/EcrPrgSharp410.h"
#include "models/sharp410/Sharp410Catalogue.h"
#include "models/sharp410/Sharp410KeyTables.h"
#include "models/sharp410/Sharp410Reports.h"
#include "models/sharp410/Sharp410SmallTables.h"
#include "models/sharp410/Sharp410Tables.h"
#include "platform/db/Table.h"

#include <cstdlib>

namespace ecr {

namespace {

// The query field maps of either model; `m` is "410" or "420".
void PLUPrgFields(const std::string& m, TItemPrgFields& map) {
    // Only the class name depends on the model, for example "tEcrPrgSharp420PLU". The column names
    // below serve both, so a column renamed for one model would need a map of its own.
    map.PrgClass = "tEcrPrgSharp" + m + "PLU";
    map.CodeField = "PLU Code";
    map.NameField = "Descriptor";
    // The order counts: AddSecondPrices takes entry 1 as the price to append, so the list must
    // keep at least two entries with the second price in that place.
    map.PriceFields = {"Price 1", "Price 2"};
    // The map belongs to the caller and may arrive filled, so a field these models do not have is
    // emptied explicitly rather than left alone.
    map.SpareField.clear();
    map.CodeDigits = 18;
    map.ModifiedField = "DtModified";
    map.AddedField = "DtAdded";
    map.SignField = "Sign";
    map.DeptField = "Dept Num";
    map.DescField.clear();
    map.ScaleField = "Scale Entry";
    map.CodeType = "Integer";
}

// Report rows name the item "PLU" where the programming table says "PLU Code", so the code column
// of one map cannot be used with the other.
void PLURptFields(const std::string& m, TItemRptFields& map) {
    map.RptClass = "tEcrRptSharp" + m + "PLU";
    map.CodeField = "PLU";
    map.LevelField.clear();
    map.QuantityField = "Quantity";
    map.AmountField = "Amount";
    map.Extra1Field.clear();
    map.Extra2Field.clear();
}

void FnclRptFields(const std::string& m, TFnclRptFields& map) {
    map.RptClass = "tEcrRptSharp" + m + "Transaction";
    map.Coded = true;
    // Taken from the table itself, so the count stays in step with the pairs appended below when a
    // code is added or removed.
    map.CodeCount = static_cast<int>(Sharp410FnclCodes().size());
    // Assigning the two column names first discards what the list held, so filling the same map
    // twice does not double the codes. After them come pairs of code and label, which makes 2 + 2
    // * 99 = 200 entries.
    map.List = {"Label", "Amount"};
    for (const TSharp410FnclCode& c : Sharp410FnclCodes()) {
        // The code is written in decimal: 0x1201 becomes "4609", followed by its label "(-)1".
        // Code and label must be pushed together, since a reader can tell them apart by position
        // only.
        map.List.push_back(std::to_string(c.code));
        map.List.push_back(c.label);
    }
}

void GroupPrgFields(const std::string& m, TGroupPrgFields& map) {
    // The programming class ends in "Dept" but the report class in "Department", and their code
    // columns differ as well, so neither map can be derived from the other.
    map.PrgClass = "tEcrPrgSharp" + m + "Dept";
    map.CodeField = "Dept Code";
    map.NameField = "Descriptor";
}

void GroupRptFields(const std::string& m, TGroupRptFields& map) {
    map.RptClass = "tEcrRptSharp" + m + "Department";
    map.CodeField = "Department";
    map.AmountField = "Amount";
}

std::string CentsText(double value) {
    // The amount is turned into whole cents before it is split, so the digits come from integer
    // arithmetic and not from formatting a floating-point value.
    const std::int64_t cents = ToScaled(value, 2);
    // The sign is set aside here because integer division would lose it for small amounts: -5 /
    // 100 is 0. With the absolute value, -5 cents becomes "0.05" and gets its minus at the end.
    const std::int64_t whole = std::llabs(cents);
    // The extra "0" pads cents below ten: 1207 gives "12" and "07", where the bare remainder would
    // read "12.7".
    std::string text =
        std::to_string(whole / 100) + "." + (whole % 100 < 10 ? "0" : "") + std::to_string(whole % 100);
    return cents < 0 ? "-" + text : text;
}

// The framework's list gives code, descriptor and the first price; each line
// gets the second price of its row.
void AddSecondPrices(tEcr& model, const TItemPrgFields& map, std::vector<std::string>& answer) {
    // Looked up by the class name in the map, so the prices come from the table of the model that
    // filled it.
    tEcrPrg* prg = model.FindPrgByClass(map.PrgClass);
    if (!prg || answer.size() <= 1)
        return;
    TTable& t = prg->OpenPrgTable();
    std::size_t line = 1;
    // Stops at the shorter of the two, so neither a surplus row nor a surplus line is touched. The
    // loop moves the table's own cursor and does not put it back.
    for (t.First(); !t.Eof() && line < answer.size(); t.Next(), ++line) {
        const TField& price = t.FieldByName(map.PriceFields.at(1));
        // A null price is written as "0.00", so the line still gets its fourth column.
        answer[line] += "\t" + CentsText(price.IsNull() ? 0.0 : price.AsFloat());
    }
}

} // namespace

// ---- 410 -----------------------------------------------------------------------

tEcrSharp410::tEcrSharp410() {
    // The number picks the class prefix, and the catalogue gives 23 tables and 9 reports in its
    // row order. A new catalogue row thus reaches both models without a change here.
    CreateListedFunctions(Sharp410PrgClasses("410"), Sharp410RptClasses("410"));
}
TdmCommBase* tEcrSharp410::NewCommModule(QObject* owner) {
    return NewSharpCommModule(*this, owner);
}
void tEcrSharp410::GetPLUPrgFields(TItemPrgFields& map) const {
    PLUPrgFields("410", map);
}
void tEcrSharp410::GetPLURptFields(TItemRptFields& map) const {
    PLURptFields("410", map);
}
void tEcrSharp410::GetFnclRptFields(TFnclRptFields& map) const {
    FnclRptFields("410", map);
}
void tEcrSharp410::GetGroupPrgFields(TGroupPrgFields& map) const {
    GroupPrgFields("410", map);
}
void tEcrSharp410::GetGroupRptFields(TGroupRptFields& map) const {
    GroupRptFields("410", map);
}
// The base must fill the answer first, since the second prices are appended to the lines it
// leaves. The map is then fetched again to learn the PLU class and the price columns.
void tEcrSharp410::GetPLUList(std::vector<std::string>& answer) {
    tEcrSharp::GetPLUList(answer);
    TItemPrgFields map;
    GetPLUPrgFields(map);
    AddSecondPrices(*this, map, answer);
}

// ---- 420 -----------------------------------------------------------------------

tEcrSharp420::tEcrSharp420() {
    // The same catalogue rows as for the 410, with the 420 prefix, so the two models differ in
    // their classes and not in the set of tables.
    CreateListedFunctions(Sharp410PrgClasses("420"), Sharp410RptClasses("420"));
}
TdmCommBase* tEcrSharp420::NewCommModule(QObject* owner) {
    return NewSharpCommModule(*this, owner);
}
void tEcrSharp420::GetPLUPrgFields(TItemPrgFields& map) const {
    PLUPrgFields("420", map);
}
void tEcrSharp420::GetPLURptFields(TItemRptFields& map) const {
    PLURptFields("420", map);
}
void tEcrSharp420::GetFnclRptFields(TFnclRptFields& map) const {
    FnclRptFields("420", map);
}
void tEcrSharp420::GetGroupPrgFields(TGroupPrgFields& map) const {
    GroupPrgFields("420", map);
}
void tEcrSharp420::GetGroupRptFields(TGroupRptFields& map) const {
    GroupRptFields("420", map);
}
// Repeats the 410's steps because this class derives from tEcrSharp and not from tEcrSharp410. Its
// map leads to "tEcrPrgSharp420PLU".
void tEcrSharp420::GetPLUList(std::vector<std::string>& answer) {
    tEcrSharp::GetPLUList(answer);
    TItemPrgFields map;
    GetPLUPrgFields(map);
    AddSecondPrices(*this, map, answer);
}

// ---- financial codes ---------------------------------------------------------------

const std::vector<TSharp410FnclCode>& Sharp410FnclCodes() {
    // clang-format off
    static const std::vector<TSharp410FnclCode> codes = {
        {0x1201, "(-)1"},
        {0x1202, "(-)2"},
        {0x1203, "(-)3"},
        {0x1204, "(-)4"},
        {0x1001, "1%"},
        {0x1002, "2%"},
        {0x1003, "3%"},
        {0x1004, "4%"},
        {0x3001, "NET1"},
        {0x2001, "TAXABLE1 ST"},
        {0x2201, "GROSS TAX1"},
        {0x2301, "REFUND TAX1"},
        {0x2101, "NET TAX1"},
        {0x2F01, "EXEMPT TAX1"},
        {0x2002, "TAXABLE2 ST"},
        {0x2202, "GROSS TAX2"},
        {0x2302, "REFUND TAX2"},
        {0x2102, "NET TAX2"},
        {0x2F02, "EXEMPT TAX2"},
        {0x2003, "TAXABLE3 ST"},
        {0x2203, "GROSS TAX3"},
        {0x2303, "REFUND TAX3"},
        {0x2103, "NET TAX3"},
        {0x2F03, "EXEMPT TAX3"},
        {0x2004, "TAXABLE4 ST"},
        {0x2204, "GROSS TAX4"},
        {0x2304, "REFUND TAX4"},
        {0x2104, "NET TAX4"},
        {0x2F04, "EXEMPT TAX4"},
        {0x2500, "GROSS M-TAX"},
        {0x2600, "REFUND M-TAX"},
        {0x2400, "NET M-TAX"},
        {0x2900, "NON GST SUBTOTAL"},
        {0x2A00, "PST TOTAL"},
        {0x2B00, "GST TOTAL"},
        {0x2801, "FS1 FORGIVE"},
        {0x2802, "FS2 FORGIVE"},
        {0x2803, "FS3 FORGIVE"},
        {0x2700, "TOTAL TAX"},
        {0x3000, "NET"},
        {0x3002, "NET2"},
        {0x1400, "COUPON PLU"},
        {0x4100, "ITEM VOID"},
        {0x4400, "SBTL VOID"},
        {0x4300, "MANAGER VOID"},
        {0x4200, "VOID MODE"},
        {0x4000, "REFUND"},
        {0x4600, "HASH VOID"},
        {0x4500, "HASH REFUND"},
        {0x5100, "NO SALE"},
        {0x5300, "VP COUNTER"},
        {0x5900, "BILL COUNTER"},
        {0x5400, "DRAWER COUNTER"},
        {0x5A00, "TRAY TOTAL"},
        {0x6000, "PBAL COUNTER"},
        {0x6100, "SERVICE COUNTER"},
        {0x6500, "DEPOSIT"},
        {0x6600, "DEPOSIT REFUND"},
        {0x5000, "CUSTOMER"},
        {0x3003, "NET3 (SALES)"},
        {0x7001, "CASH"},
        {0x7002, "CASH2"},
        {0xC000, "FS SALE"},
        {0xD001, "RA1"},
        {0xD002, "RA2"},
        {0xD101, "PO1"},
        {0xD102, "PO2"},
        {0x8300, "CHECK CASHING"},
        {0x8200, "CHECK CHANGE"},
        {0xC200, "FS CHANGE"},
        {0xB001, "CONV 1"},
        {0xB002, "CONV 2"},
        {0xB003, "CONV 3"},
        {0xB004, "CONV 4"},
        {0xC100, "FS IN DRAWER"},
        {0x9101, "GROSS CHARGE1"},
        {0x9201, "REFUND CHARGE1"},
        {0x9102, "GROSS CHARGE2"},
        {0x9202, "REFUND CHARGE2"},
        {0x9103, "GROSS CHARGE3"},
        {0x9203, "REFUND CHARGE3"},
        {0x9104, "GROSS CHARGE4"},
        {0x9204, "REFUND CHARGE4"},
        {0x9105, "GROSS CHARGE5"},
        {0x9205, "REFUND CHARGE5"},
        {0x8001, "CHECK1"},
        {0x8002, "CHECK2"},
        {0x7200, "CASH+CHECK IN DRAWER"},
        {0x7100, "CASH IN DRAWER"},
        {0x3501, "COMMISSION SALE1"},
        {0x3502, "COMMISSION SALE2"},
        {0x3503, "COMMISSION SALE3"},
        {0x3504, "COMMISSION SALE4"},
        {0x3505, "COMMISSION SALE5"},
        {0x3506, "COMMISSION SALE6"},
        {0x3507, "COMMISSION SALE7"},
        {0x3508, "COMMISSION SALE8"},
        {0x3509, "COMMISSION SALE9"},
        {0x3600, "NON COM."},
    };
    // clang-format on
    return codes;
}

// ---- registration --------------------------------------------------------------------

void RegisterSharp410() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call that comes back here during registration returns at
    // once. It also means that a registration that ended in an exception is not tried again.
    done = true;
    // The classes below name tEcrPrgSharp, tEcrRptSharp and tEcrSharp as parents, which belong to
    // the framework, so its registration goes first.
    RegisterSharpFramework();
    TEcrModelTable table;
    // Every table of the catalogue, the 410 classes first, each 420 twin
    // under its 410 parent.
    table.prgs = {
        EcrClass<tEcrPrgSharp410, tEcrPrgSharp>(),
        EcrClass<tEcrPrgSharp410AutoKey, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410Cashier, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410CurrentGT, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410CurrentZCount, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410DateTime, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410Dept, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410DirectKey, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410FreeKey, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410GraphicLogo1, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410GraphicLogo2, tEcrPrgSharp410GraphicLogo1>(),
        EcrClass<tEcrPrgSharp410LinkPLU, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410MixMatch, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410PBLUCode, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410PGM2Code, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410Preset, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410PLU, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410ScaleTare, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410SetPLU, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410SlipText, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410SRVParameter, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410StackReport, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410TaxTable, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp410TransactionText, tEcrPrgSharp410>(),
        EcrClass<tEcrPrgSharp420AutoKey, tEcrPrgSharp410AutoKey>(),
        EcrClass<tEcrPrgSharp420Cashier, tEcrPrgSharp410Cashier>(),
        EcrClass<tEcrPrgSharp420CurrentGT, tEcrPrgSharp410CurrentGT>(),
        EcrClass<tEcrPrgSharp420CurrentZCount, tEcrPrgSharp410CurrentZCount>(),
        EcrClass<tEcrPrgSharp420DateTime, tEcrPrgSharp410DateTime>(),
        EcrClass<tEcrPrgSharp420Dept, tEcrPrgSharp410Dept>(),
        EcrClass<tEcrPrgSharp420DirectKey, tEcrPrgSharp410DirectKey>(),
        EcrClass<tEcrPrgSharp420FreeKey, tEcrPrgSharp410FreeKey>(),
        EcrClass<tEcrPrgSharp420GraphicLogo1, tEcrPrgSharp410GraphicLogo1>(),
        EcrClass<tEcrPrgSharp420GraphicLogo2, tEcrPrgSharp410GraphicLogo2>(),
        EcrClass<tEcrPrgSharp420LinkPLU, tEcrPrgSharp410LinkPLU>(),
        EcrClass<tEcrPrgSharp420MixMatch, tEcrPrgSharp410MixMatch>(),
        EcrClass<tEcrPrgSharp420PBLUCode, tEcrPrgSharp410PBLUCode>(),
        EcrClass<tEcrPrgSharp420PGM2Code, tEcrPrgSharp410PGM2Code>(),
        EcrClass<tEcrPrgSharp420PLU, tEcrPrgSharp410PLU>(),
        EcrClass<tEcrPrgSharp420Preset, tEcrPrgSharp410Preset>(),
        EcrClass<tEcrPrgSharp420ScaleTare, tEcrPrgSharp410ScaleTare>(),
        EcrClass<tEcrPrgSharp420SetPLU, tEcrPrgSharp410SetPLU>(),
        EcrClass<tEcrPrgSharp420SlipText, tEcrPrgSharp410SlipText>(),
        EcrClass<tEcrPrgSharp420SRVParameter, tEcrPrgSharp410SRVParameter>(),
        EcrClass<tEcrPrgSharp420StackReport, tEcrPrgSharp410StackReport>(),
        EcrClass<tEcrPrgSharp420TaxTable, tEcrPrgSharp410TaxTable>(),
        EcrClass<tEcrPrgSharp420TransactionText, tEcrPrgSharp410TransactionText>(),
    };
    // Parents stand before their children, for example PLU before PLUByDept, and the second type
    // of each entry must be the real base class. Each suffix of Sharp410Reports() has a 410 and a
    // 420 class here, which matches the names the constructors ask for. tEcrRptSharp420 hangs
    // directly under tEcrRptSharp, unlike the other 420 entries, which sit under their 410 twins.
    table.rpts = {
        EcrClass<tEcrRptSharp410, tEcrRptSharp>(),
        EcrClass<tEcrRptSharp420, tEcrRptSharp>(),
        EcrClass<tEcrRptSharp410Cashier, tEcrRptSharp410>(),
        EcrClass<tEcrRptSharp410Daily, tEcrRptSharp410>(),
        EcrClass<tEcrRptSharp410Department, tEcrRptSharp410>(),
        EcrClass<tEcrRptSharp410DepartmentTransZ, tEcrRptSharp410>(),
        EcrClass<tEcrRptSharp410Hourly, tEcrRptSharp410>(),
        EcrClass<tEcrRptSharp410PBLU, tEcrRptSharp410>(),
        EcrClass<tEcrRptSharp410PLU, tEcrRptSharp410>(),
        EcrClass<tEcrRptSharp410PLUByDept, tEcrRptSharp410PLU>(),
        EcrClass<tEcrRptSharp410Transaction, tEcrRptSharp410>(),
        EcrClass<tEcrRptSharp420Cashier, tEcrRptSharp410Cashier>(),
        EcrClass<tEcrRptSharp420Daily, tEcrRptSharp410Daily>(),
        EcrClass<tEcrRptSharp420Department, tEcrRptSharp410Department>(),
        EcrClass<tEcrRptSharp420DepartmentTransZ, tEcrRptSharp410DepartmentTransZ>(),
        EcrClass<tEcrRptSharp420Hourly, tEcrRptSharp410Hourly>(),
        EcrClass<tEcrRptSharp420PBLU, tEcrRptSharp410PBLU>(),
        EcrClass<tEcrRptSharp420PLU, tEcrRptSharp410PLU>(),
        EcrClass<tEcrRptSharp420PLUByDept, tEcrRptSharp410PLUByDept>(),
        EcrClass<tEcrRptSharp420Transaction, tEcrRptSharp410Transaction>(),
    };
    // Both models are declared under tEcrSharp as siblings: unlike the 420 tables, the 420 model
    // does not inherit from its 410 counterpart.
    TEcrModelDecl m410;
    m410.model = EcrClass<tEcrSharp410, tEcrSharp>();
    TEcrModelDecl m420;
    m420.model = EcrClass<tEcrSharp420, tEcrSharp>();
    table.models = {m410, m420};
    // Tables, reports and models are handed over in one call, so the table has to be complete by
    // this point.
    RegisterEcrModels(table);
}

// Hooks the registration into program start. The flag inside the function lets other code call it
// as well without registering twice.
ECR_STARTUP(RegisterSharp410)

} // namespace ecr
