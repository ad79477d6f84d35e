// The 770's record and single-record forms driven by their named controls:
// the direct key's panels by key type, the drop-down lists of the preset,
// server and combo meal forms, and the read-only grand totals.
#include "models/sharp770/forms/Sharp770DetailForms.h"
#include "core/forms/EcrPrgMntGrd.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/framework/EcrForms.h"
#include "core/objects/Streamable.h"
#include "models/sharp3300/forms/Sharp3300DeptsForms.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp770/forms/Sharp770PrintFixture.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::TFieldValues;

// Opens forms on the model's tables and keeps them, with their data sources, alive until the test
// ends.
class Detail770FormsTest : public test::Sharp770FormsTest {
protected:
    // Order matters: the forms are bound to the data sources and the sources to the model's
    // tables, so they are destroyed in that order before the base class takes the environment
    // down.
    void TearDown() override {
        forms.clear();
        sources.clear();
        Sharp770FormsTest::TearDown();
    }
    // The model's table (added for the classes no model lists) with these rows.
    tEcrPrg& Table(const std::string& cls, const std::vector<TFieldValues>& rows) {
        // A class the model does not list is created by name and handed over to the model, which
        // owns it from then on; a second call finds it there and only replaces the rows.
        if (!model->FindPrgByClass(cls)) {
            std::unique_ptr<TObject> obj = FindStreamableClass(cls)->CreateInstance();
            model->AddPrg(std::unique_ptr<tEcrPrg>(dynamic_cast<tEcrPrg*>(obj.release())));
        }
        tEcrPrg& prg = Prg(cls);
        SetRows(prg, rows);
        return prg;
    }
    // Creates the registered form on the table, shows it and returns it as F, or null when the
    // registered class is another one, hence the ASSERT_NE after each call. The program's table
    // must already exist, since Table() is read at once.
    template <class F> F* Open(tEcrPrg& prg, const std::string& formClass) {
        // Kept in the fixture because the form goes on using the source after this method returns;
        // the context itself lasts only for this call.
        sources.push_back(std::make_unique<TDataSource>(prg.Table()));
        TEcrPrgMntContext context;
        context.Prg = &prg;
        context.Table = prg.Table();
        context.Source = sources.back().get();
        forms.push_back(ui::FormRegistry::Instance().Create(formClass, &context, nullptr));
        F* form = qobject_cast<F*>(forms.back()->Object());
        if (form) {
            form->show();
            // Activation is called by hand so that it does not depend on the window system giving
            // the form focus; the pending events are then handled before the test looks at the
            // controls.
            form->FormActivate();
            QApplication::processEvents();
        }
        return form;
    }

    std::vector<std::unique_ptr<TDataSource>> sources;
    std::vector<std::unique_ptr<ui::FormHandle>> forms;
};

TEST_F(Detail770FormsTest, DirectKeyPanelsFollowTheKeyType) {
    // One row for each key type, so that stepping through the records shows each panel state: type
    // 0 has neither panel, 1 the department panel and 2 the PLU panel.
    tEcrPrg& prg =
        Table("tEcrPrgSharp770DirectKey", {{{"Number", "1"}, {"Key Pos", "1"}, {"Key Type", "0"}},
                                           {{"Number", "2"}, {"Key Pos", "2"}, {"Key Type", "1"}},
                                           {{"Number", "3"}, {"Key Pos", "3"}, {"Key Type", "2"}}});
    auto* form = Open<TFrmEcrPrgSharp770DirectKey>(prg, prg.GetDetailForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->cbxType->currentIndex(), 0);
    EXPECT_FALSE(form->cbxType->isEnabled());
    EXPECT_EQ(form->cbxType->toolTip().toStdString(), "You can not edit this key.");
    // isHidden asks for the panel's own state, which does not depend on whether its parents are on
    // screen.
    EXPECT_TRUE(form->pnlDept->isHidden());
    EXPECT_TRUE(form->pnlPLU->isHidden());
    // Moving on must refresh both the list and the panels, including enabling the list again after
    // the locked first record.
    form->NextButtonClick();
    EXPECT_EQ(form->cbxType->currentIndex(), 1);
    EXPECT_TRUE(form->cbxType->isEnabled());
    EXPECT_FALSE(form->pnlDept->isHidden());
    EXPECT_TRUE(form->pnlPLU->isHidden());
    form->NextButtonClick();
    EXPECT_EQ(form->cbxType->currentIndex(), 2);
    EXPECT_TRUE(form->pnlDept->isHidden());
    EXPECT_FALSE(form->pnlPLU->isHidden());
    ASSERT_NE(form->findChild<ui::TDBEdit*>("edtLevel10"), nullptr);
    // Choosing UNUSED disables the list at once; OK stores it.
    form->cbxType->setCurrentIndex(0);
    // The change handler is called explicitly because the selection was set from code, not picked
    // by a user.
    form->cbxTypeChange();
    EXPECT_FALSE(form->cbxType->isEnabled());
    form->btnOKClick(nullptr);
    // Only the third record, the one on display, changes from 2 to 0; the two passed on the way
    // keep their types.
    EXPECT_EQ(PrgRows(prg, {"Number", "Key Type"}), (std::vector<std::string>{"1|0", "2|1", "3|0"}));
}

