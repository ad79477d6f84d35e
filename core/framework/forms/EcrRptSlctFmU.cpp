/*
 * Lets the user pick one report of a model and hands a copy of it back in the caller's context.
 * The constructor lists the names sorted; Enter, a double click and the Accept button all lead
 * through the chooser list to lbRptSlctClick, which stores the copy in ChosenRpt and closes the
 * dialog. The context is held by reference and must outlive the dialog.
 */
#include "core/framework/forms/EcrRptSlctFmU.h"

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

TfmEcrRptSlct::TfmEcrRptSlct(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), lbRptSlct(new QListWidget(this)), lblRptSlct(new QLabel(this)),
      btnAccept(new QPushButton(this)), btnCancel(new QPushButton(this)),
      context_(ui::ContextAs<TEcrSelectContext>(context)) {
    setObjectName("TfmEcrRptSlct");
    // Opened on an open line, it leaves the session windows' progress in sight.
    ui::KeepClearWhenShown(this);
    setWindowTitle("Report Selection");
    resize(280, 329);

    lbRptSlct->setObjectName("lbRptSlct");
    lblRptSlct->setObjectName("lblRptSlct");
    lblRptSlct->setText("Select a report  or cancel");
    lblRptSlct->setAlignment(Qt::AlignCenter);
    btnAccept->setObjectName("btnAccept");
    btnAccept->setText("Accept");
    // Nothing is highlighted at first; the selection handler connected below enables the button
    // once a row is selected and disables it again when none is.
    btnAccept->setEnabled(false);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setText("Cancel");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAccept);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(lbRptSlct, 1);
    layout->addWidget(lblRptSlct);
    layout->addLayout(buttons);

    std::vector<std::string> names;
    // Without a model the list is left empty and Accept stays disabled.
    if (context_.Ecr)
        context_.Ecr->MakeRptLstBx(names);
    // Sorted ignoring case; names equal but for case keep the order in which MakeRptLstBx gave
    // them.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    for (const std::string& name : names)
        lbRptSlct->addItem(ToQ(name));

    // Choosing a report polls the register at once: a click only highlights,
    // Enter, a double click or "Accept" chooses the highlighted one.
    ui::MakeChooserList(
        lbRptSlct, [this](QListWidgetItem* item) { lbRptSlctClick(item); }, ui::TChooseOn::DoubleClick);
    connect(lbRptSlct, &QListWidget::itemSelectionChanged, this,
            [this] { btnAccept->setEnabled(!lbRptSlct->selectedItems().isEmpty()); });
    // The button has no choosing code of its own, so it cannot drift apart from what Enter and a
    // double click do.
    ui::ConnectGuarded(btnAccept, &QPushButton::clicked, this, [this] { ui::ChooseHighlighted(lbRptSlct); });
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, &TfmEcrRptSlct::btnCancelClick);
}

void TfmEcrRptSlct::lbRptSlctClick(QListWidgetItem* item) {
    if (!item || !context_.Ecr)
        return;
    // The shown text is the lookup key, so the list must carry the names unchanged. The result is
    // stored first, because accept() ends the dialog.
    context_.ChosenRpt = context_.Ecr->CloneRptByName(FromQ(item->text()));
    accept();
}

void TfmEcrRptSlct::btnCancelClick() {
    // Clears a report left in the context by an earlier choice, so that a cancelled dialog does
    // not hand it over again.
    context_.ChosenRpt.reset();
    reject();
}

} // namespace ecr
