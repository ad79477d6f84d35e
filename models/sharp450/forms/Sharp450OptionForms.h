#pragma once
// The forms of the 450's option records (SRV parameters, presets), the tax
// quantity and the slip texts: check boxes and edits bound to their fields,
// lists that show and store a Short field as their item index.
#include "core/forms/EcrPrgMntCtrl.h"
#include "models/sharp450/forms/Sharp450SettingsForms.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QTabWidget>

#include <string>
#include <vector>

namespace ecr {

// One control of an option form: a check box (no items) or a list.
struct TSharp450OptionControl {
    const char* field;
    const char* control;
    const char* caption; // the check box's text, or the list's label
    int page;            // SRV: 0 "901-912", 1 "913-981"
    std::vector<const char*> items;
};
const std::vector<TSharp450OptionControl>& Sharp450SrvControls();

// An edit or a check box of the preset form.
struct TSharp450PresetControl {
    const char* field;
    const char* control;
    const char* caption;
    int maxLength; // edits: 0 no limit
    bool checkBox;
};
const std::vector<TSharp450PresetControl>& Sharp450PresetControls();

// "SRV Parameters": two pages of check boxes and lists.
class TFrmEcrPrgSharp450SrvParameter : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450SrvParameter(QWidget* owner = nullptr);

    QTabWidget* nbkOptions;
    std::vector<ui::TDBCheckBox*> CheckBoxes;
    std::vector<QComboBox*> Lists; // in the order of Sharp450SrvControls()

    // Each list shows its field's value (an empty field 0).
    void FormActivate() override;
    // Each Short field takes its list's item index (0 when none is chosen:
    // the register has no value for "none"), then the base posts and closes.
    void btnOKClick(QObject* sender) override;

private:
    std::vector<const char*> listFields_;
};

// "Preset": check boxes, number edits and the hourly report list.
class TFrmEcrPrgSharp450Preset : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450Preset(QWidget* owner = nullptr);

    std::vector<ui::TDBCheckBox*> CheckBoxes;
    std::vector<ui::TDBEdit*> Edits;
    QComboBox* cbxHourlyReportMemType;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

// "Tax Quantity": the doughnut tax quantity.
class TFrmEcrPrgSharp450TaxQuantity : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450TaxQuantity(QWidget* owner = nullptr);
    ui::TDBEdit* edtDougnutTax;
};

// "Slip Logo Text": three lines, for both slip tables.
ECR_SHARP450_EDITS_FORM(TFrmEcrPrgSharp450SlipLogoText, TFrmEcrPrgMntCtrl);

void RegisterSharp450OptionForms();

} // namespace ecr
