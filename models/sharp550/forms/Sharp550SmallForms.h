#pragma once
// The forms of the 550's small tables and of its transaction presets. Most are
// bound controls only, declared as data (one row of controls a form) and built
// by one builder; the clock and the kitchen printer translate their columns
// through controls of their own.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/RadioGroup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QTimeEdit>

#include <string>
#include <vector>

namespace ecr {

// One bound control: an edit box or a check box over its column.
struct TSharp550BoundControl {
    enum TKind { Edit, Check };
    TKind kind;
    std::string caption;
    std::string field;
    int maxLength = 0; // 0: the column's own
};
// Controls stacked down `columns` columns, optionally inside a captioned group.
struct TSharp550BoundSection {
    std::string group; // "" no group box
    int columns = 1;
    std::vector<TSharp550BoundControl> controls;
};
// The objectName of a bound control: "edt" or "chk" and the column without blanks.
std::string Sharp550ControlName(const TSharp550BoundControl& control);
// Lays the sections out on the form from `top`, one under another.
void BuildSharp550BoundControls(QWidget* form, const std::vector<TSharp550BoundSection>& sections,
                                int top = 40);

// A form of bound controls only over the control-form or the record-form base.
template <class Base> class TSharp550BoundForm : public Base {
public:
    TSharp550BoundForm(QWidget* owner, const char* objectName, const char* caption,
                       const std::vector<TSharp550BoundSection>& sections)
        : Base(owner) {
        this->setObjectName(objectName);
        this->setWindowTitle(caption);
        BuildSharp550BoundControls(this, sections);
    }
};
using TSharp550BoundCtrlForm = TSharp550BoundForm<TFrmEcrPrgMntCtrl>;
using TSharp550BoundDtlForm = TSharp550BoundForm<TFrmEcrPrgMntCtrlDtl>;

#define ECR_SHARP550_BOUND_FORM(Name, Base)                                                                  \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        explicit Name(QWidget* owner = nullptr);                                                             \
    };

// The small tables.
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550AutoKeyFm, TSharp550BoundDtlForm)
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550CashierFm, TSharp550BoundDtlForm)
ECR_SHARP550_BOUND_FORM(TfrmEcrPrgSharp550GT, TSharp550BoundCtrlForm)
ECR_SHARP550_BOUND_FORM(TfrmEcrPrgSharp550ZCnt, TSharp550BoundCtrlForm)
ECR_SHARP550_BOUND_FORM(TfrmEcrPrgSharp550Inline, TSharp550BoundCtrlForm)
ECR_SHARP550_BOUND_FORM(TfrmEcrPrgSharp550InlineBroadcast, TSharp550BoundCtrlForm)
ECR_SHARP550_BOUND_FORM(TfrmEcrPrgSharp550Logo, TSharp550BoundCtrlForm)
ECR_SHARP550_BOUND_FORM(TfrmEcrPrgSharp550Pgm2Code, TSharp550BoundCtrlForm)
ECR_SHARP550_BOUND_FORM(TfrmEcrPrgSharp550Preset1, TSharp550BoundCtrlForm)
// The kind forms of the transaction keys.
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550TransPresetPercent, TSharp550BoundDtlForm)
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550TransPresetNeg, TSharp550BoundDtlForm)
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550TransPresetConv, TSharp550BoundDtlForm)
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550TranPresetTaxRAPO, TSharp550BoundDtlForm)
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550TransPresetCash, TSharp550BoundDtlForm)
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550TransPresetCheck, TSharp550BoundDtlForm)
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550TransPresetCharge, TSharp550BoundDtlForm)
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550TransPresetCID, TSharp550BoundDtlForm)
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550TransPresetCACHKCHN, TSharp550BoundDtlForm)
ECR_SHARP550_BOUND_FORM(TFrmEcrPrgSharp550TransPresetCHKCURRDISC, TSharp550BoundDtlForm)

#undef ECR_SHARP550_BOUND_FORM

// "Transaction Preset": the list of the 31 keys; OK (or a double click) opens
// the chosen key's kind form on its row, beside the chooser.
class TFrmEcrPrgSharp550TransPreset : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp550TransPreset(QWidget* owner = nullptr);

    QListWidget* lstKeys;

    // Opens the chosen key; the chooser stays open.
    void btnOKClick(QObject* sender) override;
    // The kind form of a key number (1 to 31), made on the chooser's table.
    TFrmEcrPrgMntCtrlDtl* OpenKey(int keyNumber);
};

// "Date And Time": the row's date and time (or the workstation's clock) and
// the choice of which the register is sent.
class TfrmEcrPrgSharp550DateTime : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp550DateTime(QWidget* owner = nullptr);

    TRadioGroup* rgSend;
    QDateEdit *dtpRegDate, *dtpCompDate;
    QTimeEdit *dtpRegTime, *dtpCompTime;
    QComboBox *cbxRegDay, *cbxCompDay;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    void dtpRegDateChange();

private:
    void ShowClock(QDateEdit* date, QTimeEdit* time, QComboBox* day);
    bool fourDigitYear_ = false; // the row's year was stored whole (a new table's row)
};

// "KP Preset": the baud rate as its list entry (1 to 5), the flags bound.
class TfrmEcrPrgSharp550KP : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp550KP(QWidget* owner = nullptr);

    QComboBox* cbxBaud;

    void FormShow();
    void btnOKClick(QObject* sender) override;

protected:
    void showEvent(QShowEvent* event) override;
};

// Registers the forms above by class name.
void RegisterSharp550SmallForms();

} // namespace ecr
