#pragma once
// The maintenance forms of the 600's departments, combo meals, condiments,
// customers, capture presets, direct keys, KP messages, PLU menus and
// servers, and the one-record forms of GLU codes, grand totals, Z counters and
// the tax quantity.
#include "core/forms/EcrPrgMntGrd.h"
#include "models/sharp600/forms/Sharp600RecordForm.h"
#include "models/sharp750/forms/Sharp750StampedGrd.h"

#include <QDateEdit>
#include <QFrame>

namespace ecr {

namespace ui {
class TDBEdit;
}

// The department grid: the change stamps (columns 29 to 31) cannot be typed
// into; every post stamps "DtModified", a new row also "DtAdded"; a copied row
// keeps the source's stamps where they are set.
class TFrmEcrPrgSharp600DeptGrd : public TSharp750StampedGrd {
    Q_OBJECT
public:
    static constexpr int kFirstStampColumn = 29;
    explicit TFrmEcrPrgSharp600DeptGrd(QWidget* owner = nullptr);
};

class TfrmEcrPrgSharp600Dept : public TSharp600RecordForm {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp600Dept(QWidget* owner = nullptr);
};

class TFrmEcrPrgSharp600Combo : public TSharp600RecordForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600Combo(QWidget* owner = nullptr);
};

// After the base OK the fifteen PLUs close up over their zeros.
class TFrmEcrPrgSharp600CondTbl : public TSharp600RecordForm {
    Q_OBJECT
public:
    static constexpr const char* kGapMessage = "You had 0 as a PLU number between 2 non-zero PLU numbers. "
                                               "The data will be rearranged so that this gap "
                                               "does not exist.";
    explicit TFrmEcrPrgSharp600CondTbl(QWidget* owner = nullptr);
    void btnOKClick(QObject* sender) override;
};

// Customers: the two dates are kept as text m/d/yyyy and shown in date pickers.
class TFrmEcrPrgSharp600Customer : public TSharp600RecordForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600Customer(QWidget* owner = nullptr);
    QDateEdit *edtMakeDate2, *edtBuyDate2;
    ui::TDBEdit *edtMakeDate, *edtBuyDate;
    void FormActivate() override;

private:
    void edtDateChange(ui::TDBEdit* text, QDateEdit* picker);
    void edtDate2Change(QDateEdit* picker, const char* field);
    bool syncing_ = false;
};

class TFrmEcrPrgSharp600CaptureJob : public TSharp600RecordForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600CaptureJob(QWidget* owner = nullptr);
};

class TFrmEcrPrgSharp600CaptureKey : public TSharp600RecordForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600CaptureKey(QWidget* owner = nullptr);
};

// A direct key: its type chooses the panel; an unused key cannot be changed.
class TFrmEcrPrgSharp600DirectKey : public TSharp600RecordForm {
    Q_OBJECT
public:
    static constexpr const char* kUnusedHint = "You can not edit this key.";
    explicit TFrmEcrPrgSharp600DirectKey(QWidget* owner = nullptr);
    void FormActivate() override;
    virtual void cbxTypeChange();

private:
    void ShowPanels(int type);
};

// A KP message: the location is written as soon as it is chosen.
class TFrmEcrPrgSharp600KPMessageFM : public TSharp600RecordForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600KPMessageFM(QWidget* owner = nullptr);
    void FormActivate() override;
};

// A PLU menu: a MENU or PLU entry needs a number.
class TFrmEcrPrgSharp600PLUMenuFm : public TSharp600RecordForm {
    Q_OBJECT
public:
    static constexpr const char* kZeroMessage = "You cannot have a Menu or PLU that is 0!";
    explicit TFrmEcrPrgSharp600PLUMenuFm(QWidget* owner = nullptr);
    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

// A server; the record is not put into edit state on activation, the secret code is masked.
class TFrmEcrPrgSharp600Server : public TSharp600RecordForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600Server(QWidget* owner = nullptr);
    void FormActivate() override {}
};

class TFrmEcrPrgSharp600Glu : public TSharp600SingleForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600Glu(QWidget* owner = nullptr);
};

// The grand totals, shown only: OK in browse state closes without posting.
class TfrmEcrPrgSharp600GT : public TSharp600SingleForm {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp600GT(QWidget* owner = nullptr);
    void FormActivate() override {}
    void btnOKClick(QObject* sender) override;
};

class TFrmEcrPrgSharp600ZCounts : public TSharp600SingleForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600ZCounts(QWidget* owner = nullptr);
};

// "Tax Quantity": the one field "Tax Qty".
class TFrmEcrPrgSharp600TaxQuantity : public TSharp600SingleForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600TaxQuantity(QWidget* owner = nullptr);
};

// Registers the forms above by class name, and the keyboard overlay and the
// graphic-logo editor.
void RegisterSharp600TableFormClasses();

} // namespace ecr
