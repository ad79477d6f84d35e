// The 600 report option dialogs offscreen: the register check list and its
// buttons, what Accept stores in Opts[7] and NumOpts, the refusal without a
// register, and the values each variant fixes.
#include "models/sharp600/EcrRptSharp600Totals.h"
#include "models/sharp600/forms/EcrRptSharp600TransQr.h"
#include "models/sharp600/forms/Sharp600Forms.h"
#include "models/sharp600/forms/Sharp600ReportOptForms.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/sharp600/Sharp600TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace ecr::test {
namespace {

class TStandIn600 : public tEcrPrgSharp600 {
public:
    void InitTable(TTable&) override {}
};
// Used only when the model has no table of this name. It defines just the one field that the
// inline test sets.
class tEcrPrgSharp600Srv : public TStandIn600 {
public:
    TTableDef TableDefinition() const override { return {{}, {{"InLine System", pxLogical}}, {}}; }
};
class tEcrPrgSharp600InlinePreset : public TStandIn600 {
public:
    // Register numbers are six characters long, so a 60-character field holds ten and the 26
    // fields hold 260, enough for the 254 satellites in the list.
    TTableDef TableDefinition() const override {
        TTableDef def;
        for (int r = 1; r <= 26; ++r)
            def.fields.push_back({"Register " + std::to_string(r), pxAlpha, 60});
        return def;
    }
};

// Fixture for dialogs that edit a report's options. `rpt` belongs to `model`, and the dialogs read
// its Opts and NumOpts when they open and write them on Accept. Tests therefore set the stored
// options before calling Open and check them after the click.
class RptOpt600Test : public Sharp600Test {
protected:
    void SetUp() override {
        Sharp600Test::SetUp();
        RegisterSharp600Forms();
        model = std::make_unique<tEcrSharp600>();
        rpt = dynamic_cast<tEcrRptSharp600*>(model->FindRptByClass("tEcrRptSharp600Trans"));
        ASSERT_NE(rpt, nullptr);
    }
    void TearDown() override {
        model.reset();
        Sharp600Test::TearDown();
    }
    template <class F> std::unique_ptr<F> Open() {
        // The caller owns the dialog. As a local of the test it is destroyed before TearDown frees
        // the report it was created with.
        return std::unique_ptr<F>(TfmEcrRptOpt::Create<F>(nullptr, rpt));
    }
    // The marked entries of the report's selection.
    std::vector<int> Marked() const {
        std::vector<int> out;
        // Entry 0 is the stand-alone register, 1 is all registers, and 2 to 255 are satellites 1
        // to 254. The scan goes upwards, so expected lists must be in ascending order.
        for (int k = 0; k < 256; ++k)
            if (rpt->RegisterMarked(k))
                out.push_back(k);
        return out;
    }
    void SetFirstRow(tEcrPrg& prg, const std::string& field, const std::string& value) {
        TTable& t = prg.OpenPrgTable();
        // Old rows are removed so that the appended one is certain to be the first, and Post
        // stores it before a dialog reads the table.
        t.EmptyTable();
        t.Append();
        t.FieldByName(field).SetAsString(value);
        t.Post();
    }
    template <class T> T& AddStandIn() {
        auto p = std::make_unique<T>();
        // The reference is taken before the pointer is moved. Moving it changes the owner but not
        // the object's address, so the reference stays valid as long as the model keeps the table.
        T& ref = *p;
        model->AddPrg(std::move(p));
        return ref;
    }

