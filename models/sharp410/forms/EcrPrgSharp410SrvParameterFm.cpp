/*
 * Builds the two pages of SRV parameters from constant tables of lists and checks, using one
 * lambda for both pages. Check boxes are created with their column name, while each combo is
 * remembered in Lists together with its column. FormActivate walks Lists to load the combos from
 * the record, and btnOKClick walks it again to store them before the base class handles OK. A new
 * parameter therefore needs just a table row, as long as the page still has room for it.
 */
#include "models/sharp410/forms/EcrPrgSharp410SrvParameterFm.h"

#include "models/sharp410/forms/Sharp410FormKit.h"
#include "platform/db/Table.h"
#include "platform/ui/QtText.h"

#include <cctype>

namespace ecr {

using namespace sharp410;

namespace {

// One combo box. The caption is for display and may be reworded, but the column must match the
// table's field name, and the control's object name is derived from it.
struct TList {
    const char* caption;
    const char* column;
    // The order of the entries carries the meaning, since the position is what gets stored: under
    // "Rounding System", "Normal" is 0 and "Singapore" is 1. Add new entries at the end, because
    // inserting one would change what existing records mean. Entries may share a text, as the
    // second and fourth of "Scale Weight Unit" do, and still be different values.
    std::vector<std::string> entries;
};

// One check box. Rows whose caption equals the field name leave the column null; rewording such a
// caption would also change the field it refers to, so give the column explicitly when you do.
struct TCheck {
    const char* caption;
    const char* column; // nullptr: the caption
};

// clang-format off
const std::vector<TList> kPage1Lists = {
    {"Tax System", "Tax System", {"Auto Tax 1-4 & Manual Tax", "Canadian Tax (Type 1 to Type 10)", "Canadian Tax (Type II: VAT on VAT)"}},
    {"Rounding", "Rounding System", {"Normal", "Singapore"}},
    {"Tab Setting", "Tab Setting", {"0", "0.0", "0.00", "0.000"}},
    {"IR Baud Rate", "IR Baud Rate", {"9600", "19200"}},
    {"Food Stamp", "Food Stamp System", {"No FoodStamps", "Tax Not Payable", "Tax Payable", "Tax Forgiveness"}},
    {"Tax 1 And 2", "Tax 1 2 Method", {"Tax On Tax", "Tax On Base"}},
    {"Tax 3 Method", "Tax 3 Method", {"VAT", "Tax On Tax (PST)", "Tax On Base (PST)", "Add On Tax"}},
    {"Tax 4 Method", "Tax 4 Method", {"VAT", "Add On Tax"}},
    {"Multiplication", "Multiplication Entry", {"Multiplication", "Successive", "Split Pricing"}},
    {"Server Auto Sign Off", "Auto Sign Off", {"No (After Z1 only)", "Yes (Everytime)"}},
    {"Fractions", "Fraction Treatment", {"Round Off", "Round Up", "Disregarding"}},
    {"Date Format", "Date Print Format", {"Month/Day/Year", "Day/Month/Year", "Year/Month/Day"}},
    {"Time System", "Time System", {"12 Hour", "24 Hour"}},
    {"Rcpt After Trans", "After Transaction Receipt", {"Total Only", "Detail"}},
    {"Footer Print", "Footer Print Control", {"All Receipts", "On Select Key"}},
    {"Logo", "Stamp Logo Msg Control", {"3 Line Hdr", "Graphic Only", "Graphic & 3 Line Ftr", "6 Line Hdr", "Graphic &3 Line Hdr", "3 Line Hdr & Ftr"}},
    {"Split Price", "Split Pricing", {"Quantity", "Package"}},
    {"Print XZ Report", "Printing Of XZ Report", {"Rcpt & Journal", "Journal Only"}},
    {"Scale Symbol", "Scale Symbol", {"LB", "KG"}},
    {"Unit of Wt.", "Scale Weight Unit", {"2ID (3ID) + 2DD", "1ID(2ID) + 3DD", "2ID(3ID) + 2DD", "1ID(2ID) + 3DD"}},
    {"Tare Entry", "Tare Entry", {"Disallowed", "Allowed"}},
    {"Negative PLU ", "Negative Stock PLU", {"Allowed unconditionally", "Operation allowed despite error", "Inhibited"}},
    {"CCD Compulsory", "CCD Compulsory", {"Non Compulsory", "For Individual Cashier", "For All Cashiers"}},
};

// Shown on the second tab, "913-981". The order of the rows sets just the place on the page,
// unlike the order of the entries within a row.
const std::vector<TList> kPage2Lists = {
    {"PBLU Code", "PBLU Num System", {"Auto Generation", "Manual"}},
    {"Foreign Curr", "Foreign Curr Format", {"Not", "Omit Dig < Tab"}},
    {"Error Buzzer", "Lock Error Buzzer", {"For 2 Seconds", "Constant"}},
    {"Error System", "Error System", {"All Lock Error", "Misoperation"}},
    {"If Text Overlap", "Action On Text Overlap", {"Truncate Text", "2-Line Print"}},
    {"Total VP", "Content Of Total VP", {"Total Amt", "Tendered Amt"}},
    {"Compuls Slip Print", "Compuls Slip Print System", {"According To Media Preset", "Compulsory for Every Entry", "Compulsory for PB Entry"}},
    {"VP Message", "VP Message On Slip", {"Check Only", "Check & Charge"}},
    {"Taxable Status PLU", "Tax Status If New PLU", {"Acording to Assc Dpt", "Non-taxable"}},
    {"ST(-) ST(%)", "ST Repeat", {"Unlimited", "Once Only"}},
};

// The order of the rows is the order on the page, downwards and then to the next column. Captions
// that differ from the field name are grouped at the end of the table.
const std::vector<TCheck> kPage1Checks = {
    {"GST EXPT On XZ", nullptr}, {"Hash Dept Setting", nullptr}, {"Presetting Consec Num", nullptr},
    {"Fractional Quantity", nullptr}, {"Minus Dept PLU", nullptr}, {"GT1 On Z", nullptr}, {"GT2 On Z", nullptr},
    {"GT1 On X", nullptr}, {"GT2 On X", nullptr}, {"GT3 On X", nullptr}, {"Void Mode Trns To Hourly", nullptr},
    {"Reset Consec Num In Z1", nullptr}, {"Z1 Resets GT", nullptr}, {"Print Train GT On X", nullptr},
    {"Print Train GT On Z", nullptr}, {"Print Void Ttls On Z1", nullptr}, {"Print Void Ttls On Z2", nullptr},
    {"Cashier Code Display", nullptr}, {"Copy Receipt Function", nullptr}, {"GT3 On Z", nullptr},
    {"Print PLU Code", nullptr}, {"Bottle Return", nullptr},
    {"Date", "Printing Of Date"}, {"Consec Num", "Printing Of Consec Num"},
    {"Tax 4 Sbtl On XZ", "Tax 4 Subttl Print On XZ"}, {"Gross Tax 4 On XZ", "Gross Refund Tax 4 Prn XZ"},
    {"Net Tax 4 On XZ", "Net Tax 4 Print On XZ"}, {"Tax If 0 Taxable", "Tax Print When 0 Taxable"},
    {"Tax If GST Is VAT", "Tax Print When GST is VAT"}, {"Tax If Tax Is 0", "Tax Print When Tax Is 0"},
    {"Print Data On PLU Z", "Print Data On PLU Reset"}, {"X Rpt before CCD entry", "X Rpt Before CCD"},
    {"X1/Z1 In X2/Z2 Mode", "Area 1 In Area 2"},
};

// The longest of the tables: its checks run into a third column on the page, so look at the layout
// before adding many more.
const std::vector<TCheck> kPage2Checks = {
    {"Finalize By Charge", nullptr}, {"Compuls Sbtl Before Tend", nullptr}, {"Compuls Sbtl Bfr Non Tend", nullptr},
    {"Print Coupon PLU On XZ", nullptr}, {"Print Net Sales Sbtl XZ", nullptr}, {"Print Check Change On XZ", nullptr},
    {"Print Tax 1 Sbtl XZ", nullptr}, {"Print Tax 1 Gross XZ", nullptr}, {"Print Tax 1 Net XZ", nullptr},
    {"Print Tax 2 Sbtl XZ", nullptr}, {"Print Tax 2 Gross XZ", nullptr}, {"Print Tax 2 Net XZ", nullptr},
    {"Print Tax 3 Sbtl XZ", nullptr}, {"Print Tax 3 Gross XZ", nullptr}, {"Print Tax 3 Net XZ", nullptr},
    {"Print Total Tax On XZ", nullptr}, {"Print Gross Man Tax XZ", nullptr}, {"Print Net Man Tax XZ", nullptr},
    {"Direct Non Tend Finalize", nullptr}, {"Check Srvr Num On GC", nullptr}, {"PB Entry Compulsory", nullptr},
    {"Print Amt If 0 PLU Price", nullptr}, {"Conversion Printing Sbtl", nullptr}, {"Key Touch Sound", nullptr},
    {"Receipt At No Sale", nullptr}, {"Tax Delete", nullptr}, {"No Sale After Non Add", nullptr},
    {"Void Mode", nullptr}, {"Manual Tax", nullptr}, {"Check Cashing", nullptr}, {"Non Add Code Entry", nullptr},
    {"Print Slip Logo Text", nullptr}, {"Print PB/NBAL On Slip", nullptr}, {"Print PLU On Bill If 0", nullptr},
    {"Print Tied PLU", nullptr}, {"Dispense Dollar Coins", nullptr}, {"Print Tied PLU On Slip", nullptr},
    {"Stock Function Enabled", nullptr}, {"PLU Price 2 Enabled", nullptr},
    {"Neg MDSE Sbtl", "Neg Merchandise Sbtl"}, {"Frac No Scale PLU/UPC", "Fract For Non Scale PLU"},
    {"Print Subtotal", "Printing Of Subtotal"}, {"Print MDSE Sbttl", "Printing Of MDSE Subtotal"},
    {"Esc Compuls Bill", "Escape Compuls Bill Oper"}, {"Buffered Keybd", "Buffered Keyboard"},
    {"Compuls Drwr Close", "Drawer Close Compulsory"}, {"Separate No Sale Key", "No Sale Key Separation"},
    {"Compuls Non Add", "Non Add Code Compulsory"}, {"Paper End Check", "Paper Near End Check"},
    {"Compuls FS Sbtl Before Tend", "FS Sbtl Before Tend"}, {"Prg Reset In PGM2", "PGM Reset In PGM2"},
    {"Print Header On Slip", "Header On Slip"}, {"Hash Effects Hourly Sales", "Hash Eff Hrly Sales TTl"},
    {"RCPT Separate From RCPT/PO", "RCPT Sep From RCPT_PO Key"},
};
// clang-format on

} // namespace

// Drops spaces and punctuation and keeps upper and lower case: "chk" with "Print PB/NBAL On Slip"
// gives "chkPrintPBNBALOnSlip". Two columns that differ just in the dropped characters would get
// the same name. The cast to unsigned char is needed because isalnum is undefined for negative
// values, which a plain char can hold.
std::string Sharp410ControlName(const std::string& prefix, const std::string& column) {
    std::string name = prefix;
    for (char c : column)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

TFrmEcrPrgSharp410SrvParameter::TFrmEcrPrgSharp410SrvParameter(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp410SrvParameter");
    setWindowTitle("SRV Parameters");
    resize(960, 720);
    nbkOptions = new QTabWidget(this);
    nbkOptions->setObjectName("nbkOptions");
    nbkOptions->setGeometry(4, 4, 952, 660);
    // Adds one tab with its lists stacked at the left and its checks in columns to the right. It
    // captures this because it creates the page inside nbkOptions and appends to the members Lists
    // and Checks, so both vectors hold the controls of the first page before those of the second.
    auto page = [this](const char* title, const std::vector<TList>& lists,
                       const std::vector<TCheck>& checks) {
        auto* p = new QWidget(nbkOptions);
        // The title becomes part of the object name, so the first page is called "pg901-912".
        p->setObjectName(QString("pg") + title);
        nbkOptions->addTab(p, title);
        int y = 6;
        for (const TList& list : lists) {
            Lists.emplace_back(AddCombo(p, Sharp410ControlName("cbx", list.column), list.caption,
                                        list.entries, 6, y, 230, 130),
                               list.column);
            y += kRowHeight;
        }
        int col = 0, row = 0;
        for (const TCheck& check : checks) {
            // The fallback from the null column to the caption is made here, before the control
            // name is built, so the name and the field come from the same text.
            const std::string column = check.column ? check.column : check.caption;
            Checks.push_back(AddCheck(p, Sharp410ControlName("chk", column), check.caption, column,
                                      380 + col * 190, 6 + row * kRowHeight, 185));
            // Starts a new column after 25 checks: the 26th is placed at x = 380 + 190 = 570 in
            // the top row. A fourth column would start at x = 950, at the very edge of the 952
            // wide tab widget, so a page holds 75 checks.
            if (++row == 25) {
                row = 0;
                ++col;
            }
        }
    };
    // The order of these two calls is the order of the tabs, and FormActivate relies on it when it
    // selects index 0.
    page("901-912", kPage1Lists, kPage1Checks);
    page("913-981", kPage2Lists, kPage2Checks);
}

void TFrmEcrPrgSharp410SrvParameter::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    // Done before the table is tested, so the form opens on its first page even when no table is
    // open.
    nbkOptions->setCurrentIndex(0);
    if (!tblToUse || !tblToUse->Active())
        return;
    // Lists covers both pages, so combos on the hidden tab are loaded too. This matters because
    // btnOKClick stores them whether or not their tab was opened.
    for (const auto& [list, column] : Lists)
        ShowCombo(list, *tblToUse, column);
}

// The combos go into the record first and the base handler runs last. Without an open table the
// storing is skipped, but the base handler is still called.
void TFrmEcrPrgSharp410SrvParameter::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active())
        for (const auto& [list, column] : Lists)
            StoreCombo(list, *tblToUse, column);
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

} // namespace ecr
