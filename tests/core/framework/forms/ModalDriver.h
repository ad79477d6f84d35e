#pragma once
// Runs code that opens modal dialogs and hands each dialog that opens, in turn,
// to the next step; the step runs from the event loop, as the operator's action would.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

namespace ecr::test {

using ModalStep = std::function<void(QDialog&)>;

// Runs `run`; every modal dialog that becomes active gets the next step (once:
// an outer dialog active again after an inner one closed gets none). A step may
// open further dialogs, which the later steps serve. A dialog beyond the steps
// fails the test and is rejected. Returns the number of steps that ran.
size_t DriveModals(std::vector<ModalStep> steps, const std::function<void()>& run);

// The named child of a dialog; fails the test (and answers null) when missing.
template <class T> T* Named(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QString::fromLatin1(name));
}

} // namespace ecr::test
