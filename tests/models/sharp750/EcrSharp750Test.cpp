// The 750 model: geometry and names of the ROM variants, the model selection,
// the link module, the lists each variant creates, the field maps of the query
// answers, and the catalogue constants the table base answers with.
#include "core/framework/EcrForms.h"
#include "core/objects/ObjectStream.h"
#include "models/sharp750/EcrPrgSharp750FileAlloc.h"
#include "platform/base/Messages.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"

#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace ecr {
namespace {

using test::Sharp750Test;

// One row per model class. prgs and rpts point at the lists the variant should create and are null
// for the bare model, which has none. The factory builds a new object for each test, so no test
// sees another's tables.
struct VariantCase {
    std::function<std::unique_ptr<tEcrSharp750>()> make;
    const char* className;
    const char* romName;
    int blkMaxBytes;
    const std::vector<std::string>* prgs;
    const std::vector<std::string>* rpts;
};

class VariantTest : public Sharp750Test, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(VariantTest, GeometryAndNames) {
    const VariantCase& c = GetParam();
    std::unique_ptr<tEcrSharp750> model = c.make();
    EXPECT_EQ(model->ClassName(), c.className);
    EXPECT_EQ(model->MfgName(), "Sharp");
    EXPECT_EQ(model->ModelName(), "750");
    EXPECT_EQ(model->RomName(), c.romName);
    // The limit counts characters of a block, so it bounds the records: with records of 2
    // characters, 244 gives 122 and 392 gives 196.
    EXPECT_EQ(model->BlkMaxBytes(), c.blkMaxBytes);
    EXPECT_EQ(model->PtrnStrLen(), 12);
    EXPECT_EQ(model->RamFlByteSz(), 2);
    // With no extra characters, the records of a sent block start at 8, after the four-digit
    // offset, the count and the end mark, for RAM and file programs alike.
    EXPECT_EQ(model->RAMFileExtraBytes(), 0);
    // The 120 characters are 6 for "/HDR1/", 18 for the file values and 96 for 48 field widths of
    // two characters each.
    EXPECT_EQ(model->GetNumOfHeaderBytes(), 120);
    EXPECT_EQ(model->GetFileAllocPrgName(), "tEcrPrgSharp750FileAlloc");
}

// Each variant holds one object of every class of its own list,
// owned by it, and none of another's.
TEST_P(VariantTest, CreatesEveryClassOfItsList) {
    const VariantCase& c = GetParam();
    std::unique_ptr<tEcrSharp750> model = c.make();
    // The bare model must come out empty. The return is needed because the checks below
    // dereference both list pointers.
    if (!c.prgs) {
        EXPECT_EQ(model->PrgCount(), 0);
        EXPECT_EQ(model->RptCount(), 0);
        return;
    }
    // Looking the names up first tells a listed class that was never registered from a model that
    // failed to create it; the count alone would not name the culprit.
    for (const std::string& name : *c.prgs)
        EXPECT_NE(FindStreamableClass(name), nullptr) << name;
    for (const std::string& name : *c.rpts)
        EXPECT_NE(FindStreamableClass(name), nullptr) << name;
    EXPECT_EQ(model->PrgCount(), static_cast<int>(c.prgs->size()));
    EXPECT_EQ(model->RptCount(), static_cast<int>(c.rpts->size()));
    tEcrPrg* fileAlloc = model->FindPrgByClass("tEcrPrgSharp750FileAlloc");
    ASSERT_NE(fileAlloc, nullptr);
    EXPECT_EQ(fileAlloc->Owner(), model.get());
    EXPECT_EQ(fileAlloc->PrgName(), "File Allocations");
    EXPECT_EQ(fileAlloc->GetGrdRptForm(), "TFrmEcrPrgSharp750FileAllocQr");
    // Prg counts from 1. Equal counts alone would miss a class of another variant standing in for
    // a listed one, so each object's class is looked up in the list too.
    for (int i = 1; i <= model->PrgCount(); ++i)
        EXPECT_NE(std::find(c.prgs->begin(), c.prgs->end(), model->Prg(i)->ClassName()), c.prgs->end())
            << model->Prg(i)->ClassName();
}

// A machine stored with a variant reads back as that variant.
TEST_P(VariantTest, StoredModelReadsBackAsItsClass) {
    const VariantCase& c = GetParam();
    std::unique_ptr<tEcrSharp750> model = c.make();
    TObjectStream stream;
    stream.WriteObject(*model);
    // Reading starts at the stream's current position, so it has to go back to the start after the
    // write.
    stream.Rewind();
    // The object is asked for as the base tEcr, so its concrete class can only come from what the
    // stream holds. The equal table count then shows that none were lost or doubled on the way.
    std::unique_ptr<tEcr> back = stream.ReadObjectAs<tEcr>();
    EXPECT_EQ(back->ClassName(), c.className);
    EXPECT_EQ(back->PrgCount(), model->PrgCount());
}

// RAC1B is paired with the RAA1B report list, though it has a program list of its own. A change to
// the RAA1B reports therefore reaches both variants.
INSTANTIATE_TEST_SUITE_P(
    Sharp750, VariantTest,
    ::testing::Values(VariantCase{[] { return std::make_unique<tEcrSharp750>(); }, "tEcrSharp750",
                                  "ROM UNDEFINED", 244, nullptr, nullptr},
                      VariantCase{[] { return std::make_unique<tEcrSharp750RAA1B>(); }, "tEcrSharp750RAA1B",
                                  "RAA1B", 244, &Sharp750PrgClassesRAA1B(), &Sharp750RptClassesRAA1B()},
                      VariantCase{[] { return std::make_unique<tEcrSharp750RAC1A>(); }, "tEcrSharp750RAC1A",
                                  "RAC1A", 392, &Sharp750PrgClassesRAC1A(), &Sharp750RptClassesRAC1A()},
                      VariantCase{[] { return std::make_unique<tEcrSharp750RAC1B>(); }, "tEcrSharp750RAC1B",
                                  "RAC1B", 392, &Sharp750PrgClassesRAC1B(), &Sharp750RptClassesRAA1B()}),
    [](const auto& info) {
        // romName is a char pointer, so one side is made a std::string to compare text and not
        // addresses. Test names may not contain spaces, hence "Bare" for "ROM UNDEFINED".
        return std::string(info.param.romName == std::string("ROM UNDEFINED") ? "Bare" : info.param.romName);
    });

// The RAC1A list is the RAA1B list with the PLU of the newer ROM, the keyboard
// and the PLU sale table; the RAC1B list drops the server append.
TEST(Sharp750Lists, VariantsDifferWhereTheirRomsDo) {
    const auto& raa1b = Sharp750PrgClassesRAA1B();
    const auto& rac1a = Sharp750PrgClassesRAC1A();
    const auto& rac1b = Sharp750PrgClassesRAC1B();
    // The sizes follow from the differences: 40 plus the keyboard and the PLU sale table is 42,
    // with the PLU exchanged one for one; dropping the server append leaves 41.
    EXPECT_EQ(raa1b.size(), 40u);
    EXPECT_EQ(rac1a.size(), 42u);
    EXPECT_EQ(rac1b.size(), 41u);
    // Answers the entry that follows a name, or an empty string when the name is missing or last,
    // so both cases fail the comparison. The end test must come first, since stepping past the end
    // is undefined.
    auto after = [](const std::vector<std::string>& list, const std::string& name) {
        auto it = std::find(list.begin(), list.end(), name);
        return it == list.end() || it + 1 == list.end() ? std::string() : *(it + 1);
    };
    auto has = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    EXPECT_EQ(after(rac1a, "tEcrPrgSharp750JobLocTbl"), "tEcrPrgSharp750Keyboard");
    EXPECT_EQ(after(rac1a, "tEcrPrgSharp750PLUMenu"), "tEcrPrgSharp750PLUSale");
    EXPECT_EQ(after(rac1a, "tEcrPrgSharp750MixandMtchTbl"), "tEcrPrgSharp750PLU002");
    EXPECT_TRUE(has(raa1b, "tEcrPrgSharp750PLU"));
    EXPECT_FALSE(has(rac1a, "tEcrPrgSharp750PLU"));
    EXPECT_FALSE(has(raa1b, "tEcrPrgSharp750Keyboard"));
    EXPECT_TRUE(has(rac1a, "tEcrPrgSharp750ServerAppend"));
    EXPECT_FALSE(has(rac1b, "tEcrPrgSharp750ServerAppend"));
    EXPECT_TRUE(has(rac1b, "tEcrPrgSharp750Keyboard"));
    EXPECT_EQ(Sharp750RptClassesRAA1B().size(), 17u);
    // The order of the reports is checked as well as their presence: RAA1B has Trans directly
    // before TLog, RAC1A has them the other way round.
    EXPECT_EQ(after(Sharp750RptClassesRAA1B(), "tEcrRptSharp750Trans"), "tEcrRptSharp750TLog");
    EXPECT_EQ(after(Sharp750RptClassesRAC1A(), "tEcrRptSharp750TLog"), "tEcrRptSharp750Trans");
}

// The 750 is offered under Sharp; its selection step offers RAC1A and RAC1B,
// and a chosen variant answers itself.
TEST_F(Sharp750Test, ModelSelectionOffersRac1aAndRac1b) {
    tEcrSharp sharp;
    const std::vector<TClassRef> models = sharp.GetSubClasses();
    EXPECT_NE(std::find(models.begin(), models.end(), ClassOf<tEcrSharp750>()), models.end());

    std::vector<std::string> captions, offered;
    // Takes the place of the selection dialog so that the test runs without a user. The lambda
    // keeps references to captions and offered, so it may stay registered only while they exist.
    ui::FormRegistry::Instance().Register("TfmEcrGet", [&](QObject*, ui::FormContext* c) {
        struct Pick : ui::FormHandle {
            TEcrGetContext* ctx;
            std::vector<std::string>* offered;
            QObject object;
            // Notes every offered text, then picks the last item and passes the request on to it.
            // With RAC1A and RAC1B offered, that is RAC1B, whose GetModel puts itself into the
            // caller's pointer. An empty item list would break back().
            int ShowModal() override {
                for (auto& [text, model] : ctx->Items)
                    offered->push_back(text);
                model()->GetModel(*ctx->Model);
                return mrOk;
            }
            tEcr* model() { return ctx->Items.back().second; }
            void Show() override { ShowModal(); }
            void Close() override {}
            QObject* Object() const override { return const_cast<QObject*>(&object); }
        };
        auto form = std::make_unique<Pick>();
        form->ctx = &ui::ContextAs<TEcrGetContext>(c);
        form->offered = &offered;
        // One caption is kept per form created, so the comparison with a single "Select ROM
        // Version" also proves that only one selection step was opened.
        captions.push_back(form->ctx->Caption);
        return form;
    });
    tEcr* chosen = nullptr;
    tEcrSharp750 bare;
    bare.GetModel(chosen);
    ui::FormRegistry::Instance().Unregister("TfmEcrGet");
    // The test takes over the chosen model here, before the assertions, so it is freed even if
    // ASSERT_NE leaves early.
    std::unique_ptr<tEcr> owned(chosen);
    EXPECT_EQ(captions, std::vector<std::string>{"Select ROM Version"});
    EXPECT_EQ(offered, (std::vector<std::string>{"RAC1A", "RAC1B"}));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ClassName(), "tEcrSharp750RAC1B");

