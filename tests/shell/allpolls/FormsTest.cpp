// The All Polls browser and the inventory-update windows on the offscreen
// platform, driven through their named controls.
#include "AllPollsFixture.h"
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "shell/allpolls/AllPollsShell.h"
#include "shell/allpolls/FrmAllPolls.h"
#include "shell/allpolls/FrmConsolidate.h"
#include "shell/allpolls/FrmInvtUpdt.h"
#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// Drives the All Polls browser and the windows around it as a user would, by clicks on named
// controls, and checks the grid, the tables, the settings and the files afterwards. The browser
// tests share four polls of one report class and a form opened after those polls were stored.
// Message boxes, file dialogs and modal dialogs are answered by scripts that have to be in place
// before the click that raises them, because the click returns after the box or dialog is done.
// The later tests build their own windows, some without any database.
class BrowserTest : public AllPollsTest {
protected:
    void SetUp() override {
        AllPollsTest::SetUp();
        CreateReportTable("tEcrRptTestDaily");
        const char* names[] = {"daily", "Zeta", "alpha", "Beta"};
        for (int i = 0; i < 4; ++i) {
            TPollRow row;
            row.reportName = names[i];
            // Machine ids run D, C, B, A while poll ids rise, so a sort by machine id would show
            // the polls in reverse and can be told from a sort by poll id.
            row.machineId = std::string(1, char('D' - i));
            row.pollDate = EncodeDate(2024, 3, 1 + i);
            ids.push_back(AddPoll(row));
            AddReportRows("tEcrRptTestDaily", ids.back(),
                          {{{"Line", 1}, {"Amount", 1.0}}, {{"Line", 2}, {"Amount", 2.0}}});
        }
        form = std::make_unique<TfrmAllPolls>();
        form->show();
        // In Fatal mode the program is aborted as soon as the grid's model breaks a rule of Qt's
        // item models, whichever test is running at that moment.
        tester = std::make_unique<QAbstractItemModelTester>(
            form->DBGrid1->GridModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override {
        // The tester goes before the form whose model it watches, and the form before the fixture
        // takes down what its tables use. Left to the members' destructors, the form would outlive
        // the base TearDown.
        tester.reset();
        form.reset();
        AllPollsTest::TearDown();
    }
    // Asked anew at each use, since a test may replace the form and with it the model.
    QAbstractItemModel* Model() const { return form->DBGrid1->GridModel(); }
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> out;
        for (int r = 0; r < Model()->rowCount(); ++r)
            out.push_back(Model()->data(Model()->index(r, column)).toString().toStdString());
        return out;
    }
    void Click(int row, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* vp = form->DBGrid1->viewport();
        // visualRect answers in viewport coordinates, which is why the click is sent to the
        // viewport and not to the grid. The row has to be scrolled into view, or the point lies
        // outside.
        const QRect rect = form->DBGrid1->visualRect(Model()->index(row, 0));
        QTest::mouseClick(vp, Qt::LeftButton, modifiers, rect.center());
    }

    std::vector<int> ids;
    std::unique_ptr<TfrmAllPolls> form;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(BrowserTest, TheGridShowsEveryPollInItsColumnsAndStartsAtTheLast) {
    EXPECT_EQ(form->windowTitle(), "All Polls");
    // A width of 0 marks a column whose width is not checked. Its title still is, so the order and
    // the number of the 14 columns are fixed here.
    const std::vector<std::pair<const char*, int>> want = {
        {"Poll Id", 53},   {"Machine Id", 87},  {"Report Name", 116},  {"Poll Date", 122}, {"Ecr Date", 119},
        {"Poll Type", 60}, {"Polled Area", 68}, {"Z Counter", 57},     {"Data Type", 75},  {"From Date", 0},
        {"To Date", 0},    {"Store Number", 0}, {"Machine Number", 0}, {"ROM", 0}};
    ASSERT_EQ(Model()->columnCount(), int(want.size()));
    for (size_t c = 0; c < want.size(); ++c) {
        EXPECT_EQ(Model()->headerData(int(c), Qt::Horizontal).toString().toStdString(), want[c].first);
        // The layout's width, grown where the title or a value is wider in this font.
        if (want[c].second) {
            EXPECT_GE(form->DBGrid1->columnWidth(int(c)), want[c].second) << want[c].first;
        }
    }
    EXPECT_EQ(Column(2), (std::vector<std::string>{"daily", "Zeta", "alpha", "Beta"}));
    // The cursor starts on the newest poll, although the grid lists the polls from the oldest.
    EXPECT_EQ(form->tblLocalAllPolls.FieldByName("Poll Id").AsInteger(), ids.back());
    ui::test::ShowAndShoot(form.get(), "AllPolls");
    ui::test::ExpectTextFits(form.get(), "AllPolls");
}

TEST_F(BrowserTest, TitleClicksSortByTheColumnsIndex) {
    emit form->DBGrid1->TitleClick(2); // "Report Name", without regard to case
    // An order by character code would put Beta and Zeta before alpha and daily.
    EXPECT_EQ(Column(2), (std::vector<std::string>{"alpha", "Beta", "daily", "Zeta"}));
    emit form->DBGrid1->TitleClick(1); // "Machine Id" sorts by poll id
    EXPECT_EQ(Column(2), (std::vector<std::string>{"daily", "Zeta", "alpha", "Beta"}));
    // The browser sorts its own tblLocalAllPolls; the table in dmAllPolls has to stay without a
    // named index.
    EXPECT_EQ(dmAllPolls().tblAllPolls.IndexName(), "");
}

TEST_F(BrowserTest, ShiftClickSelectsTheRangeInEitherDirection) {
    // Rows 0 to 2 are selected downwards, then rows 3 to 1 upwards. The plain click that starts
    // the second range also drops the first one.
    for (auto [from, to] : {std::pair{0, 2}, std::pair{3, 1}}) {
        Click(from);
        Click(to, Qt::ShiftModifier);
        std::vector<int> want;
        for (int r = std::min(from, to); r <= std::max(from, to); ++r)
            want.push_back(ids[size_t(r)]);
        std::vector<int> got = form->SelectedPollIds();
        // Selecting upwards may list the polls from the bottom, so the ids are sorted and just the
        // set is compared.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << from << " to " << to;
    }
}

// The selection is kept by poll: a sort moves the selected rows with their
// polls, a row deselected leaves it, and polls selected later come after the
// others, also for more polls than the grid keeps cells for.
TEST_F(BrowserTest, SelectAllThenSortAndDeselectKeepTheSelectionByPoll) {
    // The first pass has the 4 polls of SetUp, the second 304. The added names run from More 1000
    // to More 1299, so alpha stays first by name in both passes.
    constexpr int kMore = 300;
    std::vector<int> all = ids;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 1) {
            for (int i = 0; i < kMore; ++i) {
                TPollRow row;
                row.reportName = "More " + std::to_string(1000 + i);
                all.push_back(AddPoll(row));
            }
            // The tester watches the model of the form about to be replaced, so it is let go
            // first.
            tester.reset();
            form = std::make_unique<TfrmAllPolls>(); // opens at the last poll: every row known
        }
        const std::vector<int> shown = pass == 0 ? ids : all;
        ASSERT_EQ(Model()->rowCount(), int(shown.size()));
        form->DBGrid1->selectAll();
        EXPECT_EQ(form->SelectedPollIds(), shown);
        emit form->DBGrid1->TitleClick(2); // by report name: "alpha" first
        ASSERT_EQ(Column(2).front(), "alpha");
        // The ids keep the order in which they were selected, by poll id, although the rows now
        // stand by name.
        EXPECT_EQ(form->SelectedPollIds(), shown) << "the sort keeps the polls selected";
        // The grid's own highlighting has to agree with the list of ids: after the sort it still
        // covers every row.
        EXPECT_EQ(int(form->DBGrid1->selectionModel()->selectedRows().size()), Model()->rowCount());
        if (pass == 0)
            ui::test::ShowAndShoot(form.get(), "AllPollsSortedAllSelected");
        // Row 0 is alpha after the sort, which is ids[2]. Ctrl takes this one poll out and leaves
        // the others in their order.
        Click(0, Qt::ControlModifier);
        std::vector<int> left = shown;
        left.erase(std::find(left.begin(), left.end(), ids[2]));
        EXPECT_EQ(form->SelectedPollIds(), left);
        Click(0, Qt::ControlModifier);
        // Selecting it again does not restore its old place: for the four polls the order becomes
        // ids 0, 1, 3, 2.
        left.push_back(ids[2]);
        EXPECT_EQ(form->SelectedPollIds(), left) << "selected again, it comes last";
    }
}

