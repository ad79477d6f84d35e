#pragma once
// The 3300's report printouts, on the 750's printout rows: department, PLU,
// PLU stock and employee sales as layouts, the drive-thru checks with half
// the column sums, and the employee time with a total line under each
// employee's first clock event.
#include "models/sharp750/forms/Sharp750Printouts.h"

namespace ecr {

// Employee Time: a line a clock event (`DetailBand1`; an employee's header row
// and rows dated "0/0/2000" print none), the employee's time worked under the
// first event (`ChildBand1`, `lblTotalTime`) and the time of all employees
// (`QRBand1`, `lblAllTime`).
class TQrEcrRptSharp3300EmplTim : public TQrEcrRptSharp750 {
public:
    explicit TQrEcrRptSharp3300EmplTim(tEcrRpt* owner);

    void DetailBand1BeforePrint(TQrBand& band, bool& printBand) override;
    void DetailBand1AfterPrint();
    void ChildBand1BeforePrint(TQrBand& band, bool& printBand);
    void QRBand1BeforePrint();

    TQrDBText *edtNum, *edtName, *lblJob;
    TQrLabel *lblTotalTime, *lblAllTime;
    TQrBand* ChildBand1;

    // The time of all employees of the run: a fraction of a day and whole days,
    // shared by every instance and reset when a run starts.
    static inline double grandFraction = 0;
    static inline int grandDays = 0;

private:
    // From the employee's header row, walks the clock events it counts and
    // comes back to the current row: the fraction of a day worked beyond
    // `days` whole days.
    double WorkedTime(int& days);
    void ShowJob();
};

// Registers the six 3300 printouts by class name (idempotent).
void RegisterSharp3300Printouts();

} // namespace ecr
