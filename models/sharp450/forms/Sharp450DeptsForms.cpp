/*
 * Builds the department and date/time edit forms and three printed listings in code. In both forms
 * FormActivate copies record values into controls that are not bound to a field, and btnOKClick
 * copies them back before the base handler runs, so the two methods must cover the same fields
 * with the same index meanings. Check boxes are created with their field name and need no such
 * copying. The listings are laid out once in their constructors with shared helpers, and
 * registration makes all five classes available by name.
 */
#include "models/sharp450/forms/Sharp450DeptsForms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/forms/FormControls.h"
#include "models/sharp450/Sharp450Settings.h"
#include "models/sharp450/forms/Sharp450SettingsForms.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Guard.h"

#include <QLabel>

#include <algorithm>
#include <cstdio>

namespace ecr {

namespace {

// Height of one printed line; listings with several lines step by kLine + 2, or 18.
constexpr double kLine = 16;

constexpr TFormMetrics kMetrics{.labelWidth = 110,
                                .labelGap = 10,
                                .labelDrop = 3,
                                .labelHeight = 16,
                                .controlHeight = 22,
                                .checkHeight = 20,
                                .listWidth = 150,
                                .checkWidth = 160,
                                .buddies = true};

QComboBox* List(QWidget* form, const char* name, const char* label, std::initializer_list<const char*> items,
                int y) {
    // The list takes x 330, the right side of the form, so callers give the row alone.
    return LabelledList(form, kMetrics, name, label, {items.begin(), items.end()}, 330, y);
}

ui::TDBCheckBox* Check(QWidget* form, const char* name, const char* caption, const char* field, int x,
                       int y) {
    return FormCheck(form, kMetrics, name, caption, field, x, y);
}

TQrBand* PageHeader(TFrmEcrPrgMntGrdQr& listing, const std::string& title) {
    TQrReport& rep = listing.QuickRep;
    // The width depends on the page orientation, so a landscape listing must set that before
    // calling this helper.
    const double width = rep.AvailableWidth();
    TQrBand* band = rep.AddBand(TQrBandKind::PageHeader, "PageHeaderBand1");
    band->Height = 36;
    auto* printed = band->Add<TQrSysData>("QRSysData1");
    printed->Data = TQrSysDataType::qrsDateTime;
    printed->SetBounds(0, 0, 230, kLine);
    auto* caption = band->AddLabel("QRLabelTitle", title, 0, 0);
    caption->Font.Size = 14;
    caption->Font.Bold = true;
    caption->Alignment = TQrAlignment::taCenter;
    caption->SetBounds((width - 300) / 2, 0, 300, 26);
    auto* page = band->Add<TQrSysData>("QRSysData2");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Alignment = TQrAlignment::taRightJustify;
    page->SetBounds(width - 60, 0, 60, kLine);
    return band;
}

// A caption and the field's value beside it.
void Labelled(TFrmEcrPrgMntGrdQr& listing, TQrBand* band, const std::string& caption,
              const std::string& field, double left, double top, double captionWidth, double valueWidth) {
    // Component names are made from the field name, so a field should appear once per listing.
    // SetBounds replaces the 0, 0 position given at creation.
    band->AddLabel("QRLabel" + field, caption, 0, 0)->SetBounds(left, top, captionWidth, kLine);
    auto* value = band->AddDBText("QRDBText" + field, field, 0, 0);
    value->DataSet = &listing.ReportData();
    value->SetBounds(left + captionWidth, top, valueWidth, kLine);
}

} // namespace

// ---- Department ----------------------------------------------------------------------------

TfrmEcrPrgSharp450Dept::TfrmEcrPrgSharp450Dept(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp450Dept");
    setWindowTitle("Department");
    Edits = AddSharp450Edits(*this, {{"Dept Code", "Dept Code", 2},
                                     {"Descriptor", "Descriptor"},
                                     {"Price", "Price"},
                                     {"Group Num", "Group", 1},
                                     {"HALO", "HALO", 2},
                                     {"Tare Table Num", "Tare Table"},
                                     {"Age Limitation", "Age Limitation", 2}});
    // The position in each list is the value stored: "Preset" is item 2 and goes to "Amount Entry
    // Type" as 2. Reordering the texts would change the meaning of existing records.
    cbxAmtEntry =
        List(this, "cbxAmtEntry", "Amount Entry", {"Inhibited", "Open", "Preset", "Open & Preset"}, 12);
    cbxSign = List(this, "cbxSign", "Sign", {"+", "-"}, 40);
    cbxScale = List(this, "cbxScale", "Scale Entry", {"Inhibited", "Allowed", "Compulsory"}, 68);
    cbxSICS = List(this, "cbxSICS", "SICS Function", {"Normal", "SICS", "SIF"}, 96);
    cbxDeptType = List(this, "cbxDeptType", "Dept Type", {"Normal", "HASH", "Bottle Return"}, 124);
    chkItemVP = Check(this, "chkItemVP", "Item VP Compulsory", "Item VP", 12, 216);
    chkTaxable1 = Check(this, "chkTaxable1", "Taxable 1", "Taxable 1", 12, 240);
    chkTaxable2 = Check(this, "chkTaxable2", "Taxable 2", "Taxable 2", 180, 240);
    chkTaxable3 = Check(this, "chkTaxable3", "Taxable 3", "Taxable 3", 12, 264);
    chkTaxable4 = Check(this, "chkTaxable4", "Taxable 4", "Taxable 4", 180, 264);
    chkFoodStamp = Check(this, "chkFoodStamp", "Food Stamp", "Food Stamp", 330, 240);
    resize(620, 340);
}

void TfrmEcrPrgSharp450Dept::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (!tblToUse)
        return;
    auto value = [this](const char* field) {
        const TField& f = tblToUse->FieldByName(field);
        // A null field shows the first item. A value past the end of a list leaves the box without
        // a selection, which btnOKClick recognises.
        return f.IsNull() ? 0 : f.AsInteger();
    };
    cbxAmtEntry->setCurrentIndex(value("Amount Entry Type"));
    cbxSign->setCurrentIndex(tblToUse->FieldByName("Sign").AsBoolean() ? 1 : 0);
    cbxScale->setCurrentIndex(value("Scale Entry"));
    cbxSICS->setCurrentIndex(value("SIF Type"));
    cbxDeptType->setCurrentIndex(value("HASH Type"));
}

