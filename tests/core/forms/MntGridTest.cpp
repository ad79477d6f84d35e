// The maintenance form bases on the offscreen platform, driven through their
// named controls over the test department table.
#include "MntFixture.h"

#include "core/framework/EcrPrg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <filesystem>

namespace fs = std::filesystem;
using namespace ecr;
using namespace ecr::test;

namespace {

// Append fires the table's OnNewRecord, which the open grid has set, and that handler fills the
// defaults. Each field type gets its own value, and Descriptor alone stays null.
TEST_F(MntTest, NewRecordGetsDefaultsByFieldType) {
    // The clock has to be fixed before Append, because Stamp's default is the current time: 13:05
    // on February 29 reads back as "2/29/2024 1:05:00 PM".
    FixedClock clock(EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0));
    OpenGrid();
    table->Append();
    struct Case {
        const char* field;
        const char* text;
        bool null;
    };
    const Case cases[] = {
        {"Dept Num", "0", false},
        {"Price", "0", false},
        {"Descriptor", "", true},
        {"Taxable", "False", false},
        {"Since", "1/1/1999", false},
        {"At", "1:00:00 AM", false},
        {"Stamp", "2/29/2024 1:05:00 PM", false},
        {"Count", "0", false},
        {"Rate", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Null is checked apart from the text, since a null Descriptor and an empty one would both
        // read as "".
        EXPECT_EQ(table->FieldByName(c.field).IsNull(), c.null);
        EXPECT_EQ(table->FieldByName(c.field).AsString(), c.text);
    }
    // Compared as bytes with an explicit length, because a literal of zero characters would end at
    // its first one.
    EXPECT_EQ(table->FieldByName("Raw").AsBytes(), std::string(4, '\0'));
    table->Cancel();
}

// The grid hooks its own handlers into a table that outlives it. Once the form is freed they must
// be gone, or the next Append would call into a deleted object.
TEST_F(MntTest, FormFreedOnCloseHandsBackTheTableHandlers) {
    OpenGrid();
    // Without this precondition the later check for an empty handler would also pass if none had
    // ever been set.
    ASSERT_TRUE(table->OnNewRecord);
    grid->close();
    QApplication::processEvents();
    // Deferred deletes are not run by processEvents, so they are sent explicitly; only then has
    // the closed form really gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(grid.isNull()) << "the grid frees itself when closed";
    EXPECT_FALSE(table->OnNewRecord);
    EXPECT_FALSE(table->AfterPost);
    table->Append(); // no handler of a freed form runs
    // A null key proves that the defaults did not run: with the grid open the same Append gives
    // "0".
    EXPECT_TRUE(table->FieldByName("Dept Num").IsNull());
    table->Cancel();
}

// OpenGrid is enough to fill the search list, the count and the columns and to put the current
// record in edit. The second half checks what a repeated activation and a post change.
TEST_F(MntTest, ActivationFillsSearchListCountAndEditMode) {
    OpenGrid();
    EXPECT_EQ(grid->windowTitle(), "Test Departments");
    EXPECT_EQ(grid->size(), QSize(768, 485));
    // One entry for each index: the primary key's field first, then the secondary ones, a
    // composite index being listed by its fields with ";" between them.
    ASSERT_EQ(grid->rgpSearchBy->Count(), 3);
    EXPECT_EQ(grid->rgpSearchBy->Item(0), "Dept Num");
    EXPECT_EQ(grid->rgpSearchBy->Item(1), "Descriptor");
    EXPECT_EQ(grid->rgpSearchBy->Item(2), "Price;Descriptor");
    EXPECT_EQ(grid->rgpSearchBy->ItemIndex(), 0);
    EXPECT_EQ(grid->lblCount->text(), "3");
    // The grid keeps the current record in edit, so a field can be changed without a call to Edit
    // first.
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_FALSE(grid->btnDetail->isHidden());
    EXPECT_EQ(grid->DBGrid1->Columns().size(), 10u);
    // Column 3 is Taxable, whose cell offers the two texts the field can hold.
    EXPECT_EQ(grid->DBGrid1->Columns()[3].pickList, (std::vector<std::string>{"False", "True"}));

    // A second activation keeps the list it built.
    grid->FormActivate();
    // A list that was filled again instead of kept would show 6 entries here.
    EXPECT_EQ(grid->rgpSearchBy->Count(), 3);

    // Posting a new record renews the count.
    table->Append();
    // Key 30 is not among 1, 2 and 12, so the Post succeeds.
    table->FieldByName("Dept Num").SetAsInteger(30);
    table->Post();
    // No activation runs between the Post and this check, so the post itself has to renew the
    // label from 3 to 4.
    EXPECT_EQ(grid->lblCount->text(), "4");
}

// Escape from the grid closes its window; Escape in a cell being edited only ends that edit.
TEST_F(MntTest, EscapeClosesTheGridUnlessACellIsBeingEdited) {
    OpenGrid();
    // Sends the key straight to the given widget, so the test decides whether the cell editor or
    // the grid receives it, whatever the offscreen focus does.
    auto escape = [](QWidget* to) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
    };
    grid->DBGrid1->setFocus();
    // Row 0, column 2 is the Descriptor cell, a plain text field.
    grid->DBGrid1->edit(grid->DBGrid1->model()->index(0, 2));
    // Opening the cell moves the focus to its editor, which is how the test gets hold of it.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // If the grid still had the focus, no editor would be open and the Escape below would test the
    // wrong case.
    ASSERT_NE(editor, grid->DBGrid1);
    escape(editor);
    EXPECT_TRUE(grid->isVisible()) << "the cell's edit ends, the grid stays";
    // The same key now goes to the grid with no edit left to end, so it closes the window.
    escape(grid->DBGrid1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The form may be freed already or only hidden. The null test comes first so that a freed form
    // is never dereferenced.
    EXPECT_TRUE(grid.isNull() || !grid->isVisible());
}

// Without a record form class the Detail button is hidden and its menu action, which can still be
// triggered, must create nothing.
TEST_F(MntTest, ProgramWithoutRecordFormHidesDetail) {
    // Cleared before OpenGrid, since the button is checked right after opening with no further
    // activation.
    prg->detailForm.clear();
    OpenGrid();
    EXPECT_TRUE(grid->btnDetail->isHidden());
    grid->Detail1->trigger();
    EXPECT_EQ(grid->DetailForm(), nullptr);
}

// The value holds one part a field of the chosen index (";" between them).
TEST_F(MntTest, SearchByIndexAsCaseInsensitivePrefix) {
    OpenGrid();
    struct Case {
        int item;
        const char* value;
        int start; // the record the search starts on
        int found; // the record it ends on
    };
    // Items 0, 1 and 2 are Dept Num, Descriptor and Price;Descriptor. For "1.5;ba" the search
    // wants Price 1.5 and a Descriptor beginning with "ba" in any case, which leads from record 12
    // to record 1, "BAR". With "1.5;cu" the price fits but "BAR" does not, so the cursor stays on
    // 12.
    const Case cases[] = {
        {1, "cu", 1, 12},      // prefix, other case
        {1, "a", 12, 2},       // "Ale"
        {1, "zz", 2, 2},       // no match: stays, no message
        {0, "12", 1, 12},      // numeric key
        {0, "x", 2, 2},        // a value the field cannot hold matches nothing
        {1, "", 1, 1},         // empty: nothing happens
        {2, "0.75", 1, 12},    // composite index: its leading field
        {2, "1.5;ba", 12, 1},  // every field of the composite index
        {2, "1.5;cu", 12, 12}, // the second field does not match: stays
        {2, "2.2", 1, 2},      // a number by its leading characters
        {0, "1", 12, 1},       // 1 before 12 in the index order
    };
    // Nothing is scripted, because no search in the list is meant to show a message, not even one
    // without a match.
    ScriptedMessages none;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " in item " + std::to_string(c.item));
        // Every case places the cursor itself, so a search that does not move is told apart from
        // one that lands on the record the case before had found.
        ASSERT_TRUE(table->Locate("Dept Num", {TVariant(c.start)}));
        grid->rgpSearchBy->SetItemIndex(c.item);
        grid->edtSearchValue->setText(c.value);
        grid->btnSearch->click();
        EXPECT_EQ(CurrentDept(), c.found);
    }
    // Text that a numeric key cannot hold, such as "x", must not surface as an error either; it
    // simply matches nothing.
    EXPECT_TRUE(handled.empty());
}

