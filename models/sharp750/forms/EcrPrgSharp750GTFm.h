#pragma once
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/DBControls.h"

#include <QLabel>

#include <array>

namespace ecr {

// "Grand Total": the three grand totals of either grand-total table, read only.
class TfrmEcrPrgSharp750GT : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750GT(QWidget* owner = nullptr);

    QLabel *lblGT1, *lblGT2, *lblGT3;
    ui::TDBEdit *edtGT1, *edtGT2, *edtGT3;

    // In browse state the form only closes; otherwise it posts and closes.
    void btnOKClick(QObject* sender) override;
};

// "Z Counts": the twelve Z counters, read only.
class TFrmEcrPrgSharp750ZCounts : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750ZCounts(QWidget* owner = nullptr);

    static constexpr int kCounters = 12;
    // Named "lbl"/"edt" and the field's name without blanks ("edtTransactionZ1").
    std::array<QLabel*, kCounters> Labels{};
    std::array<ui::TDBEdit*, kCounters> Edits{};
};

} // namespace ecr
