// The 450 option forms offscreen: the SRV parameter and preset forms show
// and store their fields through their named controls.
#include "models/sharp450/forms/Sharp450OptionForms.h"
#include "core/forms/EcrPrgMnt.h"
#include "core/forms/MntForms.h"
#include "models/sharp450/Sharp450Keys.h"
#include "models/sharp450/Sharp450Sales.h"
#include "models/sharp450/forms/Sharp450Forms.h"
#include "models/sharp450/forms/Sharp450FunctionKeyForms.h"
#include "models/sharp450/forms/Sharp450ItemForms.h"
#include "models/sharp450/forms/Sharp450KeyForms.h"
#include "models/sharp450/forms/Sharp450SaleForms.h"
#include "models/sharp450/forms/Sharp450TaxStackForms.h"
#include "platform/ui/testing/Shots.h"
#include "tests/models/sharp450/forms/Sharp450FormsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// These tests drive the option, item, sale, function-key and tax forms without a user. Most follow
// one path: SetRows fills a program's table, Open builds the form over it, the test reads or
// changes the controls, btnOKClick stores them, and the table is read back. The fixture holds the
// current prg, table and source that the form and the test share, so moving or cancelling the
// table also affects the open form. Single key forms come from CreateSharp450KeyForm instead and
// work on the row the table stands on. Message boxes must be scripted before the step that raises
// them.
class Sharp450OptionForms : public Sharp450FormsTest {};

// The 40 rows of the function-key table, every key's options zeros but those given.
std::vector<TFieldValues> FunctionKeyRows(const std::vector<std::pair<int, std::string>>& options) {
    std::vector<TFieldValues> rows;
    for (int k = 1; k <= 40; ++k)
        rows.push_back({{"Key Number", std::to_string(k)}, {"Options", "00000000000000"}});
    // Keys count from 1 and rows from 0, so key 17 goes to row 16. Index [1] is the Options pair,
    // which ties this to the order of the pairs above. Keys must be 1 to 40, as the index is not
    // checked; when a key is given twice the later one wins, and a shorter string replaces all
    // fourteen zeros without padding.
    for (const auto& [key, chars] : options)
        rows[static_cast<size_t>(key - 1)][1].second = chars;
    return rows;
}

// Checks a list by its shown text and by its stored index: the stored 4 appears as 38400, and
// choosing index 1 for rounding must store 1.
TEST_F(Sharp450OptionForms, SrvFormStoresItsListsAndCheckBoxes) {
    SetRows(Prg("tEcrPrgSharp450SRVParameter"), {{{"IR Baud Rate", "4"}}});
    auto* f = Open<TFrmEcrPrgSharp450SrvParameter>("tEcrPrgSharp450SRVParameter");
    // The counts pin how many check boxes and lists the form has, so adding or dropping a
    // parameter control means changing them here.
    EXPECT_EQ(f->CheckBoxes.size(), 89u);
    EXPECT_EQ(f->Lists.size(), 30u);
    EXPECT_EQ(f->nbkOptions->tabText(0), "901-912");
    // findChild searches by object name and type and gives null when either does not match, hence
    // the assertion before each use.
    auto* baud = f->findChild<QComboBox*>("cbxIRBaudRate");
    ASSERT_NE(baud, nullptr);
    EXPECT_EQ(baud->currentText(), "38400");
    auto* rounding = f->findChild<QComboBox*>("cbxRoundingSystem");
    ASSERT_NE(rounding, nullptr);
    rounding->setCurrentIndex(1);
    auto* fractional = f->findChild<ui::TDBCheckBox*>("cbxFractionalQuantity");
    ASSERT_NE(fractional, nullptr);
    fractional->click();
    f->btnOKClick(f->btnOK);
    TTable& t = prg->OpenPrgTable();
    // The 4 was left alone, the 1 is the chosen index, True comes from the click, and Tax System,
    // which the test never set, reads 0.
    EXPECT_EQ(Rows(t, {"IR Baud Rate", "Rounding System", "Fractional Quantity", "Tax System"}),
              std::vector<std::string>{"4|1|True|0"});
}