TEST_F(Detail770FormsTest, PresetListsStoreTheirItems) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770Preset"); // the blank record
    // No rows are set here, so the table has to be opened first to give the form something to bind
    // to.
    prg.OpenPrgTable();
    auto* form = Open<TfrmEcrPrgSharp770Preset>(prg, prg.GetFormClass());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Notebook1->count(), 2);
    EXPECT_EQ(form->Notebook1->tabText(0).toStdString(), "Funciton Prohibit/Print Select/Report Skip");
    auto* tlog = form->findChild<QComboBox*>("cbxTLog");
    auto* shift = form->findChild<QComboBox*>("cbxShiftKey");
    ASSERT_NE(tlog, nullptr);
    ASSERT_NE(shift, nullptr);
    // A blank record holds False, which the two-item lists show as item 0; item 1 stands for True.
    EXPECT_EQ(tlog->currentIndex(), 0);
    EXPECT_EQ(shift->itemText(1).toStdString(), "Caps Lock");
    auto* noSale = form->findChild<ui::TDBCheckBox*>("chkNoSaleInREG");
    ASSERT_NE(noSale, nullptr);
    EXPECT_EQ(noSale->text().toStdString(), "No Sale In REG Mode");
    EXPECT_TRUE(noSale->isChecked()); // inverted in the image: a blank record has it on
    tlog->setCurrentIndex(-1);        // no selection counts as true
    shift->setCurrentIndex(1);
    form->btnOKClick(nullptr);
    // "TLog Full" is True through the missing selection and "Shift Key Action" through item 1,
    // while the untouched "EJ Full" remains False.
    EXPECT_EQ(PrgRows(prg, {"TLog Full", "Shift Key Action", "EJ Full"}),
              std::vector<std::string>{"True|True|False"});
}

TEST_F(Detail770FormsTest, ServerCompulsoryList) {
    // Unlike the True/False lists, this field stores the item's index as a number: 1 selects the
    // second item on opening, and choosing item 2 must store "2".
    tEcrPrg& prg = Table("tEcrPrgSharp770Server", {{{"Server Code", "1"}, {"Compulsory", "1"}}});
    auto* form = Open<TFrmEcrPrgSharp770Server>(prg, prg.GetDetailForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->cbxEnterCompulsory->currentIndex(), 1);
    // The code is hidden while typed on the record form as well, not just in the grid.
    EXPECT_EQ(form->findChild<ui::TDBEdit*>("edtSecretCode")->echoMode(), QLineEdit::Password);
    ASSERT_NE(form->findChild<ui::TDBEdit*>("edtGLU50"), nullptr);
    form->cbxEnterCompulsory->setCurrentIndex(2);
    form->btnOKClick(nullptr);
    EXPECT_EQ(PrgRows(prg, {"Compulsory"}), std::vector<std::string>{"2"});
}

