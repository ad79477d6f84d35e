/*
 * Builds a tabbed form of service parameters from tables that describe one control per entry, and
 * moves the list choices to and from integer fields. The tables give the kind of control, its
 * field, its caption and its choices; the constructor turns them into grids and records each list
 * in lists_. Check boxes and the one edit are bound to their fields, while lists are shown on
 * activation and stored on OK. The carrier wait list depends on the transmission speed list, so
 * its texts are refilled whenever the speed changes and before its own value is shown.
 */
#include "models/sharp750/forms/EcrPrgSharp750SrvFm.h"

#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QGridLayout>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace ecr {

namespace {

using TSrvControl = TFrmEcrPrgSharp750Srv::TSrvControl;

// Taken from the shared row so that the choices first placed in the wait list and those restored
// for speed index 0 are the same text.
constexpr const char* kWait480 = kSrnCarrierOffWaitRow.items;
// The wait choices for speed index 1. The field stores the position and not the time, so the same
// stored number reads differently under another speed.
constexpr const char* kWait1M = "1.6 msec|3.2 msec|4.8 msec|6.4 msec";
// The constructor recognises the two linked lists by these field names. Taking them from the
// shared rows keeps the comparison right if a field is renamed there.
constexpr const char* kSpeedField = kSrnTransSpeedRow.field;
constexpr const char* kWaitField = kSrnCarrierOffWaitRow.field;

// An entry holds the kind, the field, the caption and the choices; without a caption the field
// name is shown. C is a check box, L a list, P a heading without data and E an edit. The choices
// are parted by "|" and their position is the stored number: in "LB|KG", KG is 1. New choices
// therefore belong at the end, since one put in the middle would shift the meaning of stored
// values. The order of entries is the order on the page, down each column.
const std::vector<TSrvControl> kPage1 = {
    {'L', "Rounding System", "Rounding", "Normal|Singapole"},
    {'L', "Tab Setting", nullptr, "0.0|0.00|0.000"},
    {'C', "InLine System"},
    {'L', "IR Baud Rate", nullptr, "2400|4800|9600|19200|38400|57600|115200"},
    {'L', "Symbol Of Scale Entry", "Scale Symbol", "LB|KG"},
    {'L', "Scale Entry System", "Scale System", "Manual|Automatic"},
    {'C', "Tare Allowed"},
    {'L', "Unit Weight For Scale", "Scale Weight", "2id(3id)+2dd|1id(2id)+3dd"},
    {'P', "", "Print:"},
    {'C', "Printing Of Date", "Date"},
    {'C', "Printing Of Consec Num", "Consec Num"},
    {'C', "Tax 4 Subttl Print On XZ", "Tax 4 Sbtl On XZ"},
    {'C', "Gross Refund Tax 4 Prn XZ", "Gross Tax 4 On XZ"},
    {'C', "Net Tax 4 Print On XZ", "Net Tax 4 On XZ"},
    {'C', "Tax Print When 0 Taxable", "Tax If 0 Taxable"},
    {'C', "Tax Print When Tax Is 0", "Tax If Tax Is 0"},
    {'C', "Print Dept And PLU Code"},
    {'L', "Entry Makes PLU Stk Neg", "PLU Stock Neg", "Allow Always|Allow If Error|Inhibited"},
    {'C', "Hash Dept Setting"},
    {'L', "Split Price Count", "Split Price Counter", "Quantity|Package"},
    {'L', "Multiplication Entry", "Multiplication", "Multiplication|Split Pricing|FF Seq+Split Price"},
    {'C', "Presetting Consec Num"},
    {'C', "Fractional Quantity"},
    {'C', "Minus Dept PLU"},
    {'C', "GT1 On Z"},
    {'C', "GT2 On Z"},
    {'C', "GT3 On Z"},
    {'C', "GT1 On X"},
    {'C', "GT2 On X"},
    {'C', "GT3 On X"},
    {'C', "Void Mode Trns To Hourly"},
    {'C', "Reset Consec Num In Z1"},
    {'L', "Printing Of XZ Report", "Print XZ Report", "Rcpt & Journal|Journal Only"},
    {'C', "Z1 Resets GT"},
    {'C', "Print Train GT On X"},
    {'C', "Print Train GT On Z"},
    {'C', "Print Data On PLU Reset", "Print Data On PLU Z"},
    {'C', "Print Void Ttls On Z1"},
    {'C', "Print Void Ttls On Z2"},
    {'C', "Drawer Open Srvr On Off", "Drwr Open On Srvr In/Out"},
    {'L', "Server Entry System", "Server Entry", "Stay Down|Auto Sign Off"},
    {'L', "Fraction Treatment", "Fractions", "Round Off|Round Up|Round Down"},
    {'L', "Receipt Slip Header Fmt", "Slip Header", "Format 1|Format 2|Format 3"},
    {'L', "Data Print Format", "Date Format", "M / D / Y|D / M / Y|Y / M / D"},
    {'L', "Time System", nullptr, "12 Hour|24 Hour"},
    {'L', "After Transaction Receipt", "Trans Rcpt", "Total Only|Detail"},
    {'C', "Copy Receipt Function"},
    {'L', "Footer Print Control", "Footer Print", "All Receipts|On Select Key"},
    {'L', "Stamp Logo Msg Control", "Stamp Logo",
     "3 Line Hdr|Logo Only|Logo & 3 Line Ftr|6 Line Hdr|3 Line Hdr & Ftr"},
};

// Choice order follows the stored number and not the wording of the field: "GLU PBLU System"
// stores 0 for PBLU and 1 for GLU.
const std::vector<TSrvControl> kPage2 = {
    {'C', "Printing Of Subtotal", "Print Subtotal"},
    {'C', "Printing Of MDSE Subtotal", "Print MDSE Sbttl"},
    {'C', "Escape Compuls Bill Oper", "Esc Compuls Bill"},
    {'L', "Lock Error Buzzer", "Error Buzzer", "For 2 Seconds|Constant"},
    {'C', "Buffered Keyboard", "Buffered Keybd"},
    {'C', "Drawer Close Compulsory", "Compuls Drwr Close"},
    {'L', "Error System", nullptr, "All Lock Error|Misoperation"},
    {'C', "Key Touch Sound"},
    {'C', "Receipt At No Sale"},
    {'C', "No Sale Key Separation", "Separate No Sale Key"},
    {'C', "Tax Delete"},
    {'C', "No Sale After Non Add"},
    {'L', "Machine Lock Receipt", "Machine Lck Rcpt", "UnLocked by CL key|Enforce paper replacement"},
    {'C', "Void Mode"},
    {'C', "Non Add Code Compulsory", "Compuls Non Add"},
    {'C', "Manual Tax"},
    {'C', "Check Cashing"},
    {'C', "Non Add Code Entry"},
    {'L', "Amount Symbol", "Amt Symbol", "$|*|(Space)"},
    {'L', "PO System", nullptr, "Mixed Entry|Cash Only Entry"},
    {'C', "Paper Near End Check", "Paper End Check"},
    {'L', "Num Of Sbtl Disc Per Trns", "Discounts Per Trns", "Any Number|Only Once"},
    {'L', "RA System", nullptr, "Mixed Entry|Cash Only Entry"},
    {'L', "Action On Text Overlap", "If Text Overlap", "Truncate Text|2-Line Print"},
    {'C', "Finalize By Charge"},
    {'C', "Neg Merchandise Sbtl", "Neg MDSE Sbtl"},
    {'C', "Compuls Sbtl Before Tend"},
    {'C', "Compuls Sbtl Bfr Non Tend"},
    {'C', "Print Coupon PLU On XZ"},
    {'C', "Print Check Change On XZ"},
    {'C', "Print Net Sales Sbtl XZ"},
    {'C', "Print Tax 1 Sbtl XZ"},
    {'C', "Print Tax 1 Gross XZ"},
    {'C', "Print Tax 1 Net XZ"},
    {'C', "Print Tax 2 Sbtl XZ"},
    {'C', "Print Tax 2 Gross XZ"},
    {'C', "Print Tax 2 Net XZ"},
    {'C', "Print Tax 3 Sbtl XZ"},
    {'C', "Print Tax 3 Gross XZ"},
    {'C', "Print Tax 3 Net XZ"},
    {'C', "Print Total Tax On XZ"},
    {'C', "Print Gross Man Tax XZ"},
    {'C', "Print Net Man Tax XZ"},
    {'C', "Print Text For Assoc PLU"},
    {'C', "Direct Non Tend Finalize"},
    {'L', "Output Combo Meal To KP", "PLU To KP", "By Assoc PLU|Set PLUs KP"},
    {'C', "Print Red If 0 PLU Price"},
    {'C', "Fract For Non Scale PLU"},
    {'C', "KP Recap"},
    {'C', "Print PLU on KP in Dbl"},
    {'C', "Tip Paid Incl Cash Tip"},
    {'C', "Clear Tip Ttl On Servr Z1"},
    {'C', "Print Tip Ttl On Srvr Rpt"},
    {'L', "GLU PBLU System", "GLU / PBLU", "PBLU|GLU"},
    {'C', "GLU PBLU Code Entry Compu", "GLU Code Compuls"},
    {'C', "Check Srvr Num On GC"},
    {'L', "GC num System", "GC Number", "Auto Generation|Manual"},
    {'C', "PB Entry Compulsory"},
    {'C', "Print Amt If 0 PLU Price"},
    {'C', "Conversion Printing Sbtl"},
    {'L', "Foreign Curr Format", "Foreign Curr", "Dec Dig Printed|Omit Dig < Tab"},
};

// This page alone holds the linked speed and wait lists and the edit. For the edit, the last text
// is not a set of choices but a regular expression, here allowing up to two digits or nothing.
const std::vector<TSrvControl> kPage3 = {
    {'C', "Back Up Master Exists"},
    {'C', "System Report In Backup", "System Rpt In Backup"},
    {'L', "Broadcast Comm", nullptr, "Exist|Nothing"},
    {'C', "Program At Satelite"},
    {'L', "Register Is", nullptr, "Stand Alone|Satellite|Master|Back Up Master"},
    {'L', "GLU System", nullptr, "Centralized|Individual"},
    {'L', "Drive Thru System", "Drive Thru", "Centralized|Individual"},
    {'C', "Compulsory Drive Thru", "Compuls Drive Thru"},
    kSrnTransSpeedRow,
    kSrnCarrierOffWaitRow,
    {'E', "Record Num TLog", "Rec Num TLog", "[0-9]{0,2}"},
    {'C', "TLog Enabled"},
    {'L', "Polling Cycle", nullptr, "0 Sec|1 Sec|2 Sec|3 Sec|4 Sec|5 Sec|6 Sec|7 Sec|8 Sec|9 Sec"},
    {'C', "Lock After Daily Net Z", "Lock After Daily Z"},
    {'C', "Lock After Trans Z"},
    {'C', "Various Indiv Reset"},
    {'L', "Rpt Print When Consol Dly", "Rpt If Consol Dly", "Indiv & Consol|Consolidation|Individuals"},
    {'C', "Reset If Server Signed On", "Z If Server Signed On"},
    {'C', "Reset In Open Store", "Z In Open Store"},
    {'L', "Print Last Void On KP", "Last Void On KP", "Both Printed|Aren't Printed"},
    {'L', "Print Past Void On KP", "Past Void On KP", "Both Printed|Aren't Printed"},
    {'C', "Send Refund Data To KP", "Refund To KP"},
    {'C', "Open Close Store StndAlon", "Stnd Aln Open/Cls Store"},
    {'C', "Send AT With Open Store", "Send AT On Open Store"},
    {'C', "Send AT With Close Store", "Send AT On Close Store"},
    {'C', "Reverse OnLine Channel"},
    {'C', "Print PLU On Bill If 0"},
    {'C', "Print Assoc PLU On Bill"},
    {'L', "Compuls Bill Print System", "Compuls Bill Print", "Accor To Media|Every Entry|PB Entry"},
    {'L', "KP Print Format Final", "KP Print Finalize", "Simple|Detail"},
    {'L', "When Closed File Full", "If Closed File Full", "Inhibited|Continue"},
    {'C', "Tax Amount On Screen"},
};

// "Tare Allowed" -> "TareAllowed".
QString ControlName(const char* prefix, const char* field) {
    // Drops everything but letters and digits, so the tab caption "901-912" with the prefix "pg"
    // gives pg901912.
    QString s = QString::fromLatin1(field);
    s.remove(QRegularExpression("[^A-Za-z0-9]"));
    return QString::fromLatin1(prefix) + s;
}

} // namespace