// A received value the hourly list does not offer is shown as no choice and
// kept on OK, so it is sent back as received; a choice is stored as its index.
TEST_F(Sharp450OptionForms, PresetFormStoresTheHourlyListAndKeepsAValueItDoesNotOffer) {
    SetRows(Prg("tEcrPrgSharp450Preset"), {{{"Hourly Report Mem Type", "7"}, {"Till Timer", "45"}}});
    auto* f = Open<TFrmEcrPrgSharp450Preset>("tEcrPrgSharp450Preset");
    EXPECT_EQ(f->CheckBoxes.size(), 37u);
    EXPECT_EQ(f->Edits.size(), 9u);
    EXPECT_EQ(f->cbxHourlyReportMemType->currentIndex(), -1); // no item for 7
    // Despite its cbx prefix this control is an edit; asking for a combo box under this name would
    // find nothing.
    auto* till = f->findChild<ui::TDBEdit*>("cbxTillTimer");
    ASSERT_NE(till, nullptr);
    EXPECT_EQ(till->text(), "45");
    f->btnOKClick(f->btnOK);
    TTable& t = prg->OpenPrgTable();
    EXPECT_EQ(Rows(t, {"Hourly Report Mem Type", "Till Timer"}), std::vector<std::string>{"7|45"});

    // The first form is destroyed before the second opens on the same table, so f must not be used
    // from here on.
    delete form.data();
    auto* again = Open<TFrmEcrPrgSharp450Preset>("tEcrPrgSharp450Preset");
    again->cbxHourlyReportMemType->setCurrentIndex(1);
    again->btnOKClick(again->btnOK);
    EXPECT_EQ(Rows(prg->OpenPrgTable(), {"Hourly Report Mem Type"}), std::vector<std::string>{"1"});
}

// Typing a code the table lacks starts a new item with defaults, while the item that was open
// keeps its own row.
TEST_F(Sharp450OptionForms, PluFormGoesToTheTypedCodeOrMakesTheItem) {
    SetRows(Prg("tEcrPrgSharp450PLU"), {{{"PLU Code", "42"}, {"Descriptor", "COFFEE"}, {"Sign", "False"}}});
    auto* f = Open<TfrmEcrPrgSharp450PLU>("tEcrPrgSharp450PLU");
    EXPECT_EQ(f->edtPLUCode->GetIntValue(), 42);
    EXPECT_EQ(f->cbxSign->currentIndex(), 0);
    f->edtPLUCode->setText("7");
    // Setting the text does not leave the field, so the exit handler is called by hand; it is the
    // step that looks the code up. 7 is not stored, so the table goes into insert, and the default
    // name is PLU followed by the code padded to five digits.
    f->edtCodeExit();
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(table->FieldByName("Descriptor").AsString(), "PLU00007");
    EXPECT_TRUE(table->FieldByName("Taxable 1").AsBoolean());
    f->cbxSign->setCurrentIndex(1);
    f->cbxAmtEntry->setCurrentIndex(2);
    f->btnOKClick(f->btnOK);
    TTable& t = prg->OpenPrgTable();
    // The table now holds both 42 and 7, so the new item has to be located before its fields are
    // read. Index 1 of the sign list is stored as True.
    ASSERT_TRUE(t.Locate("PLU Code", {7}));
    EXPECT_TRUE(t.FieldByName("Sign").AsBoolean());
    EXPECT_EQ(t.FieldByName("Amount Entry Type").AsInteger(), 2);
    // The stamp depends on the clock, so the test only asks that it was set.
    EXPECT_GT(t.FieldByName("DtModified").AsDateTime(), 0);
}

TEST_F(Sharp450OptionForms, UpcFormEditsAnExistingCodeAndNamesANewOne) {
    SetRows(Prg("tEcrPrgSharp450UPCEAN"), {{{"UPCEAN Code", "555"}, {"Type", "3"}, {"Descriptor", "JAM"}}});
    auto* f = Open<TfrmEcrPrgSharp450UPCEAN>("tEcrPrgSharp450UPCEAN");
    EXPECT_EQ(f->cbxEAN->currentText(), "EAN 13");
    f->edtUPCEANCode->setText("123");
    f->edtCodeExit();
    EXPECT_EQ(table->FieldByName("Descriptor").AsString(), "UPC00123");
    // Drops the unsaved item 123 so that the next code is looked up from a table that is only
    // browsing. 555 exists, so leaving the field then opens its row for editing and keeps the name
    // JAM.
    table->Cancel();
    f->edtUPCEANCode->setText("555");
    f->edtCodeExit();
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(table->FieldByName("Descriptor").AsString(), "JAM");
}

