/*
 * Checks that objects can be kept in database tables through an object file: its key fields become
 * columns, and the streamed object goes into one more column. Most tests open a database on the
 * fixture's data directory, create a table, and alternate SetCurObject with a search or a write,
 * because the current object supplies both the keys to look for and the data to store. Two driver
 * subclasses count key searches in static counters, which tests set to zero just before the steps
 * they measure. One test starts the binary again to read the table from another process. The
 * remaining tests cover fields, indexes, error reports and utilities without a database.
 */
#include "core/objects/BdeOdbDriver.h"
#include "core/objects/ObjectFile.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace ecr;
using ecr::test::HexBytes;
using ecr::test::ToHex;
using namespace std::string_literals;

namespace {

// A stored object with a text key, a numeric key and some data.
class TTestMachine : public TObject {
public:
    std::string Id;
    int Number = 0;
    std::string Note;
};

// The three values are written bare, without names, so ReadMachine has to take them in the same
// order. The damaged records further down also rely on Id coming first.
void WriteMachine(const TTestMachine& m, TObjectWriter& w) {
    w.WriteString(m.Id);
    w.WriteInteger(m.Number);
    w.WriteString(m.Note);
}
void ReadMachine(TTestMachine& m, TObjectReader& r) {
    m.Id = r.ReadString();
    m.Number = r.ReadInteger();
    m.Note = r.ReadString();
}

void RegisterDatabaseClasses() {
    static bool done = false;
    // Keeps a second call from registering the class again.
    if (done)
        return;
    done = true;
    RegisterStreamable<TTestMachine>({&ReadMachine}, {&WriteMachine});
}
ECR_STARTUP(RegisterDatabaseClasses)

// "MachineId" (string 32, primary) and "Number" (integer, unique index "ByNumber").
class TTestMachineFile : public TObjectFile {
public:
    // The table name is a parameter so that one test can keep several tables side by side in the
    // same directory.
    TTestMachineFile(TObjectDatabase& db, const std::string& name = "TestMachine")
        : TObjectFile(db, ClassOf<TTestMachine>(), name) {}

protected:
    void DefineFields() override {
        // The declared size is one more than the number of characters kept: 32 here gives a column
        // of 31, and longer ids are cut to that.
        AddField("MachineId", okString, 32);
        AddField("Number", okInteger);
    }
    void DefineIndexes() override {
        AddIndex("MachineId", ioPrimary, {"MachineId"});
        AddIndex("ByNumber", ioUnique, {"Number"});
    }
    // Only Id and Number become keys. A change to Note alone therefore leaves both indexes
    // untouched and shows only in the stored object.
    void ObjectToKeys(const TObject& obj) override {
        const auto& m = ItemAs<TTestMachine>(obj);
        // Spelled in lower case on purpose to differ from the declared "MachineId": the field is
        // found whatever the case.
        FieldByName("machineid").SetAsString(m.Id);
        FieldByName("Number").SetAsInteger(m.Number);
    }
};

// An auto-increment key the storage assigns.
class TAutoFile : public TObjectFile {
public:
    explicit TAutoFile(TObjectDatabase& db) : TObjectFile(db, ClassOf<TTestMachine>(), "AutoKeys") {}

protected:
    void DefineFields() override { AddField("Seq", okAutoInc); }
    void DefineIndexes() override { AddIndex("Seq", ioPrimary, {"Seq"}); }
    void ObjectToKeys(const TObject& obj) override {
        FieldByName("Seq").SetAsInteger(ItemAs<TTestMachine>(obj).Number);
    }
    // Carries the key back the other way. The object goes into Insert with Number 0, and through
    // this method it ends up holding the number the table assigned.
    void KeysToObject(TObject& obj) override {
        static_cast<TTestMachine&>(obj).Number = FieldByName("Seq").AsInteger();
    }
};

// The engine driver asking for key checks and counting its key searches.
class TKeyCheckDriver : public TBdeOdbDriver {
public:
    using TBdeOdbDriver::TBdeOdbDriver;
    // With both answers true, key clashes are looked for by searching before the write, so they
    // are reported as EOdbKeyViolation with the name of the index.
    bool NeedsKeyCheckOnInsert() const override { return true; }
    bool NeedsKeyCheckOnUpdate() const override { return true; }
    // Static because the database gets only the driver's class, not an instance. It keeps its
    // value from one test to the next, so reset it before measuring.
    static inline int searches = 0;

protected:
    bool DoFindKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) override {
        ++searches;
        return TBdeOdbDriver::DoFindKey(handle, keyFields, index);
    }
};

TTestMachine Machine(const std::string& id, int number, const std::string& note = {}) {
    TTestMachine m;
    m.Id = id;
    m.Number = number;
    m.Note = note;
    return m;
}

using ecr::test::ErrorOf;

// Opens an object file, creating its table when the engine reports it missing.
void OpenOrCreate(TObjectFile& f) {
    try {
        f.Open();
    } catch (const EDBEngineError& e) {
        // Only a missing table leads to creation. Any other engine error goes on to the test, so a
        // real failure is not hidden by a new table.
        if (!IsMissingTableError(e))
            throw;
        // Creating the table does not open it, hence the second Open.
        f.CreateFile();
        f.Open();
    }
}

// Each OpenDb call builds a separate database object on the same directory, so a second one can
// read what the first one stored. The caller owns the result and declares it before its files, so
// that the files are destroyed first.
class ObjectDatabaseTest : public ecr::test::TempEnvTest {
protected:
    std::unique_ptr<TObjectDatabase> OpenDb(const TOdbDriverClass& cls = OdbDriverClassOf<TBdeOdbDriver>()) {
        auto db = std::make_unique<TObjectDatabase>(cls, dataDir.string());
        db->Open("", "", "");
        return db;
    }
    // Inserts in the order given. The tests often pass machines out of key order, so that a sorted
    // result can only come from an index.
    void InsertAll(TObjectFile& f, const std::vector<TTestMachine>& machines) {
        for (const auto& m : machines) {
            f.SetCurObject(&m);
            f.Insert();
        }
    }
};