// Enter has to search both from the value box and from the button, and must not act as the form's
// default close key.
TEST_F(MntTest, EnterInValueOrOnButtonSearches) {
    OpenGrid();
    // Item 1 is the Descriptor index, so "ale" finds department 2 and "bar" department 1.
    grid->rgpSearchBy->SetItemIndex(1);
    grid->edtSearchValue->setText("ale");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(grid->edtSearchValue, &enter);
    EXPECT_EQ(CurrentDept(), 2);
    EXPECT_TRUE(grid->isVisible()) << "Enter does not close the form";
    // The value changes before the second Enter, so the cursor must move from 2 back to 1; with
    // the same text the button's search could not be seen.
    grid->edtSearchValue->setText("bar");
    QApplication::sendEvent(grid->btnSearch, &enter);
    EXPECT_EQ(CurrentDept(), 1);
}

// A title click switches the table's index only when a single-field index exists for that column.
// An empty IndexName stands for the primary key order.
TEST_F(MntTest, TitleClickSortsBySoleFieldIndexOnly) {
    OpenGrid();
    // Reads the department numbers from the grid's model instead of the table, so the check covers
    // the order the user sees.
    auto order = [&] {
        std::vector<int> depts;
        auto* model = grid->DBGrid1->GridModel();
        for (int r = 0; r < model->rowCount(); ++r)
            depts.push_back(model->index(r, 0).data().toInt());
        return depts;
    };
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 12}));
    emit grid->DBGrid1->TitleClick(1); // "Price": only inside a composite index
    // Sorting by price would have given 12, 1, 2 (0.75, 1.5, 2.25); the click leaves index and
    // order as they were.
    EXPECT_EQ(table->IndexName(), "");
    emit grid->DBGrid1->TitleClick(2); // "Descriptor"
    EXPECT_EQ(table->IndexName(), "Descriptor");
    // Ale, BAR, CUP: department 2 comes before 1 in this order.
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 12}));
    emit grid->DBGrid1->TitleClick(0); // "Dept Num": the primary key
    // The primary key has no index name, so going back to it clears IndexName.
    EXPECT_EQ(table->IndexName(), "");
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 12}));
}

