/*
 * Shows the programs of one kind from a model and puts copies of the chosen ones into the caller's
 * context. The constructor reads the mode from context_.Several, fills and sorts the list, and
 * wires the signals for that mode. A single choice goes through lbPrgSlctClick into ChosenPrg; a
 * multiple one is gathered by AcceptClick into ChosenPrgs. The context is held by reference, so it
 * must outlive the dialog.
 */
#include "core/framework/forms/EcrPrgSlctFmU.h"

#include "core/framework/Ecr.h"
#include "platform/base/Ansi.h"
#include "platform/ui/ChooserList.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace ecr {

namespace {

// Kinds 0 and 1 have their own captions; 2 and every other value get the last one.
const char* ListCaption(int kind) {
    switch (kind) {
    case 0:
        return "Programs To Send";
    case 1:
        return "Programs To Save";
    default:
        return "Programs To Maintain";
    }
}

} // namespace

TfmEcrPrgSlct::TfmEcrPrgSlct(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), lbPrgSlct(new QListWidget(this)), lblPrgSlct(new QLabel(this)),
      Accept(new QPushButton(this)), btnCancel(new QPushButton(this)),
      context_(ui::ContextAs<TEcrSelectContext>(context)) {
    setObjectName("TfmEcrPrgSlct");
    // Opened on an open line, it leaves the session windows' progress in sight.
    ui::KeepClearWhenShown(this);
    setWindowTitle(context_.Several ? ListCaption(context_.Kind) : "Program Selector");
    resize(234, 336);

    lbPrgSlct->setObjectName("lbPrgSlct");
    lbPrgSlct->setSelectionMode(context_.Several ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
    lbPrgSlct->setFixedHeight(251);
    lblPrgSlct->setObjectName("lblPrgSlct");
    lblPrgSlct->setText("Select a program or cancel");
    lblPrgSlct->setAlignment(Qt::AlignCenter);
    Accept->setObjectName("Accept");
    Accept->setText("Accept");

    btnCancel->setObjectName("btnCancel");
    btnCancel->setText("Cancel");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Accept);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(lbPrgSlct);
    layout->addWidget(lblPrgSlct);
    layout->addStretch();
    layout->addLayout(buttons);

    // The list is sorted as the system sorts its lists: by text, ignoring case.
    std::vector<std::string> names;
    // Without a model the list stays empty, and the handlers below then find nothing to choose.
    if (context_.Ecr)
        context_.Ecr->PrgsOfKind(context_.Kind, names);
    // Names that differ just in case compare as equal, and the stable sort keeps them in the order
    // PrgsOfKind gave.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    for (const std::string& name : names)
        lbPrgSlct->addItem(ToQ(name));

    // Choosing one program starts a transfer or opens its form: a click only
    // highlights, Enter, a double click or "Accept" chooses the highlighted one.
    // Several: clicks select, "Accept" chooses.
    if (context_.Several) {
        ui::ConnectGuarded(lbPrgSlct, &QListWidget::itemClicked, this, &TfmEcrPrgSlct::lbPrgSlctClick);
    } else {
        ui::MakeChooserList(
            lbPrgSlct, [this](QListWidgetItem* item) { lbPrgSlctClick(item); }, ui::TChooseOn::DoubleClick);
        // A single choice needs a highlighted row, so the button follows the selection. With
        // several programs it stays enabled.
        Accept->setEnabled(false);
        connect(lbPrgSlct, &QListWidget::itemSelectionChanged, this,
                [this] { Accept->setEnabled(!lbPrgSlct->selectedItems().isEmpty()); });
    }
    ui::ConnectGuarded(Accept, &QPushButton::clicked, this, &TfmEcrPrgSlct::AcceptClick);
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, &TfmEcrPrgSlct::btnCancelClick);
}

// With several programs a click does no more than change the selection, so this returns at once.
void TfmEcrPrgSlct::lbPrgSlctClick(QListWidgetItem* item) {
    if (context_.Several || !item || !context_.Ecr)
        return;
    // The item's text is the key for the lookup, so the list must show the names unaltered. The
    // copy is stored before accept() ends the dialog.
    context_.ChosenPrg = context_.Ecr->ClonePrgByName(FromQ(item->text()));
    accept();
}

void TfmEcrPrgSlct::AcceptClick() {
    if (!context_.Several) {
        // Goes through the chooser list, so that the button takes the same path as Enter and a
        // double click.
        ui::ChooseHighlighted(lbPrgSlct);
        return;
    }
    // An empty list leaves the dialog open. It also covers a missing model, which the loop below
    // uses without a check.
    if (lbPrgSlct->count() == 0)
        return;
    context_.ChosenPrgs.clear();
    // Walks the rows from the top, so the copies come in the sorted order of the list, not in the
    // order of the clicks. With no row selected the dialog is accepted with an empty ChosenPrgs.
    for (int i = 0; i < lbPrgSlct->count(); ++i) {
        QListWidgetItem* item = lbPrgSlct->item(i);
        if (!item->isSelected())
            continue;
        const std::string name = FromQ(item->text());
        context_.ChosenPrgs.emplace_back(name, context_.Ecr->ClonePrgByName(name));
    }
    accept();
}

void TfmEcrPrgSlct::btnCancelClick() {
    // Drops a copy that an earlier choice may have left in the context.
    if (!context_.Several)
        context_.ChosenPrg.reset();
    reject();
}

} // namespace ecr
