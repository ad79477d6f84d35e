// The 410 and 420 keyboard overlays, the auto key, stack report, tax table and
// graphic logo forms, driven by their named controls.
#include "core/forms/NewPEP.h"
#include "models/sharp410/forms/EcrPrgSharp410AutoKeyFm.h"
#include "models/sharp410/forms/EcrPrgSharp410GraphicLogoFm.h"
#include "models/sharp410/forms/EcrPrgSharp410KeyboardFm.h"
#include "models/sharp410/forms/EcrPrgSharp410StackReportFm.h"
#include "models/sharp410/forms/EcrPrgSharp410TaxTableFm.h"
#include "platform/base/Ansi.h"
#include "platform/db/Field.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "tests/models/sharp410/forms/Sharp410FormsSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace ecr::test {
namespace {

class Sharp410KeyForms : public Sharp410Forms {
protected:
    // Adds one row per map and sets just the fields the map names. A list holding one empty map
    // gives one row with nothing set, as the stack report tests need; an empty list leaves the
    // table empty, as the logo tests need.
    void SetRows(const std::string& prgClass, const std::vector<std::map<std::string, std::string>>& rows) {
        FillRows(Table(prgClass), static_cast<int>(rows.size()), [&](TDataSet& t, int i) {
            for (const auto& [field, value] : rows[static_cast<size_t>(i)])
                t.FieldByName(field).SetAsString(value);
        });
    }
};

// ---- keyboard ------------------------------------------------------------------------------

TEST_F(Sharp410KeyForms, KeyboardFunctionListsOfBothModels) {
    struct Case {
        const TSharp410KeyboardShape& shape;
        size_t count;
        const char* firstDirect;
        const char* tenthDirect;
        int rcpt;
    };
    // The expected sizes come to 162 functions for the 410 and 194 for the 420. The direct key
    // numbers are padded with blanks to two characters on the 410 and to three on the 420, so the
    // titles looked up must carry the exact number of blanks.
    const Case cases[] = {{Sharp410KeyboardShape(), 79 + 82 + 1, "Direct Key  1", "Direct Key 10", 3586},
                          {Sharp420KeyboardShape(), 79 + 114 + 1, "Direct Key   1", "Direct Key  10", 526}};
    for (const Case& c : cases) {
        TSharp410KeyboardEdit edit(c.shape);
        TFunctionList& f = edit.Functions();
        EXPECT_EQ(f.size(), c.count);
        const int first = edit.FindTitle(c.firstDirect);
        const int tenth = edit.FindTitle(c.tenthDirect);
        ASSERT_GE(first, 0);
        ASSERT_GE(tenth, 0);
        EXPECT_LT(first, tenth); // the blanks keep the direct keys in numeric order
        // The direct keys looked up here have their number times 256 as key number: 1 gives 256
        // and 10 gives 0x0A00, which is 2560.
        EXPECT_EQ(f[static_cast<size_t>(first)].Object->KeyNumber, 256);
        EXPECT_EQ(f[static_cast<size_t>(tenth)].Object->KeyNumber, 0x0A00);
        EXPECT_EQ(f[static_cast<size_t>(edit.FindTitle("RCPT"))].Object->KeyNumber, c.rcpt);
        EXPECT_EQ(f[static_cast<size_t>(edit.FindTitle("TAX2SF"))].Object->KeyNumber, 269);
        EXPECT_EQ(f[static_cast<size_t>(edit.FindTitle("INHIBIT"))].Object->KeyNumber, 65535);
        // Comparing neighbours is enough to prove the whole list sorted; equal titles are allowed.
        for (size_t i = 1; i < f.size(); ++i)
            EXPECT_LE(AnsiCompareText(f[i - 1].Text, f[i].Text), 0) << f[i].Text;
    }
}

// The editor's list is indexed by position on the overlay, the table by key number, and the two
// run in different orders. Index 4 is key 1, index 2 is key 3, index 0 is key 5 and index 9 is key
// 6. The edits below are made by index and checked by number, so a wrong mapping in either
// LoadFrom or StoreTo shows up.
TEST_F(Sharp410KeyForms, KeyboardLoadsInTheEditorsOrderAndStoresByPosition) {
    TTable& t = Rows("tEcrPrgSharp410FreeKey");
    ASSERT_EQ(t.RecordCount(), 82);
    // Key 3 gets both the empty-title marker and a picture, so one row covers the two special
    // cases of loading.
    ASSERT_TRUE(t.FindKey({3}));
    t.Edit();
    t.FieldByName("Title").SetAsString(kSharp410EmptyTitle);
    t.FieldByName("Picture").SetAsBytes("BM-old");
    t.Post();

    TSharp410KeyboardEdit edit(Sharp410KeyboardShape());
    edit.LoadFrom(t);
    TKeyList& keys = edit.Keys();
    ASSERT_EQ(keys.size(), 82u);
    // The first grid's left column runs 5, 4, 3, 2, 1 from the top: key 1 at its bottom.
    EXPECT_EQ(keys[4].Text, "0 Key");
    EXPECT_EQ(keys[4].Object->Title, "0 Key");
    EXPECT_EQ(keys[3].Text, ". KEY");
    EXPECT_EQ(keys[2].Object->Title, ""); // an empty legend, not the function's name
    EXPECT_TRUE(keys[2].Object->HasPicture);
    // The second grid: column 1 holds 16 down to 11.
    EXPECT_EQ(keys[10].Object->FunctionIndex, edit.FindFunction(16));
    EXPECT_EQ(keys[15].Object->FunctionIndex, edit.FindFunction(11));
    // Code 6 names no function: the last of the list.
    EXPECT_EQ(edit.FindFunction(6), static_cast<int>(edit.Functions().size()) - 1);

    // Index 4 is key 1, so this legend and the CA/AT function must arrive in row 1, as code 262.
    keys[4].Object->Title = "CASH";
    keys[4].Object->FunctionIndex = edit.FindTitle("CA/AT");
    keys[2].Object->HasPicture = false; // a removed picture leaves the old bitmap
    keys[9].Object->FunctionIndex = -1; // key 6: no function
    keys[0].Object->Title = "";         // key 5
    edit.StoreTo(t);
    struct Expect {
        int number;
        int code;
        const char* title;
    };
    // Key 2 was not edited and must come through unchanged. Key 5 keeps its code, but its emptied
    // legend is stored as the character \x01 and not as an empty text. Key 6, whose function index
    // was set to -1, gets 65535, as do keys 4 and 8, which the test never edits. A null title
    // means the title is not compared.
    const Expect expected[] = {{1, 262, "CASH"}, {2, 2, ". KEY"},     {4, 65535, nullptr},
                               {5, 5, "\x01"},   {6, 65535, nullptr}, {8, 65535, nullptr}};
    for (const Expect& e : expected) {
        ASSERT_TRUE(t.FindKey({e.number}));
        EXPECT_EQ(t.FieldByName("Code").AsInteger(), e.code) << e.number;
        if (e.title) {
            EXPECT_EQ(t.FieldByName("Title").AsString(), e.title) << e.number;
        }
    }
    ASSERT_TRUE(t.FindKey({3}));
    // Clearing HasPicture in the editor does not erase the bytes held in the table.
    EXPECT_EQ(t.FieldByName("Picture").AsBytes(), "BM-old");
    EXPECT_EQ(t.FieldByName("Title").AsString(), "\x01");
}

TEST_F(Sharp410KeyForms, KeyboardFormsRunTheEditorAndRewriteTheTable) {
    struct Case {
        const char* prg;
        const char* form;
        int keys;
        int fixed[2];
    };
    const Case cases[] = {{"tEcrPrgSharp410FreeKey", "TfrmEcrPrgSharp410Keyboard", 82, {4, 8}},
                          {"tEcrPrgSharp420FreeKey", "TfrmEcrPrgSharp420Keyboard", 119, {7, 14}}};
    // The fixture's own model is a 410, so the 420 case needs a second model for its table.
    tEcrSharp420 m420;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const bool is420 = std::string(c.prg).find("420") != std::string::npos;
        tEcrPrg& prg = is420 ? static_cast<tEcrPrg&>(Prg(m420, c.prg)) : static_cast<tEcrPrg&>(Table(c.prg));
        auto* form = qobject_cast<TFrmEcrPrgSharpKeyboard*>(CreateMntForm(prg, c.form));
        ASSERT_NE(form, nullptr);
        form->show();
        form->FormActivate();
        if (is420) {
            auto* size = form->findChild<TRadioGroup*>("rgSize");
            ASSERT_NE(size, nullptr);
            EXPECT_EQ(size->ItemIndex(), 0);
            EXPECT_EQ(size->Item(1), "1 - 8 1/2 x 14 Sheet  ( Legal )");
        }
        bool shown = false;
        // Scheduled before the click because the click does not return until the keyboard dialog
        // closes. The flag stays false if no modal window came up or if it was not a TKeyboard,
        // and reject ends the dialog so that the test can go on.
        WhenModal([&](QWidget* w) {
            shown = qobject_cast<TKeyboard*>(w) != nullptr;
            static_cast<QDialog*>(w)->reject();
        });
        form->btnKeyBoard->click();
        EXPECT_TRUE(shown);
        TTable& t = prg.OpenPrgTable();
        EXPECT_EQ(t.RecordCount(), c.keys);
        // The keyboard dialog was rejected, yet the table must hold its full number of keys with
        // the fixed ones at 65535.
        for (int n : c.fixed) {
            ASSERT_TRUE(t.FindKey({n}));
            EXPECT_EQ(t.FieldByName("Code").AsInteger(), 65535) << n;
        }
        ASSERT_TRUE(t.FindKey({1}));
        EXPECT_EQ(t.FieldByName("Code").AsInteger(), 1);
        EXPECT_EQ(t.FieldByName("Title").AsString(), "0 Key");
        form->btnOK->click();
        // The forms are closed inside the loop because m420 is local to the test and would be
        // destroyed before TearDown closes them.
        CloseForms();
    }
}

