/*
 * Shows the workstation's clock beside the date-time record and writes the edited values back. The
 * constructor builds two groups of the same layout and the choice below them. FormActivate fills
 * them from the clock and the open table, and uses the clock for both when the record makes no
 * valid date. A change of the register date recomputes its weekday, so code that sets both has to
 * set the date first. Only btnOKClick writes to the table.
 */
#include "models/sharp750/forms/EcrPrgSharp750DateTimeFm.h"

#include "models/sharp750/EcrPrgSharp750DateTime.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

namespace ecr {

namespace {

// The order is the stored numbering: a box index is the day number, from 0 for Sunday to 6 for
// Saturday.
const QStringList kDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

QDate ToQDate(TDateTime v) {
    const DateParts p = DecodeDateTime(v);
    return QDate(p.year, p.month, p.day);
}

QTime ToQTime(TDateTime v) {
    const DateParts p = DecodeDateTime(v);
    return QTime(p.hour, p.minute, p.second);
}

TDateTime FromQDate(const QDate& d) {
    return EncodeDate(d.year(), d.month(), d.day());
}

} // namespace

TfrmEcrPrgSharp750DateTime::TfrmEcrPrgSharp750DateTime(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp750DateTime");
    setWindowTitle("Date / Time");
    resize(420, 300);

    // Builds one group and hands its widgets back through the pointer references. The prefix
    // completes the object names, so "Register" gives dtpRegisterDate and cbxRegisterDay. The box
    // owns the inner widgets and the form owns the box, so none is deleted by hand.
    auto group = [&](QGroupBox*& box, const char* name, const char* caption, int top, QLabel*& lblDate,
                     QDateEdit*& date, QLabel*& lblDay, QComboBox*& day, QLabel*& lblTime, QTimeEdit*& time,
                     const QString& prefix) {
        box = new QGroupBox(caption, this);
        box->setObjectName(name);
        box->setGeometry(8, top, 404, 80);
        auto label = [&](QLabel*& l, const QString& n, const char* text, int x) {
            l = new QLabel(text, box);
            l->setObjectName(n);
            l->setGeometry(x, 18, 120, 16);
        };
        label(lblDate, "lbl" + prefix + "Date", "Month/Day/Year", 10);
        label(lblDay, "lbl" + prefix + "Day", "Day of the Week", 140);
        label(lblTime, "lbl" + prefix + "Time", "Time", 270);
        date = new QDateEdit(box);
        date->setObjectName("dtp" + prefix + "Date");
        date->setDisplayFormat("M/d/yyyy");
        date->setCalendarPopup(true);
        date->setGeometry(10, 38, 120, 24);
        day = new QComboBox(box);
        day->setObjectName("cbx" + prefix + "Day");
        day->addItems(kDays);
        day->setGeometry(140, 38, 120, 24);
        time = new QTimeEdit(box);
        time->setObjectName("dtp" + prefix + "Time");
        time->setDisplayFormat("h:mm:ss AP");
        time->setGeometry(270, 38, 124, 24);
    };
    group(gbxComputer, "gbxComputer", "Current Computer Time", 8, lblComputerDate, dtpComputerDate,
          lblComputerDay, cbxComputerDay, lblComputerTime, dtpComputerTime, "Computer");
    gbxComputer->setEnabled(false);
    group(gbxRegister, "gbxRegister", "Register/User Modified Time", 96, lblRegisterDate, dtpRegisterDate,
          lblRegisterDay, cbxRegisterDay, lblRegisterTime, dtpRegisterTime, "Register");

    rgpSendTo = new TRadioGroup(this);
    rgpSendTo->setObjectName("rgpSendTo");
    rgpSendTo->setTitle("Send To Register");
    rgpSendTo->SetColumns(2);
    rgpSendTo->SetItems({"Current Computer Time", "Register/User Modified Time"});
    rgpSendTo->setGeometry(8, 184, 404, 56);

    // Connected once cbxRegisterDay exists, because the handler writes to it. The signal also
    // comes when code changes the date, not just the user.
    ui::ConnectGuarded(dtpRegisterDate, &QDateEdit::dateChanged, this, [this] { dtpRegisterDateChange(); });
}

void TfrmEcrPrgSharp750DateTime::FormActivate() {
    const TDateTime now = Now();
    dtpComputerDate->setDate(ToQDate(now));
    dtpComputerTime->setTime(ToQTime(now));
    cbxComputerDay->setCurrentIndex(SundayBasedDayOfWeek(now));
    // Without an open table only the computer group is filled.
    if (!tblToUse || !tblToUse->Active())
        return;

    // The table's date and time; the clock when they make no date.
    TDateTime date = 0, time = 0;
    int day = 0;
    bool valid = false;
    try {
        auto value = [&](const char* name) { return tblToUse->FieldByName(name).AsInteger(); };
        // The record holds the year as an offset from 2000, so 24 means 2024. A date that cannot
        // exist, such as month 0, gives false.
        valid = TryEncodeDate(value("Year") + 2000, value("Month"), value("Day"), date);
        if (valid) {
            time = EncodeTime(value("Hour"), value("Minute"), 0);
            day = value("Day of Week");
        }
    } catch (const std::exception&) {
        // An exception raised while the time or weekday is read finds valid already true;
        // resetting it makes the clock replace the whole set, not a part of it.
        valid = false;
    }
    if (!valid) {
        date = now;
        time = now;
        day = SundayBasedDayOfWeek(now);
    }
    // Has to come before the weekday is set: a changed date fires dtpRegisterDateChange, which
    // would overwrite the stored day with the computed one.
    dtpRegisterDate->setDate(ToQDate(date));
    dtpRegisterTime->setTime(ToQTime(time));
    // A stored day outside 0 to 6 selects nothing.
    cbxRegisterDay->setCurrentIndex(day >= 0 && day < cbxRegisterDay->count() ? day : -1);
    rgpSendTo->SetItemIndex(tblToUse->FieldByName("Computer").AsInteger() != 0 ? 1 : 0);
}

void TfrmEcrPrgSharp750DateTime::dtpRegisterDateChange() {
    cbxRegisterDay->setCurrentIndex(SundayBasedDayOfWeek(FromQDate(dtpRegisterDate->date())));
}

void TfrmEcrPrgSharp750DateTime::btnOKClick(QObject*) {
    SetModalResult(mrOk);
    if (tblToUse && tblToUse->Active()) {
        // A record already being edited or inserted keeps its state; only a browsed one needs Edit
        // before its fields are set.
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        const QDate d = dtpRegisterDate->date();
        const QTime t = dtpRegisterTime->time();
        // The reverse of the load: 2024 is stored as 24. Seconds have no field, so they are
        // dropped.
        tblToUse->FieldByName("Year").SetAsInteger(d.year() - 2000);
        tblToUse->FieldByName("Month").SetAsInteger(d.month());
        tblToUse->FieldByName("Day").SetAsInteger(d.day());
        tblToUse->FieldByName("Day of Week").SetAsInteger(cbxRegisterDay->currentIndex());
        tblToUse->FieldByName("Hour").SetAsInteger(t.hour());
        tblToUse->FieldByName("Minute").SetAsInteger(t.minute());
        tblToUse->FieldByName("Computer").SetAsInteger(rgpSendTo->ItemIndex());
        tblToUse->Post();
    }
    close();
}

} // namespace ecr