void TfrmEcrPrgSharp450Dept::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // A record in browse state cannot be written; one already being edited or inserted is left
        // in that state.
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        auto store = [this](const char* field, QComboBox* box) {
            // Without a selection the index is -1 and the field keeps its value, so a number the
            // list cannot show is not overwritten.
            if (box->currentIndex() >= 0)
                tblToUse->FieldByName(field).SetAsInteger(box->currentIndex());
        };
        store("Amount Entry Type", cbxAmtEntry);
        tblToUse->FieldByName("Sign").SetAsBoolean(cbxSign->currentIndex() == 1);
        store("Scale Entry", cbxScale);
        store("SIF Type", cbxSICS);
        store("HASH Type", cbxDeptType);
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- Date And Time -------------------------------------------------------------------------

namespace {
// Sunday comes first to match Sharp450DayOfWeek, and the position is also the number stored in
// "Day of Week".
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Builds one group and hands its three editors back through the reference parameters. The group
// owns them as their Qt parent, and the suffix makes object names such as dtpRegDate and
// cbxCompDay.
QGroupBox* TimeGroup(QWidget* form, const char* name, const char* caption, int x, QDateEdit*& date,
                     QTimeEdit*& time, QComboBox*& day, const QString& suffix) {
    auto* group = new QGroupBox(caption, form);
    group->setObjectName(name);
    group->setGeometry(x, 12, 250, 130);
    auto label = [group](const char* text, int y) {
        auto* l = new QLabel(text, group);
        l->setGeometry(10, y + 3, 100, 16);
    };
    label("Month/Day/Year", 22);
    date = new QDateEdit(group);
    date->setObjectName("dtp" + suffix + "Date");
    date->setDisplayFormat("M/d/yyyy");
    date->setGeometry(115, 22, 125, 22);
    label("Time", 52);
    time = new QTimeEdit(group);
    time->setObjectName("dtp" + suffix + "Time");
    time->setDisplayFormat("h:mm AP");
    time->setGeometry(115, 52, 125, 22);
    label("Day of the Week", 82);
    day = new QComboBox(group);
    day->setObjectName("cbx" + suffix + "Day");
    for (const char* d : kDays)
        day->addItem(d);
    day->setGeometry(115, 82, 125, 22);
    return group;
}

void ShowMoment(QDateEdit* date, QTimeEdit* time, QComboBox* day, TDateTime moment) {
    const DateParts p = DecodeDateTime(moment);
    date->setDate(QDate(p.year, p.month, p.day));
    // Seconds are dropped because the record holds hours and minutes alone.
    time->setTime(QTime(p.hour, p.minute, 0));
    // Set after the date, because changing the register date triggers dtpRegDateChange, which also
    // sets the day.
    day->setCurrentIndex(Sharp450DayOfWeek(moment));
}
} // namespace

