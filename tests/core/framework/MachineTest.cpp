// Machines: the stored form, the "Machine" object file, GetMachine with its
// cache, Update, the busy flag, and the file across a process restart.
#include "FrameworkFixture.h"

#include "core/framework/Machine.h"
#include "core/objects/ObjectFile.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/ScriptedMessages.h"

#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// Each test runs with the machine unit registered inside the base fixture's set-up. The helpers
// and the test bodies share the one file that OpenMachineFile answers, with its current object,
// index and event hooks, so a hook set by one helper stays in force for later calls until it is
// replaced or cleared.
class MachineTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterMachineUnit();
    }
    void TearDown() override {
        // The reverse of SetUp: the unit closes its file while the base fixture's surroundings are
        // still in place. Tests that call DoneMachineUnit themselves make this a second call,
        // which has to do no harm.
        DoneMachineUnit();
        FrameworkTest::TearDown();
    }

    // Builds a machine in memory without storing it. ProgramID is "P" plus the id, so "M1" gives
    // "PM1", the value tests look for once a program at "Default" has taken it. Without a model
    // given, the machine gets a tEcrTest100, whose first program starts at "Default".
    static std::unique_ptr<tMachine> NewMachine(const std::string& id, std::unique_ptr<tEcr> ecr = nullptr) {
        auto m = std::make_unique<tMachine>();
        m->MachineId = id;
        m->ProgramID = "P" + id;
        m->StoreNumber = 12;
        m->MachineNumber = 3;
        if (!ecr)
            ecr = std::make_unique<tEcrTest100>();
        m->SetEcr(std::move(ecr));
        return m;
    }

    // Inserts as the Machine List does: the machine becomes current, then Insert.
    static void Store(const tMachine& m) {
        // This goes straight to the file and not through Update, so the stored machine is not in
        // the cache and its first fetch costs a read.
        tMachineFile& file = OpenMachineFile();
        file.SetCurObject(&m);
        file.Insert();
    }

    // Counts object records read from the file from now on.
    int* CountReads() {
        // The hook counts into a fixture member, so the returned pointer stays valid for the whole
        // test. A later StoredRecord call clears the hook and so ends the counting.
        reads = 0;
        OpenMachineFile().OnAfterRead = [this](TObjectFile&, TMemoryStream&) { ++reads; };
        return &reads;
    }

    // The stored bytes of one machine's record.
    std::string StoredRecord(const std::string& id) {
        // The hook copies the raw bytes while Find reads the record, so the answer comes from the
        // file whatever the cache holds. An id that is not found gives an empty string.
        tMachineFile& file = OpenMachineFile();
        std::string bytes;
        file.OnAfterRead = [&](TObjectFile&, TMemoryStream& s) { bytes = s.Bytes(); };
        tMachine probe;
        probe.MachineId = id;
        file.SetIndexName("MachineId");
        file.SetCurObject(&probe);
        const bool found = file.Find();
        // The hook refers to the local string above and must be gone before this function returns.
        file.OnAfterRead = nullptr;
        return found ? bytes : std::string();
    }

    int reads = 0;
};

// Writes the 19 values of a machine record by hand, then `model` for the nested record.
std::string MachineRecord(const std::string& id, int32_t currency,
                          const std::function<void(TObjectWriter&)>& model) {
    // The writes must follow the order in which tMachine reads its values, because the record
    // carries no field names. The model comes last, so a cut or unknown one leaves the values
    // before it readable.
    TObjectStream s;
    TObjectWriter w(s, s.Stream());
    w.Write("TPF0", 4);
    w.WriteString("tMachine");
    // Version 1 as two bytes, low byte first.
    const uint8_t version[2] = {1, 0};
    w.Write(version, 2);
    w.WriteString(id);
    w.WriteString("Direct to COM1");
    w.WriteInteger(9600);
    w.WriteString("");
    w.WriteInteger(1);
    w.WriteInteger(2);
    w.WriteString("");
    w.WriteString("PROG");
    // Contact1 and Contact2, followed by SwitchNumber.
    for (int i = 0; i < 2; ++i)
        w.WriteString("");
    w.WriteInteger(0);
    // Address, State and City.
    for (int i = 0; i < 3; ++i)
        w.WriteString("");
    // Written as a plain 32-bit integer, so a test can store values such as -1 or 999 that a
    // machine's Currency does not accept.
    w.WriteInteger(currency);
    w.WriteInteger(0);
    // Phone and Fax, followed by SwitchType.
    for (int i = 0; i < 2; ++i)
        w.WriteString("");
    w.WriteString("None");
    model(w);
    return s.Stream().Bytes();
}

// Writes a well-formed record header naming a class that is not registered, with no values after
// it. Reading it puts a plain tEcr in the model's place and marks the model unreadable.
void UnknownModel(TObjectWriter& w) {
    w.Write("TPF0", 4);
    w.WriteString("tEcrSharpFromALaterEdition");
    const uint8_t version[2] = {1, 0};
    w.Write(version, 2);
}

// Stores raw record bytes under an id, bypassing the machine's writer.
void StoreRaw(const std::string& id, const std::string& bytes) {
    tMachineFile& file = OpenMachineFile();
    // The probe supplies the key under which the record is filed; its own written form is thrown
    // away by the hook below.
    tMachine probe;
    probe.MachineId = id;
    file.SetCurObject(&probe);
    // Runs after the machine has been written to the stream and before the stream is stored, so
    // the given bytes take the place of the machine's. Left set, it would do the same to later
    // writes.
    file.OnBeforeWrite = [&](TObjectFile&, TMemoryStream& s) { s.LoadFromString(bytes); };
    file.Insert();
    file.OnBeforeWrite = nullptr;
}

