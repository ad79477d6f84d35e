/*
 * Implements the ownership, comparison and streaming of a text with an optional object.
 * Comparisons look at the text alone, so combos with different objects can be equal.
 */
#include "core/objects/StringCombo.h"

#include "core/objects/Containers.h"
#include "core/objects/ObjectStream.h"

namespace ecr {

TStringCombo::~TStringCombo() {
    if (ownsObject_)
        delete object_;
}

void TStringCombo::SetObject(std::unique_ptr<TObject> obj) {
    // Setting the object already held must not delete it, or the combo would keep a dangling
    // pointer.
    if (ownsObject_ && object_ != obj.get())
        delete object_;
    object_ = obj.release();
}

std::unique_ptr<TObject> TStringCombo::ReleaseObject() {
    TObject* obj = object_;
    object_ = nullptr;
    return std::unique_ptr<TObject>(obj);
}

int CompareStringCombo(const TObject& a, const TObject& b) {
    return CompareStrValues(ItemAs<TStringCombo>(a).Text(), ItemAs<TStringCombo>(b).Text());
}

int CompareStringComboNoCase(const TObject& a, const TObject& b) {
    return CompareTextValues(ItemAs<TStringCombo>(a).Text(), ItemAs<TStringCombo>(b).Text());
}

namespace {

void WriteCombo(const TStringCombo& c, TObjectWriter& w) {
    w.WriteString(c.Text());
    // The flag tells the reader whether a nested object follows.
    w.WriteBoolean(c.Object() != nullptr);
    if (c.Object())
        TObjectStream::WriteNestedObject(w, c.Object());
}

void ReadCombo(TStringCombo& c, TObjectReader& r) {
    c.SetText(r.ReadString());
    // Ownership comes first, so that SetObject frees the object held before and the destructor
    // later frees the one read.
    c.SetOwnsObject(true);
    c.SetObject(r.ReadBoolean() ? TObjectStream::ReadNestedObject(r) : nullptr);
}

} // namespace

void RegisterStringComboClass() {
    // One reader and one writer make this version 1; a new format is appended to both lists.
    RegisterStreamable<TStringCombo>({&ReadCombo}, {&WriteCombo});
    RegisterCompareFunc("CompareStringCombo", &CompareStringCombo);
    RegisterCompareFunc("CompareStringComboNoCase", &CompareStringComboNoCase);
}

} // namespace ecr