// Copy appends a record, which first gets the defaults, and then lays the source's non-null values
// over them. The key is copied too, so the user has to change it before the record can be posted.
TEST_F(MntTest, CopyInsertsTheRowWithItsValuesAndOpensTheFirstCell) {
    OpenGrid();
    ASSERT_TRUE(table->Locate("Dept Num", {TVariant(2)}));
    // Department 2 gets a Since other than the default 1/1/1999, so 5/6/2020 in the new record can
    // only have come from the copy.
    table->Edit();
    table->FieldByName("Since").SetAsDateTime(EncodeDate(2020, 5, 6));
    table->Post();
    grid->btnCopy->click();
    // Still unposted: Copy leaves the new record for the user to finish.
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(table->FieldByName("Dept Num").AsInteger(), 2) << "the copy keeps its source's key";
    EXPECT_EQ(table->FieldByName("Descriptor").AsString(), "Ale");
    EXPECT_EQ(table->FieldByName("Price").AsFloat(), 2.25);
    EXPECT_EQ(table->FieldByName("Since").AsString(), "5/6/2020");
    // Fields null in the source keep the new record's defaults.
    EXPECT_EQ(table->FieldByName("At").AsString(), "1:00:00 AM");
    EXPECT_EQ(table->FieldByName("Taxable").AsString(), "False");
    bool editorOpen = false;
    // A cell editor is a child of the grid's viewport, so one visible child there means a cell is
    // open.
    for (QWidget* w : grid->DBGrid1->viewport()->findChildren<QWidget*>())
        editorOpen = editorOpen || w->isVisible();
    EXPECT_TRUE(editorOpen) << "F2 opened the first cell";
    EXPECT_EQ(grid->DBGrid1->SelectedIndex(), 0);

    // Posting with the source's key is the engine's key violation.
    EXPECT_THROW(table->Post(), EDBKeyViolation);
    // The refused post keeps the record in insert, so its key can be corrected and posted again
    // without losing the copied values.
    EXPECT_EQ(table->State(), dsInsert);
    table->FieldByName("Dept Num").SetAsInteger(3);
    table->Post();
    // Rows come in key order, which puts the new 3 between 2 and 12, with the price and descriptor
    // of its source.
    EXPECT_EQ(DeptRows(), (std::vector<std::string>{"1 1.5 BAR", "2 2.25 Ale", "3 2.25 Ale", "12 0.75 CUP"}));
    EXPECT_EQ(grid->lblCount->text(), "4");
}

