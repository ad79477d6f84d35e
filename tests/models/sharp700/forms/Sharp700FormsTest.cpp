// The 700's forms registration on its own: every form, option dialog and
// printout that the 700's tables and reports name is found by name.
#include "models/sharp700/forms/Sharp700Forms.h"
#include "models/sharp700/Sharp700Catalogue.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/sharp700/Sharp700TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace ecr {
namespace {

using test::Sharp700Test;

class Sharp700FormsTest : public Sharp700Test {
protected:
    void SetUp() override {
        Sharp700Test::SetUp();
        RegisterSharp700Forms();
    }
    void Expect(const std::string& owner, const std::string& name) {
        if (name.empty())
            return;
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(name)) << owner << ": " << name;
    }
};

TEST_F(Sharp700FormsTest, EveryFormAndPrintoutTheModelNamesIsRegistered) {
    tEcrSharp700 model;
    EXPECT_EQ(model.PrgCount(), 47);
    EXPECT_EQ(model.RptCount(), 18);
    for (int i = 1; i <= model.PrgCount(); ++i) {
        const tEcrPrg& prg = *model.Prg(i);
        for (const std::string& name :
             {prg.GetFormClass(), prg.GetDetailForm(), prg.GetGrdRptForm(), prg.GetPrgOptFrmClass()})
            Expect(prg.ClassName(), name);
    }
    for (int i = 1; i <= model.RptCount(); ++i) {
        const tEcrRpt& rpt = *model.Rpt(i);
        Expect(rpt.ClassName(), rpt.GetOptFrmClass());
        Expect(rpt.ClassName(), rpt.GetQrClass());
    }
    // The 700's own item tables, which only stored objects bring.
    for (const TSharp600PrgSpec& row : Sharp700Catalogue())
        for (const char* name : {row.formClass, row.detailForm, row.printLayout})
            Expect(row.className, name);
}

} // namespace
} // namespace ecr
