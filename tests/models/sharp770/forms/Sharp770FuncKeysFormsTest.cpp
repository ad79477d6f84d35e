// The 770's function-key forms: the option characters each kind form writes
// and reads back, the fill of the characters it leaves, and the key list with
// its data module.
#include "core/framework/EcrForms.h"
#include "models/sharp770/Sharp770Keys.h"
#include "models/sharp770/forms/EcrPrgSharp770FuncKeysFm.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "tests/models/sharp770/forms/Sharp770PrintFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace ecr {
namespace {

class FuncKeys770FormsTest : public test::Sharp770FormsTest {
protected:
    void SetUp() override {
        Sharp770FormsTest::SetUp();
        prg = &Prg("tEcrPrgSharp770FuncKeys");
        TTable& t = prg->OpenPrgTable();
        t.EmptyTable();
        t.Append();
        t.FieldByName("Key Number").SetAsInteger(1);
        t.Post();
        t.First();
        source = std::make_unique<TDataSource>(&t);
    }
    void TearDown() override {
        form.reset();
        source.reset();
        Sharp770FormsTest::TearDown();
    }
    template <class Form> Form& Open(const std::string& options = {}) {
        TTable& t = *prg->Table();
        t.First();
        t.Edit();
        if (!options.empty())
            t.FieldByName("Options").SetAsBytes(options);
        auto* f = TFrmEcrPrgMnt::CreateMnt<Form>(nullptr, nullptr, &t, source.get());
        form.reset(f);
        f->show();
        f->FormActivate();
        QApplication::processEvents();
        return *f;
    }
    QLineEdit* Edit(const char* name) { return form->findChild<QLineEdit*>(name); }
    QCheckBox* Check(const char* name) { return form->findChild<QCheckBox*>(name); }
    QComboBox* List(const char* name) { return form->findChild<QComboBox*>(name); }
    std::string Saved() {
        form->Save();
        return prg->Table()->FieldByName("Options").AsBytes();
    }

