/*
 * Builds the maintenance forms that edit a table through plain controls, and the one-record
 * variant with Next and Prev. A button and its Ctrl shortcut end in the same virtual handler, so
 * overriding that one method changes both. Export and import go through ExportMntTable and
 * RestoreMntTable, which the grid form uses too, with this form's own TableExport. The variant
 * hides Export and Import, and moves between records by running the OK handler, posting, stepping
 * and activating again.
 */
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/Captions.h"

#include "core/forms/EcrPrgMntGrd.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"
#include "platform/ui/HelpTopics.h"

#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

namespace ecr {

namespace {

// The 7 x 6 black double chevron of the navigation buttons, on white.
QPixmap Chevron(bool right) {
    // A right chevron sets x 0 and 4 in row 0 and x 2 and 6 in row 2; a left one mirrors this,
    // with 2 and 6 in row 0 and 0 and 4 in row 2.
    QImage image(7, 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 6; ++y) {
        // Two strokes three pixels apart, meeting at the tip in rows 2 and 3.
        const int step = y < 3 ? y : 5 - y;
        for (int x0 : {0, 4}) {
            const int x = right ? x0 + step : x0 + 2 - step;
            if (x >= 0 && x < 7)
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

TFrmEcrPrgMntCtrl::TFrmEcrPrgMntCtrl(QWidget* owner) : TFrmEcrPrgMnt(owner) {
    setObjectName("FrmEcrPrgMntCtrl");
    resize(559, 263);
    PnlCtrl = new QFrame(this);
    PnlCtrl->setObjectName("PnlCtrl");
    PnlCtrl->setFrameShape(QFrame::StyledPanel);
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(caption, PnlCtrl);
        b->setObjectName(name);
        b->setAutoDefault(false);
        // For btnOK, 0 is the normal case, in which OK also closes the form; Navigate sets it to 1
        // for the length of one click.
        b->setProperty("tag", 0);
    };
    button(btnOK, "btnOK", "&OK");
    button(btnCancel, "btnCancel", "C&ancel");
    button(btnExport, "btnExport", "&Export");
    button(btnImport, "btnImport", "&Import");
    button(btnPrint, "btnPrint", "P&rint");
    button(btnHelp, "btnHelp", "&Help");

    ui::ConnectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(btnOK); });
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    ui::ConnectGuarded(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    ui::ConnectGuarded(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    ui::ConnectGuarded(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });

    OK1 = AddShortCut("OK1", "&OK", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OK1Click(); });
    Cancel1 =
        AddShortCut("Cancel1", "C&ancel", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { Cancel1Click(); });
    Export1 =
        AddShortCut("Export1", "&Export", QKeySequence(Qt::CTRL | Qt::Key_E), [this] { Export1Click(); });
    Import1 =
        AddShortCut("Import1", "&Import", QKeySequence(Qt::CTRL | Qt::Key_I), [this] { Import1Click(); });
    Print1 = AddShortCut("Print1", "P&rint", QKeySequence(Qt::CTRL | Qt::Key_R), [this] { Print1Click(); });
    Help1 = AddShortCut("Help1", "&Help", QKeySequence(Qt::CTRL | Qt::Key_H), [this] { Help1Click(); });
    ui::KeepCaptionsWhole(*PnlCtrl);
}

void TFrmEcrPrgMntCtrl::resizeEvent(QResizeEvent* event) {
    TFrmEcrPrgMnt::resizeEvent(event);
    ArrangeButtons();
}

void TFrmEcrPrgMntCtrl::ArrangeButtons() {
    const int panelHeight = 41;
    PnlCtrl->setGeometry(0, height() - panelHeight, width(), panelHeight);
    int x = 8;
    for (QPushButton* b : {btnOK, btnCancel, btnExport, btnImport, btnPrint, btnHelp}) {
        // isHidden is also right before the form is on screen, when isVisible would be false for
        // every button. Hidden buttons leave no gap: without Export and Import, OK, Cancel, Print
        // and Help stand at x 8, 91, 174 and 257.
        if (b->isHidden())
            continue;
        b->setGeometry(x, 8, 75, 25);
        x += 83;
    }
}

void TFrmEcrPrgMntCtrl::btnExportClick() {
    if (tblToUse)
        ExportMntTable(TableExport, *tblToUse);
}

void TFrmEcrPrgMntCtrl::btnImportClick() {
    if (!tblToUse)
        return;
    try {
        RestoreMntTable(TableExport, *tblToUse, Prg());
    } catch (const EFieldRefused& refused) {
        ShowMessage(refused.what());
    } catch (const std::exception&) {
        ShowMessage("Error opening import file.");
    }
    // RestoreMntTable leaves the table closed after success and after a failed restore, but a post
    // that throws before its Close leaves it open, hence the test. FormActivate then brings back
    // edit mode.
    if (!tblToUse->Active())
        tblToUse->Open();
    FormActivate();
}

void TFrmEcrPrgMntCtrl::btnHelpClick() {
    ui::HelpJump(ui::help::kPrograms);
}

void TFrmEcrPrgMntCtrl::Export1Click() {
    // The shortcut calls the handler without going through the button, so a hidden or disabled
    // button has to be checked for here.
    if (!btnExport->isHidden() && btnExport->isEnabled())
        btnExportClick();
}

void TFrmEcrPrgMntCtrl::Import1Click() {
    if (!btnImport->isHidden() && btnImport->isEnabled())
        btnImportClick();
}

TFrmEcrPrgMntCtrlDtl::TFrmEcrPrgMntCtrlDtl(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgMntCtrlDtl");
    resize(477, height());
    btnExport->hide();
    btnImport->hide();
    Export1->setEnabled(false);
    Import1->setEnabled(false);
    Next1 = AddShortCut("Next1", "Next", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { Next1Click(); });
    Prev1 = AddShortCut("Prev1", "Prev", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Prev1Click(); });
    auto chevron = [&](QToolButton*& b, const char* name, const char* tip, bool right) {
        b = new QToolButton(PnlCtrl);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setIcon(QIcon(Chevron(right)));
        b->setIconSize(QSize(7, 6));
    };
    chevron(imgPrev, "imgPrev", "Prev", false);
    chevron(imgNext, "imgNext", "Next", true);
    // A press released outside the button does not navigate (clicked is not raised).
    ui::ConnectGuarded(imgNext, &QToolButton::clicked, this, [this] { NextButtonClick(); });
    ui::ConnectGuarded(imgPrev, &QToolButton::clicked, this, [this] { PrevButtonClick(); });
    // The chevrons must exist by now: inside this constructor the virtual call reaches this
    // class's version, which places them.
    ArrangeButtons();
}

void TFrmEcrPrgMntCtrlDtl::ArrangeButtons() {
    TFrmEcrPrgMntCtrl::ArrangeButtons();
    const int right = PnlCtrl->width() - 8;
    imgNext->setGeometry(right - 22, 10, 22, 21);
    imgPrev->setGeometry(right - 46, 10, 22, 21);
}

void TFrmEcrPrgMntCtrlDtl::FormClose(TCloseAction& action) {
    // Hiding keeps the form alive, so the grid's btnDetailClick can show the same one again; the
    // grid deletes it when it closes.
    action = caHide;
}

void TFrmEcrPrgMntCtrlDtl::NextButtonClick() {
    Navigate(true);
}

void TFrmEcrPrgMntCtrlDtl::PrevButtonClick() {
    Navigate(false);
}

// The result is cleared first so that one left from an earlier move cannot pass for success.
// Whatever stops the OK handler, an error or a disabled button, leaves it at none, and the form
// stays on its record.
void TFrmEcrPrgMntCtrlDtl::Navigate(bool forward) {
    // The form's own OK handler checks and stores the controls without closing.
    SetModalResult(mrNone);
    btnOK->setProperty("tag", 1);
    btnOK->click(); // the handler runs guarded: an error leaves the result at none
    btnOK->setProperty("tag", 0);
    if (ModalResult() == mrNone || !tblToUse || !tblToUse->Active())
        return;
    // Posting comes before the step, so an error from it is raised while the table still stands on
    // the record concerned.
    PostPending();
    if (forward)
        tblToUse->Next();
    else
        tblToUse->Prior();
    tblToUse->Edit();
    FormActivate();
}

} // namespace ecr
