// Register models: the stored form and its upgrade on reading, lookups by class
// and by name, the program lists, the model selection and the selection dialogs.
#include "FrameworkFixture.h"

#include "core/framework/Ecr.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>

using namespace ecr;
using namespace ecr::test;

namespace ecr::manytest {

// Many classes of one family, for the selection and the lists without fixed limits.
template <int N> class tEcrTestMany : public tEcrTestMfg {
public:
    // The offset keeps the names at four digits: N from 0 to 299 gives "R1000" to "R1299". Their
    // order by character is then their order by number, and "R1299" names the last of the 300.
    std::string RomName() const override { return "R" + std::to_string(1000 + N); }
};
// It is never reset, so a test notes the value first and looks only at the difference.
inline int manyBuilt = 0; // tables of the many built so far
template <int N> class tEcrPrgTestMany : public tEcrPrg {
public:
    // Each default construction counts, whether it comes from a model filling its own list or from
    // the reading of a record. The implicit copy constructor does not pass here.
    tEcrPrgTestMany() { ++manyBuilt; }
    // Equal width matters here too: programs sort by name as text, so "Table 1000" stays at
    // position 1 and "Table 1099" at position 100.
    std::string PrgName() const override { return "Table " + std::to_string(1000 + N); }
};
class tEcrTestManyFamily : public tEcrTestMfg {};
// A model with 100 programs of its own. They are tied to the class only by RegisterMany, so the
// tests call that before they build one.
class tEcrTestBig : public tEcrTestMfg {
public:
    // The class is named explicitly, so the functions created are those declared for this class
    // and not those of the base it derives from.
    tEcrTestBig() { CreateDeclaredFunctions(ClassOf<tEcrTestBig>()); }
};

constexpr int kModels = 300, kPrgs = 100;

// The comma folds run left to right: the first appends every model, the second enters each class
// name as a subclass of the first model in the table. That front entry must therefore be the
// family before this is called.
template <int... I> void AddMany(TEcrModelTable& t, std::integer_sequence<int, I...>) {
    (t.models.push_back({.model = EcrClass<tEcrTestMany<I>, tEcrTestMfg>()}), ...);
    (t.models.front().subClasses.push_back(ClassOf<tEcrTestMany<I>>()->Name()), ...);
}
// Each program class is registered and then given to models[1], which has to be tEcrTestBig by
// now. With the two models swapped, the programs would land on the family instead.
template <int... I> void AddManyPrgs(TEcrModelTable& t, std::integer_sequence<int, I...>) {
    (t.prgs.push_back(EcrClass<tEcrPrgTestMany<I>, tEcrPrg>()), ...);
    (t.models[1].prgs.push_back(ClassOf<tEcrPrgTestMany<I>>()), ...);
}

// Two tests call this and may run in one process, in either order or alone. The static flag lets
// each ask for the models without registering the same classes a second time.
void RegisterMany() {
    static bool done = false;
    if (done)
        return;
    done = true;
    TEcrModelTable t;
    // The order of these two entries is fixed: the helpers below reach the family as front() and
    // the big model as models[1].
    t.models.push_back({.model = EcrClass<tEcrTestManyFamily, tEcrTestMfg>(), .selectLevel = 2});
    t.models.push_back({.model = EcrClass<tEcrTestBig, tEcrTestMfg>()});
    AddManyPrgs(t, std::make_integer_sequence<int, kPrgs>());
    AddMany(t, std::make_integer_sequence<int, kModels>());
    RegisterEcrModels(t);
}

} // namespace ecr::manytest

namespace {

// Sends a model through an object stream and back. The result is a new object owned by the caller,
// and the source stays as it was, so a test can compare both. Without the rewind, reading would
// start behind the record just written.
std::unique_ptr<tEcr> StoreAndRead(const tEcr& model) {
    TObjectStream stream;
    stream.WriteObject(model);
    stream.Rewind();
    return stream.ReadObjectAs<tEcr>();
}

template <class T> std::unique_ptr<T> Make(const std::string& programId) {
    auto obj = std::make_unique<T>();
    obj->SetProgramID(programId);
    return obj;
}

class EcrTest : public FrameworkTest {
protected:
    // The locals of a test body are destroyed before TearDown runs, so any model still counted
    // here was leaked by the selection or the reading, not merely held by the test.
    void TearDown() override {
        EXPECT_EQ(tEcrTestMfg::Live, 0) << "every model made on the way is freed";
        FrameworkTest::TearDown();
    }

