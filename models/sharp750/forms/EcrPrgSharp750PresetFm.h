#pragma once
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>

#include <vector>

namespace ecr {

// "Preset": the preset record on three pages. Check boxes and edits are bound
// to their fields; each two-item list stands for one Logical field (first
// item false, second true) and is read on activation and written on OK.
class TfrmEcrPrgSharp750Preset : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750Preset(QWidget* owner = nullptr);

    QTabWidget* nbkPreset;
    QWidget *pgeProhibit, *pgeSelect, *pgeCodes;
    QGroupBox *gbxZeroSkip, *gbxPrintSelect, *gbxProhibit;
    QGroupBox *gbxPriceShift, *gbxLevelShift; // "Method" and "In Mode" of each shift system

    struct TFieldList {
        QComboBox* list;
        const char* field;
    };
    // The lists with their fields, named "cbx" + the field without blanks.
    const std::vector<TFieldList>& Lists() const { return lists_; }

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;

private:
    QComboBox* AddList(QWidget* page, const char* label, const char* first, const char* second,
                       const char* field, int x, int y);
    std::vector<TFieldList> lists_;
};

} // namespace ecr