    tEcr* same = nullptr;
    // The concrete variant hands back its own address and creates nothing new, so owned remains
    // the single owner and same must not be deleted.
    chosen->GetModel(same);
    EXPECT_EQ(same, chosen); // no further step
    const std::vector<TClassRef> roms = chosen->GetSubClasses();
    EXPECT_EQ(roms, (std::vector<TClassRef>{ClassOf<tEcrSharp750RAC1A>(), ClassOf<tEcrSharp750RAC1B>()}));
}

TEST_F(Sharp750Test, LinkModuleIsTheSharpLink) {
    tEcrSharp* asked = nullptr;
    QObject owner;
    QObject* askedOwner = nullptr;
    // Setting a factory returns the previous one, which is put back before the checks. The
    // temporary one refers to locals of this test and must not outlive it. It answers null because
    // only its arguments matter here.
    TSharpCommFactory saved = SetSharpCommFactory([&](tEcrSharp& model, QObject* o) -> TdmCommBase* {
        asked = &model;
        askedOwner = o;
        return nullptr;
    });
    tEcrSharp750RAC1B model;
    model.NewCommModule(&owner);
    SetSharpCommFactory(saved);
    EXPECT_EQ(asked, &model);
    EXPECT_EQ(askedOwner, &owner);
}

TEST(Sharp750Fields, PluTableFollowsTheRom) {
    // One map goes through all four calls, so each model has to overwrite PrgClass. The code
    // digits and price fields are checked as the RAC1B call leaves them.
    TItemPrgFields map;
    tEcrSharp750().GetPLUPrgFields(map);
    EXPECT_EQ(map.PrgClass, "tEcrPrgSharp750PLU");
    tEcrSharp750RAA1B().GetPLUPrgFields(map);
    EXPECT_EQ(map.PrgClass, "tEcrPrgSharp750PLU");
    tEcrSharp750RAC1A().GetPLUPrgFields(map);
    EXPECT_EQ(map.PrgClass, "tEcrPrgSharp750PLU002");
    tEcrSharp750RAC1B().GetPLUPrgFields(map);
    EXPECT_EQ(map.PrgClass, "tEcrPrgSharp750PLU002");
    EXPECT_EQ(map.CodeDigits, 6);
    EXPECT_EQ(map.PriceFields.size(), 5u);
}

