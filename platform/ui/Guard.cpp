/*
 * Keeps the one handler that guarded callbacks report to, and turns exceptions into text for it.
 * SetExceptionHandler swaps the handler, and HandleException calls whichever is current.
 */
#include "platform/ui/Guard.h"

#include "platform/base/Messages.h"

#include <iostream>

namespace ecr::ui {
namespace {

void DefaultHandler(std::exception_ptr error) {
    MessageDlg(kErrorPrefix + ExceptionText(error), TMsgDlgType::mtError, mbOK);
}

ExceptionHandler& CurrentHandler() {
    static ExceptionHandler handler = DefaultHandler;
    return handler;
}

} // namespace

std::string ExceptionText(std::exception_ptr error) {
    // Rethrowing a null exception_ptr is undefined, so it is answered with empty text first.
    if (!error)
        return std::string();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

ExceptionHandler SetExceptionHandler(ExceptionHandler handler) {
    ExceptionHandler old = std::move(CurrentHandler());
    // The slot was just moved from and is refilled at once, so it is not left without a handler.
    CurrentHandler() = handler ? std::move(handler) : ExceptionHandler(DefaultHandler);
    return old;
}

void HandleException(std::exception_ptr error) noexcept {
    try {
        CurrentHandler()(error);
    } catch (...) {
        // The handler itself failed (its box threw): there is no one left to tell
        // but the console.
        try {
            // This function is noexcept: anything escaping from here would end the program.
            std::cerr << kErrorPrefix << ExceptionText(error) << '\n';
        } catch (...) {
        }
    }
}

} // namespace ecr::ui
