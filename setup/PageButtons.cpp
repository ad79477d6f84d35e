/*
 * Builds and shows the button row shared by the installer's own pages. A page calls AddPageButtons
 * once while it is constructed, connects the three buttons itself, and calls ShowPageButtons when
 * it is shown.
 */
#include "setup/PageButtons.h"

#include "platform/install/InstallPages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ecr::setup {

// The three pointers are set here and must not be used before; the buttons are children of the
// page and are deleted with it.
void AddPageButtons(install::TInstallPage& page, QVBoxLayout& layout, QPushButton*& back,
                    QPushButton*& proceed, QPushButton*& cancel) {
    auto* rule = new QFrame(&page);
    rule->setFrameShape(QFrame::HLine);
    layout.addWidget(rule);
    auto* buttons = new QHBoxLayout;
    back = new QPushButton("< Previous", &page);
    back->setObjectName("BackBtn");
    proceed = new QPushButton("Next >", &page);
    proceed->setObjectName("ProceedBtn");
    proceed->setDefault(true);
    cancel = new QPushButton("Cancel", &page);
    cancel->setObjectName("CancelBtn");
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(proceed);
    buttons->addWidget(cancel);
    layout.addLayout(buttons);
}

void ShowPageButtons(install::TInstallPage& page, QPushButton* back, QPushButton* proceed) {
    // Decided at showing time, when the kit can tell the page's place in the order.
    back->setVisible(!page.Kit().IsFirstPage(&page));
    if (proceed->isVisible() && page.isVisible())
        proceed->setFocus();
}

} // namespace ecr::setup
