// The 410 PLU grid (Verify, Fill Blanks, Listing Export), the PLU record form
// and the transaction text grid's search, driven by their named controls.
#include "core/framework/Globals.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "models/sharp410/forms/EcrPrgSharp410PluFm.h"
#include "models/sharp410/forms/EcrPrgSharp410PluGrd.h"
#include "platform/db/Field.h"
#include "platform/settings/StRegIni.h"
#include "platform/ui/testing/Focus.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "tests/models/sharp410/forms/Sharp410FormsSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

#include <map>

namespace ecr::test {
namespace {

using Values = std::map<std::string, std::string>;

// A PLU with every checked column set, changed by `changes` ("" makes a column null).
Values Plu(int code, const std::string& name, const std::string& price, Values changes = {}) {
    // Values are kept as text, because SetPlus writes them through SetAsString. The defaults make
    // a record that passes Verify as long as name and price are filled too.
    Values v = {{"PLU Code", std::to_string(code)},
                {"Descriptor", name},
                {"Price 1", price},
                {"Price 2", "0"},
                {"Dept Num", "3"},
                {"Amount Entry Type", "1"},
                {"Tare Table Num", "0"},
                {"Scale Entry", "0"},
                {"Commission Group", "0"},
                {"Age Limitation", "0"},
                {"Mix Match Table", "0"},
                {"Base Quantity", "1"},
                {"Stock Quantity", "12"}};
    for (const char* flag :
         {"Set PLU", "Link PLU", "Taxable 1", "Taxable 2", "Taxable 3", "Taxable 4", "Food Stamp", "Sign"})
        v[flag] = "False";
    // The changes go in last, so they override a default, the name or the price. A column not
    // listed above is simply added.
    for (auto& [field, value] : changes)
        v[field] = value;
    return v;
}

// SetPlus loads the PLU table, Grid opens the grid form over it, and Plus gives the table itself
// for reading results back. Load the rows before opening a form, since a form shows the record it
// finds on opening.
class Sharp410PluForms : public Sharp410Forms {
protected:
    // Row i of the vector becomes record i, and an empty vector leaves the table empty. Columns
    // that a row does not name are not written, which is how a record with nothing but a code is
    // made.
    void SetPlus(const std::vector<Values>& rows) {
        FillRows(Table("tEcrPrgSharp410PLU"), static_cast<int>(rows.size()), [&](TDataSet& t, int i) {
            for (const auto& [field, value] : rows[static_cast<size_t>(i)])
                t.FieldByName(field).SetAsString(value);
        });
    }
    TfrmEcrPrgSharp410PluGrd* Grid() {
        return Open<TfrmEcrPrgSharp410PluGrd>("tEcrPrgSharp410PLU", "TfrmEcrPrgSharp410PluGrd");
    }
    TTable& Plus() { return Rows("tEcrPrgSharp410PLU"); }
};

TEST_F(Sharp410PluForms, VerifyStopsAtTheFirstBlankField) {
    struct Case {
        Values blanked; // of the second PLU
        const char* message;
    };
    // A Descriptor of spaces counts as blank. Where two columns are null, the message names the
    // one checked first: Price 2 comes before Stock Quantity, and Sign before Tare Table Num.
    const Case cases[] = {
        {{{"Descriptor", "   "}}, "Field Descriptor is blank"},
        {{{"Price 2", ""}, {"Stock Quantity", ""}}, "Field Price 2 is blank"},
        {{{"Amount Entry Type", ""}}, "Field Amount Entry Type is blank"},
        {{{"Sign", ""}, {"Tare Table Num", ""}}, "Field Sign is blank"},
        {{{"Food Stamp", ""}}, "Field Food Stamp is blank"},
        {{{"Mix Match Table", ""}}, "Field Mix Match Table is blank"},
        {{{"Stock Quantity", ""}}, "Field Stock Quantity is blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The grid of the previous round is closed before its table is filled again.
        CloseForms();
        // The third PLU has neither name nor price, so a check that ran on past the second would
        // not end on code 2.
        SetPlus({Plu(1, "ONE", "1"), Plu(2, "TWO", "2", c.blanked), Plu(3, "", "")});
        auto* grid = Grid();
        // The answers must be in place before the click, because the message comes up while
        // click() is still running.
        ScriptedMessages messages;
        messages.Expect(c.message);
        grid->btnVerify->click();
        EXPECT_TRUE(messages.AllAnswered());
        // The grid stays on the faulty record, ready for the user to correct it.
        EXPECT_EQ(grid->tblToUse->FieldByName("PLU Code").AsInteger(), 2);
    }
    CloseForms();
    SetPlus({});
    auto* grid = Grid();
    // Cancel drops a record the form may have begun on opening, so Verify runs over a table with
    // no records and goes straight to the closing message.
    grid->tblToUse->Cancel();
    ScriptedMessages messages;
    messages.Expect("Verification complete");
    grid->btnVerify->click();
    EXPECT_TRUE(messages.AllAnswered());
}

TEST_F(Sharp410PluForms, FillBlanksFillsDefaultsAndStampsOnlyWhatItFilled) {
    // The three records are a complete one, one with a Descriptor of spaces and some null columns,
    // and one with just its code.
    SetPlus({Plu(1, "ONE", "1"), Plu(2, "   ", "", {{"Sign", ""}, {"Stock Quantity", ""}}),
             Values{{"PLU Code", "7"}}});
    TTable& t = Plus();
    // An old, fixed date tells untouched records from stamped ones. It is written before the grid
    // opens, because posts made through the grid set DtModified to the clock.
    const TDateTime before = EncodeDate(2020, 1, 1);
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("DtModified").SetAsDateTime(before);
        t.Post();
    }
    auto* grid = Grid();
    ScriptedMessages messages;
    messages.Expect("Verification complete");
    grid->btnFillBlanks->click();
    EXPECT_TRUE(messages.AllAnswered());
    // Just null columns are filled. The three spaces of PLU 2 stay as they are, although Verify
    // calls them blank, while the null Descriptor of PLU 7 becomes "PLU#7". Null prices, stock and
    // department become 0, and null flags become False.
    EXPECT_EQ(PrgRows(Table("tEcrPrgSharp410PLU"),
                      {"PLU Code", "Descriptor", "Price 1", "Sign", "Set PLU", "Stock Quantity", "Dept Num"}),
              (std::vector<std::string>{"1|ONE|1|False|False|12|3", "2|   |0|False|False|0|3",
                                        "7|PLU#7|0|False|False|0|0"}));
    // PLU 1 had nothing to fill and keeps the old date, while the other two carry the clock's
    // time.
    const std::pair<int, bool> stamped[] = {{1, false}, {2, true}, {7, true}};
    for (const auto& [code, changed] : stamped) {
        // Without the record found, the date below would be read from some other one, so the test
        // stops here.
        ASSERT_TRUE(t.FindKey({code}));
        EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), changed ? clock.now : before) << code;
    }
}

