#pragma once

namespace ecr {

// Registers every register model this build has (generated from the build's model list).
void RegisterBuiltModels();
// Registers the forms of those models that have forms.
void RegisterBuiltModelForms();

} // namespace ecr