    // A scripted "TfmEcrGet": each step chooses the item of the next text (as
    // the dialog's click does) or, when the script has run out, cancels.
    void ScriptSelection(std::deque<std::string> picks) {
        // The script and the two logs live in the fixture because the form is called again for
        // each step of one selection.
        script = std::move(picks);
        RegisterFakeForm("TfmEcrGet", [this](ui::FormContext* c, const std::string& title) {
            auto& ctx = ui::ContextAs<TEcrGetContext>(c);
            // Both logs are filled before the script is consulted, so a step that ends in a cancel
            // is recorded as well. That is why the cancel test sees three captions for two picks.
            captions.push_back(title);
            listed.push_back(ctx.Items.size());
            if (script.empty())
                return int(mrCancel);
            // The pick is copied and removed before the item is used: GetModel below can open the
            // next dialog, which enters this function again and must find the following pick at
            // the front.
            const std::string pick = script.front();
            script.pop_front();
            for (auto& [text, model] : ctx.Items)
                if (text == pick) {
                    // The item itself decides what is chosen. It may hand over a model at once or
                    // ask a further question first; this step answers mrOk in both cases.
                    model->GetModel(*ctx.Model);
                    return int(mrOk);
                }
            ADD_FAILURE() << "no item " << pick;
            return int(mrCancel);
        });
    }

    std::deque<std::string> script;
    std::vector<std::string> captions;
    std::vector<size_t> listed;
};

// Each field gets a value of its own, so two fields swapped in the record would show. 12345678901
// does not fit in 32 bits and 0xB0 (176) does not fit in a signed byte, so a narrower stored type
// would show too.
TEST_F(EcrTest, AModelComesBackFromItsRecordWithEveryStoredValue) {
    tEcrTest100 model;
    tEcrPrg* dept = model.FindPrgByClass("tEcrPrgTestDept");
    dept->SetProgramID("Store 1");
    dept->SetLastMod(100.25);
    dept->SetLastSvd(200.5);
    dept->SetLastSnt(300.75);
    dept->SetOpt(9, 0xB0);
    dept->SetNumOpt(3, 12345678901LL);
    tEcrRpt* daily = model.FindRptByClass("tEcrRptTestDaily");
    daily->SetLastRead(400);
    daily->SetOpt(5, 1);
    daily->SetNumOpt(0, -7);

    std::unique_ptr<tEcr> back = StoreAndRead(model);
    ASSERT_EQ(back->ClassName(), "tEcrTest100");
    // Reading a model makes it the current owner for program records that follow in the stream,
    // which is the pointer checked here.
    EXPECT_EQ(StreamingEcr(), back.get());
    ASSERT_EQ(back->PrgCount(), 2);
    tEcrPrg* d = back->FindPrgByClass("tEcrPrgTestDept");
    EXPECT_EQ(d->Owner(), back.get());
    EXPECT_EQ(d->ProgramID(), "Store 1");
    EXPECT_EQ(d->LastMod(), 100.25);
    EXPECT_EQ(d->LastSvd(), 200.5);
    EXPECT_EQ(d->LastSnt(), 300.75);
    EXPECT_EQ(d->GetOpt(9), 0xB0);
    EXPECT_EQ(d->GetNumOpt(3), 12345678901LL);
    tEcrRpt* r = back->FindRptByClass("tEcrRptTestDaily");
    EXPECT_EQ(r->Owner(), back.get());
    EXPECT_EQ(r->LastRead(), 400);
    EXPECT_EQ(r->GetOpt(5), 1);
    EXPECT_EQ(r->GetNumOpt(0), -7);
    // The current owner is a plain pointer to the model, so freeing the model has to clear it.
    back.reset();
    EXPECT_EQ(StreamingEcr(), nullptr) << "a freed model is never handed out as owner";
}

// A stored record of `modelClass` whose program list held `stored` (each with
// the program id "S"); read back against the class's list of today.
struct UpgradeCase {
    const char* name;
    // A factory and not a model: the cases are built before any SetUp has registered the test
    // models, so the object is made only once the test runs.
    std::function<std::unique_ptr<tEcr>()> make;
    std::vector<std::string> stored;   // program classes in the record
    std::vector<std::string> expected; // "class id" after reading, in PrgName order
};

class UpgradeOnRead : public EcrTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeOnRead, KeepsTheStoredStateOfEveryClassThatStillExists) {
    std::unique_ptr<tEcr> model = GetParam().make();
    // The list is sorted by the same comparison as a model's own, so the record looks like one
    // written by a model that had exactly these programs.
    auto prgs = std::make_unique<TArray>(ClassOf<tEcrPrg>(), &ComparePrgs, 1, 1);
    for (const std::string& cls : GetParam().stored) {
        // The program is created from its class name, as the reader of a record does it, so the
        // cases can be plain lists of names.
        auto prg = GetStreamableClass(cls)->CreateInstance();
        auto* p = static_cast<tEcrPrg*>(prg.get());
        p->SetProgramID("S");
        p->SetLastSvd(5);
        prgs->Add(std::move(prg));
    }
    // Replaces the list the constructor made from today's definition. What is then written is a
    // record of a class with a different program list.
    model->SetPrgs(std::move(prgs));
    std::unique_ptr<tEcr> back = StoreAndRead(*model);
    std::vector<std::string> got;
    for (int i = 1; i <= back->PrgCount(); ++i) {
        got.push_back(back->Prg(i)->ClassName() + " " + back->Prg(i)->ProgramID());
        EXPECT_EQ(back->Prg(i)->Owner(), back.get());
        // The saved date tells the two origins apart: 5 came out of the record, 0 belongs to a
        // program built fresh, which also carries the id "Default".
        EXPECT_EQ(back->Prg(i)->LastSvd(), back->Prg(i)->ProgramID() == "S" ? 5 : 0);
    }
    EXPECT_EQ(got, GetParam().expected);
}