TEST_F(Sharp410PluForms, ListingFollowsTheChosenLayout) {
    // PLU 8 has Sign set, so its price of 2.50 is listed as -2.5. The stock of -3 carries its own
    // minus and does not depend on Sign.
    SetPlus({Plu(7, "SEVEN", "12.5", {{"Stock Quantity", "4.5"}}),
             Plu(8, "EIGHT", "2.50", {{"Sign", "True"}, {"Dept Num", "4"}, {"Stock Quantity", "-3"}})});
    struct Case {
        int index;
        bool headers;
        const char* text;
    };
    // Index 1 lists code, name and price. Index 0 puts a running number in front, 2 adds the
    // department, 3 the stock and 4 both. Index 9 matches no layout: it lists the columns of index
    // 1 and no header line, even with Headers on.
    const Case cases[] = {
        {0, true,
         "\"AutoNum\",\"PLU Num\",\"PLU Name\",\"Price 1\"\r\n1,7,\"SEVEN\",12.5\r\n2,8,\"EIGHT\",-2.5\r\n"},
        {1, true, "\"PLU Num\",\"PLU Name\",\"Price 1\"\r\n7,\"SEVEN\",12.5\r\n8,\"EIGHT\",-2.5\r\n"},
        {2, true,
         "\"PLU Num\",\"PLU Name\",\"Price 1\",\"Dept Num\"\r\n7,\"SEVEN\",12.5,3\r\n8,\"EIGHT\",-2.5,4\r\n"},
        {3, true,
         "\"PLU Num\",\"PLU Name\",\"Price 1\",\"Stock\"\r\n7,\"SEVEN\",12.5,4.5\r\n8,\"EIGHT\",-2.5,-3\r\n"},
        {4, false, "7,\"SEVEN\",12.5,3,4.5\r\n8,\"EIGHT\",-2.5,4,-3\r\n"},
        {9, true, "7,\"SEVEN\",12.5\r\n8,\"EIGHT\",-2.5\r\n"},
    };
    auto* grid = Grid();
    const auto path = root / "listing.txt";
    for (const Case& c : cases) {
        // The grid stays open through all the rounds, so the export has to read these settings at
        // each click. The settings object is released first, so that the click finds the finished
        // values.
        auto ini = OpenSettings("SharpExport");
        ini->WriteInteger("ListingIndex", c.index);
        ini->WriteBoolean("Headers", c.headers);
        ini.reset();
        ui::test::ScriptedFileDialogs dialogs;
        dialogs.Expect(ui::FileDialogKind::Save, path);
        grid->btnListingExport->click();
        EXPECT_TRUE(dialogs.AllAnswered());
        // The file is compared byte for byte, so the CRLF line ends, the quotes around text and
        // the bare numbers all count.
        EXPECT_EQ(ReadFileBytes(path), c.text) << c.index;
        // After the export has gone through the records, the grid is back on the first one.
        EXPECT_EQ(grid->tblToUse->FieldByName("PLU Code").AsInteger(), 7);
    }
    // An empty table lists only the header line, or nothing.
    TSharpListingFields fields;
    fields.stock = "Stock Quantity";
    SetPlus({});
    // The braces hold the layout index and the header switch, here passed directly instead of
    // through the settings.
    WriteSharpPluListing(Plus(), path, {1, true}, fields);
    EXPECT_EQ(ReadFileBytes(path), "\"PLU Num\",\"PLU Name\",\"Price 1\"\r\n");
    WriteSharpPluListing(Plus(), path, {1, false}, fields);
    EXPECT_EQ(ReadFileBytes(path), "");
    // A cancelled dialog writes nothing.
    std::filesystem::remove(path);
    // An answer of nullopt stands for the cancelled dialog. The file of the earlier rounds was
    // removed above, so one found afterwards could come just from this click.
    ui::test::ScriptedFileDialogs dialogs;
    dialogs.Expect(ui::FileDialogKind::Save, std::nullopt);
    grid->btnListingExport->click();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Sharp410PluForms, GridShowsTheCurrentCodeAndStampsPosts) {
    SetPlus({Plu(5, "FIVE", "1"), Plu(6, "SIX", "1")});
    auto* grid = Grid();
    EXPECT_DOUBLE_EQ(grid->edtPLU->GetFloatValue(), 5);
    EXPECT_FALSE(grid->edtPLU->isEnabled());
    EXPECT_FALSE(grid->edtDescriptor->isEnabled());
    TTable& t = *grid->tblToUse;
    // Cancel ends an edit the form may have open, so that moving to the next record has nothing to
    // post.
    t.Cancel();
    t.Next();
    EXPECT_DOUBLE_EQ(grid->edtPLU->GetFloatValue(), 6);
    // The clock moves on by one day, the unit of TDateTime, so the stamp made by this post cannot
    // be mistaken for an earlier one.
    clock.now += 1;
    t.Edit();
    t.FieldByName("Price 1").SetAsFloat(3);
    t.Post();
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), clock.now);
}