    std::unique_ptr<tEcrSharp600> model;
    tEcrRptSharp600* rpt = nullptr;
};

TEST_F(RptOpt600Test, ListOfRegistersAndControls) {
    auto form = Open<TfmEcrRptOptSharp600>();
    auto* list = form->findChild<QListWidget*>("lstMachines");
    ASSERT_NE(list, nullptr);
    // Two special entries plus 254 satellites. Fatal, because item() returns null for a row that
    // does not exist and the next checks dereference it.
    ASSERT_EQ(list->count(), 256);
    EXPECT_EQ(list->item(0)->text(), "Stand Alone");
    EXPECT_EQ(list->item(1)->text(), "All");
    // The model's inline preset table holds no register numbers yet: the satellites show empty names.
    EXPECT_EQ(list->item(255)->text(), "");
    for (const char* name : {"btnAll", "btnUncheck", "btnRange", "btnAccept", "btnCancel"})
        EXPECT_NE(form->findChild<QPushButton*>(name), nullptr) << name;
    EXPECT_EQ(form->findChild<QPushButton*>("btnAll")->text(), "Check All Satellites");
    EXPECT_EQ(form->findChild<QSpinBox*>("spnFrom")->value(), 1);
    // The spin boxes count satellites, not list entries, so they stop at 254 while the list runs
    // to entry 255.
    EXPECT_EQ(form->findChild<QSpinBox*>("spnTo")->maximum(), 254);
    EXPECT_EQ(form->findChild<QLabel*>("Label1")->text(), "From:");
}

TEST_F(RptOpt600Test, AcceptWithoutARegisterIsRefused) {
    auto form = Open<TfmEcrRptOptSharp600>();
    ScriptedMessages boxes;
    // The message must be scripted before the click, because click() runs the handler before it
    // returns.
    boxes.Expect("Must select a Register.");
    form->btnAccept->click();
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_EQ(form->result(), 0);
    // A refused Accept leaves the report untouched: the dialog has no accepted result and no
    // selection kind is stored.
    EXPECT_EQ(rpt->Opts[7], 0);
}

// `act` operates the open dialog, and `opt7` is the selection kind Accept should store: 1 for
// stand alone, 2 for all, 4 for satellites.
struct SelectionCase {
    const char* what;
    std::function<void(TfmEcrRptOptSharp600&)> act;
    int opt7;
    std::vector<int> marked;
};

TEST_F(RptOpt600Test, SelectionStoredOnAccept) {
    // SetChecked only changes the mark, and lstMachinesClick then applies the rules about which
    // entries exclude each other, so the cases call both, as a real click would do. Unchecking all
    // satellites falls back to stand alone, which is why that case can be accepted with entry 0
    // marked.
    const SelectionCase cases[] = {
        {"uncheck all satellites", [](auto& f) { f.btnUncheck->click(); }, 1, {0}},
        {"all", [](auto& f) { f.SetChecked(1, true), f.lstMachinesClick(1); }, 2, {1}},
        {"stand alone, then a range",
         [](auto& f) {
             f.SetChecked(0, true);
             f.lstMachinesClick(0);
             // Satellite n is entry n + 1, so the range 3 to 5 marks entries 4, 5 and 6. The range
             // button also clears the stand-alone mark set just before.
             f.spnFrom->setValue(3);
             f.spnTo->setValue(5);
             f.btnRange->click();
         },
         4,
         {4, 5, 6}},
        {"satellite 254 alone: the lowest bit of NumOpts[3]",
         [](auto& f) { f.SetChecked(255, true), f.lstMachinesClick(255); },
         4,
         {255}},
        {"a satellite clears stand alone",
         [](auto& f) {
             // Both marks are set when the click on entry 2 is handled, so the handler itself has
             // to remove entry 0.
             f.SetChecked(0, true);
             f.SetChecked(2, true);
             f.lstMachinesClick(2);
         },
         4,
         {2}},
        {"stand alone clears the others",
         [](auto& f) {
             // With the satellites checked first, the click on entry 0 has to clear them all for
             // the result to be entry 0 alone.
             f.btnAll->click();
             f.SetChecked(0, true);
             f.lstMachinesClick(0);
         },
         1,
         {0}},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The report is shared by all cases and a new dialog loads its stored marks, so the
        // previous selection is wiped before the dialog opens.
        rpt->NumOpts = {};
        rpt->Opts[7] = 0;
        auto form = Open<TfmEcrRptOptSharp600>();
        c.act(*form);
        form->btnAccept->click();
        EXPECT_EQ(rpt->Opts[7], c.opt7);
        EXPECT_EQ(Marked(), c.marked);
    }
}

TEST_F(RptOpt600Test, RangeFromAboveToChecksNothing) {
    // A stored mark gives the range button something to clear. The range 10 to 5 is empty, so the
    // button removes the old mark and adds none, and Accept is then refused as if nothing had ever
    // been chosen.
    rpt->SetRegisterMarked(0, true);
    auto form = Open<TfmEcrRptOptSharp600>();
    EXPECT_TRUE(form->Checked(0));
    form->spnFrom->setValue(10);
    form->spnTo->setValue(5);
    form->btnRange->click();
    for (int k = 0; k < 256; ++k)
        EXPECT_FALSE(form->Checked(k)) << k;
    ScriptedMessages boxes;
    boxes.Expect("Must select a Register.");
    form->btnAccept->click();
    EXPECT_TRUE(boxes.AllAnswered());
}

TEST_F(RptOpt600Test, LoadShowsTheStoredMarksAndTheInlineNumbers) {
    tEcrPrg* presets = model->FindPrgByClass("tEcrPrgSharp600InlinePreset");
    SetFirstRow(presets ? *presets : AddStandIn<tEcrPrgSharp600InlinePreset>(), "Register 1", "000101000102");
    rpt->SetRegisterMarked(3, true);
    rpt->SetRegisterMarked(200, true);
    auto form = Open<TfmEcrRptOptSharp600>();
    EXPECT_TRUE(form->Checked(3));
    EXPECT_TRUE(form->Checked(200));
    EXPECT_FALSE(form->Checked(0));
    EXPECT_EQ(form->lstMachines->item(2)->text(), "000101");
    EXPECT_EQ(form->lstMachines->item(3)->text(), "000102");
    EXPECT_EQ(form->lstMachines->item(4)->text(), "");
    EXPECT_EQ(form->lstMachines->item(0)->text(), "Stand Alone");
}

// Stored options: area 2, print on receipt (Opts[2] 1, item 3), Z, zero skip.
struct VariantCase {
    const char* name;
    // Builds one dialog variant for the given report and returns it as the common base type, so
    // that one loop can check them all. The caller takes ownership.
    std::function<TfmEcrRptOptSharp600*(tEcrFnct*)> make;
    bool area, print, mode, retrieve, registers; // enabled
    // Item indexes expected on screen after loading. For area, mode and zero skip the same number
    // is also expected in the options after Accept.
    int areaItem, printItem, modeItem, retrieveItem;
};

TEST_F(RptOpt600Test, VariantsFixTheirValues) {
    // The argument is a null pointer used only for its type and is never dereferenced. The inner
    // lambda names its return type so that each variant's pointer converts to the base class.
    auto make = [](auto* tag) {
        using F = std::remove_pointer_t<decltype(tag)>;
        return
            [](tEcrFnct* owner) -> TfmEcrRptOptSharp600* { return TfmEcrRptOpt::Create<F>(nullptr, owner); };
    };
    // Each variant gets the same stored options, so a difference from the base row is a value the
    // variant imposes. NoArea2, for instance, is given area item 1 but shows item 0 with the group
    // disabled, and the NoZNoZero variant turns mode item 1 into 0 and zero-skip item 0 into 1.
    const VariantCase cases[] = {
        {"base", make((TfmEcrRptOptSharp600*)nullptr), true, true, true, true, true, 1, 3, 1, 0},
        {"NoArea2", make((TfrmEcrRptOptSharp600NoArea2*)nullptr), false, true, true, true, true, 0, 3, 1, 0},
        {"NoArea2NoZero", make((TfrmEcrRptOptSharp600NoArea2NoZero*)nullptr), false, true, true, false, true,
         0, 3, 1, 1},
        {"NoArea1NoZero", make((TfrmEcrRptOptSharp600NoArea1NoZero*)nullptr), false, true, true, false, true,
         1, 3, 1, 1},
        {"NoZNoZero", make((TfrmEcrRptOptSharp600NoZNoZero*)nullptr), true, true, false, false, true, 1, 3, 0,
         1},
        {"NoArea2NoZNoZero", make((TfrmEcrRptOptSharp600NoArea2NoZNoZero*)nullptr), false, true, false, false,
         true, 0, 3, 0, 1},
        {"NoArea1_2NoZNoZero", make((TfrmEcrRptOptSharp600NoArea1_2NoZNoZero*)nullptr), false, false, false,
         false, false, 0, 0, 0, 1},
        {"NoInline", make((TfrmEcrRptOptSharp600NoInline*)nullptr), true, true, true, true, false, 1, 3, 1,
         0},
        {"NoInlineNoZero", make((TfrmEcrRptOptSharp600NoInlineNoZero*)nullptr), true, true, true, false,
         false, 1, 3, 1, 1},
        {"NoInlineNoArea2NoZ", make((TfrmEcrRptOptSharp600NoInlineNoArea2NoZ*)nullptr), false, true, false,
         true, false, 0, 3, 0, 0},
        {"TLog", make((TfrmEcrRptOptSharp600TLog*)nullptr), false, false, true, false, false, 1, 0, 1, 1},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for every case, because the Accept at the end of the previous one overwrote
        // the options. This must come before the dialog is made, since it loads them on creation.
        rpt->Opts = {};
        rpt->Opts[1] = 1;
        rpt->Opts[2] = 1;
        rpt->Opts[5] = 1;
        rpt->Opts[6] = 0;
        rpt->NumOpts = {};
        rpt->SetRegisterMarked(5, true);
        std::unique_ptr<TfmEcrRptOptSharp600> form(c.make(rpt));
        EXPECT_EQ(form->rgArea->isEnabled(), c.area);
        EXPECT_EQ(form->rgPrntAtEcr->isEnabled(), c.print);
        EXPECT_EQ(form->rgMode->isEnabled(), c.mode);
        EXPECT_EQ(form->RgZeroSkip->isEnabled(), c.retrieve);
        EXPECT_EQ(form->lstMachines->isEnabled(), c.registers);
        EXPECT_EQ(form->rgArea->ItemIndex(), c.areaItem);
        EXPECT_EQ(form->rgPrntAtEcr->ItemIndex(), c.printItem);
        EXPECT_EQ(form->rgMode->ItemIndex(), c.modeItem);
        EXPECT_EQ(form->RgZeroSkip->ItemIndex(), c.retrieveItem);
        form->btnAccept->click();
        // These three options store the item index itself. The print option uses another
        // numbering, in which 1 is item 3 and 3 is item 0, so it has no comparison here.
        EXPECT_EQ(rpt->Opts[1], c.areaItem);
        EXPECT_EQ(rpt->Opts[5], c.modeItem);
        EXPECT_EQ(rpt->Opts[6], c.retrieveItem);
        // Free lists keep satellite 4; the others poll the stand-alone register.
        EXPECT_EQ(Marked(), c.registers ? std::vector<int>{5} : std::vector<int>{0});
        EXPECT_EQ(rpt->Opts[7], c.registers ? 4 : 1);
    }
}

TEST_F(RptOpt600Test, InlineSystemPollsAllRegisters) {
    tEcrPrg* srv = model->FindPrgByClass("tEcrPrgSharp600Srv");
    // With the inline flag set, a variant whose register list is disabled polls all registers. In
    // the variants test, which does not set the flag, the same dialog falls back to the
    // stand-alone register.
    SetFirstRow(srv ? *srv : AddStandIn<tEcrPrgSharp600Srv>(), "InLine System", "True");
    // A stored stand-alone mark shows that Accept replaces the selection: entry 1 must be the only
    // mark left.
    rpt->SetRegisterMarked(0, true);
    auto form = Open<TfrmEcrRptOptSharp600NoInline>();
    form->btnAccept->click();
    EXPECT_EQ(rpt->Opts[7], 2);
    EXPECT_EQ(Marked(), std::vector<int>{1});
}

TEST_F(RptOpt600Test, KeyCaptureListStartsWithStandAloneOnly) {
    auto form = Open<TfrmEcrRptOptSharp600NoArea1_2NoZNoZero>();
    // Two entries more than the 256 of the base list.
    ASSERT_EQ(form->lstMachines->count(), 258);
    EXPECT_EQ(form->lstMachines->item(0)->text(), "Stand Alone Only");
    // The register numbers are written from entry 2 on, over the appended "Stand Alone".
    EXPECT_EQ(form->lstMachines->item(2)->text(), "");
    EXPECT_EQ(form->width(), 379);
    // No register is marked, yet Accept is not refused as it is in the base dialog, because this
    // variant chooses the stand-alone register itself.
    form->btnAccept->click();
    EXPECT_EQ(rpt->Opts[7], 1);
    EXPECT_EQ(rpt->Opts[2], 3); // item 0: no printing
}

TEST_F(RptOpt600Test, FormsRegisteredByName) {
    for (const char* name :
         {"TfmEcrRptOptSharp600", "TfrmEcrRptOptSharp600NoArea2", "TfrmEcrRptOptSharp600TLog",
          "TfrmEcrRptOptSharp600NoArea1_2NoZNoZero", "TfrmEcrRptOptSharp600NoInlineNoArea2NoZ"})
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(name)) << name;
}

} // namespace
} // namespace ecr::test