// In ClassGainedATable the record holds only the department program. Reading keeps it with id "S"
// and adds the text program with "Default". ClassLostATable goes the other way: two are stored,
// the class defines one, and the text program is dropped.
INSTANTIATE_TEST_SUITE_P(Records, UpgradeOnRead,
                         ::testing::Values(UpgradeCase{"Unchanged",
                                                       [] { return std::make_unique<tEcrTest100>(); },
                                                       {"tEcrPrgTestDept", "tEcrPrgTestText"},
                                                       {"tEcrPrgTestDept S", "tEcrPrgTestText S"}},
                                           UpgradeCase{"ClassGainedATable",
                                                       [] { return std::make_unique<tEcrTest100>(); },
                                                       {"tEcrPrgTestDept"},
                                                       {"tEcrPrgTestDept S", "tEcrPrgTestText Default"}},
                                           UpgradeCase{"ClassLostATable",
                                                       [] { return std::make_unique<tEcrTest200B>(); },
                                                       {"tEcrPrgTestDept", "tEcrPrgTestText"},
                                                       {"tEcrPrgTestDept S"}},
                                           // As many programs as the class defines, but of another class: the
                                           // class's table comes fresh.
                                           UpgradeCase{"SameCountOtherClass",
                                                       [] { return std::make_unique<tEcrTest200B>(); },
                                                       {"tEcrPrgTestText"},
                                                       {"tEcrPrgTestDept Default"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two programs of one class are stored with equal names, so the record holds three entries for a
// class that defines two. The upgrade keeps one per class, and the state of the later entry
// replaces that of the earlier.
TEST_F(EcrTest, TheLastStoredProgramOfAClassWins) {
    tEcrTest100 model;
    auto prgs = std::make_unique<TArray>(ClassOf<tEcrPrg>(), &ComparePrgs, 1, 1);
    for (const char* id : {"First", "Last"})
        prgs->Add(std::unique_ptr<TObject>(Make<tEcrPrgTestDept>(id)));
    prgs->Add(std::unique_ptr<TObject>(Make<tEcrPrgTestText>("T")));
    model.SetPrgs(std::move(prgs));
    std::unique_ptr<tEcr> back = StoreAndRead(model);
    ASSERT_EQ(back->PrgCount(), 2);
    EXPECT_EQ(back->FindPrgByClass("tEcrPrgTestDept")->ProgramID(), "Last");
    EXPECT_EQ(back->FindPrgByClass("tEcrPrgTestText")->ProgramID(), "T");
}

// The class defines two reports but only the first is in the record. It keeps its read date of 9,
// while the second is built fresh with 0.
TEST_F(EcrTest, ReportsAreBroughtUpToDateTheSameWay) {
    tEcrTest200A model;
    auto rpts = std::make_unique<TArray>(ClassOf<tEcrRpt>(), &CompareRpts, 1, 1);
    auto daily = std::make_unique<tEcrRptTestDaily>();
    daily->SetLastRead(9);
    rpts->Add(std::unique_ptr<TObject>(std::move(daily)));
    model.SetRpts(std::move(rpts));
    std::unique_ptr<tEcr> back = StoreAndRead(model);
    ASSERT_EQ(back->RptCount(), 2);
    EXPECT_EQ(back->FindRptByClass("tEcrRptTestDaily")->LastRead(), 9);
    EXPECT_EQ(back->FindRptByClass("tEcrRptTestDailyCopy")->LastRead(), 0);
}

// The stored program is dropped and the list is a null pointer, not an empty list, so code that
// uses Prgs() directly has to allow for null.
TEST_F(EcrTest, AClassThatDefinesNoProgramsComesBackWithoutAProgramList) {
    tEcrTest200 model;
    model.AddPrg(Make<tEcrPrgTestDept>("S"));
    model.AddRpt(std::make_unique<tEcrRptTestDaily>());
    std::unique_ptr<tEcr> back = StoreAndRead(model);
    EXPECT_EQ(back->Prgs(), nullptr);
    EXPECT_EQ(back->RptCount(), 1) << "its reports as read";
    EXPECT_EQ(back->GetRomCode(), "A") << "the machine's reader replaces it by this variant";
}

TEST_F(EcrTest, AReportRecordWithoutNumericOptionsReadsThemAsZero) {
    TObjectStream stream;
    TObjectWriter w(stream, stream.Stream());
    // The record is written by hand in the order the reader expects: the read date, then ten
    // options. It stops where the numeric options would begin.
    w.WriteDate(12.5);
    for (int i = 0; i < 10; ++i)
        w.WriteInteger(i + 1);
    stream.Rewind();
    TObjectReader r(stream, stream.Stream());
    tEcrRptTestDaily rpt;
    // A value is set beforehand to show that the reader clears the numeric options itself and does
    // not just leave them at their initial zero.
    rpt.SetNumOpt(4, 99);
    ReadEcrRpt(rpt, r);
    EXPECT_EQ(rpt.LastRead(), 12.5);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rpt.GetNumOpt(i), 0);
        EXPECT_EQ(rpt.GetOpt(i), i + 1);
    }
}

TEST_F(EcrTest, ProgramsAreFoundByExactClassAndReportsIgnoringCase) {
    tEcrTest100 model;
    EXPECT_NE(model.FindPrgByClass("tEcrPrgTestDept"), nullptr);
    EXPECT_EQ(model.FindPrgByClass("tecrprgtestdept"), nullptr);
    EXPECT_EQ(FindPrgByClass(nullptr, "tEcrPrgTestDept"), nullptr) << "no model, no table";
    EXPECT_EQ(model.FindRptByClass("TECRRPTTESTDAILY"), model.Rpt(1));
    EXPECT_EQ(model.FindRptByClass("tEcrRptTestWeekly"), nullptr);
}

// The caller owns each copy through its unique_ptr; Owner() is only a link back to the model. The
// id "Store 4" shows that the copy takes over the current state and not that of a fresh program.
TEST_F(EcrTest, CopiesByNameIgnoreCaseAndBelongToTheModel) {
    tEcrTest100 model;
    model.FindPrgByClass("tEcrPrgTestDept")->SetProgramID("Store 4");
    std::unique_ptr<tEcrPrg> copy = model.ClonePrgByName("DEPARTMENTS");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), model.FindPrgByClass("tEcrPrgTestDept"));
    EXPECT_EQ(copy->ClassName(), "tEcrPrgTestDept");
    EXPECT_EQ(copy->ProgramID(), "Store 4");
    EXPECT_EQ(copy->Owner(), &model);
    EXPECT_EQ(model.ClonePrgByName("Nothing"), nullptr);
    std::unique_ptr<tEcrRpt> rpt = model.CloneRptByName("daily");
    ASSERT_NE(rpt, nullptr);
    EXPECT_EQ(rpt->Owner(), &model);
}