TEST_F(ObjectDatabaseTest, MissingTableIsCreatedByTheOpener) {
    auto db = OpenDb();
    TTestMachineFile f(*db);
    try {
        f.Open();
        FAIL() << "opened a missing table";
    } catch (const EDBEngineError& e) {
        // Either code counts as a missing table here.
        EXPECT_TRUE(e.LastErrorCode() == 9988 || e.LastErrorCode() == 11010) << e.LastErrorCode();
    }
    // The failed open must leave the file closed, so that it can be created and opened again with
    // the same object.
    EXPECT_FALSE(f.IsOpen());
    f.CreateFile();
    f.Open();
    EXPECT_TRUE(f.IsOpen());
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_FALSE(f.HasCurObject());
    EXPECT_EQ(f.GetIndexName(), "MachineId"); // the primary key keeps its declared name

    // The table's columns follow the key fields, then "Object".
    TTable t;
    // Looks at the table directly, past the object file, to see the columns as the engine holds
    // them.
    t.SetDatabaseName(dataDir.string());
    t.SetTableName("TestMachine");
    t.UpdateFieldDefs();
    // Stops the test here if the count is wrong, since the lines below index the definitions 0 to
    // 2.
    ASSERT_EQ(t.FieldDefs().Count(), 3);
    EXPECT_EQ(t.FieldDefs()[0].Name, "MachineId");
    EXPECT_EQ(t.FieldDefs()[0].DataType, ftString);
    EXPECT_EQ(t.FieldDefs()[0].Size, 31);
    EXPECT_EQ(t.FieldDefs()[1].DataType, ftInteger);
    EXPECT_EQ(t.FieldDefs()[2].Name, "Object");
    EXPECT_EQ(t.FieldDefs()[2].DataType, ftBlob);
    ASSERT_NE(t.IndexDefs().Primary(), nullptr);
    EXPECT_EQ(t.IndexDefs().Primary()->Fields, "MachineId");
}

TEST_F(ObjectDatabaseTest, StoreFindUpdateDelete) {
    auto db = OpenDb();
    TTestMachineFile f(*db);
    OpenOrCreate(f);
    // Stored as B, A, C, so finding A first below shows that reading follows the primary key and
    // not the order of insertion.
    InsertAll(f, {Machine("B", 2, "bee"), Machine("A", 1, "ay"), Machine("C", 3, "see")});
    EXPECT_EQ(f.RecordCount(), 3);

    ASSERT_TRUE(f.First());
    EXPECT_EQ(f.CurObject<TTestMachine>().Id, "A"); // primary-key order
    ASSERT_TRUE(f.Next());
    EXPECT_EQ(f.CurObject<TTestMachine>().Id, "B");
    ASSERT_TRUE(f.Last());
    EXPECT_EQ(f.CurObject<TTestMachine>().Id, "C");
    EXPECT_FALSE(f.Next());

    // Number is 0 and Note is empty because only the field of the selected index takes part in the
    // search. Find then replaces this object with the stored one, which brings back "bee" and 2.
    TTestMachine key = Machine("B", 0);
    f.SetCurObject(&key);
    ASSERT_TRUE(f.Find());
    EXPECT_EQ(f.CurObject<TTestMachine>().Note, "bee");
    EXPECT_EQ(f.FieldByName("Number").AsInteger(), 2);

    f.SetIndexName("ByNumber");
    EXPECT_EQ(f.GetIndexName(), "ByNumber");
    // The reverse case: under ByNumber only the 3 matters, and the id "?" is ignored.
    TTestMachine byNumber = Machine("?", 3);
    f.SetCurObject(&byNumber);
    ASSERT_TRUE(f.Find());
    EXPECT_EQ(f.CurObject<TTestMachine>().Id, "C");
    // Back to the primary index, or the searches by id below would use the number 0.
    f.SetIndexName("MachineId");

    f.SetCurObject(&key);
    ASSERT_TRUE(f.Find());
    // CurObject gives a reference that can be changed, and Update writes that object over the
    // record the file is on.
    f.CurObject<TTestMachine>().Note = "changed";
    f.Update();
    f.SetCurObject(&key);
    ASSERT_TRUE(f.Find());
    EXPECT_EQ(f.CurObject<TTestMachine>().Note, "changed");

    // Seek positions without reading the record: the object looked for stays
    // current and an update writes it over the record.
    TTestMachine sought = Machine("A", 1, "sought");
    f.SetCurObject(&sought);
    ASSERT_TRUE(f.Seek());
    EXPECT_EQ(f.CurObject<TTestMachine>().Note, "sought");
    f.Update();
    // Carries no note, so the "sought" read below must come from the table.
    TTestMachine keyA = Machine("A", 0);
    f.SetCurObject(&keyA);
    ASSERT_TRUE(f.Find());
    EXPECT_EQ(f.CurObject<TTestMachine>().Note, "sought");
    TTestMachine missing = Machine("Z", 0);
    f.SetCurObject(&missing);
    EXPECT_FALSE(f.Seek());

    f.SetCurObject(&key);
    ASSERT_TRUE(f.Find());
    f.Delete();
    EXPECT_EQ(f.RecordCount(), 2);
    ASSERT_TRUE(f.HasCurObject()); // the record the table moved to is loaded
    // Delete loaded the following record as the current object, so the key must be set again
    // before asking whether B is gone.
    f.SetCurObject(&key);
    EXPECT_FALSE(f.Find());

    // An object of another class is refused when it is set, before it could reach the key fields
    // or the table.
    TStringCombo notAMachine("x");
    EXPECT_EQ(ErrorOf<EInvalidObjectType>([&] { f.SetCurObject(&notAMachine); }),
              "Invalid object type in TContainer");
}

// A damaged first record does not stop the file from opening: the open positions
// on it without reading it, and each reader meets it, passes it over and goes on.
struct DamagedFirst {
    // Also used as the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::string bytes; // the first record's stored object
};

class DamagedFirstRecord : public ObjectDatabaseTest, public ::testing::WithParamInterface<DamagedFirst> {};

// Stores three sound records, spoils the stored object of the first, then reads the table with a
// new database and file, so that nothing remembered from the writing can help.
TEST_P(DamagedFirstRecord, OpensAndEveryOtherRecordIsRead) {
    {
        auto db = OpenDb();
        TTestMachineFile f(*db);
        OpenOrCreate(f);
        InsertAll(f, {Machine("AAA", 1), Machine("REG1", 2), Machine("REG2", 3)});
        // Swaps the streamed bytes just before they are stored. The key columns are still filled
        // from the sound object, so the record keeps its place in the index and only its object is
        // damaged.
        f.OnBeforeWrite = [](TObjectFile&, TMemoryStream& stream) {
            stream.LoadFromString(GetParam().bytes);
        };
        // The same keys as before, so AAA stays first in primary-key order, ahead of REG1 and
        // REG2.
        TTestMachine first = Machine("AAA", 1);
        f.SetCurObject(&first);
        // Seek keeps this machine as the current object, which gives Update something to write.
        ASSERT_TRUE(f.Seek());
        f.Update();
    }
    auto db = OpenDb();
    TTestMachineFile f(*db);
    ASSERT_NO_THROW(f.Open());
    EXPECT_FALSE(f.HasCurObject());
    // The exception leaves the file on the damaged record, so the Next in the loop below moves on
    // to REG1 rather than starting again.
    EXPECT_THROW(f.First(), EReadError); // met by the reader, which passes it over
    std::vector<std::string> read;
    while (f.Next())
        read.push_back(f.CurObject<TTestMachine>().Id);
    EXPECT_EQ(read, (std::vector<std::string>{"REG1", "REG2"}));
    // A search by key works as well, since the keys of the sound records do not depend on the
    // first one.
    TTestMachine probe = Machine("REG2", 0);
    f.SetCurObject(&probe);
    ASSERT_TRUE(f.Find());
    EXPECT_EQ(f.CurObject<TTestMachine>().Number, 3);
}