// The argument is the index in the speed list, not a rate. An index other than 0 or 1, including
// -1 for no selection, has no texts and leaves the wait list empty.
QStringList TFrmEcrPrgSharp750Srv::CarrierWaitTexts(int speed) {
    if (speed == 0)
        return QString::fromLatin1(kWait480).split('|');
    if (speed == 1)
        return QString::fromLatin1(kWait1M).split('|');
    return {};
}

// The standard form: three pages in 4, 4 and 3 columns, passed to the general constructor together
// with the object name and the prefix for check box names.
TFrmEcrPrgSharp750Srv::TFrmEcrPrgSharp750Srv(QWidget* owner)
    : TFrmEcrPrgSharp750Srv(owner, "FrmEcrPrgSharp750Srv",
                            {{"901-912", &kPage1, 4}, {"913-919", &kPage2, 4}, {"920-981", &kPage3, 3}},
                            "chk") {}

// Builds the form from any set of pages. Between them the pages must contain the speed row and the
// wait row, because the signal connection, the activation and the speed handler use both lists
// without testing for them.
TFrmEcrPrgSharp750Srv::TFrmEcrPrgSharp750Srv(QWidget* owner, const char* objectName,
                                             const std::vector<TSrvPage>& pages, const char* checkPrefix)
    : TFrmEcrPrgMntCtrl(owner) {
    setObjectName(objectName);
    setWindowTitle("SRV Parameters");
    resize(666, 453);
    nbkOptions = new QTabWidget(this);
    nbkOptions->setObjectName("nbkOptions");
    nbkOptions->setGeometry(0, 0, 665, 392);

    for (const TSrvPage& p : pages) {
        auto* page = new QWidget;
        page->setObjectName(ControlName("pg", p.caption));
        nbkOptions->addTab(page, p.caption);
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(6, 6, 6, 6);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(1);
        const int n = static_cast<int>(p.controls->size());
        // Rounds up so that the last column may be short: 32 entries in 3 columns give (32 + 2) /
        // 3 = 11 rows, filled as 11, 11 and 10.
        const int rows = (n + p.columns - 1) / p.columns;
        for (int i = 0; i < n; ++i) {
            const TSrvControl& c = (*p.controls)[static_cast<size_t>(i)];
            // Entries run down a column before moving right. An entry uses two grid columns, one
            // for the label and one for the control, hence the factor 2: with 11 rows, entry 12
            // counted from 0 lands in row 1, grid column 2.
            const int row = i % rows;
            const int col = 2 * (i / rows);
            const QString caption = QString::fromLatin1(c.caption ? c.caption : c.field);
            switch (c.kind) {
            case 'C': {
                auto* box = new ui::TDBCheckBox(page);
                box->setObjectName(ControlName(checkPrefix, c.field));
                box->setText(caption);
                box->SetDataField(c.field);
                // Spans both grid columns, as a check box carries its own caption.
                grid->addWidget(box, row, col, 1, 2);
                break;
            }
            case 'P': {
                auto* label = new QLabel(caption, page);
                label->setObjectName("lblPrint");
                grid->addWidget(label, row, col, 1, 2);
                break;
            }
            case 'E': {
                // The label and edit are kept in fixed members under fixed names, so a form has
                // room for one entry of this kind.
                lblRecordNumTLog = new QLabel(caption, page);
                lblRecordNumTLog->setObjectName("lblRecordNumTLog");
                edtRecordNumTLog = new ui::TDBEdit(page);
                edtRecordNumTLog->setObjectName("edtRecordNumTLog");
                edtRecordNumTLog->SetDataField(c.field);
                // The digits the field takes (its own binding sets no length).
                if (c.items)
                    edtRecordNumTLog->setValidator(
                        new QRegularExpressionValidator(QRegularExpression(c.items), edtRecordNumTLog));
                grid->addWidget(lblRecordNumTLog, row, col);
                grid->addWidget(edtRecordNumTLog, row, col + 1);
                break;
            }
            // Lists, and any kind not handled above, end up here and need their choices in the
            // entry.
            default: {
                auto* label = new QLabel(caption, page);
                label->setObjectName(ControlName("lbl", c.field));
                auto* list = new QComboBox(page);
                list->setObjectName(ControlName("cbx", c.field));
                list->setEditable(false);
                list->addItems(QString::fromLatin1(c.items).split('|'));
                grid->addWidget(label, row, col);
                grid->addWidget(list, row, col + 1);
                // Registers the list for showing and storing. The two linked lists are registered
                // too and are also remembered by name below.
                lists_.push_back({list, c.field});
                // Compares the text and not the pointers, since equal names need not share an
                // address.
                if (std::string(c.field) == kSpeedField)
                    cbxSRNTransSpeed = list;
                else if (std::string(c.field) == kWaitField)
                    cbxSRNCarrierOffWait = list;
                break;
            }
            }
        }
        // The empty row after the last one takes all spare height, which keeps the controls packed
        // at the top of the page.
        grid->setRowStretch(rows, 1);
    }
    // Connected after all pages are built. Filling the lists changes their index, and a connection
    // made earlier could call the handler before the wait list exists.
    ui::ConnectGuarded(cbxSRNTransSpeed, &QComboBox::currentIndexChanged, this,
                       [this] { cbxSRNTransSpeedChange(); });
}

