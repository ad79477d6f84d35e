#pragma once
// The record and single-record forms of the 3300's fixed-record tables and
// of its direct keys. Each edit is bound to one field of the caller's table;
// lists that stand for Logical fields are plain drop-down lists set on
// activation and written back before the row is posted.
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QTabWidget>

#include <array>
#include <vector>

namespace ecr {

// OK closes up the PLU list: the non-zero PLUs move to "PLU 01" onward.
class TFrmEcrPrgSharp3300CondTbl : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp3300CondTbl(QWidget* owner = nullptr);
    ui::TDBEdit *edtCondTblNum, *edtNextTblNum, *edtRepeat;
    std::vector<ui::TDBEdit*> edtPLU; // edtPLU01 .. edtPLU51

    void btnOKClick(QObject* sender) override;
};

class TFrmEcrPrgSharp3300Employee : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp3300Employee(QWidget* owner = nullptr);
    ui::TDBEdit *edtEmployeeCode, *edtSecretCode, *edtName, *edtServerCode, *edtManagerCode, *edtSTDHours,
        *edtEmpSalLimit;
    std::array<ui::TDBEdit*, 7> edtLocation{}; // edtLocation1 .. edtLocation7
};

class TFrmEcrPrgSharp3300Glu : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp3300Glu(QWidget* owner = nullptr);
    QGroupBox *gbxGlu, *gbxDriveThru;
    ui::TDBEdit *edtGluStartCode, *edtGluEndCode, *edtDriveThruStartCode, *edtDriveThruEndCode, *edtTime;
};

// "Key Size" as "3 x 8" (false) or "4 x 8" (true).
class TfrmEcrPrgSharp3300KeySize : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp3300KeySize(QWidget* owner = nullptr);
    QComboBox* cbxKeySize;
    ui::TDBEdit* edtWindowSize;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

// A combo meal: its PLUs and prices, texts, kitchen printers and key colour.
class TFrmEcrPrgSharp3300Combo : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp3300Combo(QWidget* owner = nullptr);
    ui::TDBEdit *edtText, *edtCondTblNum, *edtKpNo2, *edtKpNo1, *edtKeyText, *edtIrcCntrlChar,
        *edtPriorityGroup;
    std::vector<ui::TDBEdit*> edtPLU, edtPrice; // edtPLU01.., edtPrice01..
    QComboBox *cbxCondEntry, *cbxModified, *cbxChitReceipt, *cbxColor;
    QFrame* shpColor;

    void FormActivate() override;
    void FormClose(TCloseAction& action) override;
    // The lists' choices into their fields.
    void TableBeforePost(TDataSet& dataSet);
    void ShowColor();
};

// A direct key: its type decides which panel of levels shows.
class TFrmEcrPrgSharp3300DirectKey : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp3300DirectKey(QWidget* owner = nullptr);
    ui::TDBEdit *edtKeyNum, *edtScreen, *edtDeptCode;
    QComboBox* cbxKeyType;
    QFrame *pnlDept, *pnlLevels;
    std::array<ui::TDBEdit*, 10> edtLevel{}; // edtLevel1 .. edtLevel10

    void FormActivate() override;
    void FormClose(TCloseAction& action) override;
    void ShowPanels();
    void TableBeforePost(TDataSet& dataSet);
};

// A PLU menu: 30 entries, each a PLU or (two digits) another menu.
class TFrmEcrPrgSharp3300PluMenuFm : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp3300PluMenuFm(QWidget* owner = nullptr);
    ui::TDBEdit *edtNumber, *edtText;
    std::array<ui::TDBEdit*, 30> edtPLU{}; // edtPLU1 .. edtPLU30
    std::array<QComboBox*, 30> cbxMenu{};  // cbxMenu1 .. cbxMenu30

    void FormActivate() override;
    void onChange();
    void btnOKClick(QObject* sender) override;
};

// The two pages of preset switches; the combo boxes stand for Logical fields.
class TfrmEcrPrgSharp3300Preset : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp3300Preset(QWidget* owner = nullptr);
    QTabWidget* TabbedNotebook1;
    // Page 0: "Function Prohibit", "Zero Skip In Report", "Print Select"; page 1:
    // "PLU Level Shift System", "PLU Price Level Shift System" (method and mode each).
    QGroupBox *gbxFunctionProhibit, *gbxZeroSkip, *gbxPrintSelect, *gbxLevelShift, *gbxPriceShift;
    std::vector<ui::TDBCheckBox*> checks;
    ui::TDBEdit *edtTillTimer, *ScreenSave, *DBEdit1;
    // In the order OK writes them back, with their fields.
    std::vector<std::pair<QComboBox*, const char*>> combos;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

} // namespace ecr