// Reads the record value by value and not just through a round trip: if the writer and the reader
// swapped the same two fields, a copy would still look right. The integers and strings differ from
// one another so that a swap shows.
TEST_F(MachineTest, StoredFormHoldsTheValuesInTheirOrder) {
    tMachine m;
    m.MachineId = "M1";
    m.CommPort = "Direct to COM2";
    m.BaudRate = 9600;
    m.ROMVersion = "RAC1A";
    m.StoreNumber = 17;
    m.MachineNumber = 4;
    m.DialStr = "555-1234";
    m.ProgramID = "STORE17";
    m.Contact1 = "Ann";
    m.Contact2 = "Bob";
    m.SwitchNumber = 6;
    m.Address = "1 Main St";
    m.State = "OH";
    m.City = "Dayton";
    m.Currency = 2;
    m.Zip = 45402;
    m.Phone = "(937)5551234";
    m.Fax = "(937)5554321";
    m.SwitchType = "4 Port";
    m.SetEcr(std::make_unique<tEcrTest100>());

    TObjectStream out;
    out.WriteObject(m);
    // A second stream over a copy of the bytes starts reading at the beginning, apart from the
    // position the writer left.
    TObjectStream in(std::make_unique<TMemoryStream>(out.Stream().Bytes()));
    TObjectReader r(in, in.Stream());
    EXPECT_EQ(r.ReadBytes(4), "TPF0");
    EXPECT_EQ(r.ReadString(), "tMachine");
    EXPECT_EQ(ToHex(r.ReadBytes(2)), ToHex(HexBytes("01 00"))) << "version 1";
    EXPECT_EQ(r.ReadString(), "M1");
    EXPECT_EQ(r.ReadString(), "Direct to COM2");
    EXPECT_EQ(r.ReadInteger(), 9600);
    EXPECT_EQ(r.ReadString(), "RAC1A");
    EXPECT_EQ(r.ReadInteger(), 17);
    EXPECT_EQ(r.ReadInteger(), 4);
    EXPECT_EQ(r.ReadString(), "555-1234");
    EXPECT_EQ(r.ReadString(), "STORE17");
    EXPECT_EQ(r.ReadString(), "Ann");
    EXPECT_EQ(r.ReadString(), "Bob");
    EXPECT_EQ(r.ReadInteger(), 6);
    EXPECT_EQ(r.ReadString(), "1 Main St");
    EXPECT_EQ(r.ReadString(), "OH");
    EXPECT_EQ(r.ReadString(), "Dayton");
    EXPECT_EQ(r.ReadInteger(), 2);
    EXPECT_EQ(r.ReadInteger(), 45402);
    EXPECT_EQ(r.ReadString(), "(937)5551234");
    EXPECT_EQ(r.ReadString(), "(937)5554321");
    EXPECT_EQ(r.ReadString(), "4 Port");
    EXPECT_EQ(r.ReadBytes(4), "TPF0") << "the model follows as a nested record";
    EXPECT_EQ(r.ReadString(), "tEcrTest100");

    // The copy must hold a model of its own whose Owner is the copy and not the machine it was
    // made from.
    std::unique_ptr<tMachine> back = Clone(m);
    EXPECT_EQ(back->Zip, 45402);
    EXPECT_EQ(back->SwitchType, "4 Port");
    ASSERT_NE(back->FEcr(), nullptr);
    EXPECT_EQ(back->FEcr()->ClassName(), "tEcrTest100");
    EXPECT_EQ(back->FEcr()->Owner(), back.get()) << "the machine owns its model";
    EXPECT_EQ(back->FEcr()->PrgCount(), 2);
}

// Records whose model is missing, nil, without programs or unreadable.
struct ModelCase {
    // Appended to "M" for the machine's id and also used as the test's name suffix, where
    // GoogleTest accepts just letters, digits and underscores.
    const char* name;
    std::function<void(TObjectWriter&)> model;
    // The class the machine's model has after reading, which for a missing or unreadable model is
    // the plain tEcr.
    const char* expectedClass;
    // Tells a model that could not be read from one that was stored as nil; both come back as
    // tEcr, but the first blocks Update until another model is set.
    bool unreadable;
};

class MachineModelTest : public MachineTest, public ::testing::WithParamInterface<ModelCase> {};

// Code that reads a machine may use FEcr() without a null check: whatever the nested record holds,
// a model owned by the machine is there afterwards.
TEST_P(MachineModelTest, ReadingAlwaysGivesTheMachineAModel) {
    const ModelCase& c = GetParam();
    TObjectStream s(std::make_unique<TMemoryStream>(MachineRecord("M" + std::string(c.name), 2, c.model)));
    std::unique_ptr<tMachine> m = s.ReadObjectAs<tMachine>();
    ASSERT_NE(m->FEcr(), nullptr);
    EXPECT_EQ(m->FEcr()->ClassName(), c.expectedClass);
    EXPECT_EQ(m->FEcr()->Owner(), m.get());
    EXPECT_EQ(m->ModelUnreadable(), c.unreadable);
    EXPECT_EQ(m->ProgramID, "PROG") << "the fields before the model are kept";
}