// The record form is made on the first Detail, shares the grid's table, and is reused until the
// grid is freed, which frees it as well.
TEST_F(MntTest, DetailFormFollowsTheGridAndLivesWithIt) {
    OpenGrid();
    ASSERT_TRUE(table->Locate("Dept Num", {TVariant(2)}));
    grid->btnDetail->click();
    // A QPointer turns null when the form is destroyed; the checks below use that to tell a hidden
    // form from a freed one.
    QPointer<QWidget> detail = grid->DetailForm();
    ASSERT_TRUE(detail);
    auto* dtl = qobject_cast<TfrmTestMntDtl*>(detail.data());
    ASSERT_NE(dtl, nullptr);
    EXPECT_TRUE(dtl->isVisible());
    // Modeless, so the grid can still be used while the record form is open.
    EXPECT_FALSE(dtl->isModal());
    EXPECT_EQ(dtl->windowTitle(), "Test Departments");
    EXPECT_EQ(dtl->edtDescriptor->text(), "Ale");
    // Opened from the grid, the record form offers no export: the button is hidden and the menu
    // action is disabled too, so its shortcut does nothing.
    EXPECT_TRUE(dtl->btnExport->isHidden());
    EXPECT_FALSE(dtl->Export1->isEnabled());

    // Moving in the grid moves the record form.
    ASSERT_TRUE(table->Locate("Dept Num", {TVariant(12)}));
    // Nothing reactivates the form between Locate and this check; the edit follows the shared
    // table's cursor by itself.
    EXPECT_EQ(dtl->edtDescriptor->text(), "CUP");

    // Closing hides it; the next Detail shows the same form.
    dtl->close();
    QApplication::processEvents();
    // The asserted pointer shows that close only hid the form; a form deleted on close would be
    // null here.
    ASSERT_TRUE(detail);
    EXPECT_FALSE(dtl->isVisible());
    grid->Detail1->trigger();
    // The same address, so Detail shows the existing form again and does not build a second one.
    EXPECT_EQ(grid->DetailForm(), detail.data());
    EXPECT_TRUE(dtl->isVisible());

    // Closing the grid has to take the hidden or visible record form with it, since nothing else
    // would free it.
    grid->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(detail.isNull()) << "freed with the grid";
    EXPECT_TRUE(grid.isNull());
}