// The program is written a second time as a record of its own, behind the model. The model read
// first is freed before that record is read; had it still lived, it would be the current owner and
// the program would point to it.
TEST_F(EcrTest, AProgramRecordReadAfterItsModelWasFreedHasNoOwner) {
    TObjectStream stream;
    {
        tEcrTest100 model;
        stream.WriteObject(model);
        stream.WriteObject(*model.Prg(1));
    }
    stream.Rewind();
    std::unique_ptr<tEcr> back = stream.ReadObjectAs<tEcr>();
    back.reset();
    std::unique_ptr<tEcrPrg> alone = stream.ReadObjectAs<tEcrPrg>();
    EXPECT_EQ(alone->Owner(), nullptr);
}

TEST_F(EcrTest, TheProgramListsFollowTheCapabilities) {
    tEcrTest100 model; // Departments: send, receive, maintain; Texts: send, not in send-all
    // The list starts with an entry, so that adding to it and replacing it give different results.
    std::vector<std::string> list{"kept"};
    model.PrgsToSend(list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "Departments", "Texts"}));
    list = {"kept"};
    model.PrgsToSendAll(list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "Departments"}));
    list = {"kept"};
    model.PrgsToSave(list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "Departments"}));
    list = {"kept"};
    model.PrgsToMaint(list);
    EXPECT_EQ(list, (std::vector<std::string>{"Departments"})) << "only the maintain list is emptied first";
}