TFrmEcrPrgSharp450DateTime::TFrmEcrPrgSharp450DateTime(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp450DateTime");
    setWindowTitle("Date Time");
    gbRegister = TimeGroup(this, "gbRegister", "Register/User Modified Time", 12, dtpRegDate, dtpRegTime,
                           cbxRegDay, "Reg");
    gbComputer = TimeGroup(this, "gbComputer", "Current Computer Time", 274, dtpCompDate, dtpCompTime,
                           cbxCompDay, "Comp");
    for (QWidget* w : {static_cast<QWidget*>(dtpCompDate), static_cast<QWidget*>(dtpCompTime),
                       static_cast<QWidget*>(cbxCompDay)})
        w->setEnabled(false);
    rgSendTo = new TRadioGroup(this);
    rgSendTo->setTitle("Send To Register");
    rgSendTo->setObjectName("rgSendTo");
    rgSendTo->SetColumns(2);
    // The item position is the value of "Computer": 0 for the clock, 1 for the table's own date
    // and time.
    rgSendTo->SetItems({"Current Computer Time", "Register/User Modified Time"});
    rgSendTo->setGeometry(12, 150, 512, 50);
    ui::ConnectGuarded(dtpRegDate, &QDateEdit::dateChanged, this, [this] { dtpRegDateChange(); });
    resize(540, 260);
}

void TFrmEcrPrgSharp450DateTime::dtpRegDateChange() {
    const QDate d = dtpRegDate->date();
    // The remainder turns Sunday's 7 into 0 and leaves Monday to Saturday at 1 to 6, as in kDays.
    cbxRegDay->setCurrentIndex(d.dayOfWeek() % 7); // Qt: Monday 1 .. Sunday 7
}

void TFrmEcrPrgSharp450DateTime::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    // One clock reading serves both groups, so they agree when the record has no usable date.
    const TDateTime now = Now();
    ShowMoment(dtpCompDate, dtpCompTime, cbxCompDay, now);
    if (!tblToUse || !tblToUse->Active())
        return;
    auto value = [this](const char* field) {
        const TField& f = tblToUse->FieldByName(field);
        // Null becomes -1 rather than 0, since 0 is a real hour, a real minute and Sunday; -1
        // fails the range checks below.
        return f.IsNull() ? -1 : f.AsInteger();
    };
    TDateTime date = 0;
    const int hour = value("Hour"), minute = value("Minute");
    // Month, day, hour and minute must all be possible. Month 2 with day 30 fails to encode and
    // hour 24 is out of range; either way the current time is shown instead.
    if (TryEncodeDate(value("Year") + 2000, value("Month"), value("Day"), date) && hour >= 0 && hour < 24 &&
        minute >= 0 && minute < 60) {
        ShowMoment(dtpRegDate, dtpRegTime, cbxRegDay, date + EncodeTime(hour, minute, 0));
        // A stored weekday overrides the one computed from the date, so a day chosen by hand comes
        // back. It is applied after ShowMoment, which would overwrite it.
        const int day = value("Day of Week");
        if (day >= 0 && day < 7)
            cbxRegDay->setCurrentIndex(day);
    } else {
        ShowMoment(dtpRegDate, dtpRegTime, cbxRegDay, now);
    }
    // Null, which reads as -1, and 0 both select the computer's clock.
    rgSendTo->SetItemIndex(value("Computer") > 0 ? 1 : 0);
}

void TFrmEcrPrgSharp450DateTime::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        const QDate d = dtpRegDate->date();
        const QTime t = dtpRegTime->time();
        // The year is stored as an offset from 2000, so 2024 becomes 24 and FormActivate adds the
        // 2000 back. The fields are saved even when the computer's clock is selected.
        tblToUse->FieldByName("Year").SetAsInteger(d.year() - 2000);
        tblToUse->FieldByName("Month").SetAsInteger(d.month());
        tblToUse->FieldByName("Day").SetAsInteger(d.day());
        tblToUse->FieldByName("Day of Week").SetAsInteger(cbxRegDay->currentIndex());
        tblToUse->FieldByName("Hour").SetAsInteger(t.hour());
        tblToUse->FieldByName("Minute").SetAsInteger(t.minute());
        // No selection would give -1; it is stored as 0, the computer's clock.
        tblToUse->FieldByName("Computer").SetAsInteger(std::max(0, rgSendTo->ItemIndex()));
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

// ---- Listings ------------------------------------------------------------------------------

