#pragma once
#include "models/sharp750/forms/Sharp750Printouts.h"

#include <string>

namespace ecr {

// The Employee Time printout: the employee line (`DetailBand1`, printed for
// each employee's first clock event, with the time worked in `lblTotalTime`),
// the clock events (`ChildBand1`) and the time of all employees (`lblAllTime`).
class TQrEcrRptSharp750EmplTim : public TQrEcrRptSharp750 {
public:
    explicit TQrEcrRptSharp750EmplTim(tEcrRpt* owner);

    void DetailBand1BeforePrint(TQrBand& band, bool& printBand) override;
    void ChildBand1BeforePrint(TQrBand& band, bool& printBand);
    void ChildBand1AfterPrint();

    TQrDBText *edtNum, *edtName, *lblJob;
    TQrLabel *lblTotalTime, *lblAllTime;
    TQrBand* ChildBand1;

    // The time of all employees of the run: a fraction of a day and whole days,
    // shared by every instance and reset when a run starts.
    static inline double grandFraction = 0;
    static inline int grandDays = 0;

private:
    // Walks the employee's clock events from the current row (the first) and
    // comes back to it: the fraction of a day worked beyond `days` whole days.
    double WorkedTime(int& days);
    void ShowJob();
};

// The texts of the clock events: "m/d/yyyy" and the time of day ("8:05:00 AM",
// "13:30"); EConvertError for a text that is neither.
TDateTime EmplTimStrToDate(const std::string& text);
TDateTime EmplTimStrToTime(const std::string& text);
// Hours (24 a whole day), minutes and seconds from the 12-hour time text of
// `fraction`: 32 hours 30 minutes read "32:30:00 ".
std::string EmplTimDurationText(double fraction, int days);

} // namespace ecr
