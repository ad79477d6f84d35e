// The programming tables and reports each register model and ROM version
// creates, pinned name by name: a listed class that is missing from the build's
// registry, or a class a version creates that it should not, fails here
// instead of dropping out of a count.
#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/EcrRpt.h"
#include "core/objects/Streamable.h"
#include "tests/models/allmodels/BuiltModelForms.h"
#include "tests/models/allmodels/ModelVersions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ecr::test {
namespace {

// Class name and display name, in the order of creation.
using TNames = std::vector<std::pair<std::string, std::string>>;

// One row of expectations: which model folder must be in the build, which class to create, and the
// two lists that class must produce. A row holds only pointers, so copying it for a test parameter
// is cheap, and rows may share a list. The lists must therefore outlive every row, which the
// namespace-scope constants below do.
struct TPinnedLists {
    // This is compared as text with the numbers in BuiltModelForms() to decide whether the row
    // applies to this build. Several rows can carry the same number, so it does not identify a
    // row.
    const char* number; // the model folder's number ("410" for the 410 and the 420)
    // Key of the row: it is the name looked up in the class registry, the text PinnedFor matches
    // on, and the suffix of the generated test name. It must be unique within kPinned and spelled
    // exactly as the class is registered.
    const char* modelClass;
    // Expected programming tables. This is never null, because the test dereferences it without a
    // check; a class that creates no tables points to kNone instead.
    const TNames* prgs;
    // Expected reports, under the same rule: an empty list is written as kNone, not as a null
    // pointer.
    const TNames* rpts;
};

// Pins the absence of tables and reports. A row pointing here still requires its class to be
// registered and creatable, and both of its counts must be 0, so such a class fails as soon as it
// creates a table or report itself.
const TNames kNone = {};
// 40 tables. Compared with the RAC1A list below, this version has no Keyboard and no PLU Sale
// table, and its PLU table is the plain PLU class instead of PLU002. Since the display name is
// "PLU" in both, only the class name tells these two apart.
const TNames kPrgs750RAA1B = {
    {"tEcrPrgSharp750AutoKey", "Auto Key"},
    {"tEcrPrgSharp750CondTbl", "Condiment Table"},
    {"tEcrPrgSharp750CurrencyTxt", "Currency Descriptor Text"},
    {"tEcrPrgSharp750DateTime", "Date Time"},
    {"tEcrPrgSharp750Dept", "Department"},
    {"tEcrPrgSharp750DeptAppend", "Dept Append"},
    {"tEcrPrgSharp750DeptCO", "Dept. Changes Only"},
    {"tEcrPrgSharp750DeptGrp", "Department Group"},
    {"tEcrPrgSharp750DirectKey", "Direct Key"},
    {"tEcrPrgSharp750Employee", "Employee"},
    {"tEcrPrgSharp750FileAlloc", "File Allocations"},
    {"tEcrPrgSharp750FuncKeys", "Function Keys"},
    {"tEcrPrgSharp750FunctionText", "Function Text"},
    {"tEcrPrgSharp750GLUCode", "GLU Table"},
    {"tEcrPrgSharp750GTCnsldt", "Grand Totals, Consolidated"},
    {"tEcrPrgSharp750GTCurnt", "Grand Totals, Current"},
    {"tEcrPrgSharp750Ingrdnt", "Ingredient"},
    {"tEcrPrgSharp750InlinePreset", "Inline Preset"},
    {"tEcrPrgSharp750JobLocTbl", "Job Location Table"},
    {"tEcrPrgSharp750LnkPLUTbl", "Link PLU Table"},
    {"tEcrPrgSharp750LogoText", "Logo Text"},
    {"tEcrPrgSharp750Mngr", "Manager"},
    {"tEcrPrgSharp750MixandMtchTbl", "Mix and Match Table"},
    {"tEcrPrgSharp750PLU", "PLU"},
    {"tEcrPrgSharp750PluAppend", "PLU Append"},
    {"tEcrPrgSharp750PluCO", "PLU Changes Only"},
    {"tEcrPrgSharp750PLUGrp", "PLU Group Text"},
    {"tEcrPrgSharp750PLUHourlyGrp", "PLU Hourly Group"},
    {"tEcrPrgSharp750PLUMenu", "PLU Menu"},
    {"tEcrPrgSharp750Preset", "Preset"},
    {"tEcrPrgSharp750Prntr", "Printer Programming"},
    {"tEcrPrgSharp750RecipeTbl", "Recipe Table"},
    {"tEcrPrgSharp750ScaleTbl", "Scale Table"},
    {"tEcrPrgSharp750Server", "Server"},
    {"tEcrPrgSharp750ServerAppend", "Server Append"},
    {"tEcrPrgSharp750SetPLUtbl", "Set PLU Table"},
    {"tEcrPrgSharp750Srv", "Srv Parameters"},
    {"tEcrPrgSharp750Ssp", "SSP"},
    {"tEcrPrgSharp750TaxTbl", "Tax Table"},
    {"tEcrPrgSharp750ZCounts", "Z Counters"},
};

// 17 reports, shared by the three 750 ROM versions. An edit here changes what all three must
// create; if one version comes to differ, it needs a list of its own and its row in kPinned
// pointed there.
const TNames kRpts750 = {
    {"tEcrRptSharp750Daily", "Daily Net"},
    {"tEcrRptSharp750Dept", "Department"},
    {"tEcrRptSharp750DeptMrkDwn", "Dept. Markdown"},
    {"tEcrRptSharp750DrvThru", "Drive Thru"},
    {"tEcrRptSharp750DrvThruClsd", "Drive Thru Closed"},
    {"tEcrRptSharp750EmplSls", "Employee Sales"},
    {"tEcrRptSharp750EmplTim", "Employee Time"},
    {"tEcrRptSharp750Glu", "GLU"},
    {"tEcrRptSharp750GluClsd", "Glu Closed"},
    {"tEcrRptSharp750Hourly", "Hourly"},
    {"tEcrRptSharp750HourlyGrp", "Hourly Group"},
    {"tEcrRptSharp750IngrdntStck", "Ingredient Stock"},
    {"tEcrRptSharp750Plu", "PLU"},
    {"tEcrRptSharp750PluStck", "PLU Stock"},
    {"tEcrRptSharp750Trans", "Transactions"},
    {"tEcrRptSharp750TLog", "T-LOG"},
    {"tEcrRptSharp750Srvr", "Server"},
};

// 42 tables: the 40 of RAA1B plus Keyboard and PLU Sale, with PLU002 taking the place of PLU under
// the same display name.
const TNames kPrgs750RAC1A = {
    {"tEcrPrgSharp750AutoKey", "Auto Key"},
    {"tEcrPrgSharp750CondTbl", "Condiment Table"},
    {"tEcrPrgSharp750CurrencyTxt", "Currency Descriptor Text"},
    {"tEcrPrgSharp750DateTime", "Date Time"},
    {"tEcrPrgSharp750Dept", "Department"},
    {"tEcrPrgSharp750DeptAppend", "Dept Append"},
    {"tEcrPrgSharp750DeptCO", "Dept. Changes Only"},
    {"tEcrPrgSharp750DeptGrp", "Department Group"},
    {"tEcrPrgSharp750DirectKey", "Direct Key"},
    {"tEcrPrgSharp750Employee", "Employee"},
    {"tEcrPrgSharp750FileAlloc", "File Allocations"},
    {"tEcrPrgSharp750FuncKeys", "Function Keys"},
    {"tEcrPrgSharp750FunctionText", "Function Text"},
    {"tEcrPrgSharp750GLUCode", "GLU Table"},
    {"tEcrPrgSharp750GTCnsldt", "Grand Totals, Consolidated"},
    {"tEcrPrgSharp750GTCurnt", "Grand Totals, Current"},
    {"tEcrPrgSharp750Ingrdnt", "Ingredient"},
    {"tEcrPrgSharp750InlinePreset", "Inline Preset"},
    {"tEcrPrgSharp750JobLocTbl", "Job Location Table"},
    {"tEcrPrgSharp750Keyboard", "Keyboard"},
    {"tEcrPrgSharp750LnkPLUTbl", "Link PLU Table"},
    {"tEcrPrgSharp750LogoText", "Logo Text"},
    {"tEcrPrgSharp750Mngr", "Manager"},
    {"tEcrPrgSharp750MixandMtchTbl", "Mix and Match Table"},
    {"tEcrPrgSharp750PLU002", "PLU"},
    {"tEcrPrgSharp750PluAppend", "PLU Append"},
    {"tEcrPrgSharp750PluCO", "PLU Changes Only"},
    {"tEcrPrgSharp750PLUGrp", "PLU Group Text"},
    {"tEcrPrgSharp750PLUHourlyGrp", "PLU Hourly Group"},
    {"tEcrPrgSharp750PLUMenu", "PLU Menu"},
    {"tEcrPrgSharp750PLUSale", "PLU Sale"},
    {"tEcrPrgSharp750Preset", "Preset"},
    {"tEcrPrgSharp750Prntr", "Printer Programming"},
    {"tEcrPrgSharp750RecipeTbl", "Recipe Table"},
    {"tEcrPrgSharp750ScaleTbl", "Scale Table"},
    {"tEcrPrgSharp750Server", "Server"},
    {"tEcrPrgSharp750ServerAppend", "Server Append"},
    {"tEcrPrgSharp750SetPLUtbl", "Set PLU Table"},
    {"tEcrPrgSharp750Srv", "Srv Parameters"},
    {"tEcrPrgSharp750Ssp", "SSP"},
    {"tEcrPrgSharp750TaxTbl", "Tax Table"},
    {"tEcrPrgSharp750ZCounts", "Z Counters"},
};

// 41 tables: the RAC1A list without Server Append. The lists are written out in full instead of
// being derived from each other, so a change common to the 750 versions has to be made in each of
// them.
const TNames kPrgs750RAC1B = {
    {"tEcrPrgSharp750AutoKey", "Auto Key"},
    {"tEcrPrgSharp750CondTbl", "Condiment Table"},
    {"tEcrPrgSharp750CurrencyTxt", "Currency Descriptor Text"},
    {"tEcrPrgSharp750DateTime", "Date Time"},
    {"tEcrPrgSharp750Dept", "Department"},
    {"tEcrPrgSharp750DeptAppend", "Dept Append"},
    {"tEcrPrgSharp750DeptCO", "Dept. Changes Only"},
    {"tEcrPrgSharp750DeptGrp", "Department Group"},
    {"tEcrPrgSharp750DirectKey", "Direct Key"},
    {"tEcrPrgSharp750Employee", "Employee"},
    {"tEcrPrgSharp750FileAlloc", "File Allocations"},
    {"tEcrPrgSharp750FuncKeys", "Function Keys"},
    {"tEcrPrgSharp750FunctionText", "Function Text"},
    {"tEcrPrgSharp750GLUCode", "GLU Table"},
    {"tEcrPrgSharp750GTCnsldt", "Grand Totals, Consolidated"},
    {"tEcrPrgSharp750GTCurnt", "Grand Totals, Current"},
    {"tEcrPrgSharp750Ingrdnt", "Ingredient"},
    {"tEcrPrgSharp750InlinePreset", "Inline Preset"},
    {"tEcrPrgSharp750JobLocTbl", "Job Location Table"},
    {"tEcrPrgSharp750Keyboard", "Keyboard"},
    {"tEcrPrgSharp750LnkPLUTbl", "Link PLU Table"},
    {"tEcrPrgSharp750LogoText", "Logo Text"},
    {"tEcrPrgSharp750Mngr", "Manager"},
    {"tEcrPrgSharp750MixandMtchTbl", "Mix and Match Table"},
    {"tEcrPrgSharp750PLU002", "PLU"},
    {"tEcrPrgSharp750PluAppend", "PLU Append"},
    {"tEcrPrgSharp750PluCO", "PLU Changes Only"},
    {"tEcrPrgSharp750PLUGrp", "PLU Group Text"},
    {"tEcrPrgSharp750PLUHourlyGrp", "PLU Hourly Group"},
    {"tEcrPrgSharp750PLUMenu", "PLU Menu"},
    {"tEcrPrgSharp750PLUSale", "PLU Sale"},
    {"tEcrPrgSharp750Preset", "Preset"},
    {"tEcrPrgSharp750Prntr", "Printer Programming"},
    {"tEcrPrgSharp750RecipeTbl", "Recipe Table"},
    {"tEcrPrgSharp750ScaleTbl", "Scale Table"},
    {"tEcrPrgSharp750Server", "Server"},
    {"tEcrPrgSharp750SetPLUtbl", "Set PLU Table"},
    {"tEcrPrgSharp750Srv", "Srv Parameters"},
    {"tEcrPrgSharp750Ssp", "SSP"},
    {"tEcrPrgSharp750TaxTbl", "Tax Table"},
    {"tEcrPrgSharp750ZCounts", "Z Counters"},
};

// 41 tables, shared by the 33001E and 33001F rows. The list mixes 3300 classes with 750 classes,
// so the number inside a class name does not say which model creates it. When a 750 class listed
// here is renamed, this list has to follow as well as the 750 ones.
const TNames kPrgs33001E1F = {
    {"tEcrPrgSharp3300AttributeTbl", "SKSN Attribute Table"},
    {"tEcrPrgSharp3300AutoKey", "Auto Key"},
    {"tEcrPrgSharp3300ComboMealTbl", "Combo Meal Table"},
    {"tEcrPrgSharp3300CondTbl", "Condiment Table"},
    {"tEcrPrgSharp750CurrencyTxt", "Currency Descriptor Text"},
    {"tEcrPrgSharp750DateTime", "Date Time"},
    {"tEcrPrgSharp3300Dept", "Department"},
    {"tEcrPrgSharp3300DeptAppend", "Dept Append"},
    {"tEcrPrgSharp750DeptGrp", "Department Group"},
    {"tEcrPrgSharp3300DirectKey", "Direct Key"},
    {"tEcrPrgSharp3300Employee", "Employee"},
    {"tEcrPrgSharp3300FileAlloc", "File Allocations"},
    {"tEcrPrgSharp3300FuncKeys", "Function Keys"},
    {"tEcrPrgSharp750FunctionText", "Function Text"},
    {"tEcrPrgSharp3300GLUCode", "GLU Table"},
    {"tEcrPrgSharp750GTCnsldt", "Grand Totals, Consolidated"},
    {"tEcrPrgSharp750GTCurnt", "Grand Totals, Current"},
    {"tEcrPrgSharp750Ingrdnt", "Ingredient"},
    {"tEcrPrgSharp750InlinePreset", "Inline Preset"},
    {"tEcrPrgSharp750JobLocTbl", "Job Location Table"},
    {"tEcrPrgSharp3300Keyboard", "Keyboard"},
    {"tEcrPrgSharp3300KeySizeTable", "Key Size Table"},
    {"tEcrPrgSharp750LnkPLUTbl", "Link PLU Table"},
    {"tEcrPrgSharp750LogoText", "Logo Text"},
    {"tEcrPrgSharp750Mngr", "Manager"},
    {"tEcrPrgSharp750MixandMtchTbl", "Mix and Match Table"},
    {"tEcrPrgSharp3300PLU", "PLU"},
    {"tEcrPrgSharp3300PluAppend", "PLU Append"},
    {"tEcrPrgSharp3300PLUSale", "PLU Sale"},
    {"tEcrPrgSharp750PLUGrp", "PLU Group Text"},
    {"tEcrPrgSharp750PLUHourlyGrp", "PLU Hourly Group"},
    {"tEcrPrgSharp3300PLUMenu", "PLU Menu"},
    {"tEcrPrgSharp3300Preset", "Preset"},
    {"tEcrPrgSharp750Prntr", "Printer Programming"},
    {"tEcrPrgSharp3300RecipeTbl", "Recipe Table"},
    {"tEcrPrgSharp750ScaleTbl", "Scale Table"},
    {"tEcrPrgSharp750Server", "Server"},
    {"tEcrPrgSharp750ServerAppend", "Server Append"},
    {"tEcrPrgSharp3300Srv", "Srv Parameters"},
    {"tEcrPrgSharp750Ssp", "SSP"},
    {"tEcrPrgSharp750ZCounts", "Z Counters"},
};

// 17 reports for all three 3300 versions, with the same display names as kRpts750. Seven of them
// come from 3300 classes and ten from 750 classes, so a model that fell back to the 750 class for
// one of the seven would show the same name but fail on the class.
const TNames kRpts3300 = {
    {"tEcrRptSharp750Daily", "Daily Net"},
    {"tEcrRptSharp3300Dept", "Department"},
    {"tEcrRptSharp750DeptMrkDwn", "Dept. Markdown"},
    {"tEcrRptSharp3300DrvThru", "Drive Thru"},
    {"tEcrRptSharp750DrvThruClsd", "Drive Thru Closed"},
    {"tEcrRptSharp3300EmplSls", "Employee Sales"},
    {"tEcrRptSharp3300EmplTim", "Employee Time"},
    {"tEcrRptSharp750Glu", "GLU"},
    {"tEcrRptSharp750GluClsd", "Glu Closed"},
    {"tEcrRptSharp750Hourly", "Hourly"},
    {"tEcrRptSharp750HourlyGrp", "Hourly Group"},
    {"tEcrRptSharp750IngrdntStck", "Ingredient Stock"},
    {"tEcrRptSharp3300Plu", "PLU"},
    {"tEcrRptSharp3300PluStck", "PLU Stock"},
    {"tEcrRptSharp750TLog", "T-LOG"},
    {"tEcrRptSharp3300Trans", "Transactions"},
    {"tEcrRptSharp750Srvr", "Server"},
};

// 43 tables: the 41 of 33001E and 33001F plus the two changes-only tables, for departments and for
// PLUs. The reports do not differ, so this version still shares kRpts3300.
const TNames kPrgs33002A = {
    {"tEcrPrgSharp3300AttributeTbl", "SKSN Attribute Table"},
    {"tEcrPrgSharp3300AutoKey", "Auto Key"},
    {"tEcrPrgSharp3300ComboMealTbl", "Combo Meal Table"},
    {"tEcrPrgSharp3300CondTbl", "Condiment Table"},
    {"tEcrPrgSharp750CurrencyTxt", "Currency Descriptor Text"},
    {"tEcrPrgSharp750DateTime", "Date Time"},
    {"tEcrPrgSharp3300Dept", "Department"},
    {"tEcrPrgSharp3300DeptAppend", "Dept Append"},
    {"tEcrPrgSharp3300DeptCO", "Dept. Changes Only"},
    {"tEcrPrgSharp750DeptGrp", "Department Group"},
    {"tEcrPrgSharp3300DirectKey", "Direct Key"},
    {"tEcrPrgSharp3300Employee", "Employee"},
    {"tEcrPrgSharp3300FileAlloc", "File Allocations"},
    {"tEcrPrgSharp3300FuncKeys", "Function Keys"},
    {"tEcrPrgSharp750FunctionText", "Function Text"},
    {"tEcrPrgSharp3300GLUCode", "GLU Table"},
    {"tEcrPrgSharp750GTCnsldt", "Grand Totals, Consolidated"},
    {"tEcrPrgSharp750GTCurnt", "Grand Totals, Current"},
    {"tEcrPrgSharp750Ingrdnt", "Ingredient"},
    {"tEcrPrgSharp750InlinePreset", "Inline Preset"},
    {"tEcrPrgSharp750JobLocTbl", "Job Location Table"},
    {"tEcrPrgSharp3300Keyboard", "Keyboard"},
    {"tEcrPrgSharp3300KeySizeTable", "Key Size Table"},
    {"tEcrPrgSharp750LnkPLUTbl", "Link PLU Table"},
    {"tEcrPrgSharp750LogoText", "Logo Text"},
    {"tEcrPrgSharp750Mngr", "Manager"},
    {"tEcrPrgSharp750MixandMtchTbl", "Mix and Match Table"},
    {"tEcrPrgSharp3300PLU", "PLU"},
    {"tEcrPrgSharp3300PluAppend", "PLU Append"},
    {"tEcrPrgSharp3300PluCO", "PLU Changes Only"},
    {"tEcrPrgSharp3300PLUSale", "PLU Sale"},
    {"tEcrPrgSharp750PLUGrp", "PLU Group Text"},
    {"tEcrPrgSharp750PLUHourlyGrp", "PLU Hourly Group"},
    {"tEcrPrgSharp3300PLUMenu", "PLU Menu"},
    {"tEcrPrgSharp3300Preset", "Preset"},
    {"tEcrPrgSharp750Prntr", "Printer Programming"},
    {"tEcrPrgSharp3300RecipeTbl", "Recipe Table"},
    {"tEcrPrgSharp750ScaleTbl", "Scale Table"},
    {"tEcrPrgSharp750Server", "Server"},
    {"tEcrPrgSharp750ServerAppend", "Server Append"},
    {"tEcrPrgSharp3300Srv", "Srv Parameters"},
    {"tEcrPrgSharp750Ssp", "SSP"},
    {"tEcrPrgSharp750ZCounts", "Z Counters"},
};

// 40 tables drawn from 750, 3300 and 770 classes. File Allocations stands first here, while the
// 750 and 3300 lists have it among the other names; the test sorts both sides, so the position has
// no effect on the result. Letter case does matter: PLUAppend and PluCO must stay spelled as they
// are.
const TNames kPrgs770 = {
    {"tEcrPrgSharp770FileAlloc", "File Allocations"},
    {"tEcrPrgSharp750AutoKey", "Auto Key"},
    {"tEcrPrgSharp3300CondTbl", "Condiment Table"},
    {"tEcrPrgSharp750CurrencyTxt", "Currency Descriptor Text"},
    {"tEcrPrgSharp750DateTime", "Date Time"},
    {"tEcrPrgSharp3300Dept", "Department"},
    {"tEcrPrgSharp3300DeptAppend", "Dept Append"},
    {"tEcrPrgSharp750DeptGrp", "Department Group"},
    {"tEcrPrgSharp770DirectKey", "Direct Key"},
    {"tEcrPrgSharp770Employee", "Employee"},
    {"tEcrPrgSharp770FuncKeys", "Function Keys"},
    {"tEcrPrgSharp750FunctionText", "Function Text"},
    {"tEcrPrgSharp3300GLUCode", "GLU Table"},
    {"tEcrPrgSharp770GTCnsldt", "Grand Totals, Consolidated"},
    {"tEcrPrgSharp770GTCurnt", "Grand Totals, Current"},
    {"tEcrPrgSharp770Ingrdnt", "Ingredient"},
    {"tEcrPrgSharp750InlinePreset", "Inline Preset"},
    {"tEcrPrgSharp770JobLocTbl", "Job Location Table"},
    {"tEcrPrgSharp770Keyboard", "Keyboard"},
    {"tEcrPrgSharp770LnkPLUTbl", "Link PLU Table"},
    {"tEcrPrgSharp750LogoText", "Logo Text"},
    {"tEcrPrgSharp750Mngr", "Manager"},
    {"tEcrPrgSharp750MixandMtchTbl", "Mix and Match Table"},
    {"tEcrPrgSharp770PLU", "PLU"},
    {"tEcrPrgSharp770PLUAppend", "PLU Append"},
    {"tEcrPrgSharp770PluCO", "PLU Changes Only"},
    {"tEcrPrgSharp770PluSale", "PLU Sale"},
    {"tEcrPrgSharp750PLUGrp", "PLU Group Text"},
    {"tEcrPrgSharp750PLUHourlyGrp", "PLU Hourly Group"},
    {"tEcrPrgSharp3300PLUMenu", "PLU Menu"},
    {"tEcrPrgSharp770Preset", "Preset"},
    {"tEcrPrgSharp750Prntr", "Printer Programming"},
    {"tEcrPrgSharp3300RecipeTbl", "Recipe Table"},
    {"tEcrPrgSharp750ScaleTbl", "Scale Table"},
    {"tEcrPrgSharp770Server", "Server"},
    {"tEcrPrgSharp770ServerAppend", "Server Append"},
    {"tEcrPrgSharp3300Srv", "Srv Parameters"},
    {"tEcrPrgSharp750Ssp", "SSP"},
    {"tEcrPrgSharp750TaxTbl", "Tax Table"},
    {"tEcrPrgSharp770ZCounts", "Z Counters"},
};

// 15 reports. Compared with the 750 and 3300 lists there is no closed GLU report and no PLU stock
// report. Daily Net and Hourly come from 750 classes, Department from a 3300 class and the other
// twelve from 770 classes.
const TNames kRpts770 = {
    {"tEcrRptSharp750Daily", "Daily Net"},
    {"tEcrRptSharp3300Dept", "Department"},
    {"tEcrRptSharp770DeptMrkDwn", "Dept. Markdown"},
    {"tEcrRptSharp770DrvThru", "Drive Thru"},
    {"tEcrRptSharp770DrvThruClsd", "Drive Thru Closed"},
    {"tEcrRptSharp770EmplSls", "Employee Sales"},
    {"tEcrRptSharp770EmplTim", "Employee Time"},
    {"tEcrRptSharp770Glu", "GLU"},
    {"tEcrRptSharp750Hourly", "Hourly"},
    {"tEcrRptSharp770HourlyGrp", "Hourly Group"},
    {"tEcrRptSharp770IngrdntStck", "Ingredient Stock"},
    {"tEcrRptSharp770Plu", "PLU"},
    {"tEcrRptSharp770Trans", "Transactions"},
    {"tEcrRptSharp770TLog", "T-LOG"},
    {"tEcrRptSharp770Srvr", "Server"},
};

// 45 tables, six of them 750 classes and the rest 600 classes. The display names are pinned along
// with the classes: the main PLU tables read "PLU/UPC" here, whereas PLU Sale, PLU Menu and PLU
// Group Text keep the shorter form. A changed caption alone is enough to fail the test.
const TNames kPrgs600 = {
    {"tEcrPrgSharp600FileAlloc", "File Allocations"},
    {"tEcrPrgSharp600AutoKey", "Auto Key"},
    {"tEcrPrgSharp600CaptureJob", "Capture Job Preset"},
    {"tEcrPrgSharp600CaptureKey", "Capture Key Preset"},
    {"tEcrPrgSharp600Customer", "Customer Preset"},
    {"tEcrPrgSharp600CustomerSls", "Customer Sales"},
    {"tEcrPrgSharp600CustomerMaintDL", "Customer Preset Maint D/L"},
    {"tEcrPrgSharp600ComboMealTbl", "Combo Meal Table"},
    {"tEcrPrgSharp600CondTbl", "Condiment Table"},
    {"tEcrPrgSharp750CurrencyTxt", "Currency Descriptor Text"},
    {"tEcrPrgSharp750DateTime", "Date Time"},
    {"tEcrPrgSharp600Dept", "Department"},
    {"tEcrPrgSharp600DeptAppend", "Dept Append"},
    {"tEcrPrgSharp600DeptCO", "Dept. Changes Only"},
    {"tEcrPrgSharp750DeptGrp", "Department Group"},
    {"tEcrPrgSharp600DirectKey", "Direct Key"},
    {"tEcrPrgSharp600DynUpc", "Dynamic UPC"},
    {"tEcrPrgSharp600DynUPCSale", "Dynamic UPC Sale"},
    {"tEcrPrgSharp750FunctionText", "Function Text"},
    {"tEcrPrgSharp600GLUCode", "GLU Table"},
    {"tEcrPrgSharp600GTCurnt", "Grand Totals, Current"},
    {"tEcrPrgSharp600GTCnsldt", "Grand Totals, Consolidated"},
    {"tEcrPrgSharp600InlinePreset", "Inline Preset"},
    {"tEcrPrgSharp600KPMessage", "KP Message"},
    {"tEcrPrgSharp600Keyboard", "Keyboard"},
    {"tEcrPrgSharp600LnkPLUTbl", "Link PLU Table"},
    {"tEcrPrgSharp600LogoText", "Logo Text"},
    {"tEcrPrgSharp600MixandMtchTbl", "Mix and Match Table"},
    {"tEcrPrgSharp600Negative", "Negative #"},
    {"tEcrPrgSharp600PLU", "PLU/UPC"},
    {"tEcrPrgSharp600PLUAppend", "PLU/UPC Append"},
    {"tEcrPrgSharp600PluCO", "PLU/UPC Changes Only"},
    {"tEcrPrgSharp750PLUGrp", "PLU Group Text"},
    {"tEcrPrgSharp600PLUMenu", "PLU Menu"},
    {"tEcrPrgSharp600PluSale", "PLU Sale"},
    {"tEcrPrgSharp600Positive", "Positive #"},
    {"tEcrPrgSharp600Preset", "Preset"},
    {"tEcrPrgSharp750ScaleTbl", "Scale Table"},
    {"tEcrPrgSharp600Server", "Server"},
    {"tEcrPrgSharp600Ssp", "SSP"},
    {"tEcrPrgSharp600Srv", "Srv Parameters"},
    {"tEcrPrgSharp600TaxQuantity", "Tax Quantity Table"},
    {"tEcrPrgSharp600TaxTbl", "Tax Table"},
    {"tEcrPrgSharp600VPText", "VP Text"},
    {"tEcrPrgSharp600ZCounts", "Z Counters"},
};

// 18 reports, used by both the 600 and the 700. The class ending in CustSales1 is "Customer Sales
// 1", while the one without a digit is "Customer Sales 2", so the captions cannot be worked out
// from the class names. "GLU Closed" is in capitals here but "Glu Closed" in the 750 list, and the
// comparison sees the difference.
const TNames kRpts600 = {
    {"tEcrRptSharp600CustSales1", "Customer Sales 1"},
    {"tEcrRptSharp600CustSales", "Customer Sales 2"},
    {"tEcrRptSharp600Daily", "Daily Net"},
    {"tEcrRptSharp600Dept", "Department"},
    {"tEcrRptSharp600DeptGrp", "Department Group"},
    {"tEcrRptSharp600DeptMrkDwn", "Dept. Markdown"},
    {"tEcrRptSharp600DynUpc", "Dynamic UPC"},
    {"tEcrRptSharp600DynUpcByDept", "Dynamic UPC By Dept"},
    {"tEcrRptSharp600Glu", "GLU"},
    {"tEcrRptSharp600GluClsd", "GLU Closed"},
    {"tEcrRptSharp600Hourly", "Hourly"},
    {"tEcrRptSharp600KeyCapture", "Key Capture"},
    {"tEcrRptSharp600Plu", "PLU/UPC"},
    {"tEcrRptSharp600PluByDept", "PLU/UPC By Dept"},
    {"tEcrRptSharp600PluStck", "PLU/UPC Stock"},
    {"tEcrRptSharp600Trans", "Transactions"},
    {"tEcrRptSharp600TLog", "T-LOG"},
    {"tEcrRptSharp600Srvr", "Server"},
};

// 47 tables: the 45 of the 600 plus the two graphic logos, with the 700 class for Keyboard in
// place of the 600 one. The remaining classes are the same as the 600's, so renaming one of those
// means editing both lists. Customer Preset Maint D/L sits at a different position, which the
// sorted comparison ignores.
const TNames kPrgs700 = {
    {"tEcrPrgSharp600FileAlloc", "File Allocations"},
    {"tEcrPrgSharp600AutoKey", "Auto Key"},
    {"tEcrPrgSharp600CaptureJob", "Capture Job Preset"},
    {"tEcrPrgSharp600CaptureKey", "Capture Key Preset"},
    {"tEcrPrgSharp600Customer", "Customer Preset"},
    {"tEcrPrgSharp600CustomerSls", "Customer Sales"},
    {"tEcrPrgSharp600ComboMealTbl", "Combo Meal Table"},
    {"tEcrPrgSharp600CondTbl", "Condiment Table"},
    {"tEcrPrgSharp750CurrencyTxt", "Currency Descriptor Text"},
    {"tEcrPrgSharp600CustomerMaintDL", "Customer Preset Maint D/L"},
    {"tEcrPrgSharp750DateTime", "Date Time"},
    {"tEcrPrgSharp600Dept", "Department"},
    {"tEcrPrgSharp600DeptAppend", "Dept Append"},
    {"tEcrPrgSharp600DeptCO", "Dept. Changes Only"},
    {"tEcrPrgSharp750DeptGrp", "Department Group"},
    {"tEcrPrgSharp600DirectKey", "Direct Key"},
    {"tEcrPrgSharp600DynUpc", "Dynamic UPC"},
    {"tEcrPrgSharp600DynUPCSale", "Dynamic UPC Sale"},
    {"tEcrPrgSharp750FunctionText", "Function Text"},
    {"tEcrPrgSharp600GLUCode", "GLU Table"},
    {"tEcrPrgSharp600GraphicLogo1", "Graphic Logo 1"},
    {"tEcrPrgSharp600GraphicLogo2", "Graphic Logo 2"},
    {"tEcrPrgSharp600GTCurnt", "Grand Totals, Current"},
    {"tEcrPrgSharp600GTCnsldt", "Grand Totals, Consolidated"},
    {"tEcrPrgSharp600InlinePreset", "Inline Preset"},
    {"tEcrPrgSharp600KPMessage", "KP Message"},
    {"tEcrPrgSharp700Keyboard", "Keyboard"},
    {"tEcrPrgSharp600LnkPLUTbl", "Link PLU Table"},
    {"tEcrPrgSharp600LogoText", "Logo Text"},
    {"tEcrPrgSharp600MixandMtchTbl", "Mix and Match Table"},
    {"tEcrPrgSharp600Negative", "Negative #"},
    {"tEcrPrgSharp600PLU", "PLU/UPC"},
    {"tEcrPrgSharp600PLUAppend", "PLU/UPC Append"},
    {"tEcrPrgSharp600PluCO", "PLU/UPC Changes Only"},
    {"tEcrPrgSharp750PLUGrp", "PLU Group Text"},
    {"tEcrPrgSharp600PLUMenu", "PLU Menu"},
    {"tEcrPrgSharp600PluSale", "PLU Sale"},
    {"tEcrPrgSharp600Positive", "Positive #"},
    {"tEcrPrgSharp600Preset", "Preset"},
    {"tEcrPrgSharp750ScaleTbl", "Scale Table"},
    {"tEcrPrgSharp600Server", "Server"},
    {"tEcrPrgSharp600Ssp", "SSP"},
    {"tEcrPrgSharp600Srv", "Srv Parameters"},
    {"tEcrPrgSharp600TaxQuantity", "Tax Quantity Table"},
    {"tEcrPrgSharp600TaxTbl", "Tax Table"},
    {"tEcrPrgSharp600VPText", "VP Text"},
    {"tEcrPrgSharp600ZCounts", "Z Counters"},
};

// 37 tables, all from 450 classes. PLUs and UPC/EAN codes have separate tables here, each with its
// own sale and changes-only table. The append table belongs to UPC/EAN, through the class
// UPCAppend; there is no PLU Append as in the 750 lists.
const TNames kPrgs450 = {
    {"tEcrPrgSharp450AutoKey", "Auto Key"},
    {"tEcrPrgSharp450Cashier", "Cashier"},
    {"tEcrPrgSharp450CurrentGT", "Current GT"},
    {"tEcrPrgSharp450CurrentZCount", "Current Z Counters"},
    {"tEcrPrgSharp450DateTime", "Date And Time"},
    {"tEcrPrgSharp450Dept", "Department"},
    {"tEcrPrgSharp450DeptAppend", "Dept Append"},
    {"tEcrPrgSharp450DeptCO", "Dept. Changes Only"},
    {"tEcrPrgSharp450DirectKey", "Direct Key"},
    {"tEcrPrgSharp450FileAlloc", "File Allocations"},
    {"tEcrPrgSharp450FreeKey", "Free Key (Keyboard)"},
    {"tEcrPrgSharp450FunctionKey", "Function Keys"},
    {"tEcrPrgSharp450GraphicLogo1", "Graphic Logo 1"},
    {"tEcrPrgSharp450GraphicLogo2", "Graphic Logo 2"},
    {"tEcrPrgSharp450LinkPLU", "Link PLU"},
    {"tEcrPrgSharp450LogoText", "Logo Text"},
    {"tEcrPrgSharp450MixMatch", "Mix And Match"},
    {"tEcrPrgSharp450NonPLU", "Non PLU Format"},
    {"tEcrPrgSharp450PBLUCode", "PBLU Code Format"},
    {"tEodZlhUbubp883UYA6Fays", "PGM 2 Secret Code"},
    {"tEcrPrgSharp450PLU", "PLU"},
    {"tEcrPrgSharp450PluCO", "PLU Changes Only"},
    {"tEcrPrgSharp450PLUSale", "PLU Sale"},
    {"tEcrPrgSharp450Preset", "Preset Options"},
    {"tEcrPrgSharp450ScaleTare", "Scale Tare Preset"},
    {"tEcrPrgSharp450SlipLogoText", "Slip Logo Text"},
    {"tEcrPrgSharp450SlipVPText", "Slip VP Text"},
    {"tEcrPrgSharp450SRVParameter", "SRV Parameters"},
    {"tEcrPrgSharp450StackReport", "Stack Report"},
    {"tEcrPrgSharp450TaxQuantity", "Tax Quantity Table"},
    {"tEcrPrgSharp450TaxTable", "Tax Table"},
    {"tEcrPrgSharp450TransactionText", "Transaction Text"},
    {"tEcrPrgSharp450UPCEAN", "UPC/EAN"},
    {"tEcrPrgSharp450UPCAppend", "UPC/EAN Append"},
    {"tEcrPrgSharp450UPCEANLink", "UPC/EAN Link"},
    {"tEcrPrgSharp450UPCSale", "UPC/EAN Sale"},
    {"tEcrPrgSharp450UPCCO", "UPC/EAN Changes Only"},
};

// 11 reports. A caption may occur in both lists of a model, as "PLU" and "Department" do here and
// in kPrgs450; this causes no clash, because tables and reports are compared separately. The
// report caption is "UPCEAN", without the slash that the programming table has.
const TNames kRpts450 = {
    {"tEcrRptSharp450Cashier", "Cashier"},
    {"tEcrRptSharp450Daily", "Daily"},
    {"tEcrRptSharp450Department", "Department"},
    {"tEcrRptSharp450DepartmentTransZ", "Department/Trans Z Out"},
    {"tEcrRptSharp450Hourly", "Hourly"},
    {"tEcrRptSharp450PBLU", "PBLU"},
    {"tEcrRptSharp450PLU", "PLU"},
    {"tEcrRptSharp450PLUByDept", "PLU By Dept"},
    {"tEcrRptSharp450Transaction", "Transaction"},
    {"tEcrRptSharp450UPCByDept", "UPC By Department"},
    {"tEcrRptSharp450UPCEAN", "UPCEAN"},
};

// 31 tables, shared by both 550 ROM versions. The File Allocations class carries no model number
// in its name, unlike the other thirty, so a search for the 550 prefix does not find it. The
// captions also have their own wording, such as "Department Append" where other lists say "Dept
// Append".
const TNames kPrgs550 = {
    {"tEcrPrgSharpFileAlloc", "File Allocations"},
    {"tEcrPrgSharp550AutoKey", "Auto Key"},
    {"tEcrPrgSharp550CshrAppend", "Cashier Append"},
    {"tEcrPrgSharp550CshrPreset", "Cashier"},
    {"tEcrPrgSharp550ConsolidationGT", "Consolidation GT"},
    {"tEcrPrgSharp550CurrentGT", "Current GT"},
    {"tEcrPrgSharp550CurrentZ", "Current Z Counter"},
    {"tEcrPrgSharp550DateTime", "Date And Time"},
    {"tEcrPrgSharp550Dept", "Department"},
    {"tEcrPrgSharp550DeptAppend", "Department Append"},
    {"tEcrPrgSharp550DeptCO", "Dept. Changes Only"},
    {"tEcrPrgSharp550DirectKey", "Direct Key"},
    {"tEcrPrgSharp550FreeKeyLayout", "Free Key Layout"},
    {"tEcrPrgSharp550InlineBroadcast", "Inline Broadcast"},
    {"tEcrPrgSharp550InlinePreset", "Inline Preset"},
    {"tEcrPrgSharp550Keyboard", "Keyboard"},
    {"tEcrPrgSharp550KPPreset", "Kitchen Printer Preset"},
    {"tEcrPrgSharp550LinkPLU", "Link PLU"},
    {"tEcrPrgSharp550Logo", "Logo Text"},
    {"tEytNciGnfee889FJU5Rtzw", "PRGM 2 Secret Code"},
    {"tEcrPrgSharp550PLU", "PLU"},
    {"tEcrPrgSharp550PluAppend", "PLU Append"},
    {"tEcrPrgSharp550PluCO", "PLU Changes Only"},
    {"tEcrPrgSharp550PLULevel", "PLU Level Range"},
    {"tEcrPrgSharp550PLUSale", "PLU Sale"},
    {"tEcrPrgSharp550Preset1", "Preset 1"},
    {"tEcrPrgSharp550ScaleTable", "Scale Table"},
    {"tEcrPrgSharp550SetPLU", "Set PLU"},
    {"tEcrPrgSharp550SModeOptions", "S Mode Options"},
    {"tEcrPrgSharp550TransactnPrst", "Transaction Preset"},
    {"tEcrPrgSharp550TransText", "Transaction Text"},
};

// 8 reports for both 550 ROM versions. Class names are matched letter for letter, abbreviations
// included, so TranactnTotal has to stay as it is for as long as the class is registered under
// that spelling.
const TNames kRpts550 = {
    {"tEcrRptSharp550CashrTotal", "Cashier"},
    {"tEcrRptSharp550Dept", "Department"},
    {"tEcrRptSharp550DeptTransZ", "Department And Transaction Z"},
    {"tEcrRptSharp550DlyConTotal", "Daily Net Consolidation Totalizer"},
    {"tEcrRptSharp550DlyTotal", "Daily Net Totalizer"},
    {"tEcrRptSharp550HrlyTotal", "Hourly Totalizer"},
    {"tEcrRptSharp550PLU", "PLU"},
    {"tEcrRptSharp550TranactnTotal", "Transaction Totalizer"},
};

// 23 tables. The 420 list below has the same captions and the same class name endings, but its own
// classes, so the two lists cannot be merged even though a user would see identical names.
const TNames kPrgs410 = {
    {"tEcrPrgSharp410AutoKey", "Auto Key"},
    {"tEcrPrgSharp410Cashier", "Cashier"},
    {"tEcrPrgSharp410CurrentGT", "Current GT"},
    {"tEcrPrgSharp410CurrentZCount", "Current Z Counters"},
    {"tEcrPrgSharp410DateTime", "Date And Time"},
    {"tEcrPrgSharp410Dept", "Department"},
    {"tEcrPrgSharp410DirectKey", "Direct Key"},
    {"tEcrPrgSharp410FreeKey", "Free Key (Keyboard)"},
    {"tEcrPrgSharp410GraphicLogo1", "Graphic Logo 1"},
    {"tEcrPrgSharp410GraphicLogo2", "Graphic Logo 2"},
    {"tEcrPrgSharp410LinkPLU", "Link PLU"},
    {"tEcrPrgSharp410MixMatch", "Mix And Match"},
    {"tEcrPrgSharp410PBLUCode", "PBLU Code Format"},
    {"tEnkWhqPokvn354HGT3Wzgb", "PGM 2 Secret Code"},
    {"tEcrPrgSharp410Preset", "Preset Options"},
    {"tEcrPrgSharp410PLU", "PLU"},
    {"tEcrPrgSharp410ScaleTare", "Scale Tare Preset"},
    {"tEcrPrgSharp410SetPLU", "Set PLU"},
    {"tEcrPrgSharp410SlipText", "Slip Logo Text"},
    {"tEcrPrgSharp410SRVParameter", "SRV Parameters"},
    {"tEcrPrgSharp410StackReport", "Stack Report"},
    {"tEcrPrgSharp410TaxTable", "Tax Table"},
    {"tEcrPrgSharp410TransactionText", "Transaction Text"},
};

// 9 reports, matching the 420's in everything but the number in the class name. The daily report
// is called "Daily Net" here and just "Daily" on the 450.
const TNames kRpts410 = {
    {"tEcrRptSharp410Cashier", "Cashier"},
    {"tEcrRptSharp410Daily", "Daily Net"},
    {"tEcrRptSharp410Department", "Department"},
    {"tEcrRptSharp410Hourly", "Hourly"},
    {"tEcrRptSharp410PBLU", "PBLU"},
    {"tEcrRptSharp410PLU", "PLU"},
    {"tEcrRptSharp410PLUByDept", "PLU By Dept"},
    {"tEcrRptSharp410Transaction", "Transaction"},
    {"tEcrRptSharp410DepartmentTransZ", "Department/Trans Z Out"},
};

// 23 tables, the counterpart of kPrgs410 with 420 classes. Because the captions are equal, a 420
// that created a 410 class by mistake would keep the right count and the right display name, and
// only the class name would give it away.
const TNames kPrgs420 = {
    {"tEcrPrgSharp420AutoKey", "Auto Key"},
    {"tEcrPrgSharp420Cashier", "Cashier"},
    {"tEcrPrgSharp420CurrentGT", "Current GT"},
    {"tEcrPrgSharp420CurrentZCount", "Current Z Counters"},
    {"tEcrPrgSharp420DateTime", "Date And Time"},
    {"tEcrPrgSharp420Dept", "Department"},
    {"tEcrPrgSharp420DirectKey", "Direct Key"},
    {"tEcrPrgSharp420FreeKey", "Free Key (Keyboard)"},
    {"tEcrPrgSharp420GraphicLogo1", "Graphic Logo 1"},
    {"tEcrPrgSharp420GraphicLogo2", "Graphic Logo 2"},
    {"tEcrPrgSharp420LinkPLU", "Link PLU"},
    {"tEcrPrgSharp420MixMatch", "Mix And Match"},
    {"tEcrPrgSharp420PBLUCode", "PBLU Code Format"},
    {"tEbqYbqLbtqs500XUX6Kdcq", "PGM 2 Secret Code"},
    {"tEcrPrgSharp420Preset", "Preset Options"},
    {"tEcrPrgSharp420PLU", "PLU"},
    {"tEcrPrgSharp420ScaleTare", "Scale Tare Preset"},
    {"tEcrPrgSharp420SetPLU", "Set PLU"},
    {"tEcrPrgSharp420SlipText", "Slip Logo Text"},
    {"tEcrPrgSharp420SRVParameter", "SRV Parameters"},
    {"tEcrPrgSharp420StackReport", "Stack Report"},
    {"tEcrPrgSharp420TaxTable", "Tax Table"},
    {"tEcrPrgSharp420TransactionText", "Transaction Text"},
};

// 9 reports from 420 classes. A table or report added to both models needs an entry in the 410
// list and another in this one.
const TNames kRpts420 = {
    {"tEcrRptSharp420Cashier", "Cashier"},
    {"tEcrRptSharp420Daily", "Daily Net"},
    {"tEcrRptSharp420Department", "Department"},
    {"tEcrRptSharp420Hourly", "Hourly"},
    {"tEcrRptSharp420PBLU", "PBLU"},
    {"tEcrRptSharp420PLU", "PLU"},
    {"tEcrRptSharp420PLUByDept", "PLU By Dept"},
    {"tEcrRptSharp420Transaction", "Transaction"},
    {"tEcrRptSharp420DepartmentTransZ", "Department/Trans Z Out"},
};

// One row for each class under test, 17 in all. The rows hold addresses of the lists above, which
// must therefore be declared first. Versions with equal lists share them, as 33001E and 33001F do.
// The last three rows are the 750, 3300 and 550 classes without a ROM suffix, pinned to create
// nothing. A new ROM version needs a row here, or EveryOfferedVersionIsPinned fails once the
// selection offers it.
const std::vector<TPinnedLists> kPinned = {
    {"750", "tEcrSharp750RAA1B", &kPrgs750RAA1B, &kRpts750},
    {"750", "tEcrSharp750RAC1A", &kPrgs750RAC1A, &kRpts750},
    {"750", "tEcrSharp750RAC1B", &kPrgs750RAC1B, &kRpts750},
    {"3300", "tEcrSharp33001E", &kPrgs33001E1F, &kRpts3300},
    {"3300", "tEcrSharp33001F", &kPrgs33001E1F, &kRpts3300},
    {"3300", "tEcrSharp33002A", &kPrgs33002A, &kRpts3300},
    {"770", "tEcrSharp770", &kPrgs770, &kRpts770},
    {"600", "tEcrSharp600", &kPrgs600, &kRpts600},
    {"700", "tEcrSharp700", &kPrgs700, &kRpts600},
    {"450", "tEcrSharp450", &kPrgs450, &kRpts450},
    {"550", "tEcrSharp550RAC1E", &kPrgs550, &kRpts550},
    {"550", "tEcrSharp550RAC1F", &kPrgs550, &kRpts550},
    {"410", "tEcrSharp410", &kPrgs410, &kRpts410},
    {"410", "tEcrSharp420", &kPrgs420, &kRpts420},
    {"750", "tEcrSharp750", &kNone, &kNone},
    {"3300", "tEcrSharp3300", &kNone, &kNone},
    {"550", "tEcrSharp550", &kNone, &kNone},
};

// Tells whether a model folder is part of this build. For the 420 the caller passes "410", since
// that is the number in its row; asking for "420" would look for a folder number that kPinned does
// not use.
bool IsBuilt(const std::string& number) {
    const auto& built = BuiltModelForms();
    // The parameter is a std::string, so this compares the characters and not two pointers. With
    // no models built, any_of returns false and the row is skipped.
    return std::any_of(built.begin(), built.end(),
                       [&](const TBuiltModelForms& m) { return number == m.number; });
}

// Finds the row for a class by exact, case-sensitive name. The result points into kPinned, so it
// stays valid for the whole run and the caller must not delete it.
const TPinnedLists* PinnedFor(const std::string& modelClass) {
    // The loop variable has to be a reference: the address of a copy would dangle after the
    // return. The first match wins, so a second row for the same class would not be found here.
    for (const TPinnedLists& p : kPinned)
        if (modelClass == p.modelClass)
            return &p;
    // Null means that no row exists, which is the condition EveryOfferedVersionIsPinned reports.
    return nullptr;
}

// Puts a list into an order that does not depend on creation, so that two lists compare equal when
// they hold the same pairs. It takes its argument by value because the pinned lists are const and
// must keep their written order.
TNames Sorted(TNames names) {
    // Pairs sort by class name first and by display name second. Capitals come before small
    // letters, so a name ending in 600PLU precedes one ending in 600PluCO. Duplicates are kept,
    // unlike in a std::set, and that is how a table created twice still shows up as a difference.
    std::sort(names.begin(), names.end());
    return names;
}

// Reads the tables a model has created into the same form as the pinned lists. The names are
// copied into strings, so the result does not depend on the model staying alive.
TNames PrgsOf(tEcr& model) {
    TNames names;
    // Tables are numbered from 1 up to and including PrgCount(). A loop from 0 to below the count
    // would ask for number 0 and leave out the last table. With a count of 0 the body does not run
    // and the list stays empty.
    for (int i = 1; i <= model.PrgCount(); ++i)
        names.emplace_back(model.Prg(i)->ClassName(), model.Prg(i)->PrgName());
    return names;
}

// The counterpart of PrgsOf for reports. It is a separate function because tables and reports have
// different accessors, and the display name comes from GetRptName() here, not PrgName().
TNames RptsOf(tEcr& model) {
    TNames names;
    // Numbered from 1 in the same way: with 17 reports, the numbers asked for are 1 to 17.
    for (int i = 1; i <= model.RptCount(); ++i)
        names.emplace_back(model.Rpt(i)->ClassName(), model.Rpt(i)->GetRptName());
    return names;
}

// The fixture adds no state of its own; it only gives the test its row through GetParam(). Each
// row runs as a separate test with a newly created model, so a failure in one version does not
// hide the results of the others.
class RomLists : public ::testing::TestWithParam<TPinnedLists> {};

// The version's lists hold exactly the pinned classes under the pinned names,
// each once.
TEST_P(RomLists, TheVersionCreatesEveryPinnedTableAndReport) {
    const TPinnedLists& pinned = GetParam();
    // This must come before the registry lookup. A model left out of the build may have no
    // registered class, and the lookup below would then report a failure where a skip is meant.
    // GTEST_SKIP also leaves the test body, so nothing further runs for this row.
    if (!IsBuilt(pinned.number))
        GTEST_SKIP() << "the " << pinned.number << " is not in this build";
    TClassRef cls = FindStreamableClass(pinned.modelClass);
    // An ASSERT and not an EXPECT, because the next line calls through cls and the test has to
    // stop when the class was not found.
    ASSERT_TRUE(cls) << pinned.modelClass;
    // The model is created from its registered name, so this test needs no header for any single
    // model. The unique_ptr owns the object until the test ends, also when an assertion returns
    // early.
    std::unique_ptr<TObject> object = cls->CreateInstance();
    // This pointer only borrows the object. The cast gives null when the registered class is not a
    // tEcr, and also when no object was created, so the single check below covers both cases.
    auto* model = dynamic_cast<tEcr*>(object.get());
    ASSERT_NE(model, nullptr);
    // The count gives a short message before the long list comparison. For tEcrSharp600 it expects
    // 45 tables and, on the next line, 18 reports. The cast turns the unsigned size into the int
    // that the comparison is made with. These are EXPECTs, so a wrong count does not stop the
    // comparisons that name the culprit.
    EXPECT_EQ(model->PrgCount(), static_cast<int>(pinned.prgs->size()));
    EXPECT_EQ(model->RptCount(), static_cast<int>(pinned.rpts->size()));
    // Compares class and display name together, in both directions: a missing, an extra, a doubled
    // or a renamed entry makes the lists differ. If RAC1B also created Server Append, for example,
    // the model's side would have 42 pairs against 41 pinned.
    EXPECT_EQ(Sorted(PrgsOf(*model)), Sorted(*pinned.prgs));
    EXPECT_EQ(Sorted(RptsOf(*model)), Sorted(*pinned.rpts));
    // Looks up each pinned table in the registry separately from what the model created, because
    // creating an object does not in itself show that its class can be found by name. The check
    // does not stop at the first miss, so one run names every unregistered class. For a kNone row
    // the loop has nothing to do.
    for (const auto& [name, display] : *pinned.prgs)
        EXPECT_TRUE(FindStreamableClass(name)) << name << " is not registered";
    for (const auto& [name, display] : *pinned.rpts)
        EXPECT_TRUE(FindStreamableClass(name)) << name << " is not registered";
}

// Names each test after its model class, giving for example
// Pinned/RomLists.TheVersionCreatesEveryPinnedTableAndReport/tEcrSharp770. GoogleTest requires
// these suffixes to be unique and made of letters, digits and underscores. The model number would
// not do, since "750" occurs in four rows.
INSTANTIATE_TEST_SUITE_P(Pinned, RomLists, ::testing::ValuesIn(kPinned),
                         [](const auto& info) { return std::string(info.param.modelClass); });

// Every model and ROM version of the build that the selection offers has its
// lists pinned above.
TEST(RomListsPinned, EveryOfferedVersionIsPinned) {
    // Goes the opposite way from RomLists: that test starts from the pinned rows and looks for the
    // classes, this one starts from the built models and looks for the rows. Without it, a newly
    // offered version would simply have no test. Only the presence of a row is checked here; its
    // contents are left to RomLists. Every version without a row is reported, not just the first.
    for (const TBuiltModelForms& built : BuiltModelForms())
        for (const auto& model : ModelsAndVersions(ModelClassNames(built.number)))
            EXPECT_NE(PinnedFor(model->ClassName()), nullptr) << model->ClassName();
}

} // namespace
} // namespace ecr::test
