// Actions: stored forms byte for byte, the round trip through a stored machine,
// run options never stored, titles, choosing with the chooser dialogs scripted.
#include "tests/core/framework/FrameworkFixture.h"

#include "core/framework/Machine.h"
#include "core/objects/ObjectFile.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Messages.h"
#include "polling/Actn.h"
#include "polling/PollingLibrary.h"

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// The id returned by CurrentActnMachineId is shared state that reading an action consults, so the
// fixture clears it on both sides of a test; an id left behind would join the next test's actions
// to a machine.
class ActnTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterPollingLibrary();
        CurrentActnMachineId().clear();
    }
    // The machine unit is shut down while the framework fixture is still up, the reverse of the
    // order in SetUp.
    void TearDown() override {
        CurrentActnMachineId().clear();
        DoneMachineUnit();
        FrameworkTest::TearDown();
    }

    // The machine owns its model and exists only in memory until Store writes it; a lookup by id
    // finds nothing before that.
    static std::unique_ptr<tMachine> NewMachine(const std::string& id) {
        auto m = std::make_unique<tMachine>();
        m->MachineId = id;
        m->MachineNumber = 7;
        m->SetEcr(std::make_unique<tEcrTest100>());
        return m;
    }
    // The file gets a pointer, not ownership. A temporary passed as the argument still works,
    // because it lives until the calling statement ends and Insert has run by then.
    static void Store(const tMachine& m) {
        tMachineFile& file = OpenMachineFile();
        file.SetCurObject(&m);
        file.Insert();
    }

    // An action of each kind for the test model, carrying its "Departments" or "Daily".
    static std::unique_ptr<tActn> MakeKind(const std::string& kind, const tMachine* machine, tEcr& model) {
        // The report is tested first because it is carried through a different type; any kind
        // other than the two named here gives a receive action.
        if (kind == "tActnRpt") {
            auto a = std::make_unique<tActnRpt>(machine, model);
            a->SetActnObj(*model.FindRptByClass("tEcrRptTestDaily"));
            return a;
        }
        std::unique_ptr<tActnPrg> a;
        if (kind == "tActnPrgSnd")
            a = std::make_unique<tActnPrgSnd>(machine, model);
        else
            a = std::make_unique<tActnPrgRec>(machine, model);
        a->SetActnObj(*model.FindPrgByClass("tEcrPrgTestDept"));
        return a;
    }
    // An action that is not a program action is taken for a report without a check, so a plain
    // tActn must not be passed in.
    static const TObject* Carried(const tActn& a) {
        if (auto* p = dynamic_cast<const tActnPrg*>(&a))
            return p->Prg();
        return static_cast<const tActnRpt&>(a).Rpt();
    }
    static tEcr* CarriedOwner(const tActn& a) { return static_cast<const tEcrFnct*>(Carried(a))->Owner(); }
    // Writes one object to a fresh stream, so the bytes hold its record and nothing from an
    // earlier write.
    static std::string Record(const TObject& obj) {
        TObjectStream s;
        s.WriteObject(obj);
        return s.Stream().Bytes();
    }
    // The result depends on more than the bytes: the machine is looked up by the current machine
    // id at the time of reading, so callers set or clear that id first.
    static std::unique_ptr<tActn> Read(const std::string& bytes) {
        TObjectStream s(std::make_unique<TMemoryStream>(bytes));
        return s.ReadObjectAs<tActn>();
    }
};

struct KindCase {
    const char* kind;
    // Holds just the bytes before the carried object; the test appends that object's own record,
    // so a change in the record's layout does not touch this table.
    const char* head; // signature, class name, version, model name, model class name
    const char* title;
};