TEST_F(BrowserTest, DeletingThreeSelectedPollsTakesTheirReportRowsAndCancelKeepsAll) {
    Click(0);
    Click(1, Qt::ControlModifier);
    Click(3, Qt::ControlModifier);
    ASSERT_EQ(form->SelectedPollIds().size(), 3u);
    {
        // The block ends this script before the second one starts, so the Cancel answer cannot
        // serve the second click.
        ScriptedMessages boxes;
        boxes.Expect("Confirm Delete", mrCancel);
        form->DBNavigator->Button(ui::nbDelete)->click();
        EXPECT_EQ(PollIds(), ids);
    }
    ScriptedMessages boxes;
    boxes.Expect("Confirm Delete", mrOk);
    form->DBNavigator->Button(ui::nbDelete)->click();
    EXPECT_EQ(PollIds(), std::vector<int>{ids[2]});
    const std::string keep = std::to_string(ids[2]);
    // Both report rows of the poll left over survive, which shows that the delete removes rows by
    // poll id and does not empty the report table.
    EXPECT_EQ(TableLines("tEcrRptTestDaily"), (std::vector<std::string>{keep + ",1,1", keep + ",2,2"}));
    EXPECT_EQ(Model()->rowCount(), 1);
}

TEST_F(BrowserTest, PreviewRefusesASharpDepartmentTransactionReportThatPrintingPrints) {
    TPollRow row;
    row.rptClass = "tEcrRptTestDeptTransZ";
    row.ecrClass = "tEcrTestSharpShop";
    const int dept = AddPoll(row);
    // The poll was added behind the form's back. Refresh brings it into the form's table, and Last
    // makes it the current row, on which the preview works.
    form->tblLocalAllPolls.Refresh();
    form->tblLocalAllPolls.Last();
    ASSERT_EQ(form->tblLocalAllPolls.FieldByName("Poll Id").AsInteger(), dept);
    {
        ScriptedMessages boxes;
        boxes.Expect("Not a valid report.");
        form->BtnPreview->click();
    }
    // Rows 0 to 3 are the polls of SetUp, so row 4 is the poll just added.
    Click(4);
    ScriptedMessages boxes;
    boxes.Expect("ReportFormClass is NIL."); // the report was handed to its printout
    form->btnPrint->click();
}