// Next and Prev go through the same check as OK: the record is posted first, then the cursor
// moves. If OK refuses, the cursor stays and the edit remains pending.
TEST_F(MntTest, NextAndPrevStoreTheRecordUnlessOkRefuses) {
    OpenGrid();
    grid->btnDetail->click();
    auto* dtl = qobject_cast<TfrmTestMntDtl*>(grid->DetailForm());
    ASSERT_NE(dtl, nullptr);
    struct Case {
        const char* how;
        bool refuse;
        // Keys of the record before and after the move; they are equal where OK refuses.
        int from, to;
    };
    // In key order 1, 2, 12, so Prev from 12 goes to 2 and Next from 2 goes to 12. Buttons and
    // menu actions are both covered, with and without a refusal.
    const Case cases[] = {
        {"next button", false, 1, 2}, {"prev button", false, 12, 2}, {"Next1", false, 2, 12},
        {"Prev1", false, 2, 1},       {"next button", true, 1, 1},   {"Prev1", true, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.refuse ? " refused" : ""));
        ASSERT_TRUE(table->Locate("Dept Num", {TVariant(c.from)}));
        // The form stays shown from case to case, so its activation is run by hand for each newly
        // located record.
        dtl->FormActivate();
        dtl->edtDescriptor->setText("NEW");
        // Text set by code is not a user's edit. Modified marks the link as changed, and
        // UpdateRecord then carries the text into the field.
        dtl->edtDescriptor->DataLink().Modified();
        dtl->edtDescriptor->DataLink().UpdateRecord();
        TfrmTestMntDtl::refuse = c.refuse;
        const std::string how = c.how;
        if (how == "next button")
            dtl->imgNext->click();
        else if (how == "prev button")
            dtl->imgPrev->click();
        else if (how == "Next1")
            dtl->Next1->trigger();
        else
            dtl->Prev1->trigger();
        EXPECT_EQ(CurrentDept(), c.to);
        // The button's tag is back at 0 after each move, refused or not, so a later real OK is not
        // taken for a navigation.
        EXPECT_EQ(dtl->btnOK->property("tag").toInt(), 0);
        EXPECT_TRUE(dtl->isVisible()) << "navigation never closes the form";
        if (!c.refuse) {
            // The record moved to is in edit again, as the forms keep it.
            EXPECT_EQ(table->State(), dsEdit);
            const std::vector<std::string> rows = DeptRows();
            // Looks for the row of the starting record ending in the new text. The space after the
            // number keeps department 1 from matching the row of 12.
            const bool posted = std::any_of(rows.begin(), rows.end(), [&](const std::string& r) {
                return r.rfind(std::to_string(c.from) + " ", 0) == 0 && r.ends_with(" NEW");
            });
            EXPECT_TRUE(posted) << "the record was posted before moving";
            // Puts the three known records back, so the next case does not find the "NEW" of this
            // one.
            FillDepts({{1, 1.5, "BAR"}, {2, 2.25, "Ale"}, {12, 0.75, "CUP"}});
            table->Edit();
        } else {
            // After a refusal the new text is still pending; it is dropped so that a later case
            // cannot store it.
            table->Cancel();
        }
    }
    // The flag is static and outlives the form, so a later test would inherit the refusal.
    TfrmTestMntDtl::refuse = false;
}

// The menu is never shown; it groups the actions that give the buttons their shortcuts. The names
// and keys are checked on the grid and on the base of the record form.
TEST_F(MntTest, ShortcutMenuMirrorsTheButtons) {
    OpenGrid();
    auto* menu = grid->findChild<QMenu*>("mnuShortCuts");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "ShortCuts");
    EXPECT_FALSE(menu->isVisible());
    const std::pair<const char*, const char*> grd[] = {{"Copy1", "Ctrl+Y"},
                                                       {"Detail1", "Ctrl+D"},
                                                       {"Export1", "Ctrl+E"},
                                                       {"Import1", "Ctrl+I"},
                                                       {"Print1", "Ctrl+R"}};
    for (auto [name, key] : grd) {
        auto* action = grid->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->shortcut().toString(), key) << name;
        // The action must belong to the window itself, because a shortcut that sits only in a menu
        // that is not shown would not fire.
        EXPECT_TRUE(grid->actions().contains(action)) << name;
    }
    // Built without a program or a table: the actions belong to the form's design and not to its
    // data.
    TFrmEcrPrgMntCtrlDtl dtl;
    const std::pair<const char*, const char*> ctrl[] = {
        {"OK1", "Ctrl+O"},    {"Cancel1", "Ctrl+A"}, {"Export1", "Ctrl+E"}, {"Import1", "Ctrl+I"},
        {"Print1", "Ctrl+R"}, {"Help1", "Ctrl+H"},   {"Next1", "Ctrl+N"},   {"Prev1", "Ctrl+P"}};
    for (auto [name, key] : ctrl) {
        auto* action = dtl.findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->shortcut().toString(), key) << name;
    }
    EXPECT_EQ(dtl.width(), 477);
}