// The s suffix is needed because the bytes contain zeros, at which a plain C string would end. The
// literals are split before the letters A because A is a hex digit and would otherwise be taken
// into the escape in front of it. In "Truncated" the id announces three characters and only two
// follow.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFirstRecord,
    ::testing::Values(DamagedFirst{"RandomBytes", "\x93\x1f\xc4\x00\x7a\xee\x01\x55"s},
                      DamagedFirst{"Truncated", "TPF0\x06\x0cTTestMachine\x01\x00\x06\x03"
                                                "AA"s},
                      DamagedFirst{"LengthOfAllTheBytesThereAre",
                                   "TPF0\x06\x0cTTestMachine\x01\x00\x0c\xff\xff\xff\x7f"
                                   "AAA"s}),
    [](const ::testing::TestParamInfo<DamagedFirst>& info) { return std::string(info.param.name); });

TEST_F(ObjectDatabaseTest, DeletingTheLastRecordClearsTheCurrentObject) {
    auto db = OpenDb();
    TTestMachineFile f(*db);
    OpenOrCreate(f);
    InsertAll(f, {Machine("ONLY", 1)});
    ASSERT_TRUE(f.First());
    // There is no other record to move to, so nothing is loaded and the current object is cleared.
    // After that Find just returns false, while the calls that need a record throw.
    f.Delete();
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_EQ(ErrorOf<EOdbObjectFileNotPositioned>([&] { f.GetCurObject(); }), "EOdbObjectFileNotPositioned");
    EXPECT_FALSE(f.Find()); // no current object: nothing searched, nothing loaded
    EXPECT_THROW(f.Update(), EOdbObjectFileNotPositioned);
    EXPECT_THROW(f.Delete(), EOdbObjectFileNotPositioned);
}

// A record is read by its position in the selected index, and the position of the
// record the file is on is told, in either index; Prior walks back from the last.
TEST_F(ObjectDatabaseTest, RecordsAreReadByPositionInTheSelectedIndex) {
    auto db = OpenDb();
    TTestMachineFile f(*db);
    OpenOrCreate(f);
    // Ids and numbers are chosen to sort differently: by id the order is A, B, C, D, while the
    // numbers 1, 2, 3, 4 belong to C, D, A, B.
    InsertAll(f, {Machine("C", 1), Machine("A", 3), Machine("D", 2), Machine("B", 4)});
    const struct {
        const char* index;
        const char* order; // the ids in that index's order
    } cases[] = {{"MachineId", "ABCD"}, {"ByNumber", "CDAB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        f.SetIndexName(c.index);
        const std::string order = c.order;
        // Jumps back and forth instead of counting up, so that a plain step to the next record
        // would not pass. It ends at 1, the position the failed moves below must leave unchanged.
        for (int at : {3, 0, 2, 1}) {
            ASSERT_TRUE(f.MoveTo(at)) << at;
            EXPECT_EQ(f.CurObject<TTestMachine>().Id, order.substr(size_t(at), 1));
            EXPECT_EQ(f.Position(), at);
        }
        // Past the end (or before the start): not moved.
        EXPECT_FALSE(f.MoveTo(4));
        // Positions run from 0 to 3 for the four records, so 4 and -1 are the nearest values
        // outside on either side.
        EXPECT_FALSE(f.MoveTo(-1));
        EXPECT_EQ(f.Position(), 1);
        EXPECT_EQ(f.CurObject<TTestMachine>().Id, order.substr(1, 1));
        std::string back;
        // Prior returns false once it is at the first record, which ends the walk. For ByNumber
        // the ids are collected as BADC, the reverse of CDAB.
        for (bool more = f.Last(); more; more = f.Prior())
            back += f.CurObject<TTestMachine>().Id;
        EXPECT_EQ(back, std::string(order.rbegin(), order.rend()));
    }
}

// DeleteOnly removes the positioned record and reads no other; the stored key of the
// record the file is on is read without its object.
TEST_F(ObjectDatabaseTest, DeleteOnlyAndStoredKeyTextReadNoObject) {
    auto db = OpenDb();
    TTestMachineFile f(*db);
    OpenOrCreate(f);
    InsertAll(f, {Machine("A", 1), Machine("B", 2), Machine("C", 3)});
    int reads = 0;
    // Runs for each stored object that is read, so a count of zero proves that only keys were
    // touched.
    f.OnAfterRead = [&](TObjectFile&, TMemoryStream&) { ++reads; };
    TTestMachine key = Machine("B", 0);
    f.SetCurObject(&key);
    // Seek rather than Find, because Find would load the object and raise the count.
    ASSERT_TRUE(f.Seek());
    EXPECT_EQ(f.StoredKeyText("MachineId"), "B");
    f.DeleteOnly();
    // Has to be checked before the loop below, whose Find calls do read objects.
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(f.HasCurObject());
    // The file is on no record after DeleteOnly, unlike after Delete, which loads the one it moved
    // to. A second call therefore cannot remove a neighbour by mistake.
    EXPECT_THROW(f.DeleteOnly(), EOdbObjectFileNotPositioned);
    EXPECT_EQ(f.RecordCount(), 2);
    for (const char* id : {"A", "B", "C"}) {
        TTestMachine probe = Machine(id, 0);
        f.SetCurObject(&probe);
        EXPECT_EQ(f.Find(), std::string(id) != "B") << id;
    }
}

// UpdateFrom writes the object itself over the record the file was positioned on
// by a probe's keys, keeping no copy, and writes nothing when the record holds the
// object's keys and bytes already: an object written twice is one write.
TEST_F(ObjectDatabaseTest, UpdateFromWritesTheObjectOnlyWhenTheRecordDiffers) {
    struct Case {
        const char* what;
        TTestMachine written;
        // Whether the first round is expected to write. The second round never is.
        bool writes;
    };
    const Case cases[] = {
        {"the stored object", Machine("B", 2, "bee"), false},
        {"another note", Machine("B", 2, "buzz"), true},
        {"another second key", Machine("B", 7, "bee"), true},
        {"another primary key", Machine("D", 2, "bee"), true},
    };
    auto db = OpenDb();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own table, from Rewrite1 to Rewrite4, so that a record changed by one
        // case does not affect the next.
        TTestMachineFile f(*db, "Rewrite" + std::to_string(++n));
        OpenOrCreate(f);
        InsertAll(f, {Machine("A", 1, "ay"), Machine("B", 2, "bee"), Machine("C", 3, "see")});
        int reads = 0, updates = 0;
        f.OnAfterRead = [&](TObjectFile&, TMemoryStream&) { ++reads; };
        f.OnAfterUpdate = [&](TObjectFile&) { ++updates; };
        // Only the id matters in this search, so Number 0 and the empty note do not get in the
        // way.
        const TTestMachine probe = Machine("B", 0);
        for (const int round : {1, 2}) {
            // The second round searches by the object just written, because the last case turns B
            // into D and the probe would no longer find anything. Writing the same object again
            // must then return false.
            const TTestMachine& key = round == 1 ? probe : c.written;
            ASSERT_TRUE(f.SeekKeysOf(key));
            EXPECT_FALSE(f.HasCurObject());
            EXPECT_EQ(f.UpdateFrom(c.written), round == 1 && c.writes) << "round " << round;
            EXPECT_FALSE(f.HasCurObject());
        }
        EXPECT_EQ(updates, c.writes ? 1 : 0);
        // Comparing the record with the object must not go through reading it as an object.
        EXPECT_EQ(reads, 0);
        EXPECT_EQ(f.RecordCount(), 3);
        TTestMachine find = Machine(c.written.Id, 0);
        f.SetCurObject(&find);
        ASSERT_TRUE(f.Find());
        // Hands the loaded object over to the caller, who now owns it, and leaves the file without
        // a current object.
        std::unique_ptr<TObject> taken = f.TakeCurObject();
        EXPECT_FALSE(f.HasCurObject());
        const auto& back = ItemAs<TTestMachine>(*taken);
        EXPECT_EQ(back.Number, c.written.Number);
        EXPECT_EQ(back.Note, c.written.Note);
        // B is still there after the first three cases but not after the one that changed its id
        // to D.
        EXPECT_EQ(f.SeekKeysOf(probe), c.written.Id == probe.Id);
        // Checks that the second index followed the write too: in the case with Number 7 the
        // record must be found under 7.
        f.SetIndexName("ByNumber");
        EXPECT_TRUE(f.SeekKeysOf(c.written));
        f.SetIndexName("MachineId");
    }
    // The table is left over from the first case. No search comes before the call, as only the
    // refusal of the wrong class matters.
    TTestMachineFile f(*db, "Rewrite1");
    OpenOrCreate(f);
    TStringCombo notAMachine("x");
    EXPECT_EQ(ErrorOf<EInvalidObjectType>([&] { f.UpdateFrom(notAMachine); }),
              "Invalid object type in TContainer");
}

