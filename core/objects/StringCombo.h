#pragma once
#include "core/objects/Streamable.h"

#include <memory>
#include <string>

namespace ecr {

// A text paired with an optional object, which the combo frees while it owns it.
class TStringCombo : public TObject {
public:
    explicit TStringCombo(std::string text = {}, std::unique_ptr<TObject> obj = nullptr)
        : text_(std::move(text)), object_(obj.release()) {}
    TStringCombo(const TStringCombo&) = delete;
    TStringCombo& operator=(const TStringCombo&) = delete;
    ~TStringCombo() override;

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    TObject* Object() const { return object_; }
    // Frees the old object when owning.
    void SetObject(std::unique_ptr<TObject> obj);
    // The caller gets the object; the combo holds none afterwards.
    std::unique_ptr<TObject> ReleaseObject();
    bool OwnsObject() const { return ownsObject_; }
    void SetOwnsObject(bool owns) { ownsObject_ = owns; }

private:
    std::string text_;
    TObject* object_ = nullptr;
    bool ownsObject_ = true;
};

int CompareStringCombo(const TObject& a, const TObject& b);       // texts, case-sensitive
int CompareStringComboNoCase(const TObject& a, const TObject& b); // texts, case-insensitive

// Registers TStringCombo and its comparisons (part of RegisterObjectLibrary).
void RegisterStringComboClass();

} // namespace ecr
