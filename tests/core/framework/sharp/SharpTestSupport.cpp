/*
 * Supplies the small Sharp model that the framework tests run against, and the fixture around it.
 * Each test table pairs a database definition with a record layout, whose field names tie the
 * register's characters to the table's columns. Registration has to come before a model is built,
 * because the model creates its programs and reports from the registered declaration. The fixture
 * swaps in recording hooks for each test and puts the earlier ones back afterwards.
 */
#include "tests/core/framework/sharp/SharpTestSupport.h"

#include <cstdio>

namespace ecr::test {

using namespace layout;

// The columns are wider than the layout's fields: Dept Num can store 123 though only two digits
// can be sent. Tests use this to store values that fail to encode.
TTableDef tEcrPrgSharpTestDept::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Dept Num", pxLongInt}, {"Price", pxMoney}, {"Descriptor", pxAlpha, 16}};
    def.indexes = {PrimaryIndex(1)};
    return def;
}

// The layout is static because callers get a bare pointer to it. With the default width of 8 for
// Descriptor, a record takes 2 + 6 + 8 = 16 characters.
const TRecordLayout* tEcrPrgSharpTestDept::RecordLayout() const {
    static const TRecordLayout layout("tEcrPrgSharpTestDept", {
                                                                  Bcd(0, 2, "Dept Num"),
                                                                  Bcd(2, 6, "Price").Scaled(2),
                                                                  Text(8, 0, "Descriptor").Width(4),
                                                              });
    return &layout;
}

TTableDef tEcrPrgSharpTestRam::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Text", pxAlpha, 8}};
    return def;
}

// Sixteen image characters at two per letter match the column's eight letters.
const TRecordLayout* tEcrPrgSharpTestRam::RecordLayout() const {
    static const TRecordLayout layout("tEcrPrgSharpTestRam", {Text(0, 16, "Text")});
    return &layout;
}

TTableDef tEcrRptSharpTestDaily::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Poll Id", pxLongInt}, {"Line", pxShort}, {"Amount", pxMoney}};
    return def;
}

// Poll Id has no place here, since the register does not send it; BufToRec fills it in. A record
// takes 2 + 9 = 11 characters.
const TRecordLayout* tEcrRptSharpTestDaily::RecordLayout() const {
    static const TRecordLayout layout("tEcrRptSharpTestDaily", {
                                                                   Bcd(0, 2, "Line"),
                                                                   Bcd(2, 9, "Amount").Signed().Scaled(2),
                                                               });
    return &layout;
}

// The inherited decoding fills the layout's fields and handles the offset. Only the poll's number
// is added afterwards.
void tEcrRptSharpTestDaily::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    tEcrRptSharp::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
}

tEcrSharpTest::tEcrSharpTest() {
    CreateDeclaredFunctions(ClassOf<tEcrSharpTest>());
}

// May be called repeatedly: both the fixture's constructor and SetUp call it, and the flag lets
// the test model be registered only once. The framework goes first because the test classes name
// its classes as parents.
void RegisterSharpTestModel() {
    RegisterSharpFramework();
    static bool done = false;
    if (done)
        return;
    done = true;
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharpTestDept, tEcrPrgSharp>(),
                  EcrClass<tEcrPrgSharpTestRam, tEcrPrgSharp>()};
    table.rpts = {EcrClass<tEcrRptSharpTestDaily, tEcrRptSharp>()};
    TEcrModelDecl m;
    m.model = EcrClass<tEcrSharpTest, tEcrSharp>();
    // The file-allocation program comes from the framework, so it is listed for the model but not
    // in the table above. AddFileAlloc finds it through this entry.
    m.prgs = {ClassOf<tEcrPrgSharpTestDept>(), ClassOf<tEcrPrgSharpTestRam>(),
              ClassOf<tEcrPrgSharpFileAlloc>()};
    m.rpts = {ClassOf<tEcrRptSharpTestDaily>()};
    table.models = {m};
    RegisterEcrModels(table);
}

void SharpFrameworkTest::SetUp() {
    EngineTest::SetUp();
    RegisterSharpTestModel();
    TEcrRptHooks hooks;
    // Poll numbers count up from 1 in each test, as the counter belongs to the fixture. The hooks
    // capture the fixture, so they must not stay installed after it is gone.
    hooks.AddAllPollsRec = [this](tEcrRpt&) { return ++pollIds; };
    savedHooks = SetEcrRptHooks(hooks);
    savedWriter = SetAllPollsRowWriter([this](tEcrRpt&, const TAllPollsRowValues& v) { rows.push_back(v); });
}

void SharpFrameworkTest::TearDown() {
    SetEcrRptHooks(savedHooks);
    SetAllPollsRowWriter(savedWriter);
    EngineTest::TearDown();
}

// The model must declare the file-allocation program, as the lookup's result is used without a
// check.
void SharpFrameworkTest::AddFileAlloc(tEcrSharp& model, int fileNumber, int tableNumber, int records,
                                      int first, int max, std::vector<int> widths) {
    TTable& t = model.FindPrgByClass("tEcrPrgSharpFileAlloc")->OpenPrgTable();
    t.Append();
    t.FieldByName("File Number").SetAsInteger(fileNumber);
    t.FieldByName("Table Number").SetAsInteger(tableNumber);
    t.FieldByName("Records").SetAsInteger(records);
    t.FieldByName("First Block").SetAsInteger(first);
    t.FieldByName("Max Block").SetAsInteger(max);
    // All 48 width fields are written. Widths {8, 4} give Field 00 = 8, Field 01 = 4 and 0 for the
    // rest, and entries past the 48th are ignored.
    for (int k = 0; k < 48; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "Field %02d", k);
        t.FieldByName(name).SetAsInteger(
            k < static_cast<int>(widths.size()) ? widths[static_cast<std::size_t>(k)] : 0);
    }
    t.Post();
}

} // namespace ecr::test
