#pragma once

namespace ecr {

// Registers the 3300's maintenance forms, detail forms and print layouts by
// their class names (idempotent; registers the 3300 and the 750's forms first).
void RegisterSharp3300Forms();

} // namespace ecr
