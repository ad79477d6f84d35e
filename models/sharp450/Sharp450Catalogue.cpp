/*
 * Holds the fixed description of the 450's tables: for each class its title, file number, record
 * size, permitted operations and form names, plus the class names the model creates its objects
 * from. The tables and the lists of names are separate, so a new table has to be entered in both.
 * Each is built on first use and never changed, so callers share one copy. The class name ties a
 * row, a created object and the query maps together, and its spelling must agree in all of them.
 */
#include "models/sharp450/Sharp450Catalogue.h"

namespace ecr {

namespace {
// The usual set, for tables that can be sent, received and edited on the workstation.
constexpr tEcrPrgCapSet kSendReceiveMaint{EcrPrgSend, EcrPrgReceive, EcrPrgMaint};
// Used for the current grand totals and Z counters, which are read from the register and never
// sent to it.
constexpr tEcrPrgCapSet kReceiveMaint{EcrPrgReceive, EcrPrgMaint};
// The general grid, shared by tables that need no grid of their own. Departments, PLUs and UPC/EAN
// items each have a special one below.
constexpr const char* kGrid = "TFrmEcrPrgMntGrd";
// A marker, not a length: rows with it have no fixed record size, because the size follows from
// field widths set in the register. Code that reads the size must test for this value before
// calculating with it.
constexpr int kByLayout = TSharp450PrgSpec::kRecSizeByLayout;
// The three grids below each serve a family of three rows, the whole table, its append form and
// its changes-only form, so an alteration to one grid affects all three.
constexpr const char* kDeptGrid = "TfrmEcrPrgSharp450DeptGrd";
constexpr const char* kPluGrid = "TfrmEcrPrgSharp450PluGrd";
constexpr const char* kUpcGrid = "TfrmEcrPrgSharp450UPCEANGrd";
// The record forms and listings of the item tables, the sale lists and the keys.
constexpr const char* kPluDetail = "TfrmEcrPrgSharp450PLU";
// Form names are kept as text, so this table needs none of the form headers. The prefix occurs as
// both TFrm and Tfrm; copy a name exactly when adding a row.
constexpr const char* kPluListing = "TFrmEcrPrgSharp450PLUQr";
constexpr const char* kUpcDetail = "TfrmEcrPrgSharp450UPCEAN";
constexpr const char* kUpcListing = "TFrmEcrPrgSharp450UPCEANQr";
constexpr const char* kPluSaleDetail = "TfrmEcrPrgSharp450PLUSale";
constexpr const char* kUpcSaleDetail = "TfrmEcrPrgSharp450UPCSale";
// From here on, names with Form stand in the same column as the grids: those tables open a form of
// their own in place of a grid.
constexpr const char* kSrvForm = "TFrmEcrPrgSharp450SrvParameter";
constexpr const char* kPresetForm = "TFrmEcrPrgSharp450Preset";
constexpr const char* kAutoKeyDetail = "TFrmEcrPrgSharp450AutoKey";
constexpr const char* kAutoKeyListing = "TFrmEcrPrgSharp450AutoKeyQr";
constexpr const char* kDirectKeyDetail = "TfrmEcrPrgSharp450DirectKey";
constexpr const char* kDirectKeyListing = "TFrmEcrPrgSharp450DirectKeyQr";
constexpr const char* kLogoTextListing = "TFrmEcrPrgSharp450LogoTextQr";
// Shared by the slip logo text and the slip VP text, whose records are both 144 characters long.
constexpr const char* kSlipTextForm = "TFrmEcrPrgSharp450SlipLogoText";
constexpr const char* kTransTextListing = "TFrmEcrPrgSharp450TransTextQr";
constexpr const char* kFunctionKeyForm = "TfrmEcrPrgSharp450FunctionKey";
constexpr const char* kKeyboardForm = "TfrmEcrPrgSharp450Keyboard";
// One form serves both graphic logos; the rows differ in class, title and file number.
constexpr const char* kLogoForm = "TFrmEcrPrgSharp450GraphicLogo";
// The same four operations that the Department row spells out in full. Keep the two alike if the
// main tables are meant to behave the same.
constexpr tEcrPrgCapSet kWholeTable{EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll};
// Append rows can only be sent: receiving and editing belong to the main table of the same file.
constexpr tEcrPrgCapSet kAppend{EcrPrgSend};
// Differs from the append set by EcrPrgNotSendAll alone, which the main tables carry as well.
constexpr tEcrPrgCapSet kChangesOnly{EcrPrgSend, EcrPrgNotSendAll};
// For the sale lists, which have file number 0 and record size 0 because no transfer uses them.
constexpr tEcrPrgCapSet kMaintOnly{EcrPrgMaint};
} // namespace

// Columns run in this order: class, title, file number, record size in characters, operations,
// then the maintenance, record and listing forms. File numbers are mostly written in hexadecimal
// while remarks give them in decimal, so 0x11 is file 17 and 0x31 is file 49. A file number does
// not identify a row: the three department rows all use file 1.
const std::vector<TSharp450PrgSpec>& Sharp450Catalogue() {
    // A local static is built when first asked for, so start-up code in another source file can
    // call this without depending on the order in which globals are initialised.
    static const std::vector<TSharp450PrgSpec> rows = {
        // Register settings.
        {"tEcrPrgSharp450Cashier", "Cashier", 0x41, 28, kSendReceiveMaint, kGrid, "TfrmEcrPrgSharp450Cashier",
         "TFrmEcrPrgSharp450CashierQr"},
        {"tEcrPrgSharp450CurrentGT", "Current GT", 0xC4, 56, kReceiveMaint, "TFrmEcrPrgSharp450CurrentGT", "",
         ""},
        {"tEcrPrgSharp450CurrentZCount", "Current Z Counters", 0xC8, 36, kReceiveMaint,
         "TFrmEcrPrgSharp450CurrentZCount", "", ""},
        {"tEcrPrgSharp450DateTime", "Date And Time", 0xD0, 12, kSendReceiveMaint,
         "TFrmEcrPrgSharp450DateTime", "", ""},
        {"tEcrPrgSharp450PBLUCode", "PBLU Code Format", 0xE9, 12, kSendReceiveMaint,
         "TFrmEcrPrgSharp450PBLUCode", "", ""},
        {"tEodZlhUbubp883UYA6Fays", "PGM 2 Secret Code", 0xC2, 4, kSendReceiveMaint,
         "TFrmEcrPrgSharp450PGM2Code", "", ""},
        {"tEcrPrgSharp450ScaleTare", "Scale Tare Preset", 0xDA, 36, kSendReceiveMaint,
         "TFrmEcrPrgSharp450ScaleTare", "", ""},
        // Departments: the record size follows the field widths of file 1.
        {"tEcrPrgSharp450Dept",
         "Department",
         1,
         kByLayout,
         {EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll},
         kDeptGrid,
         "TfrmEcrPrgSharp450Dept",
         "TFrmEcrPrgSharp450DeptQr"},
        {"tEcrPrgSharp450DeptAppend",
         "Dept Append",
         1,
         kByLayout,
         {EcrPrgSend},
         kDeptGrid,
         "TfrmEcrPrgSharp450Dept",
         "TFrmEcrPrgSharp450DeptQr"},
        {"tEcrPrgSharp450DeptCO",
         "Dept. Changes Only",
         1,
         kByLayout,
         {EcrPrgSend, EcrPrgNotSendAll},
         kDeptGrid,
         "TfrmEcrPrgSharp450Dept",
         "TFrmEcrPrgSharp450DeptQr"},
        // Items: the record size follows the field widths of files 17 and 49.
        {"tEcrPrgSharp450PLU", "PLU", 0x11, kByLayout, kWholeTable, kPluGrid, kPluDetail, kPluListing},
        {"tEcrPrgSharp450PLUAppend", "PLU Append", 0x11, kByLayout, kAppend, kPluGrid, kPluDetail,
         kPluListing},
        {"tEcrPrgSharp450PluCO", "PLU Changes Only", 0x11, kByLayout, kChangesOnly, kPluGrid, kPluDetail,
         kPluListing},
        {"tEcrPrgSharp450UPCEAN", "UPC/EAN", 0x31, kByLayout, kWholeTable, kUpcGrid, kUpcDetail, kUpcListing},
        {"tEcrPrgSharp450UPCAppend", "UPC/EAN Append", 0x31, kByLayout, kAppend, kUpcGrid, kUpcDetail,
         kUpcListing},
        {"tEcrPrgSharp450UPCCO", "UPC/EAN Changes Only", 0x31, kByLayout, kChangesOnly, kUpcGrid, kUpcDetail,
         kUpcListing},
        // Sale lists: kept on the workstation, never transferred.
        {"tEcrPrgSharp450PLUSale", "PLU Sale", 0, 0, kMaintOnly, kGrid, kPluSaleDetail, ""},
        {"tEcrPrgSharp450UPCSale", "UPC/EAN Sale", 0, 0, kMaintOnly, kGrid, kUpcSaleDetail, ""},
        // Option records, one row each.
        {"tEcrPrgSharp450SRVParameter", "SRV Parameters", 0xC1, 120, kSendReceiveMaint, kSrvForm, "", ""},
        {"tEcrPrgSharp450Preset", "Preset Options", 0xD1, 58, kSendReceiveMaint, kPresetForm, "", ""},
        // Keys and texts; auto keys and transaction texts travel a character a record.
        {"tEcrPrgSharp450AutoKey", "Auto Key", 0xD4, 1, kSendReceiveMaint, kGrid, kAutoKeyDetail,
         kAutoKeyListing},
        {"tEcrPrgSharp450DirectKey", "Direct Key", 0xD5, 6, kSendReceiveMaint, kGrid, kDirectKeyDetail,
         kDirectKeyListing},
        {"tEcrPrgSharp450LogoText", "Logo Text", 0xD2, 48, kSendReceiveMaint, kGrid, "", kLogoTextListing},
        {"tEcrPrgSharp450SlipLogoText", "Slip Logo Text", 0xDD, 144, kSendReceiveMaint, kSlipTextForm, "",
         ""},
        {"tEcrPrgSharp450SlipVPText", "Slip VP Text", 0xDE, 144, kSendReceiveMaint, kSlipTextForm, "", ""},
        {"tEcrPrgSharp450TransactionText", "Transaction Text", 0xD6, 1, kSendReceiveMaint, kGrid, "",
         kTransTextListing},
        // Links, mix and match, non-PLU formats.
        {"tEcrPrgSharp450LinkPLU", "Link PLU", 0x12, 36, kSendReceiveMaint, kGrid,
         "TfrmEcrPrgSharp450LinkPLU", "TFrmEcrPrgSharp450LinkPLUQr"},
        {"tEcrPrgSharp450MixMatch", "Mix And Match", 0x15, 22, kSendReceiveMaint, kGrid,
         "TfrmEcrPrgSharp450MixMatch", "TFrmEcrPrgSharp450MixMatchQr"},
        {"tEcrPrgSharp450NonPLU", "Non PLU Format", 0xE8, 16, kSendReceiveMaint, kGrid,
         "TfrmEcrPrgSharp450NonPLU", "TFrmEcrPrgSharp450NonPLUQr"},
        {"tEcrPrgSharp450UPCEANLink", "UPC/EAN Link", 0x36, 44, kSendReceiveMaint, kGrid,
         "TfrmEcrPrgSharp450UPCEANLink", "TFrmEcrPrgSharp450UPCEANLinkQr"},
        // Tax tables and the stack report.
        {"tEcrPrgSharp450TaxTable", "Tax Table", 0xD7, 178, kSendReceiveMaint, kGrid,
         "TfrmEcrPrgSharp450TaxTable", "TFrmEcrPrgSharp450TaxTableQr"},
        {"tEcrPrgSharp450TaxQuantity", "Tax Quantity Table", 0xE2, 2, kSendReceiveMaint,
         "TFrmEcrPrgSharp450TaxQuantity", "", ""},
        {"tEcrPrgSharp450StackReport", "Stack Report", 0xD3, 142, kSendReceiveMaint,
         "TFrmEcrPrgSharp450StackReport", "", ""},
        {"tEcrPrgSharp450FunctionKey", "Function Keys", 0xD8, 318, kSendReceiveMaint, kFunctionKeyForm, "",
         ""},
        // The keyboard layout and the graphic logos (a character a record).
        {"tEcrPrgSharp450FreeKey", "Free Key (Keyboard)", 0xC3, 4, kSendReceiveMaint, kKeyboardForm, "", ""},
        {"tEcrPrgSharp450GraphicLogo1", "Graphic Logo 1", 0xE0, 1, kSendReceiveMaint, kLogoForm, "", ""},
        {"tEcrPrgSharp450GraphicLogo2", "Graphic Logo 2", 0xEF, 1, kSendReceiveMaint, kLogoForm, "", ""},
    };
    return rows;
}

// Searches by class name, the one column that tells apart rows sharing a file. The result points
// into the static table, so it stays valid and must not be freed. A created class need not have a
// row: tEcrPrgSharp450FileAlloc is in the list of names but not in the catalogue.
const TSharp450PrgSpec* FindSharp450PrgSpec(const std::string& className) {
    return FindSharpRowByClass(Sharp450Catalogue(), className);
}

// The tEcrSharp450 constructor passes this list to CreateListedFunctions. A catalogue row alone
// therefore creates no object; the name has to stand here too. The order is independent of the
// catalogue's.
const std::vector<std::string>& Sharp450PrgClasses() {
    static const std::vector<std::string> names = {
        "tEcrPrgSharp450AutoKey",       "tEcrPrgSharp450Cashier",         "tEcrPrgSharp450CurrentGT",
        "tEcrPrgSharp450CurrentZCount", "tEcrPrgSharp450DateTime",        "tEcrPrgSharp450Dept",
        "tEcrPrgSharp450DeptAppend",    "tEcrPrgSharp450DeptCO",          "tEcrPrgSharp450DirectKey",
        "tEcrPrgSharp450FileAlloc",     "tEcrPrgSharp450FreeKey",         "tEcrPrgSharp450FunctionKey",
        "tEcrPrgSharp450GraphicLogo1",  "tEcrPrgSharp450GraphicLogo2",    "tEcrPrgSharp450LinkPLU",
        "tEcrPrgSharp450LogoText",      "tEcrPrgSharp450MixMatch",        "tEcrPrgSharp450NonPLU",
        "tEcrPrgSharp450PBLUCode",      "tEodZlhUbubp883UYA6Fays",        "tEcrPrgSharp450PLU",
        "tEcrPrgSharp450PluCO",         "tEcrPrgSharp450PLUSale",         "tEcrPrgSharp450Preset",
        "tEcrPrgSharp450ScaleTare",     "tEcrPrgSharp450SlipLogoText",    "tEcrPrgSharp450SlipVPText",
        "tEcrPrgSharp450SRVParameter",  "tEcrPrgSharp450StackReport",     "tEcrPrgSharp450TaxQuantity",
        "tEcrPrgSharp450TaxTable",      "tEcrPrgSharp450TransactionText", "tEcrPrgSharp450UPCEAN",
        "tEcrPrgSharp450UPCAppend",     "tEcrPrgSharp450UPCEANLink",      "tEcrPrgSharp450UPCSale",
        "tEcrPrgSharp450UPCCO",
    };
    return names;
}

// The report counterpart, also read by the constructor; reports have no rows in the catalogue.
// GetPLURptFields hands out the PLU and UPCEAN names from this list, and GetPLUPoll answers a
// count of 0 when no report is found under them, so a renamed class must be changed in both
// places.
const std::vector<std::string>& Sharp450RptClasses() {
    static const std::vector<std::string> names = {
        "tEcrRptSharp450Cashier",     "tEcrRptSharp450Daily",
        "tEcrRptSharp450Department",  "tEcrRptSharp450DepartmentTransZ",
        "tEcrRptSharp450Hourly",      "tEcrRptSharp450PBLU",
        "tEcrRptSharp450PLU",         "tEcrRptSharp450PLUByDept",
        "tEcrRptSharp450Transaction", "tEcrRptSharp450UPCByDept",
        "tEcrRptSharp450UPCEAN",
    };
    return names;
}

} // namespace ecr
