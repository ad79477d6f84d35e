#pragma once
// The 410 (and 420) preset options: bound check boxes ("chk" and the column's
// letters and digits), bound boxes ("edt" likewise) of which six are checked
// against their range when left after a change, and two lists.
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>

#include <map>
#include <string>

namespace ecr {

class TFrmEcrPrgSharp410Preset : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410Preset(QWidget* owner = nullptr);

    QComboBox *cbxHourlyReportMemType, *cbxPowerSavingMode;
    std::map<std::string, ui::TDBEdit*> Edits; // by column

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    // The range check of a box left after a change: a number outside its range
    // (or no number) is refused with its message, the column set to 0 and the
    // focus put back. True when the text passed (or had not changed).
    virtual bool CheckRange(const std::string& column);

private:
    std::map<std::string, bool> changed_;
};

} // namespace ecr
