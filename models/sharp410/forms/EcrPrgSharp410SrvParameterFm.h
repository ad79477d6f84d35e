#pragma once
// The SRV parameter record of the 410 (and 420) on two pages, "901-912" and
// "913-981": boolean columns as bound check boxes ("chk" and the column's
// letters and digits), multi-valued columns as lists the form loads and
// stores ("cbx" and the column's letters and digits; the position chosen is
// the value, "Tare Entry" a boolean).
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QTabWidget>

#include <string>
#include <utility>
#include <vector>

namespace ecr {

// The name of a column's control: the prefix and the column's letters and digits.
std::string Sharp410ControlName(const std::string& prefix, const std::string& column);

class TFrmEcrPrgSharp410SrvParameter : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410SrvParameter(QWidget* owner = nullptr);

    QTabWidget* nbkOptions;
    // Every list with its column.
    std::vector<std::pair<QComboBox*, std::string>> Lists;
    std::vector<ui::TDBCheckBox*> Checks;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

} // namespace ecr