// An inhibited soft key ends the sequence: on OK it and the keys after it are stored as 0,
// whatever their lists show.
TEST_F(Sharp450OptionForms, AutoKeyFormStoresZeroFromTheFirstInhibit) {
    const auto& codes = Sharp450AutoKeyCodes();
    ASSERT_EQ(codes.size(), 157u);
    // These checks pin positions and codes in the shared key list, so an entry inserted before
    // index 11 shows up here and not as a wrong key on the form.
    EXPECT_EQ(codes[11].name, "000 Key");
    EXPECT_EQ(codes[11].code, 0xED);
    EXPECT_EQ(codes.back().name, "INHIBIT");
    SetRows(
        Prg("tEcrPrgSharp450AutoKey"),
        {{{"Auto Key Num", "1"}, {"Soft Key 1", "6913"}, {"Soft Key 2", "12345"}, {"Soft Key 6", "257"}}});
    auto* f = Open<TFrmEcrPrgSharp450AutoKey>("tEcrPrgSharp450AutoKey");
    EXPECT_EQ(f->Keys[0]->currentText(), "AUTO");
    EXPECT_EQ(f->Keys[1]->currentText(), "INHIBIT"); // a code the list lacks
    f->Keys[1]->setCurrentText("SUB TOTAL");
    f->Keys[4]->setCurrentText("INHIBIT");
    // Soft Key 6 gets a real key after Soft Key 5 was inhibited, and must still be stored as 0.
    // Keys counts from 0, so Keys[5] is Soft Key 6.
    f->Keys[5]->setCurrentText("1 Key");
    f->btnOKClick(f->btnOK);
    EXPECT_EQ(Rows(prg->OpenPrgTable(), {"Soft Key 1", "Soft Key 2", "Soft Key 3", "Soft Key 6"}),
              std::vector<std::string>{"6913|1280|0|0"});
}

// The stored meaning 1 is shown as Quantity, and OK writes Quantity back as 2, so even an
// untouched form changes that field from 1 to 2. The data type goes through unchanged.
TEST_F(Sharp450OptionForms, NonPluMeaningListStandsForTwoAsQuantity) {
    SetRows(Prg("tEcrPrgSharp450NonPLU"), {{{"Number", "1"}, {"Meaning Field 2", "1"}, {"Data Type", "2"}}});
    auto* f = Open<TfrmEcrPrgSharp450NonPLU>("tEcrPrgSharp450NonPLU");
    EXPECT_EQ(f->cbxMeaning->currentText(), "Quantity");
    EXPECT_EQ(f->cbxDataType->currentText(), "EAN13");
    f->btnOKClick(f->btnOK);
    EXPECT_EQ(Rows(prg->OpenPrgTable(), {"Meaning Field 2", "Data Type"}), std::vector<std::string>{"2|2"});
}

TEST_F(Sharp450OptionForms, SaleListFormAddsRemovesAndStoresItems) {
    SetRows(Prg("tEcrPrgSharp450PLU"), {{{"PLU Code", "42"}, {"Descriptor", "COFFEE"}, {"Price", "1.25"}},
                                        {{"PLU Code", "43"}, {"Descriptor", "TEA"}, {"Price", "2"}}});
    // The items of a sale list sit in one bytes field, so the row is built by hand with
    // Sharp450ListText, the counterpart of Sharp450ListItems used for reading back below.
    TTable& lists = Prg("tEcrPrgSharp450PLUSale").OpenPrgTable();
    lists.Append();
    lists.FieldByName("List Num").SetAsInteger(1);
    lists.FieldByName("List Items").SetAsBytes(Sharp450ListText({{"42", "COFFEE", "$1.25", "$0.99"}}));
    lists.Post();
    auto* f = Open<TfrmEcrPrgSharp450PLUSale>("tEcrPrgSharp450PLUSale");
    ASSERT_NE(f->ItemTable(), nullptr);
    EXPECT_EQ(f->grdItems->rowCount(), 1);
    EXPECT_EQ(f->grdItems->item(0, 3)->text(), "$0.99");
    EXPECT_EQ(f->grdItems->horizontalHeaderItem(0)->text(), "PLU Number");
    EXPECT_EQ(f->rgpSearchBy->Item(0), "PLU Code");

    // The three boxes are scripted in the order the steps below raise them: a listed PLU, a price
    // that is not a number, and a search without a match.
    ScriptedMessages boxes;
    boxes.Expect("This PLU is already in the sale list.");
    boxes.Expect("You have not entered a valid sale price.");
    boxes.Expect("Item not found");
    f->ItemTable()->First();
    f->edtSalePrice->setText("0.5");
    f->btnAddClick(); // 42 is listed
    f->ItemTable()->Next();
    f->edtSalePrice->setText("abc");
    f->btnAddClick();
    // Same PLU 43, now with a valid price: it is added as the second row, the price is shown as
    // $1.50, and the price edit is emptied for the next item.
    f->edtSalePrice->setText("1.5");
    f->btnAddClick();
    EXPECT_EQ(f->grdItems->rowCount(), 2);
    EXPECT_EQ(f->grdItems->item(1, 0)->text(), "43");
    EXPECT_EQ(f->grdItems->item(1, 3)->text(), "$1.50");
    EXPECT_TRUE(f->edtSalePrice->text().isEmpty());
    f->edtSearchValue->setText("9");
    f->btnSearchClick();
    EXPECT_TRUE(boxes.AllAnswered());

    f->btnOKClick(f->btnOK);
    TTable& t = Prg("tEcrPrgSharp450PLUSale").OpenPrgTable();
    // Reading the stored bytes back shows that the added item also took its regular price, 2, from
    // the PLU table and kept it as $2.00.
    const auto items = Sharp450ListItems(t.FieldByName("List Items").AsBytes());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].regPrice, "$2.00");
    EXPECT_EQ(Sharp450ListLines(t.FieldByName("List Items").AsBytes()).size(), 9u);
}

