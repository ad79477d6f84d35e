#pragma once

namespace ecr {

// Registers the framework's forms with the form registry ("TfmEcrGet",
// "TfmEcrPrgSlct", "TfmEcrRptSlct", "TfmEcrPrgOpts", "TfmMachSelct",
// "TfmMachineMaint") and installs the views the framework's logic shows: the "Save Progress" meter of
// program receives and the "Database Message" shown while a report table opens.
// Idempotent; the program calls it at start-up.
void RegisterFrameworkForms();

} // namespace ecr