const KindCase kKinds[] = {
    {"tActnPrgSnd",
     "54 50 46 30 06 0B 74 41 63 74 6E 50 72 67 53 6E 64 01 00 06 03 31 30 30 06 0B 74 45 63 72 54 65 73 74 "
     "31 30 30",
     "PROGRAM SEND - Departments"},
    {"tActnPrgRec",
     "54 50 46 30 06 0B 74 41 63 74 6E 50 72 67 52 65 63 01 00 06 03 31 30 30 06 0B 74 45 63 72 54 65 73 74 "
     "31 30 30",
     "PROGRAM RECEIVE - Departments"},
    {"tActnRpt",
     "54 50 46 30 06 08 74 41 63 74 6E 52 70 74 01 00 06 03 31 30 30 06 0B 74 45 63 72 54 65 73 74 31 30 30",
     "REPORT POLL - Daily"},
};

// The expected bytes are the head followed at once by the carried record, so a single stored byte
// of a run option would break the comparison.
TEST_F(ActnTest, StoredFormIsModelNameModelClassThenTheCarriedRecordAndNoRunOptions) {
    tEcrTest100 model;
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<tActn> a = MakeKind(c.kind, nullptr, model);
        // The options get values other than their defaults before writing; otherwise the zeros and
        // the empty name after reading would prove nothing.
        a->AutoReport = 1;
        a->AutoExport = 1;
        a->AppendFile = 2;
        a->FileName = "/tmp/export.txt";
        EXPECT_EQ(ToHex(Record(*a)), ToHex(HexBytes(c.head) + Record(*Carried(*a))));
        EXPECT_EQ(a->DispTitle(), c.title);

        std::unique_ptr<tActn> back = Read(Record(*a));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->ClassName(), c.kind);
        EXPECT_EQ(back->ModelName, "100");
        EXPECT_EQ(back->ModelClass, ClassOf<tEcrTest100>());
        EXPECT_EQ(back->AutoReport, 0);
        EXPECT_EQ(back->AutoExport, 0);
        EXPECT_EQ(back->AppendFile, 0);
        EXPECT_EQ(back->FileName, "");
        EXPECT_EQ(back->DispTitle(), c.title);
        EXPECT_EQ(back->Machine(), nullptr); // no machine id was set for the reader
    }
}

// Covers both ways an action gets its machine: from the constructor argument, and on reading from
// the stored machine that the current id names.
TEST_F(ActnTest, ReadBackJoinsTheStoredMachineOfTheCurrentMachineId) {
    Store(*NewMachine("REG1"));
    std::unique_ptr<tMachine> machine = GetMachine("REG1");
    ASSERT_TRUE(machine);
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<tActn> a = MakeKind(c.kind, machine.get(), *machine->FEcr());
        ASSERT_TRUE(a->Machine());
        EXPECT_EQ(CurrentActnMachineId(), "REG1"); // made for a machine: the reader's id follows it
        // Ownership is compared with the model of the action's own Machine(), not with the machine
        // passed in, so the test does not require the two to be one object.
        EXPECT_EQ(CarriedOwner(*a), a->Machine()->FEcr());
        EXPECT_TRUE(a->ObjAttached());

        const std::string bytes = Record(*a);
        CurrentActnMachineId() = "REG1";
        std::unique_ptr<tActn> back = Read(bytes);
        ASSERT_TRUE(back->Machine());
        EXPECT_EQ(back->Machine()->MachineId, "REG1");
        EXPECT_EQ(CarriedOwner(*back), back->Machine()->FEcr());

        // No stored machine of that id: none, and the carried object keeps the owner its
        // reader gave it (the model read last).
        CurrentActnMachineId() = "NOPE";
        std::unique_ptr<tActn> loose = Read(bytes);
        // An unknown id is not an error for the reader: the action still comes back whole, just
        // without a machine.
        EXPECT_EQ(loose->Machine(), nullptr);
        EXPECT_EQ(CarriedOwner(*loose), StreamingEcr());
    }
}

