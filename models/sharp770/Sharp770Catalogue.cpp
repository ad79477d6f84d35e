/*
 * Holds the 770's tables as data: one row per table class with its codes, record size,
 * capabilities and forms, and two lists of class names for the model. The lists decide what the
 * model is made of and mix in classes of the 750 and 3300; the rows describe 770 tables only and
 * are found by class name. A class can have a row without being listed, and the reverse. Rows and
 * lists are built on first use and stay unchanged, so references to them remain valid.
 */
#include "models/sharp770/Sharp770Catalogue.h"

namespace ecr {

namespace {

// The letters spell the set: S for send, R for receive, M for maintenance, N for EcrPrgNotSendAll.
// The grand totals, for example, take RM and so carry no EcrPrgSend.
constexpr tEcrPrgCapSet SRM{EcrPrgSend, EcrPrgReceive, EcrPrgMaint};
constexpr tEcrPrgCapSet SRMN{EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll};
constexpr tEcrPrgCapSet RM{EcrPrgReceive, EcrPrgMaint};
constexpr tEcrPrgCapSet S{EcrPrgSend};
constexpr tEcrPrgCapSet SN{EcrPrgSend, EcrPrgNotSendAll};
constexpr tEcrPrgCapSet M{EcrPrgMaint};
// Stands in the size column where the record's length follows from its layout and no fixed number
// fits: the three PLU tables with code 17 and the ingredients.
constexpr int ByLayout = TSharp770PrgSpec::kRecSizeByLayout;
// Leaves the record count to what a block can take. Two rows give a number instead: 100 for the
// job locations, above the 33 records of 30 that fit in 992, and 30 for the linked PLUs, where 30
// records of 32 make 960.
constexpr int ByBlock = TSharp770PrgSpec::kMaxRecsByBlock;
constexpr const char* Grd = kGridForm;

} // namespace

// Values go by position, in the order of the comment below, so one left out shifts the rest.
// PrgCode does not identify a row: 17 stands in three PLU rows and 81 in two server rows. The
// class name differs in each and is what lookups use.
const std::vector<TSharp770PrgSpec>& Sharp770Catalogue() {
    // class, PrgName, PrgCode, record size, remote-job code, capabilities,
    // MaxRecsInBlk, maintenance form, detail form, print layout
    static const std::vector<TSharp770PrgSpec> rows = {
        // The record is as long as the register's 48 widths together; a block
        // takes 1000 div that many records.
        {"tEcrPrgSharp770PLU", "PLU", 17, ByLayout, "4200", SRMN, ByBlock, "TfrmEcrPrgSharp770PluGrd",
         "TFrmEcrPrgSharp770Plu", "TfrmEcrPrgSharp3300PluQr"},
        {"tEcrPrgSharp770PLUAppend", "PLU Append", 17, ByLayout, "5200", S, ByBlock,
         "TfrmEcrPrgSharp770PluGrd", "TFrmEcrPrgSharp770Plu", "TfrmEcrPrgSharp3300PluQr"},
        {"tEcrPrgSharp770PluCO", "PLU Changes Only", 17, ByLayout, "5200", SN, ByBlock,
         "TfrmEcrPrgSharp770PluGrd", "TFrmEcrPrgSharp770Plu", "TfrmEcrPrgSharp3300PluQr"},
        {"tEcrPrgSharp770PluSale", "PLU Sale", 0, 0, "", M, ByBlock, Grd, "TfrmEcrPrgSharp770PLUSale", ""},
        {"tEcrPrgSharp770Employee", "Employee", 91, 68, "", SRM, ByBlock, Grd, "TFrmEcrPrgSharp770Employee",
         "TfrmEcrPrgSharp750EmployeeQr"},
        // A block is accepted with up to 100 records; a send fills 992 div 30.
        {"tEcrPrgSharp770JobLocTbl", "Job Location Table", 178, 30, "", SRM, 100, Grd,
         "TFrmEcrPrgSharp770JobLocTbl", "TfrmEcrPrgSharp750JobLocQr"},
        {"tEcrPrgSharp770Server", "Server", 81, 472, "", SRMN, ByBlock, Grd, "TFrmEcrPrgSharp770Server",
         "TFrmEcrPrgSharp750ServerQr"},
        {"tEcrPrgSharp770ServerAppend", "Server Append", 81, 472, "", S, ByBlock, Grd,
         "TFrmEcrPrgSharp770Server", "TFrmEcrPrgSharp750ServerQr"},
        {"tEcrPrgSharp770Preset", "Preset", 209, 32, "4600", SRM, ByBlock, "TfrmEcrPrgSharp770Preset", "",
         ""},
        {"tEcrPrgSharp770ComboMealTbl", "Combo Meal Table", 172, 180, "4228", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp770Combo", "TFrmEcrPrgSharp3300ComboMealTblQr"},
        {"tEcrPrgSharp770DirectKey", "Direct Key", 179, 62, "4219", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp770DirectKey", ""},
        // 26 characters, 34 with stock, 50 on a receive whose widths say so.
        {"tEcrPrgSharp770Ingrdnt", "Ingredient", 23, ByLayout, "4227", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp750Ingrdnt", "TfrmEcrPrgSharp750IngrdntQr"},
        {"tEcrPrgSharp770KeySizeTable", "Key Size Table", 204, 4, "", SRM, ByBlock,
         "TfrmEcrPrgSharp3300KeySize", "", ""},
        {"tEcrPrgSharp770LnkPLUTbl", "Link PLU Table", 18, 32, "4220", SRM, 30, Grd,
         "TFrmEcrPrgSharp750LnkPLUTbl", "TfrmEcrPrgSharp750LnkPLUQr"},
        // One record is the data of a whole block; never sent.
        {"tEcrPrgSharp770FuncKeys", "Function Keys", 216, 990, "", RM, ByBlock, "TfrmEcrPrgSharp770FuncKeys",
         "", ""},
        {"tEcrPrgSharp770Keyboard", "Keyboard", 195, 4, "", SRM, ByBlock, "TfrmEcrPrgSharp770Keyboard", "",
         ""},
        {"tEcrPrgSharp770GT", "Undefined", 0, 70, "", RM, ByBlock, "TfrmEcrPrgSharp770GT", "", ""},
        {"tEcrPrgSharp770GTCurnt", "Grand Totals, Current", 196, 70, "", RM, ByBlock, "TfrmEcrPrgSharp770GT",
         "", ""},
        {"tEcrPrgSharp770GTCnsldt", "Grand Totals, Consolidated", 198, 70, "", RM, ByBlock,
         "TfrmEcrPrgSharp770GT", "", ""},
        {"tEcrPrgSharp770ZCounts", "Z Counters", 200, 52, "", RM, ByBlock, "TFrmEcrPrgSharp770ZCounts", "",
         ""},
    };
    return rows;
}

// The result points into the static catalogue and is not the caller's to free. Borrowed classes
// such as tEcrPrgSharp750Mngr have no row here, nor does tEcrPrgSharp770FileAlloc.
const TSharp770PrgSpec* FindSharp770PrgSpec(const std::string& className) {
    return FindSharpRowByClass(Sharp770Catalogue(), className);
}

// The model's constructor hands these names to CreateListedFunctions. They are plain text, so the
// compiler cannot catch one that matches no registered class. tEcrPrgSharp770ComboMealTbl and
// tEcrPrgSharp770KeySizeTable have catalogue rows but are not listed.
const std::vector<std::string>& Sharp770PrgClasses() {
    static const std::vector<std::string> names = {
        "tEcrPrgSharp770FileAlloc",   "tEcrPrgSharp750AutoKey",       "tEcrPrgSharp3300CondTbl",
        "tEcrPrgSharp750CurrencyTxt", "tEcrPrgSharp750DateTime",      "tEcrPrgSharp3300Dept",
        "tEcrPrgSharp3300DeptAppend", "tEcrPrgSharp750DeptGrp",       "tEcrPrgSharp770DirectKey",
        "tEcrPrgSharp770Employee",    "tEcrPrgSharp770FuncKeys",      "tEcrPrgSharp750FunctionText",
        "tEcrPrgSharp3300GLUCode",    "tEcrPrgSharp770GTCnsldt",      "tEcrPrgSharp770GTCurnt",
        "tEcrPrgSharp770Ingrdnt",     "tEcrPrgSharp750InlinePreset",  "tEcrPrgSharp770JobLocTbl",
        "tEcrPrgSharp770Keyboard",    "tEcrPrgSharp770LnkPLUTbl",     "tEcrPrgSharp750LogoText",
        "tEcrPrgSharp750Mngr",        "tEcrPrgSharp750MixandMtchTbl", "tEcrPrgSharp770PLU",
        "tEcrPrgSharp770PLUAppend",   "tEcrPrgSharp770PluCO",         "tEcrPrgSharp770PluSale",
        "tEcrPrgSharp750PLUGrp",      "tEcrPrgSharp750PLUHourlyGrp",  "tEcrPrgSharp3300PLUMenu",
        "tEcrPrgSharp770Preset",      "tEcrPrgSharp750Prntr",         "tEcrPrgSharp3300RecipeTbl",
        "tEcrPrgSharp750ScaleTbl",    "tEcrPrgSharp770Server",        "tEcrPrgSharp770ServerAppend",
        "tEcrPrgSharp3300Srv",        "tEcrPrgSharp750Ssp",           "tEcrPrgSharp750TaxTbl",
        "tEcrPrgSharp770ZCounts",
    };
    return names;
}

// The 750 and 3300 reports named here are not registered by RegisterSharp770Reports;
// RegisterSharp770 calls those models' own registration for them first.
const std::vector<std::string>& Sharp770RptClasses() {
    static const std::vector<std::string> names = {
        "tEcrRptSharp750Daily",     "tEcrRptSharp3300Dept",       "tEcrRptSharp770DeptMrkDwn",
        "tEcrRptSharp770DrvThru",   "tEcrRptSharp770DrvThruClsd", "tEcrRptSharp770EmplSls",
        "tEcrRptSharp770EmplTim",   "tEcrRptSharp770Glu",         "tEcrRptSharp750Hourly",
        "tEcrRptSharp770HourlyGrp", "tEcrRptSharp770IngrdntStck", "tEcrRptSharp770Plu",
        "tEcrRptSharp770Trans",     "tEcrRptSharp770TLog",        "tEcrRptSharp770Srvr",
    };
    return names;
}

} // namespace ecr