// 119 codes with their labels; a code that appears twice answers its first label.
TEST(Sharp750Fields, FinancialListIsCodedWith119Codes) {
    TFnclRptFields map;
    tEcrSharp750().GetFnclRptFields(map);
    EXPECT_EQ(map.RptClass, "tEcrRptSharp750Trans");
    EXPECT_TRUE(map.Coded);
    EXPECT_EQ(map.CodeCount, 119);
    // The list is flat: two field names, then code and label in turn, 2 + 2 * 119 = 240 entries.
    // Counting from 0, code k is at 2 + 2k and its label right after it.
    ASSERT_EQ(map.List.size(), 2u + 2 * 119);
    EXPECT_EQ(map.List[0], "Label");
    EXPECT_EQ(map.List[1], "Amount");
    EXPECT_EQ(map.List[2], "4609");
    EXPECT_EQ(map.List[3], "(-)1");
    // The search skips the two field names and stops at the first match, as a lookup of a repeated
    // code must; the label is the next entry.
    auto first = std::find(map.List.begin() + 2, map.List.end(), "57344");
    ASSERT_NE(first, map.List.end());
    EXPECT_EQ(*(first + 1), "GRATUITY");
    EXPECT_EQ(map.List.back(), "CASH TIP");
}

// A table class of the catalogue takes its constants from its row.
class tCatalogueProbe : public tEcrPrgSharp750 {
public:
    // The name given here is what ClassName answers, and it selects the catalogue row. One C++
    // class can thus answer as any table without that table's record layout.
    explicit tCatalogueProbe(std::string name = "") : name_(std::move(name)) {}
    // The probe stands in for the table class of that name.
    const std::string& ClassName() const override { return name_; }

private:
    // Held as a member because ClassName returns a reference, which has to stay valid after the
    // call.
    std::string name_;
};