// The class already defines one program of each name, so adding two makes four, and the list keeps
// all of them in name order. The report names are different: equal names are merged whatever their
// case, and the old entry "stale" is removed.
TEST_F(EcrTest, ListsAreSortedByNameAndReportNamesListedOnce) {
    tEcrTest200A model;
    model.AddPrg(Make<tEcrPrgTestText>("B"));
    model.AddPrg(Make<tEcrPrgTestDept>("A"));
    std::vector<std::string> names;
    for (int i = 1; i <= model.PrgCount(); ++i)
        names.push_back(model.Prg(i)->PrgName());
    EXPECT_EQ(names, (std::vector<std::string>{"Departments", "Departments", "Texts", "Texts"}));
    std::vector<std::string> reports{"stale"};
    model.MakeRptLstBx(reports);
    EXPECT_EQ(reports.size(), 1u) << "\"Daily\" and \"DAILY\" are one name";
}

// Programs and reports sort by character code, case-sensitive: capitals
// before small letters, so "SSP" comes before "Scale Table".
class TNamedPrg : public tEcrPrg {
public:
    explicit TNamedPrg(std::string name) : name_(std::move(name)) {}
    std::string PrgName() const override { return name_; }

private:
    std::string name_;
};
class TNamedRpt : public tEcrRpt {
public:
    explicit TNamedRpt(std::string name) : name_(std::move(name)) {}
    std::string GetRptName() const override { return name_; }

private:
    std::string name_;
};

TEST_F(EcrTest, NamesCompareByCharacterCode) {
    struct Case {
        const char *a, *b;
        int result; // 0 equal, 1 a first, 2 b first
    };
    // The last case needs unsigned comparison: \xC9 is 201 and sorts after 'z' (122), but as a
    // signed char it would be -55 and come first. "Tax" before "Tax Table" shows that a name that
    // is the start of another goes first.
    for (const Case& c : {Case{"SSP", "Scale Table", 1}, Case{"Scale Table", "SSP", 2}, Case{"PLU", "PLU", 0},
                          Case{"DAILY", "Daily", 1}, Case{"Zebra", "apple", 1}, Case{"Tax", "Tax Table", 1},
                          Case{"\xC9", "z", 2}}) {
        EXPECT_EQ(ComparePrgs(TNamedPrg(c.a), TNamedPrg(c.b)), c.result) << c.a << " / " << c.b;
        EXPECT_EQ(CompareRpts(TNamedRpt(c.a), TNamedRpt(c.b)), c.result) << c.a << " / " << c.b;
    }
}