TEST_F(Sharp450OptionForms, FunctionKeyListAndKeyForms) {
    SetRows(Prg("tEcrPrgSharp450FunctionKey"),
            FunctionKeyRows({{1, "001250000325C0"}})); // %1: 12.5, 3.25, item entry and minus
    auto* list = Open<TfrmEcrPrgSharp450FunctionKey>("tEcrPrgSharp450FunctionKey");
    // The table has 40 keys but the list offers only 31, so a list position must not be taken for
    // a key number.
    EXPECT_EQ(list->lbxFctnKeys->count(), 31);
    EXPECT_EQ(list->lbxFctnKeys->item(0)->text(), "%1");
    EXPECT_FALSE(list->btnOK->isVisible());

    ASSERT_TRUE(table->Locate("Key Number", {1}));
    // The key form edits the row the table stands on, so Locate comes first. It is never shown
    // here, so FormActivate is called by hand to load the options into the controls.
    std::unique_ptr<TfrmEcrPrgSharp450FunctionKeyForm> percent(CreateSharp450KeyForm(1, table, source.get()));
    percent->FormActivate();
    EXPECT_EQ(percent->edtRate->text(), "12.5");
    EXPECT_EQ(percent->edtHalo->text(), "3.25");
    EXPECT_EQ(percent->cbxEntryType->currentText(), "Item %");
    EXPECT_EQ(percent->cbxSign->currentText(), "-");
    percent->edtRate->setText("7");
    percent->chkTax[0]->setChecked(true);
    percent->btnOKClick(percent->btnOK);
    // The options read as six digits of rate, six of HALO, both in hundredths, and two hex digits
    // of flags. 12.5 was 001250 and 7 becomes 000700; HALO stays 000325; ticking the first tax box
    // sets bit 0, turning C0 into C1.
    EXPECT_EQ(table->FieldByName("Options").AsBytes(), "000700000325C1");
    // The form is destroyed before the table moves to another key, since it works on that same
    // table and source.
    percent.reset();

    ASSERT_TRUE(table->Locate("Key Number", {17}));
    std::unique_ptr<TfrmEcrPrgSharp450FunctionKeyForm> tender(CreateSharp450KeyForm(17, table, source.get()));
    tender->FormActivate();
    EXPECT_TRUE(tender->cbxDrawer->isChecked()); // bit 1 clear
    EXPECT_TRUE(tender->cbxChangeDue->isChecked());
    tender->cbxDrawer->setChecked(false);
    tender->edtHalo->setText("12");
    tender->btnOKClick(tender->btnOK);
    // HALO 12 fills the first two characters. The drawer box is inverted, ticked while its bit is
    // clear, so unticking it sets bit 1 and gives 02; the tax characters stay zero.
    EXPECT_EQ(table->FieldByName("Options").AsBytes().substr(0, 8), "12020000");
    // Some keys have no options form; the factory then returns null, which callers must check.
    EXPECT_EQ(CreateSharp450KeyForm(21, table, source.get()), nullptr);
}

