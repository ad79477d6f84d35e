/*
 * Shows a report's printout in a modal form and provides the date, time and rounding helpers for
 * the 600's reports.
 */
#include "models/sharp600/Sharp600RptPrint.h"

#include "core/framework/EcrRpt.h"
#include "models/sharp750/Sharp750RptPrint.h"
#include "platform/base/Messages.h"

#include <exception>
#include <memory>

namespace ecr {

void PresentSharp600Printout(tEcrRpt& rpt, bool preview, int pollId, bool titled) {
    TSharp750RptPrintContext context;
    context.Rpt = &rpt;
    context.PollId = pollId;
    context.Preview = preview;
    context.TitleFromRptName = titled;
    // Declared after `context`, so it is destroyed first: the form was given a pointer to the
    // context, which must outlive it.
    std::unique_ptr<ui::FormHandle> form;
    try {
        const std::string printout = rpt.GetQrClass();
        if (!printout.empty())
            form = CreateEcrForm(printout, &context);
    } catch (const std::exception&) {
        // A failed creation ends as a null form, just like an empty printout name, so both reach
        // the one message below. Errors raised later by ShowModal are not caught here.
        form.reset();
    }
    if (!form) {
        ShowMessage("Report Undefined!  Call for assistance.");
        return;
    }
    form->ShowModal();
}

std::string Sharp600DateText(int64_t year, int64_t month, int64_t day) {
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(2000 + year);
}

std::string Sharp600TimeText(int64_t hour, int64_t minute) {
    return std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
}

// Division truncates toward zero and the remainder keeps the sign, hence the two mirrored
// branches: 25 gives 2, 35 gives 4, -25 gives -2 and -35 gives -4.
int64_t RoundTenthsHalfEven(int64_t tenths) {
    int64_t whole = tenths / 10;
    const int64_t rest = tenths % 10;
    if (rest > 5 || (rest == 5 && whole % 2 != 0))
        ++whole;
    else if (rest < -5 || (rest == -5 && whole % 2 != 0))
        --whole;
    return whole;
}

} // namespace ecr
