#pragma once
// The notebooks of the 600's system options: Srv parameters and Preset.
#include "core/forms/ZentryEdit.h"
#include "models/sharp600/forms/Sharp600RecordForm.h"

namespace ecr {

// "SRV Parameters": three pages of lists (the field's number; "Split Pricing"
// a logical field) and check boxes.
class TFrmEcrPrgSharp600Srv : public TSharp600NotebookForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600Srv(QWidget* owner = nullptr);
};

// "Preset": three pages of lists (logical fields, true for any choice but the
// first; "Hourly Rpt Type" a number), check boxes, edits and two numeric edits.
class TfrmEcrPrgSharp600Preset : public TSharp600NotebookForm {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp600Preset(QWidget* owner = nullptr);
    TZentryEdit *edtTillTimer, *edtStartTime;
    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

void RegisterSharp600SystemFormClasses();

} // namespace ecr
