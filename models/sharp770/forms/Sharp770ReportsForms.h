#pragma once
// The 770's own report printouts (closed drive-thru checks, guest look-ups,
// PLU, employee time) and the Server report's option dialog.
#include "core/forms/EcrRptOpt.h"
#include "models/sharp750/forms/Sharp750Printouts.h"

namespace ecr {

// "Employee Time": the clock rows (`DetailBand1`), after each employee's first
// clock row the time worked (`ChildBand2`, `lblTotalTime`), and the time of
// all employees in the summary (`lblAllTime`).
class TQrEcrRptSharp770EmplTim : public TQrEcrRptSharp750 {
public:
    explicit TQrEcrRptSharp770EmplTim(tEcrRpt* owner);

    void DetailBand1BeforePrint(TQrBand& band, bool& printBand) override;
    void DetailBand1AfterPrint();
    void ChildBand2BeforePrint(TQrBand& band, bool& printBand);
    void SummaryBand1BeforePrint();

    TQrDBText *edtNum, *edtName, *lblJob;
    TQrLabel *lblTotalTime, *lblAllTime;
    TQrBand* ChildBand2;

    // The time of all employees of the run: a fraction of a day and whole days.
    double TotalTime = 0;
    int TotalDays = 0;

private:
    // The employee's time worked from the summary row before the current row:
    // a fraction of a day beyond `days` whole days.
    double WorkedTime(int& days);
    void ShowJob();
};

// A time of day as a 24-hour text ("17:05:00"), the hour raised by 24 a whole day.
std::string Sharp770HoursText(double fraction, int days);

// "No Zero Skip Options Form": every item, the stand-alone register or the
// master only (Opts[7] 0 on an inline system, else 1).
class TfmEcrRptOptSharp770Srvr : public TfmEcrRptOptSharp750 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp770Srvr(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
    void SaveRptOpts() override;
};

// Registers the printouts and the option dialog (called by RegisterSharp770Forms).
void RegisterSharp770ReportsForms();

} // namespace ecr
