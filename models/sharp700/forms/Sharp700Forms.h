#pragma once

namespace ecr {

// Registers by their class names the forms, option dialogs and printouts the
// 700's tables and reports name: its own keyboard overlay form and those of
// the 600 and 750 models. Idempotent; calls RegisterSharp700 first.
void RegisterSharp700Forms();

} // namespace ecr
