/*
 * Makes the models, dialogs, printouts and listings of these registers known in one call, so that
 * they can be found by class name. It runs the registration functions of the neighbouring units
 * first, then registers the forms that have no such function of their own. Repeated calls do
 * nothing.
 */
#include "models/sharp410/forms/Sharp410Forms.h"

#include "core/forms/MntForms.h"
#include "models/sharp410/EcrSharp410.h"
#include "models/sharp410/forms/EcrPrgSharp410AutoKeyFm.h"
#include "models/sharp410/forms/EcrPrgSharp410DateTimeFm.h"
#include "models/sharp410/forms/EcrPrgSharp410GraphicLogoFm.h"
#include "models/sharp410/forms/EcrPrgSharp410KeyboardFm.h"
#include "models/sharp410/forms/EcrPrgSharp410PresetFm.h"
#include "models/sharp410/forms/EcrPrgSharp410SrvParameterFm.h"
#include "models/sharp410/forms/EcrPrgSharp410StackReportFm.h"
#include "models/sharp410/forms/EcrPrgSharp410TaxTableFm.h"
#include "models/sharp410/forms/EcrRptSharp410OptFm.h"
#include "models/sharp410/forms/Sharp410Listings.h"
#include "models/sharp410/forms/Sharp410Printouts.h"
#include "models/sharp410/forms/Sharp410RecordForms.h"

namespace ecr {

void RegisterSharp410Forms() {
    // Set before the registrations start, so a call made while they run returns at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSharp410();
    RegisterMntForms(); // the bases and the base option dialog TfmEcrRptOptSharp410
    RegisterSharp410ReportOptForms();
    RegisterSharp410Printouts();
    RegisterSharp410RecordForms();
    RegisterSharp410Listings();
    // The string is the name a form is registered under and must be kept equal to the class name;
    // a new form class needs its own line here.
    RegisterMntFormClass<TFrmEcrPrgSharp410SrvParameter>("TFrmEcrPrgSharp410SrvParameter");
    RegisterMntFormClass<TFrmEcrPrgSharp410DateTime>("TFrmEcrPrgSharp410DateTime");
    RegisterMntFormClass<TFrmEcrPrgSharp410Preset>("TFrmEcrPrgSharp410Preset");
    RegisterMntFormClass<TfrmEcrPrgSharp410Keyboard>("TfrmEcrPrgSharp410Keyboard");
    RegisterMntFormClass<TfrmEcrPrgSharp420Keyboard>("TfrmEcrPrgSharp420Keyboard");
    RegisterMntFormClass<TFrmEcrPrgSharp410AutoKey>("TFrmEcrPrgSharp410AutoKey");
    RegisterMntFormClass<TFrmEcrPrgSharp410StackReport>("TFrmEcrPrgSharp410StackReport");
    RegisterMntFormClass<TfrmEcrPrgSharp410TaxTable>("TfrmEcrPrgSharp410TaxTable");
    RegisterMntFormClass<TFrmEcrPrgSharp410GraphicLogo>("TFrmEcrPrgSharp410GraphicLogo");
}

} // namespace ecr
