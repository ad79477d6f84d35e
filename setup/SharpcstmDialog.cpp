/*
 * Shows the opening page with the theme picture and the product name, and registers the factories
 * of both installer pages. The page decides nothing itself: its buttons hand control to the
 * wizard, which moves between pages or cancels. The wizard's theme picture must be set before the
 * page is created, because it is copied into the label during construction.
 */
#include "setup/SharpcstmDialog.h"

#include "setup/PageButtons.h"
#include "setup/SharpDataDivide.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ecr::setup {

TfrmBeforeInstallDialog::TfrmBeforeInstallDialog(install::TInstallWizard& kit)
    : install::TInstallPage(kit, kit.MainWindow()) {
    SetPageManager(&kit.BeforeInstall);
    SetOrder(0);
    setObjectName("frmBeforeInstallDialog");
    setWindowTitle("Ondrel Install");
    setFixedSize(478, 395);
    // Set on the page, so the child widgets without a font of their own inherit it; the two name
    // labels get the larger one below.
    QFont font("Arial");
    font.setPixelSize(11);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ThemeBitmap = new QLabel(this);
    ThemeBitmap->setObjectName("ThemeBitmap");
    ThemeBitmap->setAlignment(Qt::AlignCenter);
    top->addWidget(ThemeBitmap);
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::Box);
    auto* panelLayout = new QVBoxLayout(panel);
    QFont big("Arial");
    big.setPixelSize(21);
    Label1 = new QLabel("Zentry SYSTEMS", panel);
    Label1->setObjectName("Label1");
    Label1->setFont(big);
    Label1->setStyleSheet("color: navy");
    Label2 = new QLabel("Ondrel: Sharp Full Install", panel);
    Label2->setObjectName("Label2");
    Label2->setFont(big);
    Label2->setStyleSheet("color: red");
    // The stretches above and below the labels share the spare height and keep the two lines in
    // the middle of the panel.
    panelLayout->addStretch();
    panelLayout->addWidget(Label1);
    panelLayout->addWidget(Label2);
    panelLayout->addStretch();
    top->addWidget(panel, 1);
    // The upper part takes the spare height, so the button row stays at the bottom.
    layout->addLayout(top, 1);
    AddPageButtons(*this, *layout, BackBtn, ProceedBtn, CancelBtn);
    connect(BackBtn, &QPushButton::clicked, this, &TfrmBeforeInstallDialog::BackBtnClick);
    connect(ProceedBtn, &QPushButton::clicked, this, &TfrmBeforeInstallDialog::ProceedBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmBeforeInstallDialog::CancelBtnClick);
    // Comes last because it fills ThemeBitmap, which has to exist by then.
    FormCreate();
}

void TfrmBeforeInstallDialog::FormCreate() {
    // Fills the label only while it has no picture, so a second call does not replace one that was
    // set in between.
    if (ThemeBitmap->pixmap().isNull())
        ThemeBitmap->setPixmap(Kit().DialogTheme);
}

void TfrmBeforeInstallDialog::Shown() {
    ShowPageButtons(*this, BackBtn, ProceedBtn);
}

void TfrmBeforeInstallDialog::BackBtnClick() {
    Kit().PreviousPage();
}
void TfrmBeforeInstallDialog::ProceedBtnClick() {
    Kit().NextPage();
}
void TfrmBeforeInstallDialog::CancelBtnClick() {
    Kit().Cancel();
}

// Stores a factory under each class name; a page is built only when its factory is called with the
// wizard it belongs to.
void RegisterSetupPages() {
    install::RegisterPageClass("TfrmBeforeInstallDialog",
                               [](install::TInstallWizard& kit) { return new TfrmBeforeInstallDialog(kit); });
    install::RegisterPageClass("TDataDivide",
                               [](install::TInstallWizard& kit) { return new TDataDivide(kit); });
}

} // namespace ecr::setup
