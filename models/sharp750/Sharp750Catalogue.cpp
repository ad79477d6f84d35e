/*
 * Holds the fixed data behind the Sharp 750 tables: one row of constants for each catalogued
 * class, and the ordered class names a model is built from for each ROM variant. The RAA1B lists
 * are written out in full; the RAC1A lists are derived from them and the RAC1B program list from
 * RAC1A, so a name added to RAA1B reaches the others too. Each list is a function-local static,
 * built on the first call and then returned by reference. A derived list calls its source function
 * while it is being built, so the source is ready whatever the order of first use.
 */
#include "models/sharp750/Sharp750Catalogue.h"

#include <algorithm>

namespace ecr {

namespace {

constexpr tEcrPrgCapSet SRM{EcrPrgSend, EcrPrgReceive, EcrPrgMaint};
constexpr tEcrPrgCapSet RM{EcrPrgReceive, EcrPrgMaint};
constexpr tEcrPrgCapSet R{EcrPrgReceive};
// An empty set, for a table that can be neither sent, received nor maintained by its row; the tax
// table uses it.
constexpr tEcrPrgCapSet None{};
// ByLayout and ByBlock stand in a numeric column where the row gives no fixed figure. Code that
// reads the record size or the record count of a row must test for them before doing arithmetic
// with the value.
constexpr int ByLayout = TSharp750PrgSpec::kRecSizeByLayout;
constexpr int ByBlock = TSharp750PrgSpec::kMaxRecsByBlock;
constexpr const char* Grd = kGridForm;

} // namespace

// The columns are positional, so a value left out or swapped shifts its neighbours; an unused form
// is written as an empty string to keep the later ones in place. The vector is const and lives as
// long as the program, so references to its rows stay valid. Creation order comes from the class
// lists further down, not from the order of these rows.
const std::vector<TSharp750PrgSpec>& Sharp750Catalogue() {
    // class, PrgName, PrgCode, record size, remote-job code, capabilities,
    // MaxRecsInBlk, maintenance form, detail form, print layout
    static const std::vector<TSharp750PrgSpec> rows = {
        {"tEcrPrgSharp750AutoKey", "Auto Key", 181, 104, "", SRM, ByBlock, Grd, "",
         "TfrmEcrPrgSharp750AutoKeyQr"},
        {"tEcrPrgSharp750CondTbl", "Condiment Table", 20, 310, "", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp750CondTbl", "TfrmEcrPrgSharp750CondTblQr"},
        {"tEcrPrgSharp750CurrencyTxt", "Currency Descriptor Text", 166, 10, "", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp750CurrencyText", "TfrmEcrPrgSharp750CurrencyTextQr"},
        {"tEcrPrgSharp750DateTime", "Date Time", 208, 12, "4610", SRM, ByBlock, "TfrmEcrPrgSharp750DateTime",
         "", ""},
        {"tEcrPrgSharp750DeptGrp", "Department Group", 163, 18, "", SRM, 9, Grd, "TFrmEcrPrgSharp750DeptGrp",
         "TfrmEcrPrgSharp750DeptGrpQr"},
        {"tEcrPrgSharp750FileAlloc", "File Allocations", 0, 0, "", RM, ByBlock, Grd, "",
         "TFrmEcrPrgSharp750FileAllocQr"},
        {"tEcrPrgSharp750FunctionText", "Function Text", 162, 20, "", SRM, ByBlock, Grd, "",
         "TfrmEcrPrgSharp750FuncTextQr"},
        {"tEcrPrgSharp750GLUCode", "GLU Table", 233, 32, "", SRM, ByBlock, "TFrmEcrPrgSharp750Glu", "",
         "TfrmEcrPrgSharp750GluCodeQr"},
        {"tEcrPrgSharp750GT", "Undefined", 0, 70, "", RM, ByBlock, "TfrmEcrPrgSharp750GT", "", ""},
        {"tEcrPrgSharp750GTCnsldt", "Grand Totals, Consolidated", 198, 70, "", RM, ByBlock,
         "TfrmEcrPrgSharp750GT", "", ""},
        {"tEcrPrgSharp750GTCurnt", "Grand Totals, Current", 196, 70, "", RM, ByBlock, "TfrmEcrPrgSharp750GT",
         "", ""},
        {"tEcrPrgSharp750InlinePreset", "Inline Preset", 240, 144, "", R, ByBlock, "", "", ""},
        {"tEcrPrgSharp750JobLocTbl", "Job Location Table", 178, 28, "", SRM, 100, Grd,
         "TFrmEcrPrgSharp750JobLocTbl", "TfrmEcrPrgSharp750JobLocQr"},
        {"tEcrPrgSharp750LnkPLUTbl", "Link PLU Table", 18, 32, "4220", SRM, 5, Grd,
         "TFrmEcrPrgSharp750LnkPLUTbl", "TfrmEcrPrgSharp750LnkPLUQr"},
        {"tEcrPrgSharp750LogoText", "Logo Text", 161, 82, "", SRM, ByBlock, Grd, "",
         "TfrmEcrPrgSharp750LogoTextQr"},
        {"tEcrPrgSharp750MixandMtchTbl", "Mix and Match Table", 21, 22, "4225", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp750MixandMtchTbl", "TfrmEcrPrgSharp750MixMatchQr"},
        {"tEcrPrgSharp750Mngr", "Manager", 90, 6, "4450", SRM, 39, Grd, "TFrmEcrPrgSharp750Mngr",
         "TfrmEcrPrgSharp750MngrQr"},
        {"tEcrPrgSharp750PLUGrp", "PLU Group Text", 164, 18, "", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp750PluGrp", "TfrmEcrPrgSharp750PluGrpQr"},
        {"tEcrPrgSharp750PLUHourlyGrp", "PLU Hourly Group", 165, 18, "", SRM, 13, Grd,
         "TFrmEcrPrgSharp750PluHourlyGrp", "TfrmEcrPrgSharp750PluHrlyGrpQr"},
        // 182 characters and the text width.
        {"tEcrPrgSharp750PLUMenu", "PLU Menu", 171, ByLayout, "4218", SRM, 4, Grd, "TFrmEcrPrgSharpPLUMenuFm",
         ""},
        {"tEcrPrgSharp750Preset", "Preset", 209, 64, "4600", SRM, ByBlock, "TfrmEcrPrgSharp750Preset", "",
         ""},
        {"tEcrPrgSharp750ScaleTbl", "Scale Table", 180, 6, "", SRM, 9, Grd, "TFrmEcrPrgSharp750ScaleTbl",
         "TfrmEcrPrgSharp750ScaleQr"},
        {"tEcrPrgSharp750SetPLUtbl", "Set PLU Table", 19, 152, "", SRM, 2, Grd, "TFrmEcrPrgSharp750SetPluTbl",
         "TfrmEcrPrgSharp750SetPluQr"},
        {"tEcrPrgSharp750Ssp", "SSP", 192, 2, "", RM, ByBlock, Grd, "", "TfrmEcrPrgSharp750SspQr"},
        // 196 characters in the first data block, 160 in the others.
        {"tEcrPrgSharp750TaxTbl", "Tax Table", 214, ByLayout, "", None, ByBlock, Grd,
         "TfrmEcrPrgSharp600TaxTable", "TFrmEcrPrgSharp450TaxTableQr"},
        {"tEcrPrgSharp750ZCounts", "Z Counters", 200, 48, "", RM, ByBlock, "TFrmEcrPrgSharp750ZCounts", "",
         ""},
        // 26, 34 or 50 characters.
        {"tEcrPrgSharp750Ingrdnt", "Ingredient", 23, ByLayout, "4227", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp750Ingrdnt", "TfrmEcrPrgSharp750IngrdntQr"},
    };
    return rows;
}

// Null is a normal answer for some classes named in the lists below: the department, direct key,
// employee, printer and server classes have no row here, because they answer these questions with
// their own overrides.
const TSharp750PrgSpec* FindSharp750PrgSpec(const std::string& className) {
    return FindSharpRowByClass(Sharp750Catalogue(), className);
}

const std::vector<std::string>& Sharp750PrgClassesRAA1B() {
    // These 40 names are the base of the other two program lists. The names must match the
    // registered class names letter for letter, including the mixed use of PLU and Plu.
    static const std::vector<std::string> names = {
        "tEcrPrgSharp750AutoKey",      "tEcrPrgSharp750CondTbl",       "tEcrPrgSharp750CurrencyTxt",
        "tEcrPrgSharp750DateTime",     "tEcrPrgSharp750Dept",          "tEcrPrgSharp750DeptAppend",
        "tEcrPrgSharp750DeptCO",       "tEcrPrgSharp750DeptGrp",       "tEcrPrgSharp750DirectKey",
        "tEcrPrgSharp750Employee",     "tEcrPrgSharp750FileAlloc",     "tEcrPrgSharp750FuncKeys",
        "tEcrPrgSharp750FunctionText", "tEcrPrgSharp750GLUCode",       "tEcrPrgSharp750GTCnsldt",
        "tEcrPrgSharp750GTCurnt",      "tEcrPrgSharp750Ingrdnt",       "tEcrPrgSharp750InlinePreset",
        "tEcrPrgSharp750JobLocTbl",    "tEcrPrgSharp750LnkPLUTbl",     "tEcrPrgSharp750LogoText",
        "tEcrPrgSharp750Mngr",         "tEcrPrgSharp750MixandMtchTbl", "tEcrPrgSharp750PLU",
        "tEcrPrgSharp750PluAppend",    "tEcrPrgSharp750PluCO",         "tEcrPrgSharp750PLUGrp",
        "tEcrPrgSharp750PLUHourlyGrp", "tEcrPrgSharp750PLUMenu",       "tEcrPrgSharp750Preset",
        "tEcrPrgSharp750Prntr",        "tEcrPrgSharp750RecipeTbl",     "tEcrPrgSharp750ScaleTbl",
        "tEcrPrgSharp750Server",       "tEcrPrgSharp750ServerAppend",  "tEcrPrgSharp750SetPLUtbl",
        "tEcrPrgSharp750Srv",          "tEcrPrgSharp750Ssp",           "tEcrPrgSharp750TaxTbl",
        "tEcrPrgSharp750ZCounts",
    };
    return names;
}

namespace {

// Walks the base list once and keeps its order, so each replaced or added class lands beside its
// neighbour instead of at the end. From 40 names it makes 42: one is replaced in place and two are
// added.
std::vector<std::string> RAC1AFrom(const std::vector<std::string>& raa1b) {
    std::vector<std::string> names;
    for (const std::string& name : raa1b) {
        // The whole name is compared, so the append, changes only, group and menu classes that
        // begin with similar letters pass through unchanged.
        names.push_back(name == "tEcrPrgSharp750PLU" ? "tEcrPrgSharp750PLU002" : name);
        // An addition hangs on its anchor name: if the anchor is dropped from the base list, the
        // added class disappears with it and nothing reports it.
        if (name == "tEcrPrgSharp750JobLocTbl")
            names.push_back("tEcrPrgSharp750Keyboard");
        if (name == "tEcrPrgSharp750PLUMenu")
            names.push_back("tEcrPrgSharp750PLUSale");
    }
    return names;
}

} // namespace

const std::vector<std::string>& Sharp750PrgClassesRAC1A() {
    static const std::vector<std::string> names = RAC1AFrom(Sharp750PrgClassesRAA1B());
    return names;
}

const std::vector<std::string>& Sharp750PrgClassesRAC1B() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list = Sharp750PrgClassesRAC1A();
        // Only the append goes, leaving 41 names; the plain server class stays. Erasing from a
        // copy keeps the RAC1A list intact for its own callers.
        std::erase(list, std::string("tEcrPrgSharp750ServerAppend"));
        return list;
    }();
    return names;
}

const std::vector<std::string>& Sharp750RptClassesRAA1B() {
    static const std::vector<std::string> names = {
        "tEcrRptSharp750Daily",   "tEcrRptSharp750Dept",        "tEcrRptSharp750DeptMrkDwn",
        "tEcrRptSharp750DrvThru", "tEcrRptSharp750DrvThruClsd", "tEcrRptSharp750EmplSls",
        "tEcrRptSharp750EmplTim", "tEcrRptSharp750Glu",         "tEcrRptSharp750GluClsd",
        "tEcrRptSharp750Hourly",  "tEcrRptSharp750HourlyGrp",   "tEcrRptSharp750IngrdntStck",
        "tEcrRptSharp750Plu",     "tEcrRptSharp750PluStck",     "tEcrRptSharp750Trans",
        "tEcrRptSharp750TLog",    "tEcrRptSharp750Srvr",
    };
    return names;
}

// Has the same 17 reports as RAA1B, with two neighbours exchanged: the base order PluStck, Trans,
// TLog, Srvr becomes PluStck, TLog, Trans, Srvr.
const std::vector<std::string>& Sharp750RptClassesRAC1A() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list = Sharp750RptClassesRAA1B();
        // The erase must come before the insert, because it removes every element equal to the
        // name and would take the newly placed one as well.
        std::erase(list, std::string("tEcrRptSharp750Trans"));
        // The search runs after the erase, since erasing shifts the elements and would spoil an
        // iterator taken earlier. It relies on TLog being in the base list: the position after it
        // is the insertion point, and there is no such position after the end.
        list.insert(std::find(list.begin(), list.end(), "tEcrRptSharp750TLog") + 1, "tEcrRptSharp750Trans");
        return list;
    }();
    return names;
}

} // namespace ecr
