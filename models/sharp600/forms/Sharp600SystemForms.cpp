/*
 * Builds two tabbed option notebooks from tables and registers both under their class names. Each
 * table row gives a control's kind, object name, caption and record field, and for a list also its
 * choices; the finished pages go to the TSharp600NotebookForm constructor, so most options have no
 * code of their own here. Preset also has two range-limited number edits outside its table. Its
 * constructor adds them to the last page, activation fills them from the record, and the OK
 * handler copies them back before the inherited handler runs.
 */
#include "models/sharp600/forms/Sharp600SystemForms.h"

#include "core/forms/MntForms.h"
#include "platform/db/Table.h"
#include "platform/ui/QtText.h"

namespace ecr {

namespace {

using C = TSharp600Control;

// Supplies the three pages of the SRV form. The strings of a row are positional: the second is the
// object name, the third the caption the user reads, the fourth the record field. Caption and
// field often differ, as in "Scale Symbol" against "Symbol Of Scale Entry", so a caption can be
// reworded freely while a field name has to match the table. The 0 in the list rows only fills the
// place before the choices, and rows without choices leave it out.
const std::vector<TSharp600NotebookForm::TPage>& SrvPages() {
    // The static table is built on the first call and then lives until the program ends, which is
    // what makes returning a reference valid. The order of the choices is data, because a list
    // stores the position and not the text: in "Tax 3 Method" the entry "VAT" is 0 and "Add On
    // Tax" is 3. Inserting or sorting choices would change the meaning of records already stored,
    // while correcting the wording of a choice would not.
    static const std::vector<TSharp600NotebookForm::TPage> pages = {
    {"901-912", {
        {C::List, "cbxTaxSystem", "Tax System", "Tax System", 0, {"Auto 1-4 & Man", "Canadian Tax ", "Canadian Tax (11)"}},
        {C::List, "cbxRounding", "Rounding", "Rounding System", 0, {"Normal", "Singapole"}},
        {C::List, "cbxTabSetting", "Tab Setting", "Tab Setting", 0, {"0", "0.0", "0.00", "0.000"}},
        {C::List, "cbxIRBaudRate", "IR Baud Rate", "IR Baud Rate", 0, {"2400", "4800", "9600", "19200", "38400", "57600", "115200"}},
        {C::List, "cbxScaleSymbol", "Scale Symbol", "Symbol Of Scale Entry", 0, {"LB", "KG"}},
        {C::List, "cbxScaleWeight", "Scale Weight", "Unit Weight For Scale", 0, {"2id(3id)+2dd", "1id(2id)+3dd"}},
        {C::List, "cbxTax1And2", "Tax 1 And 2", "Tax 1 2 Method", 0, {"Tax On Tax", "Tax On Base"}},
        {C::List, "cbxTax3Method", "Tax 3 Method", "Tax 3 Method", 0, {"VAT", "Tax On Tax (PST)", "Tax On Base (PST)", "Add On Tax"}},
        {C::List, "cbxTax4Method", "Tax 4 Method", "Tax 4 Method", 0, {"VAT", "Add On Tax"}},
        {C::List, "cbxPLUStockNeg", "PLU Stock Neg", "Entry Makes PLU Stk Neg", 0, {"Allow Always", "Allow If Error", "Inhibited"}},
        {C::List, "cbxMultiplication", "Multiplication", "Multiplication Entry", 0, {"Multiplication", "Successive multiplication", "Split pricing", "FFx (FF sequence + Split pricing)"}},
        {C::List, "cbxPrintXZReport", "Print XZ Report", "Printing Of XZ Report", 0, {"Rcpt & Journal", "Journal Only"}},
        {C::List, "cbxServerEntry", "Server Entry", "Server Entry System", 0, {"Stay Down", "Auto Sign Off"}},
        {C::List, "cbxFractions", "Fractions", "Fraction Treatment", 0, {"Round Off", "Round Up", "Round Down"}},
        {C::List, "cbxSlipHeader", "Slip Header", "Receipt Slip Header Fmt", 0, {"Format 1", "Format 2", "Format 3"}},
        {C::List, "cbxDateFormat", "Date Format", "Data Print Format", 0, {"M / D / Y", "D / M / Y", "Y / M / D"}},
        {C::List, "cbxTimeSystem", "Time System", "Time System", 0, {"12 Hour", "24 Hour"}},
        {C::List, "cbxTransRcpt", "Trans Rcpt", "After Transaction Receipt", 0, {"Total Only", "Detail"}},
        {C::List, "cbxFooterPrint", "Footer Print", "Footer Print Control", 0, {"All Receipts", "On Select Key"}},
        {C::List, "cbxStampLogo", "Stamp Logo", "Stamp Logo Msg Control", 0, {"3 Line Hdr", "Stamp Only", "Stamp & 3 Line Ftr", "6 Line Hdr", "3 Line Hdr & Ftr"}},
        {C::List, "cbxGasDecPos", "Gas Dec Pos", "Decimal Pos Gas", 0, {"0", "0.0", "0.00", "0.000"}},
        {C::List, "cbxGasDiscRound", "Gas Disc Round", "Fractional Qty Gas Disc", 0, {"Round Off", "Round Up", "Round Down"}},
        {C::List, "cbxGasTAB", "Gas TAB", "Tab Gas Price", 0, {"0.00", "0.000"}},
        {C::List, "cbxDisplayFormat", "Display Format", "LCD Format", 0, {"GLU Mode ", "Check Out Mode"}},
        {C::List, "cbxFoodStamp", "Food Stamp", "Food Stamp", 0, {"No Food stamps ", "Tax not payable in Food stamps ", "Tax payable in Food stamps ", "Food stamp forgiveness "}},
        {C::Flag, "cbxSplitpricingcounting", "Split pricing counting", "Split Pricing", 0, {"Quantity", "Package"}},
        {C::List, "cbxGasFractionRound", "Gas Fraction Round", "Fractional Qty Gas", 0, {"Round off", "Round up", "Round down"}},
        {C::Check, "chkInLineSystem", "InLine System", "InLine System"},
        {C::Check, "chkTareAllowed", "Tare Allowed", "Tare Allowed"},
        {C::Check, "chkPrintDate", "Print Date", "Printing Of Date"},
        {C::Check, "chkTax4SbtlOnXZ", "Tax 4 Sbtl On XZ", "Tax 4 Subttl Print On XZ"},
        {C::Check, "chkGrossTax4OnXZ", "Gross Tax 4 On XZ", "Gross Refund Tax 4 Prn XZ"},
        {C::Check, "chkNetTax4OnXZ", "Net Tax 4 On XZ", "Net Tax 4 Print On XZ"},
        {C::Check, "chkTaxIf0Taxable", "Tax If 0 Taxable", "Tax Print When 0 Taxable"},
        {C::Check, "chkTaxIfGSTIsVAT", "Tax If GST Is VAT", "Tax Print When GST is VAT"},
        {C::Check, "chkTaxIfTaxIs0", "Tax If Tax Is 0", "Tax Print When Tax Is 0"},
        {C::Check, "chkGSTEXPTOnXZ", "GST EXPT On XZ", "GST EXPT On XZ"},
        {C::Check, "chkPrintDeptAndPLUCode", "Print Dept And PLU Code", "Print Dept And PLU Code"},
        {C::Check, "chkHashDeptSetting", "Hash Dept Setting", "Hash Dept Setting"},
        {C::Check, "chkPresettingConsecNum", "Presetting Consec Num", "Presetting Consec Num"},
        {C::Check, "chkFractionalQuantity", "Fractional Quantity", "Fractional Quantity"},
        {C::Check, "chkMinusDeptPLU", "Minus Dept PLU", "Minus Dept PLU"},
        {C::Check, "chkGT1OnZ", "GT1 On Z", "GT1 On Z"},
        {C::Check, "chkGT2OnZ", "GT2 On Z", "GT2 On Z"},
        {C::Check, "chkGT1OnX", "GT1 On X", "GT1 On X"},
        {C::Check, "chkGT2OnX", "GT2 On X", "GT2 On X"},
        {C::Check, "chkGT3OnX", "GT3 On X", "GT3 On X"},
        {C::Check, "chkVoidModeTrnsToHourly", "Void Mode Trns To Hourly", "Void Mode Trns To Hourly"},
        {C::Check, "chkResetConsecNumInZ1", "Reset Consec Num In Z1", "Reset Consec Num In Z1"},
        {C::Check, "chkZ1ResetsGT", "Z1 Resets GT", "Z1 Resets GT"},
        {C::Check, "chkPrintTrainGTOnX", "Print Train GT On X", "Print Train GT On X"},
        {C::Check, "chkPrintTrainGTOnZ", "Print Train GT On Z", "Print Train GT On Z"},
        {C::Check, "chkPrintDataOnPLUZ", "Print Data On PLU Z", "Print Data On PLU Reset"},
        {C::Check, "chkPrintVoidTtlsOnZ1", "Print Void Ttls On Z1", "Print Void Ttls On Z1"},
        {C::Check, "chkPrintVoidTtlsOnZ2", "Print Void Ttls On Z2", "Print Void Ttls On Z2"},
        {C::Check, "chkDrwrOpenOnSrvrInOut", "Drwr Open On Srvr In/Out", "Drawer Open Srvr On Off"},
        {C::Check, "chkCopyReceiptFunction", "Copy Receipt Function", "Copy Receipt Function"},
        {C::Check, "chkGT3OnZ", "GT3 On Z", "GT3 On Z"},
        {C::Check, "chkGasFunction", "Gas Function", "Gas Function"},
        {C::Check, "chkPrintConsecutives", "Print Consecutive #s", "Printing Of Consec Num"},
        {C::Check, "chkBottleReturn", "Bottle Return", "Bottle Return"},
        {C::Check, "chkUPCPLUPriceLookUp", "UPC/PLU Price Look Up", "Price look up"},
        {C::Check, "chkPrintUPCcodeonjournal", "Print UPC code on journal", "UPC Journal"},
        {C::Check, "chkPrintUPCcodeonreceipt", "Print UPC code on receipt", "UPC Receipt"},
        {C::Check, "chkCDcheckofUPC", "C/D check of UPC", "C/D Check"},
    }},
    {"913-919", {
        {C::List, "cbxComboToKP", "Combo To KP", "Output Combo Meal To KP", 0, {"By Assoc PLU", "Combo's KP"}},
        {C::List, "cbxGLUPBLU", "GLU / PBLU", "GLU PBLU System", 0, {"PBLU", "GLU"}},
        {C::List, "cbxGCNumber", "GC Number", "GC num System", 0, {"Auto Generation", "Manual"}},
        {C::List, "cbxForeignCurr", "Foreign Curr", "Foreign Curr Format", 0, {"Dec Dig Printed", "Omit Dig < Tab"}},
        {C::List, "cbxErrorBuzzer", "Error Buzzer", "Lock Error Buzzer", 0, {"For 2 Seconds", "Constant"}},
        {C::List, "cbxErrorSystem", "Error System", "Error System", 0, {"All Lock Error", "Misoperation"}},
        {C::List, "cbxAmtSymbol", "Amt Symbol", "Amount Symbol", 0, {"$", "*", "(Space)"}},
        {C::List, "cbxPOSystem", "PO System", "PO System", 0, {"Mixed Entry", "Cash Only Entry"}},
        {C::List, "cbxDiscountsPerTrns", "Discounts Per Trns", "Num Of Sbtl Disc Per Trns", 0, {"Any Number", "Only Once"}},
        {C::List, "cbxRASystem", "RA System", "RA System", 0, {"Mixed Entry", "Cash Only Entry"}},
        {C::List, "cbxIfTextOverlap", "If Text Overlap", "Action On Text Overlap", 0, {"Truncate Text", "2-Line Print"}},
        {C::List, "cbxVPAmount", "VP Amount", "Total Vp Amount", 0, {"Total amount", "Tendered amount"}},
        {C::List, "cbxLockingAction", "Locking Action", "Action when locked", 0, {"Unlocked by CL key", "Enforces paper roll replacement"}},
        {C::Check, "chkFinalizeByCharge", "Finalize By Charge", "Finalize By Charge"},
        {C::Check, "chkNegMDSESbtl", "Neg MDSE Sbtl", "Neg Merchandise Sbtl"},
        {C::Check, "chkCompulsSbtlBeforeTend", "Compuls Sbtl Before Tend", "Compuls Sbtl Before Tend"},
        {C::Check, "chkCompulsSbtlBfrNonTend", "Compuls Sbtl Bfr Non Tend", "Compuls Sbtl Bfr Non Tend"},
        {C::Check, "chkPrintCouponPLUOnXZ", "Print Coupon PLU On XZ", "Print Coupon PLU On XZ"},
        {C::Check, "chkPrintNetSalesSbtlXZ", "Print Net Sales Sbtl XZ", "Print Net Sales Sbtl XZ"},
        {C::Check, "chkPrintCheckChangeOnXZ", "Print Check Change On XZ", "Print Check Change On XZ"},
        {C::Check, "chkPrintTax1SbtlXZ", "Print Tax 1 Sbtl XZ", "Print Tax 1 Sbtl XZ"},
        {C::Check, "chkPrintTax1GrossXZ", "Print Tax 1 Gross XZ", "Print Tax 1 Gross XZ"},
        {C::Check, "chkPrintTax1NetXZ", "Print Tax 1 Net XZ", "Print Tax 1 Net XZ"},
        {C::Check, "chkPrintTax2SbtlXZ", "Print Tax 2 Sbtl XZ", "Print Tax 2 Sbtl XZ"},
        {C::Check, "chkPrintTax2GrossXZ", "Print Tax 2 Gross XZ", "Print Tax 2 Gross XZ"},
        {C::Check, "chkPrintTax2NetXZ", "Print Tax 2 Net XZ", "Print Tax 2 Net XZ"},
        {C::Check, "chkPrintTax3SbtlXZ", "Print Tax 3 Sbtl XZ", "Print Tax 3 Sbtl XZ"},
        {C::Check, "chkPrintTax3GrossXZ", "Print Tax 3 Gross XZ", "Print Tax 3 Gross XZ"},
        {C::Check, "chkPrintTax3NetXZ", "Print Tax 3 Net XZ", "Print Tax 3 Net XZ"},
        {C::Check, "chkPrintTotalTaxOnXZ", "Print Total Tax On XZ", "Print Total Tax On XZ"},
        {C::Check, "chkPrintGrossManTaxXZ", "Print Gross Man Tax XZ", "Print Gross Man Tax XZ"},
        {C::Check, "chkPrintNetManTaxXZ", "Print Net Man Tax XZ", "Print Net Man Tax XZ"},
        {C::Check, "chkPrintTextForAssocPLU", "Print Text For Assoc PLU", "Print Text For Assoc PLU"},
        {C::Check, "chkDirectNonTendFinalize", "Direct Non Tend Finalize", "Direct Non Tend Finalize"},
        {C::Check, "chkPrintRedIf0PLUPrice", "Print Red If 0 PLU Price", "Print Red If 0 PLU Price"},
        {C::Check, "chkFractForNonScalePLU", "Fract For Non Scale PLU", "Fract For Non Scale PLU"},
        {C::Check, "chkKPRecap", "KP Recap", "KP Recap"},
        {C::Check, "chkPrintPLUonKPinDbl", "Print PLU on KP in Dbl", "Print PLU on KP in Dbl"},
        {C::Check, "chkTipPaidInclCashTip", "Tip Paid Incl Cash Tip", "Tip Paid Incl Cash Tip"},
        {C::Check, "chkClearTipTtlOnServrZ1", "Clear Tip Ttl On Servr Z1", "Clear Tip Ttl On Servr Z1"},
        {C::Check, "chkPrintTipTtlOnSrvrRpt", "Print Tip Ttl On Srvr Rpt", "Print Tip Ttl On Srvr Rpt"},
        {C::Check, "chkGLUCodeCompuls", "GLU Code Compuls", "GLU PBLU Code Entry Compu"},
        {C::Check, "chkCheckSrvrNumOnGC", "Check Srvr Num On GC", "Check Srvr Num On GC"},
        {C::Check, "chkPBEntryCompulsory", "PB Entry Compulsory", "PB Entry Compulsory"},
        {C::Check, "chkPrintAmtIf0PLUPrice", "Print Amt If 0 PLU Price", "Print Amt If 0 PLU Price"},
        {C::Check, "chkConversionPrintingSbtl", "Conversion Printing Sbtl", "Conversion Printing Sbtl"},
        {C::Check, "chkPrintSubtotal", "Print Subtotal", "Printing Of Subtotal"},
        {C::Check, "chkPrintMDSESbttl", "Print MDSE Sbttl", "Printing Of MDSE Subtotal"},
        {C::Check, "chkEscCompulsBill", "Esc Compuls Bill", "Escape Compuls Bill Oper"},
        {C::Check, "chkBufferedKeybd", "Buffered Keybd", "Buffered Keyboard"},
        {C::Check, "chkCompulsDrwrClose", "Compuls Drwr Close", "Drawer Close Compulsory"},
        {C::Check, "chkKeyTouchSound", "Key Touch Sound", "Key Touch Sound"},
        {C::Check, "chkReceiptAtNoSale", "Receipt At No Sale", "Receipt At No Sale"},
        {C::Check, "chkSeparateNoSaleKey", "Separate No Sale Key", "No Sale Key Separation"},
        {C::Check, "chkTaxDelete", "Tax Delete", "Tax Delete"},
        {C::Check, "chkNoSaleAfterNonAdd", "No Sale After Non Add", "No Sale After Non Add"},
        {C::Check, "chkVoidMode", "Void Mode", "Void Mode"},
        {C::Check, "chkCompulsNonAdd", "Compuls Non Add", "Non Add Code Compulsory"},
        {C::Check, "chkManualTax", "Manual Tax", "Manual Tax"},
        {C::Check, "chkCheckCashing", "Check Cashing", "Check Cashing"},
        {C::Check, "chkNonAddCodeEntry", "Non Add Code Entry", "Non Add Code Entry"},
        {C::Check, "chkPaperEndCheck", "Paper End Check", "Paper Near End Check"},
        {C::Check, "chkFoodStampSubtotal", "FoodStamp Subtotal", "Foodstamp Subtotal"},
    }},
    {"920-981", {
        {C::List, "cbxPollingCycle", "Polling Cycle", "Polling Cycle", 0, {"0 Sec", "1 Sec", "2 Sec", "3 Sec", "4 Sec", "5 Sec", "6 Sec", "7 Sec", "8 Sec", "9 Sec"}},
        {C::List, "cbxRptIfConsolDly", "Rpt If Consol Dly", "Rpt Print When Consol Dly", 0, {"Indiv & Consol", "Consolidation", "Individuals"}},
        {C::List, "cbxLastVoidOnKP", "Last Void On KP", "Print Last Void On KP", 0, {"Both Printed", "Aren't Printed"}},
        {C::List, "cbxPastVoidOnKP", "Past Void On KP", "Print Past Void On KP", 0, {"Both Printed", "Aren't Printed"}},
        {C::List, "cbxCompulsBillPrint", "Compuls Bill Print", "Compuls Bill Print System", 0, {"Accor To Media", "Every Entry", "PB Entry"}},
        {C::List, "cbxKPPrintFinalize", "KP Print Finalize", "KP PRint Format Final", 0, {"Simple", "Detail"}},
        {C::List, "cbxIfClosedFileFull", "If Closed File Full", "When Closed File Full", 0, {"Inhibited", "Continue"}},
        {C::List, "cbxPresentingTax", "Presenting Tax", "Method Of Presenting Tax", 0, {"Total Tax", "Every Tax"}},
        {C::List, "cbxRegisterIs", "Register Is", "Register Is", 0, {"Stand Alone", "Satellite", "Master", "Back Up Master"}},
        {C::List, "cbxGLUSystem", "GLU System", "GLU System", 0, {"Centralized", "Individual"}},
        {C::List, "cbxTaxStatusofPLU", "Tax Status of PLU", "Tax Status of PLU/UPC", 0, {"Assoc. DEPT.", "Non-taxable"}},
        {C::Check, "chkTLogEnabled", "TLog Enabled", "TLog Enabled"},
        {C::Check, "chkLockAfterDailyZ", "Lock After Daily Z", "Lock After Daily Net Z"},
        {C::Check, "chkLockAfterTransZ", "Lock After Trans Z", "Lock After Trans Z"},
        {C::Check, "chkVariousIndivReset", "Various Indiv Reset", "Various Indiv Reset"},
        {C::Check, "chkZIfServerSignedOn", "Z If Server Signed On", "Reset If Server Signed On"},
        {C::Check, "chkZInOpenStore", "Z In Open Store", "Reset In Open Store"},
        {C::Check, "chkRefundToKP", "Refund To KP", "Send Refund Data To KP"},
        {C::Check, "chkStndAlnOpenClsStore", "Stnd Aln Open/Cls Store", "Open Close Store StndAlon"},
        {C::Check, "chkSendATOnOpenStore", "Send AT On Open Store", "Send AT With Open Store"},
        {C::Check, "chkSendATOnCloseStore", "Send AT On Close Store", "Send AT With Close Store"},
        {C::Check, "chkPrintPLUOnBillIf0", "Print PLU On Bill If 0", "Print PLU On Bill If 0"},
        {C::Check, "chkPrintAssocPLUOnBill", "Print Assoc PLU On Bill", "Print Assoc PLU On Bill"},
        {C::Check, "chkHashDeptEffectHrlySls", "Hash Dept Effect Hrly Sls", "Hash Dept Effect Hrly Sls"},
        {C::Edit, "edtRecNumTLog", "Rec Num TLog", "Record Num TLog"},
        {C::Check, "chkSystemRptInBackup", "System Rpt In Backup", "System Report In Backup"},
        {C::Check, "chkProgramAtSatelite", "Program At Satelite", "Program At Satelite"},
        {C::Check, "chkTipPaidIsAuto", "Tip Paid Is Auto", "Tip Paid Is Auto"},
        {C::Check, "chkBackUpMasterExists", "Back Up Master Exists", "Back Up Master Exists"},
        {C::Check, "chkAutomaticDownload", "Automatic Download", "Automatic Download"},
        {C::Check, "chkUPCEtoUPCA", "UPC-E to UPC-A", "UPCE to UPCA"},
        {C::Check, "chkDeleteitembillprinting", "Delete item bill printing", "Bill Printing"},
        {C::Check, "chkUsesCoinDispenser", "Uses Coin Dispenser", "$ Coins"},
        {C::Check, "chkProgramReset", "Program Reset", "Program Reset"},
        {C::Check, "chkReverseOnlinechannel", "Reverse Online channel", "Reverse Online"},
        {C::Check, "chkPrintSLIPlogoText", "Print SLIP logo Text", "Print SLIP Logo"},
        {C::Check, "chkPrintVPSLIPmessage", "Print VP SLIP message", "VP on SLIP"},
        {C::Check, "chkPrintSLIPHeaderLine", "Print SLIP Header Line", "Header Print on Reorder"},
        {C::Check, "chkPrintSLIPPBService", "Print SLIP PB Service", "Print PB SERVICE on SLIP"},
        {C::Check, "chkOpenGLUtransresetting", "Open GLU trans resetting", "Trans With Open GLU"},
    }},
    };
    // The caller gets the shared table itself, const so that one form cannot alter the pages
    // another form will be built from.
    return pages;
}

// Supplies the Preset pages by value. Unlike SrvPages, the list is completed after its initializer
// by appending to the last page, so each call builds a fresh copy; with a static table those
// appends would add the same three edits again on every call.
std::vector<TSharp600NotebookForm::TPage> PresetPages() {
    // FlagAny rows store false for the first choice and true otherwise, so true has no fixed
    // meaning across the page. "Auto Hourly Report" lists Enable first, so true there means
    // disabled, while "Server PopUp" lists Disable first, so true means enabled. In the same way
    // "TLog Full" is false for Lock, but "Capture Data Full" is false for Continue. Check the
    // order of the choices before reading or writing one of these fields elsewhere. "Hourly Rpt
    // Type" is a List and stores a position: 60 is 0, 15 is 1 and 30 is 2, not the number shown.
    std::vector<TSharp600NotebookForm::TPage> pages = {
    {"Funciton Prohibit/Print Select/Report Skip", {
        {C::FlagAny, "cbxJournalSelect", "Journal Select", "Journal Select", 0, {"Full Print", "Partial Print"}},
        {C::FlagAny, "cbxJournalSize", "Journal Size", "Print on Journal", 0, {"Normal", "Small"}},
        {C::FlagAny, "cbxCustomerReport", "Customer Report", "Nonpayment Customer Rpt", 0, {"Detail", "Charge"}},
        {C::Check, "chkOPXZReport", "OPX/Z Report", "OP XZ Report"},
        {C::Check, "chkPaidOut", "Paid Out", "PO Operation In REG"},
        {C::Check, "chkRFReturnKeyInREGMode", "RF/Return Key In REG Mode", "Refund Return In REG"},
        {C::Check, "chk1stLastItemVoid", "1st Last Item Void", "First Last Item Void"},
        {C::Check, "chkDirectVoidInREGMode", "Direct Void In REG Mode", "Direct Void In REG"},
        {C::Check, "chkIndirectVoidInREGMode", "Indirect Void In REG Mode", "Indirect Void In REG"},
        {C::Check, "chkSubtotalVoidInREGMode", "Subtotal Void In REG Mode", "Subtotal Void In REG"},
        {C::Check, "chkVoidModeInREGMode", "Void Mode In REG Mode", "Void Mode In REG"},
        {C::Check, "chkPVDInGLU", "P.VD In GLU", "Indirect VoidRefundReturn"},
        {C::Check, "chkNoSaleInREGMode", "No Sale In REG Mode", "No Sale In REG"},
        {C::Check, "chkPayWhenSubtotal0", "Pay When Subtotal = 0", "Final In REG Zero Subttl"},
        {C::Check, "chkTipPaidInREGMode", "Tip Paid In REG Mode", "Tip Paid In REG"},
        {C::Check, "chkTransInOutInREGMode", "Trans In/Out In REG Mode", "Trans In Out In REG"},
        {C::Check, "chkOpenGLUDisplay", "Open GLU Display", "Open GLU Display"},
        {C::Check, "chkRFNDSALESKeyEntryinREGMode", "RFND SALES Key Entry in REG Mode", "RFND SALES key"},
        {C::Check, "chkCustomerOpen", "Customer Open ", "Opening Customer File"},
        {C::Check, "chkUPCPriceChange", "UPC Price Change", "UPC Price Change"},
        {C::Check, "chkUPCLearningFunction", "UPC Learning Function", "UPC Learning Function"},
        {C::Check, "chkPurchaseNo", "Purchase No.", "Print Num Of Purchases"},
        {C::Check, "chkTimePrint", "Time Print", "Time Print"},
        {C::Check, "chkItemOnBill", "Item On Bill", "Print GLU On Roll"},
        {C::Check, "chkShare", "Share %", "Share Print Int Dept"},
        {C::Check, "chkBirthdayPrinting", "Birthday Printing", "Birthday Printing"},
        {C::Check, "chkREORDERKPMessage", "RE-ORDER KP Message", "Reorder KP"},
        {C::Check, "chkTaxStatusKP", "Tax Status KP", "Tax Status KP"},
        {C::Check, "chkTaxStatusBill", "Tax Status Bill", "Tax Status Bill"},
        {C::Check, "chkTaxStatusRJ", "Tax Status RJ", "Tax Status RJ"},
        {C::Check, "chkServer", "Server", "Zero Skip Server"},
        {C::Check, "chkTransaction", "Transaction", "Zero Skip Trans"},
        {C::Check, "chkDepartment", "Department", "Zero Skip Dept"},
        {C::Check, "chkHourly", "Hourly", "Zero Skip Hourly"},
        {C::Check, "chkDailyNet", "Daily Net", "Zero Skip Daily"},
        {C::Check, "chkPLU", "PLU", "Zero Skip PLU"},
    }},
    {"Function Select", {
        {C::FlagAny, "cbxLSFTType", "L.SFT Type", "PLU Level Shift Type", 0, {"Auto", "Manual"}},
        {C::FlagAny, "cbxLevelShift", "Level Shift", "PLU Level Shift Mode", 0, {"Public", "Limited"}},
        {C::FlagAny, "cbxPRSFTType", "PR.SFT Type", "PLU Price Shift Type", 0, {"Auto", "Manual"}},
        {C::FlagAny, "cbxPriceShift", "Price Shift", "PLU Price Shift Mode", 0, {"Public", "Limited"}},
        {C::FlagAny, "cbxReturnToLevel1", "Return To Level 1", "Level Returns To One", 0, {"By One Item", "By One Receipt"}},
        {C::FlagAny, "cbxReturnToPrice1", "Return To Price 1", "Return Timing", 0, {"By One Item", "By One Receipt"}},
        {C::FlagAny, "cbxServerDrawerAssign", "Server Drawer Assign", "Server Drawer Assignment", 0, {"Inhibit", "Compulsory"}},
        {C::FlagAny, "cbxShiftKeyAction", "Shift Key Action", "Shift Key Action", 0, {"Shift", "Caps Lock"}},
        {C::FlagAny, "cbxAutoHourlyReport", "Auto Hourly Report", "Auto Hourly Report", 0, {"Enable", "Disable"}},
        {C::FlagAny, "cbxServerPopUp", "Server PopUp", "Server PopUp", 0, {"Disable", "Enable"}},
        {C::FlagAny, "cbxTipEntryMethod", "Tip Entry Method", "Tip Entry Method", 0, {"Amount entry", "Fix-rate"}},
        {C::FlagAny, "cbxCoverCount", "Cover Count", "Cover Count Entry", 0, {"Non compulsory", "Compulsory"}},
        {C::FlagAny, "cbxSeatNumber", "Seat Number", "Person Number Entry", 0, {"Inhibit", "Compulsory"}},
        {C::FlagAny, "cbxCompulsoryCondimentCancel", "Compulsory Condiment Cancel", "Compuls Condmt Cancel", 0, {"Public", "Limited"}},
        {C::FlagAny, "cbxTLogFull", "T-Log Full", "TLog Full", 0, {"Lock", "Continue"}},
        {C::FlagAny, "cbxTipInPaidVP", "Tip In Paid VP", "Tip In Paid VP", 0, {"Non Compulsory", "Compulsory"}},
        {C::FlagAny, "cbxPOVP", "PO VP", "PO VP", 0, {"Non Compulsory", "Compulsory"}},
        {C::FlagAny, "cbxRAVP", "RA VP", "RA VP", 0, {"Non Compulsory", "Compulsory"}},
        {C::FlagAny, "cbxCACHKVP", "CA/CHK VP", "CACHK VP", 0, {"Non Compulsory", "Compulsory"}},
        {C::FlagAny, "cbxNegativeVP", "Negative VP", "Neg VP", 0, {"Non Compulsory", "Compulsory"}},
        {C::FlagAny, "cbxRefundReturnVP", "Refund/Return VP", "Refund VP", 0, {"Non Compulsory", "Compulsory"}},
        {C::FlagAny, "cbxItemVP", "Item VP", "Item VP", 0, {"Enable", "Disable", ""}},
        {C::FlagAny, "cbxCaptureDataFull", "Capture Data Full", "Capture Data Full", 0, {"Continue", "Lock"}},
        {C::FlagAny, "cbxISBNPrice", "ISBN Price", "Price Entry", 0, {"Inhibit", "Compulsory"}},
        {C::FlagAny, "cbxCustomerData", "Customer Data", "Customer Data", 0, {"Detail", "Total"}},
    }},
    {"Other", {
        {C::List, "cbxHourlyReportMemory", "Hourly Report Memory", "Hourly Rpt Type", 0, {"60", "15", "30"}},
        {C::FlagAny, "cbxEmployeeSale", "Employee Sale", "Employee Sales", 0, {"Charge Amount", "Detail"}},
    }},
    };
    // The page "Other": the numbers the register keeps as digits.
    auto& other = pages.back().controls;
    // The reference taken above stays valid through these appends, because they grow the control
    // list inside the last page and not the list of pages. Adding another page at this point could
    // move the pages in memory and leave the reference dangling. The edits follow the two lists,
    // so "Other" ends with five controls from the table.
    other.push_back({C::Edit, "edtScreenSave", "Screen Save", "Screen Saver", 2});
    other.push_back({C::Edit, "edtEanDeleteTerm", "Ean Delete Term", "EAN Delete Term", 2});
    other.push_back({C::Edit, "edtCustomerDeleteTerm", "Customer Delete Term", "Customer Delete Term", 2});
    // The local list is moved or built in place for the caller, so the long table is not copied on
    // return. The constructor call that receives it is the one user of this copy.
    return pages;
}

} // namespace

// The base constructor gets everything this form needs: object name, title, notebook name and the
// page table. Nothing is added afterwards, so an SRV option is added, removed or reworded in
// SrvPages alone, and loading and storing are left to the inherited handlers.
TFrmEcrPrgSharp600Srv::TFrmEcrPrgSharp600Srv(QWidget* owner)
    : TSharp600NotebookForm(owner, "FrmEcrPrgSharp600Srv", "SRV Parameters", "nbkOptions", SrvPages()) {}

// The base constructor runs first and creates the notebook from the table, so the body can rely on
// the pages being there. It then adds the two numbers that need a mask and a range, which a table
// row has no place for. They are unknown to the table, and this is why the form overrides both
// FormActivate and btnOKClick.
TfrmEcrPrgSharp600Preset::TfrmEcrPrgSharp600Preset(QWidget* owner)
    : TSharp600NotebookForm(owner, "frmEcrPrgSharp600Preset", "Preset", "TabbedNotebook1", PresetPages()) {
    // Picks the last page by position: with three pages the index is 3 - 1 = 2, the page titled
    // "Other". A page added behind it in PresetPages would receive the two edits instead, so
    // "Other" has to stay last or this lookup has to change.
    QWidget* other = Notebook()->widget(Notebook()->count() - 1);
    // Makes one label and edit pair on the page and hands back the edit. Both widgets get the page
    // as parent, so Qt deletes them together with it and the pointers kept by the form must not be
    // deleted by hand. The limit is passed as text, since the range setters are given strings.
    auto numeric = [other](const char* name, const char* caption, const char* mask, const char* high, int top) {
        auto* label = new QLabel(ToQ(caption), other);
        // The label covers x from 10 to 140, exactly where the edit begins, so a longer caption
        // would need both numbers changed. The 3 pixels added to the top bring the text of the
        // label roughly level with the text in the edit.
        label->setGeometry(10, top + 3, 130, 20);
        auto* edit = new TZentryEdit(other);
        // The object name equals the member name, as with the controls made from the table, so the
        // edit can also be found by name among the children of the form.
        edit->setObjectName(name);
        // The mask sets the number of digits and the range narrows what they may spell. Three
        // digits could reach 999, but the timer's upper limit is 255; two digits could reach 99,
        // but the start hour's limit is 23. A change of the limit to one with more digits needs a
        // longer mask too.
        edit->SetEditMask(mask);
        edit->SetRangeHigh(high);
        // The lower limit is the same for both edits, so it is fixed here rather than passed in.
        edit->SetRangeLow("0");
        edit->setGeometry(140, top, 60, 22);
        return edit;
    };
    // The first edit goes six rows of 24 pixels below a margin of 10, at 10 + 144 = 154, and the
    // second one row lower at 178. That leaves room for the five controls from the table. The
    // offset is fixed and not worked out from the number of rows, so new rows on "Other" may call
    // for a larger factor.
    const int top = 10 + 6 * 24;
    // The class gives these two pointers no initial value; they become usable with these
    // assignments. FormActivate and btnOKClick use them without a null check, which holds because
    // both run on a fully constructed form.
    edtTillTimer = numeric("edtTillTimer", "Till Timer", "000", "255", top);
    // The start time is a whole hour from 0 to 23. Caption and field differ: the user sees "Hourly
    // Report StartTime", while the value is kept in "Hourly Rpt Start".
    edtStartTime = numeric("edtStartTime", "Hourly Report StartTime", "00", "23", top + 24);
}

// Lets the base load the controls from the table first, then fills the two edits added by the
// constructor, which the base has no row for. Leaving out either part would show some options
// without their stored values.
void TfrmEcrPrgSharp600Preset::FormActivate() {
    TSharp600NotebookForm::FormActivate();
    // Without an open table there is nothing to read, so the edits keep whatever text they had.
    // The same test guards the OK handler, so that text is not written anywhere either.
    if (!tblToUse || !tblToUse->Active())
        return;
    // Read as text because the edit holds text; btnOKClick writes it back the same way. The two
    // field names here must stay equal to those used there, or a value would be loaded from one
    // field and saved to another.
    edtTillTimer->setText(ToQ(tblToUse->FieldByName("Till Timer").AsString()));
    edtStartTime->setText(ToQ(tblToUse->FieldByName("Hourly Rpt Start").AsString()));
}

// Puts the two hand-made edits into the record and then lets the base finish the OK step. The
// order matters: values assigned after the inherited handler would come too late to be part of
// what it completes.
void TfrmEcrPrgSharp600Preset::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // Fields can be assigned only while the record is being edited or inserted. A record that
        // is merely being browsed is therefore switched to edit first, and one already in edit or
        // insert state is left in it, so changes made by other controls are kept.
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        // Both fields are assigned whether or not the user changed them. Pressing OK with an open
        // table therefore takes the record out of browse state every time, even when the texts are
        // the same as before.
        tblToUse->FieldByName("Till Timer").SetAsString(FromQ(edtTillTimer->text()));
        tblToUse->FieldByName("Hourly Rpt Start").SetAsString(FromQ(edtStartTime->text()));
    }
    // Called even when there is no open table, so the button still does its inherited work and
    // just the copying above is skipped.
    TSharp600NotebookForm::btnOKClick(sender);
}

// Makes both notebooks available by class name, so code elsewhere can ask for them with a string
// instead of including this header. It has to run before the first such request.
void RegisterSharp600SystemFormClasses() {
    // The common registration comes first, ahead of the forms of this model. The function that
    // registers the table forms of this model makes the same call, so it has to tolerate being
    // repeated when both are used.
    RegisterMntForms();
    // Each string repeats the spelling of its class exactly. The case differs between the two,
    // TFrm here and Tfrm in the next line, so copying one line to make the other needs care.
    RegisterMntFormClass<TFrmEcrPrgSharp600Srv>("TFrmEcrPrgSharp600Srv");
    RegisterMntFormClass<TfrmEcrPrgSharp600Preset>("TfrmEcrPrgSharp600Preset");
}

} // namespace ecr