// Each pick opens the next question: one manufacturer, then its two models, then the two variants
// of the 200. The models built to fill these lists are freed on the way, so only the chosen one is
// left alive.
TEST_F(EcrTest, ChoosingManufacturerModelAndRomVersionKeepsOnlyTheChosenObject) {
    ScriptSelection({"Testmaker", "200", "B"});
    std::unique_ptr<tEcr> chosen = tEcr::CreateSelect();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ClassName(), "tEcrTest200B");
    EXPECT_EQ(tEcrTestMfg::Live, 1);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Select Manufacturer", "Select Model", "Select ROM Version"}));
    EXPECT_EQ(listed, (std::vector<size_t>{1, 2, 2}));
    EXPECT_EQ(chosen->PrgCount(), 1);
}

TEST_F(EcrTest, AModelWithoutVariantsIsChosenAtOnce) {
    ScriptSelection({"Testmaker", "100"});
    // Declared before the chosen model so that it is destroyed after it; the model keeps a pointer
    // to it as its owner.
    TObject machine;
    std::unique_ptr<tEcr> chosen = tEcr::CreateSelect(&machine);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ClassName(), "tEcrTest100");
    EXPECT_EQ(chosen->Owner(), &machine);
    EXPECT_EQ(captions.size(), 2u);
}

// The script ends at the ROM version. The two outer dialogs still answer mrOk, since the fake form
// does not look at what the inner step did, so the null result must come from no model having been
// handed over.
TEST_F(EcrTest, CancellingAnInnerStepYieldsNothingAndFreesEverything) {
    ScriptSelection({"Testmaker", "200"});
    EXPECT_EQ(tEcr::CreateSelect(), nullptr);
    EXPECT_EQ(captions.size(), 3u);
}

TEST_F(EcrTest, AnUnknownSelectionLevelIsAnAssertion) {
    tEcr model;
    tEcr* chosen = &model;
    try {
        model.SelectModel(chosen, 3);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Unknown Mode in SelectModel");
    }
}

// No script is set here, so the form is absent from the registry. This relies on the fixture
// removing its fake forms after every test.
TEST_F(EcrTest, WithoutTheSelectionFormTheErrorNamesIt) {
    try {
        tEcr::CreateSelect();
        FAIL();
    } catch (const ui::EClassNotFound& e) {
        EXPECT_NE(std::string(e.what()).find("TfmEcrGet"), std::string::npos);
    }
}

TEST_F(EcrTest, MoreThan255ClassesAreOfferedAndMoreThan80ProgramsStored) {
    manytest::RegisterMany();
    // The last of the 300 models, at a position that a one-byte index could not reach.
    ScriptSelection({"R1299"});
    manytest::tEcrTestManyFamily family;
    tEcr* chosen = nullptr;
    family.GetModel(chosen);
    // GetModel hands the model over through a raw pointer. It is wrapped before the first ASSERT,
    // because a failing ASSERT leaves the function and would leak it.
    std::unique_ptr<tEcr> owned(chosen);
    EXPECT_EQ(listed, (std::vector<size_t>{size_t(manytest::kModels)}));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->RomName(), "R1299");
    owned.reset();

    manytest::tEcrTestBig big;
    ASSERT_EQ(big.PrgCount(), manytest::kPrgs);
    // The mark goes on program 100, beyond the first 80, so a list cut short in the record would
    // lose it.
    big.Prg(manytest::kPrgs)->SetProgramID("Last");
    std::unique_ptr<tEcr> back = StoreAndRead(big);
    ASSERT_EQ(back->PrgCount(), manytest::kPrgs);
    EXPECT_EQ(back->Prg(manytest::kPrgs)->ProgramID(), "Last");
    std::vector<std::string> send;
    back->PrgsToSend(send);
    EXPECT_EQ(send.size(), size_t(manytest::kPrgs));
}