TEST_F(BrowserTest, ZeroSkipIsRememberedAndAppliesToThePreview) {
    ASSERT_TRUE(form->cbxZeroSkip->isChecked());
    form->cbxZeroSkip->click();
    // The click itself stores the setting, without waiting for the form to close. The default
    // passed here is true, so false can come from nothing but a stored value.
    EXPECT_FALSE(OpenSettings("Reports")->ReadBoolean("Zero Skip", true));
    // Set against the check box on purpose: the preview has to copy the box's state into this
    // global before it starts the report.
    PrintZeroSkip = true;
    ScriptedMessages boxes;
    boxes.Expect("ReportFormClass is NIL.");
    form->BtnPreview->click();
    EXPECT_FALSE(PrintZeroSkip);
    // The first browser is closed before a second one is made, so the unchecked box must come from
    // the stored setting.
    form.reset();
    TfrmAllPolls again;
    EXPECT_FALSE(again.cbxZeroSkip->isChecked());
}

TEST_F(BrowserTest, ConsolidateAsksForASelectionThenForTheRangesAndExportsTheBlock) {
    {
        ScriptedMessages boxes;
        boxes.Expect("No Reports selected.\r\rYou must click on a report\rbefore consolidating.");
        form->btnCons->click();
    }
    Click(0);
    const auto file = dataDir / "block.txt";
    ui::test::ScriptedFileDialogs dialogs;
    dialogs.Expect(ui::FileDialogKind::Save, file);
    ScriptedMessages boxes;
    // The printout comes first and stops for want of a report form, yet the export still follows.
    // The second text is given without the file name.
    boxes.Expect("ReportFormClass is NIL.").Expect("Data exported to ");
    // The click does not return until the dialog is closed, so the dialog is filled in by a step
    // that runs while it is open. The cast by reference throws if another dialog comes up.
    const size_t steps = DriveModals({[](QDialog& d) {
                                         auto& f = dynamic_cast<TfrmConsolidate&>(d);
                                         f.BeginDate->setDate(QDate(2024, 3, 1));
                                         f.StopDate->setDate(QDate(2024, 3, 2));
                                         f.edtFirstStore->setText("1");
                                         f.edtLastStore->setText("1");
                                         f.edtFirstMachine->setText("1");
                                         f.edtLastMachine->setText("1");
                                         f.cbxExport->setChecked(true);
                                         f.btnOK->click();
                                     }},
                                     [&] { form->btnCons->click(); });
    EXPECT_EQ(steps, 1u);
    // The consolidated rows are written under an id one above the last poll's.
    const std::string temp = std::to_string(ids.back() + 1);
    // Two of the four polls fall into March 1 to 2, so row 1 gives 1 + 1 = 2 and row 2 gives 2 + 2
    // = 4. The second of them is named Zeta, but the heading carries the name of the poll clicked,
    // daily.
    EXPECT_EQ(ReadFileBytes(file), "!CONSOLIDATED,daily,3/1/2024,3/2/2024,1,1,1,1\r\n" + temp + ",1,2\r\n" +
                                       temp + ",2,4\r\n!ENDCONSOLIDATED\r\n");
    // The id used for the consolidation is gone afterwards: neither the table nor the grid keeps a
    // fifth poll.
    EXPECT_EQ(PollIds(), ids);
    EXPECT_EQ(Model()->rowCount(), 4);
}