namespace ecr::test {
namespace {

// The transaction printout: its title, columns, the registers line, and which
// rows zero skip leaves out.
TEST_F(RptOpt600Test, TransactionPrintout) {
    EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered("TQrEcrRptSharp600Trans"));
    // The printout is only constructed, not run, so the checks cover its fixed layout and need no
    // report data.
    TQrEcrRptSharp600Trans qr(rpt);
    EXPECT_EQ(qr.ReportTitle, "Transaction Report");
    EXPECT_EQ(qr.QRLabelPolledRegister->Caption, "Polled Register:");
    EXPECT_FALSE(qr.QRLabelConsolidation->Enabled);
    EXPECT_EQ(qr.QRDBTextMisc3->DataField, "Misc Data 3");
    std::vector<std::string> heads;
    // The cast passes over controls that are not labels, and the headings are compared in the
    // order in which the band holds them.
    for (const auto& c : qr.ColumnHeaderBand1->Controls())
        if (auto* l = dynamic_cast<TQrLabel*>(c.get()))
            heads.push_back(l->Caption);
    EXPECT_EQ(heads, (std::vector<std::string>{"Function", "Description", "Quantity", "Amount"}));
    auto* amount = dynamic_cast<TQrDBText*>(qr.DetailBand1->FindControl("QRDBTextRow4"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->DataField, "Amount");
    EXPECT_EQ(amount->Mask, "$###,###,###.00");
    EXPECT_EQ(dynamic_cast<TQrDBText*>(qr.DetailBand1->FindControl("QRDBTextRow1"))->DataField, "Label");
}

TEST_F(RptOpt600Test, TransactionPrintoutZeroSkipRule) {
    // One row and the zero-skip setting, with whether the row should be printed.
    struct Case {
        bool zeroSkip;
        const char* quantity; // "" null
        const char* amount;
        bool prints;
    };
    // With zero skip on, a row is left out only if quantity and amount are both zero, and null
    // counts as zero: null with 0.01 prints, null with null does not. With zero skip off, even 0
    // and 0 prints.
    const Case cases[] = {
        {false, "0", "0", true}, {true, "0", "0", false}, {true, "0", "5", true},
        {true, "2", "0", true},  {true, "", "", false},   {true, "", "0.01", true},
    };
    TTable t;
    rpt->OpenRptTable(t);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + "/" + c.amount);
        t.Append();
        TField& quantity = t.FieldByName("Quantity");
        TField& amount = t.FieldByName("Amount");
        // An empty string means the field is not assigned at all, which leaves it null in the new
        // row.
        if (*c.quantity)
            quantity.SetAsString(c.quantity);
        if (*c.amount)
            amount.SetAsString(c.amount);
        EXPECT_EQ(TQrEcrRptSharp600Trans::RowPrints(c.zeroSkip, quantity, amount), c.prints);
        // Dropping the pending row instead of posting it lets the next case begin with fresh null
        // fields.
        t.Cancel();
    }
    t.Close();
}

} // namespace
} // namespace ecr::test
