/*
 * Brings together the registrations that the 770 needs, its own forms as well as those of the 750
 * and 3300 that it shares, and connects its reports to the error notice. Everything runs from one
 * function that does its work on the first call and returns at once on later ones.
 */
#include "models/sharp770/forms/Sharp770Forms.h"

#include "core/forms/EcrPrgMnt.h"
#include "models/sharp3300/forms/Sharp3300Forms.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp770/EcrRptSharp770.h"
#include "models/sharp770/EcrSharp770.h"
#include "models/sharp770/forms/EcrPrgSharp770FuncKeysFm.h"
#include "models/sharp770/forms/EcrPrgSharp770KeyboardFm.h"
#include "models/sharp770/forms/EcrPrgSharp770PLUSaleFm.h"
#include "models/sharp770/forms/EcrPrgSharp770PluGrd.h"
#include "models/sharp770/forms/RptErrDlg.h"
#include "models/sharp770/forms/Sharp770DetailForms.h"
#include "models/sharp770/forms/Sharp770ReportsForms.h"

namespace ecr {

void RegisterSharp770Forms() {
    static bool done = false;
    if (done)
        return;
    // The flag is set before the work starts, so a nested call during the registrations below
    // would return instead of recursing.
    done = true;
    RegisterSharp770();
    RegisterSharp750Forms();  // the 750 forms and printouts the 770 uses
    RegisterSharp3300Forms(); // and the 3300's (departments, PLU listing)
    RegisterSharp770ReportsForms();
    RegisterSharp770DetailForms();
    RegisterSharp770FuncKeysForms();
    RegisterSharp770KeyboardForms();
    RegisterMntFormClass<TfrmEcrPrgSharp770PluGrd>("TfrmEcrPrgSharp770PluGrd");
    RegisterMntFormClass<TFrmEcrPrgSharp770Plu>("TFrmEcrPrgSharp770Plu");
    RegisterMntFormClass<TfrmEcrPrgSharp770PLUSale>("TfrmEcrPrgSharp770PLUSale");
    // exec blocks until the notice is closed by hand or by its countdown, so the calling report
    // waits that long.
    SetSharp770RptErrNotice([](tEcrRptSharp770&) {
        TdlgRptErr dialog;
        dialog.exec();
    });
}

} // namespace ecr
