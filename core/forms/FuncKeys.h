#pragma once
#include <functional>
#include <string>

namespace ecr {

class TFunctionKey;

// Opens the editing form of a function; Sender is the component.
using TMaintainEvent = std::function<void(TFunctionKey* Sender)>;

// One function of the register. Function-key data modules hold one per
// programmable key (KeyNumber selects its record and form, OnMaintain opens the
// form); keyboard data modules hold one per key code that can lie on the
// keyboard (KeyNumber and Tag are the two parts of the code) and hand the set
// to the keyboard layout editor as its list of assignable functions.
class TFunctionKey {
public:
    TFunctionKey() = default;
    TFunctionKey(std::string title, int keyNumber, int tag = 0)
        : Title(std::move(title)), KeyNumber(keyNumber), Tag(tag) {}
    virtual ~TFunctionKey() = default;

    std::string Name;  // component name ("FunctionKey1")
    std::string Title; // list entry, form caption, key legend (Windows-1252)
    int KeyNumber = 0;
    int Pattern = 0; // stored, never read
    int Tag = 0;     // keyboard modules: the second part of the key code
    TMaintainEvent OnMaintain;

    // Calls OnMaintain with this component when a handler is assigned.
    void DoMaintain();
};

} // namespace ecr
