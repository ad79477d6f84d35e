#include "models/sharp450/Sharp450Catalogue.h"

namespace ecr {

namespace {
constexpr tEcrPrgCapSet kSendReceiveMaint{EcrPrgSend, EcrPrgReceive, EcrPrgMaint};
constexpr tEcrPrgCapSet kReceiveMaint{EcrPrgReceive, EcrPrgMaint};
constexpr const char* kGrid = "TFrmEcrPrgMntGrd";
constexpr int kByLayout = TSharp450PrgSpec::kRecSizeByLayout;
// The department grid of its own comes with the grids; until then the framework grid.
constexpr const char* kDeptGrid = "TFrmEcrPrgMntGrd";
} // namespace

const std::vector<TSharp450PrgSpec>& Sharp450Catalogue() {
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
        {"tEcrPrgSharp450PGM2Code", "PGM 2 Secret Code", 0xC2, 4, kSendReceiveMaint,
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
    };
    return rows;
}

const TSharp450PrgSpec* FindSharp450PrgSpec(const std::string& className) {
    for (const TSharp450PrgSpec& row : Sharp450Catalogue())
        if (className == row.className)
            return &row;
    return nullptr;
}

const std::vector<std::string>& Sharp450PrgClasses() {
    static const std::vector<std::string> names = {
        "tEcrPrgSharp450AutoKey",       "tEcrPrgSharp450Cashier",         "tEcrPrgSharp450CurrentGT",
        "tEcrPrgSharp450CurrentZCount", "tEcrPrgSharp450DateTime",        "tEcrPrgSharp450Dept",
        "tEcrPrgSharp450DeptAppend",    "tEcrPrgSharp450DeptCO",          "tEcrPrgSharp450DirectKey",
        "tEcrPrgSharp450FileAlloc",     "tEcrPrgSharp450FreeKey",         "tEcrPrgSharp450FunctionKey",
        "tEcrPrgSharp450GraphicLogo1",  "tEcrPrgSharp450GraphicLogo2",    "tEcrPrgSharp450LinkPLU",
        "tEcrPrgSharp450LogoText",      "tEcrPrgSharp450MixMatch",        "tEcrPrgSharp450NonPLU",
        "tEcrPrgSharp450PBLUCode",      "tEcrPrgSharp450PGM2Code",        "tEcrPrgSharp450PLU",
        "tEcrPrgSharp450PluCO",         "tEcrPrgSharp450PLUSale",         "tEcrPrgSharp450Preset",
        "tEcrPrgSharp450ScaleTare",     "tEcrPrgSharp450SlipLogoText",    "tEcrPrgSharp450SlipVPText",
        "tEcrPrgSharp450SRVParameter",  "tEcrPrgSharp450StackReport",     "tEcrPrgSharp450TaxQuantity",
        "tEcrPrgSharp450TaxTable",      "tEcrPrgSharp450TransactionText", "tEcrPrgSharp450UPCEAN",
        "tEcrPrgSharp450UPCAppend",     "tEcrPrgSharp450UPCEANLink",      "tEcrPrgSharp450UPCSale",
        "tEcrPrgSharp450UPCCO",
    };
    return names;
}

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