// A key form's edits take what the key's options hold in the register's
// record: a third HALO digit of a tender key is not taken, a rate with more
// decimals than the record holds is refused at OK with its range, and the
// options stay as they were.
TEST_F(Sharp450OptionForms, KeyFormEditsRefuseWhatTheRecordCannotHold) {
    SetRows(Prg("tEcrPrgSharp450FunctionKey"), FunctionKeyRows({{1, "001250000325C0"}, {17, "12020000"}}));
    Open<TfrmEcrPrgSharp450FunctionKey>("tEcrPrgSharp450FunctionKey");

    ASSERT_TRUE(table->Locate("Key Number", {17}));
    std::unique_ptr<TfrmEcrPrgSharp450FunctionKeyForm> tender(CreateSharp450KeyForm(17, table, source.get()));
    tender->FormActivate();
    tender->edtHalo->selectAll();
    // keyClicks sends real key events, so the typing check of the edit runs and drops the third
    // digit. setText, used for the rate below, bypasses that check.
    QTest::keyClicks(tender->edtHalo, "123");
    EXPECT_EQ(tender->edtHalo->text(), "12");
    tender.reset();

    ASSERT_TRUE(table->Locate("Key Number", {1}));
    std::unique_ptr<TfrmEcrPrgSharp450FunctionKeyForm> percent(CreateSharp450KeyForm(1, table, source.get()));
    percent->FormActivate();
    percent->edtRate->setText("12.345"); // pasted past the typing check
    {
        ScriptedMessages msgs;
        // Six digits of hundredths hold at most 9999.99, which is where this range comes from;
        // 12.345 would need a third decimal.
        msgs.Expect("Rate: The number must be between 0.00 and 9999.99, with at most 2 decimals.");
        percent->btnOKClick(percent->btnOK);
        EXPECT_TRUE(msgs.AllAnswered());
    }
    EXPECT_EQ(table->FieldByName("Options").AsBytes(), "001250000325C0");
}

// A key form stores what it shows over the options it read: bits and
// characters none of its controls shows come back as the register sent them.
TEST_F(Sharp450OptionForms, AKeyFormKeepsWhatItDoesNotShow) {
    SetRows(Prg("tEcrPrgSharp450FunctionKey"),
            FunctionKeyRows({{1, "001250000325A2"},     // flag byte A bit 5 set
                             {17, "9906F8F2345678"}})); // flag byte T bit 2, tax bits 4-7, characters 6 to 13
    Open<TfrmEcrPrgSharp450FunctionKey>("tEcrPrgSharp450FunctionKey");

    ASSERT_TRUE(table->Locate("Key Number", {1}));
    std::unique_ptr<TfrmEcrPrgSharp450FunctionKeyForm> percent(CreateSharp450KeyForm(1, table, source.get()));
    percent->FormActivate();
    percent->btnOKClick(percent->btnOK);
    EXPECT_EQ(table->FieldByName("Options").AsBytes(), "001250000325A2");
    percent.reset();

    ASSERT_TRUE(table->Locate("Key Number", {17}));
    std::unique_ptr<TfrmEcrPrgSharp450FunctionKeyForm> tender(CreateSharp450KeyForm(17, table, source.get()));
    tender->FormActivate();
    // Flags 06 have bits 1 and 2 set; ticking the drawer clears bit 1 and leaves 04. The first tax
    // box adds bit 0 to F8, giving F9. HALO 99 and everything from character 6 on stay as read.
    tender->cbxDrawer->setChecked(true); // bit 1 clears
    tender->chkTax[0]->setChecked(true);
    tender->btnOKClick(tender->btnOK);
    EXPECT_EQ(table->FieldByName("Options").AsBytes(), "9904F9F2345678");
}