// ---- record form ---------------------------------------------------------------------------

TEST_F(Sharp410PluForms, RecordFormGoesToTheTypedCodeOrAppendsIt) {
    SetPlus({Plu(5, "FIVE", "1", {{"Sign", "True"}, {"Scale Entry", "2"}, {"Amount Entry Type", "3"}}),
             Plu(9, "NINE", "2")});
    auto* form = Open<TfrmEcrPrgSharp410Plu>("tEcrPrgSharp410PLU", "TfrmEcrPrgSharp410Plu");
    // The form opens on the first record, and its lists show the stored values as words: Sign True
    // as "-", Scale Entry 2 as "Compulsory", Amount Entry Type 3 as "Open & Preset".
    EXPECT_DOUBLE_EQ(form->edtPLUCode->GetFloatValue(), 5);
    EXPECT_EQ(form->cbxSign->currentText(), "-");
    EXPECT_EQ(form->cbxScale->currentText(), "Compulsory");
    EXPECT_EQ(form->cbxAmtEntry->currentText(), "Open & Preset");

    TTable& t = *form->tblToUse;
    // Setting the value alone does not move the table, so the exit handler is called as if the
    // user had left the box. Code 9 exists, so the form goes to it and opens it for editing.
    form->edtPLUCode->SetFloatValue(9);
    form->edtPLUCodeExit();
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "NINE");
    EXPECT_EQ(t.State(), dsEdit);

    // Code 42 is in no record, and this time the Enter key triggers the lookup. The form starts a
    // new record with the typed code filled in and the Descriptor still empty.
    form->edtPLUCode->SetFloatValue(42);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->edtPLUCode, &enter);
    EXPECT_EQ(t.State(), dsInsert);
    EXPECT_EQ(t.FieldByName("PLU Code").AsInteger(), 42);
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "");
    // The new record is saved here, next to codes 5 and 9, and gets the clock's time like a
    // changed one.
    t.Post();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), clock.now);
}

