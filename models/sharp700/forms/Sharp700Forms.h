#pragma once

namespace ecr {

// Registers the 700's forms by their class names (the keyboard overlay form);
// idempotent, calls RegisterSharp700 first.
void RegisterSharp700Forms();

} // namespace ecr
