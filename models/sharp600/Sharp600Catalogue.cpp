/*
 * Holds the fixed data of the Sharp 600's programming tables and the two ordered lists of class
 * names a model is built from. Rows and lists are joined only by the class-name text, which must
 * also match the name the class is registered under. All of it sits in function statics, built on
 * first use and constant afterwards.
 */
#include "models/sharp600/Sharp600Catalogue.h"
#include "models/sharp600/Sharp600CatalogueCaps.h"

namespace ecr {

// The class name is the key, since other columns repeat: the PLU table and its Append and Changes
// Only variants share PrgCode 17, and the last two also share job code "5200" and differ in that
// Changes Only is left out of a send of everything. "PLU Sale" can only be maintained, so its
// code, record size and job code are blank. The Srv parameters have a fixed record of 124 instead
// of one computed from a layout.
const std::vector<TSharp600PrgSpec>& Sharp600Catalogue() {
    using namespace sharp600caps;
    // class, PrgName, PrgCode, record size, remote-job code, capabilities,
    // MaxRecsInBlk, maintenance form, detail form, print layout
    static const std::vector<TSharp600PrgSpec> rows = {
        {"tEcrPrgSharp600PLU", "PLU/UPC", 17, ByLayout, "4200", SRMN, ByBlock, "TfrmEcrPrgSharp600PluGrd",
         "TFrmEcrPrgSharp600Plu", "TFrmEcrPrgSharp600PLUQr"},
        {"tEcrPrgSharp600PLUAppend", "PLU/UPC Append", 17, ByLayout, "5200", S, ByBlock,
         "TfrmEcrPrgSharp600PluGrd", "TFrmEcrPrgSharp600Plu", "TFrmEcrPrgSharp600PLUQr"},
        {"tEcrPrgSharp600PluCO", "PLU/UPC Changes Only", 17, ByLayout, "5200", SN, ByBlock,
         "TfrmEcrPrgSharp600PluGrd", "TFrmEcrPrgSharp600Plu", "TFrmEcrPrgSharp600PLUQr"},
        {"tEcrPrgSharp600PluSale", "PLU Sale", 0, 0, "", M, ByBlock, "TFrmEcrPrgMntGrd",
         "TfrmEcrPrgSharp600PLUSale", ""},
        {"tEcrPrgSharp600Srv", "Srv Parameters", 193, 124, "", SRM, ByBlock, "TFrmEcrPrgSharp600Srv", "", ""},
    };
    return rows;
}

// Only five classes have a row here, so most names in the creation list below find none; callers
// must be ready for null.
const TSharp600PrgSpec* FindSharp600PrgSpec(const std::string& className) {
    return FindSharpRowByClass(Sharp600Catalogue(), className);
}

// The order is the order of creation, with the file allocation table first. Six entries are 750
// classes used as they stand, which is why RegisterSharp600 registers the 750 family too. A
// misspelt name raises no error here: it counts as unregistered and its table is skipped.
const std::vector<std::string>& Sharp600PrgClasses() {
    static const std::vector<std::string> names = {
        "tEcrPrgSharp600FileAlloc",
        "tEcrPrgSharp600AutoKey",
        "tEcrPrgSharp600CaptureJob",
        "tEcrPrgSharp600CaptureKey",
        "tEcrPrgSharp600Customer",
        "tEcrPrgSharp600CustomerSls",
        "tEcrPrgSharp600CustomerMaintDL",
        "tEcrPrgSharp600ComboMealTbl",
        "tEcrPrgSharp600CondTbl",
        "tEcrPrgSharp750CurrencyTxt",
        "tEcrPrgSharp750DateTime",
        "tEcrPrgSharp600Dept",
        "tEcrPrgSharp600DeptAppend",
        "tEcrPrgSharp600DeptCO",
        "tEcrPrgSharp750DeptGrp",
        "tEcrPrgSharp600DirectKey",
        "tEcrPrgSharp600DynUpc",
        "tEcrPrgSharp600DynUPCSale",
        "tEcrPrgSharp750FunctionText",
        "tEcrPrgSharp600GLUCode",
        "tEcrPrgSharp600GTCurnt",
        "tEcrPrgSharp600GTCnsldt",
        "tEcrPrgSharp600InlinePreset",
        "tEcrPrgSharp600KPMessage",
        "tEcrPrgSharp600Keyboard",
        "tEcrPrgSharp600LnkPLUTbl",
        "tEcrPrgSharp600LogoText",
        "tEcrPrgSharp600MixandMtchTbl",
        "tEcrPrgSharp600Negative",
        "tEcrPrgSharp600PLU",
        "tEcrPrgSharp600PLUAppend",
        "tEcrPrgSharp600PluCO",
        "tEcrPrgSharp750PLUGrp",
        "tEcrPrgSharp600PLUMenu",
        "tEcrPrgSharp600PluSale",
        "tEcrPrgSharp600Positive",
        "tEcrPrgSharp600Preset",
        "tEcrPrgSharp750ScaleTbl",
        "tEcrPrgSharp600Server",
        "tEcrPrgSharp600Ssp",
        "tEcrPrgSharp600Srv",
        "tEcrPrgSharp600TaxQuantity",
        "tEcrPrgSharp600TaxTbl",
        "tEcrPrgSharp600VPText",
        "tEcrPrgSharp600ZCounts",
    };
    return names;
}

// "Hourly Group" is registered but left out of this list, so a new model does not create it.
const std::vector<std::string>& Sharp600RptClasses() {
    static const std::vector<std::string> names = {
        "tEcrRptSharp600CustSales1", "tEcrRptSharp600CustSales",    "tEcrRptSharp600Daily",
        "tEcrRptSharp600Dept",       "tEcrRptSharp600DeptGrp",      "tEcrRptSharp600DeptMrkDwn",
        "tEcrRptSharp600DynUpc",     "tEcrRptSharp600DynUpcByDept", "tEcrRptSharp600Glu",
        "tEcrRptSharp600GluClsd",    "tEcrRptSharp600Hourly",       "tEcrRptSharp600KeyCapture",
        "tEcrRptSharp600Plu",        "tEcrRptSharp600PluByDept",    "tEcrRptSharp600PluStck",
        "tEcrRptSharp600Trans",      "tEcrRptSharp600TLog",         "tEcrRptSharp600Srvr",
    };
    return names;
}

} // namespace ecr