// The engine's driver counting its key searches.
class TSearchCountingDriver : public TBdeOdbDriver {
public:
    using TBdeOdbDriver::TBdeOdbDriver;
    static inline int searches = 0;

protected:
    // Counts real searches in the engine, so a SeekKeysOf answered from the file's present
    // position adds nothing.
    bool DoFindKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) override {
        ++searches;
        return TBdeOdbDriver::DoFindKey(handle, keyFields, index);
    }
};

// A file still on the record last found by its keys writes it over without a
// second search; whatever may have changed the record it is on, or what that
// record holds, makes it search again, and the write lands on the record of the key.
TEST_F(ObjectDatabaseTest, WritesOverTheRecordItIsOnAndSearchesAgainAfterAnythingElse) {
    struct Case {
        const char* what;
        std::function<void(TObjectFile&, TOdbDriver&)> meanwhile;
        // The total of searches made by the step itself and by the final SeekKeysOf, which
        // explains why some cases expect 2.
        int searches;
    };
    // Seeks by the object's own keys and writes it. While the file is still on that record,
    // neither step costs a search.
    const auto write = [](TObjectFile& f, const TTestMachine& m) {
        ASSERT_TRUE(f.SeekKeysOf(m));
        f.UpdateFrom(m);
    };
    const Case cases[] = {
        {"nothing", [](TObjectFile&, TOdbDriver&) {}, 0},
        {"its own write, keys unchanged",
         [&](TObjectFile& f, TOdbDriver&) { write(f, Machine("B", 2, "buzz")); }, 0},
        {"a move to another record", [](TObjectFile& f, TOdbDriver&) { f.First(); }, 1},
        {"a search for another key",
         [](TObjectFile& f, TOdbDriver&) {
             // One search goes to C, and another is needed to get back to B.
             const TTestMachine c = Machine("C", 3);
             f.SeekKeysOf(c);
         },
         2},
        {"its write rolled back",
         [&](TObjectFile& f, TOdbDriver& d) {
             // The write inside the transaction costs no search, as the file is still on B. The
             // one search expected comes after the rollback, when the position can no longer be
             // relied on.
             d.StartTransaction();
             write(f, Machine("B", 2, "done"));
             d.Rollback();
         },
         1},
        {"its delete and the key stored again",
         [](TObjectFile& f, TOdbDriver&) {
             TTestMachine b = Machine("B", 2, "bee");
             f.SetCurObject(&b);
             // This Find is the first search counted. The second follows the insert, because the
             // record stored again is not the one the file was on.
             ASSERT_TRUE(f.Find());
             f.Delete();
             // Delete made the next record's object current, so B has to be set again before it
             // can be inserted.
             f.SetCurObject(&b);
             f.Insert();
         },
         2},
    };
    auto db = OpenDb(OdbDriverClassOf<TSearchCountingDriver>());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTestMachineFile f(*db, "Positioned" + std::to_string(++n));
        OpenOrCreate(f);
        InsertAll(f, {Machine("A", 1, "ay"), Machine("B", 2, "bee"), Machine("C", 3, "see")});
        TTestMachine b = Machine("B", 2);
        f.SetCurObject(&b);
        ASSERT_TRUE(f.Find());
        // Reset after the setup, so that the Find which put the file on B is not counted.
        TSearchCountingDriver::searches = 0;
        c.meanwhile(f, db->Driver());
        const TTestMachine done = Machine("B", 2, "done");
        ASSERT_TRUE(f.SeekKeysOf(done));
        // Must write in every case. After the rollback the table holds "bee" again, so a file that
        // still remembered its own "done" would wrongly take the record as unchanged.
        EXPECT_TRUE(f.UpdateFrom(done));
        EXPECT_EQ(TSearchCountingDriver::searches, c.searches);

        // A second file object on the same table remembers nothing of the first, so it shows what
        // was really stored.
        TTestMachineFile back(*db, "Positioned" + std::to_string(n));
        back.Open();
        ASSERT_EQ(back.RecordCount(), 3);
        // A and C are checked as well, because a write on a wrong position would have landed on
        // one of them.
        for (const TTestMachine& m : {Machine("A", 1, "ay"), done, Machine("C", 3, "see")}) {
            back.SetCurObject(&m);
            ASSERT_TRUE(back.Find()) << m.Id;
            EXPECT_EQ(back.CurObject<TTestMachine>().Note, m.Note) << m.Id;
        }
    }
}