// Nil, Unknown and Cut all end as tEcr, and the flag separates them: nil is a valid stored form,
// the other two are not. Cut stops after three of the four signature bytes. NoPrograms comes back
// under another class, since tEcrTest200 with ROM code "A" reads as tEcrTest200A.
INSTANTIATE_TEST_SUITE_P(
    Models, MachineModelTest,
    ::testing::Values(ModelCase{"Stored",
                                [](TObjectWriter& w) {
                                    tEcrTest100 model;
                                    TObjectStream::WriteNestedObject(w, &model);
                                },
                                "tEcrTest100", false},
                      ModelCase{"Nil",
                                [](TObjectWriter& w) {
                                    // A nil object is the signature followed by a marker in place
                                    // of the class name, with no version bytes.
                                    w.Write("TPF0", 4);
                                    w.WriteString("*NilObject*");
                                },
                                "tEcr", false},
                      ModelCase{"Unknown", &UnknownModel, "tEcr", true},
                      ModelCase{"Cut", [](TObjectWriter& w) { w.Write("TPF", 3); }, "tEcr", true},
                      ModelCase{
                          "NoPrograms",
                          [](TObjectWriter& w) {
                              tEcrTest200 model; // defines no tables: its ROM code "A" names the variant
                              TObjectStream::WriteNestedObject(w, &model);
                          },
                          "tEcrTest200A", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MachineTest, CurrencyOutsideAByteIsARangeError) {
    auto nilModel = [](TObjectWriter& w) { TObjectStream::WriteNestedObject(w, nullptr); };
    // The values just outside 0 to 255. Cut down to a byte, 256 would become 0 and -1 would become
    // 255, so the reader has to refuse them and not convert them.
    for (int32_t currency : {-1, 256}) {
        TObjectStream s(std::make_unique<TMemoryStream>(MachineRecord("M", currency, nilModel)));
        EXPECT_THROW(s.ReadObject(), ERangeError) << currency;
    }
    TObjectStream s(std::make_unique<TMemoryStream>(MachineRecord("M", 255, nilModel)));
    EXPECT_EQ(s.ReadObjectAs<tMachine>()->Currency, 255);
}

TEST_F(MachineTest, OpeningCreatesTheMissingFileAndCountsItOnce) {
    // The count is compared with its value before opening, so other object files that may be open
    // do not matter.
    const int before = OpenObjectFileCount();
    tMachineFile& file = OpenMachineFile();
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.FileName(), "Machine");
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_EQ(OpenObjectFileCount(), before + 1);
    EXPECT_EQ(&OpenMachineFile(), &file) << "later calls answer the open file";
    // Initialising while the file is open must neither open it again nor count it twice, or the
    // count would not return to its start after one DoneMachineUnit.
    InitMachineUnit();
    EXPECT_EQ(OpenObjectFileCount(), before + 1);

    // Looks for the table by alias and name through a separate object, which shows that it exists
    // in the data folder and not just in the file object's state.
    TTable table;
    table.SetDatabaseName(GetDataAlias());
    table.SetTableName("Machine");
    EXPECT_TRUE(table.Exists());

    DoneMachineUnit();
    EXPECT_EQ(OpenObjectFileCount(), before);
    // MachineFile answers null when the file is closed, where OpenMachineFile would open it again.
    EXPECT_EQ(MachineFile(), nullptr);
}

TEST_F(MachineTest, EmptyFileAnswersNil) {
    EXPECT_EQ(GetMachine("M1"), nullptr);
    EXPECT_TRUE(MachineIds().empty());
}

TEST_F(MachineTest, CacheAnswersRepeatedFetchesWithIndependentCopies) {
    Store(*NewMachine("M1"));
    Store(*NewMachine("M2"));
    int* count = CountReads();

    std::unique_ptr<tMachine> a = GetMachine("M1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*count, 1);
    std::unique_ptr<tMachine> b = GetMachine("M1");
    EXPECT_EQ(*count, 1) << "the second fetch answers from the cache";
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a->FEcr(), b->FEcr());

    // Changes both the machine and its nested model: a copy that shared the model with the cache
    // would pass the first check below and fail the second.
    a->StoreNumber = 99;
    a->FEcr()->Prg(1)->SetProgramID("Changed");
    a.reset();
    std::unique_ptr<tMachine> c = GetMachine("M1");
    EXPECT_EQ(*count, 1);
    EXPECT_EQ(c->StoreNumber, 12) << "changing or freeing a copy leaves the cache alone";
    EXPECT_EQ(c->FEcr()->Prg(1)->ProgramID(), "PM1");

    // The miss itself reads no record, but it empties the cache, so the next fetch of M1 makes the
    // second read.
    EXPECT_EQ(GetMachine("m1"), nullptr) << "ids compare with case";
    EXPECT_EQ(GetMachine("M1")->MachineId, "M1");
    EXPECT_EQ(*count, 2) << "a miss empties the cache";

    // M2 is the third read. M1, fetched just before it, is still cached, so the cache holds more
    // than the latest machine.
    EXPECT_EQ(GetMachine("M2")->MachineId, "M2");
    EXPECT_EQ(GetMachine("M1")->MachineId, "M1");
    EXPECT_EQ(*count, 3) << "every machine fetched answers from the cache while the file is unchanged";
}

// Rewrites a machine's record through a connection of its own, as another
// program sharing the data folder does.
void WriteAsAnotherProgram(const tMachine& m) {
    const std::filesystem::path path = ResolveTableFile(GetAliasDirectory(GetDataAlias()), "Machine");
    TObjectStream s;
    s.WriteObject(&m);
    const std::string& bytes = s.Stream().Bytes();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Waits up to 5000 milliseconds for a lock held by this program's own connection before giving
    // up.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "UPDATE data SET \"Object\" = ? WHERE \"MachineId\" = ?", -1, &st, nullptr),
        SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
    sqlite3_bind_blob(st, 1, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, m.MachineId.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    // An UPDATE that matches no row also ends with SQLITE_DONE, so the row count is what proves
    // that the record was there.
    EXPECT_EQ(sqlite3_changes(db), 1);
    // The statement must be finalized first, because sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// An update that writes nothing (the record held these bytes when this program
// last wrote them) does not vouch for the record now: another program's change
// made meanwhile is read.
TEST_F(MachineTest, AnUnwrittenUpdateLeavesAnotherProgramsChangeToBeRead) {
    Store(*NewMachine("M1"));
    std::unique_ptr<tMachine> m = GetMachine("M1");
    // The fetch turned the first program's "Default" into "PM1", so this update does write. From
    // here on the record and m hold the same bytes.
    m->Update();
    EXPECT_EQ(GetMachine("M9"), nullptr); // empties the cache
    std::unique_ptr<tMachine> other = NewMachine("M1");
    other->StoreNumber = 77;
    WriteAsAnotherProgram(*other);
    // m still equals what this program last wrote, so nothing is written and the 77 stays in the
    // file. Putting m into the cache at this point would make the next fetch answer 12.
    m->Update();
    EXPECT_EQ(GetMachine("M1")->StoreNumber, 77);
}

// The cache holds every machine fetched or stored; none answers once its record
// may have changed: written by another program, or by the Machine List's edit
// or delete.
TEST_F(MachineTest, CachedMachinesAreReadAgainOnceTheFileChanged) {
    Store(*NewMachine("M1"));
    Store(*NewMachine("M2"));
    int* count = CountReads();
    EXPECT_EQ(GetMachine("M1")->StoreNumber, 12);
    EXPECT_EQ(GetMachine("M2")->StoreNumber, 12);
    EXPECT_EQ(GetMachine("M1")->StoreNumber, 12);
    // Two machines, two reads; the third fetch came from the cache.
    EXPECT_EQ(*count, 2);

    std::unique_ptr<tMachine> other = NewMachine("M1");
    other->StoreNumber = 77;
    WriteAsAnotherProgram(*other);
    EXPECT_EQ(GetMachine("M1")->StoreNumber, 77) << "another program's change";
    EXPECT_EQ(GetMachine("M2")->StoreNumber, 12);
    EXPECT_EQ(GetMachine("M1")->StoreNumber, 77);
    // The change to M1 made M2 be read again as well, since a changed file makes the whole cache
    // stale. The last fetch of M1 was cached, so 2 + 2 = 4.
    EXPECT_EQ(*count, 4);

    // The Machine List's edit of M2 and delete of M1.
    tMachineFile& file = OpenMachineFile();
    // Seek and Find look the current object up through the index in force, so it is set before
    // either is used.
    file.SetIndexName("MachineId");
    std::unique_ptr<tMachine> edited = NewMachine("M2");
    edited->StoreNumber = 55;
    file.SetCurObject(edited.get());
    // Seek goes to the record by its key and leaves the edited object current, so 55 is what gets
    // stored. Find would read the stored record instead.
    ASSERT_TRUE(file.Seek());
    StoreEditedMachine("M2");
    EXPECT_EQ(GetMachine("M2")->StoreNumber, 55) << "the edit";
    EXPECT_EQ(GetMachine("M1")->StoreNumber, 77);
    // Serves just as the key here: its MachineId is "M1". Delete then removes the record that Find
    // stopped at.
    file.SetCurObject(other.get());
    ASSERT_TRUE(file.Find());
    file.Delete();
    EXPECT_EQ(GetMachine("M1"), nullptr) << "the delete";
    EXPECT_EQ(GetMachine("M2")->StoreNumber, 55);
}

TEST_F(MachineTest, DefaultProgramsTakeTheMachinesProgramId) {
    auto m = NewMachine("M1");
    // The replacement happens on fetching: the stored record keeps "Default" for program 1. "OWN"
    // is a program's own id and must come through unchanged.
    m->FEcr()->Prg(1)->SetProgramID("Default");
    m->FEcr()->Prg(2)->SetProgramID("OWN");
    Store(*m);
    // Read from the file, then answered from the cache.
    for (const char* from : {"file", "cache"}) {
        std::unique_ptr<tMachine> got = GetMachine("M1");
        EXPECT_EQ(got->FEcr()->Prg(1)->ProgramID(), "PM1") << from;
        EXPECT_EQ(got->FEcr()->Prg(2)->ProgramID(), "OWN") << from;
    }
}

TEST_F(MachineTest, UpdateStoresAndRefreshesTheCache) {
    Store(*NewMachine("M1"));
    std::unique_ptr<tMachine> m = GetMachine("M1");
    // Counting starts after the fetch above, so its read is not included.
    int* count = CountReads();
    m->CommPort = "Modem 1";
    m->Update();
    EXPECT_EQ(GetMachine("M1")->CommPort, "Modem 1");
    EXPECT_EQ(*count, 0) << "Update finds the record by its key without reading it; the next fetch answers "
                            "from the cache";
    // With the cache emptied, the same check now proves that the change reached the file.
    ClearMachineCache();
    EXPECT_EQ(GetMachine("M1")->CommPort, "Modem 1");
}

// Update writes the machine itself, and nothing when its record holds these bytes
// already: storing an unchanged machine again is no write, and the file and the
// cache answer the machine as updated.
TEST_F(MachineTest, UpdateWritesOnlyAMachineThatDiffersFromItsRecord) {
    // The update count covers two updates in a row, so 1 means that the first wrote and the second
    // found the record already equal.
    struct Case {
        const char* what;
        std::string programId; // the machine's ProgramID
        const char* port;      // set before the updates; null: left as fetched
        int writes;            // of two updates in a row
        const char* prgId;     // the first program's id read back
    };
    // With ProgramID "PM1" the fetched machine differs from its record even untouched, because its
    // first program changed from "Default" to "PM1"; that is the one write of the first case. With
    // an empty ProgramID nothing is replaced, so an untouched machine causes no write.
    const Case cases[] = {
        {"a program at Default takes the machine's ProgramID", "PM1", nullptr, 1, "PM1"},
        {"a changed port", "PM1", "Modem 1", 1, "PM1"},
        {"nothing to take: no ProgramID", "", nullptr, 0, "Default"},
        {"a changed port, no ProgramID", "", "Modem 2", 1, "Default"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new id for each case, U1 to U4, keeps an earlier case's record and cache entry out of
        // the next.
        const std::string id = "U" + std::to_string(++n);
        auto stored = NewMachine(id);
        stored->ProgramID = c.programId;
        stored->CommPort = "Direct to COM 1";
        Store(*stored);
        std::unique_ptr<tMachine> m = GetMachine(id);
        ASSERT_NE(m, nullptr);
        if (c.port)
            m->CommPort = c.port;
        int writes = 0;
        // Fires after a record has really been updated, so it tells a write from an Update call
        // that wrote nothing. It counts into a local and is cleared before that goes out of scope.
        OpenMachineFile().OnAfterUpdate = [&](TObjectFile&) { ++writes; };
        m->Update();
        m->Update();
        OpenMachineFile().OnAfterUpdate = nullptr;
        EXPECT_EQ(writes, c.writes);
        const std::string port = c.port ? c.port : "Direct to COM 1";
        EXPECT_EQ(GetMachine(id)->CommPort, port) << "from the cache";
        ClearMachineCache();
        std::unique_ptr<tMachine> back = GetMachine(id);
        EXPECT_EQ(back->CommPort, port) << "from the file";
        EXPECT_EQ(back->FEcr()->Prg(1)->ProgramID(), c.prgId);
        // The record must equal the machine's written form byte for byte, even where no update
        // wrote, since skipping the write is right just when the two are the same.
        TObjectStream image;
        image.WriteObject(m.get());
        EXPECT_EQ(StoredRecord(id), image.Stream().Bytes());
    }
}

// An update that finds its record as it left it writes nothing; a write through the
// file meanwhile (the Machine List's delete, insert or edit) makes it look again.
TEST_F(MachineTest, UpdateAfterTheRecordChangedThroughTheFileLooksAgain) {
    struct Case {
        const char* what;
        bool reinsert;       // the record is stored again after its delete, with another port
        bool throwsNotFound; // else the update writes the machine again
    };
    const Case cases[] = {
        {"deleted", false, true},
        {"deleted and stored again", true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = "R" + std::to_string(++n);
        Store(*NewMachine(id));
        std::unique_ptr<tMachine> m = GetMachine(id);
        // This first update writes, because the fetch replaced "Default" in the first program. The
        // next one can then find nothing to do.
        m->Update(); // the record now holds the machine as fetched
        int writes = 0;
        OpenMachineFile().OnAfterUpdate = [&](TObjectFile&) { ++writes; };
        m->Update();
        EXPECT_EQ(writes, 0);
        tMachineFile& file = OpenMachineFile();
        tMachine probe;
        probe.MachineId = id;
        file.SetCurObject(&probe);
        ASSERT_TRUE(file.Find());
        file.Delete();
        if (c.reinsert) {
            // The new record has the same key but other bytes. An update that went by the bytes it
            // remembered would skip the write and leave "Modem 9" in the file.
            auto other = NewMachine(id);
            other->CommPort = "Modem 9";
            Store(*other);
        }
        if (c.throwsNotFound) {
            EXPECT_THROW(m->Update(), EMachineNotFound);
        } else {
            m->Update();
            // The hook was set after the first update and the second wrote nothing, so this single
            // write is the one made after the record changed.
            EXPECT_EQ(writes, 1);
            ClearMachineCache();
            EXPECT_EQ(GetMachine(id)->CommPort, m->CommPort);
        }
        OpenMachineFile().OnAfterUpdate = nullptr;
    }
}

// A fetched machine's record is known to hold what was read: storing the machine
// as fetched writes nothing, and a write through the file after the fetch (the
// Machine List's delete or edit) makes the update look again; the next fetch
// answers the edit.
TEST_F(MachineTest, UpdateOfAFetchedMachineLooksAgainAfterAWriteThroughTheFile) {
    struct Case {
        const char* what;
        // What happens to the record between the fetch and the update.
        std::function<void(const std::string& id)> meanwhile;
        // A piece of the message to look for, not the whole text.
        const char* throws; // the update's error; null: it stores the fetched machine
        int writes;
    };
    // Finds the record of an id and answers the file standing on it, ready for Delete or an edit.
    // It uses EXPECT_TRUE because a fatal assertion cannot be used in a lambda that returns a
    // value.
    const auto locate = [](const std::string& id) -> tMachineFile& {
        tMachineFile& file = OpenMachineFile();
        tMachine probe;
        probe.MachineId = id;
        file.SetCurObject(&probe);
        EXPECT_TRUE(file.Find());
        return file;
    };
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, nullptr, 0},
        {"deleted", [&](const std::string& id) { locate(id).Delete(); }, "does not exist", 0},
        {"edited in the Machine List",
         [&](const std::string& id) {
             // Find has read the record into the file's current object, so changing that object
             // and storing it is the edit.
             locate(id).CurObject<tMachine>().CommPort = "Modem 7";
             StoreEditedMachine(id);
             // This fetch also puts the edited machine in the cache, so the update has to replace
             // the cached copy as well as the record.
             EXPECT_EQ(GetMachine(id)->CommPort, "Modem 7");
         },
         nullptr, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = "F" + std::to_string(++n);
        auto stored = NewMachine(id);
        stored->ProgramID = ""; // the machine is fetched as stored
        stored->CommPort = "Direct to COM 1";
        Store(*stored);
        // Makes the fetch read the file, which is where the machine learns what its record holds;
        // no Update comes before it here.
        ClearMachineCache();
        std::unique_ptr<tMachine> m = GetMachine(id);
        ASSERT_NE(m, nullptr);
        c.meanwhile(id);
        int writes = 0;
        // Set after the edit, so the edit's own write is not counted.
        OpenMachineFile().OnAfterUpdate = [&](TObjectFile&) { ++writes; };
        if (c.throws) {
            try {
                m->Update();
                ADD_FAILURE() << "stored";
            } catch (const EMachineNotFound& e) {
                EXPECT_NE(std::string(e.what()).find(c.throws), std::string::npos) << e.what();
            }
        } else {
            m->Update();
            ClearMachineCache();
            // The last writer wins: the fetched machine replaces the edit's "Modem 7" with its own
            // port.
            EXPECT_EQ(GetMachine(id)->CommPort, "Direct to COM 1");
        }
        OpenMachineFile().OnAfterUpdate = nullptr;
        EXPECT_EQ(writes, c.writes);
    }
}

// The key keeps the id's first 31 characters: a longer id is found by them.
TEST_F(MachineTest, UpdateOfAMachineWhoseIdIsLongerThanTheKey) {
    // 31 letters and a 5-character tail make 36 characters, of which the key holds just the
    // letters. Update must cut the id the same way, or it would not find the record.
    const std::string id = std::string(31, 'L') + "-TAIL";
    Store(*NewMachine(id));
    std::unique_ptr<tMachine> m = GetMachine(id);
    ASSERT_NE(m, nullptr);
    m->StoreNumber = 77;
    m->Update();
    ClearMachineCache();
    EXPECT_EQ(GetMachine(id)->StoreNumber, 77);
}

TEST_F(MachineTest, UpdateOfAMachineNotStoredIsAnError) {
    Store(*NewMachine("M1"));
    // "M9" has no record and "m1" differs from a stored id by case alone. The update must neither
    // insert the first nor overwrite M1 for the second.
    for (const char* id : {"M9", "m1"}) {
        auto m = NewMachine(id);
        EXPECT_THROW(m->Update(), EMachineNotFound) << id;
    }
    EXPECT_EQ(MachineIds(), std::vector<std::string>{"M1"});
    // A flag left set would make the next GetMachine wait for a release that does not come.
    EXPECT_FALSE(MachineBusy()) << "the flag is released on failure";
}

TEST_F(MachineTest, UnreadableModelKeepsTheRecordUntilAModelIsChosen) {
    const std::string raw = MachineRecord("M1", 2, &UnknownModel);
    StoreRaw("M1", raw);
    ScriptedMessages boxes;
    // One box is scripted, and the second fetch below must get by without another.
    boxes.Expect("could not be read");
    std::unique_ptr<tMachine> m = GetMachine("M1");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->ModelUnreadable());
    EXPECT_EQ(m->FEcr()->ClassName(), "tEcr");
    EXPECT_EQ(m->FEcr()->PrgCount(), 0);
    EXPECT_NE(GetMachine("M1"), nullptr) << "the warning is shown once";

    m->StoreNumber = 55;
    // Writing now would put the empty tEcr in place of the nested record that could not be read,
    // and lose it. Update therefore refuses, although StoreNumber could be stored.
    EXPECT_THROW(m->Update(), EMachineModelUnreadable);
    EXPECT_EQ(StoredRecord("M1"), raw) << "the stored record is not overwritten";

    // Setting a model clears the flag, which is what lets the next update replace the record.
    m->SetEcr(std::make_unique<tEcrTest100>());
    EXPECT_FALSE(m->ModelUnreadable());
    m->Update();
    ClearMachineCache();
    std::unique_ptr<tMachine> back = GetMachine("M1");
    EXPECT_EQ(back->StoreNumber, 55);
    EXPECT_EQ(back->FEcr()->ClassName(), "tEcrTest100");
    EXPECT_FALSE(back->ModelUnreadable());
    EXPECT_TRUE(boxes.AllAnswered());
}

// A record that cannot be read at all (here its currency is out of range) is
// reported once with the file and its key and passed over; the others are read.
TEST_F(MachineTest, AnUnreadableRecordIsReportedOnceWithItsFileAndKeyAndSkipped) {
    Store(*NewMachine("A1"));
    // 999 does not fit Currency, so the whole record fails to read, unlike an unreadable model,
    // which still gives a machine. B2 lies between two good records to show that reading goes on
    // past it.
    StoreRaw("B2", MachineRecord("B2", 999,
                                 [](TObjectWriter& w) { TObjectStream::WriteNestedObject(w, nullptr); }));
    Store(*NewMachine("C3"));
    ScriptedMessages boxes;
    const std::string file = ResolveTableFile(dataDir, "Machine").string();
    boxes.Expect("\"B2\" in " + file);
    EXPECT_EQ(MachineIds(), (std::vector<std::string>{"A1", "C3"}));
    EXPECT_EQ(MachineIds(), (std::vector<std::string>{"A1", "C3"})) << "reported once";
    // Asking for the bad record by its id answers null, neither throwing nor showing a second box.
    EXPECT_EQ(GetMachine("B2"), nullptr);
    ASSERT_NE(GetMachine("C3"), nullptr);
    EXPECT_TRUE(boxes.AllAnswered());
}

TEST_F(MachineTest, MachineWithoutModelIsStoredAndReadBack) {
    // No SetEcr call, so FEcr() is null when the machine is stored; reading puts an empty tEcr
    // there.
    tMachine m;
    m.MachineId = "Bare";
    Store(m);
    std::unique_ptr<tMachine> back = GetMachine("Bare");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->FEcr(), nullptr);
    EXPECT_EQ(back->FEcr()->PrgCount(), 0);
    // The missing model does not count as unreadable, so this update goes through.
    back->Update();
}

TEST_F(MachineTest, WaitersSleepUntilTheBusyFlagClears) {
    Store(*NewMachine("M1"));
    // Takes the flag on behalf of this test, so the GetMachine below has to wait for it.
    WaitMachineBusy();
    bool released = false;
    // Runs on this same thread, so it can fire just because the waiter handles events. A wait that
    // blocked the thread would hang here.
    QTimer::singleShot(20, [&] {
        released = true;
        ReleaseMachineBusy();
    });
    std::unique_ptr<tMachine> m = GetMachine("M1"); // pumps messages while it waits
    EXPECT_TRUE(released);
    EXPECT_NE(m, nullptr);
    // GetMachine took the flag once it was free and has given it back.
    EXPECT_FALSE(MachineBusy());
}

TEST_F(MachineTest, SelectMachineOpensTheMachineList) {
    Store(*NewMachine("M1"));
    bool maintOnly = false;
    // Stands in for the dialog and runs while SelectMachine is still on the stack. Its GetMachine
    // needs the busy flag, so holding the flag across the dialog would leave that call waiting.
    RegisterFakeForm("TfmMachSelct", [&](ui::FormContext* ctx, const std::string&) {
        auto& c = ui::ContextAs<TMachineSelectContext>(ctx);
        EXPECT_TRUE(c.File && c.File->IsOpen());
        EXPECT_FALSE(MachineBusy()) << "the flag is released before the dialog shows";
        maintOnly = c.MaintOnly;
        // The chosen machine goes back through the context, and SelectMachine hands its ownership
        // to the caller.
        c.Chosen = GetMachine("M1");
        return int(mrOk);
    });
    std::unique_ptr<tMachine> chosen = SelectMachine(true);
    EXPECT_TRUE(maintOnly);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->MachineId, "M1");
}

TEST_F(MachineTest, DoMaintChoosesAModelFirstAndCancellingAborts) {
    tMachine m;
    // The model choice must come before the maintenance dialog. Cancelling it ends DoMaint with an
    // exception instead of a false result and leaves the machine without a model.
    RegisterFakeForm("TfmEcrGet", [](ui::FormContext*, const std::string&) { return int(mrCancel); });
    RegisterFakeForm("TfmMachineMaint", [](ui::FormContext*, const std::string&) -> int {
        ADD_FAILURE() << "the dialog does not open without a model";
        return mrCancel;
    });
    EXPECT_THROW(m.DoMaint(1, {}), EUserAbort);
    EXPECT_EQ(m.FEcr(), nullptr);

    tMachine withModel;
    withModel.SetEcr(std::make_unique<tEcrTest100>());
    // Replaces the form registered above. The cancelling model form is still registered, so
    // DoMaint would throw here if it asked for a model that the machine already has.
    RegisterFakeForm("TfmMachineMaint", [&](ui::FormContext* ctx, const std::string&) {
        auto& c = ui::ContextAs<TMachineMaintContext>(ctx);
        EXPECT_EQ(c.Machine, &withModel);
        EXPECT_EQ(c.Mode, 0);
        EXPECT_EQ(c.IdsInUse, std::vector<std::string>{"A"});
        return int(mrOk);
    });
    EXPECT_TRUE(withModel.DoMaint(0, {"A"}));
}

// ---------------------------------------------------------------------------
// Across a restart: a child process (this test binary run again) stores,
// updates and deletes; this process and a fresh one read what it left.

const char* const kChildStep = "ECRPOLL_MACHINE_CHILD_STEP";
// Engine folder for the child, which sets ECRPOLL_ENGINE_DIR from it.
const char* const kChildEngine = "ECRPOLL_MACHINE_CHILD_ENGINE";
// Data folder the child must end up with; it is compared, not set.
const char* const kChildData = "ECRPOLL_MACHINE_CHILD_DATA";

// Runs one step in a new process and waits for it. The result is 0 when the step passed,
// GoogleTest's non-zero code when it failed, 127 when the binary could not be started, and -1 when
// the child did not exit normally.
int RunChild(const std::string& step, const std::filesystem::path& engineDir,
             const std::filesystem::path& dataDir) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the parent's environment stays as it was.
        setenv(kChildStep, step.c_str(), 1);
        setenv(kChildEngine, engineDir.c_str(), 1);
        setenv(kChildData, dataDir.c_str(), 1);
        // Must match the name of the step test at the end, which is disabled so that an ordinary
        // run passes it over.
        const std::string filter = "--gtest_filter=MachineChild.DISABLED_Step";
        execl("/proc/self/exe", "child", filter.c_str(), "--gtest_also_run_disabled_tests", "--gtest_brief=1",
              static_cast<char*>(nullptr));
        // Reached when execl failed. _exit skips the exit handlers and buffered output copied from
        // the parent, which exit would run and write a second time.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(MachineTest, MachinesSurviveARestart) {
    // The child stores M2 before M1, yet the list below comes back as M1, M2, so the order is that
    // of the ids and not of storing.
    ASSERT_EQ(RunChild("store", engineDir, dataDir), 0);
    std::unique_ptr<tMachine> m1 = GetMachine("M1");
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(m1->StoreNumber, 12);
    EXPECT_EQ(m1->FEcr()->ClassName(), "tEcrTest100");
    EXPECT_EQ(MachineIds(), (std::vector<std::string>{"M1", "M2"}));
    // Closing the unit and the database drops what this process holds, so the fetches after the
    // next child read what that child left.
    DoneMachineUnit();
    CloseObjectDatabase();

    ASSERT_EQ(RunChild("update", engineDir, dataDir), 0);
    EXPECT_EQ(MachineIds(), std::vector<std::string>{"M2"});
    EXPECT_EQ(GetMachine("M1"), nullptr);
    std::unique_ptr<tMachine> m2 = GetMachine("M2");
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m2->CommPort, "Modem 2");
    EXPECT_EQ(m2->FEcr()->ClassName(), "tEcrTest200B");
    DoneMachineUnit();
    CloseObjectDatabase();

    // The third process has neither a cache nor an open file from earlier steps, so it sees just
    // what is on disk.
    EXPECT_EQ(RunChild("check", engineDir, dataDir), 0);
}