// ---- auto key ------------------------------------------------------------------------------

TEST_F(Sharp410KeyForms, AutoKeyShowsNamesAndStopsAtTheFirstInhibit) {
    // Codes 0 and 99 both show as INHIBIT, the second because it names nothing in the list. A
    // direct key is stored here by its plain number, 5, while the keyboard's function list
    // multiplies it by 256.
    std::map<std::string, std::string> row = {
        {"Auto Key Num", "1"}, {"Soft Key 1", "257"}, {"Soft Key 2", "1280"}, {"Soft Key 3", "0"},
        {"Soft Key 4", "258"}, {"Soft Key 5", "99"},  {"Soft Key 6", "5"}};
    SetRows("tEcrPrgSharp410AutoKey", {row});
    auto* form = Open<TFrmEcrPrgSharp410AutoKey>("tEcrPrgSharp410AutoKey", "TFrmEcrPrgSharp410AutoKey");
    EXPECT_EQ(form->cbxKeyList->count(), 157);
    // The array counts from 0 and the control names from 1, so index 49 is cbxKey50.
    EXPECT_EQ(form->findChild<QComboBox*>("cbxKey50"), form->cbxKey[49]);
    const char* shown[] = {"1 Key", "SUB TOTAL", "INHIBIT", "2 Key", "INHIBIT", "Direct Key 5"};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(form->cbxKey[static_cast<size_t>(k)]->currentText().toStdString(), shown[k]) << k + 1;
    // Saving stops at the first INHIBIT, soft key 3, and writes 0 from there on. Soft key 4 was
    // loaded as 258 and displayed as 2 Key, but it is stored as 0.
    form->btnOK->click();
    EXPECT_EQ(PrgRows(Table("tEcrPrgSharp410AutoKey"),
                      {"Soft Key 1", "Soft Key 2", "Soft Key 3", "Soft Key 4", "Soft Key 50"}),
              (std::vector<std::string>{"257|1280|0|0|0"}));

    CloseForms();
    SetRows("tEcrPrgSharp410AutoKey", {{{"Auto Key Num", "1"}, {"Soft Key 1", "0"}}});
    form = Open<TFrmEcrPrgSharp410AutoKey>("tEcrPrgSharp410AutoKey", "TFrmEcrPrgSharp410AutoKey");
    // Soft key 1 was INHIBIT until now; once it and key 2 have functions, key 3 becomes the first
    // INHIBIT and the stored row ends there.
    form->cbxKey[0]->setCurrentIndex(form->cbxKey[0]->findText("Direct Key 5"));
    form->cbxKey[1]->setCurrentIndex(form->cbxKey[1]->findText("OPEN TARE"));
    form->btnOK->click();
    EXPECT_EQ(PrgRows(Table("tEcrPrgSharp410AutoKey"), {"Soft Key 1", "Soft Key 2", "Soft Key 3"}),
              (std::vector<std::string>{"5|12032|0"}));
}

