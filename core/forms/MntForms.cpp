/*
 * Enters the base forms, report option dialogs, listing base and printout base in the form
 * registry under their class names, using one register function for each kind of class.
 */
#include "core/forms/MntForms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/EcrPrgMntGrd.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/forms/EcrRptOpt.h"
#include "core/forms/QrEcrRpt.h"

namespace ecr {

void RegisterMntForms() {
    // The compiler does not compare the name string with the template argument, so renaming a
    // class means changing both.
    RegisterMntFormClass<TFrmEcrPrgMnt>("TFrmEcrPrgMnt");
    RegisterMntFormClass<TFrmEcrPrgMntGrd>("TFrmEcrPrgMntGrd");
    RegisterMntFormClass<TFrmEcrPrgMntCtrl>("TFrmEcrPrgMntCtrl");
    RegisterMntFormClass<TFrmEcrPrgMntCtrlDtl>("TFrmEcrPrgMntCtrlDtl");
    RegisterGrdQrClass<TFrmEcrPrgMntGrdQr>("TFrmEcrPrgMntGrdQr");
    RegisterRptOptClass<TfmEcrRptOpt>("TfmEcrRptOpt");
    RegisterRptOptClass<TfmEcrRptOptNone>("TfmEcrRptOptNone");
    RegisterRptOptClass<TfmEcrRptOptSharp>("TfmEcrRptOptSharp");
    RegisterRptOptClass<TfmEcrRptOptSharp410>("TfmEcrRptOptSharp410");
    RegisterRptOptClass<TfmEcrRptOptSharp750>("TfmEcrRptOptSharp750");
    RegisterRptOptClass<TfmEcrRptOptSharp3300>("TfmEcrRptOptSharp3300");
    RegisterQrEcrRptClass<TQrEcrRpt>("TQrEcrRpt");
}

} // namespace ecr
