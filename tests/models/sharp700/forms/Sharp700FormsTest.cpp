// The 700's forms registration on its own: every form, option dialog and
// printout that the 700's tables and reports name is found by name.
#include "models/sharp700/forms/Sharp700Forms.h"
#include "core/forms/QrEcrRpt.h"
#include "core/framework/EcrForms.h"
#include "models/sharp700/EcrRptSharp700.h"
#include "models/sharp700/Sharp700Catalogue.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/PrintoutTestSupport.h"
#include "tests/models/sharp700/Sharp700TestSupport.h"
#include "tests/support/ScriptedMessages.h"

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

// A 700 PLU/UPC poll prints through the 600 PLU printout, whose item type,
// waste and combo columns the 700 report table lacks: they print empty and
// total 0, and the rest of the poll prints.
TEST_F(Sharp700FormsTest, APluUpcPollPrintsThroughThe600Printout) {
    test::ScriptedMessages messages;
    auto owned = std::make_unique<tEcrRptSharp700Plu>();
    tEcrRptSharp700Plu& plu = *owned;
    machine.FEcr()->AddRpt(std::move(owned));
    const int poll = test::AddPrintoutPoll(plu, std::nullopt);
    test::AddRows(plu, poll,
                  {{{"Number", "1"},
                    {"PLU NUM", "42"},
                    {"Level", "1"},
                    {"Description", "TEA"},
                    {"Amount", "2.5"},
                    {"Quantity", "3"}},
                   {{"Number", "2"},
                    {"PLU NUM", "7"},
                    {"Level", "1"},
                    {"Description", "COFFEE"},
                    {"Amount", "1.25"},
                    {"Quantity", "2"}}});
    TEcrRptPrintContext context;
    context.Rpt = &plu;
    context.PollId = poll;
    context.Preview = false;
    test::TPdfPrinting printing;
    printing.Start(root);
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm(plu.GetQrClass(), &context);
    auto* handle = dynamic_cast<TQrEcrRptHandle*>(form.get());
    ASSERT_TRUE(handle);
    const std::vector<std::string> lines = test::PrintedLines(handle->Printout(), poll);
    printing.Stop();
    EXPECT_TRUE(test::HasLine(lines, "TEA"));
    EXPECT_TRUE(test::HasLine(lines, "COFFEE"));
    EXPECT_TRUE(test::HasLine(lines, "$3.75"));
    EXPECT_TRUE(messages.Seen().empty()) << messages.SeenTexts().front();
}

} // namespace
} // namespace ecr
