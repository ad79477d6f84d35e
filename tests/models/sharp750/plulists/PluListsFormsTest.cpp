// The record forms and listings of the PLU list tables, offscreen: each form
// opened by the name its table gives, driven through its named controls.
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/forms/MntForms.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750PluListsForms.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp750/plulists/PluListsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace ecr {
namespace {

using test::OpenListing;
using test::TFieldTexts;

// Open builds the chain table, data source, form for one record; a test then drives the form's
// controls and reads the outcome back from the table.
class PluListsFormsTest : public test::PluListsTest {
protected:
    void SetUp() override {
        PluListsTest::SetUp();
        RegisterMntForms();
        RegisterSharp750Forms();
    }
    void TearDown() override {
        // The form was given a pointer to the data source, so the form goes first, then the
        // source, and the base's teardown last.
        handle.reset();
        source.reset();
        PluListsTest::TearDown();
    }

    // Opens the detail form of the table of `className` holding one row.
    QWidget& Open(const std::string& className, const TFieldTexts& row) {
        // A test may call Open once per case. The old form and source must be gone before the
        // table is refilled and a new source replaces the one the old form was given.
        handle.reset();
        source.reset();
        prg = &Prg(model, className);
        SetRows(*prg, {row});
        table = &prg->OpenPrgTable();
        source = std::make_unique<TDataSource>(table);
        TEcrPrgMntContext context;
        context.Prg = prg;
        context.Table = table;
        context.Source = source.get();
        handle = ui::FormRegistry::Instance().Create(prg->GetDetailForm(), &context, nullptr);
        auto* form = qobject_cast<TFrmEcrPrgMnt*>(handle->Object());
        // Throws instead of asserting, because gtest's fatal assertions only work in functions
        // that return void. The cast also gives null when the created object is some other kind of
        // form.
        if (!form)
            throw std::runtime_error(prg->GetDetailForm() + " is no maintenance form");
        form->show();
        // Activation is run by hand, so the test does not wait for the window system to deliver
        // it; processEvents then works off what is already queued.
        form->FormActivate();
        QApplication::processEvents();
        return *form;
    }

    // The condiment record's PLUs as "PLU 01=v" for the non-zero ones.
    std::vector<std::string> CondPlus() {
        // Reads the record the table stands on, so callers go to First beforehand. The list runs
        // in field order, and a gap shows as a skipped number: "PLU 01=1", "PLU 03=3".
        std::vector<std::string> plus;
        for (int n = 1; n <= 51; ++n)
            if (const std::int64_t v = table->FieldByName(CondPluFieldName(n)).AsLargeInt())
                plus.push_back(CondPluFieldName(n) + "=" + std::to_string(v));
        return plus;
    }

    tEcrSharp750RAC1A model;
    // Null until the first Open, then pointing at the program and table of the latest one; neither
    // is deleted here.
    tEcrPrgSharp750* prg = nullptr;
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<ui::FormHandle> handle;
};

// One labelled edit to look for on a form: the name "PLU01" stands for the controls edtPLU01 and
// lblPLU01, and both must exist.
struct EditExpect {
    std::string name; // after "edt" / "lbl"
    std::string label;
    std::string text; // shown for the row
    int maxLength;    // what its register field holds
};

// A table's class name, the object name of the form that must open for it, the record to show and
// the edits to check. Non-alpha fields the row leaves out hold 0.
struct FormCase {
    const char* className;
    const char* objectName;
    TFieldTexts row;
    std::vector<EditExpect> edits;
};

// The cases pick the first and last PLU edit of each list, where a shifted index would show up.
// The condiment form adds PLU 20 and 21, the latter proving that a zero is shown as "0" and not
// left blank.
TEST_F(PluListsFormsTest, RecordFormsShowTheirFieldsInLabelledEdits) {
    const FormCase cases[] = {
        {"tEcrPrgSharp750CondTbl",
         "FrmEcrPrgSharp750CondTbl",
         {{"Cond Tbl Num", "3"},
          {"Next Tbl Num", "4"},
          {"PLU 01", "101"},
          {"PLU 20", "120"},
          {"PLU 21", "0"},
          {"PLU 51", "151"}},
         {{"CondTblNum", "Condiment Table Number", "3", 2},
          {"NextTblNum", "Next Table Number", "4", 2},
          {"PLU01", "PLU # 01", "101", 6},
          {"PLU20", "PLU # 20", "120", 6},
          {"PLU21", "PLU # 21", "0", 6},
          {"PLU51", "PLU # 51", "151", 6}}},
        {"tEcrPrgSharp750LnkPLUTbl",
         "FrmEcrPrgSharp750LnkPLUTbl",
         {{"Link Tbl Num", "2"}, {"Linked PLU 1", "11"}, {"Linked PLU 5", "55"}},
         {{"LinkTblNum", "Linked PLU Table Number", "2", 2},
          {"LinkedPLU01", "Linked PLU#01", "11", 6},
          {"LinkedPLU05", "Linked PLU#05", "55", 6}}},
        {"tEcrPrgSharp750SetPLUtbl",
         "FrmEcrPrgSharp750SetPluTbl",
         {{"Table Number", "5"}, {"PLU 01", "7"}, {"PLU 25", "725"}},
         {{"TableNumber", "Set PLU Table Number", "5", 2},
          {"TiedPLU01", "Tied PLU#01", "7", 6},
          {"TiedPLU25", "Tied PLU#25", "725", 6}}},
        {"tEcrPrgSharp750MixandMtchTbl",
         "FrmEcrPrgSharp750MixandMtchTbl",
         {{"Tbl Num", "6"}, {"Base Qty", "3"}, {"Price", "2.5"}},
         {{"TableNumber", "Table Number", "6", 2},
          {"BaseQty", "Base Qty", "3", 2},
          {"Price", "Price", "2.5", 8}}},
        {"tEcrPrgSharp750PLUMenu",
         "FrmEcrPrgSharpPLUMenuFm",
         {{"Number", "8"}, {"Text", "Drinks"}, {"PLU 1", "81"}, {"PLU 30", "830"}},
         {{"MenuNumber", "Menu Number", "8", 2},
          {"MenuTitle", "Menu Title", "Drinks", 8},
          {"PLU01", "PLU 01", "81", 6},
          {"PLU30", "PLU 30", "830", 6}}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.className);
        QWidget& form = Open(c.className, c.row);
        EXPECT_EQ(form.objectName().toStdString(), c.objectName);
        for (const EditExpect& e : c.edits) {
            SCOPED_TRACE(e.name);
            auto* edit = form.findChild<ui::TDBEdit*>(QString::fromStdString("edt" + e.name));
            auto* label = form.findChild<QLabel*>(QString::fromStdString("lbl" + e.name));
            // Fatal checks, since the lines below dereference both pointers.
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text().toStdString(), e.label);
            EXPECT_EQ(edit->text().toStdString(), e.text);
            EXPECT_EQ(edit->maxLength(), e.maxLength);
        }
    }
}

// The design captions (opened on a table, a form shows the table's name).
TEST_F(PluListsFormsTest, FormCaptions) {
    EXPECT_EQ(TFrmEcrPrgSharp750CondTbl().windowTitle(), "Condiment Table");
    EXPECT_EQ(TFrmEcrPrgSharp750LnkPLUTbl().windowTitle(), "Linked PLU Table");
    EXPECT_EQ(TFrmEcrPrgSharp750SetPluTbl().windowTitle(), "Set PLU Table");
    EXPECT_EQ(TFrmEcrPrgSharp750MixandMtchTbl().windowTitle(), "Mix and Match Table");
    EXPECT_EQ(TFrmEcrPrgSharpPLUMenuFm().windowTitle(), "PLU Menu");
}

// An empty form name is how a table says it has no detail form, so auto keys are missing from the
// form cases above; their listing is tested further down.
TEST_F(PluListsFormsTest, AutoKeysHaveNoDetailForm) {
    EXPECT_EQ(Prg(model, "tEcrPrgSharp750AutoKey").GetDetailForm(), "");
}

// A condiment PLU list before and after OK. In OrderKept the values in PLU 04, 05 and 30 move to
// 03, 04 and 05, which makes 3 moves; LastToFirst goes from 51 to 01 in a single move, not step by
// step.
struct GapCase {
    const char* label;
    TFieldTexts plus;
    std::vector<std::string> after;
    int moves; // each posts the record
};

// OK closes the gaps in the PLU list, posting each move, and says so once;
// a list without gaps is left alone and nothing is shown.
TEST_F(PluListsFormsTest, CondimentOkClosesGapsInThePluList) {
    const GapCase cases[] = {
        {"TwoMoved", {{"PLU 03", "33"}, {"PLU 07", "77"}}, {"PLU 01=33", "PLU 02=77"}, 2},
        {"LastToFirst", {{"PLU 51", "5151"}}, {"PLU 01=5151"}, 1},
        {"OrderKept",
         {{"PLU 01", "1"}, {"PLU 02", "2"}, {"PLU 05", "5"}, {"PLU 04", "4"}, {"PLU 30", "30"}},
         {"PLU 01=1", "PLU 02=2", "PLU 03=4", "PLU 04=5", "PLU 05=30"},
         3},
        {"NoGaps", {{"PLU 01", "1"}, {"PLU 02", "2"}}, {"PLU 01=1", "PLU 02=2"}, 0},
        {"Empty", {}, {}, 0},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.label);
        TFieldTexts row = c.plus;
        // Added to a copy, because the cases are const and list only PLUs.
        row.push_back({"Cond Tbl Num", "1"});
        auto& form = dynamic_cast<TFrmEcrPrgSharp750CondTbl&>(Open("tEcrPrgSharp750CondTbl", row));
        int posts = 0;
        // Hooked up after Open, so that the post made while filling the table is not counted.
        table->AfterPost = [&posts](TDataSet&) { ++posts; };
        {
            // The block limits the scripted answers to the click. The message is expected once
            // however many PLUs move, and not at all when none do.
            test::ScriptedMessages boxes;
            if (c.moves > 0)
                boxes.Expect("You had 0 as a PLU number between 2 non-zero PLU numbers. The data will be "
                             "rearranged so that this gap does not exist.");
            form.btnOK->click();
            EXPECT_TRUE(boxes.AllAnswered());
        }
        // The handler holds a reference to posts, which ends with this pass of the loop, so it
        // must be taken off the table, which outlives it.
        table->AfterPost = nullptr;
        // TwoMoved therefore counts 3 posts and NoGaps 1.
        EXPECT_EQ(posts, 1 + c.moves); // the base posts the form's pending edit first
        // Browse state shows that no edit is left open after the last move, and the single record
        // checked below shows that moves change the record without adding one.
        EXPECT_EQ(table->State(), dsBrowse);
        table->First();
        EXPECT_EQ(CondPlus(), c.after);
        EXPECT_EQ(table->RecordCount(), 1);
    }
}

