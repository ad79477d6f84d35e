/*
 * Supplies what sets the Sharp 600 apart from the shared Sharp model: its field maps, its
 * financial code table, its in-line settings lookups and its registration. RegisterSharp600 must
 * run before a model is built, because the constructor creates tables and reports from two lists
 * of class names and a name not yet registered is skipped. The field maps mostly hand a 600 class
 * name to a shared helper, and the financial map adds the code table, which is built on first use
 * and then shared by all models.
 */
#include "models/sharp600/EcrSharp600.h"

#include "core/framework/sharp/SharpQueryFields.h"
#include "core/objects/Streamable.h"
#include "models/sharp600/EcrPrgSharp600.h"
#include "models/sharp600/EcrPrgSharp600FileAlloc.h"
#include "models/sharp600/EcrRptSharp600.h"
#include "models/sharp600/Sharp600Catalogue.h"
#include "models/sharp600/Sharp600Families.h"
#include "models/sharp750/EcrSharp750.h"

#include <cstdio>

namespace ecr {

tEcrSharp600::tEcrSharp600() {
    // Runs in the constructor body, when the object is still a plain tEcrSharp600, so virtual
    // calls made from here don't reach a descendant's overrides. A descendant with lists of its
    // own must use the TNoLists constructor, or it would get these lists as well.
    CreateListedFunctions(Sharp600PrgClasses(), Sharp600RptClasses());
}

TdmCommBase* tEcrSharp600::NewCommModule(QObject* owner) {
    return NewSharpCommModule(*this, owner);
}

// ---- Field maps ----------------------------------------------------------------------------

void tEcrSharp600::GetPLUPrgFields(TItemPrgFields& map) const {
    // The base fills the map first and the lines below overwrite it, so this call has to stay at
    // the top.
    tEcrSharp::GetPLUPrgFields(map);
    map.PrgClass = "tEcrPrgSharp600PLU";
    map.CodeField = "PLU Num";
    map.CodeType = "Integer";
    map.NameField = "Price Name 1";
    // Appends "Price 1" to "Price 6" after whatever the list already holds; it does not replace
    // the list.
    for (int i = 1; i <= 6; ++i)
        map.PriceFields.push_back("Price " + std::to_string(i));
    map.DeptField = "Department";
    map.SignField = "Sign";
    map.ScaleField = "Scale";
    map.AddedField = "DtAdded";
    map.ModifiedField = "DtModified";
    map.DescField = "Description";
    // Emptied explicitly, so that a spare field named earlier does not stay in the map.
    map.SpareField.clear();
}

void tEcrSharp600::GetPLURptFields(TItemRptFields& map) const {
    SharpPLURptFields(map, "tEcrRptSharp600Plu");
}

void tEcrSharp600::GetFnclRptFields(TFnclRptFields& map) const {
    // The code table goes along with the report class because the "Transactions" rows are told
    // apart by totaliser code.
    SharpFnclRptFields(map, "tEcrRptSharp600Trans", Sharp600FnclCodes());
}

void tEcrSharp600::GetGroupPrgFields(TGroupPrgFields& map) const {
    // The 600's item groups are its departments, here and in the report map below.
    SharpGroupPrgFields(map, "tEcrPrgSharp600Dept");
}

void tEcrSharp600::GetGroupRptFields(TGroupRptFields& map) const {
    SharpGroupRptFields(map, "tEcrRptSharp600Dept");
}

// ---- Financial codes -----------------------------------------------------------------------

namespace {

// A run of `count` codes from `first`, labelled by `format` with the run's
// number (from 1); a format without "%d" is one label.
struct TCodeRun {
    const char* format;
    std::int32_t first;
    int count;
};

// The runs in the register's order; the tax and charge groups repeat a pattern
// per number and are expanded where they stand.
std::vector<TSharp600FnclCode> BuildFnclCodes() {
    std::vector<TSharp600FnclCode> codes;
    auto run = [&codes](const TCodeRun& r) {
        // Numbers start at 1 but `first` is already the code of number 1, hence the n - 1: "(-)%d"
        // from 0x1201 with count 5 gives "(-)1" = 0x1201 up to "(-)5" = 0x1205.
        for (int n = 1; n <= r.count; ++n) {
            char label[40];
            // A format without "%d" ignores the extra argument, so single labels can share this
            // path. A literal percent sign must be doubled: "%d%%" gives "1%". Labels longer than
            // 39 characters would be cut.
            std::snprintf(label, sizeof label, r.format, n);
            codes.push_back({r.first + n - 1, label});
        }
    };
    auto runs = [&](std::initializer_list<TCodeRun> list) {
        for (const TCodeRun& r : list)
            run(r);
    };
    runs({{"Current GT 1", 1, 1},
          {"Current GT 2", 2, 1},
          {"Current GT 3", 3, 1},
          {"Current Training GT", 4, 1},
          {"(-)%d", 0x1201, 5},
          {"%d%%", 0x1001, 5},
          {"GAS DISCOUNT %%%d", 0x1901, 3},
          {"GAS DISCOUNT%d", 0x1A01, 19},
          {"NET1", 0x3001, 1}});
    // Expanded by number first and kind second: TAXABLE1 ST, GROSS TAX1, REFUND TAX1, NET TAX1,
    // EXEMPT TAX1, then the same five for 2. Separate runs would group the rows by kind and change
    // their order.
    for (int n = 1; n <= 4; ++n)
        for (const TCodeRun& r : {TCodeRun{"TAXABLE%d ST", 0x2000, 1}, TCodeRun{"GROSS TAX%d", 0x2200, 1},
                                  TCodeRun{"REFUND TAX%d", 0x2300, 1}, TCodeRun{"NET TAX%d", 0x2100, 1},
                                  TCodeRun{"EXEMPT TAX%d", 0x2F00, 1}}) {
            char label[40];
            std::snprintf(label, sizeof label, r.format, n);
            // Here `first` is the code of number 0, so n is added whole: NET TAX3 is 0x2100 + 3 =
            // 0x2103. The count field plays no part in this loop.
            codes.push_back({r.first + n, label});
        }
    runs({{"GROSS M-TAX", 0x2500, 1},
          {"REFUND M-TAX", 0x2600, 1},
          {"NET M-TAX", 0x2400, 1},
          {"NON GST SUBTOTAL", 0x2900, 1},
          {"PST TOTAL", 0x2A00, 1},
          {"GST TOTAL", 0x2B00, 1},
          {"TOTAL TAX", 0x2700, 1},
          {"FS%d FORGIVE", 0x2801, 3},
          {"NET", 0x3000, 1},
          {"NET2", 0x3002, 1},
          {"COMBO%d", 0x9B01, 20},
          {"COUPON PLU", 0x1400, 1},
          {"VENDER COUPON UPC", 0x1700, 1},
          {"EAT IN %d", 0xA101, 3},
          {"DIRECT VOID", 0x4100, 1},
          {"PAST VOID", 0x4B00, 1},
          {"SBTL VOID", 0x4400, 1},
          {"MANAGER VOID", 0x4300, 1},
          {"VOID MODE", 0x4200, 1},
          {"REFUND", 0x4000, 1},
          {"RETURN", 0x4001, 1},
          {"HASH DIRECT VOID", 0x4600, 1},
          {"HASH PAST VOID", 0x4C00, 1},
          {"HASH REFUND", 0x4500, 1},
          {"HASH RETURN", 0x4501, 1},
          {"NO SALE", 0x5100, 1},
          {"VP COUNTER", 0x5300, 1},
          {"BILL COUNTER", 0x5900, 1},
          {"TRAY ST COUNTER", 0x5A00, 1},
          {"DRAWER COUNTER", 0x5400, 1},
          {"TRANS OUT", 0x6200, 1},
          {"TRANS IN", 0x6300, 1},
          {"PBAL", 0x6000, 1},
          {"SERVICE", 0x6100, 1},
          {"COVER COUNT", 0x5700, 1},
          {"CUSTOMER", 0x5000, 1},
          {"GRATUITY", 0xE000, 1},
          {"NET3 (SALES)", 0x3003, 1},
          {"HASH TOTAL", 0x3300, 1},
          {"CASH", 0x7001, 1},
          {"CASH2", 0x7002, 1},
          {"CASH3", 0x7003, 1},
          {"CASH4", 0x7004, 1},
          {"CASH5", 0x7005, 1},
          {"****CID", 0x7100, 1},
          {"CA+CH ID", 0x7200, 1},
          {"FS SALE", 0xC000, 1},
          {"RA", 0xD001, 1},
          {"RA2", 0xD002, 1},
          {"PO", 0xD101, 1},
          {"PO2", 0xD102, 1},
          {"CHECK CASHING %d", 0x8301, 5},
          {"CHECK CHANGE", 0x8200, 1},
          {"FS CHANGE", 0xC200, 1},
          {"CONV %d", 0xB001, 4},
          {"FS IN DRAWER", 0xC100, 1}});
    // Gross and refund alternate per charge number: 0x9101, 0x9201, 0x9102, 0x9202 and so on up to
    // 0x9209.
    for (int n = 1; n <= 9; ++n) {
        codes.push_back({0x9100 + n, "GROSS CHARGE" + std::to_string(n)});
        codes.push_back({0x9200 + n, "REFUND CHARGE" + std::to_string(n)});
    }
    runs({{"CHECK 1", 0x8001, 1},
          {"CHECK2", 0x8002, 1},
          {"CHECK 3", 0x8003, 1},
          {"CHECK 4", 0x8004, 1},
          {"CHECK 5", 0x8005, 1},
          {"CASH+CHECK IN DRAWER", 0xE000, 1}});
    return codes;
}

} // namespace

const std::vector<TSharp600FnclCode>& Sharp600FnclCodes() {
    // Built once, on the first call; callers share this one vector by reference, and it lives
    // until the program ends.
    static const std::vector<TSharp600FnclCode> codes = BuildFnclCodes();
    return codes;
}

// ---- Registration --------------------------------------------------------------------------

void RegisterSharp600() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call that comes back here during registration returns at
    // once instead of recursing.
    done = true;
    RegisterSharpFramework();
    // The 600 lists six 750 tables and prints several reports with 750 printouts.
    RegisterSharp750();
    TEcrModelTable table;
    // The 600's own base classes are registered before the family functions below, whose entries
    // name them as ancestors.
    table.prgs = {EcrClass<tEcrPrgSharp600, tEcrPrgSharp>(),
                  EcrClass<tEcrPrgSharp600FileAlloc, tEcrPrgSharpFileAlloc>()};
    table.rpts = {EcrClass<tEcrRptSharp600, tEcrRptSharp>()};
    TEcrModelDecl model;
    model.model = EcrClass<tEcrSharp600, tEcrSharp>();
    model.subClasses = {"tEcrSharp600"};
    model.selectLevel = -1;
    table.models = {model};
    RegisterEcrModels(table);
    RegisterSharp600Reports();
    RegisterSharp600System();
    RegisterSharp600Plu();
    RegisterSharp600Tables();
    RegisterSharp600MoreReports();
}

ECR_STARTUP(RegisterSharp600)

bool tEcrSharp600::ReadInlineSettings(bool& inlineSystem, int& broadcast) {
    return ReadServerInlineSettings(*this, "tEcrPrgSharp600Srv", inlineSystem, broadcast);
}

bool tEcrSharp600::ReportInline() {
    return ServerInline(*this, "tEcrPrgSharp600Srv");
}

tEcrSharp::TReportPreReads tEcrSharp600::ReportPreReads() const {
    // Filled by position: the consolidated grand totals come first, then the current ones, then
    // the Z counters. All three classes must stay in Sharp600PrgClasses for the model to have
    // them.
    return {"tEcrPrgSharp600GTCnsldt", "tEcrPrgSharp600GTCurnt", "tEcrPrgSharp600ZCounts"};
}

} // namespace ecr
