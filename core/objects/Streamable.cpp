/*
 * Turns C++ types into names without namespaces and keeps two process-wide tables under such keys:
 * streamable classes with their readers and writers, and comparison functions. Registering a class
 * checks its name, binds its parent and then files the entry in an ordered map and a hashed index
 * that points into it. Lookups by name first run RegisterObjectLibrary, so they also find the
 * library's own classes and comparisons. The two registries take no lock, unlike the table of
 * class names, so concurrent lookups rely on registration having finished.
 */
#include "core/objects/Streamable.h"

#include "platform/base/Ansi.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace ecr {

namespace {

// "ecr::test::(anonymous namespace)::TFoo" -> "TFoo"; template arguments are kept.
std::string StripNamespaces(const std::string& name) {
    // Only a "::" outside brackets moves the start: "ecr::TList<ecr::TFoo>" gives
    // "TList<ecr::TFoo>", because the second one is met at depth 1.
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        char c = name[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && name[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return name.substr(start);
}

std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is copied and then freed; on failure
    // the mangled name is used and free gets null.
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = (status == 0 && out) ? out : mangled;
    std::free(out);
    return result;
}

// The transparent hash, together with equal_to<>, lets a string_view be looked up without building
// a string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

struct StreamRegistry {
    // Map nodes stay in place as entries are added, which keeps the pointers in byName and those
    // given to callers valid.
    std::map<std::string, TStreamableEntry, std::less<>> entries;
    // The same entries by hashed name, for the lookups of every record streamed.
    std::unordered_map<std::string, const TStreamableEntry*, NameHash, std::equal_to<>> byName;
};

StreamRegistry& Streamables() {
    // Built on the first call, so registrations made during static initialisation find it ready
    // whatever file runs first.
    static StreamRegistry registry;
    return registry;
}

struct CompareRegistry {
    std::vector<std::pair<std::string, TCompareFunc>> entries; // registration order
};

CompareRegistry& CompareFuncs() {
    static CompareRegistry registry;
    return registry;
}

} // namespace

const std::string& ClassNameOf(const std::type_info& type) {
    // Each thread remembers the names it asked for by the address of the type's
    // record (the shared table's names never move), so that the frequent calls
    // of the object stream take neither the lock nor a hash of the mangled name.
    thread_local std::unordered_map<const std::type_info*, const std::string*> seen;
    // A type whose record exists at a second address merely misses here; the shared table compares
    // by type_index and yields the same name.
    if (auto known = seen.find(&type); known != seen.end())
        return *known->second;
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> names;
    std::lock_guard lock(mutex);
    auto it = names.find(type);
    if (it == names.end())
        it = names.emplace(type, StripNamespaces(Demangle(type.name()))).first;
    seen.emplace(&type, &it->second);
    return it->second;
}

const std::string& TObject::ClassName() const {
    return ClassNameOf(typeid(*this));
}

bool TClass::InheritsFrom(const TClass* other) const {
    // Starts at the class itself, so a class inherits from itself; null gives false. An
    // unregistered class has no parent bound and matches nothing else.
    for (const TClass* c = this; c; c = c->parent_)
        if (c == other)
            return true;
    return false;
}

std::unique_ptr<TObject> TClass::CreateInstance() const {
    if (!factory_)
        throw EClassNotRegistered("Class not registered");
    return factory_();
}

void RegisterStreamable(TClassRef cls, TClassRef parent, std::vector<TReadProc> readers,
                        std::vector<TWriteProc> writers) {
    // Registering the library's own classes comes back through here, so RegisterObjectLibrary has
    // to tolerate a nested call.
    RegisterObjectLibrary();
    auto& entries = Streamables().entries;
    // Checked before the parent is bound, so a refused class stays unchanged. Names lack
    // namespaces, so equally named classes from two namespaces collide.
    if (entries.count(cls->Name()))
        throw EDuplicateRegisteredClass("Duplicate registered class");
    cls->BindParent(parent);
    auto it =
        entries.emplace(cls->Name(), TStreamableEntry{cls, std::move(readers), std::move(writers)}).first;
    Streamables().byName.emplace(cls->Name(), &it->second);
}

void SetStreamableReadFactory(TClassRef cls, TReadFactory factory) {
    auto& entries = Streamables().entries;
    auto it = entries.find(cls->Name());
    // Library registration is not triggered here: the class must already be registered.
    if (it == entries.end())
        throw EClassNotRegistered("Class not registered");
    it->second.readFactory = factory;
}

const TStreamableEntry* FindStreamableEntry(std::string_view className) {
    RegisterObjectLibrary();
    const auto& byName = Streamables().byName;
    auto it = byName.find(className);
    return it == byName.end() ? nullptr : it->second;
}

TClassRef FindStreamableClass(std::string_view className) {
    const TStreamableEntry* e = FindStreamableEntry(className);
    return e ? e->cls : nullptr;
}

TClassRef GetStreamableClass(std::string_view className) {
    TClassRef cls = FindStreamableClass(className);
    if (!cls)
        throw EClassNotRegistered("Class not registered");
    return cls;
}

void RegisterCompareFunc(std::string_view name, TCompareFunc func) {
    RegisterObjectLibrary();
    auto& entries = CompareFuncs().entries;
    // Only names must be unique; one function may be filed under several.
    for (const auto& [n, f] : entries)
        if (n == name)
            throw EDuplicateCompareFunc("Duplicate compare function");
    entries.emplace_back(std::string(name), func);
}

TCompareFunc GetCompareFunc(std::string_view name) {
    RegisterObjectLibrary();
    for (const auto& [n, f] : CompareFuncs().entries)
        if (n == name)
            return f;
    throw ECompareFuncNotRegistered("Compare function not registered");
}

const std::string& GetCompareFuncName(TCompareFunc func) {
    RegisterObjectLibrary();
    for (const auto& [n, f] : CompareFuncs().entries)
        if (f == func)
            return n;
    throw ECompareFuncNotRegistered("Compare function not registered");
}

int CompareEqual(const TObject&, const TObject&) {
    return 0;
}
int CompareLess(const TObject&, const TObject&) {
    return 1;
}
int CompareGreater(const TObject&, const TObject&) {
    return 2;
}

namespace {
// Turns a signed result into the registry's codes: -5 gives 1, 0 gives 0, 7 gives 2.
int ThreeWay(int c) {
    return c < 0 ? 1 : (c > 0 ? 2 : 0);
}
} // namespace

int CompareStrValues(std::string_view a, std::string_view b) {
    return ThreeWay(AnsiCompareStr(a, b));
}
int CompareTextValues(std::string_view a, std::string_view b) {
    return ThreeWay(AnsiCompareText(a, b));
}
int CompareIntValues(int a, int b) {
    // Compares without subtracting, so extreme values cannot overflow.
    return CompareValues(a, b);
}

} // namespace ecr
