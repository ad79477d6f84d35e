/*
 * Builds a two-tab settings dialog in its constructor, fills the controls there, and writes them
 * back only when OK is clicked. Most values go straight between a control and a named settings
 * section. The three retry values have two homes: they are loaded from the running event queue,
 * and OK stores them both in the "History" section and in that queue. Cancel goes to reject() and
 * leaves both untouched.
 */
#include "polling/forms/FileNameOptionsFM.h"

#include "core/forms/RadioGroup.h"
#include "core/forms/ZentryEdit.h"
#include "core/framework/Globals.h"
#include "platform/ui/Guard.h"
#include "polling/History.h"
#include "polling/forms/CommSetupFm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ecr {

// The controls on the two pages start without a parent; the layouts and group boxes, and then the
// tab widget, adopt them, so the dialog ends up owning everything. A control added here without
// being placed in a layout would have no owner. The form context is not used.
TfrmFiles::TfrmFiles(QWidget* owner, ui::FormContext*)
    : QDialog(owner), nbkOptions(new QTabWidget(this)), rgpExportType(new TRadioGroup), cbxCal(new QCheckBox),
      edtInitRetry(new TZentryEdit), edtDefRetry(new TZentryEdit), edtTime(new TZentryEdit),
      btnModemSetup(new QPushButton("Properties")), cbxSharpFailPoll(new QCheckBox),
      grpExpOpt(new TRadioGroup), chkHead(new QCheckBox), btnOK(new QPushButton("OK", this)),
      Button1(new QPushButton("Cancel", this)), pgGeneral(new QWidget), pgSharp(new QWidget) {
    setObjectName("TfrmFiles");
    setWindowTitle("Preferences");
    nbkOptions->setObjectName("nbkOptions");
    rgpExportType->setObjectName("rgpExportType");
    cbxCal->setObjectName("cbxCal");
    edtInitRetry->setObjectName("edtInitRetry");
    edtDefRetry->setObjectName("edtDefRetry");
    edtTime->setObjectName("edtTime");
    btnModemSetup->setObjectName("btnModemSetup");
    cbxSharpFailPoll->setObjectName("cbxSharpFailPoll");
    grpExpOpt->setObjectName("grpExpOpt");
    chkHead->setObjectName("chkHead");
    btnOK->setObjectName("btnOK");
    Button1->setObjectName("Button1");

    // "General"
    rgpExportType->setTitle("Report File Export Type");
    // The order of these texts is part of the saved data: OK stores the chosen index under
    // "Format", so inserting or reordering entries changes what an already saved number selects.
    rgpExportType->SetItems({"Poll ID", "Location - (Store #, Machine #, Date and Z Counter)",
                             "Report Type - (Report Type, Location)", "Area - (Location, Report Area)",
                             "Food-Trak"});
    cbxCal->setText("Calendar Is Active");
    auto* calendar = new QGroupBox("Calendar");
    (new QVBoxLayout(calendar))->addWidget(cbxCal);
    // The edits get their formats before the end of the constructor puts values into them.
    ConfigureRetryEdits(edtInitRetry, edtDefRetry, edtTime);
    auto* comm = new QGroupBox("Communications Setup");
    auto* grid = new QGridLayout(comm);
    grid->addWidget(new QLabel("Initial Retries"), 0, 0);
    grid->addWidget(edtInitRetry, 0, 1);
    grid->addWidget(new QLabel("Deferred Retries"), 1, 0);
    grid->addWidget(edtDefRetry, 1, 1);
    grid->addWidget(new QLabel("Time between Attempts"), 2, 0);
    grid->addWidget(edtTime, 2, 1);
    grid->addWidget(new QLabel("sec"), 2, 2);
    grid->addWidget(new QLabel("Modem Setup"), 3, 0);
    grid->addWidget(btnModemSetup, 3, 1);
    auto* general = new QVBoxLayout(pgGeneral);
    general->addWidget(rgpExportType);
    general->addWidget(calendar);
    general->addWidget(comm);

    // "Sharp Options"
    cbxSharpFailPoll->setText("Fail Poll On Inline Error");
    auto* polling = new QGroupBox("Polling");
    (new QVBoxLayout(polling))->addWidget(cbxSharpFailPoll);
    grpExpOpt->setTitle("Listing Options");
    // Here too the position is what gets saved, as "ListingIndex", so new listings belong at the
    // end.
    grpExpOpt->SetItems({"Item Listing 1: AutoNum, PLU Num, PLU Name, Price 1",
                         "Item Listing 2: PLU Num, PLU Name, Price 1",
                         "Item Listing 3: PLU Num, PLU Name, Price 1, Dept Num",
                         "Item Listing 4: PLU Num, PLU Name, Price 1, Stock",
                         "Item Listing 5: PLU Num, PLU Name, Price 1, Dept Num, Stock"});
    chkHead->setText("File has Column Headers");
    auto* listing = new QGroupBox("Listing File");
    (new QVBoxLayout(listing))->addWidget(chkHead);
    auto* sharp = new QVBoxLayout(pgSharp);
    sharp->addWidget(polling);
    sharp->addWidget(grpExpOpt);
    sharp->addWidget(listing);

    // The other makers' pages are not part of this edition: only "General"
    // and "Sharp Options" are offered, "General" first.
    nbkOptions->addTab(pgGeneral, "General");
    nbkOptions->addTab(pgSharp, "Sharp Options");
    // This works only once the page has been added. It also matters for saving: btnOKClick looks
    // at the tab in view, so opening the dialog and pressing OK at once leaves the stored listing
    // options as they were.
    nbkOptions->setCurrentWidget(pgGeneral);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nbkOptions);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(Button1);
    layout->addLayout(buttons);

    ui::ConnectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    ui::ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { reject(); });
    ui::ConnectGuarded(btnModemSetup, &QPushButton::clicked, this, [this] { RunModemProperties(this); });

    // FormCreate: the controls from the settings, the retry values from the queue.
    rgpExportType->SetItemIndex(OpenSettings("ExportFormat")->ReadInteger("Format", 0));
    // The second argument is the value used when nothing is stored yet, so a fresh setup shows the
    // calendar switch off.
    cbxCal->setChecked(OpenSettings("CalendarFiles")->ReadBoolean("Active", false));
    cbxSharpFailPoll->setChecked(OpenSettings("Sharp")->ReadBoolean("SharpFailPoll", false));
    {
        std::unique_ptr<TStRegIni> ini = OpenSettings("SharpExport");
        grpExpOpt->SetItemIndex(ini->ReadInteger("ListingIndex", 0));
        chkHead->setChecked(ini->ReadBoolean("Headers", false));
    }
    // Reading the queue rather than the "History" section shows the values in force now, including
    // any set for this run only; OK then makes those permanent.
    tHistory& queue = History();
    edtInitRetry->SetIntValue(queue.InitRetry());
    edtDefRetry->SetIntValue(queue.DefRetry());
    edtTime->SetIntValue(queue.WaitTime());
}