TEST_F(ObjectDatabaseTest, StringKeysKeepSizeMinusOneCharacters) {
    TOdbField f("MachineId", okString, 32);
    // 44 characters go in and the first 31 stay, so nothing of "tail" is left. The size still
    // reads 32.
    f.SetAsString(std::string(40, 'x') + "tail");
    EXPECT_EQ(f.AsString(), std::string(31, 'x'));
    EXPECT_EQ(f.Size(), 32);

    auto db = OpenDb();
    TTestMachineFile file(*db);
    OpenOrCreate(file);
    // The same rule in a stored record: 35 characters come back as 31 from the key column.
    InsertAll(file, {Machine(std::string(35, 'L'), 1)});
    ASSERT_TRUE(file.First());
    EXPECT_EQ(file.FieldByName("MachineId").AsString(), std::string(31, 'L'));
}

TEST_F(ObjectDatabaseTest, HandlesAreReused) {
    auto db = OpenDb();
    std::vector<std::unique_ptr<TTestMachineFile>> files;
    for (const char* name : {"One", "Two", "Three", "Four"}) {
        files.push_back(std::make_unique<TTestMachineFile>(*db, name));
        files.back()->CreateFile();
    }
    for (int i = 0; i < 3; ++i) {
        files[size_t(i)]->Open();
        // Handles are given out from 1 upwards, which leaves 0 to mean a closed file.
        EXPECT_EQ(files[size_t(i)]->Handle(), i + 1);
    }
    files[1]->Close();
    EXPECT_EQ(files[1]->Handle(), 0);
    // The fourth file takes handle 2, freed by the second, instead of getting a 4.
    files[3]->Open();
    EXPECT_EQ(files[3]->Handle(), 2);
    EXPECT_EQ(db->Driver().HandleCount(), 3);
    EXPECT_EQ(ErrorOf<EOdbInvalidObjectFileHandle>([&] { db->Driver().TableOf(7); }),
              "EOdbInvalidObjectFileHandle");
    // Closing the database also closes its open files, including those the test never closed
    // itself.
    db->Close();
    for (auto& f : files)
        EXPECT_FALSE(f->IsOpen());
}

TEST_F(ObjectDatabaseTest, KeyCheckReportsTheIndexAndRestoresTheKeys) {
    auto db = OpenDb(OdbDriverClassOf<TKeyCheckDriver>());
    TTestMachineFile f(*db);
    OpenOrCreate(f);
    InsertAll(f, {Machine("A", 1), Machine("B", 2)});
    ASSERT_TRUE(f.First());
    ASSERT_EQ(f.FieldByName("MachineId").AsString(), "A");

    struct Case {
        // Each machine clashes in one index only, as 9 and "Z" are free, so the message must name
        // exactly that index.
        const char* name;
        TTestMachine machine;
        const char* message;
    } cases[] = {
        {"same id", Machine("B", 9), "EOdbKeyViolation.\rMachineId"},
        {"same number", Machine("Z", 2), "EOdbKeyViolation.\rByNumber"},
    };
    for (const Case& c : cases) {
        // Puts the file on A, so the key fields hold "A" and 1. The failed insert has filled them
        // with the new machine's keys and must put the old ones back.
        ASSERT_TRUE(f.First());
        f.SetCurObject(&c.machine);
        EXPECT_EQ(ErrorOf<EOdbKeyViolation>([&] { f.Insert(); }), c.message) << c.name;
        EXPECT_EQ(f.FieldByName("MachineId").AsString(), "A") << c.name;
        EXPECT_EQ(f.FieldByName("Number").AsInteger(), 1) << c.name;
    }
    EXPECT_EQ(f.RecordCount(), 2);
    EXPECT_EQ(f.GetIndexName(), "MachineId"); // the check selects its indexes, then returns

    // An update that keeps the keys searches nothing; one that takes a used key fails.
    TTestMachine a = Machine("A", 1);
    f.SetCurObject(&a);
    ASSERT_TRUE(f.Find());
    f.CurObject<TTestMachine>().Note = "note";
    // Reset here because the inserts and the Find above have searched too.
    TKeyCheckDriver::searches = 0;
    f.Update();
    EXPECT_EQ(TKeyCheckDriver::searches, 0);
    // Number 2 belongs to B. The id is unchanged, so MachineId needs no check and one search in
    // ByNumber finds the clash.
    f.CurObject<TTestMachine>().Number = 2;
    EXPECT_EQ(ErrorOf<EOdbKeyViolation>([&] { f.Update(); }), "EOdbKeyViolation.\rByNumber");
    EXPECT_EQ(TKeyCheckDriver::searches, 1); // only the changed index
    EXPECT_EQ(f.FieldByName("Number").AsInteger(), 1);
    // The failed update leaves the file on A with its object still current, so a free number can
    // be set and the update tried again.
    f.CurObject<TTestMachine>().Number = 5;
    f.Update();
    // Searches by the id alone; the old Number 1 in this key plays no part.
    f.SetCurObject(&a);
    ASSERT_TRUE(f.Find());
    EXPECT_EQ(f.CurObject<TTestMachine>().Number, 5);
}

