/*
 * Checks the Sharp register base class, its four registered models and the hook that supplies
 * their link. The parameterised suite builds a model from its class name, then checks its one
 * table and one report, its refusal to poll or transfer, and a copy made through the object
 * stream. The link factory is shared state: SetSharpCommFactory hands back the former factory, and
 * the tests that install their own put the former one back at the end, so a later test does not
 * meet a leftover link.
 */
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/ListedModels.h"
#include "core/objects/ObjectStream.h"
#include "platform/ui/FormRegistry.h"
#include "tests/core/framework/sharp/SharpTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::SharpFrameworkTest;
using test::tEcrSharpTest;

std::vector<std::string> Names(const std::vector<TClassRef>& classes) {
    std::vector<std::string> names;
    for (TClassRef c : classes)
        names.push_back(c->Name());
    return names;
}

class EcrSharpTest : public SharpFrameworkTest {};

TEST_F(EcrSharpTest, BaseNamesTheManufacturerAndDeclaresNoGeometry) {
    tEcrSharp sharp;
    EXPECT_EQ(sharp.MfgName(), "Sharp");
    EXPECT_EQ(sharp.BlkMaxBytes(), 0);
    EXPECT_EQ(sharp.PtrnStrLen(), 0);
    EXPECT_EQ(sharp.RamFlByteSz(), 0);
    EXPECT_EQ(sharp.RAMFileExtraBytes(), 0);
    EXPECT_EQ(sharp.GetNumOfHeaderBytes(), 0);
    EXPECT_EQ(sharp.GetFileAllocPrgName(), "tEcrPrgSharpFileAlloc");
    EXPECT_EQ(SharpModelClassNames().size(), 13u);
    // Only the models registered so far are offered, in the list's order.
    EXPECT_EQ(Names(sharp.GetSubClasses()),
              (std::vector<std::string>{"tEcrSharp460", "tEcrSharp470", "tEcrSharp570", "tEcrSharp610"}));
    const auto makers = Names(EcrManufacturers());
    EXPECT_NE(std::find(makers.begin(), makers.end(), "tEcrSharp"), makers.end());
}

// The strings are spelled out because they do not follow from the model number. The 460 and 470
// tables are named "Action Code Security" although their classes end in PLU, and the 570 reports
// through tEcrRptSharp where the others have a numbered report class.
struct ListedCase {
    const char* model;
    const char* modelName;
    const char* prgClass;
    const char* prgName;
    const char* tableName;
    const char* rptClass;
};

// The parameter interface is added to the shared fixture, since TestWithParam would bring in a
// second ::testing::Test base.
class ListedModel : public SharpFrameworkTest, public ::testing::WithParamInterface<ListedCase> {};

TEST_P(ListedModel, HasOnePlaceholderTableAndOneReportAndNoLink) {
    const ListedCase& c = GetParam();
    std::unique_ptr<TObject> obj = GetStreamableClass(c.model)->CreateInstance();
    auto* model = dynamic_cast<tEcrSharp*>(obj.get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->MfgName(), "Sharp");
    EXPECT_EQ(model->ModelName(), c.modelName);
    // Prg and Rpt count from 1. Both counts are asserted, not just expected, because Prg(1) and
    // Rpt(1) are dereferenced below.
    ASSERT_EQ(model->PrgCount(), 1);
    ASSERT_EQ(model->RptCount(), 1);
    tEcrPrg* prg = model->Prg(1);
    EXPECT_EQ(prg->ClassName(), c.prgClass);
    EXPECT_EQ(prg->PrgName(), c.prgName);
    EXPECT_EQ(prg->TableName(), c.tableName);
    EXPECT_EQ(prg->PrgCode(), 0);
    EXPECT_EQ(prg->PrgCapSet(), (tEcrPrgCapSet{EcrPrgSend, EcrPrgReceive, EcrPrgMaint}));
    EXPECT_EQ(prg->GetFormClass(), "");
    EXPECT_EQ(prg->Owner(), model);
    EXPECT_EQ(model->Rpt(1)->ClassName(), c.rptClass);
    EXPECT_EQ(model->Rpt(1)->RptName(), "Undefined");
    EXPECT_EQ(model->Rpt(1)->RptCode(), 0);
    // Chosen in the "Model" step, the model ends the selection.
    tEcr* chosen = nullptr;
    model->GetModel(chosen);
    EXPECT_EQ(chosen, model);
    // No link, even with the Sharp link installed: a poll fails at once.
    auto saved = SetSharpCommFactory([](tEcrSharp&, QObject*) -> TdmCommBase* {
        ADD_FAILURE() << "the listed model asked for the Sharp link";
        return nullptr;
    });
    // A null result alone would not show that the factory was left alone, since the installed one
    // returns null too. The failure raised inside it tells the two cases apart.
    EXPECT_EQ(model->NewCommModule(nullptr), nullptr);
    try {
        RequireCommModule(*model, nullptr);
        ADD_FAILURE() << "polled a model without a link";
    } catch (const ENoCommModule& e) {
        EXPECT_EQ(std::string(e.what()), std::string("The register model Sharp ") + c.modelName +
                                             " has no link: it cannot be polled.");
    }
    SetSharpCommFactory(saved);
    // A transfer of the placeholder table is refused without making a table file.
    TWorkFile workFile(root / "WORKFILE1.ECR");
    EXPECT_THROW(prg->WorkFileToTbl(workFile), EPrgTransferError);
    EXPECT_THROW(prg->TblToWorkFile(workFile), EPrgTransferError);
    // Checked after both transfers, since either direction could have created the file. For the
    // 460 the name is "Default.EcrPrgSharp460PLU.DB".
    EXPECT_FALSE(
        std::filesystem::exists(dataDir / "Program Data" / ("Default." + std::string(c.tableName) + ".DB")));
}

