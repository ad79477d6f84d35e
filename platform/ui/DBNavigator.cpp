/*
 * Builds a row of ten tool buttons that drive the data set behind a data source. A click goes
 * through BtnClick to the matching data set call, and the buttons are then enabled afresh from the
 * data set's position and state. The same refresh runs on events from the subscribed source, so
 * moves made elsewhere show too. Active is the common gate: without an enabled source and an open
 * data set, clicks do nothing and the whole row is disabled.
 */
#include "platform/ui/DBNavigator.h"

#include "platform/base/Messages.h"
#include "platform/ui/DataSubscription.h"
#include "platform/ui/Guard.h"

#include <QHBoxLayout>

namespace ecr::ui {
namespace {

struct ButtonText {
    const char* name;
    const char* caption;
    const char* hint;
};

// Entries stand in the order of TNavigateBtn, because the constructor uses one index for the text,
// the button slot and the enum value.
const ButtonText kButtons[] = {
    {"nbFirst", "|<", "First record"},     {"nbPrior", "<", "Prior record"},
    {"nbNext", ">", "Next record"},        {"nbLast", ">|", "Last record"},
    {"nbInsert", "+", "Insert record"},    {"nbDelete", "-", "Delete record"},
    {"nbEdit", "^", "Edit record"},        {"nbPost", "\u2713", "Post edit"},
    {"nbCancel", "\u2717", "Cancel edit"}, {"nbRefresh", "\u21bb", "Refresh data"},
};

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kButtons[i].name));
        b->setText(QString::fromUtf8(kButtons[i].caption));
        b->setToolTip(QString::fromLatin1(kButtons[i].hint));
        layout->addWidget(b);
        buttons[i] = b;
        // Captured by value, since the loop index is gone by the time the button is clicked.
        const auto which = TNavigateBtn(i);
        ConnectGuarded(b, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
    }
    UpdateButtons();
}

TDBNavigator::~TDBNavigator() {
    // Stops the source from calling the listener, which holds this navigator's pointer, after
    // destruction.
    EndSubscription(source, subscription);
}

void TDBNavigator::SetDataSource(TDataSource* dataSource) {
    if (dataSource == source)
        return;
    MoveSubscription(source, subscription, dataSource, [this](TDataEvent e, TField*) {
        // A field change or a write-back before a post alters nothing UpdateButtons reads, so both
        // are skipped.
        if (e != deFieldChange && e != deUpdateRecord)
            UpdateButtons();
    });
    UpdateButtons();
}

TDataSet* TDBNavigator::Active() const {
    if (!source || !source->Enabled() || !source->DataSet() || !source->DataSet()->Active())
        return nullptr;
    return source->DataSet();
}

void TDBNavigator::BtnClick(TNavigateBtn which) {
    TDataSet* ds = Active();
    if (!ds)
        return;
    switch (which) {
    case nbFirst:
        ds->First();
        break;
    case nbPrior:
        ds->Prior();
        break;
    case nbNext:
        ds->Next();
        break;
    case nbLast:
        ds->Last();
        break;
    case nbInsert:
        ds->Insert();
        break;
    case nbDelete:
        // With confirmation off the left side is already true and no dialog opens; otherwise an
        // answer other than OK leaves the record alone.
        if (!confirmDelete || MessageDlg("Delete record?", TMsgDlgType::mtConfirmation, mbOKCancel) == mrOk)
            ds->Delete();
        break;
    case nbEdit:
        ds->Edit();
        break;
    case nbPost:
        ds->Post();
        break;
    case nbCancel:
        ds->Cancel();
        break;
    case nbRefresh:
        ds->Refresh();
        break;
    }
    UpdateButtons();
}

void TDBNavigator::UpdateButtons() {
    TDataSet* ds = Active();
    const bool editing = ds && (ds->State() == dsEdit || ds->State() == dsInsert);
    const bool canModify = ds && ds->CanModify();
    const bool browsing = ds && ds->State() == dsBrowse;
    // An open but empty data set is at both ends at once. First, Prior, Next, Last and Delete are
    // then off, while Insert depends only on CanModify and Refresh stays on.
    const bool empty = !ds || (ds->Bof() && ds->Eof());
    const bool up = ds && !ds->Bof();
    const bool down = ds && !ds->Eof();
    // Follows the order of TNavigateBtn, like the button texts.
    const bool enabled[] = {
        up,      up,      down,         down, canModify, canModify && !empty, canModify && browsing,
        editing, editing, ds != nullptr};
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setEnabled(enabled[i]);
}

} // namespace ecr::ui
