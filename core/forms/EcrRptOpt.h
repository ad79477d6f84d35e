#pragma once
#include "core/forms/RadioGroup.h"
#include "core/framework/EcrForms.h"
#include "platform/ui/FormClass.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

#include <array>
#include <memory>
#include <string>

namespace ecr {

class tEcrFnct;
class tEcrRpt;

// "Report Options": the modal dialog that moves a report's options (Opts) into
// its controls when built and back on Accept. The function whose options it
// edits is its owner. Build dialogs with Create, which loads the options once
// the whole dialog exists.
class TfmEcrRptOpt : public QDialog {
    Q_OBJECT
public:
    TfmEcrRptOpt(QWidget* parent, tEcrFnct* owner);

    template <class F> static F* Create(QWidget* parent, tEcrFnct* owner) {
        auto form = std::make_unique<F>(parent, owner);
        form->LoadRptOpts();
        return form.release();
    }

    QFrame *pnlMain, *pnlFunctions;
    QPushButton *btnAccept, *btnCancel, *btnHelp;

    tEcrFnct* OwnerFnct() const { return owner_; }
    // The owner as a report; EInvalidCast when it is none.
    tEcrRpt& Rpt() const;

    // Modal result OK, then SaveRptOpts.
    virtual void btnAcceptClick();
    // Modal result Cancel; nothing is written.
    virtual void btnCancelClick();
    virtual void SaveRptOpts() {}
    virtual void LoadRptOpts() {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    tEcrFnct* owner_;
};

// The class a report or programming table names when it has no options.
class TfmEcrRptOptNone : public TfmEcrRptOpt {
    Q_OBJECT
public:
    using TfmEcrRptOpt::TfmEcrRptOpt;
};

// The Sharp report options: area, print at the register, mode and zero skip.
// Print items 0..3 stand for Opts[2] = 3, 0, 2, 1.
class TfmEcrRptOptSharp : public TfmEcrRptOpt {
    Q_OBJECT
public:
    TfmEcrRptOptSharp(QWidget* parent, tEcrFnct* owner);

    TRadioGroup *rgArea, *rgPrntAtEcr, *rgMode, *RgZeroSkip;

    void SaveRptOpts() override;
    void LoadRptOpts() override;
};

// Opts[2] for a print item of rgPrntAtEcr, and the item for a stored value (-1: none).
int PrintOptOfItem(int item);
int PrintItemOfOpt(int opt);

// The Sharp 410's: its print items are spelled its own way and Accept always
// writes Opts[7] = 1 (stand-alone).
class TfmEcrRptOptSharp410 : public TfmEcrRptOptSharp {
    Q_OBJECT
public:
    TfmEcrRptOptSharp410(QWidget* parent, tEcrFnct* owner);
    void btnAcceptClick() override;
};

// The "Consolidation" box of the inline dialogs: "Stand Alone", "All" and one
// box per register 1..16, exclusive as the dialogs need: checking Stand Alone
// or All leaves only that box checked; any click on a register box clears both.
class TConsolidationGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TConsolidationGroup(QWidget* parent);

    QCheckBox *cbStandAlone, *cbAll;
    std::array<QCheckBox*, 16> cbRegs{}; // cb01 .. cb16

    void cbStandAloneClick();
    void cbAllClick();
    void cb01Click();
    void ClearRegNums();

    // Opts[7] from the boxes: 1 stand-alone, 2 all, else register n's bit n + 1 (0 written as 1).
    int32_t Registers() const;
    void SetRegisters(int32_t opt);
    // Captions from the inline preset's first record ("000000": unused, unchecked
    // and disabled). True when some register carries a number.
    bool LoadCaptions(tEcrRpt& rpt);

private:
    bool busy_ = false;
};

// The 750's dialog: the Sharp options and the registers of an inline system.
class TfmEcrRptOptSharp750 : public TfmEcrRptOptSharp {
    Q_OBJECT
public:
    TfmEcrRptOptSharp750(QWidget* parent, tEcrFnct* owner);

    TConsolidationGroup* gbConsolidation;
    QCheckBox *cbStandAlone, *cbAll;
    // Whether the inline preset names any register (read by derived dialogs).
    bool InlineRegsPresent = false;

    void SaveRptOpts() override;
    void LoadRptOpts() override;
};

// The 3300's dialog: the same choices as the 750's.
class TfmEcrRptOptSharp3300 : public TfmEcrRptOptSharp {
    Q_OBJECT
public:
    TfmEcrRptOptSharp3300(QWidget* parent, tEcrFnct* owner);

    TConsolidationGroup* gbConsolidation;
    QCheckBox *cbStandAlone, *cbAll;

    void SaveRptOpts() override;
    void LoadRptOpts() override;
};

// The programming table whose first record names the registers of an inline system.
constexpr const char* kInlinePresetClass = "tEcrPrgSharp750InlinePreset";

// Registers an option dialog class: built with Create from a TEcrFnctFormContext.
template <class F> void RegisterRptOptClass(const std::string& className) {
    ui::FormRegistry::Instance().Register(className, [](QObject* owner, ui::FormContext* context) {
        auto& c = ui::ContextAs<TEcrFnctFormContext>(context);
        return std::make_unique<ui::WidgetFormHandle>(
            TfmEcrRptOpt::Create<F>(qobject_cast<QWidget*>(owner), c.Function));
    });
}

} // namespace ecr
