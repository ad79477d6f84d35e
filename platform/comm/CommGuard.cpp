/*
 * Runs event handlers so that no exception leaves them. Whatever is thrown goes to the one
 * installed handler, or to a logged warning when none is installed. An exception from the
 * installed handler itself ends in that same warning, which keeps the noexcept promise of
 * CommGuard.
 */
#include "platform/comm/CommGuard.h"

#include <QtGlobal>

#include <utility>

namespace ecr {

namespace {

void DefaultHandler(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("Serial line event handler raised: %s", e.what());
    } catch (...) {
        qWarning("Serial line event handler raised an unknown exception");
    }
}

// A function-local static is built on first use, so a handler can be installed even during static
// initialisation.
TCommExceptionHandler& Handler() {
    static TCommExceptionHandler handler;
    return handler;
}

} // namespace

TCommExceptionHandler SetCommExceptionHandler(TCommExceptionHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

void CommGuard(const std::function<void()>& fn) noexcept {
    try {
        fn();
    } catch (...) {
        auto error = std::current_exception();
        try {
            if (Handler())
                Handler()(error);
            else
                DefaultHandler(error);
        } catch (...) {
            // A handler that raises itself must not take the event loop down.
            DefaultHandler(std::current_exception());
        }
    }
}

} // namespace ecr