// Takes the table through a round trip: export to text, replace the rows, refuse the import once,
// then accept it. The import replaces the table's content and leaves the form ready for editing.
TEST_F(MntTest, ExportWritesTheTableAsTextAndImportReadsItBack) {
    OpenGrid();
    table->Edit();
    table->FieldByName("Descriptor").SetAsString("PIE"); // pending: posted by the export
    // The file name holds the program's class name, so every program has its own file in the
    // shared export folder.
    const fs::path file = dataDir / "Program Exports" / "Default.tEcrPrgTestMnt.DB.txt";
    {
        ScriptedMessages msgs;
        msgs.Expect("Data exported to " + (dataDir / "Program Exports").string() +
                    "/Default.tEcrPrgTestMnt.DB.txt");
        grid->btnExport->click();
        EXPECT_TRUE(msgs.AllAnswered());
    }
    ASSERT_TRUE(fs::exists(file));
    // The export posted the pending edit, and the form has put the record back in edit afterwards.
    EXPECT_EQ(table->State(), dsEdit);
    const std::vector<std::string> exported{"1 1.5 PIE", "2 2.25 Ale", "12 0.75 CUP"};
    EXPECT_EQ(DeptRows(), exported);

    // One row that is not in the file replaces the three, so whatever appears later must have been
    // read from the file.
    FillDepts({{7, 7, "SEV"}});
    grid->FormActivate();
    {
        ScriptedMessages msgs;
        // Answering No must leave the table untouched; the button is used here and the menu action
        // below, so both routes are covered.
        msgs.Expect("Are you sure you want to Import from file?", mrNo);
        grid->btnImport->click();
    }
    EXPECT_EQ(DeptRows(), (std::vector<std::string>{"7 7 SEV"}));
    {
        ScriptedMessages msgs;
        msgs.Expect("Are you sure you want to Import from file?", mrYes);
        grid->Import1->trigger();
    }
    // Department 7 is gone, so the import replaces the rows and does not add to them.
    EXPECT_EQ(DeptRows(), exported);
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(grid->lblCount->text(), "3");
    EXPECT_TRUE(handled.empty());
}

// An import is all or nothing: a bad line in the middle must not leave the table half replaced,
// nor closed.
TEST_F(MntTest, FailedImportKeepsTheTableAndReportsTheError) {
    OpenGrid();
    const fs::path dir = dataDir / "Program Exports";
    fs::create_directories(dir);
    // The second line's price is no number: the restore stops there.
    WriteFileBytes(dir / "Default.tEcrPrgTestMnt.DB.txt", "5,5,FIV,,,,,,,\r\n6,abc,SIX,,,,,,,\r\n");
    {
        ScriptedMessages msgs;
        msgs.Expect("Are you sure you want to Import from file?", mrYes);
        grid->btnImport->click();
    }
    // The error goes to the application's handler exactly once, and no message is scripted besides
    // the question.
    ASSERT_EQ(handled.size(), 1u);
    // Department 5 is missing although its line was good, and all three old rows are still there.
    EXPECT_EQ(DeptRows(), (std::vector<std::string>{"1 1.5 BAR", "2 2.25 Ale", "12 0.75 CUP"}));
    EXPECT_TRUE(table->Active()) << "the grid shows the table again";
    EXPECT_EQ(grid->lblCount->text(), "3");
}