TEST_F(Sharp410PluForms, RecordFormListsWriteTheirColumnsAtOnce) {
    SetPlus({Plu(5, "FIVE", "1")});
    auto* form = Open<TfrmEcrPrgSharp410Plu>("tEcrPrgSharp410PLU", "TfrmEcrPrgSharp410Plu");
    TTable& t = *form->tblToUse;
    // For Sign, index 1 is stored as True and 0 as False. The other two lists store the chosen
    // index as the number.
    const std::tuple<QComboBox*, int, const char*, const char*> cases[] = {
        {form->cbxSign, 1, "Sign", "True"},
        {form->cbxSign, 0, "Sign", "False"},
        {form->cbxScale, 1, "Scale Entry", "1"},
        {form->cbxAmtEntry, 2, "Amount Entry Type", "2"},
    };
    for (const auto& [list, index, field, value] : cases) {
        list->setCurrentIndex(index);
        // Qt sends activated just for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand. The column is read with no Post in between.
        emit list->activated(index);
        EXPECT_EQ(t.FieldByName(field).AsString(), value) << field;
    }
}

TEST_F(Sharp410PluForms, PriceAndStockChecks) {
    struct Case {
        const char* field;
        const char* value;
        const char* message; // nullptr: accepted
        const char* stored;
    };
    // The limits themselves are accepted: 9999.99 for a price and -9999 for the stock. A refused
    // value is not kept but replaced by 0, so a price of 10000 gives the message and then reads
    // "0".
    const Case cases[] = {
        {"Price 1", "9999.99", nullptr, "9999.99"},
        {"Price 1", "10000", "Max Amount is $9999.99", "0"},
        {"Price 2", "10000", "Max Amount is $9999.99", "0"},
        {"Stock Quantity", "-9999", nullptr, "-9999"},
        {"Stock Quantity", "-10000", "Invalid Stock Quantity", "0"},
        {"Stock Quantity", "10000", "Invalid Stock Quantity", "0"},
    };
    SetPlus({Plu(5, "FIVE", "1")});
    auto* form = Open<TfrmEcrPrgSharp410Plu>("tEcrPrgSharp410PLU", "TfrmEcrPrgSharp410Plu");
    TTable& t = *form->tblToUse;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        // The value goes straight into the field, and the check runs when its box loses the focus
        // below.
        t.FieldByName(c.field).SetAsString(c.value);
        ScriptedMessages messages;
        if (c.message)
            messages.Expect(c.message);
        // The box has to belong to the field under test: Price 1 is in DBEdit3, Price 2 in DBEdit1
        // and the stock in DBEdit8.
        QWidget* box = std::string(c.field) == "Stock Quantity" ? form->DBEdit8
                       : std::string(c.field) == "Price 1"      ? form->DBEdit3
                                                                : form->DBEdit1;
        ui::test::LeaveFocus(box);
        EXPECT_TRUE(messages.AllAnswered());
        // AllAnswered covers the messages that were expected. The count also catches one that came
        // up for an accepted value.
        EXPECT_TRUE(messages.Seen().size() == (c.message ? 1u : 0u));
        EXPECT_EQ(t.FieldByName(c.field).AsString(), c.stored);
        // Back to 0, so that a value from this round cannot set off a message in the next.
        t.FieldByName(c.field).SetAsString("0");
    }
    // A negative price 1 gives no message and leaves price 2 unchecked.
    t.FieldByName("Price 1").SetAsString("-5");
    t.FieldByName("Price 2").SetAsString("20000");
    ScriptedMessages none;
    // The check is called directly, with no focus change. A Price 2 of 20000 is over the limit and
    // would be reset to 0 if it were looked at, so its survival shows that the check ended at
    // Price 1.
    form->Validate();
    EXPECT_TRUE(none.Seen().empty());
    EXPECT_EQ(t.FieldByName("Price 2").AsString(), "20000");
}

