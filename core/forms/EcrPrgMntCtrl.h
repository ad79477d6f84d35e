#pragma once
#include "core/forms/EcrPrgMnt.h"
#include "core/framework/KDBBackup.h"

#include <QFrame>
#include <QPushButton>
#include <QToolButton>

namespace ecr {

// A form of plain controls for a table of one or a few records: OK, Cancel,
// Export, Import, Print and Help along the bottom. Shortcuts: Ctrl+O OK,
// Ctrl+A Cancel, Ctrl+E Export, Ctrl+I Import, Ctrl+R Print, Ctrl+H Help.
class TFrmEcrPrgMntCtrl : public TFrmEcrPrgMnt {
    Q_OBJECT
public:
    explicit TFrmEcrPrgMntCtrl(QWidget* owner = nullptr);

    QFrame* PnlCtrl;
    QPushButton *btnOK, *btnCancel, *btnExport, *btnImport, *btnPrint, *btnHelp;
    TKDBBackup TableExport;
    QAction *OK1, *Cancel1, *Export1, *Import1, *Print1, *Help1;

    virtual void btnExportClick();
    // Restores the table from its text export; any error of the restore is
    // reported as "Error opening import file." and the table reopened.
    virtual void btnImportClick();
    // Opens the help file's contents.
    virtual void btnHelpClick();

    void OK1Click() { btnOK->click(); }
    void Cancel1Click() { btnCancelClick(); }
    void Print1Click() { btnPrintClick(); }
    void Help1Click() { btnHelpClick(); }
    void Export1Click();
    void Import1Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Lays the bottom panel's visible buttons out from the left.
    virtual void ArrangeButtons();
};

// A form of one record with Next and Prev: each first runs the form's own OK
// handler without closing (btnOK's "tag" set to 1) and moves only when that
// left the modal result set. The two small chevron buttons `imgNext` and
// `imgPrev` at the right of the bottom panel stand for the caption buttons.
// Shortcuts: Ctrl+N Next, Ctrl+P Prev. Closing only hides the form.
class TFrmEcrPrgMntCtrlDtl : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgMntCtrlDtl(QWidget* owner = nullptr);

    QAction *Next1, *Prev1;
    QToolButton *imgNext, *imgPrev;

    virtual void NextButtonClick();
    virtual void PrevButtonClick();
    void Next1Click() { NextButtonClick(); }
    void Prev1Click() { PrevButtonClick(); }

    void FormClose(TCloseAction& action) override;

protected:
    void ArrangeButtons() override;

private:
    void Navigate(bool forward);
};

} // namespace ecr
