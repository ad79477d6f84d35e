#pragma once

namespace ecr {

// Registers the polling engine's streamable classes (actions) and installs the
// Sharp link as the link data module of every Sharp model. Idempotent; programs
// and tests call it at start-up (a static library drops units nothing refers to).
void RegisterPollingLibrary();

} // namespace ecr
