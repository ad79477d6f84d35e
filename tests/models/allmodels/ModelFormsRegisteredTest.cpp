// Each model's forms registration on its own: every maintenance form, detail
// form, listing and option form that the tables of its register models name,
// and every option form and printout that their reports name, is found by
// name. Each model registers in a process of its own (a death-test child), so
// that another model's registrations never hide a name this one lacks.
#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/EcrRpt.h"
#include "core/objects/Streamable.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/allmodels/BuiltModelForms.h"
#include "tests/models/allmodels/ModelVersions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ecr::test {

void PrintTo(const TBuiltModelForms& model, std::ostream* out) {
    *out << "Sharp " << model.number;
}

namespace {

// "<model> <table or report>: <form>" for each named form not registered.
std::vector<std::string> UnregisteredNames(const tEcr& model) {
    std::vector<std::string> missing;
    const ui::FormRegistry& registry = ui::FormRegistry::Instance();
    auto check = [&](const std::string& owner, const std::string& name) {
        if (!name.empty() && !registry.IsRegistered(name))
            missing.push_back(model.ClassName() + " " + owner + ": " + name);
    };
    for (int i = 1; i <= model.PrgCount(); ++i) {
        const tEcrPrg& prg = *model.Prg(i);
        for (const std::string& name :
             {prg.GetFormClass(), prg.GetDetailForm(), prg.GetGrdRptForm(), prg.GetPrgOptFrmClass()})
            check(prg.ClassName(), name);
    }
    for (int i = 1; i <= model.RptCount(); ++i) {
        const tEcrRpt& rpt = *model.Rpt(i);
        check(rpt.ClassName(), rpt.GetOptFrmClass());
        check(rpt.ClassName(), rpt.GetQrClass());
    }
    return missing;
}

// Runs in the child: registers one model's forms, prints every problem to
// standard error and exits with 0 only when there is none.
[[noreturn]] void CheckOneModelsForms(const TBuiltModelForms& row) {
    row.registerForms();
    const std::vector<std::string> classNames = ModelClassNames(row.number);
    const std::vector<std::unique_ptr<tEcr>> models = ModelsAndVersions(classNames);
    int problems = 0;
    for (const std::string& name : classNames)
        if (!FindStreamableClass(name)) {
            std::fprintf(stderr, "model class %s is not registered\n", name.c_str());
            ++problems;
        }
    for (const auto& model : models)
        for (const std::string& line : UnregisteredNames(*model)) {
            std::fprintf(stderr, "not registered: %s\n", line.c_str());
            ++problems;
        }
    std::fflush(stderr);
    std::_Exit(problems == 0 ? 0 : 1);
}

class ModelFormsRegistered : public ::testing::TestWithParam<TBuiltModelForms> {
protected:
    // The child runs this test afresh in a new process.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(ModelFormsRegistered, EveryNamedFormIsRegisteredByTheModelsOwnRegistration) {
    EXPECT_EXIT(CheckOneModelsForms(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(AllModels, ModelFormsRegistered, ::testing::ValuesIn(BuiltModelForms()),
                         [](const ::testing::TestParamInfo<TBuiltModelForms>& info) {
                             return std::string("Sharp") + info.param.number;
                         });

} // namespace
} // namespace ecr::test