    tEcrPrg* prg = nullptr;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<TFrmEcrPrgSharp770FuncKey> form;
};

TEST_F(FuncKeys770FormsTest, PercentRateAndHaloInHundredths) {
    Open<TFrmEcrPrgSharp770FuncKeyPercent>();
    ASSERT_NE(Edit("Edit20"), nullptr);
    Edit("edtRate")->setText("12.5");
    Edit("edtHalo")->setText("10");
    std::string saved = Saved();
    ASSERT_EQ(saved.size(), 136u);
    EXPECT_EQ(saved.substr(0, 12), "001250001000");
    EXPECT_EQ(saved.substr(16), std::string(120, '0'));
    form->Load();
    EXPECT_EQ(Edit("edtRate")->text().toStdString(), "12.5");
    EXPECT_EQ(Edit("edtHalo")->text().toStdString(), "10");
    Edit("edtRate")->setText("12.349"); // cut, not rounded
    EXPECT_EQ(Saved().substr(0, 6), "001234");
    Edit("edtRate")->setText("x");
    EXPECT_THROW(form->Save(), EConvertError);
}

TEST_F(FuncKeys770FormsTest, ConversionRateInTenThousandths) {
    Open<TfrmEcrPrgSharp770FuncKeyConversion>();
    for (const auto& [typed, digits] : {std::pair{"1.5", "00015000"}, std::pair{"1.23456", "00012345"}}) {
        Edit("edtRate")->setText(typed);
        const std::string saved = Saved();
        EXPECT_EQ(saved.substr(0, 8), digits) << typed;
        EXPECT_EQ(saved.substr(8), std::string(128, '0'));
    }
}

TEST_F(FuncKeys770FormsTest, TenderBitsTextsAndKitchenPrinters) {
    Open<TfrmEcrPrgSharp770FuncKeyTender>();
    Edit("edtHalo")->setText("123"); // the edit takes two digits
    Check("cbxDrawer")->setChecked(true);
    Check("cbxBill")->setChecked(true);
    List("cbxGLU")->setCurrentIndex(1);
    List("cbxCAT")->setCurrentIndex(0);
    List("cbxCat2")->setCurrentIndex(0);
    List("cbxCat3")->setCurrentIndex(0);
    Edit("edtCAT2Type")->setText("AB");
    Edit("edtCAT3Type")->setText("");
    Edit("edtKP1")->setText("3");
    Edit("edtKP2")->setText("5");
    const std::string saved = Saved();
    EXPECT_EQ(saved.substr(0, 2), "12");
    EXPECT_EQ(saved.substr(2, 2), "82");
    EXPECT_EQ(saved.substr(6, 2), "20");
    EXPECT_EQ(saved.substr(10, 6), "414200");
    EXPECT_EQ(saved.substr(22, 2), "35");
    EXPECT_EQ(saved.substr(26), std::string(110, '\0'));
    form->Load();
    EXPECT_EQ(Edit("edtCAT2Type")->text().toStdString(), "AB");
    EXPECT_EQ(List("cbxGLU")->currentIndex(), 1);
    EXPECT_EQ(Edit("edtKP1")->text().toStdString(), "3");
    // The cash key has no change due; the employee charge neither the GC file nor GLU.
    form.reset();
    Open<TfrmEcrPrgSharp770FuncKeyCashTender>();
    EXPECT_EQ(Check("cbxChangeDue"), nullptr);
    form.reset();
    Open<TfrmEcrPrgSharp770FuncKeyEmplChg>();
    EXPECT_EQ(List("cbxGLU"), nullptr);
    EXPECT_EQ(Check("cbxClosedGC"), nullptr);
}

// A kind form writes its controls over what it read: the characters and
// bits no control shows stay as the register sent them.
TEST_F(FuncKeys770FormsTest, KindFormsWriteOnlyWhatTheyShow) {
    Open<TfrmEcrPrgSharp770FuncKeyEatIn>(std::string(136, '7'));
    EXPECT_TRUE(Check("chkTax3")->isChecked()); // 77: bits 0 to 2
    Check("chkTax1")->setChecked(false);
    Check("chkTax3")->setChecked(false);
    std::string expected(136, '7');
    expected.replace(4, 2, "72"); // bits 4 to 6 are no tax flags
    EXPECT_EQ(Saved(), expected);
    form.reset();
    Open<TfrmEcrPrgSharp770FuncKeyService>(std::string(136, '7'));
    EXPECT_EQ(Saved(), std::string(136, '7')) << "the byte at 4, shown nowhere, is kept too";
    // A value shorter than the area: the rest is the form's fill.
    form.reset();
    Open<TfrmEcrPrgSharp770FuncKeyEatIn>(std::string(6, '7'));
    expected = std::string(136, '\0');
    expected.replace(0, 6, "777777");
    EXPECT_EQ(Saved(), expected);
}

TEST_F(FuncKeys770FormsTest, CheckCashingReceiptsAndEmptyOptions) {
    Open<TfrmEcrPrgSharp770FuncKeyCaChkCatr>();
    EXPECT_EQ(Edit("edtReceipt")->text().toStdString(), "0");
    Edit("edtReceipt")->setText("4");
    EXPECT_EQ(Saved().substr(0, 2), "04");
    form->Load();
    EXPECT_EQ(Edit("edtReceipt")->text().toStdString(), "4");
}

// A number wider than its field cannot be typed: the edit takes the digits the
// register keeps, and the option image is written from them, never cut.
TEST_F(FuncKeys770FormsTest, ANumberWiderThanItsFieldCannotBeTyped) {
    Open<TfrmEcrPrgSharp770FuncKeyCaChkCatr>();
    Edit("edtReceipt")->setText("123");
    EXPECT_EQ(Edit("edtReceipt")->text().toStdString(), "1");
    EXPECT_EQ(Saved().substr(0, 2), "01");
}

// A group value without an item shows no selection and is written back as it was.
TEST_F(FuncKeys770FormsTest, ListWithoutItemKeepsItsValue) {
    Open<TfrmEcrPrgSharp770FuncKeyCaChkCatF>(std::string("C1") + std::string(134, '0'));
    EXPECT_EQ(List("cbsCat1Action")->currentIndex(), -1);
    EXPECT_TRUE(Check("cbxExpiration")->isChecked());
    EXPECT_EQ(Saved().substr(0, 2), "C1");
    form.reset();
    Open<TfrmEcrPrgSharp770FuncKeyGratuity>(std::string(1, '\0'));
    EXPECT_EQ(Edit("edtRate")->text().toStdString(), "0");
    EXPECT_FALSE(Check("chkTax1")->isChecked());
    EXPECT_EQ(List("cbxSign")->currentIndex(), 0);
}

TEST_F(FuncKeys770FormsTest, KeyListAndMaintenance) {
    TdmEcrPrgSharp770FuncKeys dm;
    EXPECT_EQ(dm.Keys().size(), 67u);
    EXPECT_EQ(dm.FindKey(23), nullptr);
    EXPECT_EQ(dm.FindKey(69)->Title, "Gratuity");
    EXPECT_EQ(dm.FindKey(69)->Name, "FunctionKey69");
    dm.SetTable(prg->Table(), source.get());
    {
        test::ScriptedMessages messages;
        messages.Expect("Unsupported Option");
        TFunctionKey unlisted("", 23);
        dm.FunctionKey1Maintain(&unlisted);
    }
    // Key 68 has no row yet: maintaining it makes one; OK stores the form's value.
    QTimer::singleShot(0, [] {
        auto* modal = qobject_cast<TFrmEcrPrgSharp770FuncKey*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->windowTitle().toStdString(), "Tip");
        modal->findChild<QLineEdit*>("edtRate")->setText("1.5");
        modal->findChild<QLineEdit*>("edtHALO")->setText("7");
        modal->btnOKClick(nullptr);
    });
    dm.FunctionKey1Maintain(dm.FindKey(68));
    EXPECT_EQ(PrgRows(*prg, {"Key Number"}), (std::vector<std::string>{"1", "68"}));
    TTable& t = *prg->Table();
    ASSERT_TRUE(t.Locate("Key Number", {TVariant(68)}));
    EXPECT_EQ(t.FieldByName("Options").AsBytes().substr(0, 10), "0001500700");
}

TEST_F(FuncKeys770FormsTest, ListFormShowsTheTitlesSorted) {
    TfrmEcrPrgSharp770FuncKeys list;
    EXPECT_EQ(list.lbxFctnKeys->count(), 67);
    EXPECT_FALSE(list.findChild<QPushButton*>("btnOK")->isVisibleTo(&list));
    EXPECT_EQ(list.lbxFctnKeys->item(0)->text().toStdString(), "%1");
}

} // namespace
} // namespace ecr