TEST_F(Detail770FormsTest, ComboMealLists) {
    // Only "Modified" is given, so its list opens on item 1 while the entry condition, left unset,
    // opens on item 0.
    tEcrPrg& prg = Table("tEcrPrgSharp770ComboMealTbl", {{{"Table Number", "1"}, {"Modified", "True"}}});
    auto* form = Open<TFrmEcrPrgSharp770Combo>(prg, prg.GetDetailForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->cbModOut->currentIndex(), 1);
    EXPECT_EQ(form->cbCondEntry->currentIndex(), 0);
    ASSERT_NE(form->findChild<ui::TDBEdit*>("edtPLU09"), nullptr);
    ASSERT_NE(form->findChild<ui::TDBEdit*>("edtKpNo3"), nullptr);
    form->cbCondEntry->setCurrentIndex(1);
    // Choosing the item already selected must leave the value True, and item 0 for the chit
    // receipt must store False.
    form->cbModOut->setCurrentIndex(1);
    form->cbChitReceipt->setCurrentIndex(0);
    form->btnOKClick(nullptr);
    EXPECT_EQ(PrgRows(prg, {"Cond. Entry To Menu Item", "Modified", "Chit Receipt"}),
              std::vector<std::string>{"True|True|False"});
}

TEST_F(Detail770FormsTest, GrandTotalsAreReadOnly) {
    // A single-record form, so it is opened by GetFormClass, where the record forms behind a grid
    // use GetDetailForm.
    tEcrPrg& prg = Table("tEcrPrgSharp770GTCurnt", {{{"GT 1", "12.5"}}});
    auto* form = Open<TfrmEcrPrgSharp770GT>(prg, prg.GetFormClass());
    ASSERT_NE(form, nullptr);
    auto* gt1 = form->findChild<ui::TDBEdit*>("edtGT1");
    ASSERT_NE(gt1, nullptr);
    EXPECT_TRUE(gt1->isReadOnly());
    // Cancel puts the table into browse state; with no edit pending, OK has nothing to post, yet
    // must still report mrOk and leave the state as it is.
    prg.Table()->Cancel(); // browsing: OK only closes
    form->btnOKClick(nullptr);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(prg.Table()->State(), dsBrowse);
}

TEST_F(Detail770FormsTest, EveryFormOfTheCatalogueIsRegistered) {
    // Forms are looked up by name at run time, so a missing registration would not show when
    // compiling. This checks the names alone and creates no form.
    for (const char* name :
         {"TFrmEcrPrgSharp770Combo", "TfrmEcrPrgSharp770Preset", "TFrmEcrPrgSharp770Server",
          "TFrmEcrPrgSharp770ZCounts", "TFrmEcrPrgSharp770DirectKey", "TFrmEcrPrgSharp770Employee",
          "TfrmEcrPrgSharp770GT", "TFrmEcrPrgSharp770JobLocTbl"})
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(name)) << name;
}

// The 3300's department forms and PLU listing serve the 770's tables; the
// department form shows the third kitchen printer in place of the key colour.
TEST_F(Detail770FormsTest, TheDepartmentFormShowsTheThirdKitchenPrinter) {
    // Each class names three forms (main, detail and listing); the loop checks all nine lookups
    // and the message tells which class and name failed.
    for (const char* cls : {"tEcrPrgSharp3300Dept", "tEcrPrgSharp3300DeptAppend", "tEcrPrgSharp770PLU"}) {
        tEcrPrg& p = Prg(cls);
        for (const std::string& name : {p.GetFormClass(), p.GetDetailForm(), p.GetGrdRptForm()})
            EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(name)) << cls << " " << name;
    }
    tEcrPrg& prg = Table("tEcrPrgSharp3300Dept", {{{"Dept Num", "1"}, {"Output KP Num 3", "4"}}});
    auto* form = Open<TfrmEcrPrgSharp3300Dept>(prg, prg.GetDetailForm());
    ASSERT_NE(form, nullptr);
    // isVisible is meaningful here because Open has shown the form; the visible edit checked next
    // proves that the colour controls are not just missing along with their whole page.
    EXPECT_FALSE(form->cbxColor->isVisible());
    EXPECT_FALSE(form->shpColor->isVisible());
    EXPECT_TRUE(form->edtOutputKPNo3->isVisible());
    EXPECT_EQ(form->lblColor->text().toStdString(), "Output KP 3");
    EXPECT_EQ(form->edtOutputKPNo3->text().toStdString(), "4");
}

