#pragma once
#include <exception>
#include <functional>

namespace ecr {

// Receives an exception raised by an event handler of the serial line layer (packet,
// time-out, line error, data arrival). Events run from Qt slots, where an exception must
// not escape; the application replaces the default (a warning on stderr) with its own
// error handler.
using TCommExceptionHandler = std::function<void(std::exception_ptr)>;

// Installs a handler; an empty function restores the default. Returns the previous one.
TCommExceptionHandler SetCommExceptionHandler(TCommExceptionHandler handler);

// Runs `fn`, handing any exception it raises to the installed handler.
void CommGuard(const std::function<void()>& fn) noexcept;

} // namespace ecr