TEST_F(Sharp750Test, TablesAnswerFromTheirCatalogueRow) {
    tEcrSharp750RAA1B raa1b;
    tEcrSharp750RAC1A rac1a;
    tCatalogueProbe mngr("tEcrPrgSharp750Mngr"), ssp("tEcrPrgSharp750Ssp"), tax("tEcrPrgSharp750TaxTbl");
    for (tCatalogueProbe* p : {&mngr, &ssp, &tax})
        p->SetOwner(&raa1b);
    EXPECT_EQ(mngr.PrgName(), "Manager");
    EXPECT_EQ(mngr.PrgCode(), 90);
    EXPECT_EQ(mngr.GetPrgRjeCode(), "4450");
    EXPECT_EQ(mngr.PrgRecSize(), 6);
    // Calculated from the model it would be 40, as 244 / 6 leaves 40 whole records; 39 shows that
    // the row's own limit wins.
    EXPECT_EQ(mngr.MaxRecsInBlk(), 39); // a fixed limit
    EXPECT_EQ(mngr.GetFormClass(), "TFrmEcrPrgMntGrd");
    EXPECT_EQ(mngr.GetDetailForm(), "TFrmEcrPrgSharp750Mngr");
    EXPECT_EQ(mngr.GetGrdRptForm(), "TfrmEcrPrgSharp750MngrQr");
    EXPECT_EQ(mngr.GetOpt(9), 0);
    EXPECT_EQ(ssp.MaxRecsInBlk(), 122); // the model's 244 characters
    // Only the owner changes, yet the limit rises from 244 / 2 = 122 to 392 / 2 = 196, so it is
    // not kept from the first model.
    ssp.SetOwner(&rac1a);
    EXPECT_EQ(ssp.MaxRecsInBlk(), 196);
    EXPECT_TRUE(ssp.IsRamPrg());
    EXPECT_EQ(tax.PrgRecSize(), 0); // from the class's own layout, which the probe lacks
    // A name without a row still gets an answer, even with no owner set, instead of an error.
    tCatalogueProbe unknown("tEcrPrgSharp750Unknown");
    EXPECT_EQ(unknown.PrgName(), "Undefined");
}