// The sign-on codes of employees and servers are shown masked in the grid
// (its editor hides them too) and in the printed listing; the other columns
// show their values.
TEST_F(Detail770FormsTest, SecretCodesAreMaskedInTheGridAndTheListing) {
    // One table class with its row, a column that must stay readable and the start of its printed
    // line, where the code's place differs: last of three for employees, second for servers.
    struct Case {
        const char* cls;
        TFieldValues row;
        const char* visibleField;
        const char* visibleText;
        const char* listingLine;
    };
    // Shared by the server table and its append table, which must mask alike.
    const TFieldValues server = {{"Server Code", "12"}, {"Secret Code", "3456"}, {"Server Name", "ANN"}};
    const Case cases[] = {
        {"tEcrPrgSharp770Employee",
         {{"Employee Code", "42"}, {"Name", "SMITH"}, {"Secret Code", "1234"}},
         "Name",
         "SMITH",
         "42 | SMITH | ****"},
        {"tEcrPrgSharp770Server", server, "Server Name", "ANN", "12 | **** | ANN"},
        {"tEcrPrgSharp770ServerAppend", server, "Server Name", "ANN", "12 | **** | ANN"},
    };
    for (const Case& c : cases) {
        // Names the class in every failure of this round; a failed ASSERT ends the whole test, so
        // later classes would not run.
        SCOPED_TRACE(c.cls);
        tEcrPrg& prg = Table(c.cls, {c.row});
        // Taken from the row itself, so the later searches always look for the code that was
        // really stored.
        std::string secret;
        for (const auto& [field, value] : c.row)
            if (field == "Secret Code")
                secret = value;
        auto* grid = Open<TFrmEcrPrgMntGrd>(prg, prg.GetFormClass());
        ASSERT_NE(grid, nullptr);
        // Hides the fixture's "model" for the rest of the loop body: below this line the name
        // means the grid's columns and cells, not the 770.
        ui::TDBGridModel* model = grid->DBGrid1->GridModel();
        // Columns are found by field name since their positions differ between the tables; -1
        // means not found and is stopped by the two ASSERT_GE checks before it is used as an
        // index.
        int secretColumn = -1, visibleColumn = -1;
        for (int i = 0; i < model->columnCount(); ++i) {
            if (model->Columns()[size_t(i)].fieldName == "Secret Code")
                secretColumn = i;
            if (model->Columns()[size_t(i)].fieldName == c.visibleField)
                visibleColumn = i;
        }
        ASSERT_GE(secretColumn, 0);
        ASSERT_GE(visibleColumn, 0);
        EXPECT_EQ(model->index(0, secretColumn).data().toString().toStdString(), "****");
        EXPECT_EQ(model->index(0, visibleColumn).data().toString().toStdString(), c.visibleText);
        // The editor starts from the stored code but never shows it.
        const QModelIndex cell = model->index(0, secretColumn);
        // The cell is made current and then opened for editing, which creates the line edit that
        // is searched for below the grid.
        grid->DBGrid1->setCurrentIndex(cell);
        grid->DBGrid1->edit(cell);
        auto* editor = grid->DBGrid1->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
        // The editor must hold the real code: if it started from "****", confirming it unchanged
        // could store the mask.
        EXPECT_EQ(editor->text().toStdString(), secret);

        // The listing prints the mask in the code's column (the Employee
        // listing's "STD Hours", which the 770 lacks, stays blank).
        std::unique_ptr<ui::FormHandle> listing;
        // The handle owns the listing form, so it is declared in the loop body and stays alive
        // while the lines are read.
        auto* qr = test::OpenListing(listing, prg.GetGrdRptForm(), prg.OpenPrgTable(), true);
        ASSERT_NE(qr, nullptr);
        const std::vector<std::string> lines = qr->QuickRep.TextLines();
        // The first record is printed on the third line, so fewer than three lines would make the
        // index 2 below invalid.
        ASSERT_GE(lines.size(), 3u);
        // Only the start of the line is compared, which leaves out whatever follows the three
        // columns.
        EXPECT_EQ(lines[2].substr(0, std::string(c.listingLine).size()), c.listingLine);
        // Searches every printed line, headings included, so the code may not turn up outside its
        // own column either. The other values of the rows do not contain it: "12" and "42" are
        // shorter than the four-digit codes.
        for (const std::string& line : lines)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

} // namespace
} // namespace ecr
