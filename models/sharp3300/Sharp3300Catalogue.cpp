/*
 * Holds the fixed data that describes the 3300's tables and fills its ROM variants: a row of
 * transfer and form properties per table class, and the class names each ROM level lists. The
 * class name ties the two together, so a name must be spelled the same in both. The lists also
 * name 750 classes and tEcrPrgSharp3300FileAlloc, which have no row here. The table and lists are
 * function-local statics built on first call, so code running during static start-up can use them
 * whatever the initialisation order.
 */
#include "models/sharp3300/Sharp3300Catalogue.h"

namespace ecr {

namespace {

// Capability shorthands for the rows below. The N sets add EcrPrgNotSendAll; in the Department and
// PLU trios the main and Changes Only rows carry it and the Append row does not, although all
// three share one program code.
constexpr tEcrPrgCapSet SRM{EcrPrgSend, EcrPrgReceive, EcrPrgMaint};
constexpr tEcrPrgCapSet SRMN{EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll};
constexpr tEcrPrgCapSet S{EcrPrgSend};
constexpr tEcrPrgCapSet SN{EcrPrgSend, EcrPrgNotSendAll};
constexpr tEcrPrgCapSet M{EcrPrgMaint};
constexpr const char* Grd = kGridForm;
// Markers, not sizes. ByLayout stands in rows whose record holds texts of slot-dependent width,
// such as Department with 34 fixed characters plus two texts, so no constant could be right for
// them. ByBlock leaves the record count to be derived from the block; only the attribute table
// (990) and PLU Menu (4) give their own count.
constexpr int ByLayout = TSharp3300PrgSpec::kRecSizeByLayout;
constexpr int ByBlock = TSharp3300PrgSpec::kMaxRecsByBlock;

} // namespace

// The values are matched to the fields by position. Several neighbours are plain strings, so two
// swapped form names would still compile; keep to the column order given below. An empty string
// means the row names no job code or form. PLU Sale has program code 0, record size 0 and only the
// maintenance capability.
const std::vector<TSharp3300PrgSpec>& Sharp3300Catalogue() {
    // class, PrgName, PrgCode, record size, remote-job code, capabilities,
    // MaxRecsInBlk, maintenance form, detail form, print layout
    static const std::vector<TSharp3300PrgSpec> rows = {
        // 34 characters, the descriptor (slot 4) and the key text (slot 20).
        {"tEcrPrgSharp3300Dept", "Department", 1, ByLayout, "4100", SRMN, ByBlock,
         "TFrmEcrPrgSharp3300DeptGrd", "TfrmEcrPrgSharp3300Dept", "TfrmEcrPrgSharp3300DeptQr"},
        {"tEcrPrgSharp3300DeptAppend", "Dept Append", 1, ByLayout, "5100", S, ByBlock,
         "TFrmEcrPrgSharp3300DeptGrd", "TfrmEcrPrgSharp3300Dept", "TfrmEcrPrgSharp3300DeptQr"},
        {"tEcrPrgSharp3300DeptCO", "Dept. Changes Only", 1, ByLayout, "5100", SN, ByBlock,
         "TFrmEcrPrgSharp3300DeptGrd", "TfrmEcrPrgSharp3300Dept", "TfrmEcrPrgSharp3300DeptQr"},
        // 80 characters and the slots 3, 4, 6 and 20; MaxRecsInBlk 1000 div the record.
        {"tEcrPrgSharp3300PLU", "PLU", 17, ByLayout, "4200", SRMN, ByBlock, "TfrmEcrPrgSharp3300PluGrd",
         "TFrmEcrPrgSharp3300Plu", "TfrmEcrPrgSharp3300PluQr"},
        {"tEcrPrgSharp3300PluAppend", "PLU Append", 17, ByLayout, "5200", S, ByBlock,
         "TfrmEcrPrgSharp3300PluGrd", "TFrmEcrPrgSharp3300Plu", "TfrmEcrPrgSharp3300PluQr"},
        {"tEcrPrgSharp3300PluCO", "PLU Changes Only", 17, ByLayout, "5200", SN, ByBlock,
         "TfrmEcrPrgSharp3300PluGrd", "TFrmEcrPrgSharp3300Plu", "TfrmEcrPrgSharp3300PluQr"},
        {"tEcrPrgSharp3300AutoKey", "Auto Key", 181, 154, "", SRM, ByBlock, Grd, "",
         "TfrmEcrPrgSharp3300AutoKeyQr"},
        {"tEcrPrgSharp3300CondTbl", "Condiment Table", 20, 312, "4223", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp3300CondTbl", "TfrmEcrPrgSharp3300CondTblQr"},
        {"tEcrPrgSharp3300RecipeTbl", "Recipe Table", 22, 244, "4226", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp3300RecipeTbl", "TfrmEcrPrgSharp3300RecipeQr"},
        {"tEcrPrgSharp3300Employee", "Employee", 91, 56, "", SRM, ByBlock, Grd, "TFrmEcrPrgSharp3300Employee",
         "TfrmEcrPrgSharp3300EmployeeQr"},
        {"tEcrPrgSharp3300GLUCode", "GLU Table", 233, 40, "", SRM, ByBlock, "TFrmEcrPrgSharp3300Glu", "",
         "TfrmEcrPrgSharp3300GluCodeQr"},
        {"tEcrPrgSharp3300KeySizeTable", "Key Size Table", 204, 4, "", SRM, ByBlock,
         "TfrmEcrPrgSharp3300KeySize", "", ""},
        // One character of the entry stream a record.
        {"tEcrPrgSharp3300AttributeTbl", "SKSN Attribute Table", 206, 1, "", SRM, 990, Grd, "",
         "TFrmEcrPrgSharp3300AttributeTblQr"},
        {"tEcrPrgSharp3300ComboMealTbl", "Combo Meal Table", 172, 188, "4228", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp3300Combo", "TFrmEcrPrgSharp3300ComboMealTblQr"},
        {"tEcrPrgSharp3300DirectKey", "Direct Key", 179, 62, "4219", SRM, ByBlock, Grd,
         "TFrmEcrPrgSharp3300DirectKey", "TfrmEcrPrgSharp3300DirectKeyQr"},
        // Half a key a record.
        {"tEcrPrgSharp3300Keyboard", "Keyboard", 195, 10, "", SRM, ByBlock, "TfrmEcrPrgSharp3300Keyboard", "",
         ""},
        // The transfer streams the keys' option strings, not records of this size.
        {"tEcrPrgSharp3300FuncKeys", "Function Keys", 216, 1504, "4629", SRM, ByBlock,
         "TfrmEcrPrgSharp3300FuncKeys", "", ""},
        {"tEcrPrgSharp3300Preset", "Preset", 209, 28, "", SRM, ByBlock, "TfrmEcrPrgSharp3300Preset", "", ""},
        // 182 characters and the title over width slot 4.
        {"tEcrPrgSharp3300PLUMenu", "PLU Menu", 171, ByLayout, "4218", SRM, 4, Grd,
         "TFrmEcrPrgSharp3300PluMenuFm", ""},
        {"tEcrPrgSharp3300PLUSale", "PLU Sale", 0, 0, "", M, ByBlock, Grd, "TfrmEcrPrgSharp3300PLUSale", ""},
        {"tEcrPrgSharp3300Srv", "Srv Parameters", 193, 124, "", SRM, ByBlock, "TFrmEcrPrgSharp3300Srv", "",
         ""},
    };
    return rows;
}

// Looks up by class name because the program code is not unique: 17 belongs to PLU, PLU Append and
// PLU Changes Only alike. The rows are static, so a pointer into them stays valid until the
// program ends.
const TSharp3300PrgSpec* FindSharp3300PrgSpec(const std::string& className) {
    return FindSharpRowByClass(Sharp3300Catalogue(), className);
}

// Serves ROM 1.F as well as 1.E, and is the base the 2.A list is built from, so a name added here
// reaches all three variants. It has 41 names and leaves out the two Changes Only tables.
const std::vector<std::string>& Sharp3300PrgClasses1E() {
    static const std::vector<std::string> names = {
        "tEcrPrgSharp3300AttributeTbl", "tEcrPrgSharp3300AutoKey",      "tEcrPrgSharp3300ComboMealTbl",
        "tEcrPrgSharp3300CondTbl",      "tEcrPrgSharp750CurrencyTxt",   "tEcrPrgSharp750DateTime",
        "tEcrPrgSharp3300Dept",         "tEcrPrgSharp3300DeptAppend",   "tEcrPrgSharp750DeptGrp",
        "tEcrPrgSharp3300DirectKey",    "tEcrPrgSharp3300Employee",     "tEcrPrgSharp3300FileAlloc",
        "tEcrPrgSharp3300FuncKeys",     "tEcrPrgSharp750FunctionText",  "tEcrPrgSharp3300GLUCode",
        "tEcrPrgSharp750GTCnsldt",      "tEcrPrgSharp750GTCurnt",       "tEcrPrgSharp750Ingrdnt",
        "tEcrPrgSharp750InlinePreset",  "tEcrPrgSharp750JobLocTbl",     "tEcrPrgSharp3300Keyboard",
        "tEcrPrgSharp3300KeySizeTable", "tEcrPrgSharp750LnkPLUTbl",     "tEcrPrgSharp750LogoText",
        "tEcrPrgSharp750Mngr",          "tEcrPrgSharp750MixandMtchTbl", "tEcrPrgSharp3300PLU",
        "tEcrPrgSharp3300PluAppend",    "tEcrPrgSharp3300PLUSale",      "tEcrPrgSharp750PLUGrp",
        "tEcrPrgSharp750PLUHourlyGrp",  "tEcrPrgSharp3300PLUMenu",      "tEcrPrgSharp3300Preset",
        "tEcrPrgSharp750Prntr",         "tEcrPrgSharp3300RecipeTbl",    "tEcrPrgSharp750ScaleTbl",
        "tEcrPrgSharp750Server",        "tEcrPrgSharp750ServerAppend",  "tEcrPrgSharp3300Srv",
        "tEcrPrgSharp750Ssp",           "tEcrPrgSharp750ZCounts",
    };
    return names;
}

// Copies the 1E list in order and puts each Changes Only class right after its Append class.
// DeptAppend is 8th, so DeptCO becomes 9th; PluAppend moves from 28th to 29th and PluCO becomes
// 30th, giving 43 names.
const std::vector<std::string>& Sharp3300PrgClasses2A() {
    // The lambda runs once, on the first call; later calls return the same list.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const std::string& name : Sharp3300PrgClasses1E()) {
            list.push_back(name);
            // An exact, case-sensitive match: if the Append name were respelled or removed in the
            // 1E list, the Changes Only table would drop out of 2.A without any error. Note "Plu"
            // in PluAppend beside "PLU" in the main table's name.
            if (name == "tEcrPrgSharp3300DeptAppend")
                list.push_back("tEcrPrgSharp3300DeptCO");
            if (name == "tEcrPrgSharp3300PluAppend")
                list.push_back("tEcrPrgSharp3300PluCO");
        }
        return list;
    }();
    return names;
}

// One list for all ROM variants: 17 reports, of which seven are the 3300's own classes and ten are
// taken from the 750. None has a row in the catalogue above, which covers programming tables only.
const std::vector<std::string>& Sharp3300RptClasses() {
    static const std::vector<std::string> names = {
        "tEcrRptSharp750Daily",    "tEcrRptSharp3300Dept",       "tEcrRptSharp750DeptMrkDwn",
        "tEcrRptSharp3300DrvThru", "tEcrRptSharp750DrvThruClsd", "tEcrRptSharp3300EmplSls",
        "tEcrRptSharp3300EmplTim", "tEcrRptSharp750Glu",         "tEcrRptSharp750GluClsd",
        "tEcrRptSharp750Hourly",   "tEcrRptSharp750HourlyGrp",   "tEcrRptSharp750IngrdntStck",
        "tEcrRptSharp3300Plu",     "tEcrRptSharp3300PluStck",    "tEcrRptSharp750TLog",
        "tEcrRptSharp3300Trans",   "tEcrRptSharp750Srvr",
    };
    return names;
}

} // namespace ecr
