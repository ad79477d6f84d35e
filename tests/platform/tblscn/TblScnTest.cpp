// The library's C entry points, driven with raw value lists.
#include "platform/db/Table.h"
#include "platform/tblscn/TblScnApi.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace fs = std::filesystem;
using namespace ecr;

namespace {

// Fills the value by position: the type tag, the number, the text, the procedure and its context.
// Whatever the tag does not use stays zero or null; the three helpers after it follow the same
// layout.
TsValue I(int n) {
    return TsValue{tsInteger, n, nullptr, nullptr, nullptr};
}
TsValue B(bool b) {
    return TsValue{tsBoolean, b ? 1 : 0, nullptr, nullptr, nullptr};
}
TsValue T(const char* s) {
    return TsValue{tsText, 0, s, nullptr, nullptr};
}
TsValue P(TsDefineProc p, void* ctx) {
    return TsValue{tsProcedure, 0, nullptr, p, ctx};
}

// The library is loaded once for the suite, so these tests share one copy of its state. That is
// why the sequence tests begin by naming their folder again.
class TblScnTest : public ecr::test::TempEnvTest {
protected:
    static void SetUpTestSuite() {
        // RTLD_NOW resolves the symbols while loading, so an unresolved function fails here and
        // not in the middle of a test; RTLD_LOCAL keeps the library's symbols out of later lookups
        // by other libraries.
        handle = ::dlopen(TBLSCN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << ::dlerror();
        def = reinterpret_cast<TsDefFunc>(::dlsym(handle, TBLSCN_DEF_NAME));
        get = reinterpret_cast<TsGetFunc>(::dlsym(handle, TBLSCN_GET_NAME));
    }
    static void TearDownTestSuite() { ::dlclose(handle); }

    int Def(std::vector<TsValue> v) { return def(v.data(), static_cast<int32_t>(v.size())); }
    // The size passed on counts the terminating zero: Get(6) is expected to give the five letters
    // "Check". The filling of X leaves no zero behind, so the text ends only where the library
    // ends it.
    std::string Get(int size = 255) {
        std::vector<char> buf(static_cast<size_t>(size) + 1, 'X');
        get(buf.data(), size);
        return buf.data();
    }

    static inline void* handle = nullptr;
    static inline TsDefFunc def = nullptr;
    static inline TsGetFunc get = nullptr;
};

// The definition procedure of a two-column table keyed on its first column.
struct Simple {
    TsDefFunc def;
    // Written into the header record as the number of fields; any value but 2 contradicts the two
    // field records that follow.
    int fields = 2;
};
// Called back with nothing but the context, which therefore carries the entry point. The results
// of the inner calls are dropped, so a bad record has to show in the result of the call that
// passed the procedure.
void defineSimple(void* ctx) {
    auto* s = static_cast<Simple*>(ctx);
    std::vector<std::vector<TsValue>> recs = {
        {I(1), T("Simple.DB"), T(""), T("DBWINUS0"), I(s->fields), I(1), I(0), I(0), I(0)},
        {I(2), T("Id"), I(267), I(0), I(1), I(0)},
        {I(2), T("Name"), I(257), I(0), I(16), I(0)},
        {I(3), T(""), T(""), T(""), T(""), I(1), I(-1), I(0), I(1), I(0), I(2048), I(6)},
    };
    for (auto& r : recs)
        s->def(r.data(), static_cast<int32_t>(r.size()));
}

TEST_F(TblScnTest, OnlyTheTwoEntryPointsAreExported) {
    EXPECT_NE(def, nullptr);
    EXPECT_NE(get, nullptr);
    // A C++ function by its mangled name: a null result shows that it stays hidden.
    EXPECT_EQ(
        ::dlsym(handle, "_ZN3ecr5tblscn10CheckTableERKNSt10filesystem7__cxx114pathERKNS0_15TableDefinitionE"),
        nullptr);
}

TEST_F(TblScnTest, FullSequenceCreatesTheTable) {
    Simple s{def};
    const std::string folder = dataDir.string();
    EXPECT_EQ(Def({B(false), T(folder.c_str())}), 0);
    EXPECT_EQ(Def({P(&defineSimple, &s), T("Simple.DB")}), 0);
    // The lone 0 comes last and works on what was defined before; without an accepted definition
    // it fails, as ErrorsAreReportedThroughGet shows.
    EXPECT_EQ(Def({I(0)}), 0);
    EXPECT_EQ(Get(), "");
    TTable t;
    t.SetDatabaseName(folder);
    t.SetTableName("simple.db"); // names match without regard to case
    t.UpdateFieldDefs();
    ASSERT_EQ(t.FieldDefs().Count(), 2);
    // 16 is the fifth value of the record for "Name".
    EXPECT_EQ(t.FieldDefs()[1].Size, 16);
}

TEST_F(TblScnTest, FirstListMustStartWithABoolean) {
    // A fresh copy of the library (its own state) has been told no folder yet.
    const fs::path copy = root / "copy.so";
    fs::copy_file(TBLSCN_PATH, copy);
    // Opening the original path again would give the library already loaded, with the folder other
    // tests may have set.
    void* own = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(own, nullptr);
    auto ownDef = reinterpret_cast<TsDefFunc>(::dlsym(own, TBLSCN_DEF_NAME));
    auto ownGet = reinterpret_cast<TsGetFunc>(::dlsym(own, TBLSCN_GET_NAME));
    std::vector<TsValue> v = {T("folder")};
    EXPECT_NE(ownDef(v.data(), 1), 0);
    char buf[256];
    ownGet(buf, 255);
    EXPECT_STREQ(buf, "CheckTables invalid parameter");
    ::dlclose(own);
}

TEST_F(TblScnTest, ErrorsAreReportedThroughGet) {
    const std::string folder = dataDir.string();
    ASSERT_EQ(Def({B(false), T(folder.c_str())}), 0);

    Simple wrongCount{def, 3}; // header declares three fields, two follow
    EXPECT_NE(Def({P(&defineSimple, &wrongCount), T("Simple.DB")}), 0);
    EXPECT_NE(Get().find("Field count"), std::string::npos) << Get();
    EXPECT_NE(Def({I(0)}), 0); // nothing to check
    EXPECT_EQ(Get(), "CheckTables invalid parameter");
    // The refused definition is not kept, so the closing 0 creates no file.
    EXPECT_FALSE(TableFileExists(dataDir, "Simple.DB"));

    EXPECT_NE(Def({}), 0);
    EXPECT_EQ(Get(), "CheckTables invalid parameter");
    EXPECT_NE(Def({I(7), T("x")}), 0);
    EXPECT_EQ(Get(), "CheckTables invalid parameter");
    // GET cuts the text to its buffer.
    EXPECT_EQ(Get(6), "Check");
    // A good call clears the error.
    EXPECT_EQ(Def({B(false), T(folder.c_str())}), 0);
    EXPECT_EQ(Get(), "");
}

} // namespace
