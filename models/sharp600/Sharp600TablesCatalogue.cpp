/*
 * Keeps the fixed data of the 600's further programming tables in one list and finds a row in it
 * by class name. TSharp600Listed takes the lookup as a template argument, so a table class gets
 * its codes, sizes, capabilities and form names from here and not from overrides of its own. The
 * two stamp functions stand apart from the list: decoding code calls them to date a row that has
 * just come in from the register. Both work from the current minute, with the step back of one
 * minute made in Sharp600StampReceived.
 */
#include "models/sharp600/Sharp600TablesCatalogue.h"
#include "models/sharp600/Sharp600CatalogueCaps.h"

#include "platform/base/DateTime.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

namespace ecr {

namespace {

// Receive and maintenance without send: counters, grand totals and the system preset can be
// fetched and looked at, but not sent to the register.
constexpr tEcrPrgCapSet RM{EcrPrgReceive, EcrPrgMaint};
// Receive alone, used by the inline preset, which also names no form and no print layout.
constexpr tEcrPrgCapSet R{EcrPrgReceive};
// No capability at all. Customer Sales uses it, so its row still supplies the code 175 and the
// record size 50 while offering no action.
constexpr tEcrPrgCapSet None{};

// The maintenance form shared by the rows that need no grid of their own. It is a class name held
// as text, so a misspelling shows up at run time and not when compiling.
constexpr const char* kGrid = "TFrmEcrPrgMntGrd";

} // namespace

// The rows are filled by position, so two neighbouring strings that change places still compile.
// The class name is the key; PrgCode is not unique: the three department programs all use 1, and
// Customer Preset and its Maint D/L both use 174. Two classes have code 0, Dynamic UPC Sale and
// the common grand total class. An empty string in a form or layout column means the row names
// none. MaxRecsInBlk is a plain number in four rows, such as 13 for Link PLU, and ByBlock in the
// others.
const std::vector<TSharp600PrgSpec>& Sharp600TablesCatalogue() {
    using namespace sharp600caps;
    // class, PrgName, PrgCode, record size, remote-job code, capabilities,
    // MaxRecsInBlk, maintenance form, detail form, print layout
    static const std::vector<TSharp600PrgSpec> rows = {
        // Departments (register file 1): one table, three programs.
        {"tEcrPrgSharp600Dept", "Department", 1, ByLayout, "4100", SRMN, ByBlock, "TFrmEcrPrgSharp600DeptGrd",
         "TfrmEcrPrgSharp600Dept", "TFrmEcrPrgSharp600DeptQr"},
        {"tEcrPrgSharp600DeptAppend", "Dept Append", 1, ByLayout, "5100", S, ByBlock,
         "TFrmEcrPrgSharp600DeptGrd", "TfrmEcrPrgSharp600Dept", "TFrmEcrPrgSharp600DeptQr"},
        {"tEcrPrgSharp600DeptCO", "Dept. Changes Only", 1, ByLayout, "5100", SN, ByBlock,
         "TFrmEcrPrgSharp600DeptGrd", "TfrmEcrPrgSharp600Dept", "TFrmEcrPrgSharp600DeptQr"},
        // Dynamic UPC (register file 50) and its sale lists.
        {"tEcrPrgSharp600DynUpc", "Dynamic UPC", 50, ByLayout, "4200", SRM, ByBlock,
         "TfrmEcrPrgSharp600PluGrd", "TFrmEcrPrgSharp600Plu", "TFrmEcrPrgSharp600PLUQr"},
        {"tEcrPrgSharp600DynUPCSale", "Dynamic UPC Sale", 0, 0, "", M, ByBlock, kGrid,
         "TfrmEcrPrgSharp600DynUPCSale", ""},
        // Servers, tax and texts.
        {"tEcrPrgSharp600Server", "Server", 81, 256, "", SRMN, ByBlock, kGrid, "TFrmEcrPrgSharp600Server",
         "TFrmEcrPrgSharp600ServerQr"},
        {"tEcrPrgSharp600ServerAppend", "Server Append", 81, 256, "", S, ByBlock, kGrid,
         "TFrmEcrPrgSharp600Server", "TFrmEcrPrgSharp600ServerQr"},
        {"tEcrPrgSharp600Ssp", "SSP", 192, 2, "", RM, ByBlock, kGrid, "", "TfrmEcrPrgSharp750SspQr"},
        {"tEcrPrgSharp600TaxQuantity", "Tax Quantity Table", 215, 2, "", SRM, ByBlock,
         "TFrmEcrPrgSharp600TaxQuantity", "", ""},
        {"tEcrPrgSharp600TaxTbl", "Tax Table", 214, 178, "", SRM, ByBlock, kGrid,
         "TfrmEcrPrgSharp600TaxTable", "TFrmEcrPrgSharp450TaxTableQr"},
        {"tEcrPrgSharp600VPText", "VP Text", 170, 62, "", SRM, ByBlock, kGrid, "",
         "TFrmEcrPrgSharp600VPTextQr"},
        {"tEcrPrgSharp600ZCounts", "Z Counters", 200, 52, "", RM, ByBlock, "TFrmEcrPrgSharp600ZCounts", "",
         ""},
        // Grand totals and the inline preset (RAM files, received only).
        {"tEcrPrgSharp600GT", "Undefined", 0, 70, "", RM, ByBlock, "TfrmEcrPrgSharp600GT", "", ""},
        {"tEcrPrgSharp600GTCurnt", "Grand Totals, Current", 196, 70, "", RM, ByBlock, "TfrmEcrPrgSharp600GT",
         "", ""},
        {"tEcrPrgSharp600GTCnsldt", "Grand Totals, Consolidated", 198, 70, "", RM, ByBlock,
         "TfrmEcrPrgSharp600GT", "", ""},
        {"tEcrPrgSharp600InlinePreset", "Inline Preset", 240, 990, "", R, ByBlock, "", "", ""},
        // Auto keys, capture presets and customers.
        {"tEcrPrgSharp600AutoKey", "Auto Key", 181, 204, "", SRM, ByBlock, kGrid, "",
         "TFrmEcrPrgSharp600AutoKeyQr"},
        {"tEcrPrgSharp600CaptureJob", "Capture Job Preset", 168, 130, "", SRM, ByBlock, kGrid,
         "TFrmEcrPrgSharp600CaptureJob", "TFrmEcrPrgSharp600CaptureJobQr"},
        {"tEcrPrgSharp600CaptureKey", "Capture Key Preset", 167, 30, "", SRM, ByBlock, kGrid,
         "TFrmEcrPrgSharp600CaptureKey", "TFrmEcrPrgSharp600CaptureKeyQr"},
        {"tEcrPrgSharp600Customer", "Customer Preset", 174, 142, "", SRMN, ByBlock, kGrid,
         "TFrmEcrPrgSharp600Customer", "TFrmEcrPrgSharp600CustomerQr"},
        {"tEcrPrgSharp600CustomerSls", "Customer Sales", 175, 50, "", None, ByBlock, kGrid,
         "TFrmEcrPrgSharp600Customer", "TFrmEcrPrgSharp600CustomerQr"},
        {"tEcrPrgSharp600CustomerMaintDL", "Customer Preset Maint D/L", 174, 142, "", S, ByBlock, kGrid,
         "TFrmEcrPrgSharp600Customer", "TFrmEcrPrgSharp600CustomerQr"},
        // Combo meals, condiments and direct keys.
        {"tEcrPrgSharp600ComboMealTbl", "Combo Meal Table", 172, 308, "4228", SRM, ByBlock, kGrid,
         "TFrmEcrPrgSharp600Combo", "TFrmEcrPrgSharp3300ComboMealTblQr"},
        {"tEcrPrgSharp600CondTbl", "Condiment Table", 20, 216, "", SRM, ByBlock, kGrid,
         "TFrmEcrPrgSharp600CondTbl", "TFrmEcrPrgSharp600CondTblQr"},
        {"tEcrPrgSharp600DirectKey", "Direct Key", 179, 72, "4219", SRM, ByBlock, kGrid,
         "TFrmEcrPrgSharp600DirectKey", "TFrmEcrPrgSharp600DirectKeyQr"},
        // Texts, links, menus and code lists.
        {"tEcrPrgSharp600GLUCode", "GLU Table", 233, 24, "", SRM, ByBlock, "TFrmEcrPrgSharp600Glu", "",
         "TfrmEcrPrgSharp3300GluCodeQr"},
        {"tEcrPrgSharp600KPMessage", "KP Message", 186, 38, "", SRM, ByBlock, kGrid,
         "TFrmEcrPrgSharp600KPMessageFM", "TFrmEcrPrgSharp600KPMessageQr"},
        {"tEcrPrgSharp600LnkPLUTbl", "Link PLU Table", 18, ByLayout, "4220", SRM, 13, kGrid, "",
         "TFrmEcrPrgSharp600LnkPLUTblQr"},
        {"tEcrPrgSharp600LogoText", "Logo Text", 161, 62, "", SRM, ByBlock, kGrid, "",
         "TfrmEcrPrgSharp750LogoTextQr"},
        {"tEcrPrgSharp600MixandMtchTbl", "Mix and Match Table", 21, 22, "5225", SRM, ByBlock, kGrid,
         "TFrmEcrPrgSharp750MixandMtchTbl", "TfrmEcrPrgSharp750MixMatchQr"},
        {"tEcrPrgSharp600Negative", "Negative #", 191, 18, "", SRM, ByBlock, kGrid, "",
         "TFrmEcrPrgSharp600NegativeQr"},
        {"tEcrPrgSharp600Positive", "Positive #", 187, 16, "", SRM, ByBlock, kGrid, "",
         "TFrmEcrPrgSharp600PositiveQr"},
        {"tEcrPrgSharp600PLUMenu", "PLU Menu", 171, 244, "4218", SRM, 4, kGrid, "TFrmEcrPrgSharp600PLUMenuFm",
         "TFrmEcrPrgSharp600PLUMenuQr"},
        // Keyboard and graphic logos (RAM files).
        {"tEcrPrgSharp600Keyboard", "Keyboard", 195, 4, "", SRM, ByBlock, "TfrmEcrPrgSharp600Keyboard", "",
         ""},
        {"tEcrPrgSharp600GraphicLogo1", "Graphic Logo 1", 238, 1, "", SRM, 990,
         "TFrmEcrPrgSharp600GraphicLogo", "", ""},
        {"tEcrPrgSharp600GraphicLogo2", "Graphic Logo 2", 239, 1, "", SRM, 990,
         "TFrmEcrPrgSharp600GraphicLogo", "", ""},
        // System presets.
        {"tEcrPrgSharp600Preset", "Preset", 209, 40, "4600", RM, ByBlock, "TfrmEcrPrgSharp600Preset", "", ""},
    };
    // The list is a function-local static: it is built on the first call, whatever the start-up
    // order of other files, and lives until the program ends. Callers may therefore keep the
    // reference.
    return rows;
}

// The signature has to stay as it is, since TSharp600Listed passes this function itself as a
// template argument. A null result is a normal answer there, and the search goes on to the
// ancestors and the 600 catalogue.
const TSharp600PrgSpec* FindSharp600TableSpec(const std::string& className) {
    return FindSharpRowByClass(Sharp600TablesCatalogue(), className);
}

// Seconds and milliseconds are cleared before encoding, then the shift is added as a fraction of a
// day. With -1 at 10:15:42 the result is 10:14:00; at 00:00:30 it is 23:59:00 of the day before,
// because the sum runs over the whole date value.
TDateTime Sharp600MinuteStamp(int minutes) {
    DateParts p = DecodeDateTime(Now());
    p.second = 0;
    p.msec = 0;
    // A day has 1440 minutes. The divisor must stay a floating-point number: in whole numbers -1 /
    // 1440 is 0 and the shift would be lost.
    return EncodeDateTime(p) + minutes / 1440.0;
}

// Sets three fields of the current row but neither opens it for editing nor posts it; both are
// left to the caller.
void Sharp600StampReceived(TDataSet& ds) {
    // Taken once, so that both dates are equal even when the clock passes a full minute between
    // the two assignments.
    const TDateTime stamp = Sharp600MinuteStamp(-1);
    ds.FieldByName("DtModified").SetAsDateTime(stamp);
    ds.FieldByName("DtAdded").SetAsDateTime(stamp);
    // Written on each call, so a row received again does not keep an earlier deletion time.
    ds.FieldByName("DtDeleted").SetAsDateTime(0);
}

} // namespace ecr
