/*
 * Fills a dialog with command buttons from one local table that ties each button field to its
 * name, caption, glyph and dispatcher operation. The constructor walks the table once, creating,
 * placing and connecting the buttons. A click then calls the stored member function on the
 * dispatcher passed in, which must outlive the dialog. The button maker is shared with the main
 * form.
 */
#include "shell/app/CommMenu.h"

#include "platform/ui/Guard.h"
#include "shell/app/Effector.h"

#include <QGridLayout>
#include <QStyle>
#include <QToolButton>

namespace ecr {

// Ownership goes to the parent widget through Qt's parent-child rule, so callers keep plain
// pointers. The icon is left to the caller; just its 32 by 32 size is fixed here.
QToolButton* MakeGlyphButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QString::fromLatin1(caption));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setMinimumSize(96, 72);
    return button;
}

TfrmCommMenu::TfrmCommMenu(QWidget* owner, TdmEffector& effector) : QDialog(owner) {
    setObjectName("frmCommMenu");
    setWindowTitle("Communications Menu");

    struct Entry {
        // A reference to the dialog's own pointer field, so assigning e.button in the loop fills
        // that field even though the entry is const.
        QToolButton*& button;
        const char* name;
        const char* caption;
        void (TdmEffector::*operation)();
        QStyle::StandardPixmap glyph;
    };
    const Entry entries[] = {
        {btnPrompted, "btnPrompted", "Prompted", &TdmEffector::PromptedPoll, QStyle::SP_MessageBoxQuestion},
        {btnScript, "btnScript", "Script", &TdmEffector::PollAScript, QStyle::SP_FileDialogDetailedView},
        {btnSchedule, "btnSchedule", "Schedule", &TdmEffector::PollASchedule,
         QStyle::SP_FileDialogContentsView},
        {btnSaveAPrg, "btnSaveAPrg", "Save a Program", &TdmEffector::SaveAPrg, QStyle::SP_ArrowDown},
        {BitBtnSavePrgs, "BitBtnSavePrgs", "Save Programs", &TdmEffector::SaveSelectedPrgs,
         QStyle::SP_ArrowDown},
        {BitBtnSaveAll, "BitBtnSaveAll", "Save All Programs", &TdmEffector::SaveAllPrg, QStyle::SP_ArrowDown},
        {btnSndAPrg, "btnSndAPrg", "Send a Program", &TdmEffector::SendAPrg, QStyle::SP_ArrowUp},
        {BitBtnSendPrgs, "BitBtnSendPrgs", "Send Programs", &TdmEffector::SendSelectedPrgs,
         QStyle::SP_ArrowUp},
        {BitBtnSendAll, "BitBtnSendAll", "Send All Programs", &TdmEffector::SendAllPrg, QStyle::SP_ArrowUp},
    };
    auto* grid = new QGridLayout(this);
    int i = 0;
    for (const Entry& e : entries) {
        e.button = MakeGlyphButton(this, e.name, e.caption);
        e.button->setIcon(style()->standardIcon(e.glyph));
        // Three buttons a row in table order: the fifth entry has i = 4 and lands in row 1, column
        // 1.
        grid->addWidget(e.button, i / 3, i % 3);
        ++i;
        // Copied out because the table is local to the constructor and is gone when the button is
        // clicked.
        auto operation = e.operation;
        ui::ConnectGuarded(e.button, &QToolButton::clicked, this,
                           [&effector, operation] { (effector.*operation)(); });
    }
}

} // namespace ecr
