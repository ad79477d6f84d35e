/*
 * Shows a report's printout as a modal form titled with the report's name; the drive-thru and
 * guest look-up reports both present themselves through this one function.
 */
#include "models/sharp750/Sharp750RptPrint.h"

#include "core/framework/EcrRpt.h"
#include "models/sharp750/EcrRptSharp750.h"
#include "platform/base/Messages.h"

#include <exception>
#include <memory>

namespace ecr {

void PresentTitledPrintout(tEcrRpt& rpt, bool preview, int pollId) {
    // Declared before the form, which gets its address, so it outlives the form on every way out.
    TSharp750RptPrintContext context;
    context.Rpt = &rpt;
    context.PollId = pollId;
    context.Preview = preview;
    context.TitleFromRptName = true;
    std::unique_ptr<ui::FormHandle> form;
    try {
        form = CreateEcrForm(rpt.GetQrClass(), &context);
    } catch (const std::exception&) {
        // A creation that throws ends like one that returns no form: the message below appears and
        // the exception goes no further.
        form.reset();
    }
    if (!form) {
        ShowMessage("Report Undefined!  Call for assistance.");
        return;
    }
    form->ShowModal();
}

// The drive-thru and guest look-up reports (and their closed kinds) print so.
void tEcrRptSharp750DrvThru::Present(bool preview, int pollId) {
    PresentTitledPrintout(*this, preview, pollId);
}

void tEcrRptSharp750Glu::Present(bool preview, int pollId) {
    PresentTitledPrintout(*this, preview, pollId);
}

} // namespace ecr