// An edit pending when OK is pressed is posted first, then the list closed up.
TEST_F(PluListsFormsTest, CondimentOkPostsThePendingEditFirst) {
    // The cast to a reference throws std::bad_cast if another form type opens, so the test fails
    // here and not at a later member access.
    auto& form = dynamic_cast<TFrmEcrPrgSharp750CondTbl&>(
        Open("tEcrPrgSharp750CondTbl", {{"PLU 01", "1"}, {"PLU 02", "2"}}));
    // edtPLU counts from 0 while the fields count from 1: at(1) is PLU 02 and at(3) is PLU 04.
    ui::TDBEdit* plu2 = form.edtPLU.at(1);
    EXPECT_EQ(plu2->objectName(), "edtPLU02");
    plu2->setText("0");
    // Modified marks the text as an edit pending on the field; the test does not rely on setText
    // alone to do so.
    plu2->DataLink().Modified();
    form.edtPLU.at(3)->setText("4");
    form.edtPLU.at(3)->DataLink().Modified();
    test::ScriptedMessages boxes;
    boxes.Expect("The data will be rearranged");
    form.btnOK->click();
    table->First();
    // The stored list 1, 2 has no gap. Only once the pending 0 and 4 are posted does it read 1, 0,
    // 0, 4, and closing it moves the 4 to PLU 02. Closing up first would have left the 4 in PLU
    // 04.
    EXPECT_EQ(CondPlus(), (std::vector<std::string>{"PLU 01=1", "PLU 02=4"}));
}

