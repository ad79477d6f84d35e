#pragma once
// The 410 (and 420) clock record: the computer's time beside the time to send,
// and the choice of which of the two the send uses. "Year" holds the year
// less 2000; a row holding a four-digit year is shown as that year and kept so.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/RadioGroup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>

namespace ecr {

class TFrmEcrPrgSharp410DateTime : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410DateTime(QWidget* owner = nullptr);

    QDateEdit *dtpCompDate, *dtpRegDate;
    QTimeEdit *dtpCompTime, *dtpRegTime;
    QComboBox *cbxCompDay, *cbxRegDay;
    TRadioGroup* rgSend;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    // Selects the register date's weekday.
    virtual void dtpRegDateChange();

private:
    bool fullYear_ = false;
};

} // namespace ecr