TEST(ConsolidateForm, RefusesEmptyOrReversedRangesAndStaysOpen) {
    struct Case {
        const char* name;
        const char* first;
        const char* last;
        QDate stop;
        bool ok;
    };
    // Ranges include both ends: the good case begins and stops on March 1, and the machines run
    // from 4 to 4. The other cases each break one rule and leave the rest valid, so the refusal
    // can be tied to that rule.
    const Case cases[] = {
        {"empty", "", "2", QDate(2024, 3, 2), false},
        {"stores reversed", "3", "2", QDate(2024, 3, 2), false},
        {"days reversed", "1", "2", QDate(2024, 2, 28), false},
        {"good", "1", "2", QDate(2024, 3, 1), true},
    };
    for (const Case& c : cases) {
        TfrmConsolidate f;
        EXPECT_EQ(f.windowTitle(), "Consolidation Ranges");
        EXPECT_EQ(f.cbxType->currentText(), "ALL");
        f.BeginDate->setDate(QDate(2024, 3, 1));
        f.StopDate->setDate(c.stop);
        f.edtFirstStore->setText(c.first);
        f.edtLastStore->setText(c.last);
        f.edtFirstMachine->setText("4");
        f.edtLastMachine->setText("4");
        ScriptedMessages boxes;
        if (!c.ok)
            boxes.Expect("Options Not OK");
        f.btnOK->click();
        // A refused OK must not accept the dialog; its result then stays at the initial value,
        // which is not Accepted.
        EXPECT_EQ(f.result() == QDialog::Accepted, c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(f.Ranges().lastStore, 2);
        }
    }
}

// The status box of a consolidation comes up centred over the window it was
// started from, with its whole title, wherever that window stands.
TEST(ConsolidationStatus, ShowsCentredOverItsOwnerWithItsTitle) {
    for (const QPoint at : {QPoint(0, 0), QPoint(400, 250)}) {
        QWidget owner;
        owner.setGeometry(QRect(at, QSize(700, 500)));
        owner.show();
        // Made with new because WA_DeleteOnClose has Qt delete it after close; an object on the
        // stack would be deleted twice.
        auto* status = new TfrmStatus(&owner);
        status->setAttribute(Qt::WA_DeleteOnClose);
        status->SetStatus("Starting Consolidation...");
        status->show();
        EXPECT_EQ(status->windowTitle(), "Consolidation Status");
        // The frames are compared, not the client areas, so the title bars count. Centres are
        // whole pixels, hence the allowance of 2 for rounding.
        const QPoint off = status->frameGeometry().center() - owner.frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << at.x() << "," << at.y();
        ui::test::ShowAndShoot(status, at.isNull() ? "ConsolidationStatus" : "ConsolidationStatusMoved");
        status->close();
    }
}