// Each kind of key form, opened and closed with OK unchanged, stores the
// options as the key held them: characters past the key's fields and flag
// bits the form does not show are kept.
TEST_F(Sharp450OptionForms, KeyFormsKeepWhatTheyDoNotShow) {
    struct Case {
        int key;
        std::string held;
    };
    // Built by length, since a string literal would end at its first NUL. Appended to eight
    // characters it makes the full fourteen, and the std::string comparison below covers the NULs
    // too.
    const std::string unsent(6, '\0');
    const Case cases[] = {
        {1, "001250000325E0"},     // Percent: flag bit 5
        {5, "0015001222ABCD"},     // Discount: flag bit 5, characters 10-13
        {9, "00012345678901"},     // Conversion: characters 8-13
        {12, "05123456789012"},    // RA/PO: characters 2-13
        {17, "1207F534" + unsent}, // Tender: tender bit 2, tax bits 4-7, characters 6-7
        {31, "4507F534" + unsent}, // Tender without HALO: characters 0-1 too
        {34, "12345678901234"},    // CID: characters 10-13
        {35, "12345678901234"},    // CA/CHK: characters 8-13
    };
    std::vector<TFieldValues> rows;
    for (int k = 1; k <= 40; ++k)
        rows.push_back({{"Key Number", std::to_string(k)}, {"Options", "00000000000000"}});
    for (const Case& c : cases)
        rows[static_cast<std::size_t>(c.key - 1)][1].second = c.held;
    SetRows(Prg("tEcrPrgSharp450FunctionKey"), rows);
    Open<TfrmEcrPrgSharp450FunctionKey>("tEcrPrgSharp450FunctionKey");
    // Each form lives for one pass only, so it is gone before the next Locate moves the table. A
    // failed ASSERT ends the whole test, not just this case, and the trace adds the key number to
    // any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(table->Locate("Key Number", {c.key}));
        std::unique_ptr<TfrmEcrPrgSharp450FunctionKeyForm> form(
            CreateSharp450KeyForm(c.key, table, source.get()));
        ASSERT_TRUE(form);
        form->FormActivate();
        form->btnOKClick(form->btnOK);
        EXPECT_EQ(table->FieldByName("Options").AsBytes(), c.held);
    }
}

// The editor counts what each report costs against a budget of 70 and refuses wrong ranges before
// anything is taken from it.
TEST_F(Sharp450OptionForms, StackReportEditorKeepsTheBudget) {
    SetRows(Prg("tEcrPrgSharp450StackReport"), {{}});
    auto* f = Open<TFrmEcrPrgSharp450StackReport>("tEcrPrgSharp450StackReport");
    EXPECT_EQ(f->lblMem->text(), "Memory Left: 70");
    ScriptedMessages boxes;
    boxes.Expect("You must select a report before you can add this item.");
    boxes.Expect("This report can not take a range.");
    boxes.Expect("Invalid range data.");
    // No report is chosen yet, so this add meets the first box. Department then refuses any range,
    // and PLU refuses 500 to 500, as the end must lie above the beginning.
    f->btnAddClick();
    f->cbxReport->setCurrentText("Department");
    f->edtBeginRange->setText("1");
    f->edtEndRange->setText("5");
    f->btnAddClick();
    f->cbxReport->setCurrentText("PLU");
    EXPECT_FALSE(f->edtBeginRange->isHidden());
    f->edtBeginRange->setText("500");
    f->edtEndRange->setText("500");
    f->btnAddClick();
    f->edtBeginRange->setText("1");
    f->btnAddClick();
    // PLU with a range costs 8, so 70 falls to 62; General, without a range, costs 1 and leaves
    // 61. The refused adds cost nothing.
    EXPECT_EQ(f->lblMem->text(), "Memory Left: 62");
    f->cbxReport->setCurrentText("General");
    f->btnAddClick();
    EXPECT_EQ(f->MemoryLeft, 61);
    EXPECT_TRUE(boxes.AllAnswered());
    // Row 1 is General, the second item added; deleting it gives its 1 back.
    f->grdItems->setCurrentCell(1, 0);
    f->grdItems->selectRow(1);
    f->btnDeleteClick();
    EXPECT_EQ(f->MemoryLeft, 62);
    f->btnOKClick(f->btnOK);
    // F620, then 000001 and 000500 for the range, make 16 hex characters, or 8 bytes, the same 8
    // the budget lost. FF follows directly, so the deleted item has left no trace.
    EXPECT_EQ(prg->OpenPrgTable().FieldByName("Data").AsBytes().substr(0, 18), "F620000001000500FF");
}