TEST_F(ObjectDatabaseTest, EngineKeyViolationAlsoRestoresTheKeys) {
    auto db = OpenDb();
    // This driver does not search beforehand, so the clash below is found by the engine itself and
    // arrives as EDBKeyViolation, not EOdbKeyViolation.
    EXPECT_FALSE(db->Driver().NeedsKeyCheckOnInsert());
    TTestMachineFile f(*db);
    OpenOrCreate(f);
    InsertAll(f, {Machine("A", 1)});
    ASSERT_TRUE(f.First());
    TTestMachine dup = Machine("A", 4);
    f.SetCurObject(&dup);
    EXPECT_THROW(f.Insert(), EDBKeyViolation);
    // The key field is back at A's 1 and does not keep the 4 of the refused machine.
    EXPECT_EQ(f.FieldByName("Number").AsInteger(), 1);
    EXPECT_EQ(f.RecordCount(), 1);
}

TEST_F(ObjectDatabaseTest, AutoIncrementKeysReachTheObject) {
    auto db = OpenDb();
    TAutoFile f(*db);
    OpenOrCreate(f);
    for (const char* id : {"x", "y"}) {
        TTestMachine m = Machine(id, 0);
        f.SetCurObject(&m);
        f.Insert();
        // The machine went in with 0, so a positive number must have been assigned during the
        // insert.
        EXPECT_GT(f.CurObject<TTestMachine>().Number, 0);
    }
    ASSERT_TRUE(f.Last());
    // Assigned numbers grow, so the machine inserted last is also last in key order.
    EXPECT_EQ(f.CurObject<TTestMachine>().Id, "y");
    EXPECT_EQ(f.CurObject<TTestMachine>().Number, f.FieldByName("Seq").AsInteger());
    ASSERT_TRUE(f.First());
    EXPECT_LT(f.CurObject<TTestMachine>().Number, f.FieldByName("Seq").AsInteger() + 1);
}

TEST_F(ObjectDatabaseTest, ClosedDriverRefusesEveryOperation) {
    // Built directly instead of through OpenDb, which would have opened it.
    auto db = std::make_unique<TObjectDatabase>(OdbDriverClassOf<TBdeOdbDriver>(), dataDir.string());
    TTestMachineFile f(*db);
    EXPECT_FALSE(db->IsOpen());
    const std::function<void()> ops[] = {
        [&] { f.Open(); },
        [&] { f.CreateFile(); },
        [&] { f.First(); },
        [&] { f.IsEmpty(); },
        [&] { db->Driver().DeleteFile("TestMachine"); },
        [&] { db->Driver().StartTransaction(); },
    };
    for (const auto& op : ops)
        EXPECT_EQ(ErrorOf<EOdbDatabaseNotOpened>(op), "EOdbDatabaseNotOpened");
    db->Open();
    // The same file object that was refused above works once the database is open.
    f.CreateFile();
    f.Open();
    db->Close();
    EXPECT_FALSE(f.IsOpen());
    // The file does not reopen the database by itself: closing the database puts it back under the
    // same refusal.
    EXPECT_THROW(f.Open(), EOdbDatabaseNotOpened);
}

TEST_F(ObjectDatabaseTest, DriverRulesOfTheEngine) {
    auto db = OpenDb();
    TTestMachineFile f(*db);
    OpenOrCreate(f);
    // Packing is refused because the driver's table kind is tkParadox, as checked below.
    EXPECT_EQ(ErrorOf<EBdePackOnlyAppliesToDbaseTables>([&] { db->Driver().Pack(f.Handle()); }),
              "EBdePackOnlyAppliesToDbaseTables");
    EXPECT_THROW(db->Driver().OpenFileExclusive("TestMachine", f), EOdbFileLockingNotSupported);
    EXPECT_THROW(db->Driver().LockRecord(f.Handle()), EOdbObjectLockingNotSupported);
    EXPECT_EQ(static_cast<TBdeOdbDriver&>(db->Driver()).TableKind(), TBdeOdbDriver::tkParadox);
    for (auto kind : {okString, okFloat, okInteger, okAutoInc})
        EXPECT_TRUE(db->Driver().Supports(kind));
    // A kind outside the four listed above is not supported.
    EXPECT_FALSE(db->Driver().Supports(TOdbFieldKind(4)));
    EXPECT_EQ(ErrorOf<EOdbFieldDoesNotExist>([&] { f.FieldByName("Nope"); }), "EOdbFieldDoesNotExist.\rNope");

    // The lookup ignores case, and so does the check for a name already in use, which is why
    // registering "Bde" below clashes. The kind of table is not a driver name.
    EXPECT_TRUE(FindOdbDriver("bde"));
    EXPECT_FALSE(FindOdbDriver("Paradox"));
    EXPECT_EQ(ErrorOf<EOdbDriverAlreadyRegistered>(
                  [] { RegisterOdbDriver("Bde", OdbDriverClassOf<TBdeOdbDriver>()); }),
              "EOdbDriverAlreadyRegistered.\rBde");
}

TEST_F(ObjectDatabaseTest, AliasInTheEngineConfiguration) {
    // The alias must be known to the session before the database that uses its name is opened.
    Session().AddStandardAlias("ODBTEST", dataDir);
    TObjectDatabase db(OdbDriverClassOf<TBdeOdbDriver>(), "ODBTEST");
    db.Open();
    TTestMachineFile f(db);
    OpenOrCreate(f);
    InsertAll(f, {Machine("A", 1)});
    // The table file lies in the data directory although the database was given only the alias, so
    // the alias was resolved.
    EXPECT_TRUE(ecr::TableFileExists(dataDir, "TestMachine"));
}

// Scrambles the stored record; the file undoes it on reading.
class TScrambledFile : public TTestMachineFile {
public:
    using TTestMachineFile::TTestMachineFile;

protected:
    // Applying it twice restores the bytes: 'T' is 0x54, becomes 0x0E, and turns back into 0x54.
    // One function thus serves both directions.
    static void Flip(TMemoryStream& s) {
        std::string b = s.Bytes();
        for (char& c : b)
            c = char(c ^ 0x5A);
        s.LoadFromString(b);
    }
    void DoBeforeWrite(TMemoryStream& s) override {
        // The base class goes first so that OnBeforeWrite sees the plain record. Reading runs in
        // the opposite order, undoing the change before OnAfterRead is called. Swapping either
        // pair would show the handlers scrambled bytes.
        TTestMachineFile::DoBeforeWrite(s);
        Flip(s);
    }
    void DoAfterRead(TMemoryStream& s) override {
        Flip(s);
        TTestMachineFile::DoAfterRead(s);
    }
};