TFrmEcrPrgSharp450CashierQr::TFrmEcrPrgSharp450CashierQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("FrmEcrPrgSharp450CashierQr");
    QuickRep.ReportTitle = "Cashier";
    PageHeaderBand1 = PageHeader(*this, "Cashier");
    ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    // Captions and fields pair up by position. Both bands use the same four equal widths, so each
    // caption stands above its values.
    const char* captions[] = {"Cashier Number", "Descriptor", "Code", "Drawer Open"};
    const char* fields[] = {"Cashier Num", "Descriptor", "Code", "Drawer Open"};
    const double width = QuickRep.AvailableWidth() / 4;
    for (int i = 0; i < 4; ++i) {
        auto* caption = ColumnHeaderBand1->AddLabel("QRLabel" + std::to_string(i + 1), captions[i], 0, 0);
        caption->Font.Bold = true;
        caption->SetBounds(width * i, 0, width, kLine);
        auto* value = DetailBand1->AddDBText("QRDBText" + std::to_string(i + 1), fields[i], 0, 0);
        value->DataSet = &ReportData();
        value->SetBounds(width * i, 0, width, kLine);
    }
}

TFrmEcrPrgSharp450DeptQr::TFrmEcrPrgSharp450DeptQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("FrmEcrPrgSharp450DeptQr");
    QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    QuickRep.ReportTitle = "Department";
    PageHeaderBand1 = PageHeader(*this, "Department");
    const double column = QuickRep.AvailableWidth() / 6;
    ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    ColumnHeaderBand1->AddLabel("QRLabelTaxable", "Taxable #", 0, 0)->SetBounds(column * 3, 0, column, kLine);
    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    // Four lines of 18 plus a margin of 6 make 78, enough for the longest column, the tax flags.
    DetailBand1->Height = 4 * (kLine + 2) + 6;
    const std::vector<std::vector<const char*>> columns = {
        {"Dept Code", "Descriptor", "Price"}, {"Group Num", "Tare Table Num", "Amount Entry Type"},
        {"HASH Type", "SIF Type", "Item VP"}, {"Taxable 1", "Taxable 2", "Taxable 3", "Taxable 4"},
        {"HALO", "Sign", "Scale Entry"},      {"Age Limitation", "Food Stamp"},
    };
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (std::size_t line = 0; line < columns[c].size(); ++line) {
            const std::string field = columns[c][line];
            // The tax column is labelled "1" to "4" under its header.
            const std::string caption = c == 3 ? std::to_string(line + 1) : field;
            // Caption and value together end 4 short of the next column. A tax number needs 20 for
            // its caption; other columns split the width 55 to 45.
            Labelled(*this, DetailBand1, caption, field, column * static_cast<double>(c),
                     static_cast<double>(line) * (kLine + 2), c == 3 ? 20 : column * 0.55,
                     c == 3 ? column - 24 : column * 0.45 - 4);
        }
}

TFrmEcrPrgSharp450FileAllocQr::TFrmEcrPrgSharp450FileAllocQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("FrmEcrPrgSharp450FileAllocQr");
    QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    QuickRep.ReportTitle = "File Allocations";
    ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    ColumnHeaderBand1->AddLabel("QRLabelField", "Field #", 0, 0)->SetBounds(0, 0, 100, kLine);
    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    const double width = QuickRep.AvailableWidth();
    const char* fields[] = {"File Number", "Table Number", "Table Name",
                            "Records",     "First Block",  "Max Block"};
    const double sixth = width / 6;
    // The top line shares the width among six fields, each with 85 for the caption and 4 left
    // free.
    for (int i = 0; i < 6; ++i)
        Labelled(*this, DetailBand1, fields[i], fields[i], sixth * i, 0, 85, sixth - 89);
    // The 48 widths in three lines of sixteen, each under its two-digit number.
    const double slot = width / 16;
    for (int k = 0; k < 48; ++k) {
        // The two digits with a leading zero are part of the field name, as in "Field 07"; both
        // texts fit their buffers with the closing null.
        char field[16], caption[4];
        std::snprintf(field, sizeof field, "Field %02d", k);
        std::snprintf(caption, sizeof caption, "%02d", k);
        // The remainder picks the slot and the quotient the line: 17 goes to slot 1 at top 36,
        // below the top line and the first row of widths.
        Labelled(*this, DetailBand1, caption, field, slot * (k % 16), (kLine + 2) * (1 + k / 16), 22,
                 slot - 26);
    }
    DetailBand1->Height = 4 * (kLine + 2) + 6;
}

// Edit forms and listings are registered by different calls, so a new class must use the one for
// its kind.
void RegisterSharp450DeptsForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp450Dept>("TfrmEcrPrgSharp450Dept");
    RegisterMntFormClass<TFrmEcrPrgSharp450DateTime>("TFrmEcrPrgSharp450DateTime");
    RegisterGrdQrClass<TFrmEcrPrgSharp450CashierQr>("TFrmEcrPrgSharp450CashierQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp450DeptQr>("TFrmEcrPrgSharp450DeptQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp450FileAllocQr>("TFrmEcrPrgSharp450FileAllocQr");
}

} // namespace ecr
