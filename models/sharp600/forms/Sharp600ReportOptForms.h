#pragma once
// The 600 report option dialog: the Sharp choices and the registers of an
// inline system as a check list ("Stand Alone", "All", satellites 1 to 254),
// stored as Opts[7] and 256 marks in NumOpts[0..3]. The variants disable some
// controls and, after the 600 load, set them to the values their reports need.
#include "core/forms/EcrRptOpt.h"

#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

namespace ecr {

// What a variant fixes: the disabled controls, the items it sets (-1: the
// loaded one) and how the registers are chosen.
struct TRptOpt600Variant {
    enum TRegisters { Free, InlineRule, StandAloneOnly };
    bool noArea, noPrint, noMode, noRetrieve, noRegisters;
    int areaItem, printItem, modeItem, retrieveItem;
    TRegisters registers;
};

class TfmEcrRptOptSharp600 : public TfmEcrRptOptSharp {
    Q_OBJECT
public:
    static constexpr int kEntries = 256;

    TfmEcrRptOptSharp600(QWidget* parent, tEcrFnct* owner, const TRptOpt600Variant* variant = nullptr);

    QListWidget* lstMachines;
    QPushButton *btnAll, *btnUncheck, *btnRange;
    QLabel *Label1, *Label2;
    QSpinBox *spnFrom, *spnTo;

    void FormCreate();
    void LoadRptOpts() override;
    void SaveRptOpts() override;
    void btnAcceptClick() override;
    // The list's rules after entry `index` was clicked (its own mark already toggled).
    virtual void lstMachinesClick(int index);
    void btnAllClick();
    void btnUncheckClick();
    void btnRangeClick();

    bool Checked(int entry) const;
    void SetChecked(int entry, bool checked);
    // Entries from..to (inclusive) set to `checked`.
    void SetRange(int from, int to, bool checked);

protected:
    // Uncheck everything but entry 0; entry 1 instead when the model's Srv
    // parameters say "InLine System".
    void InlineRule();
    const TRptOpt600Variant* variant_;
};

#define ECR_RPT_OPT_600(Name)                                                                                \
    class Name : public TfmEcrRptOptSharp600 {                                                               \
    public:                                                                                                  \
        Name(QWidget* parent, tEcrFnct* owner);                                                              \
    };

// Daily area only ("Hourly", "Hourly Group").
ECR_RPT_OPT_600(TfrmEcrRptOptSharp600NoArea2)
// Daily area, every item ("GLU", "GLU Closed").
ECR_RPT_OPT_600(TfrmEcrRptOptSharp600NoArea2NoZero)
// Periodic area, every item ("Daily Net", "Customer Sales 1" and "2").
ECR_RPT_OPT_600(TfrmEcrRptOptSharp600NoArea1NoZero)
// Read only, every item ("Department Group", "Dept. Markdown").
ECR_RPT_OPT_600(TfrmEcrRptOptSharp600NoZNoZero)
// Daily area, read only, every item.
ECR_RPT_OPT_600(TfrmEcrRptOptSharp600NoArea2NoZNoZero)
// The stand-alone register or all of an inline system (PLU/UPC and Dynamic UPC reports).
ECR_RPT_OPT_600(TfrmEcrRptOptSharp600NoInline)
// As NoInline, every item ("Server").
ECR_RPT_OPT_600(TfrmEcrRptOptSharp600NoInlineNoZero)
// As NoInline, daily area, read only ("PLU/UPC Stock").
ECR_RPT_OPT_600(TfrmEcrRptOptSharp600NoInlineNoArea2NoZ)
// Periodic area, no printing, every item, the stand-alone register ("T-LOG").
ECR_RPT_OPT_600(TfrmEcrRptOptSharp600TLog)

#undef ECR_RPT_OPT_600

// "Key Capture": always a stand-alone poll of area 1, mode X, every item,
// without printing; its list starts with "Stand Alone Only" and an empty entry.
class TfrmEcrRptOptSharp600NoArea1_2NoZNoZero : public TfrmEcrRptOptSharp600NoArea2NoZNoZero {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp600NoArea1_2NoZNoZero(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
    void lstMachinesClick(int index) override;
    void btnAcceptClick() override;
};

// Registers the 600 option dialogs by class name. Idempotent.
void RegisterSharp600ReportOptForms();

} // namespace ecr