class InvtFormsTest : public AllPollsTest {};

TEST_F(InvtFormsTest, ChangeFileWantsANameAndStoresIt) {
    TfrmChangeFile f;
    EXPECT_EQ(f.windowTitle(), "Change File Name");
    {
        // OK with an empty name shows the message and leaves the dialog unaccepted, so the same
        // dialog can go on below.
        ScriptedMessages boxes;
        boxes.Expect("Please enter a File Name");
        f.btnOK->click();
        EXPECT_NE(f.result(), QDialog::Accepted);
    }
    ui::test::ScriptedFileDialogs dialogs;
    dialogs.Expect(ui::FileDialogKind::Save, dataDir / "INV.DTA");
    f.btnBrowse->click();
    // The dialog was offered DTA as its default extension, which applies to a name typed without
    // one.
    EXPECT_EQ(dialogs.Seen().at(0).defaultExt, "DTA");
    f.btnOK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(InvtFileSetting(), (dataDir / "INV.DTA").string());
}

TEST_F(InvtFormsTest, WithoutAFileOnRecordTheWindowAsksAndClosesWhenNoneIsChosen) {
    // With no file on record the command first runs the file name dialog. Rejecting it must leave
    // the setting at NoInvtFileOnRecord, not at an empty name.
    const size_t steps = DriveModals({[](QDialog& d) {
                                         EXPECT_EQ(d.windowTitle(), "Change File Name");
                                         d.reject();
                                     }},
                                     [] { AllPollsCommands().at("DoExports")(nullptr); });
    EXPECT_EQ(steps, 1u);
    EXPECT_EQ(InvtFileSetting(), NoInvtFileOnRecord);
}

TEST_F(InvtFormsTest, WithAFileOnRecordTheWindowShowsWithoutWaitingAndFreesItselfOnClose) {
    SetInvtFileSetting((dataDir / "S.DTA").string());
    AllPollsCommands().at("DoExports")(nullptr);
    // The command returns no window, so it is looked for among the top-level ones. The QPointer
    // turns null when the window is destroyed, which the last check relies on.
    QPointer<TfrmInvtUpdt> form;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmInvtUpdt*>(w))
            form = f;
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    form->close();
    // A window that deletes itself on close does so by a posted event. No event loop runs here, so
    // that event has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

TEST_F(InvtFormsTest, UpdateAllWritesEveryOfferedPoll) {
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName("tEcrRptSharp750Plu.DB");
    t.FieldDefs().Add("Poll Id", ftInteger);
    t.FieldDefs().Add("PLU NUM", ftFloat);
    t.FieldDefs().Add("Quantity", ftFloat);
    t.FieldDefs().Add("Amount", ftCurrency);
    // The key is poll and PLU together, so a PLU can occur once in a poll and again in another.
    t.IndexDefs().Add("", "Poll Id;PLU NUM", ixPrimary | ixUnique);
    t.CreateTable();
    for (int i = 0; i < 2; ++i) {
        TPollRow row;
        row.rptClass = "tEcrRptSharp750Plu";
        row.reportName = "PLU";
        row.machineId = "R" + std::to_string(i);
        AddReportRows("tEcrRptSharp750Plu.DB", AddPoll(row),
                      {{{"PLU NUM", 1.0}, {"Quantity", 1.0}, {"Amount", 1.0}}});
    }
    SetInvtFileSetting((dataDir / "S.DTA").string());
    TfrmSelectPoll select;
    EXPECT_EQ(select.DBGrid1->GridModel()->rowCount(), 2);
    select.btnUpdateAll->click();
    EXPECT_EQ(select.DBGrid1->GridModel()->rowCount(), 0);
    // Two headers, two items and one trailer make five records of 60 bytes; the first poll's
    // trailer gave way to the second header.
    EXPECT_EQ(ReadFileBytes(dataDir / "S.DTA").size(), 5u * 60);
}

} // namespace