// ---- listings --------------------------------------------------------------

struct ListingCase {
    const char* className;
    TFieldTexts row;
    const char* title;
    // Whether the title line must end in the page number; false means that it must not.
    bool pageNumber;
    // The title line is left out, as it is checked separately.
    std::vector<std::string> lines; // column header and detail lines
};

// Numbers(1, 3) gives "1 | 2 | 3", the way a report line joins its cells; a range with from above
// to gives an empty string.
std::string Numbers(int from, int to) {
    std::string s;
    for (int n = from; n <= to; ++n)
        s += (n > from ? " | " : "") + std::to_string(n);
    return s;
}

// ZerosLine(3) gives "0 | 0 | 0". The first zero is written before the loop, so a count below 1
// still gives one.
std::string ZerosLine(int count) {
    std::string s = "0";
    for (int i = 1; i < count; ++i)
        s += " | 0";
    return s;
}

TEST_F(PluListsFormsTest, ListingsPrintTitleCaptionsAndRecords) {
    // Long lists are printed in bands of 13 columns, each with its own line of numbers. The
    // condiment's 51 PLUs make three bands of 13 and one of 12; the 25 of the auto key and set PLU
    // tables make 13 and 12. In those two the record's number leads the first band only, so "7 |
    // 4660 | " is followed by 12 zeros.
    const ListingCase cases[] = {
        {"tEcrPrgSharp750AutoKey",
         {{"Auto Num", "7"}, {"SKSN 01", "4660"}, {"SKSN 25", "25"}},
         "Auto Key Listing",
         true,
         {"Number | SKSN#", Numbers(1, 13), "7 | 4660 | " + ZerosLine(12), Numbers(14, 25),
          ZerosLine(11) + " | 25"}},
        {"tEcrPrgSharp750CondTbl",
         {{"Cond Tbl Num", "2"}, {"Next Tbl Num", "3"}, {"PLU 01", "11"}, {"PLU 51", "51"}},
         "Condiment Table Listing",
         true,
         {"PLU Number", "Cond Tbl Num | Next Table", "2 | 3", Numbers(1, 13), "11 | " + ZerosLine(12),
          Numbers(14, 26), ZerosLine(13), Numbers(27, 39), ZerosLine(13), Numbers(40, 51),
          ZerosLine(11) + " | 51"}},
        {"tEcrPrgSharp750LnkPLUTbl",
         {{"Link Tbl Num", "4"}, {"Linked PLU 1", "41"}, {"Linked PLU 5", "45"}},
         "Linked PLU Listing",
         false,
         {"Number | Linked PLU 1 | Linked PLU 2 | Linked PLU 3 | Linked PLU 4 | Linked PLU 5",
          "4 | 41 | 0 | 0 | 0 | 45"}},
        {"tEcrPrgSharp750SetPLUtbl",
         {{"Table Number", "5"}, {"PLU 02", "52"}, {"PLU 14", "514"}},
         "Set PLU Table Listing",
         true,
         {"Number | PLU", Numbers(1, 13), "5 | 0 | 52 | " + ZerosLine(11), Numbers(14, 25),
          "514 | " + ZerosLine(11)}},
        {"tEcrPrgSharp750MixandMtchTbl",
         {{"Tbl Num", "6"}, {"Base Qty", "2"}, {"Price", "1.25"}},
         "Mix And Match Table Listing",
         true,
         {"Number | Price | Base Qty", "6 | 1.25 | 2"}},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.className);
        tEcrPrgSharp750& p = Prg(model, c.className);
        SetRows(p, {c.row});
        // Declared outside the call, because the report's lines are read after OpenListing
        // returns.
        std::unique_ptr<ui::FormHandle> listing;
        auto* qr = OpenListing(listing, p.GetGrdRptForm(), p.OpenPrgTable(), false);
        ASSERT_NE(qr, nullptr);
        const std::vector<std::string> lines = qr->QuickRep.TextLines();
        // One line more than the case lists, for the title line. The check is fatal because
        // lines[0] and begin() + 1 need that line to exist.
        ASSERT_EQ(lines.size(), c.lines.size() + 1);
        const std::string& header = lines[0];
        // The time printed after this prefix differs from run to run, so the title line is matched
        // in parts: its start, the title and its end. Searching with rfind from position 0 can
        // only match at the start.
        EXPECT_EQ(header.rfind("Time: | ", 0), 0u) << header;
        EXPECT_NE(header.find(" | " + std::string(c.title)), std::string::npos) << header;
        EXPECT_EQ(header.ends_with(" | Page: | 1"), c.pageNumber) << header;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.lines);
    }
}

// The reverse of the auto key: the menu has a detail form but gives an empty name for its listing.
TEST_F(PluListsFormsTest, PluMenuHasNoListing) {
    EXPECT_EQ(Prg(model, "tEcrPrgSharp750PLUMenu").GetGrdRptForm(), "");
}

} // namespace
} // namespace ecr
