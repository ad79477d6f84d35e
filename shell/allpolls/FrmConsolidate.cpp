/*
 * Collects the limits of a consolidation in one dialog and displays its progress in another. OK
 * reads the widgets into a local TConsolidationRanges, tests it and copies it to ranges_ just
 * before accepting, so Ranges() holds the user's choice once the dialog has been accepted. The
 * status dialog is driven by its caller: SetStatus changes the text and, at one particular step,
 * reveals the bar that Advance moves.
 */
#include "shell/allpolls/FrmConsolidate.h"

#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <charconv>

namespace ecr {

namespace {

QDate ToQDate(TDateTime value) {
    const DateParts p = DecodeDateTime(value);
    return QDate(p.year, p.month, p.day);
}

TDateTime FromQDate(const QDate& d) {
    return EncodeDate(d.year(), d.month(), d.day());
}

bool ReadInt(const QLineEdit* edit, int& out) {
    const std::string text = edit->text().trimmed().toStdString();
    const char* b = text.data();
    const char* e = b + text.size();
    auto r = std::from_chars(b, e, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == e;
}

template <class W> W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TfrmConsolidate::TfrmConsolidate(QWidget* owner) : QDialog(owner) {
    setObjectName("frmConsolidate");
    setWindowTitle("Consolidation Ranges");
    const QDate today = ToQDate(Date());
    BeginDate = Named(new QDateEdit(today, this), "BeginDate");
    StopDate = Named(new QDateEdit(today, this), "StopDate");
    for (QDateEdit* d : {BeginDate, StopDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat("M/d/yyyy");
    }
    edtFirstStore = Named(new QLineEdit(this), "edtFirstStore");
    edtLastStore = Named(new QLineEdit(this), "edtLastStore");
    edtFirstMachine = Named(new QLineEdit(this), "edtFirstMachine");
    edtLastMachine = Named(new QLineEdit(this), "edtLastMachine");
    cbxType = Named(new QComboBox(this), "cbxType");
    // btnOKClick passes the chosen text on unchanged, so these labels and the area labels below
    // are data as well as captions.
    cbxType->addItems({"ALL", "X", "Z"});
    cbxArea = Named(new QComboBox(this), "cbxArea");
    cbxArea->addItems({"ALL", "AREA 1", "AREA 2", "AREA 3", "AREA 4", "AREA 5"});
    cbxExport = Named(new QCheckBox("Export To File", this), "cbxExport");
    btnOK = Named(new QPushButton("OK", this), "btnOK");
    btnCancel = Named(new QPushButton("Cancel", this), "btnCancel");

    auto* form = new QFormLayout;
    form->addRow("Start Date", BeginDate);
    form->addRow("End Date", StopDate);
    form->addRow("First Store", edtFirstStore);
    form->addRow("Last Store", edtLastStore);
    form->addRow("First Machine", edtFirstMachine);
    form->addRow("Last Machine", edtLastMachine);
    form->addRow("Poll Type", cbxType);
    form->addRow("Poll Area", cbxArea);
    form->addRow(cbxExport);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    ui::ConnectGuarded(btnOK, &QPushButton::clicked, this, &TfrmConsolidate::btnOKClick);
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmConsolidate::btnOKClick() {
    TConsolidationRanges r;
    // The first unreadable field ends the chain and leaves the later numbers unread, which is why
    // !numbers is tested before they are compared.
    const bool numbers = ReadInt(edtFirstStore, r.firstStore) && ReadInt(edtLastStore, r.lastStore) &&
                         ReadInt(edtFirstMachine, r.firstMachine) && ReadInt(edtLastMachine, r.lastMachine);
    r.startDay = FromQDate(BeginDate->date());
    r.endDay = FromQDate(StopDate->date());
    // Equal ends pass: first store 5 and last store 5 select one store. On a failure the dialog
    // stays open with its input, and ranges_ keeps its former value.
    if (!numbers || r.lastStore < r.firstStore || r.lastMachine < r.firstMachine || r.endDay < r.startDay) {
        ShowMessage("Options Not OK");
        return;
    }
    r.pollType = FromQ(cbxType->currentText());
    r.pollArea = FromQ(cbxArea->currentText());
    r.exportToFile = cbxExport->isChecked();
    ranges_ = r;
    accept();
}

TfrmStatus::TfrmStatus(QWidget* owner) : QDialog(owner) {
    setObjectName("frmStatus");
    setWindowTitle("Consolidation Status");
    lblStatus = Named(new QLabel(this), "lblStatus");
    // Room for its title and a step's name; the summary of the polls summed wraps.
    lblStatus->setWordWrap(true);
    setMinimumWidth(320);
    brProgress = Named(new QProgressBar(this), "brProgress");
    brProgress->setRange(0, 100);
    brProgress->setValue(0);
    brProgress->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(brProgress);
}

void TfrmStatus::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Without an owner the screen's free area is used; without a screen the rectangle is invalid
    // and the window stays put. Example: an owner of 800 by 600 at (100, 100) has its centre at
    // (499, 399), so a 320 by 100 frame moves to (339, 349).
    const QRect area = owner ? owner->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void TfrmStatus::SetStatus(const std::string& text) {
    lblStatus->setText(ToQ(text));
    // The match is on the exact text, so the caller's wording of this step must stay the same.
    // Later texts leave the bar visible.
    if (text == "Creating New Report Record...")
        brProgress->show();
}

void TfrmStatus::Advance() {
    // 99 becomes 100 and the next call goes back to 0, so one lap takes 101 calls.
    brProgress->setValue(brProgress->value() >= 100 ? 0 : brProgress->value() + 1);
}

} // namespace ecr