class MachineChild : public MachineTest {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so the step cannot start
        // without its environment.
        ASSERT_NE(std::getenv(kChildStep), nullptr) << "run by MachinesSurviveARestart only";
        // Runs first, so that the engine folder set after it is the one in force during the step.
        MachineTest::SetUp();
        // The parent's engine folder, whose configuration names its data folder.
        setenv("ECRPOLL_ENGINE_DIR", std::getenv(kChildEngine), 1);
        // Stops the step if it would work in a folder other than the parent's, where its writes
        // would not be seen.
        ASSERT_EQ(GetAliasDirectory(GetDataAlias()), std::filesystem::path(std::getenv(kChildData)));
    }
};

// One test body serves the three child runs, chosen by the step name. A failed check makes the
// process exit with a non-zero code, which is how RunChild's caller learns of it.
TEST_F(MachineChild, DISABLED_Step) {
    const std::string step = std::getenv(kChildStep);
    if (step == "store") {
        Store(*NewMachine("M2"));
        Store(*NewMachine("M1"));
    } else if (step == "update") {
        std::unique_ptr<tMachine> m2 = GetMachine("M2");
        ASSERT_NE(m2, nullptr);
        m2->CommPort = "Modem 2";
        // Changes the model's class as well as a field, so the restart also proves that the nested
        // record was replaced.
        m2->SetEcr(std::make_unique<tEcrTest200B>());
        m2->Update();
        tMachineFile& file = OpenMachineFile();
        // Fetched to serve as the key for Find, which the delete needs to stand on the right
        // record.
        std::unique_ptr<tMachine> m1 = GetMachine("M1");
        file.SetCurObject(m1.get());
        ASSERT_TRUE(file.Find());
        file.Delete();
        ClearMachineCache();
    } else {
        // The "check" step: M1 stays deleted and M2 keeps its update. Program 1 answers "PM2", the
        // ProgramID that NewMachine gave M2.
        EXPECT_EQ(MachineIds(), std::vector<std::string>{"M2"});
        std::unique_ptr<tMachine> m2 = GetMachine("M2");
        ASSERT_NE(m2, nullptr);
        EXPECT_EQ(m2->CommPort, "Modem 2");
        EXPECT_EQ(m2->FEcr()->RomName(), "B");
        EXPECT_EQ(m2->FEcr()->Prg(1)->ProgramID(), "PM2");
    }
}

} // namespace