TEST_F(ObjectDatabaseTest, NotificationsAndRecordTransforms) {
    auto db = OpenDb();
    TScrambledFile f(*db);
    std::vector<std::string> events;
    // Builds a handler that adds one fixed name to the shared list. The name is captured by value
    // because the handler outlives this call.
    auto note = [&](const char* name) { return [&events, name](TObjectFile&) { events.push_back(name); }; };
    f.OnBeforeOpen = note("before open");
    f.OnAfterOpen = note("after open");
    f.OnBeforeInsert = note("before insert");
    f.OnAfterInsert = note("after insert");
    f.OnBeforeUpdate = note("before update");
    f.OnAfterUpdate = note("after update");
    f.OnBeforeDelete = note("before delete");
    f.OnAfterDelete = note("after delete");
    f.OnBeforeClose = note("before close");
    f.OnAfterClose = note("after close");
    f.OnBeforeWrite = [&](TObjectFile&, TMemoryStream& s) {
        EXPECT_EQ(s.Bytes().substr(0, 4), "TPF0"); // the plain record, before the subclass scrambles it
        events.push_back("write");
    };
    f.OnAfterRead = [&](TObjectFile&, TMemoryStream& s) { EXPECT_EQ(s.Bytes().substr(0, 4), "TPF0"); };
    // The handlers are already set, yet the expected list begins with "before open": creating a
    // table raises none of these notifications.
    f.CreateFile();
    f.Open();
    InsertAll(f, {Machine("A", 1, "kept")});
    ASSERT_TRUE(f.First());
    // Writes although nothing in the object was changed, unlike UpdateFrom, so "write" appears
    // again between the two update events.
    f.Update();
    f.Delete();
    f.Close();
    EXPECT_EQ(events,
              (std::vector<std::string>{"before open", "after open", "before insert", "write", "after insert",
                                        "before update", "write", "after update", "before delete",
                                        "after delete", "before close", "after close"}));

    f.OnBeforeWrite = nullptr;
    f.OnAfterRead = nullptr;
    f.Open();
    InsertAll(f, {Machine("B", 2, "scrambled")});
    ASSERT_TRUE(f.First());
    EXPECT_EQ(f.CurObject<TTestMachine>().Note, "scrambled");
    f.Close();
    // Reads the column without the file's help. Through TScrambledFile the note came back
    // correctly, while here the stored bytes must not begin with the plain signature.
    TTable t;
    t.SetDatabaseName(dataDir.string());
    t.SetTableName("TestMachine");
    t.Open();
    t.First();
    EXPECT_NE(t.FieldByName("Object").AsBytes().substr(0, 4), "TPF0");
}

// ---- across processes: written here, read back by a fresh run of this binary