TEST_F(Sharp450OptionForms, TaxBreaksMustRiseWithoutGaps) {
    SetRows(Prg("tEcrPrgSharp450TaxTable"), {{{"Number", "1"},
                                              {"Type", "2"},
                                              {"Initial Tax", "0.05"},
                                              {"Pitch 1", "0.10"},
                                              {"Pitch 2", "0.40"},
                                              {"Pitch 4", "0.45"}}});
    auto* f = Open<TfrmEcrPrgSharp450TaxTable>("tEcrPrgSharp450TaxTable");
    EXPECT_EQ(f->grdBreaks->rowCount(), 72);
    // Grid row 0 is break 1 and shows the tax reached there: the initial 0.05 plus one cent.
    EXPECT_EQ(f->grdBreaks->item(0, 0)->text(), "$0.06");
    EXPECT_EQ(f->grdBreaks->item(1, 1)->text(), "$0.40");
    ScriptedMessages boxes;
    boxes.Expect("is not a valid currency value.");
    boxes.Expect("Amount must be greater than the previous amount and less than the next amount.");
    // The stored row leaves pitch 3 out, so the gap is filled directly, past the checks of
    // SetBreak. The new value must then stay between 0.40 and 0.45: 0.50 is refused and 0.42 fits.
    f->Breaks[3] = 0.41;
    EXPECT_FALSE(f->SetBreak(3, "x1"));
    EXPECT_FALSE(f->SetBreak(3, "0.50"));
    EXPECT_TRUE(f->SetBreak(3, "0.42"));
    EXPECT_TRUE(boxes.AllAnswered());
    f->cbxType->setCurrentIndex(0);
    EXPECT_FALSE(f->grdBreaks->isVisible());
    f->btnOKClick(f->btnOK);
    // With type 0 the table has no use for breaks, so OK stores zeros for the initial tax and the
    // pitches, including the 0.42 just accepted.
    EXPECT_EQ(Rows(prg->OpenPrgTable(), {"Type", "Initial Tax", "Pitch 1", "Pitch 3"}),
              std::vector<std::string>{"0|0|0|0"});
}

TEST_F(Sharp450OptionForms, TaxBreaksHoldTheirStepsAndSaveAboveTheRowsTheyReplace) {
    SetRows(Prg("tEcrPrgSharp450TaxTable"), {{{"Number", "1"},
                                              {"Type", "2"},
                                              {"Cycle", "1"},
                                              {"Lower Limit", "0.10"},
                                              {"Pitch 1", "0.15"},
                                              {"Pitch 2", "0.29"},
                                              {"Pitch 3", "0.43"}}});
    auto* f = Open<TfrmEcrPrgSharp450TaxTable>("tEcrPrgSharp450TaxTable");
    {
        ScriptedMessages boxes;
        // A break may lie at most 0.99 above the one before it: after 0.43 the top is 1.42, and
        // pitch 1 counts from the lower limit, 0.10 to 1.09.
        boxes.Expect("Pitch 4: The number must be 0 or between 0.43 and 1.42.");

        boxes.Expect("Pitch 1: The number must be 0 or between 0.10 and 1.09.");
        boxes.Expect("Pitch 3: The number must be 0 or between 1.10 and 2.09.");
        f->grdBreaks->item(3, 1)->setText("1.50"); // refused: the cell shows the break again
        EXPECT_DOUBLE_EQ(f->Breaks[4], 0);
        ui::test::ShowAndShoot(f, "TaxBreak_450Refused");
        EXPECT_FALSE(f->SetBreak(1, "0.05"));
        f->Breaks[3] = 2.2; // the break after it would step more than 0.99
        // Changing a break also rechecks the one after it. 1.10 would leave a step of 1.10 up to
        // 2.2, so the message names pitch 3 and not the pitch being edited.
        EXPECT_FALSE(f->SetBreak(2, "1.10"));
        EXPECT_TRUE(boxes.AllAnswered());
        f->Breaks[3] = 0.43;
    }
    ScriptedMessages none;
    // Raised from the top down, each value stays below the next one. Starting with break 1 would
    // put 0.30 above the 0.29 still held by break 2.
    EXPECT_TRUE(f->SetBreak(3, "0.50"));
    EXPECT_TRUE(f->SetBreak(2, "0.40"));
    EXPECT_TRUE(f->SetBreak(1, "0.30"));
    // The new pitch 1, 0.30, is above the old pitch 2, 0.29, so comparing fields with stored ones
    // midway through the save would refuse good values. The script expects no box, and none may
    // appear.
    f->btnOKClick(f->btnOK);
    EXPECT_TRUE(none.Seen().empty());
    EXPECT_EQ(Rows(prg->OpenPrgTable(), {"Pitch 1", "Pitch 2", "Pitch 3", "Pitch 4"}),
              std::vector<std::string>{"0.3|0.4|0.5|0"});
}

} // namespace
} // namespace ecr::test
