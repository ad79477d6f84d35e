// The 700 keyboard overlay form: the function list, the table's keys in the
// editor's order with the printer places and back, and a whole run of the
// editor from the Keyboard button on either paper size.
#include "core/forms/NewPEP.h"
#include "core/framework/EcrForms.h"
#include "core/objects/Streamable.h"
#include "models/sharp700/EcrPrgSharp700KeyboardDm.h"
#include "models/sharp700/Sharp700Catalogue.h"
#include "models/sharp700/forms/EcrPrgSharp700KeyboardFm.h"
#include "models/sharp700/forms/Sharp700Forms.h"
#include "platform/base/Ansi.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/KeyboardTestSupport.h"
#include "tests/models/sharp700/Sharp700TestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ecr {
namespace {

using test::ExpectKeyCells;
using test::WhenEditorOpens;

using test::Sharp700Test;

class KeyboardFormTest : public Sharp700Test {
protected:
    void SetUp() override {
        Sharp700Test::SetUp();
        RegisterSharp700Forms();
        model = std::make_unique<tEcrSharp700>();
    }
    void TearDown() override {
        delete form.data();
        source.reset();
        model.reset();
        Sharp700Test::TearDown();
    }
    TTable& Table() {
        if (!table) {
            table = &model->FindPrgByClass("tEcrPrgSharp700Keyboard")->OpenPrgTable();
            source = std::make_unique<TDataSource>(table);
        }
        return *table;
    }
    void Go(int key) { ASSERT_TRUE(Table().Locate("Key Num", {TVariant(key)})); }
    void SetRow(int key, int code, const char* title = nullptr) {
        Go(key);
        table->Edit();
        table->FieldByName("Key Code 1").SetAsInteger(code);
        if (title)
            table->FieldByName("Title").SetAsString(title);
        table->Post();
    }
    // Adds key positions up to `count` (the register's 142).
    void Rows(int count) {
        for (int key = Table().RecordCount() + 1; key <= count; ++key) {
            table->Append();
            table->FieldByName("Key Num").SetAsInteger(key);
            table->FieldByName("Key Code 1").SetAsInteger(0);
            table->FieldByName("Color").SetAsInteger(0xFFFFFF);
            table->FieldByName("FontName").SetAsString("Arial");
            table->FieldByName("FontSize").SetAsInteger(8);
            table->Post();
        }
    }
    void Open() {
        Table();
        form = TFrmEcrPrgMnt::CreateMnt<TfrmEcrPrgSharp700Keyboard>(nullptr, nullptr, table, source.get());
        form->show();
        QApplication::processEvents();
    }
    std::unique_ptr<tEcrSharp700> model;
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    QPointer<TfrmEcrPrgSharp700Keyboard> form;
};

TEST_F(KeyboardFormTest, FunctionListIsSortedWithInhibitInItsPlace) {
    TSharp700Functions functions;
    const TFunctionList& list = functions.List();
    ASSERT_EQ(list.size(), 246u + 142u + 1u);
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(AnsiCompareText(list[i - 1].Text, list[i].Text), 0) << list[i].Text;
    struct Case {
        int code;
        const char* title;
    };
    const Case cases[] = {
        {0x100, "0 Key"},        {0x109, "9 Key"},       {0xED, "000 Key"},    {0x1304, "L5"},
        {0x1405, "P6"},          {0x1503, "TAX4 SHIFT"}, {0x6202, "GD3SFT"},   {0x1A05, "%5"},
        {0x6303, "GDSC%3"},      {0x2302, "AUTO 2"},     {0x2319, "AUTO 25"},  {0xA05, "CASH5"},
        {0x1E09, "CH9"},         {0x3403, "EAT IN3"},    {0x4E05, "MSG5"},     {0x4D32, "PLU MENU50"},
        {0x6704, "MACRO4"},      {0x690A, "CAPTURE10"},  {0x6A00, "FNC MENU"}, {1, "Direct Key 1"},
        {142, "Direct Key 142"}, {0xFFFF, "INHIBIT"}};
    for (const Case& c : cases) {
        const int i = functions.FindFunction(c.code);
        ASSERT_GE(i, 0);
        EXPECT_EQ(list[static_cast<size_t>(i)].Text, c.title) << std::hex << c.code;
    }
    EXPECT_EQ(list[static_cast<size_t>(functions.InhibitIndex())].Text, "INHIBIT");
    // A code of no function: the last of the sorted list.
    EXPECT_EQ(functions.FindFunction(0x7777), static_cast<int>(list.size()) - 1);
}

// Each column of nine from the bottom of the table, the printer places at the
// top of the first two columns; the blank table's 141 rows leave one blank place.
TEST_F(KeyboardFormTest, KeysInTheEditorsOrderAndBack) {
    SetRow(1, 0x300);          // bottom of the first column
    SetRow(9, 0x900, "GO");    // bottom of the second column, below "Journal"
    SetRow(16, 0x500, "\x01"); // top of the second column but the printer place
    SetRow(17, 0x7777);        // no function: the list's last, "WASTE"
    TSharp700KeyboardEdit edit;
    edit.LoadFrom(Table());
    const TKeyList& keys = edit.Keys();
    ASSERT_EQ(keys.size(), 144u);
    ExpectKeyCells(keys, {{8, "CLEAR", "CLEAR"},
                          {0, "Receipt", ""},
                          {9, "Journal", ""},
                          {17, "ENTER", "GO"},
                          {10, "SUBTOTAL", ""},
                          {26, "WASTE", "WASTE"}});
    EXPECT_EQ(keys[0].Object->Color, 0xFFFFFF);
    EXPECT_EQ(keys[0].Object->Type, ktSingle);
    EXPECT_EQ(keys[135].Object->Type, ktNone); // the blank place after row 141
    const TButtonProps& fresh = *keys[7].Object;
    EXPECT_EQ(fresh.Type, ktSingle);
    EXPECT_EQ(fresh.Color, 0xFFFFFF);
    EXPECT_EQ(fresh.Font.Name, "Arial");
    EXPECT_EQ(fresh.Font.Size, 8);
    EXPECT_EQ(fresh.Font.Charset, 0);

    keys[17].Object->Font.Bold = true;
    keys[10].Object->Title.clear();
    edit.StoreTo(Table());
    Go(9);
    EXPECT_EQ(table->FieldByName("Title").AsString(), "GO");
    EXPECT_TRUE(table->FieldByName("FontBold").AsBoolean());
    Go(16);
    EXPECT_EQ(table->FieldByName("Title").AsString(), "\x01");
    EXPECT_EQ(table->FieldByName("Key Code 1").AsInteger(), 0x500);
    Go(1);
    EXPECT_EQ(table->FieldByName("Title").AsString(), "CLEAR");
    EXPECT_EQ(table->FieldByName("Key Code 1").AsInteger(), 0x300);
    Go(17);
    // Shown as the sorted list's last function and stored as it.
    EXPECT_EQ(table->FieldByName("Key Code 1").AsInteger(), edit.Functions().List().back().Object->KeyNumber);
    EXPECT_EQ(table->FieldByName("Title").AsString(), edit.Functions().List().back().Text);
    EXPECT_EQ(Table().RecordCount(), 141);
}

TEST_F(KeyboardFormTest, FormControls) {
    Open();
    EXPECT_EQ(form->windowTitle(), "Keyboard Overlay");
    ASSERT_EQ(form->findChild<TRadioGroup*>("rgSize"), form->rgSize);
    EXPECT_EQ(form->rgSize->title(), "Size of Paper");
    ASSERT_EQ(form->rgSize->Count(), 2);
    EXPECT_EQ(form->rgSize->Item(0), "2 - 8 1/2 x 11 Sheets  ( Letter )");
    EXPECT_EQ(form->rgSize->Item(1), "1 - 8 1/2 x 14 Sheet  ( Legal )");
    EXPECT_EQ(form->rgSize->ItemIndex(), 0);
    ASSERT_EQ(form->findChild<QPushButton*>("btnKeyBoard"), form->btnKeyBoard);
    EXPECT_EQ(form->btnKeyBoard->text(), "Keyboard");
    // OK only closes; the table stays as it is.
    form->btnOK->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_EQ(table->State(), dsBrowse);
}

// Letter: two key areas of 10 and 6 columns; Legal: one of 16. The edited
// layout is stored, the printer places are not.
TEST_F(KeyboardFormTest, KeyboardButtonRunsTheEditorOnThePaperSize) {
    struct Case {
        int paper;
        std::vector<int> cols;
    };
    const Case cases[] = {{0, {10, 6}}, {1, {16}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        Rows(142);
        SetRow(1, 0x300, "CLEAR");
        Open();
        form->rgSize->SetItemIndex(c.paper);
        bool ran = false;
        WhenEditorOpens([&](TKeyboard* editor) {
            ran = true;
            TKeyboardLayout& layout = editor->Layout();
            ASSERT_EQ(layout.FieldCount(), static_cast<int>(c.cols.size()));
            for (size_t f = 0; f < c.cols.size(); ++f) {
                EXPECT_EQ(layout.Field(static_cast<int>(f)).Cols, c.cols[f]);
                EXPECT_EQ(layout.Field(static_cast<int>(f)).Rows, 9);
            }
            TPepKey* receipt = layout.KeyAt(0, 0, 0);
            TPepKey* first = layout.KeyAt(0, 0, 8);
            ASSERT_NE(receipt, nullptr);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->Props.Title, "CLEAR");
            first->Props.Title = "TOTAL";
            // Position 2 left empty.
            layout.RemoveKey(layout.KeyAt(0, 0, 7));
        });
        form->btnKeyBoard->click();
        ASSERT_TRUE(ran);
        EXPECT_EQ(table->RecordCount(), 142);
        Go(1);
        EXPECT_EQ(table->FieldByName("Title").AsString(), "TOTAL");
        EXPECT_EQ(table->FieldByName("Key Code 1").AsInteger(), 0x300);
        Go(2);
        EXPECT_EQ(table->FieldByName("Key Code 1").AsInteger(), 0xFFFF); // no function: INHIBIT
        EXPECT_EQ(table->FieldByName("BtnType").AsInteger(), ktNone);
        // Key code 0 is no function's: the key shows the list's last and keeps its code.
        TSharp700Functions functions;
        Go(9);
        EXPECT_EQ(table->FieldByName("Title").AsString(), functions.List().back().Text);
        EXPECT_EQ(table->FieldByName("Key Code 1").AsInteger(), functions.List().back().Object->KeyNumber);
        delete form.data();
    }
}

// The item tables' grid is the 3300's, found by its name once the 700's forms are in.
TEST_F(KeyboardFormTest, ItemTablesFindTheirGrid) {
    for (const char* cls : {"tEcrPrgSharp700PLU", "tEcrPrgSharp700PLUAppend", "tEcrPrgSharp700DynUpc"}) {
        const TSharp600PrgSpec* spec = FindSharp700PrgSpec(cls);
        ASSERT_NE(spec, nullptr) << cls;
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(spec->formClass)) << cls;
    }
}