TEST_P(ListedModel, StoredModelReadsBackWithItsTableAndReport) {
    const ListedCase& c = GetParam();
    std::unique_ptr<TObject> obj = GetStreamableClass(c.model)->CreateInstance();
    auto& model = dynamic_cast<tEcr&>(*obj);
    // A program ID and a report option are set before the copy is made, so the checks on the copy
    // show that the state of the nested table and report is streamed, not just rebuilt by the
    // constructor.
    model.Prg(1)->SetProgramID("Store7");
    model.Rpt(1)->SetOpt(5, 1);
    std::unique_ptr<TObject> copy = CloneObject(model);
    auto* back = dynamic_cast<tEcr*>(copy.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ClassName(), c.model);
    ASSERT_EQ(back->PrgCount(), 1);
    ASSERT_EQ(back->RptCount(), 1);
    EXPECT_EQ(back->Prg(1)->PrgName(), c.prgName);
    EXPECT_EQ(back->Prg(1)->ProgramID(), "Store7");
    EXPECT_EQ(back->Rpt(1)->ClassName(), c.rptClass);
    EXPECT_EQ(back->Rpt(1)->GetOpt(5), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Models, ListedModel,
    ::testing::Values(ListedCase{"tEcrSharp460", "460", "tEcrPrgSharp460PLU", "Action Code Security",
                                 "EcrPrgSharp460PLU", "tEcrRptSharp460"},
                      ListedCase{"tEcrSharp470", "470", "tEcrPrgSharp470PLU", "Action Code Security",
                                 "EcrPrgSharp470PLU", "tEcrRptSharp470"},
                      ListedCase{"tEcrSharp570", "570", "tEcrPrgSharp570PLU", "PLU", "EcrPrgSharp570PLU",
                                 "tEcrRptSharp"},
                      ListedCase{"tEcrSharp610", "610", "tEcrPrgSharp610PLU", "PLU", "EcrPrgSharp610PLU",
                                 "tEcrRptSharp610"}),
    [](const auto& info) { return std::string(info.param.modelName); });

TEST_F(EcrSharpTest, SharpLinkComesFromTheInstalledFactory) {
    tEcrSharpTest model;
    EXPECT_EQ(NewSharpCommModule(model, nullptr), nullptr); // no link library yet
    int calls = 0;
    // The lambda holds references to the local model and counter, so the former factory has to be
    // back in place before this test returns.
    auto saved = SetSharpCommFactory([&](tEcrSharp& m, QObject*) -> TdmCommBase* {
        EXPECT_EQ(&m, &model);
        ++calls;
        return nullptr;
    });
    NewSharpCommModule(model, nullptr);
    EXPECT_EQ(calls, 1);
    SetSharpCommFactory(saved);
}

} // namespace
} // namespace ecr