// ---- transaction grid ----------------------------------------------------------------------

TEST_F(Sharp410PluForms, TransactionSearchTakesANumberOfTheChosenIndex) {
    auto* grid = Open<TfrmEcrPrgSharp410TransactionGrd>("tEcrPrgSharp410TransactionText",
                                                        "TfrmEcrPrgSharp410TransactionGrd");
    // The cases select items 0 and 1, so both choices must be there.
    ASSERT_GE(grid->rgpSearchBy->Count(), 2);
    struct Case {
        int index;
        const char* text;
        const char* message; // nullptr: searched
    };
    // Index 0 wants a whole number and refuses 1.5, while index 1 takes it. Letters are refused by
    // both, each with its own wording, and an empty box counts as no number.
    const Case cases[] = {{0, "1.5", "A Valid integer must be entered."},
                          {0, "abc", "A Valid integer must be entered."},
                          {1, "abc", "A Valid Number must be entered."},
                          {1, "", "A Valid Number must be entered."},
                          {0, "3", nullptr},
                          {1, "1.5", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        grid->rgpSearchBy->SetItemIndex(c.index);
        grid->edtSearchValue->setText(c.text);
        ScriptedMessages messages;
        if (c.message)
            messages.Expect(c.message);
        grid->btnSearch->click();
        EXPECT_TRUE(messages.AllAnswered());
        // For a valid number nothing was scripted, so it is this count of 0 that proves the search
        // raised no message.
        EXPECT_EQ(messages.Seen().size(), c.message ? 1u : 0u);
    }
}

} // namespace
} // namespace ecr::test
