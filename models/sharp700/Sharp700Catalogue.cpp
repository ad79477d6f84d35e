/*
 * Keeps the constants of the 700's own table classes and the lists of classes its model creates as
 * plain data. FindSharp700PrgSpec answers the table base's questions about one class, while the
 * two lists decide what a model is built from. They are independent: of the catalogue's five rows
 * only the keyboard is also in the creation list, which otherwise names 600 and 750 classes.
 */
#include "models/sharp700/Sharp700Catalogue.h"

namespace ecr {

namespace {

constexpr tEcrPrgCapSet SRM{EcrPrgSend, EcrPrgReceive, EcrPrgMaint};
// Differs from SRM by EcrPrgNotSendAll alone.
constexpr tEcrPrgCapSet SRMN{EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll};
// For the append table, which can be sent but neither received nor maintained.
constexpr tEcrPrgCapSet S{EcrPrgSend};
// This and ByBlock take the place of a number where the class works the value out. "PLU Menu" has
// fixed numbers instead: 4 records of 244 characters, 976 a block.
constexpr int ByLayout = TSharp600PrgSpec::kRecSizeByLayout;
constexpr int ByBlock = TSharp600PrgSpec::kMaxRecsByBlock;

} // namespace

const std::vector<TSharp600PrgSpec>& Sharp700Catalogue() {
    // class, PrgName, PrgCode, record size, remote-job code, capabilities,
    // MaxRecsInBlk, maintenance form, detail form, print layout
    static const std::vector<TSharp600PrgSpec> rows = {
        {"tEcrPrgSharp700Keyboard", "Keyboard", 195, 4, "", SRM, ByBlock, "TfrmEcrPrgSharp700Keyboard", "",
         ""},
        // The item tables size their records by the width slots and answer 1000 div the size.
        {"tEcrPrgSharp700PLU", "PLU/UPC", 17, ByLayout, "4200", SRMN, ByBlock, "TfrmEcrPrgSharp3300PluGrd",
         "TFrmEcrPrgSharp600Plu", ""},
        {"tEcrPrgSharp700PLUAppend", "PLU/UPC Append", 17, ByLayout, "5200", S, ByBlock,
         "TfrmEcrPrgSharp3300PluGrd", "TFrmEcrPrgSharp600Plu", ""},
        {"tEcrPrgSharp700DynUpc", "Dynamic UPC", 50, ByLayout, "4200", SRM, ByBlock,
         "TfrmEcrPrgSharp3300PluGrd", "TFrmEcrPrgSharp600Plu", ""},
        {"tEcrPrgSharp700PLUMenu", "PLU Menu", 171, 244, "4218", SRM, 4, "TFrmEcrPrgMntGrd",
         "TFrmEcrPrgSharp600PLUMenuFm", ""},
    };
    return rows;
}

// The result points into the static catalogue, so it stays valid and is not to be deleted. A
// caller has to handle null for a class without a row.
const TSharp600PrgSpec* FindSharp700PrgSpec(const std::string& className) {
    return FindSharpRowByClass(Sharp700Catalogue(), className);
}

const std::vector<std::string>& Sharp700PrgClasses() {
    // The order is the order of creation. A name must match its registered class exactly: an
    // unknown one is skipped, so a misspelling loses the table without an error.
    static const std::vector<std::string> names = {
        "tEcrPrgSharp600FileAlloc",    "tEcrPrgSharp600AutoKey",
        "tEcrPrgSharp600CaptureJob",   "tEcrPrgSharp600CaptureKey",
        "tEcrPrgSharp600Customer",     "tEcrPrgSharp600CustomerSls",
        "tEcrPrgSharp600ComboMealTbl", "tEcrPrgSharp600CondTbl",
        "tEcrPrgSharp750CurrencyTxt",  "tEcrPrgSharp600CustomerMaintDL",
        "tEcrPrgSharp750DateTime",     "tEcrPrgSharp600Dept",
        "tEcrPrgSharp600DeptAppend",   "tEcrPrgSharp600DeptCO",
        "tEcrPrgSharp750DeptGrp",      "tEcrPrgSharp600DirectKey",
        "tEcrPrgSharp600DynUpc",       "tEcrPrgSharp600DynUPCSale",
        "tEcrPrgSharp750FunctionText", "tEcrPrgSharp600GLUCode",
        "tEcrPrgSharp600GraphicLogo1", "tEcrPrgSharp600GraphicLogo2",
        "tEcrPrgSharp600GTCurnt",      "tEcrPrgSharp600GTCnsldt",
        "tEcrPrgSharp600InlinePreset", "tEcrPrgSharp600KPMessage",
        "tEcrPrgSharp700Keyboard",     "tEcrPrgSharp600LnkPLUTbl",
        "tEcrPrgSharp600LogoText",     "tEcrPrgSharp600MixandMtchTbl",
        "tEcrPrgSharp600Negative",     "tEcrPrgSharp600PLU",
        "tEcrPrgSharp600PLUAppend",    "tEcrPrgSharp600PluCO",
        "tEcrPrgSharp750PLUGrp",       "tEcrPrgSharp600PLUMenu",
        "tEcrPrgSharp600PluSale",      "tEcrPrgSharp600Positive",
        "tEcrPrgSharp600Preset",       "tEcrPrgSharp750ScaleTbl",
        "tEcrPrgSharp600Server",       "tEcrPrgSharp600Ssp",
        "tEcrPrgSharp600Srv",          "tEcrPrgSharp600TaxQuantity",
        "tEcrPrgSharp600TaxTbl",       "tEcrPrgSharp600VPText",
        "tEcrPrgSharp600ZCounts",
    };
    return names;
}

const std::vector<std::string>& Sharp700RptClasses() {
    // The 600's reports, in the 600's order.
    return Sharp600RptClasses();
}

} // namespace ecr