// Replaces the texts without letting the wait list announce the index changes that clearing and
// adding cause. The list ends on its first item, or on none when there are no texts, so callers
// must set the wanted index afterwards.
void TFrmEcrPrgSharp750Srv::FillWaitList(int speed) {
    const QSignalBlocker block(cbxSRNCarrierOffWait);
    cbxSRNCarrierOffWait->clear();
    cbxSRNCarrierOffWait->addItems(CarrierWaitTexts(speed));
}

// Keeps the position of the wait and lets its text change: index 2 becomes "4.8 msec" when the
// speed moves to index 1. The index is read before the refill, which would lose it. If the new
// list is too short, nothing is selected, and OK then leaves the stored wait alone.
void TFrmEcrPrgSharp750Srv::cbxSRNTransSpeedChange() {
    const int wait = cbxSRNCarrierOffWait->currentIndex();
    FillWaitList(cbxSRNTransSpeed->currentIndex());
    cbxSRNCarrierOffWait->setCurrentIndex(wait < cbxSRNCarrierOffWait->count() ? wait : -1);
}

// Shows the record's values in the lists, starting from the first tab. Without an open table the
// lists stay as they were.
void TFrmEcrPrgSharp750Srv::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    nbkOptions->setCurrentIndex(0);
    if (!tblToUse || !tblToUse->Active())
        return;
    // A stored number outside the choices leaves the list without a selection instead of picking a
    // wrong one: 7 in a list of two shows nothing.
    auto show = [&](QComboBox* list, const std::string& field) {
        const int v = tblToUse->FieldByName(field).AsInteger();
        list->setCurrentIndex(v >= 0 && v < list->count() ? v : -1);
    };
    // The speed first: the wait's texts follow it.
    show(cbxSRNTransSpeed, kSpeedField);
    // Called directly because the speed list signals only a change of index. If the record's speed
    // equals the one already shown, the handler does not run and the wait texts would not be
    // refilled.
    FillWaitList(cbxSRNTransSpeed->currentIndex());
    // The wait list is among these and gets its value now that its texts fit the speed. The speed
    // is passed over because it has been shown already.
    for (const TFieldList& l : lists_)
        if (l.list != cbxSRNTransSpeed)
            show(l.list, l.field);
}

// Stores the lists before the base handler completes the OK, as they have no binding of their own.
void TFrmEcrPrgSharp750Srv::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // Setting a field needs a record in edit or insert state, so a merely browsed record is
        // put into edit first and one already being changed is left alone.
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        // A list without a selection shows a value outside its choices: it stays.
        for (const TFieldList& l : lists_)
            if (l.list->currentIndex() >= 0)
                tblToUse->FieldByName(l.field).SetAsInteger(l.list->currentIndex());
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

} // namespace ecr
