#pragma once
#include "platform/base/Exception.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ecr {

class TObjectReader;
class TObjectWriter;

ECR_DECLARE_EXCEPTION(EClassNotRegistered, Exception);
ECR_DECLARE_EXCEPTION(EClassVersionNotRegistered, Exception);
ECR_DECLARE_EXCEPTION(EDuplicateRegisteredClass, Exception);
ECR_DECLARE_EXCEPTION(ECompareFuncNotRegistered, Exception);
ECR_DECLARE_EXCEPTION(EDuplicateCompareFunc, Exception);

// Base of every streamable class. The class name is the C++ class name without
// its namespaces ("TStringCombo"); it is what object records store, so classes
// do not override it.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;
    virtual const std::string& ClassName() const;
};

// The class name of a C++ type as ClassName reports it.
const std::string& ClassNameOf(const std::type_info& type);

// A class reference: names a class, tells whether an object is of the class or
// a descendant, and creates blank (default-constructed) instances.
class TClass {
public:
    using Factory = std::unique_ptr<TObject> (*)();
    using Predicate = bool (*)(const TObject*);

    TClass(const std::type_info& type, Factory factory, Predicate isInstance)
        : type_(type), factory_(factory), isInstance_(isInstance) {}

    const std::string& Name() const { return ClassNameOf(type_); }
    const std::type_info& Type() const { return type_; }
    // Known once the class is registered with its parent class.
    const TClass* Parent() const { return parent_; }
    bool InheritsFrom(const TClass* other) const;
    // True when obj is of this class or a descendant; false for nil.
    bool IsInstance(const TObject* obj) const { return obj && isInstance_(obj); }
    bool IsAbstract() const { return factory_ == nullptr; }
    // A blank instance; EClassNotRegistered for a class that cannot be instantiated.
    std::unique_ptr<TObject> CreateInstance() const;

    // Set by the registry when the class is registered.
    void BindParent(const TClass* parent) const { parent_ = parent; }

private:
    const std::type_info& type_;
    Factory factory_;
    Predicate isInstance_;
    mutable const TClass* parent_ = nullptr;
};
using TClassRef = const TClass*;

// The class reference of T (one per type, valid for the program's run).
template <class T> TClassRef ClassOf() {
    static_assert(std::is_base_of_v<TObject, T>);
    static const TClass cls(
        typeid(T),
        []() -> TClass::Factory {
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                return []() -> std::unique_ptr<TObject> { return std::make_unique<T>(); };
            else
                return nullptr;
        }(),
        [](const TObject* o) { return dynamic_cast<const T*>(o) != nullptr; });
    return &cls;
}

using TReadProc = std::function<void(TObject&, TObjectReader&)>;
using TWriteProc = std::function<void(const TObject&, TObjectWriter&)>;

// Registers a class with its readers and writers in version order (reader v
// reads what writer v wrote; the current version is the number of writers).
// EDuplicateRegisteredClass when the name is taken (registry unchanged).
void RegisterStreamable(TClassRef cls, TClassRef parent, std::vector<TReadProc> readers,
                        std::vector<TWriteProc> writers);

// Typed form: RegisterStreamable<TFoo, TBase>({&ReadFoo1, &ReadFoo2}, {&WriteFoo1, &WriteFoo2}).
template <class T, class Base = TObject>
void RegisterStreamable(std::vector<void (*)(T&, TObjectReader&)> readers,
                        std::vector<void (*)(const T&, TObjectWriter&)> writers) {
    static_assert(std::is_base_of_v<Base, T>);
    std::vector<TReadProc> r;
    for (auto* f : readers)
        r.push_back([f](TObject& o, TObjectReader& rd) { f(static_cast<T&>(o), rd); });
    std::vector<TWriteProc> w;
    for (auto* f : writers)
        w.push_back([f](const TObject& o, TObjectWriter& wr) { f(static_cast<const T&>(o), wr); });
    RegisterStreamable(ClassOf<T>(), std::is_same_v<T, Base> ? nullptr : ClassOf<Base>(), std::move(r),
                       std::move(w));
}

// The registered class of that name; EClassNotRegistered when absent.
TClassRef GetStreamableClass(std::string_view className);
// nullptr when absent.
TClassRef FindStreamableClass(std::string_view className);

// Builds the object a record of the class is read into, in place of the class's
// constructor (a class whose reader replaces what its constructor builds).
using TReadFactory = std::unique_ptr<TObject> (*)(TClassRef cls);

// Registry entry as the object stream uses it.
struct TStreamableEntry {
    TClassRef cls = nullptr;
    std::vector<TReadProc> readers;
    std::vector<TWriteProc> writers;
    TReadFactory readFactory = nullptr;
};
// Records of a registered class are read into objects `factory` builds.
void SetStreamableReadFactory(TClassRef cls, TReadFactory factory);
const TStreamableEntry* FindStreamableEntry(std::string_view className);

// Comparison of two items: 0 equal, 1 first is less, 2 first is greater.
using TCompareFunc = int (*)(const TObject&, const TObject&);

void RegisterCompareFunc(std::string_view name, TCompareFunc func); // EDuplicateCompareFunc
TCompareFunc GetCompareFunc(std::string_view name);                 // ECompareFuncNotRegistered
// The first name the function was registered under; ECompareFuncNotRegistered.
const std::string& GetCompareFuncName(TCompareFunc func);

int CompareEqual(const TObject&, const TObject&);   // always 0
int CompareLess(const TObject&, const TObject&);    // always 1
int CompareGreater(const TObject&, const TObject&); // always 2

// Three-way helpers for comparison functions; 0, 1 or 2 as above.
int CompareStrValues(std::string_view a, std::string_view b);
int CompareTextValues(std::string_view a, std::string_view b);
int CompareIntValues(int a, int b);
template <class V> int CompareValues(const V& a, const V& b) {
    return a < b ? 1 : (b < a ? 2 : 0);
}

// Registers the classes and comparisons of the object library. Idempotent; it
// runs during static initialisation and again before every registry lookup,
// so the registry is complete whatever the order of start-up.
void RegisterObjectLibrary();

// Runs an idempotent registration function during static initialisation.
#define ECR_STARTUP(fn)                                                                                      \
    namespace {                                                                                              \
    [[maybe_unused]] const bool ecrStartup_##fn = ((fn)(), true);                                            \
    }

} // namespace ecr
