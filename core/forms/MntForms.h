#pragma once

namespace ecr {

// Registers the maintenance form bases ("TFrmEcrPrgMnt", "TFrmEcrPrgMntGrd",
// "TFrmEcrPrgMntCtrl", "TFrmEcrPrgMntCtrlDtl"), the listing base
// "TFrmEcrPrgMntGrdQr", the report option dialogs ("TfmEcrRptOpt",
// "TfmEcrRptOptNone", "TfmEcrRptOptSharp", "TfmEcrRptOptSharp410",
// "TfmEcrRptOptSharp750", "TfmEcrRptOptSharp3300") and the printout base
// "TQrEcrRpt" with the form registry. Model forms register themselves the same
// way (RegisterMntFormClass, RegisterGrdQrClass, RegisterRptOptClass,
// RegisterQrEcrRptClass). Idempotent; the program calls it at start-up.
void RegisterMntForms();

} // namespace ecr