// The single-record form imports without asking first and answers a failed restore with one fixed
// message. Either way it has to reopen the table and return to edit.
TEST_F(MntTest, CtrlFormImportReportsAnyRestoreErrorAndReopens) {
    table = &prg->OpenPrgTable();
    source = std::make_unique<TDataSource>(table);
    QPointer<TFrmEcrPrgMntCtrl> ctrl =
        TFrmEcrPrgMnt::CreateMnt<TFrmEcrPrgMntCtrl>(nullptr, prg.get(), table, source.get());
    EXPECT_EQ(ctrl->size(), QSize(559, 263));
    {
        ScriptedMessages msgs;
        msgs.Expect("Error opening import file."); // no export yet; no question first
        ctrl->btnImport->click();
        EXPECT_TRUE(msgs.AllAnswered());
    }
    // The restore had to close the table, so open and in edit shows that the form recovered after
    // the failure.
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(DeptRows().size(), 3u);
    {
        ScriptedMessages msgs;
        // The export and the import may each show a message; their texts do not matter here.
        msgs.AnswerAll(mrOk);
        ctrl->Export1->trigger();
        ctrl->btnImport->hide();
        // Emptied after the export, so rows can only come back through the import.
        FillDepts({});
        ctrl->Import1->trigger(); // hidden button: the menu does nothing
        EXPECT_TRUE(DeptRows().empty());
        ctrl->btnImport->show();
        ctrl->Import1->trigger();
    }
    // The same menu action works once its button is shown again, which ties the action to the
    // button's visibility.
    EXPECT_EQ(DeptRows().size(), 3u);
    // The form has no parent and was never closed, so the test has to free it.
    delete ctrl.data();
}

// The forms take their table's field limits: the record form's edit and the
// grid's cells, and both imports, which name the refused lines and keep the table.
TEST_F(MntTest, FormsAndImportsRefuseWhatTheTableSaysAFieldCannotHold) {
    // Set before the grid opens, because the forms take the limits over when they are built.
    prg->deptNumLimits = TFieldLimits::Number(0, 99);
    OpenGrid();
    EXPECT_EQ(grid->DBGrid1->GridModel()->ColumnLimits(0), prg->deptNumLimits);
    grid->btnDetail->click();
    auto* dtl = qobject_cast<TfrmTestMntDtl*>(grid->DetailForm());
    ASSERT_NE(dtl, nullptr);
    EXPECT_EQ(dtl->edtDeptNum->FieldLimits(), prg->deptNumLimits);
    // The largest number allowed, 99, has two digits, so the edit accepts two characters.
    EXPECT_EQ(dtl->edtDeptNum->maxLength(), 2);

    const fs::path dir = dataDir / "Program Exports";
    fs::create_directories(dir);
    // The first line fits the limits and the second does not, 123 being above 99, so the table
    // must stay as it was in spite of one usable line.
    WriteFileBytes(dir / "Default.tEcrPrgTestMnt.DB.txt", "5,5,FIV,,,,,,,\r\n123,6,SIX,,,,,,,\r\n");
    const std::vector<std::string> before = DeptRows();
    {
        ScriptedMessages msgs;
        msgs.Expect("Are you sure you want to Import from file?", mrYes);
        // The message gives the line in the file, the field and the refused text, so the user can
        // correct the file.
        msgs.Expect("Line 2, Dept Num \"123\": The number must be between 0 and 99.");
        grid->btnImport->click();
        EXPECT_TRUE(msgs.AllAnswered());
    }
    EXPECT_EQ(DeptRows(), before);
    EXPECT_TRUE(table->Active());
    // A value outside the limits is told to the user as a message and does not reach the error
    // handler, unlike the price "abc" of the failed import.
    EXPECT_TRUE(handled.empty());

    QPointer<TFrmEcrPrgMntCtrl> ctrl =
        TFrmEcrPrgMnt::CreateMnt<TFrmEcrPrgMntCtrl>(nullptr, prg.get(), table, source.get());
    {
        ScriptedMessages msgs;
        msgs.Expect("Nothing was imported: "); // in place of "Error opening import file."
        ctrl->btnImport->click();
        EXPECT_TRUE(msgs.AllAnswered());
    }
    EXPECT_EQ(DeptRows(), before);
    delete ctrl.data();
}