// A model read from its record builds only the tables the record lacks: the
// stored ones are read into objects of their own, none of the class's list is
// built beside them.
TEST_F(EcrTest, ReadingAModelBuildsOnlyTheTablesItsRecordLacks) {
    manytest::RegisterMany();
    manytest::tEcrTestBig big;
    big.Prg(1)->SetProgramID("First");
    StoreAndRead(big); // the first read finds, once a class, that each listed class builds a table
    // The first round stores all 100 programs. The second stores 99, and the one left out is
    // "Table 1000", so the program built fresh comes back at position 1 with the id "Default".
    for (bool whole : {true, false}) {
        if (!whole) {
            auto prgs = std::make_unique<TArray>(ClassOf<tEcrPrg>(), &ComparePrgs, 1, 1);
            // The copies are taken while the model still has its full list; SetPrgs afterwards
            // puts the shorter one in its place.
            for (int i = 2; i <= manytest::kPrgs; ++i)
                prgs->Add(CloneObject(big.Prg(i)));
            big.SetPrgs(std::move(prgs));
        }
        // Read only now, so that programs built while preparing the shorter list are not counted.
        const int before = manytest::manyBuilt;
        std::unique_ptr<tEcr> back = StoreAndRead(big);
        EXPECT_EQ(manytest::manyBuilt - before, manytest::kPrgs)
            << (whole ? "each table read, none built beside" : "99 read and the missing one built");
        ASSERT_EQ(back->PrgCount(), manytest::kPrgs);
        EXPECT_EQ(back->Prg(1)->ProgramID(), whole ? "First" : "Default");
        EXPECT_EQ(back->Prg(manytest::kPrgs)->Owner(), back.get());
    }
}

TEST_F(EcrTest, TheSelectionDialogsAreOpenedByNameAndHandBackCopies) {
    tEcrTest100 model;
    // None of the forms is registered yet, so each call has to fail on the lookup before any
    // dialog is shown.
    EXPECT_THROW(model.SelectAPrg(0), ui::EClassNotFound);
    EXPECT_THROW(model.SelectARpt(), ui::EClassNotFound);
    EXPECT_THROW(model.EditPrgIds("X"), ui::EClassNotFound);

    // One form serves the single and the multiple choice, told apart by the context's Several
    // flag. It fills the context with copies, which the caller passes on only when the answer is
    // mrOk.
    RegisterFakeForm("TfmEcrPrgSlct", [&](ui::FormContext* c, const std::string&) {
        auto& ctx = ui::ContextAs<TEcrSelectContext>(c);
        EXPECT_EQ(ctx.Ecr, &model);
        std::vector<std::string> names;
        ctx.Ecr->PrgsOfKind(ctx.Kind, names);
        if (!ctx.Several) {
            ctx.ChosenPrg = ctx.Ecr->ClonePrgByName(names.back());
            return int(mrOk);
        }
        for (const std::string& n : names)
            ctx.ChosenPrgs.emplace_back(n, ctx.Ecr->ClonePrgByName(n));
        // The copies are already in the context when kind 1 cancels, so the null result shows that
        // a filled choice is thrown away with them.
        return ctx.Kind == 1 ? int(mrCancel) : int(mrOk);
    });
    std::unique_ptr<tEcrPrg> one = model.SelectAPrg(0);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->PrgName(), "Texts");
    std::unique_ptr<tEcr::TPrgChoice> several = model.SelectPrgs(0);
    ASSERT_NE(several, nullptr);
    ASSERT_EQ(several->size(), 2u);
    EXPECT_EQ((*several)[0].first, "Departments");
    EXPECT_EQ((*several)[0].second->ClassName(), "tEcrPrgTestDept");
    EXPECT_EQ(model.SelectPrgs(1), nullptr) << "cancelled";

    // Unlike the selection dialogs, this one works on the model's own programs, so the new ids are
    // visible in the model without anything being returned.
    RegisterFakeForm("TfmEcrPrgOpts", [&](ui::FormContext* c, const std::string&) {
        auto& ctx = ui::ContextAs<TEcrSelectContext>(c);
        for (int i = 1; i <= ctx.Ecr->PrgCount(); ++i)
            ctx.Ecr->Prg(i)->SetProgramID(ctx.DefaultProgramId);
        return int(mrOk);
    });
    model.EditPrgIds("Store 9");
    EXPECT_EQ(model.Prg(1)->ProgramID(), "Store 9");
    EXPECT_EQ(model.Prg(2)->ProgramID(), "Store 9");
}

} // namespace