// ---- stack report --------------------------------------------------------------------------

std::string Filled(const std::string& head) {
    // The list is 142 characters long, which is 71 pairs. The closing FF takes one pair, which
    // leaves the 70 units of memory the form counts from. The head must not exceed 142 characters,
    // since the subtraction is unsigned.
    return head + std::string(142 - head.size(), 'F');
}

TEST_F(Sharp410KeyForms, StackReportDecodesAndEncodesTheList) {
    struct Case {
        std::string data;
        std::vector<std::string> rows; // name|begin|end|mem
        int memLeft;
        std::string written;
    };
    // An item's memory is the number of character pairs it takes. In the second case the items use
    // 1 + 8 + 1 = 10 units, so 60 of 70 remain; in the third they use 1 + 3 = 4, leaving 66. The
    // leading 05 there has no report name, still costs one unit, and is written back as 00.
    const Case cases[] = {
        {Filled("FF"), {"|||"}, 70, Filled("FF")},
        {Filled("00F62000000100050032FF"),
         {"General|N/A|N/A|1", "PLU|1|500|8", "Commission Sale|N/A|N/A|1"},
         60,
         Filled("00F62000000100050032FF")},
        {Filled("05F18019FF"), {"|N/A|N/A|1", "PBLU|1|9|3"}, 66, Filled("00F18019FF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.substr(0, 24));
        SetRows("tEcrPrgSharp410StackReport", {{}});
        TTable& t = Rows("tEcrPrgSharp410StackReport");
        // The data is set in a separate edit because SetRows assigns text, while this field is
        // written and compared as bytes.
        t.Edit();
        t.FieldByName("Data").SetAsBytes(c.data);
        t.Post();
        auto* form = Open<TFrmEcrPrgSharp410StackReport>("tEcrPrgSharp410StackReport",
                                                         "TFrmEcrPrgSharp410StackReport");
        std::vector<std::string> rows;
        // A list without items still shows one blank row, which reads as "|||". A cell that holds
        // no item counts as empty text.
        for (int r = 0; r < form->grdItems->rowCount(); ++r) {
            std::string row;
            for (int col = 0; col < 4; ++col) {
                const auto* item = form->grdItems->item(r, col);
                row += (col ? "|" : "") + (item ? item->text().toStdString() : std::string());
            }
            rows.push_back(row);
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(form->lblMem->text().toInt(), c.memLeft);
        form->btnOK->click();
        EXPECT_EQ(Rows("tEcrPrgSharp410StackReport").FieldByName("Data").AsBytes(), c.written);
        CloseForms();
    }
}

TEST_F(Sharp410KeyForms, StackReportAddKeepsTheBudget) {
    SetRows("tEcrPrgSharp410StackReport", {{}});
    TTable& t = Rows("tEcrPrgSharp410StackReport");
    t.Edit();
    t.FieldByName("Data").SetAsBytes(Filled("FF"));
    t.Post();
    auto* form =
        Open<TFrmEcrPrgSharp410StackReport>("tEcrPrgSharp410StackReport", "TFrmEcrPrgSharp410StackReport");
    // Fills in the three inputs and presses Add. With a message given, exactly that one must
    // appear; with a null message, none may appear, which is how an accepted item is recognised.
    auto add = [&](const char* report, const char* begin, const char* end, const char* message) {
        SCOPED_TRACE(std::string(report) + " " + begin + "-" + end);
        form->cbxReport->setCurrentIndex(form->cbxReport->findText(report));
        form->edtBegin->setText(begin);
        form->edtEnd->setText(end);
        ScriptedMessages messages;
        if (message)
            messages.Expect(message);
        form->btnAdd->click();
        EXPECT_TRUE(messages.AllAnswered());
        EXPECT_EQ(messages.Seen().size(), message ? 1u : 0u);
    };
    add("", "", "", "You must select a report before you can add this item.");
    form->cbxReport->setCurrentIndex(form->cbxReport->findText("PLU"));
    EXPECT_TRUE(form->edtBegin->isVisibleTo(form));
    form->cbxReport->setCurrentIndex(form->cbxReport->findText("General"));
    EXPECT_FALSE(form->edtBegin->isVisibleTo(form));
    // The begin box is hidden for General, but text left in it still causes a refusal.
    add("General", "1", "", "This report can not take a range.");
    // The begin must be below the end, so a range of one number such as 500 to 500 is refused.
    add("PLU", "500", "500", "Invalid range data.");
    add("PLU", "7", "x", "Invalid range data.");
    add("PLU", "1", "500", nullptr);
    // A PLU range costs 8 units: 70 - 8 = 62. Deleting its row gives all 8 back.
    EXPECT_EQ(form->MemoryLeft(), 62);
    EXPECT_EQ(form->cbxReport->currentIndex(), -1);
    form->grdItems->selectRow(0);
    form->btnDelete->click();
    EXPECT_EQ(form->MemoryLeft(), 70);
    // General costs one unit, so 70 of them use up the memory exactly and the next item has to be
    // refused.
    for (int i = 0; i < 70; ++i)
        add("General", "", "", nullptr);
    EXPECT_EQ(form->MemoryLeft(), 0);
    add("Daily Net", "", "", "Not enough memory to add this item.");
    // Deleting one row frees the single unit that the Commission Sales item then takes.
    form->grdItems->selectRow(3);
    form->btnDelete->click();
    EXPECT_EQ(form->grdItems->rowCount(), 69);
    add("Commission Sales", "", "", nullptr);
    form->btnOK->click();
    const std::string data = Rows("tEcrPrgSharp410StackReport").FieldByName("Data").AsBytes();
    // The 69 remaining General items give 138 zeros, the new item adds 32 at the end and FF closes
    // the list, which makes 142 characters with no filler left.
    EXPECT_EQ(data, std::string(138, '0') + "32FF");
}

// ---- tax table -----------------------------------------------------------------------------

class Sharp410TaxForm : public Sharp410KeyForms {
protected:
    // Opens the form on a single tax row. Entry n - 1 of the breaks becomes Pitch n, and pitches
    // beyond the list are set to 5. The tests pass 72 entries, so Pitch 73 holds a 5 that a
    // correct save has to clear.
    TfrmEcrPrgSharp410TaxTable* OpenTax(int type, std::vector<double> breaks, double initial = 0.05) {
        std::map<std::string, std::string> row = {
            {"Number", "1"}, {"Type", std::to_string(type)}, {"Rate", "6"},
            {"Cycle", "1"},  {"Lower Limit", "0.1"},         {"Initial Tax", std::to_string(initial)}};
        for (int n = 1; n <= 73; ++n)
            row["Pitch " + std::to_string(n)] = n <= static_cast<int>(breaks.size())
                                                    ? std::to_string(breaks[static_cast<size_t>(n - 1)])
                                                    : "5";
        SetRows("tEcrPrgSharp410TaxTable", {row});
        return Open<TfrmEcrPrgSharp410TaxTable>("tEcrPrgSharp410TaxTable", "TfrmEcrPrgSharp410TaxTable");
    }
    static std::string Cell(TfrmEcrPrgSharp410TaxTable* form, int row, int col) {
        const auto* item = form->grdBreaks->item(row, col);
        return item ? item->text().toStdString() : std::string();
    }
};

TEST_F(Sharp410TaxForm, TypeShowsItsFieldsAndRows) {
    std::vector<double> breaks(72, 0);
    breaks[0] = 0.1;
    auto* form = OpenTax(2, breaks);
    EXPECT_EQ(form->cbxType->currentText(), "< $1 Between Breaks");
    // The grid has a heading row plus one row per break: 72 breaks make 73 rows, and type 3 with
    // its 36 breaks makes 37.
    EXPECT_EQ(form->grdBreaks->rowCount(), 73);
    EXPECT_EQ(Cell(form, 0, 0), "Tax");
    // The tax column goes up one cent per row from the initial tax: 0.05 + 0.01 is $0.06 in row 1
    // and $0.07 in row 2.
    EXPECT_EQ(Cell(form, 1, 0), "$0.06");
    EXPECT_EQ(Cell(form, 2, 0), "$0.07");
    EXPECT_EQ(Cell(form, 1, 1), "$0.10");
    EXPECT_TRUE(form->edtCycle->isVisibleTo(form));
    form->cbxType->setCurrentIndex(3);
    form->cbxTypeChange();
    EXPECT_EQ(form->grdBreaks->rowCount(), 37);
    form->cbxType->setCurrentIndex(1);
    form->cbxTypeChange();
    // Type 1 works from a rate and needs no cycle or breaks; type 0 hides the rate and the lower
    // limit as well.
    EXPECT_TRUE(form->edtRate->isVisibleTo(form));
    EXPECT_FALSE(form->edtCycle->isVisibleTo(form) || form->grdBreaks->isVisibleTo(form));
    form->cbxType->setCurrentIndex(0);
    form->cbxTypeChange();
    EXPECT_FALSE(form->edtRate->isVisibleTo(form) || form->edtLower->isVisibleTo(form));
}

TEST_F(Sharp410TaxForm, BreaksAreCheckedAgainstTheirNeighbours) {
    struct Case {
        std::vector<double> breaks; // rows 1.. (the rest 0)
        int row;
        const char* text;
        const char* message; // nullptr: accepted
    };
    // A zero neighbour counts as unused, so 0.20 in row 1 is accepted when row 2 is 0 but refused
    // when row 2 is 0.10. The upper bound is the amount before plus 0.99: 0.10 gives 1.09 and 0.20
    // gives 1.19. In the last case row 1 drops to 0.30, which limits row 2 to 1.29, so its 1.40 no
    // longer fits and the message names Pitch 2 although row 1 was edited.
    const Case cases[] = {
        {{0, 0.10}, 1, "0.20", "Amount must be smaller than the next amount."},
        {{0, 0}, 1, "0.20", nullptr},
        {{0.1, 0.2, 0.3, 0, 0.5}, 5, "0.60", "There can not be 0's between break points."},
        {{0.1, 0.2, 0.3}, 3, "0", nullptr},
        {{0.1, 0.2, 0.3}, 2, "0.25", nullptr},
        {{0.1, 0.2, 0.3}, 2, "0.35", "less than the next amount."},
        {{0.1, 0.2}, 3, "$0.15", "greater than the previous amount."},
        {{0.1, 0.2}, 3, "abc", "abc is not a valid currency value."},
        // A type-2 step holds two digits: from the lower limit 0.10 and the break before it.
        {{0, 0}, 1, "1.20", "Pitch 1: The number must be 0 or between 0.10 and 1.09."},
        {{0.1, 0.2}, 3, "1.50", "Pitch 3: The number must be 0 or between 0.20 and 1.19."},
        {{0.1, 0.2}, 3, "1.19", nullptr},
        {{0.1, 0.2},
         3,
         "0.255",
         "Pitch 3: The number must be 0 or between 0.20 and 1.19, with at most 2 decimals."},
        {{0.5, 1.4}, 1, "0.30", "Pitch 2: The number must be 0 or between 0.30 and 1.29."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.text);
        std::vector<double> breaks = c.breaks;
        // Padding with zeros makes the remaining breaks unused; otherwise OpenTax would fill them
        // with 5.
        breaks.resize(72, 0);
        auto* form = OpenTax(2, breaks);
        ScriptedMessages messages;
        if (c.message)
            messages.Expect(c.message);
        form->grdBreaksSetEditText(1, c.row, c.text);
        EXPECT_TRUE(messages.AllAnswered());
        EXPECT_EQ(messages.Seen().size(), c.message ? 1u : 0u);
        const double before = breaks[static_cast<size_t>(c.row - 1)];
        // The form's break array is indexed by grid row, with the heading at 0, so row r matches
        // entry r - 1 of the test's list.
        const double stored = Sharp410TaxBreaks()[static_cast<size_t>(c.row)];
        // A refused amount leaves the old break in place. The accepted texts are plain numbers
        // that stod can read; the one with a dollar sign is among the refused.
        if (c.message)
            EXPECT_DOUBLE_EQ(stored, before);
        else
            EXPECT_DOUBLE_EQ(stored, std::stod(std::string(c.text)));
        CloseForms();
    }
}

TEST_F(Sharp410TaxForm, KeyFilterAndPendingEdits) {
    auto* form = OpenTax(2, std::vector<double>(72, 0));
    // A letter is turned into '0' and does not start an edit, while a digit passes through and
    // does. During an edit, SetEditText leaves the stored break alone.
    EXPECT_EQ(form->grdBreaksKeyPress('a'), QChar('0'));
    EXPECT_FALSE(form->Editing());
    EXPECT_EQ(form->grdBreaksKeyPress('5'), QChar('5'));
    EXPECT_TRUE(form->Editing());
    form->grdBreaksSetEditText(1, 1, "0.5"); // pending: not checked yet
    EXPECT_DOUBLE_EQ(Sharp410TaxBreaks()[1], 0);
    form->grdBreaks->item(1, 1)->setText("0.50");
    // Clicking the grid ends the edit and stores the amount of the cell.
    form->grdBreaksClick();
    EXPECT_FALSE(form->Editing());
    EXPECT_DOUBLE_EQ(Sharp410TaxBreaks()[1], 0.5);
    EXPECT_EQ(form->grdBreaksKeyPress('\r'), QChar('\r'));
    EXPECT_FALSE(form->Editing());
}

TEST_F(Sharp410TaxForm, SaveWritesBreaksRaisedAboveTheRowsTheyReplace) {
    std::vector<double> breaks = {0.15, 0.29, 0.43};
    breaks.resize(72, 0);
    auto* form = OpenTax(2, breaks);
    ScriptedMessages messages;
    // The edits run from the last row up so that the breaks stay ascending after each one.
    // Starting with row 1 would put 0.30 above the 0.29 still in row 2 and be refused.
    form->grdBreaksSetEditText(1, 3, "0.50");
    form->grdBreaksSetEditText(1, 2, "0.40");
    form->grdBreaksSetEditText(1, 1, "0.30");
    // The new Pitch 1 of 0.30 is above the old Pitch 2 of 0.29, so a save that compared each new
    // value with the row's old ones would raise a message here.
    form->btnOK->click();
    EXPECT_TRUE(messages.Seen().empty());
    EXPECT_EQ(PrgRows(Table("tEcrPrgSharp410TaxTable"), {"Pitch 1", "Pitch 2", "Pitch 3", "Pitch 4"}),
              (std::vector<std::string>{"0.3|0.4|0.5|0"}));
}

TEST_F(Sharp410TaxForm, SaveClearsWhatTheTypeDoesNotUse) {
    const std::vector<std::string> cols = {"Type",    "Rate",     "Cycle",    "Lower Limit", "Initial Tax",
                                           "Pitch 1", "Pitch 36", "Pitch 37", "Pitch 72",    "Pitch 73"};
    struct Case {
        int type;
        const char* row;
    };
    // Each type keeps just what it uses: type 0 nothing, type 1 the rate and the lower limit, type
    // 3 the pitches up to 36 and type 2 those up to 72. Pitch 73 was loaded as 5 and ends as 0 in
    // all four cases.
    const Case cases[] = {{0, "0|0|0|0|0|0|0|0|0|0"},
                          {1, "1|6|0|0.1|0|0|0|0|0|0"},
                          {3, "3|6|1|0.1|0.05|0.5|0.5|0|0|0"},
                          {2, "2|6|1|0.1|0.05|0.5|0.5|0.5|0.5|0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto* form = OpenTax(c.type, std::vector<double>(72, 0.5));
        form->btnOK->click();
        EXPECT_EQ(PrgRows(Table("tEcrPrgSharp410TaxTable"), cols), (std::vector<std::string>{c.row}));
        CloseForms();
    }
    auto* form = OpenTax(2, std::vector<double>(72, 0));
    // With a cycle of 0 the save stops at the message, and the table remains in its edit state, so
    // the row has not been posted.
    form->tblToUse->FieldByName("Cycle").SetAsFloat(0);
    ScriptedMessages messages;
    messages.Expect("Must enter a value for Cycle that is greater than 0");
    form->btnOK->click();
    EXPECT_TRUE(messages.AllAnswered());
    EXPECT_EQ(form->tblToUse->State(), dsEdit);
}

// ---- graphic logo --------------------------------------------------------------------------

TEST_F(Sharp410KeyForms, LogoRowsBecomeThePictureAndBack) {
    // A line is 36 bytes, or 288 pixels, with the highest bit leftmost and a set bit black. So
    // 0x80 in byte 0 is pixel 0, and 0x01 in byte 35 is pixel 287.
    std::string first(36, '\0');
    first[0] = static_cast<char>(0x80); // pixel 0
    first[35] = 0x01;                   // pixel 287
    SetRows("tEcrPrgSharp410GraphicLogo1", {});
    TTable& t = Rows("tEcrPrgSharp410GraphicLogo1");
    for (const auto& [line, data] : {std::pair{1, first}, std::pair{141, std::string(36, '\xFF')}}) {
        t.Append();
        t.FieldByName("Line").SetAsInteger(line);
        t.FieldByName("Data").SetAsBytes(data);
        t.Post();
    }
    auto* form =
        Open<TFrmEcrPrgSharp410GraphicLogo>("tEcrPrgSharp410GraphicLogo1", "TFrmEcrPrgSharp410GraphicLogo");
    QImage& pic = form->imgPic->Picture();
    // The mask drops the alpha byte so that only the colour is compared.
    EXPECT_EQ(pic.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(pic.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pic.pixel(287, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(pic.pixel(0, 139) & 0xFFFFFF, 0xFFFFFFu);
    pic.setPixel(0, 0, qRgb(128, 128, 128)); // grey is white
    pic.setPixel(9, 2, qRgb(0, 0, 0));
    form->btnOK->click();
    EXPECT_EQ(t.RecordCount(), 141);
    ASSERT_TRUE(t.FindKey({1}));
    EXPECT_EQ(t.FieldByName("Data").AsBytes(), std::string(35, '\0') + "\x01");
    ASSERT_TRUE(t.FindKey({3}));
    EXPECT_EQ(t.FieldByName("Data").AsBytes(), std::string(1, '\0') + "\x40" + std::string(34, '\0'));
    ASSERT_TRUE(t.FindKey({141}));
    EXPECT_EQ(t.FieldByName("Data").AsBytes(), std::string(36, '\xFF'));
}

TEST_F(Sharp410KeyForms, LogoDrawsLoadsAndSaves) {
    SetRows("tEcrPrgSharp410GraphicLogo2", {});
    auto* form =
        Open<TFrmEcrPrgSharp410GraphicLogo>("tEcrPrgSharp410GraphicLogo2", "TFrmEcrPrgSharp410GraphicLogo");
    TLogoImage* img = form->imgPic;
    // Sends events straight to the image, so the test does not depend on the real pointer. A
    // release reports no button as held, while a press or move reports the given one.
    auto mouse = [img](QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent e(type, QPointF(at), img->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(img, &e);
    };
    mouse(QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {20, 5}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {20, 5}, Qt::LeftButton);
    // A move after the release, with no button held, must not draw: pixel 25 stays white while
    // pixel 15, inside the drag, is black.
    mouse(QEvent::MouseMove, {30, 5}, Qt::NoButton);
    EXPECT_EQ(img->Picture().pixel(15, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(img->Picture().pixel(25, 5) & 0xFFFFFF, 0xFFFFFFu);
    // Dragging with the right button erases, turning part of the line just drawn white again.
    mouse(QEvent::MouseButtonPress, {12, 5}, Qt::RightButton);
    mouse(QEvent::MouseMove, {14, 5}, Qt::RightButton);
    EXPECT_EQ(img->Picture().pixel(13, 5) & 0xFFFFFF, 0xFFFFFFu);
    mouse(QEvent::MouseButtonRelease, {14, 5}, Qt::RightButton);

    // A 300 x 150 bitmap: only its top left 288 x 140 reach the rows.
    QImage big(300, 150, QImage::Format_RGB32);
    big.fill(Qt::white);
    big.setPixel(287, 139, qRgb(0, 0, 0));
    big.setPixel(295, 0, qRgb(0, 0, 0));
    const auto path = root / "logo.bmp";
    ASSERT_TRUE(big.save(QString::fromStdString(path.string()), "BMP"));
    ui::test::ScriptedFileDialogs dialogs;
    // The answer has to be in place before the click, since the button asks for the file at once.
    dialogs.Expect(ui::FileDialogKind::Open, path);
    form->btnOpen->click();
    EXPECT_EQ(form->imgPic->Picture().width(), 300);
    const auto saved = root / "saved.bmp";
    dialogs.Expect(ui::FileDialogKind::Save, saved);
    form->btnSave->click();
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(std::filesystem::exists(saved));
    form->btnOK->click();
    TTable& t = Rows("tEcrPrgSharp410GraphicLogo2");
    // The table started empty, so the save made all 140 lines, and it took them from the loaded
    // bitmap and not from the earlier drawing.
    EXPECT_EQ(t.RecordCount(), 140);
    ASSERT_TRUE(t.FindKey({140}));
    EXPECT_EQ(t.FieldByName("Data").AsBytes(), std::string(35, '\0') + "\x01");
    ASSERT_TRUE(t.FindKey({1}));
    EXPECT_EQ(t.FieldByName("Data").AsBytes(), std::string(36, '\0'));
}

} // namespace
} // namespace ecr::test