// With nothing chosen the title is the kind alone, without the dash and name that a carried object
// adds, and the edit call returns false.
TEST_F(ActnTest, TitlesWithoutObjectName) {
    tEcrTest100 model;
    tActnPrgSnd snd(nullptr, model);
    tActnRpt rpt(nullptr, model);
    tActn base(nullptr, model);
    EXPECT_EQ(snd.DispTitle(), "PROGRAM SEND");
    EXPECT_EQ(rpt.DispTitle(), "REPORT POLL");
    EXPECT_EQ(base.DispTitle(), "UNDEFINED");
    EXPECT_FALSE(snd.EditActn());
    EXPECT_FALSE(snd.ObjAttached());
}

TEST_F(ActnTest, SelectObjChoosesFromTheModelAndAsksNoOptionsWithoutADialog) {
    tEcrTest100 model;
    int kindSeen = -1;
    bool answer = true;
    // The fake reads answer and writes kindSeen by reference, so one registration serves the three
    // kinds and both the accepted and the cancelled run.
    RegisterFakeForm("TfmEcrPrgSlct", [&](ui::FormContext* ctx, const std::string&) {
        auto* sel = static_cast<TEcrSelectContext*>(ctx);
        kindSeen = sel->Kind;
        if (!answer)
            return int(mrCancel);
        sel->ChosenPrg = sel->Ecr->ClonePrgByName("Departments");
        return int(mrOk);
    });
    RegisterFakeForm("TfmEcrRptSlct", [&](ui::FormContext* ctx, const std::string&) {
        auto* sel = static_cast<TEcrSelectContext*>(ctx);
        if (!answer)
            return int(mrCancel);
        sel->ChosenRpt = sel->Ecr->CloneRptByName("Daily");
        return int(mrOk);
    });
    struct {
        const char* kind;
        // The kind of list the program chooser is asked for: 0 when sending, 1 when receiving.
        // Reports use the other chooser, which sets no kind here, so -1 skips the check.
        int listKind;
    } cases[] = {{"tActnPrgSnd", 0}, {"tActnPrgRec", 1}, {"tActnRpt", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Made by class name through the stream registry, so the action starts without machine,
        // model or object and SelectObj has to supply what it needs. The cast takes over the
        // released pointer, leaving one owner.
        std::unique_ptr<tActn> a(static_cast<tActn*>(GetStreamableClass(c.kind)->CreateInstance().release()));
        kindSeen = -1;
        answer = true;
        EXPECT_TRUE(a->SelectObj(model));
        EXPECT_FALSE(a->GetObjName().empty());
        if (c.listKind >= 0) {
            EXPECT_EQ(kindSeen, c.listKind);
        }

        // SelectActn re-runs the choice; a cancelled chooser frees the action.
        answer = false;
        std::unique_ptr<tActn> held = std::move(a);
        // SelectActn takes the owning pointer by reference, which is how a cancelled choice can
        // leave the caller with null instead of the earlier action.
        SelectActn(nullptr, held, model);
        EXPECT_EQ(held, nullptr);
    }
}

TEST_F(ActnTest, SelectActnWithoutActionShowsTheSelectActionDialog) {
    tEcrTest100 model;
    // Captured by reference, so the same fake dialog first cancels and then accepts; in both runs
    // it fills in an action, and the result alone decides whether that action is kept.
    int result = mrCancel;
    RegisterFakeForm("TfmActnSelect", [&](ui::FormContext* ctx, const std::string&) {
        auto* sel = static_cast<TActnSelectContext*>(ctx);
        EXPECT_EQ(sel->Ecr, &model);
        *sel->Action = std::make_unique<tActnRpt>(nullptr, model);
        return result;
    });
    std::unique_ptr<tActn> a;
    SelectActn(nullptr, a, model);
    EXPECT_EQ(a, nullptr); // not OK: nothing, whatever the dialog left
    result = mrOk;
    SelectActn(nullptr, a, model);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetActnTitle(), "REPORT POLL");
}

} // namespace
