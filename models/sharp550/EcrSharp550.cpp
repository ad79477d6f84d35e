/*
 * Ties the Sharp 550 model to the shared Sharp framework. At startup the registration publishes
 * the model, its two ROM versions and the table and report families; constructing a ROM version
 * then builds its functions from the catalogue's name lists, so registration has to come first.
 * The field-map methods tell an outside query which class and which columns answer it, each
 * starting from the framework's map and replacing what differs here. The inline answers are read
 * from the machine's own programming tables on each call, so an edit there takes effect without
 * rebuilding the model.
 */
#include "models/sharp550/EcrSharp550.h"

#include "core/objects/Streamable.h"
#include "models/sharp550/EcrPrgSharp550.h"
#include "models/sharp550/Sharp550Catalogue.h"
#include "models/sharp550/Sharp550Families.h"
#include "platform/db/Table.h"

namespace ecr {

TdmCommBase* tEcrSharp550::NewCommModule(QObject* owner) {
    return NewSharpCommModule(*this, owner);
}

// Builds from names, and a name with no registered class is skipped, so a version constructed
// before RegisterSharp550 has run would lack its tables without any error.
tEcrSharp550RAC1E::tEcrSharp550RAC1E() {
    CreateListedFunctions(Sharp550PrgClasses(), Sharp550RptClasses());
}

// Uses the same two lists as RAC1E, so a class added to a list appears in both ROM versions. A
// difference between the versions would need a list of its own here.
tEcrSharp550RAC1F::tEcrSharp550RAC1F() {
    CreateListedFunctions(Sharp550PrgClasses(), Sharp550RptClasses());
}

// ---- field maps ---------------------------------------------------------------

void tEcrSharp550::GetPLUPrgFields(TItemPrgFields& map) const {
    // The framework's map is filled in first because the lines below overwrite parts of it. Called
    // last, it could undo them, and members not set here keep its values.
    tEcrSharp::GetPLUPrgFields(map);
    map.PrgClass = "tEcrPrgSharp550PLU";
    map.CodeField = "PLU Code";
    map.NameField = "Descriptor";
    // Appended, not assigned: this column comes after any price columns the framework's map
    // already holds.
    map.PriceFields.push_back("Price");
    map.SpareField.clear();
    // Four digits agree with the 0000-9999 reset range of the PLU report.
    map.CodeDigits = 4;
    map.ModifiedField = "DtModified";
    map.AddedField = "DtAdded";
    map.SignField = "Negative";
    map.DeptField = "Dept Num";
    map.DescField = "Dept Name";
    map.ScaleField = "Scale Entry";
    map.CodeType = "Integer";
}

void tEcrSharp550::GetPLURptFields(TItemRptFields& map) const {
    // Base values first, as in the PLU programming map. The three cleared names then drop columns
    // that a 550 PLU poll does not supply.
    tEcrSharp::GetPLURptFields(map);
    map.RptClass = "tEcrRptSharp550PLU";
    map.CodeField = "PLU Num";
    map.LevelField.clear(); // every row of a PLU poll is answered
    map.QuantityField = "Quantity";
    map.AmountField = "Amount";
    map.Extra1Field.clear();
    map.Extra2Field.clear();
}

void tEcrSharp550::GetFnclRptFields(TFnclRptFields& map) const {
    tEcrSharp::GetFnclRptFields(map);
    map.RptClass = "tEcrRptSharp550TranactnTotal";
    map.Coded = true;
    // Counts code and label pairs, not list entries: 83 here, while List ends up with 168 strings.
    map.CodeCount = static_cast<int>(Sharp550FnclCodes().size());
    map.List.clear();
    // The list opens with two column names, and the pairs follow. Pair i, counted from 0,
    // therefore sits at entries 2 + 2i and 3 + 2i, so another leading entry would shift every
    // pair.
    map.List.push_back("Trans Label");
    map.List.push_back("Amount");
    for (const TSharp550FnclCode& row : Sharp550FnclCodes()) {
        // The code travels as decimal text: 0x1201 becomes "4609", followed by its label "(-)1".
        map.List.push_back(std::to_string(row.code));
        map.List.push_back(row.label);
    }
}

void tEcrSharp550::GetGroupPrgFields(TGroupPrgFields& map) const {
    tEcrSharp::GetGroupPrgFields(map);
    map.PrgClass = "tEcrPrgSharp550Dept";
    // Departments play the part of groups here, so the group's code is "Dept Num" and not the
    // "Group Num" column that the department table also has.
    map.CodeField = "Dept Num";
    map.NameField = "Descriptor";
}

void tEcrSharp550::GetGroupRptFields(TGroupRptFields& map) const {
    tEcrSharp::GetGroupRptFields(map);
    map.RptClass = "tEcrRptSharp550Dept";
    // Has to name the same key as the group programming map, so that a polled total can be matched
    // to its department's descriptor.
    map.CodeField = "Dept Num";
    map.AmountField = "Amount";
}

// The rows are not sorted by code: 0x1201 comes before 0x1001, and 0x3001 stands between 0x1004
// and 0x1400. A search must not assume order. In a code such as 0x9203 the group is 0x92 and the
// member 3, giving "REFUND CHARGE3".
const std::vector<TSharp550FnclCode>& Sharp550FnclCodes() {
    static const std::vector<TSharp550FnclCode> rows = {
        {0x1201, "(-)1"},
        {0x1202, "(-)2"},
        {0x1203, "(-)3"},
        {0x1204, "(-)4"},
        {0x1001, "1%"},
        {0x1002, "2%"},
        {0x1003, "3%"},
        {0x1004, "4%"},
        {0x3001, "NET1"},
        {0x1400, "COUPON PLU"},
        {0x2001, "TAXABLE1 ST"},
        {0x2002, "TAXABLE2 ST"},
        {0x2003, "TAXABLE3 ST"},
        {0x2004, "TAXABLE4 ST"},
        {0x2101, "NET TAX1"},
        {0x2102, "NET TAX2"},
        {0x2103, "NET TAX3"},
        {0x2104, "NET TAX4"},
        {0x2201, "GROSS TAX1"},
        {0x2202, "GROSS TAX2"},
        {0x2203, "GROSS TAX3"},
        {0x2204, "GROSS TAX4"},
        {0x2301, "REFUND TAX1"},
        {0x2302, "REFUND TAX2"},
        {0x2303, "REFUND TAX3"},
        {0x2304, "REFUND TAX4"},
        {0x2400, "NET M-TAX"},
        {0x2500, "GROSS M-TAX"},
        {0x2600, "REFUND M-TAX"},
        {0x2700, "TOTAL TAX"},
        {0x2801, "FS TAX1"},
        {0x2802, "FS TAX2"},
        {0x2803, "FS TAX3"},
        {0x2900, "GST EXPT"},
        {0x2A00, "PST TOTAL"},
        {0x2B00, "GST TOTAL"},
        {0x3002, "NET2"},
        {0x3003, "NET3"},
        {0x4000, "REFUND"},
        {0x4100, "DIRECT VOID"},
        {0x4200, "VOID MODE"},
        {0x4300, "MANAGER VOID"},
        {0x4400, "SBTL VOID"},
        {0x4500, "HASH REFUND"},
        {0x4600, "HASH DIRECT VOID"},
        {0x5000, "TRANS CT"},
        {0x5100, "NO SALE"},
        {0x5300, "VP COUNTER"},
        {0x5400, "DRAWER COUNTER"},
        {0x7001, "CASH"},
        {0x7002, "CASH2"},
        {0x7100, "CASH IN DRAWER"},
        {0x7200, "CASH CHECKING ID"},
        {0x8001, "CHECK"},
        {0x8200, "CHECK CHANGE"},
        {0x8300, "CASH CHECKING"},
        {0x9101, "CHARGE1"},
        {0x9102, "CHARGE2"},
        {0x9103, "CHARGE3"},
        {0x9104, "CHARGE4"},
        {0x9105, "CHARGE5"},
        {0x9106, "CHARGE6"},
        {0x9107, "CHARGE7"},
        {0x9108, "CHARGE8"},
        {0x9201, "REFUND CHARGE1"},
        {0x9202, "REFUND CHARGE2"},
        {0x9203, "REFUND CHARGE3"},
        {0x9204, "REFUND CHARGE4"},
        {0x9205, "REFUND CHARGE5"},
        {0x9206, "REFUND CHARGE6"},
        {0x9207, "REFUND CHARGE7"},
        {0x9208, "REFUND CHARGE8"},
        {0xB001, "CONV 1"},
        {0xB002, "CONV 2"},
        {0xB003, "CONV 3"},
        {0xB004, "CONV 4"},
        {0xC000, "FS SALE"},
        {0xC100, "FS ID"},
        {0xC200, "FS CHANGE"},
        {0xD001, "RA"},
        {0xD002, "RA2"},
        {0xD101, "PO"},
        {0xD102, "PO2"},
    };
    return rows;
}

// ---- registration ---------------------------------------------------------------

void RegisterSharp550() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call made again from within one of the registrations below
    // returns at once instead of registering twice.
    done = true;
    // The framework's classes go in first because the 550 classes name them as parents.
    RegisterSharpFramework();
    // The model leads to the ROM-version choice; each version answers itself.
    const std::vector<std::string> roms = {"tEcrSharp550RAC1E", "tEcrSharp550RAC1F"};
    TEcrModelTable table;
    // Captures the ROM names by reference but copies them into each declaration, so the table does
    // not depend on this function's locals.
    auto model = [&roms](TEcrClassDecl cls, int selectLevel) {
        TEcrModelDecl m;
        m.model = cls;
        m.subClasses = roms;
        m.selectLevel = selectLevel;
        return m;
    };
    table.models = {
        model(EcrClass<tEcrSharp550, tEcrSharp>(), 2),
        model(EcrClass<tEcrSharp550RAC1E, tEcrSharp550>(), -1),
        model(EcrClass<tEcrSharp550RAC1F, tEcrSharp550>(), -1),
    };
    RegisterEcrModels(table);
    // Each family registers its own classes. A new family file needs its call here, or the
    // constructors skip its names.
    RegisterSharp550Totals();
    RegisterSharp550Depts();
    RegisterSharp550Plu();
    RegisterSharp550Tables();
    RegisterSharp550Settings();
    RegisterSharp550Keys();
    RegisterSharp550Presets();
    RegisterSharp550Reports();
    RegisterSharp550TransRpts();
}