TEST_F(ObjectDatabaseTest, ReadBackInANewProcess) {
    {
        auto db = OpenDb();
        TTestMachineFile f(*db);
        OpenOrCreate(f);
        InsertAll(f, {Machine("M1", 10, "first"), Machine("M2", 20, "second")});
        TTestMachine m2 = Machine("M2", 0);
        f.SetCurObject(&m2);
        ASSERT_TRUE(f.Find());
        f.CurObject<TTestMachine>().Note = "updated";
        f.Update();
    } // database closed and freed

    // The database was closed at the end of the block above, so the new process does not inherit
    // an open one and the data has to be in the files.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The directory is handed over in an environment variable, which survives execl while all
        // memory of this process is replaced.
        setenv("ECRPOLL_ODB_CHILD_DIR", dataDir.c_str(), 1);
        // Starts this same binary again, using Linux's link to the running program, and limits it
        // to the one test that reads the table.
        execl("/proc/self/exe", "test_objects", "--gtest_filter=ObjectDatabaseChild.ReadsWhatTheParentWrote",
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit ends the copy without running the parent's exit
        // handlers, and 127 makes the parent's check fail.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit status below has a meaning only if the child ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ObjectDatabaseChild, ReadsWhatTheParentWrote) {
    // In an ordinary run the variable is not set and there is no table to read, so the test is
    // skipped.
    const char* dir = std::getenv("ECRPOLL_ODB_CHILD_DIR");
    if (!dir)
        GTEST_SKIP() << "run by ReadBackInANewProcess";
    TObjectDatabase db(OdbDriverClassOf<TBdeOdbDriver>(), dir);
    db.Open();
    TTestMachineFile f(db);
    // Opened without OpenOrCreate, so a table missing on disk fails the test instead of being
    // replaced by an empty one.
    f.Open();
    EXPECT_EQ(f.RecordCount(), 2);
    TTestMachine key = Machine("M2", 0);
    f.SetCurObject(&key);
    ASSERT_TRUE(f.Find());
    EXPECT_EQ(f.CurObject<TTestMachine>().Number, 20);
    EXPECT_EQ(f.CurObject<TTestMachine>().Note, "updated");
    ASSERT_TRUE(f.First());
    EXPECT_EQ(f.CurObject<TTestMachine>().Note, "first");
}

// ---- fields, indexes, errors and utilities

TEST(OdbField, KindsAndComparisons) {
    TOdbField s("S", okString, 8), s2("S2", okString, 8), fl("F", okFloat), i("I", okInteger),
        a("A", okAutoInc);
    // These kinds have a fixed size of their own and are declared without one.
    EXPECT_EQ(fl.Size(), 10);
    EXPECT_EQ(i.Size(), 4);
    s.SetAsString("abc");
    s2.SetAsString("ABC");
    EXPECT_FALSE(s.Equal(s2)); // strings compare exactly
    s2.SetAsString("abc");
    EXPECT_TRUE(s.Equal(s2));
    fl.SetAsFloat(2.5);
    EXPECT_EQ(fl.AsFloat(), 2.5);
    i.SetAsInteger(-7);
    a.SetAsInteger(-7);
    EXPECT_TRUE(i.Equal(a)); // integer against auto-increment
    // Each accessor works only for its own kind, with no conversion. Even a float field refuses an
    // integer.
    const std::function<void()> wrongKinds[] = {[&] { s.AsInteger(); }, [&] { i.AsString(); },
                                                [&] { fl.SetAsInteger(1); }, [&] { a.AsFloat(); }};
    for (const auto& op : wrongKinds)
        EXPECT_EQ(ErrorOf<EOdbInvalidFieldType>(op), "EOdbInvalidFieldType");
    // Fields of different kinds raise an error instead of comparing as unequal; integer and
    // auto-increment are the pair that may be mixed.
    EXPECT_EQ(ErrorOf<EOdbFieldsNotComparable>([&] { s.Equal(i); }), "EOdbFieldsNotComparable");
    EXPECT_EQ(ErrorOf<EOdbFieldsNotComparable>([&] { fl.Equal(i); }), "EOdbFieldsNotComparable");
}

TEST(OdbField, StoredForms) {
    TOdbField f("Id", okInteger);
    // Four different bytes make the byte order visible: the stored form ends in 04 03 02 01,
    // lowest byte first.
    f.SetAsInteger(0x01020304);
    TObjectStream s;
    s.WriteObject(&f);
    EXPECT_EQ(ToHex(s.Stream().Bytes()),
              ToHex(HexBytes("54 50 46 30 06 09") + "TOdbField" + HexBytes("01 00 06 02") + "Id" +
                    HexBytes("02 02 02 04 04 03 02 01")));
    auto copy = Clone(f);
    EXPECT_EQ(copy->AsInteger(), 0x01020304);

    TOdbIndex index("ByName", ioUnique | ioCaseInsensitive);
    index.AddFieldName("Name");
    index.AddFieldName("Number");
    EXPECT_EQ(index.FieldList(';'), "Name;Number");
    TObjectStream si;
    si.WriteObject(&index);
    // The names are stored as a list object inside the index, and each name is an object with its
    // own signature. Strings carry a length byte, such as 0E for the 14 letters of
    // "TUnorderedList", so renaming a class changes the stored form.
    std::string list = HexBytes("54 50 46 30 06 0E") + "TUnorderedList" + HexBytes("01 00 06 0C") +
                       "TStringCombo" + HexBytes("06 18") + "CompareStringComboNoCase" + HexBytes("02 02") +
                       HexBytes("54 50 46 30 06 0C") + "TStringCombo" + HexBytes("01 00 06 04") + "Name" +
                       HexBytes("08") + HexBytes("54 50 46 30 06 0C") + "TStringCombo" +
                       HexBytes("01 00 06 06") + "Number" + HexBytes("08");
    EXPECT_EQ(ToHex(si.Stream().Bytes()),
              ToHex(HexBytes("54 50 46 30 06 09") + "TOdbIndex" + HexBytes("01 00") + list +
                    HexBytes("06 06") + "ByName" + HexBytes("02 02 02 01 02 02")));
    // The copy must bring back the options and the order of the names, as the order defines a key
    // made of several fields.
    auto back = Clone(index);
    EXPECT_EQ(back->Name(), "ByName");
    EXPECT_EQ(back->Options(), ioUnique | ioCaseInsensitive);
    EXPECT_EQ(back->FieldNames(), (std::vector<std::string>{"Name", "Number"}));

    TOdbField a("ab", okString, 4), b("AB", okString, 4);
    EXPECT_EQ(GetCompareFunc("CompareOdbField")(a, b), 0);
    // Unlike the fields above, index names compare with case: 'x' is 0x78 and 'Y' is 0x59, so "x"
    // comes after. Ignoring case would put it before.
    EXPECT_EQ(GetCompareFunc("CompareOdbIndex")(TOdbIndex("x", 0), TOdbIndex("Y", 0)), 1);
}

TEST(OdbError, MessageFormAndReplaceableProcedure) {
    EXPECT_EQ(ErrorOf<EOdbKeyViolation>([] { OdbError<EOdbKeyViolation>("Primary"); }),
              "EOdbKeyViolation.\rPrimary");
    EXPECT_EQ(ErrorOf<EOdbDatabaseNotOpened>([] { OdbError<EOdbDatabaseNotOpened>(); }),
              "EOdbDatabaseNotOpened");

    std::vector<std::string> seen;
    // This procedure throws an exception of its own, which then reaches the caller in place of the
    // default one.
    SetOdbErrorProc([&](const TOdbErrorClass& cls, const std::string& detail) {
        seen.push_back(std::string(cls.Name) + "|" + detail);
        throw EUserAbort("replaced");
    });
    EXPECT_THROW(OdbError<EOdbIndexDoesNotExist>("X"), EUserAbort);
    // A procedure that returns is followed by the default report.
    SetOdbErrorProc([&](const TOdbErrorClass& cls, const std::string&) { seen.push_back(cls.Name); });
    EXPECT_THROW(OdbError<EOdbIndexDoesNotExist>("Y"), EOdbIndexDoesNotExist);
    // Restores the default report. The procedure refers to the local list, so it must not stay set
    // after the test.
    SetOdbErrorProc(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"EOdbIndexDoesNotExist|X", "EOdbIndexDoesNotExist"}));
}

TEST(OdbUtilities, DateTimeStamp) {
    // Month, day and time parts are padded to two digits, so March becomes 03 and the stamps sort
    // as text in order of time.
    EXPECT_EQ(DateTimeStamp(EncodeDate(2001, 3, 5) + EncodeTime(14, 7, 9)), "20010305140709");
    // The 999 milliseconds are dropped; rounding up would have carried the stamp into the year
    // 2000.
    EXPECT_EQ(DateTimeStamp(EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 999)), "19991231235959");
    EXPECT_EQ(DateTimeStamp(EncodeDate(2024, 1, 2)), "20240102000000");
}

TEST(OdbUtilities, PumpMessagesForRunsEventsForTheTime) {
    int fired = 0;
    // The timer can fire only while events are being processed, so a plain sleep of 80 ms would
    // leave the count at 0.
    QTimer::singleShot(10, [&] { ++fired; });
    QElapsedTimer t;
    t.start();
    PumpMessagesFor(80);
    // The full time must pass even though the timer fired after 10 ms. The upper limit is wide to
    // allow for a slow machine.
    EXPECT_GE(t.elapsed(), 80);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(fired, 1);
}

TEST(OdbUtilities, PumpStopsAtAQuitAndPostsItAgain) {
    // Counts the quit requests that reach the application after the pump.
    class QuitCounter : public QObject {
    public:
        int quits = 0;
        // Returning true stops the event here, so the quit is counted but does not reach the
        // application and end the test run.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Quit) {
                ++quits;
                return true;
            }
            return false;
        }
    } counter;
    // The quit arrives about 5 ms into the pump. Qt's queue takes ownership of the posted event
    // and deletes it.
    QTimer::singleShot(
        5, [] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); });
    QElapsedTimer t;
    t.start();
    PumpMessagesFor(3000);
    // Far below the 3000 ms asked for, so the pump must have ended at the quit.
    EXPECT_LT(t.elapsed(), 1500);
    // Installed only after the pump, so the quit that stopped it is not counted, only the one it
    // posted again.
    QCoreApplication::instance()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    // Removed at once so that quits in later tests are not swallowed.
    QCoreApplication::instance()->removeEventFilter(&counter);
    EXPECT_EQ(counter.quits, 1);
}

} // namespace