// The capabilities decide the lists: the grand totals, Z counters and SSP are
// received and maintained but never sent, the inline presets only received,
// and the tax table is in no list.
TEST_F(Sharp750Test, CapabilitiesDecideTheProgramLists) {
    tEcrSharp750RAC1B model;
    for (const char* name :
         {"tEcrPrgSharp750GTCnsldt", "tEcrPrgSharp750GTCurnt", "tEcrPrgSharp750ZCounts", "tEcrPrgSharp750Ssp",
          "tEcrPrgSharp750InlinePreset", "tEcrPrgSharp750TaxTbl", "tEcrPrgSharp750LogoText"})
        model.AddPrg(std::make_unique<tCatalogueProbe>(name));
    // The three lists hold display names, not class names, so the checks below search for texts
    // such as "SSP".
    std::vector<std::string> send, save, maint;
    model.PrgsToSend(send);
    model.PrgsToSave(save);
    model.PrgsToMaint(maint);
    auto has = [](const std::vector<std::string>& list, const char* name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (const char* name : {"Grand Totals, Consolidated", "Grand Totals, Current", "Z Counters", "SSP"}) {
        EXPECT_FALSE(has(send, name)) << name;
        EXPECT_TRUE(has(save, name)) << name;
        EXPECT_TRUE(has(maint, name)) << name;
    }
    EXPECT_FALSE(has(send, "Inline Preset"));
    EXPECT_TRUE(has(save, "Inline Preset"));
    EXPECT_FALSE(has(maint, "Inline Preset"));
    EXPECT_FALSE(has(send, "Tax Table") || has(save, "Tax Table") || has(maint, "Tax Table"));
    EXPECT_TRUE(has(send, "Logo Text") && has(save, "Logo Text") && has(maint, "Logo Text"));
}

} // namespace
} // namespace ecr