// On a 700 item table, which lacks the stamps and key texts, the grid adds,
// posts and checks rows with the fields there are.
TEST_F(KeyboardFormTest, TheGridWorksOnTheFieldsOfA700Table) {
    std::unique_ptr<TObject> obj = FindStreamableClass("tEcrPrgSharp700PLU")->CreateInstance();
    model->AddPrg(std::unique_ptr<tEcrPrg>(dynamic_cast<tEcrPrg*>(obj.release())));
    tEcrPrg* prg = model->FindPrgByClass("tEcrPrgSharp700PLU");
    ASSERT_NE(prg, nullptr);
    TTable& plu = prg->OpenPrgTable();
    TDataSource pluSource(&plu);
    TEcrPrgMntContext context;
    context.Prg = prg;
    context.Table = &plu;
    context.Source = &pluSource;
    std::unique_ptr<ui::FormHandle> grid =
        ui::FormRegistry::Instance().Create(prg->GetFormClass(), &context, nullptr);
    auto* form = dynamic_cast<TFrmEcrPrgMnt*>(grid->Object());
    ASSERT_NE(form, nullptr);
    form->show();
    form->FormActivate();
    if (plu.State() != dsBrowse)
        plu.Cancel();
    plu.Append();
    EXPECT_EQ(plu.FieldByName("Price Name 1").AsString(), "PLU00000");
    EXPECT_EQ(plu.FieldByName("Department").AsInteger(), 1);
    EXPECT_TRUE(plu.FieldByName("Zero Price 1").AsBoolean());
    plu.FieldByName("PLU Num").SetAsInteger(5);
    plu.Post();
    EXPECT_EQ(plu.RecordCount(), 1);
}

} // namespace
} // namespace ecr
