/*
 * Holds the constant data that sets one Sharp 550 table or report class apart from another, so
 * that the shared base classes can answer for all of them. Two catalogues carry a row per class,
 * looked up by class name, and two separate lists say which classes a model creates and in what
 * order. The pieces are linked by spelling alone: class names, table names and form names are
 * strings that must match those used elsewhere. A new class therefore needs its catalogue row, its
 * entry in the creation list and its registration. All the vectors are built on first use and stay
 * unchanged afterwards.
 */
#include "models/sharp550/Sharp550Catalogue.h"

namespace ecr {

namespace {
// The usual set: the table can be sent, received and maintained, and takes part in a send-all.
constexpr tEcrPrgCapSet kAll{EcrPrgSend, EcrPrgReceive, EcrPrgMaint};
// The same abilities, but left out when all tables are sent together. Main department, PLU and
// cashier tables use it, since another class of the same family covers them in that run.
constexpr tEcrPrgCapSet kAllNotSendAll{EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll};
// Without EcrPrgSend, for totals and counters that the register alone produces.
constexpr tEcrPrgCapSet kReceiveOnly{EcrPrgReceive, EcrPrgMaint};
// A negative marker, so it cannot be mistaken for a size. Zero is a real entry here, used by the
// rows that have no memory image.
constexpr int kByClass = TSharp550PrgSpec::kRecSizeByLayout;
constexpr const char* kGrid = "TFrmEcrPrgMntGrd";
// The department forms are shared by the four department rows, so changing a name here changes it
// for the append, changes-only and RAC1F classes as well.
constexpr const char* kDeptGrid = "TFrmEcrPrgSharp550DeptGrd";
constexpr const char* kDeptForm = "TfrmEcrPrgSharp550Dept";
constexpr const char* kDeptQr = "TFrmEcrPrgSharp550DeptQr";
// Shared in the same way by the four PLU rows.
constexpr const char* kPluGrid = "TfrmEcrPrgSharp550PluGrd";
constexpr const char* kPluForm = "TFrmEcrPrgSharp550Plu";
constexpr const char* kPluQr = "TFrmEcrPrgSharp550PLUQr";
// Shared by the cashier table and its append class.
constexpr const char* kCashierForm = "TFrmEcrPrgSharp550CashierFm";
constexpr const char* kCashierQr = "TFrmEcrPrgSharp550CshrPresetQr";
} // namespace

// The program code does not identify a class: the four department rows all have 1 and the four PLU
// rows 17, while Free Key Layout and Keyboard both have 195. Lookups therefore go by class name.
// The remote-job code does separate the members of a family: 4100 is the full department table and
// 5100 its append and changes-only forms, with 4200 and 5200 for PLUs and 4500 and 5500 for
// cashiers.
const std::vector<TSharp550PrgSpec>& Sharp550Catalogue() {
    // Columns run class, title, program code, record size, remote-job code, capabilities, table
    // name, grid or form, single-record form and listing. An empty table name means the class's
    // own name; the append rows name the main table instead, so they read the same file and need
    // no copy of the data. Rows with code 0 and size 0, such as PLU Sale, are maintained on the
    // workstation only and have no register image. A record size of 1 or 2 on the key files is the
    // unit of a byte stream, not a whole table row.
    static const std::vector<TSharp550PrgSpec> rows = {
        // Departments: the append pair shares the department table file.
        {"tEcrPrgSharp550Dept", "Department", 1, kByClass, "4100", kAllNotSendAll, "", kDeptGrid, kDeptForm,
         kDeptQr},
        {"tEcrPrgSharp550DeptAppend",
         "Department Append",
         1,
         kByClass,
         "5100",
         {EcrPrgSend},
         "tEcrPrgSharp550Dept",
         kDeptGrid,
         kDeptForm,
         kDeptQr},
        {"tEcrPrgSharp550DeptCO",
         "Dept. Changes Only",
         1,
         kByClass,
         "5100",
         {EcrPrgSend, EcrPrgNotSendAll},
         "tEcrPrgSharp550Dept",
         kDeptGrid,
         kDeptForm,
         kDeptQr},
        {"tEcrPrgSharp550DeptRAC1F", "Department", 1, kByClass, "4100", kAllNotSendAll, "", kDeptGrid,
         kDeptForm, kDeptQr},
        // PLUs: the reverse of the department pair in the send-all list.
        {"tEcrPrgSharp550PLU", "PLU", 17, kByClass, "4200", kAllNotSendAll, "", kPluGrid, kPluForm, kPluQr},
        {"tEcrPrgSharp550PluAppend",
         "PLU Append",
         17,
         kByClass,
         "5200",
         {EcrPrgSend, EcrPrgNotSendAll},
         "tEcrPrgSharp550Plu",
         kPluGrid,
         kPluForm,
         kPluQr},
        {"tEcrPrgSharp550PluCO",
         "PLU Changes Only",
         17,
         kByClass,
         "5200",
         {EcrPrgSend},
         "tEcrPrgSharp550Plu",
         kPluGrid,
         kPluForm,
         kPluQr},
        {"tEcrPrgSharp550PLURAC1F", "PLU", 17, kByClass, "4200", kAllNotSendAll, "", kPluGrid, kPluForm,
         kPluQr},
        {"tEcrPrgSharp550PLUSale",
         "PLU Sale",
         0,
         0,
         "",
         {EcrPrgMaint},
         "",
         kGrid,
         "TfrmEcrPrgSharp550PLUSale",
         "TFrmEcrPrgSharp550PLUSaleQr"},
        {"tEcrPrgSharp550PLULevel", "PLU Level Range", 217, 8, "", kAll, "", kGrid, "",
         "TFrmEcrPrgSharp550PLULevelQr"},
        // Grand totals and Z counters: received and shown, never sent.
        {"tEcrPrgSharp550CurrentGT", "Current GT", 196, 56, "", kReceiveOnly, "", "TfrmEcrPrgSharp550GT", "",
         ""},
        {"tEcrPrgSharp550CurrentZ", "Current Z Counter", 200, 32, "", kReceiveOnly, "",
         "TfrmEcrPrgSharp550ZCnt", "", ""},
        {"tEcrPrgSharp550ConsolidationGT", "Consolidation GT", 198, 56, "", kReceiveOnly, "",
         "TfrmEcrPrgSharp550GT", "", ""},
        // Cashiers: the append class shares the cashier table file.
        {"tEcrPrgSharp550CshrPreset", "Cashier", 65, 28, "4500", kAllNotSendAll, "", kGrid, kCashierForm,
         kCashierQr},
        {"tEcrPrgSharp550CshrAppend",
         "Cashier Append",
         65,
         28,
         "5500",
         {EcrPrgSend},
         "tEcrPrgSharp550CshrPreset",
         kGrid,
         kCashierForm,
         kCashierQr},
        // Register settings, the inline setup and the clock.
        {"tEcrPrgSharp550SModeOptions", "S Mode Options", 193, 4, "", kAll, "", kGrid, "",
         "TFrmEcrPrgSharp550SModeOptsQr"},
        {"tEcrPrgSharp550InlinePreset",
         "Inline Preset",
         240,
         136,
         "",
         {EcrPrgReceive},
         "",
         "TfrmEcrPrgSharp550Inline",
         "",
         ""},
        {"tEcrPrgSharp550InlineBroadcast",
         "Inline Broadcast",
         0,
         0,
         "",
         {EcrPrgMaint},
         "",
         "TfrmEcrPrgSharp550InlineBroadcast",
         "",
         ""},
        {"tEcrPrgSharp550DateTime", "Date And Time", 208, 12, "4610", kAll, "", "TfrmEcrPrgSharp550DateTime",
         "", ""},
        // Key files: byte streams whose rows may straddle blocks.
        {"tEcrPrgSharp550AutoKey", "Auto Key", 212, 1, "", kAll, "", kGrid, "TFrmEcrPrgSharp550AutoKeyFm",
         "TFrmEcrPrgSharp550AutoKeyQr"},
        {"tEcrPrgSharp550DirectKey", "Direct Key", 213, 1, "", kAll, "", kGrid, "",
         "TFrmEcrPrgSharp550DirectKeyQr"},
        {"tEcrPrgSharp550FreeKeyLayout",
         "Free Key Layout",
         195,
         2,
         "",
         {},
         "",
         kGrid,
         "",
         "TFrmEcrPrgSharp550FreeKeyLayoutQr"},
        {"tEcrPrgSharp550Keyboard", "Keyboard", 195, 2, "", kAll, "", "TfrmEcrPrgSharp550Keyboard", "", ""},
        // The transaction keys' presets and the receipt logo.
        {"tEcrPrgSharp550TransactnPrst", "Transaction Preset", 216, 230, "4300", kAll, "",
         "TFrmEcrPrgSharp550TransPreset", "", ""},
        {"tEcrPrgSharp550Logo", "Logo Text", 210, 1, "4614", kAll, "", "TfrmEcrPrgSharp550Logo", "", ""},
        // Link, preset, scale and text tables.
        {"tEcrPrgSharp550LinkPLU", "Link PLU", 18, 24, "4220", kAll, "", kGrid, "",
         "TFrmEcrPrgSharp550LinkPLUQr"},
        {"tEcrPrgSharp550SetPLU", "Set PLU", 19, 44, "4221", kAll, "", kGrid, "",
         "TFrmEcrPrgSharp550SetPLUQr"},
        {"tEcrPrgSharp550KPPreset", "Kitchen Printer Preset", 241, 10, "", kAll, "", "TfrmEcrPrgSharp550KP",
         "", ""},
        {"tEytNciGnfee889FJU5Rtzw", "PRGM 2 Secret Code", 194, 4, "", kAll, "", "TfhqKekScaPluwi895Iyv1Pvfh",
         "", ""},
        {"tEcrPrgSharp550Preset1", "Preset 1", 209, 42, "4600", kAll, "", "TfrmEcrPrgSharp550Preset1", "",
         ""},
        {"tEcrPrgSharp550ScaleTable", "Scale Table", 218, 4, "", kAll, "", kGrid, "",
         "TFrmEcrPrgSharp550ScaleTableQr"},
        {"tEcrPrgSharp550TransText", "Transaction Text", 214, 1, "", kAll, "", kGrid, "",
         "TFrmEcrPrgSharp550TransTextQr"},
    };
    // The vector is const and lives until the program ends, so callers may keep a reference, or a
    // pointer to a row, without copying.
    return rows;
}

// Answers null for a class without a row, such as tEcrPrgSharpFileAlloc, which is in the creation
// list but not in this catalogue. Callers must test for that.
const TSharp550PrgSpec* FindSharp550PrgSpec(const std::string& className) {
    return FindSharpRowByClass(Sharp550Catalogue(), className);
}

// Report codes are a separate use of the same numbers: 1 is the department and 17 the PLU in both
// catalogues, so a code means nothing without knowing which catalogue it came from.
const std::vector<TSharp550RptSpec>& Sharp550RptCatalogue() {
    // Two rows may share a value on purpose. Department And Transaction Z has the department's
    // code 1 and printout but its own remote-job code "00" and option form. The two daily reports
    // share "70", the option form and the printout, and differ in their codes, 121 and 113.
    static const std::vector<TSharp550RptSpec> rows = {
        {"tEcrRptSharp550CashrTotal", "Cashier", 66, "50", "TfmEcrRptOptSharp550NoSkipOneItem",
         "TQrEcrRptSharp550Cashier"},
        {"tEcrRptSharp550Dept", "Department", 1, "10", "TfmEcrRptOptSharp550NoZ", "TQrEcrRptSharp550Dept"},
        {"tEcrRptSharp550DeptTransZ", "Department And Transaction Z", 1, "00", "TfmEcrRptOptSharp550NoX",
         "TQrEcrRptSharp550Dept"},
        {"tEcrRptSharp550DlyConTotal", "Daily Net Consolidation Totalizer", 121, "70",
         "TfmEcrRptOptSharp550NoArea1", "TQrEcrRptSharp550Daily"},
        {"tEcrRptSharp550DlyTotal", "Daily Net Totalizer", 113, "70", "TfmEcrRptOptSharp550NoArea1",
         "TQrEcrRptSharp550Daily"},
        {"tEcrRptSharp550HrlyTotal", "Hourly Totalizer", 97, "60", "TfmEcrRptOptSharp550NoArea2",
         "TQrEcrRptSharp550Hourly"},
        {"tEcrRptSharp550PLU", "PLU", 17, "20", "TfmEcrRptOptSharp550NoArea2", "TQrEcrRptSharp550PLU"},
        {"tEcrRptSharp550TranactnTotal", "Transaction Totalizer", 33, "30", "TfmEcrRptOptSharp550NoZ",
         "TQrEcrRptSharp550Trans"},
    };
    return rows;
}

// Finds only a row of exactly this class. The fallback to a parent class's row is made by the
// report base class, so null here does not yet mean that a report has no constants.
const TSharp550RptSpec* FindSharp550RptSpec(const std::string& className) {
    return FindSharpRowByClass(Sharp550RptCatalogue(), className);
}

// Being in the catalogue does not create a class; being in this list does. A misspelt name gives
// no error, because unregistered names are skipped: the table is simply absent from the model.
const std::vector<std::string>& Sharp550PrgClasses() {
    // The order is the order of creation, so a name put in the middle moves those after it. The
    // first entry is a framework class and takes no constants from this file.
    static const std::vector<std::string> names = {
        "tEcrPrgSharpFileAlloc",        "tEcrPrgSharp550AutoKey",         "tEcrPrgSharp550CshrAppend",
        "tEcrPrgSharp550CshrPreset",    "tEcrPrgSharp550ConsolidationGT", "tEcrPrgSharp550CurrentGT",
        "tEcrPrgSharp550CurrentZ",      "tEcrPrgSharp550DateTime",        "tEcrPrgSharp550Dept",
        "tEcrPrgSharp550DeptAppend",    "tEcrPrgSharp550DeptCO",          "tEcrPrgSharp550DirectKey",
        "tEcrPrgSharp550FreeKeyLayout", "tEcrPrgSharp550InlineBroadcast", "tEcrPrgSharp550InlinePreset",
        "tEcrPrgSharp550Keyboard",      "tEcrPrgSharp550KPPreset",        "tEcrPrgSharp550LinkPLU",
        "tEcrPrgSharp550Logo",          "tEytNciGnfee889FJU5Rtzw",        "tEcrPrgSharp550PLU",
        "tEcrPrgSharp550PluAppend",     "tEcrPrgSharp550PluCO",           "tEcrPrgSharp550PLULevel",
        "tEcrPrgSharp550PLUSale",       "tEcrPrgSharp550Preset1",         "tEcrPrgSharp550ScaleTable",
        "tEcrPrgSharp550SetPLU",        "tEcrPrgSharp550SModeOptions",    "tEcrPrgSharp550TransactnPrst",
        "tEcrPrgSharp550TransText",
    };
    return names;
}

// Names the same eight classes as the report catalogue. Keep the two in step: a class listed here
// without a row of its own falls back on its parent's row, or has no constants if there is none.
const std::vector<std::string>& Sharp550RptClasses() {
    static const std::vector<std::string> names = {
        "tEcrRptSharp550CashrTotal",  "tEcrRptSharp550Dept",          "tEcrRptSharp550DeptTransZ",
        "tEcrRptSharp550DlyConTotal", "tEcrRptSharp550DlyTotal",      "tEcrRptSharp550HrlyTotal",
        "tEcrRptSharp550PLU",         "tEcrRptSharp550TranactnTotal",
    };
    return names;
}

} // namespace ecr
