#pragma once
// The record form of one 750 PLU.
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>

#include <array>

namespace ecr {

// One PLU. The PLU number edit is not data-aware: leaving it (or Enter) posts
// the shown row when its number is above 0 (cancels it otherwise) and moves to
// the row of the typed number, appending one when there is none. The seven
// plain drop-down lists show their field's value on activation and write it
// back on OK.
class TFrmEcrPrgSharp750Plu : public TFrmEcrPrgSharpPluRecord {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750Plu(QWidget* owner = nullptr);
    std::array<ui::TDBEdit*, 5> edtName{};
    std::array<ui::TDBEdit*, 5> edtPrice{};
    ui::TDBEdit *edtCPObjectPLU, *edtCouponPLU, *edtDept;
    std::array<ui::TDBEdit*, 5> edtRecipeTbl{};
    std::array<ui::TDBEdit*, 3> edtGroup{};
    std::array<ui::TDBEdit*, 3> edtHourlyNo{};
    ui::TDBEdit *edtSetLinkTbl, *edtMixMatchTbl, *edtCondimentTbl, *edtTareTblNum, *edtPriorityGroup,
        *edtCvmCtrlChar, *edtOutputKPNo1, *edtOutputKPNo2, *edtBaseQty, *edtMinimumStock, *edtStock;
    std::array<ui::TDBCheckBox*, 4> chkTaxable{};
    std::array<ui::TDBCheckBox*, 9> chkEnableItem{};
    ui::TDBCheckBox *chkEnableItemPercent, *chkModifiedOutput, *chkCHITReceipt;
    QComboBox *cbxSign, *cbxAmtEntryType, *cbxPriceShift, *cbxMenuType, *cbxCondimentEntry, *cbxScale,
        *cbxCondimentType;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;

private:
    TLists Lists() const;
};

} // namespace ecr
