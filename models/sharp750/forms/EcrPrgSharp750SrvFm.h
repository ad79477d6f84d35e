#pragma once
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <string>
#include <vector>

namespace ecr {

// "SRV Parameters": the maintenance form of the 750 system-parameter table,
// every field on three pages: a data check box for each flag, a drop-down list
// of the value texts for each value (filled at activation, stored with OK) and
// the edit of "Record Num TLog". Controls are named after their field without
// blanks: "chk" for check boxes, "cbx" for lists, "lbl" for labels.
class TFrmEcrPrgSharp750Srv : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750Srv(QWidget* owner = nullptr);

    QTabWidget* nbkOptions;
    QLabel* lblRecordNumTLog;
    ui::TDBEdit* edtRecordNumTLog;
    QComboBox* cbxSRNTransSpeed = nullptr;
    QComboBox* cbxSRNCarrierOffWait = nullptr;

    // A list and the field it stands for.
    struct TFieldList {
        QComboBox* list;
        std::string field;
    };
    const std::vector<TFieldList>& Lists() const { return lists_; }

    // Edit mode, the first page, then every list from its field (the speed
    // before the wait, whose texts follow the speed).
    void FormActivate() override;
    // Every list's index into its field (no selection: -1), then post and close.
    void btnOKClick(QObject* sender) override;
    // Rebuilds the wait list for the new speed, keeping its position.
    void cbxSRNTransSpeedChange();

    // The wait texts of a speed (empty for an unknown speed).
    static QStringList CarrierWaitTexts(int speed);

private:
    void FillWaitList(int speed);
    std::vector<TFieldList> lists_;
};

} // namespace ecr
