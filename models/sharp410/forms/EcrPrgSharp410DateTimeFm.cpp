/*
 * Shows the computer's clock beside an editable date and time and records which of the two is to
 * be sent. FormActivate fills the disabled computer boxes from the clock and loads the row into
 * the register boxes, which get the clock's values instead when the row gives no valid date or
 * time. A change of the register date also selects its weekday, so the load sets the weekday after
 * the date. btnOKClick writes the register boxes and the choice, with the year in the form that
 * FormActivate remembered in fullYear_.
 */
#include "models/sharp410/forms/EcrPrgSharp410DateTimeFm.h"

#include "models/sharp410/forms/Sharp410FormKit.h"
#include "platform/base/DateTime.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

#include <QGroupBox>

namespace ecr {

using namespace sharp410;

namespace {

const std::vector<std::string> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};

// Gives the index in kWeekdays: Wednesday is 3 in Qt and stays 3, Sunday is 7 and becomes 0.
int Weekday(const QDate& date) {
    return date.dayOfWeek() % 7; // Qt counts Monday 1 to Sunday 7
}

// Null becomes -1. As month, day, hour or minute that is out of range, so the isValid test in
// FormActivate fails; as a weekday it leaves the list without a selection.
int DateFieldInt(const TDataSet& t, const char* field) {
    const TField& f = t.FieldByName(field);
    return f.IsNull() ? -1 : f.AsInteger();
}

} // namespace

TFrmEcrPrgSharp410DateTime::TFrmEcrPrgSharp410DateTime(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp410DateTime");
    setWindowTitle("Date And Time");
    resize(560, 330);
    // The last three parameters are references to pointers, so each call fills in the form's own
    // members.
    auto group = [this](const char* title, int left, const char* date, const char* day, const char* time,
                        QDateEdit*& dateEdit, QComboBox*& dayList, QTimeEdit*& timeEdit) {
        auto* box = new QGroupBox(title, this);
        box->setGeometry(left, 10, 260, 130);
        AddLabel(box, "Month/Day/Year", 8, 24);
        dateEdit = new QDateEdit(box);
        dateEdit->setObjectName(date);
        dateEdit->setDisplayFormat("M/d/yyyy");
        dateEdit->setGeometry(120, 24, 120, 22);
        dayList = AddCombo(box, day, "Day of the Week", kWeekdays, 8, 54, 120, 112);
        AddLabel(box, "Time", 8, 84);
        timeEdit = new QTimeEdit(box);
        timeEdit->setObjectName(time);
        timeEdit->setDisplayFormat("h:mm AP");
        timeEdit->setGeometry(120, 84, 120, 22);
    };
    group("Current Computer Time", 10, "dtpCompDate", "cbxCompDay", "dtpCompTime", dtpCompDate, cbxCompDay,
          dtpCompTime);
    group("Register/User Modified Time", 285, "dtpRegDate", "cbxRegDay", "dtpRegTime", dtpRegDate, cbxRegDay,
          dtpRegTime);
    // The three pointers differ in type; the casts give the braced list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(dtpCompDate), static_cast<QWidget*>(cbxCompDay),
                       static_cast<QWidget*>(dtpCompTime)})
        w->setEnabled(false);
    rgSend = new TRadioGroup(this);
    rgSend->setObjectName("rgSend");
    rgSend->setTitle("Send To Register");
    rgSend->SetItems({"Current Computer Time", "Register/User Modified Time"});
    rgSend->setGeometry(10, 150, 535, 80);
    ui::ConnectGuarded(dtpRegDate, &QDateEdit::dateChanged, this,
                       [this](const QDate&) { dtpRegDateChange(); });
}

void TFrmEcrPrgSharp410DateTime::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    // One reading of the clock feeds both date and time, so the two can't fall on different sides
    // of midnight.
    const DateParts now = DecodeDateTime(Now());
    const QDate today(now.year, now.month, now.day);
    const QTime time(now.hour, now.minute, now.second);
    dtpCompDate->setDate(today);
    dtpCompTime->setTime(time);
    cbxCompDay->setCurrentIndex(Weekday(today));
    if (!tblToUse || !tblToUse->Active())
        return;
    const TDataSet& t = *tblToUse;
    const int year = DateFieldInt(t, "Year");
    // A stored 24 is shown as 2024 and written back as 24, while a stored 2024 stays 2024 both
    // ways.
    fullYear_ = year >= 100;
    const QDate stored(fullYear_ ? year : year + 2000, DateFieldInt(t, "Month"), DateFieldInt(t, "Day"));
    const QTime storedTime(DateFieldInt(t, "Hour"), DateFieldInt(t, "Minute"), 0);
    const int weekday = DateFieldInt(t, "Day of Week");
    if (stored.isValid() && storedTime.isValid()) {
        // setDate can fire dateChanged, which selects the date's own weekday. The stored weekday
        // has to be set after it, or it would be overwritten.
        dtpRegDate->setDate(stored);
        dtpRegTime->setTime(storedTime);
        cbxRegDay->setCurrentIndex(weekday >= 0 && weekday < 7 ? weekday : -1);
    } else {
        dtpRegDate->setDate(today);
        dtpRegTime->setTime(time);
        cbxRegDay->setCurrentIndex(Weekday(today));
    }
    const TField& computer = t.FieldByName("Computer");
    // Whatever the field's name suggests, 0 or null selects the computer time and any other value
    // the register time.
    rgSend->SetItemIndex(!computer.IsNull() && computer.AsInteger() != 0 ? 1 : 0);
}

void TFrmEcrPrgSharp410DateTime::dtpRegDateChange() {
    cbxRegDay->setCurrentIndex(Weekday(dtpRegDate->date()));
}

void TFrmEcrPrgSharp410DateTime::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        TTable& t = *tblToUse;
        EnsureEditing(t);
        const QDate date = dtpRegDate->date();
        const QTime time = dtpRegTime->time();
        t.FieldByName("Year").SetAsInteger(fullYear_ ? date.year() : date.year() - 2000);
        t.FieldByName("Month").SetAsInteger(date.month());
        t.FieldByName("Day").SetAsInteger(date.day());
        t.FieldByName("Day of Week").SetAsInteger(cbxRegDay->currentIndex());
        // QTime counts 24 hours whatever the box displays: 1:30 PM is stored as 13 and 30. Seconds
        // are not stored.
        t.FieldByName("Hour").SetAsInteger(time.hour());
        t.FieldByName("Minute").SetAsInteger(time.minute());
        t.FieldByName("Computer").SetAsInteger(rgSend->ItemIndex() < 0 ? 0 : rgSend->ItemIndex());
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

} // namespace ecr
