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
// blanks: "chk" for check boxes, "cbx" for lists, "lbl" for labels. The pages
// are data, so that a model of the same system parameters declares its own.
class TFrmEcrPrgSharp750Srv : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750Srv(QWidget* owner = nullptr);

    // One control of a page: a check box (C), a list (L) with its value texts
    // ("|" between them), the edit (E, `items` its digit pattern, none when
    // null) or the "Print:" heading (P). The caption is the field's name
    // unless given.
    struct TSrvControl {
        char kind;
        const char* field;
        const char* caption = nullptr;
        const char* items = nullptr;
    };
    // A page: its tab caption, its controls in tab order, in so many columns.
    struct TSrvPage {
        const char* caption;
        const std::vector<TSrvControl>* controls;
        int columns;
    };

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

protected:
    // The notebook of `pages`; check boxes named `checkPrefix` and their field.
    TFrmEcrPrgSharp750Srv(QWidget* owner, const char* objectName, const std::vector<TSrvPage>& pages,
                          const char* checkPrefix);

private:
    void FillWaitList(int speed);
    std::vector<TFieldList> lists_;
};

// The speed and wait lists, which the form ties together by their fields; the
// wait's texts are those of 480 Kbps until a speed is shown.
inline constexpr TFrmEcrPrgSharp750Srv::TSrvControl kSrnTransSpeedRow{'L', "SRN Trans Speed", "Trans Speed",
                                                                      "480 Kbps|1 Mbps"};
inline constexpr TFrmEcrPrgSharp750Srv::TSrvControl kSrnCarrierOffWaitRow{
    'L', "SRN Carrier Off Wait", "Carrier Off Wait", "3.2 msec|6.4 msec|9.6 msec|12.8 msec"};

} // namespace ecr
