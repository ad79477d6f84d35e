/*
 * Builds the option dialogs from tables that describe one control an entry, and moves the list
 * choices between controls and table row. Check boxes and edits get their field name when they are
 * created and need no further code here. Lists are handled by hand: FormActivate turns the stored
 * number into a selected item, and btnOKClick writes the item's index back before the base class
 * finishes the dialog. The index is the stored value, so the order of the items is part of the
 * data. A stored number without an item leaves the list unselected and is not overwritten.
 */
#include "models/sharp450/forms/Sharp450OptionForms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/forms/FormControls.h"
#include "models/sharp450/forms/Sharp450SettingsForms.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <QLabel>

namespace ecr {

// Describes the controls of the SRV dialog: table field, control name, caption, tab page and list
// items. An entry without items becomes a check box, one with items a list. The control name need
// not resemble the field ("Auto Sign Off" uses "cbxServerEntrySystem"), so go by the field to find
// what an entry stores.
const std::vector<TSharp450OptionControl>& Sharp450SrvControls() {
    // An item's place is the number stored: "9600" is the third baud rate and is kept as 2.
    // Inserting or reordering items would change the meaning of values already in the table, so
    // new ones can only go at the end. The page number indexes a two-element array in the
    // constructor and must be 0 or 1. The order of the entries decides where the controls appear
    // on their page.
    static const std::vector<TSharp450OptionControl> controls = {
        {"Tax System", "cbxTaxSystem", "Tax System", 0, {"Auto 1-4 & Man", "Canadian Tax"}},
        {"Rounding System", "cbxRoundingSystem", "Rounding", 0, {"Normal", "Singapore"}},
        {"Tab Setting", "cbxTabSetting", "Tab Setting", 0, {"0", "0.0", "0.00", "0.000"}},
        {"IR Baud Rate", "cbxIRBaudRate", "IR Baud Rate", 0, {"2400", "4800", "9600", "19200", "38400"}},
        {"Food Stamp System",
         "cbxFSSystems",
         "Food Stamp",
         0,
         {"None", "Tax Not Payable", "Tax Payable", "Tax Forgiveness"}},
        {"Printing Of Date", "cbxPrintingOfDate", "Date", 0, {}},
        {"Printing Of Consec Num", "cbxPrintingOfConsecNum", "Consec Num", 0, {}},
        {"Tax 4 Subttl Print On XZ", "cbxTax4SubttlPrintOnXZ", "Tax 4 Sbtl On XZ", 0, {}},
        {"Gross Refund Tax 4 Prn XZ", "cbxGrossRefundTax4PrnXZ", "Gross Tax 4 On XZ", 0, {}},
        {"Net Tax 4 Print On XZ", "cbxNetTax4PrintOnXZ", "Net Tax 4 On XZ", 0, {}},
        {"Tax Print When 0 Taxable", "cbxTaxPrintWhen0Taxable", "Tax If 0 Taxable", 0, {}},
        {"Tax Print When GST is VAT", "cbxTaxPrintWhenGSTisVAT", "Tax If GST Is VAT", 0, {}},
        {"Tax Print When Tax Is 0", "cbxTaxPrintWhenTaxIs0", "Tax If Tax Is 0", 0, {}},
        {"GST EXPT On XZ", "cbxGSTEXPTOnXZ", "GST EXPT On XZ", 0, {}},
        {"Tax 1 2 Method", "cbxTax12Method", "Tax 1 And 2", 0, {"Tax On Tax", "Tax On Base"}},
        {"Tax 3 Method",
         "cbxTax3Method",
         "Tax 3 Method",
         0,
         {"VAT", "Tax On Tax (PST)", "Tax On Base (PST)", "Add On Tax"}},
        {"Tax 4 Method", "cbxTax4Method", "Tax 4 Method", 0, {"VAT", "Add On Tax"}},
        {"Print Dept And PLU Code", "cbxPrintDeptAndPLUCode", "Print Dept And PLU Code", 0, {}},
        {"Bottle Return", "cbxBottleReturn", "Bottle Return", 0, {}},
        {"Hash Dept Setting", "cbxHashDeptSetting", "Hash Dept Setting", 0, {}},
        {"Split Pricing", "cbxSplitPricing", "Split Price", 0, {"Quantity", "Package"}},
        {"Multiplication Entry",
         "cbxMultiplicationEntry",
         "Multiplication",
         0,
         {"Multiplication", "Successive", "Split Pricing"}},
        {"UPC Lookup At Refund", "cbxUPCLookup", "UPC Lookup At Refund", 0, {}},
        {"Presetting Consec Num", "cbxPresettingConsecNum", "Presetting Consec Num", 0, {}},
        {"Fractional Quantity", "cbxFractionalQuantity", "Fractional Quantity", 0, {}},
        {"UPC Code On Journal", "cbxUPCCodeOnJrnl", "UPC Code On Journal", 0, {}},
        {"UPC Code On Receipt", "cbxUPCCodeOnRcpt", "UPC Code On Receipt", 0, {}},
        {"Minus Dept PLU", "cbxMinusDeptPLU", "Minus Dept/PLU/UPC", 0, {}},
        {"GT1 On Z", "cbxGT1OnZ", "GT1 On Z", 0, {}},
        {"GT2 On Z", "cbxGT2OnZ", "GT2 On Z", 0, {}},
        {"GT3 On Z", "cbxGT3OnZ", "GT3 On Z", 0, {}},
        {"GT1 On X", "cbxGT1OnX", "GT1 On X", 0, {}},
        {"GT2 On X", "cbxGT2OnX", "GT2 On X", 0, {}},
        {"GT3 On X", "cbxGT3OnX", "GT3 On X", 0, {}},
        {"Void Mode Trns To Hourly", "cbxVoidModeTrnsToHourly", "Void Mode Trns To Hourly", 0, {}},
        {"Area 1 In Area 2", "cbxArea1InArea2", "X1/Z1 In X2/Z2 Mode", 0, {}},
        {"Reset Consec Num In Z1", "cbxResetConsecNumInZ1", "Reset Consec Num In Z1", 0, {}},
        {"Printing Of XZ Report",
         "cbxPrintingOfXZReport",
         "Print XZ Report",
         0,
         {"Rcpt & Journal", "Journal Only"}},
        {"Z1 Resets GT", "cbxZ1ResetsGT", "Z1 Resets GT", 0, {}},
        {"Print Train GT On X", "cbxPrintTrainGTOnX", "Print Train GT On X", 0, {}},
        {"Print Train GT On Z", "cbxPrintTrainGTOnZ", "Print Train GT On Z", 0, {}},
        {"Print Data On PLU Reset", "cbxPrintDataOnPLUReset", "Print Data On PLU Z", 0, {}},
        {"Print Data On UPC Reset", "cbxPrintDataOnUpcZ", "Print Data On UPC Z", 0, {}},
        {"Print Void Ttls On Z2", "cbxPrintVoidTtlsOnZ2", "Print Void Ttls On Z2", 0, {}},
        {"Print Void Ttls On Z1", "cbxPrintVoidTtlsOnZ1", "Print Void Ttls On Z1", 0, {}},
        {"Cashier Code Display", "cbxCahierCodeDisplay", "Cashier Code Display", 0, {}},
        {"Auto Sign Off", "cbxServerEntrySystem", "Server Entry", 0, {"Stay Down", "Auto Sign Off"}},
        {"Fraction Treatment",
         "cbxFractionTreatment",
         "Fractions",
         0,
         {"Round Off", "Round Up", "Round Down"}},
        {"CD Check Of UPC", "cbxCDCheckOfUPC", "C/D Check Of UPC", 0, {}},
        {"CD At PBLU Code", "cbxCDCheckOfPLU", "C/D At PBLU Code", 0, {}},
        {"Date Print Format",
         "cbxDataPrintFormat",
         "Date Format",
         0,
         {"M / D / Y", "D / M / Y", "Y / M / D"}},
        {"Time System", "cbxTimeSystem", "Time System", 0, {"12 Hour", "24 Hour"}},
        {"After Transaction Receipt",
         "cbxAfterTransactionReceipt",
         "Trans Rcpt",
         0,
         {"Total Only", "Detail"}},
        {"Copy Receipt Function", "cbxCopyReceiptFunction", "Copy Receipt Function", 0, {}},
        {"Footer Print Control",
         "cbxFooterPrintControl",
         "Footer Print",
         0,
         {"All Receipts", "On Select Key"}},
        {"Stamp Logo Msg Control",
         "cbxStampLogoMsgControl",
         "Logo",
         0,
         {"3 Line Hdr", "Graphic Only", "Graphic & 3 Line Ftr", "6 Line Hdr", "Graphic &3 Line Hdr",
          "3 Line Hdr & Ftr"}},
        {"Content Of Total VP", "cbxContentOfTotalVP", "Total VP", 1, {"Total Amt", "Tendered Amt"}},
        {"Printing Of Subtotal", "cbxPrintingOfSubtotal", "Print Subtotal", 1, {}},
        {"Printing Of MDSE Subtotal", "cbxPrintingOfMDSESubtotal", "Print MDSE Sbttl", 1, {}},
        {"Escape Compuls Bill Oper", "cbxEscapeCompulsBillOper", "Esc Compuls Bill", 1, {}},
        {"Lock Error Buzzer", "cbxLockErrorBuzzer", "Error Buzzer", 1, {"For 2 Seconds", "Constant"}},
        {"Buffered Keyboard", "cbxBufferedKeyboard", "Buffered Keybd", 1, {}},
        {"Drawer Close Compulsory", "cbxDrawerCloseCompulsory", "Compuls Drwr Close", 1, {}},
        {"Error System", "cbxErrorSystem", "Error System", 1, {"All Lock Error", "Misoperation"}},
        {"Key Touch Sound", "cbxKeyTouchSound", "Key Touch Sound", 1, {}},
        {"Receipt At No Sale", "cbxReceiptAtNoSale", "Receipt At No Sale", 1, {}},
        {"No Sale Key Separation", "cbxNoSaleKeySeparation", "Separate No Sale Key", 1, {}},
        {"Tax Delete", "cbxTaxDelete", "Tax Delete", 1, {}},
        {"No Sale After Non Add", "cbxNoSaleAfterNonAdd", "No Sale After Non Add", 1, {}},
        {"Paper Near End Lock",
         "cbxPaperNearEndLock",
         "Paper Near End Lock",
         1,
         {"CL Key Unlock", "Enforce Paper Replace"}},
        {"Void Mode", "cbxVoidMode", "Void Mode", 1, {}},
        {"Non Add Code Compulsory", "cbxNonAddCodeCompulsory", "Compuls Non Add", 1, {}},
        {"Manual Tax", "cbxManualTax", "Manual Tax", 1, {}},
        {"Check Cashing", "cbxCheckCashing", "Check Cashing", 1, {}},
        {"Non Add Code Entry", "cbxNonAddCodeEntry", "Non Add Code Entry", 1, {}},
        {"Amount Symbol", "cbxAmountSymbol", "Amt Symbol", 1, {"$", "*", "(Space)"}},
        {"Paper Near End Check", "cbxPaperNearEndCheck", "Paper End Check", 1, {}},
        {"Num Of Sbtl Disc Per Trns",
         "cbxNumOfSbtlDiscPerTrns",
         "Discounts Per Trns",
         1,
         {"Any Number", "Only Once"}},
        {"Action On Text Overlap",
         "cbxActionOnTextOverlap",
         "If Text Overlap",
         1,
         {"Truncate Text", "2-Line Print"}},
        {"Finalize By Charge", "cbxFinalizeByCharge", "Finalize By Charge", 1, {}},
        {"FS Sbtl Before Tend", "cbxFSSbtlBeforeTend", "Compuls FS Sbtl Before Tend", 1, {}},
        {"Neg Merchandise Sbtl", "cbxNegMerchandiseSbtl", "Neg MDSE Sbtl", 1, {}},
        {"Compuls Sbtl Before Tend", "cbxCompulsSbtlBeforeTend", "Compuls Sbtl Before Tend", 1, {}},
        {"Compuls Sbtl Bfr Non Tend", "cbxCompulsSbtlBfrNonTend", "Compuls Sbtl Bfr Non Tend", 1, {}},
        {"Print Coupon PLU On XZ", "cbxPrintCouponPLUOnXZ", "Print Coupon PLU On XZ", 1, {}},
        {"Print Net Sales Sbtl XZ", "cbxPrintNetSalesSbtlXZ", "Print Net Sales Sbtl XZ", 1, {}},
        {"Print Check Change On XZ", "cbxPrintCheckChangeOnXZ", "Print Check Change On XZ", 1, {}},
        {"Print Tax 1 Sbtl XZ", "cbxPrintTax1SbtlXZ", "Print Tax 1 Sbtl XZ", 1, {}},
        {"Print Tax 1 Gross XZ", "cbxPrintTax1GrossXZ", "Print Tax 1 Gross XZ", 1, {}},
        {"Print Tax 1 Net XZ", "cbxPrintTax1NetXZ", "Print Tax 1 Net XZ", 1, {}},
        {"Print Tax 2 Sbtl XZ", "cbxPrintTax2SbtlXZ", "Print Tax 2 Sbtl XZ", 1, {}},
        {"Print Tax 2 Gross XZ", "cbxPrintTax2GrossXZ", "Print Tax 2 Gross XZ", 1, {}},
        {"Print Tax 2 Net XZ", "cbxPrintTax2NetXZ", "Print Tax 2 Net XZ", 1, {}},
        {"Print Tax 3 Sbtl XZ", "cbxPrintTax3SbtlXZ", "Print Tax 3 Sbtl XZ", 1, {}},
        {"Print Tax 3 Gross XZ", "cbxPrintTax3GrossXZ", "Print Tax 3 Gross XZ", 1, {}},
        {"Print Tax 3 Net XZ", "cbxPrintTax3NetXZ", "Print Tax 3 Net XZ", 1, {}},
        {"Print Total Tax On XZ", "cbxPrintTotalTaxOnXZ", "Print Total Tax On XZ", 1, {}},
        {"Print Gross Man Tax XZ", "cbxPrintGrossManTaxXZ", "Print Gross Man Tax XZ", 1, {}},
        {"Print Net Man Tax XZ", "cbxPrintNetManTaxXZ", "Print Net Man Tax XZ", 1, {}},
        {"Direct Non Tend Finalize", "cbxDirectNonTendFinalize", "Direct Non Tend Finalize", 1, {}},
        {"Fract For Non Scale PLU", "cbxFractForNonScalePLU", "Frac No Scale PLU/UPC", 1, {}},
        {"Check Srvr Num On GC", "cbxCheckSrvrNumOnGC", "Check Srvr Num On GC", 1, {}},
        {"PBLU Num System", "cbxPBLUCode", "PBLU Code", 1, {"Auto Generation", "Manual"}},
        {"PB Entry Compulsory", "cbxPBEntryCompulsory", "PB Entry Compulsory", 1, {}},
        {"Print Amt If 0 PLU Price", "cbxPrintAmtIf0PLUPrice", "Print Amt If 0 PLU Price", 1, {}},
        {"Conversion Printing Sbtl", "cbxConversionPrintingSbtl", "Conversion Printing Sbtl", 1, {}},
        {"Foreign Curr Format", "cbxForeignCurrFormat", "Foreign Curr", 1, {"Not", "Omit Dig < Tab"}},
        {"PGM Reset In PGM2", "cbxPrgReset", "Prg Reset In PGM2", 1, {}},
        {"Open Close Store StndAlon", "cbxOpenCloseStoreStndAlon", "Open/Cls Store Online", 1, {}},
        {"Send AT With Open Store", "cbxSendATWithOpenStore", "Send AT On Open Store", 1, {}},
        {"Send AT With Close Store", "cbxSendATWithCloseStore", "Send AT On Close Store", 1, {}},
        {"Connect Online In Close", "cbxConnectInCloseStore", "Online If Store Cls", 1, {}},
        {"Print Slip Logo Text", "cbxPrintSlipLogoText", "Print Slip Logo Text", 1, {}},
        {"VP Message On Slip", "cbxVPMessage", "VP Message", 1, {"Check Only", "Check & Charge"}},
        {"Header On Slip", "cbxPrintHeaderOnSlip", "Print Header On Slip", 1, {}},
        {"Print PLU On Bill If 0", "cbxPrintPLUOnBillIf0", "Print PLU On Bill If 0", 1, {}},
        {"Print PB On Slip", "cbxPrintPBOnSLip", "Print PB On Slip", 1, {}},
        {"Compuls Bill Print System",
         "cbxCompulsBillPrintSystem",
         "Compuls Bill Print",
         1,
         {"Accor To Media", "Every Entry", "PB Entry"}},
        {"Tax Status If New PLU",
         "cbxTaxStatusIfNewPLU",
         "Taxable Status PLU/UPC",
         1,
         {"Acrdng to Assc Dpt", "Non-taxable"}},

    };
    return controls;
}

// Describes the controls of the Preset dialog. The last two values are the length limit of an edit
// and whether the entry is a check box. For a check box the length is not used.
const std::vector<TSharp450PresetControl>& Sharp450PresetControls() {
    // Check boxes and edits are counted separately when they are placed, so an entry added among
    // the others shifts only later controls of its own kind. "Hourly Report Mem Type" is not
    // listed because it needs a list, which this table cannot describe; the constructor makes it
    // directly.
    static const std::vector<TSharp450PresetControl> controls = {
        {"Op XZ Report", "cbxOpXZReport", "Op XZ Report", 0, true},
        {"PO In Reg Mode", "cbxPOInRegMode", "PO In Reg Mode", 0, true},
        {"Refund Type In Reg Mode", "cbxRefundTypeInRegMode", "Refund Type In Reg Mode", 0, true},
        {"RFND Key In Reg Mode", "cbxRFNDKeyInRegMode", "RFND Key In Reg Mode", 0, true},
        {"Direct Void In Reg", "cbxDirectVoidInReg", "Direct Void In Reg", 0, true},
        {"Indirect Void In Reg", "cbxIndirectVoidInReg", "Indirect Void In Reg", 0, true},
        {"Sbtl Void In Reg", "cbxSbtlVoidInReg", "Sbtl Void In Reg", 0, true},
        {"Refund VP Compuls", "cbxRefundVPCompuls", "Refund VP Compulsory", 0, true},
        {"First Item Last Void", "cbxFirstItemLastVoid", "Disable First Item Last Void", 0, true},
        {"Print Num Of Purch", "cbxPrintNumOfPurch", "Print Num Of Purch", 0, true},
        {"Time Print", "cbxTimePrint", "Time Print", 0, true},
        {"Journal Select", "cbxJournalSelect", "Journal Select Not Full", 0, true},
        {"Item VP", "cbxItemVP", "Item VP Disable", 0, true},
        {"Disc VP Compuls", "cbxDiscVPCompuls", "Disc VP Compulsory", 0, true},
        {"Zero Skip UPC", "cbxZeroSkipUPC", "Zero Skip UPC", 0, true},
        {"Zero Skip Cashier", "cbxZeroSkipCashier", "Zero Skip Cashier", 0, true},
        {"Zero Skip Transaction", "cbxZeroSkipTransaction", "Zero Skip Transaction", 0, true},
        {"Zero Skip Department", "cbxZeroSkipDepartment", "Zero Skip Department", 0, true},
        {"Zero Skip PLU", "cbxZeroSkipPLU", "Zero Skip PLU", 0, true},
        {"Zero Skip Hourly", "cbxZeroSkipHourly", "Zero Skip Hourly", 0, true},
        {"Zero Skip Daily Net", "cbxZeroSkipDailyNet", "Zero Skip Daily Net", 0, true},
        {"UPC Price Shift Mgr", "cbxUPCPriceShiftMgr", "UPC Price Shift Mgr", 0, true},
        {"UPC Price Shift Auto", "cbxUPCPriceShiftAuto", "UPC Price Shift Manual", 0, true},
        {"Return Timing", "cbxReturnTiming", "Return Timing By One Rcpt", 0, true},
        {"No Sale In Reg", "cbxNoSaleInReg", "No Sale In Reg Mode", 0, true},
        {"Final In Reg If St 0", "cbxFinalInRegIfSt0", "Final In Reg If Sbtl 0", 0, true},
        {"Print PBLU Item On Slip", "cbxPrintPBLUItemOnSlip", "Print PBLU Item On Slip", 0, true},
        {"Check Cashing VP Comp", "cbxCheckCashingVPComp", "Check Cashing VP Comp", 0, true},
        {"RA VP Compuls", "cbxRAVPCompuls", "RA VP Compulsory", 0, true},
        {"PO VP Compuls", "cbxPOVPCompuls", "PO VP Compulsory", 0, true},
        {"Print Birthday", "cbxPrintBirthday", "Print Birthday", 0, true},
        {"Graphic Footer On Rcpt", "cbxGraphicFooterOnRcpt", "Graphic Footer On Rcpt", 0, true},
        {"Learning Func UPC", "cbxLearningFuncUPC", "Learning Func UPC", 0, true},
        {"Price Change In Reg", "cbxPriceChangeInReg", "Price Change In Reg", 0, true},
        {"Price Shift On Rcpt", "cbxPriceShiftOnRcpt", "Price Shift On Rcpt", 0, true},
        {"EAN8 Code 200 As PLU", "cbxEAN8Code200AsPLU", "EAN8 Code 200 As PLU", 0, true},
        {"Price Entry ISBN or ISSN", "cbxPriceEntryISBNorISSN", "Price Entry ISBN or ISSN", 0, true},
        {"Slip Initial Feed", "cbxSlipInitialFeed", "Slip Initial Feed", 3, false},
        {"Slip Max Line", "cbxSlipMaxLine", "Slip Max Line", 2, false},
        {"Num Valid Print", "cbxNumValidPrint", "Num Valid Print", 1, false},
        {"PGM1 Secret Code", "cbxPGM1SecretCode", "PGM1 Secret Code", 4, false},
        {"Area 1 Secret Code", "cbxArea1SecretCode", "Area 1 Secret Code", 4, false},
        {"Area 2 Secret Code", "cbxArea2SecretCode", "Area 2 Secret Code", 4, false},
        {"Till Timer", "cbxTillTimer", "Till Timer", 3, false},
        {"Hourly Report Start Time", "cbxHourlyReportStartTime", "Hourly Report Start Time", 0, false},
        {"UPC Record Delete", "cbxUPCRecordDelete", "UPC Record Delete", 2, false},

    };
    return controls;
}

namespace {

// Check boxes two a row; labelled lists and edits one a row of 28.
constexpr TFormMetrics kOptionMetrics{.labelWidth = 110,
                                      .labelGap = 5,
                                      .labelDrop = 2,
                                      .labelHeight = 16,
                                      .controlHeight = 22,
                                      .checkHeight = 20,
                                      .editWidth = 70,
                                      .listWidth = 150,
                                      .checkWidth = 225,
                                      .buddies = true};
// Replaces the label width of 110 from kOptionMetrics in the Preset dialog, whose edits have
// longer captions such as "Hourly Report Start Time".
constexpr int kPresetLabelWidth = 150;

// Reads a field as a list index. No table, a closed table, a missing field and a null all give 0,
// so the list then shows its first item and not an empty selection. On OK that 0 is written, which
// turns a null into a real value.
int IndexOf(TTable* table, const char* field) {
    if (!table || !table->Active())
        return 0;
    // FindField is used because its result can be tested for null, so a field the table lacks is
    // tolerated when showing.
    const TField* f = table->FindField(field);
    return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
}

// Shows the value as the list's item; a value without an item selects none.
void ShowIndex(QComboBox* list, int value) {
    // An index of -1 clears the selection of a QComboBox. A stored 5 in the list of five baud
    // rates, whose last index is 4, therefore shows nothing, and the OK handlers take -1 as a sign
    // to leave the field alone.
    list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
}

// Makes the current row writable before a field is set. A row already being edited or inserted is
// left as it is, so changes pending in it are kept. A null or closed table is ignored.
void EnsureEditing(TTable* table) {
    if (table && table->Active() && table->State() == dsBrowse)
        table->Edit();
}

} // namespace

// ---- SRV Parameters ------------------------------------------------------------------------

TFrmEcrPrgSharp450SrvParameter::TFrmEcrPrgSharp450SrvParameter(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp450SrvParameter");
    setWindowTitle("SRV Parameters");
    resize(760, 620);
    nbkOptions = new QTabWidget(this);
    nbkOptions->setObjectName("nbkOptions");
    nbkOptions->setGeometry(8, 8, 744, 560);
    // Created without a parent because addTab hands them to the tab widget, which then owns and
    // deletes them.
    QWidget* pages[2] = {new QWidget, new QWidget};
    // The tabs are added in the order of the array, so a page value of 0 in the table means the
    // first tab.
    nbkOptions->addTab(pages[0], "901-912");
    nbkOptions->addTab(pages[1], "913-981");
    // Check boxes and lists are counted for each page separately, since both pages fill their own
    // columns from the top.
    int checks[2] = {0, 0};
    int lists[2] = {0, 0};
    for (const TSharp450OptionControl& c : Sharp450SrvControls()) {
        QWidget* page = pages[c.page];
        // The absence of items is the only mark of a check box; there is no separate flag as in
        // the Preset table.
        if (c.items.empty()) {
            // Check boxes fill two columns row by row. The sixth on a page has n = 5 and stands at
            // x = 8 + 230 = 238, y = 8 + 2 * 22 = 52.
            const int n = checks[c.page]++;
            CheckBoxes.push_back(FormCheck(page, kOptionMetrics, c.control, c.caption, c.field,
                                           8 + (n % 2) * 230, 8 + (n / 2) * 22));
            continue;
        }
        // Lists go in one column at x = 470, just right of the check boxes, whose second column
        // ends at 238 + 225 = 463. The fourth list on a page has n = 3 and y = 8 + 3 * 28 = 92.
        const int n = lists[c.page]++;
        Lists.push_back(LabelledList(page, kOptionMetrics, c.control, c.caption,
                                     {c.items.begin(), c.items.end()}, 470, 8 + n * 28));
        // Added in step with Lists, so the same index gives a list and its field. Loading and
        // storing both depend on this, and a list made elsewhere would need its own entry here.
        listFields_.push_back(c.field);
    }
}

void TFrmEcrPrgSharp450SrvParameter::FormActivate() {
    // The base activation comes first because it opens the row that the lists are read from. In an
    // empty table that is a new row, whose null fields show as the first items.
    TFrmEcrPrgMntCtrl::FormActivate();
    // The dialog opens on the first tab, whichever was in front when it was last used.
    nbkOptions->setCurrentIndex(0);
    // Lists are not tied to a field, so each activation has to fill them again; otherwise they
    // would show the choices of the previous use.
    for (std::size_t i = 0; i < Lists.size(); ++i)
        ShowIndex(Lists[i], IndexOf(tblToUse, listFields_[i]));
}

void TFrmEcrPrgSharp450SrvParameter::btnOKClick(QObject* sender) {
    // Without an open table there is nothing to store, but the base handler below still runs so
    // that the dialog can finish.
    if (tblToUse && tblToUse->Active()) {
        // Needed even if the user changed nothing else, because the row may still be in browse
        // state and setting a field requires edit state.
        EnsureEditing(tblToUse);
        // A list without a selection shows a value outside its choices: it stays.
        for (std::size_t i = 0; i < Lists.size(); ++i)
            if (Lists[i]->currentIndex() >= 0)
                tblToUse->FieldByName(listFields_[i]).SetAsInteger(Lists[i]->currentIndex());
    }
    // Comes last: the list values have to be in the row before the base handler completes the
    // dialog.
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

// ---- Preset --------------------------------------------------------------------------------

TFrmEcrPrgSharp450Preset::TFrmEcrPrgSharp450Preset(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp450Preset");
    setWindowTitle("Preset");
    resize(720, 560);
    // Separate counters for the two kinds of control, which stand in different columns with
    // different row heights.
    int checks = 0;
    int edits = 0;
    for (const TSharp450PresetControl& c : Sharp450PresetControls()) {
        // The flag decides here, unlike in the SRV dialog, because an entry without items could
        // otherwise be an edit as well.
        if (c.checkBox) {
            // The same two-column grid as in the SRV dialog: the fourth box (checks = 3) stands at
            // x = 238, y = 8 + 1 * 22 = 30.
            CheckBoxes.push_back(FormCheck(this, kOptionMetrics, c.control, c.caption, c.field,
                                           8 + (checks % 2) * 230, 8 + (checks / 2) * 22));
            ++checks;
            continue;
        }
        // Edits stand in one column to the right of the check boxes, 28 apart. The wider label is
        // passed explicitly so that the shared metrics stay unchanged for the other dialog.
        Edits.push_back(LabelledEdit(this, kOptionMetrics, c.control, c.caption, c.field, c.maxLength, 475,
                                     8 + edits * 28, 0, kPresetLabelWidth));
        ++edits;
    }
    // Placed after the loop so that it follows the last edit: with nine edits it stands at y = 8 +
    // 9 * 28 = 260 and moves down by itself when another is added. It is the one control here that
    // needs code for loading and storing.
    cbxHourlyReportMemType =
        LabelledList(this, kOptionMetrics, "cbxHourlyReportMemType", "Hourly Report Mem Type",
                     {"30 Min", "60 Min"}, 475, 8 + edits * 28, 80, kPresetLabelWidth);
}

void TFrmEcrPrgSharp450Preset::FormActivate() {
    // As in the SRV dialog, the row has to be open before the list can be set from it.
    TFrmEcrPrgMntCtrl::FormActivate();
    // A stored 0 shows "30 Min" and 1 shows "60 Min". A value of 2 or more selects nothing, and a
    // null shows "30 Min".
    ShowIndex(cbxHourlyReportMemType, IndexOf(tblToUse, "Hourly Report Mem Type"));
}

void TFrmEcrPrgSharp450Preset::btnOKClick(QObject* sender) {
    // With nothing chosen (a received value the list does not offer) the value
    // stays, so that it is sent back as the register sent it.
    if (tblToUse && tblToUse->Active() && cbxHourlyReportMemType->currentIndex() >= 0) {
        // Only reached when there is a choice to store, so an unselected list does not put the row
        // into edit state by itself.
        EnsureEditing(tblToUse);
        // Stores the index and not the minutes: "60 Min" is written as 1.
        tblToUse->FieldByName("Hourly Report Mem Type").SetAsInteger(cbxHourlyReportMemType->currentIndex());
    }
    // Called in all cases, also when the list was skipped, because the edits and check boxes still
    // depend on the base handler.
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

// ---- Tax quantity and slip texts -----------------------------------------------------------

TFrmEcrPrgSharp450TaxQuantity::TFrmEcrPrgSharp450TaxQuantity(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp450TaxQuantity");
    setWindowTitle("Tax Quantity");
    resize(320, 100);
    // One description goes in, so front() takes the single edit that was made. With an empty list
    // front() would be undefined. The member keeps a plain pointer to the edit.
    edtDougnutTax = AddSharp450Edits(*this, {{"Dougnut Tax", "Doughnut Tax Quantity", 2}}).front();
}

TFrmEcrPrgSharp450SlipLogoText::TFrmEcrPrgSharp450SlipLogoText(QWidget* owner)
    : TSharp450EditsForm(owner, "FrmEcrPrgSharp450SlipLogoText", "Slip Logo Text",
                         {{"Logo 1", "Logo 1"}, {"Logo 2", "Logo 2"}, {"Logo 3", "Logo 3"}}, {360, 160}) {}

// Each string repeats the class name in the template argument. The compiler does not compare the
// two, so renaming a class means changing both.
void RegisterSharp450OptionForms() {
    RegisterMntFormClass<TFrmEcrPrgSharp450SrvParameter>("TFrmEcrPrgSharp450SrvParameter");
    RegisterMntFormClass<TFrmEcrPrgSharp450Preset>("TFrmEcrPrgSharp450Preset");
    RegisterMntFormClass<TFrmEcrPrgSharp450TaxQuantity>("TFrmEcrPrgSharp450TaxQuantity");
    RegisterMntFormClass<TFrmEcrPrgSharp450SlipLogoText>("TFrmEcrPrgSharp450SlipLogoText");
}

} // namespace ecr