// Runs in sequence with accept() last, so an exception from any write leaves the dialog open, with
// the writes already made still in place.
void TfrmFiles::btnOKClick() {
    // All three edits are read before anything is written, so the settings and the queue receive
    // the same numbers.
    const int initRetry = int(edtInitRetry->GetIntValue());
    const int defRetry = int(edtDefRetry->GetIntValue());
    const int waitTime = int(edtTime->GetIntValue());
    {
        std::unique_ptr<TStRegIni> ini = OpenSettings("History");
        ini->WriteInteger("InitRetry", initRetry);
        ini->WriteInteger("DefRetry", defRetry);
        ini->WriteInteger("WaitTime", waitTime);
    }
    // Without this the queue would keep its old values, and reopening the dialog would show them
    // again.
    tHistory& queue = History();
    queue.SetInitRetry(initRetry);
    queue.SetDefRetry(defRetry);
    queue.SetWaitTime(waitTime);
    OpenSettings("ExportFormat")->WriteInteger("Format", rgpExportType->ItemIndex());
    OpenSettings("CalendarFiles")->WriteBoolean("Active", cbxCal->isChecked());
    // Only the maker page in view has its listing options written.
    if (nbkOptions->currentWidget() == pgSharp) {
        std::unique_ptr<TStRegIni> ini = OpenSettings("SharpExport");
        ini->WriteInteger("ListingIndex", grpExpOpt->ItemIndex());
        ini->WriteBoolean("Headers", chkHead->isChecked());
    }
    // Unlike the listing options on the same page, this switch is written whichever tab is in
    // view.
    OpenSettings("Sharp")->WriteBoolean("SharpFailPoll", cbxSharpFailPoll->isChecked());
    accept();
}

} // namespace ecr