// Both buttons close the form and free it; they differ in what becomes of the pending edit and in
// the modal result.
TEST_F(MntTest, OkPostsAndCancelDropsTheEdit) {
    table = &prg->OpenPrgTable();
    source = std::make_unique<TDataSource>(table);
    // OK stores "OKD"; Cancel then drops "CAN" and the stored value stays.
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        QPointer<TFrmEcrPrgMntCtrl> ctrl =
            TFrmEcrPrgMnt::CreateMnt<TFrmEcrPrgMntCtrl>(nullptr, prg.get(), table, source.get());
        ctrl->show();
        ctrl->FormActivate();
        // Works without a call to Edit, because the activated form has the record in edit already.
        table->FieldByName("Descriptor").SetAsString(ok ? "OKD" : "CAN");
        (ok ? ctrl->btnOK : ctrl->btnCancel)->click();
        // Read before the deferred delete is sent, while the form still exists.
        EXPECT_EQ(ctrl->ModalResult(), ok ? mrOk : mrCancel);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ctrl.isNull());
        // Holds in both passes: the first stores "OKD", and the second must not replace it with
        // "CAN".
        EXPECT_EQ(DeptRows().front(), "1 1.5 OKD");
    }
}

TEST_F(MntTest, PrintShowsTheListingOfTheGridTable) {
    OpenGrid();
    // The click does not return while the preview is open, so the second function, called with the
    // modal window, has to close it. The result counts the windows seen.
    const int modals = WhileModal([&] { grid->btnPrint->click(); },
                                  [](QWidget& w) {
                                      EXPECT_EQ(w.objectName(), "QRPreview");
                                      w.close();
                                  });
    EXPECT_EQ(modals, 1);
    EXPECT_EQ(TfrmTestMntQr::printed, (std::vector<std::string>{"1 | BAR", "2 | Ale", "12 | CUP"}));
    EXPECT_TRUE(handled.empty());
}

// A listing shared by tables of several models prints a field its table lacks as blank.
TEST_F(MntTest, ListingLeavesAFieldTheTableLacksBlank) {
    OpenGrid();
    TfrmTestMntQr qr;
    // The test table has no field "Shelf"; the text is bound to the report's own data like the
    // listing's other fields.
    qr.QuickRep.FindBand("DetailBand1")->AddDBText("QRDBText3", "Shelf", QrPx(200), 0)->DataSet =
        &qr.ReportData();
    // The report opens the grid's table by name through its own table object, so the grid's cursor
    // is not involved.
    qr.ReportTable.SetDatabaseName(table->DatabaseName());
    qr.ReportTable.SetTableName(table->TableName());
    qr.ReportTable.Open();
    // The rows have the same two parts as before: the missing field adds no text and raises no
    // error.
    EXPECT_EQ(qr.QuickRep.TextLines(), (std::vector<std::string>{"1 | BAR", "2 | Ale", "12 | CUP"}));
}

// Maintain finds the grid by its registered class name, runs it as a modal window and closes the
// table once the window is gone.
TEST_F(MntTest, MaintainOpensTheRegisteredGridModally) {
    QString title;
    // Starts at a value no table can give, so a callback that never ran cannot pass for a count.
    int count = -1;
    const int modals = WhileModal([&] { prg->Maintain(); },
                                  [&](QWidget& w) {
                                      title = w.windowTitle();
                                      auto* g = qobject_cast<TFrmEcrPrgMntGrd*>(&w);
                                      ASSERT_NE(g, nullptr);
                                      // Copied while the window is open, since the form may no
                                      // longer exist when Maintain returns.
                                      count = g->lblCount->text().toInt();
                                      g->close();
                                  });
    EXPECT_EQ(modals, 1);
    EXPECT_EQ(title, "Test Departments");
    EXPECT_EQ(count, 3);
    // Maintain opened the table for the grid, so it also has to close it.
    EXPECT_FALSE(prg->Table()->Active());
    // Forms are made by class name, so a base that is not registered could not be named by a
    // program.
    for (const char* base : {"TFrmEcrPrgMnt", "TFrmEcrPrgMntGrd", "TFrmEcrPrgMntCtrl", "TFrmEcrPrgMntCtrlDtl",
                             "TFrmEcrPrgMntGrdQr"})
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(base)) << base;
}

} // namespace