ECR_STARTUP(RegisterSharp550)

bool tEcrSharp550::ReportInline() {
    tEcrPrg* options = FindPrgByClass("tEcrPrgSharp550SModeOptions");
    if (!options)
        return false;
    TTable& t = options->OpenPrgTable();
    // The field is read only once Locate has found option 902. Without that order the test could
    // look at "Param 1" of some other option. A missing option counts as not inline.
    const bool on = t.Locate("Number", {902}) && t.FieldByName("Param 1").AsInteger() == 1;
    // The answer is already copied into a local, so the table can be closed before returning.
    t.Close();
    return on;
}

// Returns false before touching either output when one of the two tables is missing, so a caller
// must check the result before using them.
bool tEcrSharp550::ReadInlineSettings(bool& inlineSystem, int& broadcast) {
    tEcrPrg* options = FindPrgByClass("tEcrPrgSharp550SModeOptions");
    tEcrPrg* broadcastTable = FindPrgByClass("tEcrPrgSharp550InlineBroadcast");
    if (!options || !broadcastTable)
        return false;
    // ReportInline opens and closes the options table itself, which is why only the broadcast
    // table is opened here.
    inlineSystem = ReportInline();
    TTable& b = broadcastTable->OpenPrgTable();
    // The sense is inverted: a set "Broadcast" gives 0, a clear one gives 1.
    broadcast = b.FieldByName("Broadcast").AsBoolean() ? 0 : 1;
    b.Close();
    return true;
}

} // namespace ecr
