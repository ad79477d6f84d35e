// The event windows: rows coloured by status, retry refused for events still in
// the queue, retry back to the queue, delete, properties, and a port window's
// cancel, all driven through the named controls.
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/polling/QueueFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ScriptedMessages.h"

#include "core/framework/Machine.h"
#include "core/objects/Array.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/QtText.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "polling/PollingLibrary.h"
#include "polling/forms/ActnSelectFm.h"
#include "polling/forms/HistoryMaintFm.h"
#include "polling/forms/HistoryRows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <set>

using namespace ecr;
using namespace ecr::test;

namespace {

// Drives the history window and the port windows through their object names against a real queue,
// then compares what the grid shows with what History() holds. Events come in by one of two
// routes: queued and then moved to "History" through the ordinary calls, or written straight into
// the file when thousands are needed. Open builds the window under test and owns it, so a form
// reference from it is good only until the next Open or reset. A hook stands in for the session
// start and an event callback records result codes, which lets a test tell what a click set going.
// Reading a cell can itself load rows, so checks on how many rows are held must come before checks
// on their contents.
class HistoryMaintTest : public QueueTest {
protected:
    // The base fixture has to be up before machines are stored, and the forms are registered
    // before Open asks the registry for one by name. REG1 belongs to PORT1 and REG2 to PORT2, a
    // pairing the retry and port window tests count on.
    void SetUp() override {
        QueueTest::SetUp();
        RegisterPollingForms();
        Store("REG1", "PORT1");
        Store("REG2", "PORT2");
        // The hook is handed ownership of the machine and the event, and both are destroyed when
        // it returns, so only their ids are kept as text. It captures this fixture, which is why
        // TearDown must put the earlier hook back. Queueing alone does not reach it: the
        // refused-retry test queues events and still finds the list empty.
        previousHook =
            SetStartSessionHook([this](std::unique_ptr<tMachine> m, std::unique_ptr<tHistoryEvent> e) {
                started.push_back(e->HisEvId + "/" + m->MachineId);
            });
    }
    void TearDown() override {
        // The window goes first, while the queue and the context it was opened with still exist;
        // the base fixture is taken down last.
        window.reset();
        SetStartSessionHook(previousHook);
        QueueTest::TearDown();
    }

    // Queues a report poll; its callback records each code.
    std::string Queue(const std::string& machine, const std::string& port) {
        tActnRpt action(nullptr, *model);
        action.SetActnObj(*model->FindRptByClass("tEcrRptTestDaily"));
        // The callback captures the fixture and adds to one shared list, so codes tells the order
        // and number of results but not which event they belong to.
        tHistoryEvent e([this](TObject*, int code) { codes.push_back(code); }, &action, port, machine,
                        "Prompted", "User", false);
        History().AddPending(e);
        // Read after AddPending, since the id is what later calls use to find the event in the
        // queue.
        return e.HisEvId;
    }
    // Queues an event and moves it to "History" with `status`; its history id.
    std::string Finished(const std::string& machine, const std::string& port, int status) {
        // The event takes the ordinary way through the queue, so a pending id is used up on each
        // call as well as a history id.
        const std::string id = Queue(machine, port);
        std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(id);
        e->Status = status;
        e->Mode = "History";
        History().MoveToHistory(*e);
        // MoveToHistory gives the event its id in "History", which may differ from the pending one
        // in `id`; returning `id` here would name the wrong record. The test on records of the
        // same id shows the two numberings drifting apart.
        return e->HisEvId;
    }

    // `count` finished events written straight into "History" in one transaction,
    // ids from 000000, their statuses in turn from kStatuses.
    void FillHistory(int count) {
        // One event object is reused for every record, with only status, machine and id changed in
        // the loop. The queue is passed by, so no pending ids are used and no callback is set.
        // ExpectFilledRow repeats the same arithmetic, and the two must be changed together.
        tActnRpt action(nullptr, *model);
        action.SetActnObj(*model->FindRptByClass("tEcrRptTestDaily"));
        tHistoryEvent e(nullptr, &action, "PORT1", "REG1", "Nightly", "SCHED1", false);
        e.Mode = "History";
        tHistoryFile& file = History().HistoryFile();
        TOdbDriver& driver = file.Database()->Driver();
        driver.StartTransaction();
        for (int i = 0; i < count; ++i) {
            // Statuses repeat every 8 records and machines every 7. Record 9, for example, takes
            // kStatuses[1], which is HisPending, and 9 % 7 + 1 = 3 gives "REG3" under the id
            // "000009".
            e.Status = kStatuses[size_t(i) % std::size(kStatuses)].status;
            e.MachId = "REG" + std::to_string(i % 7 + 1);
            file.InsertAs(e, FormatEventId(i));
        }
        driver.Commit();
    }
    struct StatusColour {
        int status;
        long color;
    };
    // The order matters, because FillHistory and ExpectFilledRow both pick an entry by its index.
    // HisSuccessful and HisLogon share a colour, so the colour alone does not tell them apart and
    // the tests compare the status text too.
    static constexpr StatusColour kStatuses[] = {{HisActive, 128},          {HisPending, 8388608},
                                                 {HisRetry, 8421376},       {HisUserCancel, 32896},
                                                 {HisFailed, 8421504},      {HisSuccessWithRetry, 8388736},
                                                 {HisSuccessful, 16777215}, {HisLogon, 16777215}};
    // Row `row` of a file made by FillHistory shows its event's id, machine, status and colour.
    static void ExpectFilledRow(TfmHistoryMaint& f, int row) {
        // Valid only while row number and event number agree, that is, for a FillHistory file with
        // no record deleted. Row 2999 must show the status at 2999 % 8 = 7, HisLogon, and the
        // machine 2999 % 7 + 1 = 4, "REG4".
        SCOPED_TRACE(row);
        const StatusColour& expected = kStatuses[size_t(row) % std::size(kStatuses)];
        EXPECT_EQ(Cell(f, row, 1), FormatEventId(row));
        EXPECT_EQ(Cell(f, row, 2), "REG" + std::to_string(row % 7 + 1));
        EXPECT_EQ(Cell(f, row, 3), "Report");
        EXPECT_EQ(Cell(f, row, 5), tHistory::StatusText(expected.status));
        EXPECT_EQ(Cell(f, row, TfmHistoryMaint::ColorColumn), std::to_string(expected.color));
    }

    TfmHistoryMaint& Open(const std::string& mode) {
        // The form gets the address of this member, so the context has to live as long as the
        // window; it is declared before `window` and thus destroyed after it. The mode is
        // "History" for the finished events or a port's name for that port's queue.
        context.Mode = mode;
        window = ui::FormRegistry::Instance().Create("TfmHistoryMaint", &context);
        auto* form = qobject_cast<TfmHistoryMaint*>(window->Object());
        EXPECT_TRUE(form);
        window->Show();
        return *form;
    }
    static QTableView& Grid(TfmHistoryMaint& f) { return *f.findChild<QTableView*>("grdHistory"); }
    static int RowCount(TfmHistoryMaint& f) { return Grid(f).model()->rowCount(); }
    static int CurrentRow(TfmHistoryMaint& f) {
        // An invalid index means there is no current row and gives -1, which cannot be mistaken
        // for row 0.
        return Grid(f).currentIndex().isValid() ? Grid(f).currentIndex().row() : -1;
    }
    static void Click(TfmHistoryMaint& f, const char* name) {
        // Finding the button by object name lets a test press one that is hidden, since click()
        // works on hidden buttons; on a disabled one it does nothing. A missing name fails the
        // test, but the assertion returns only from this helper and the test itself runs on.
        auto* b = f.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->click();
    }
    // Every shown column ends inside the grid's viewport, beside a widened one too.
    static void ExpectColumnsWhole(TfmHistoryMaint& f) {
        // Pending layout and resize events are handled first, otherwise the widths measured could
        // be from before the columns were fitted. Column 0 and the colour column are left out of
        // the check.
        QApplication::processEvents();
        const int right = Grid(f).viewport()->width();
        for (int c = 1; c < TfmHistoryMaint::ColorColumn; ++c)
            EXPECT_LE(Grid(f).columnViewportPosition(c) + Grid(f).columnWidth(c), right) << "column " << c;
    }
    static std::string Cell(TfmHistoryMaint& f, int row, int col) {
        // Asks the model and not the painted view, so a row far out of sight can be read too, and
        // the asking may load it. An index outside the model gives an empty string.
        return FromQ(Grid(f).model()->index(row, col).data().toString());
    }
    std::vector<std::string> HistoryIds() {
        std::vector<std::string> ids;
        // Walks the file in its own order and moves its current object along the way. First has to
        // succeed before CurObject is used, and an empty file gives an empty list.
        tHistoryFile& file = History().HistoryFile();
        if (!file.IsEmpty() && file.First())
            do
                ids.push_back(file.CurObject<tHistoryEvent>().HisEvId);
            while (file.Next());
        return ids;
    }

    TStartSessionHook previousHook;
    // Sessions started through the hook, in order, each as "<event id>/<machine id>".
    std::vector<std::string> started;
    std::vector<int> codes;
    THistoryMaintContext context;
    std::unique_ptr<ui::FormHandle> window;
};

// History starts empty, so the eight events get the ids 000000 to 000007 and row number, id and
// index into kStatuses agree. The date and time cells can be compared with clock.now because the
// test never moves the clock.
TEST_F(HistoryMaintTest, HistoryRowsCarryTheirStatusColours) {
    const auto& cases = kStatuses;
    for (const auto& c : cases)
        Finished("REG1", "PORT1", c.status);
    TfmHistoryMaint& f = Open("History");
    EXPECT_EQ(FromQ(f.windowTitle()), "History");
    EXPECT_FALSE(f.findChild<QWidget*>("pnlHistory")->isHidden());
    EXPECT_TRUE(f.findChild<QWidget*>("pnlComPort")->isHidden());
    ASSERT_EQ(RowCount(f), int(std::size(cases)));
    EXPECT_TRUE(Grid(f).isColumnHidden(TfmHistoryMaint::ColorColumn));
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(f, row, 1), FormatEventId(row));
        EXPECT_EQ(Cell(f, row, 2), "REG1");
        EXPECT_EQ(Cell(f, row, 3), "Report");
        EXPECT_EQ(Cell(f, row, 5), tHistory::StatusText(cases[row].status));
        EXPECT_EQ(Cell(f, row, 6), DateToStr(clock.now));
        EXPECT_EQ(Cell(f, row, 7), TimeToStr(clock.now));
        EXPECT_EQ(Cell(f, row, TfmHistoryMaint::ColorColumn), std::to_string(cases[row].color));
    }
    ui::test::ShowAndShoot(&f, "History");
    ui::test::ExpectTextFits(&f, "History");
    ExpectColumnsWhole(f);
}

TEST_F(HistoryMaintTest, RetryIsRefusedForEventsStillInTheQueue) {
    for (int status : {HisActive, HisPending, HisRetry}) {
        SCOPED_TRACE(status);
        const std::string id = Finished("REG1", "PORT1", status);
        TfmHistoryMaint& f = Open("History");
        // Events of earlier turns stay in "History", so the new one is in the last row: row 0,
        // then 1, then 2.
        f.grdHistory->selectRow(RowCount(f) - 1);
        ScriptedMessages messages;
        // The message must be scripted before the click, because the window asks for it while the
        // click is still being handled.
        messages.Expect("Event " + id + " must be canceled first");
        Click(f, "btnHistoryRetry");
        EXPECT_TRUE(messages.AllAnswered());
        // A refusal has to leave no trace: the record stays, nothing is queued and no session
        // starts.
        EXPECT_TRUE(History().GetHistoryEvent(id));
        EXPECT_TRUE(History().GetPendingList().empty());
        EXPECT_TRUE(started.empty());
        window.reset();
    }
}

TEST_F(HistoryMaintTest, RetryQueuesTheEventOnItsOwnPortAndClosesTheHistoryWindow) {
    Finished("REG1", "PORT1", HisSuccessful);
    const std::string failed = Finished("REG2", "PORT2", HisFailed);
    TfmHistoryMaint& f = Open("History");
    f.grdHistory->selectRow(1);
    // The clock moves on so that Created can match only if the retry stamps the event anew; with
    // the clock still, the old time would pass as well.
    clock.now += 1;
    Click(f, "btnHistoryRetry");
    EXPECT_FALSE(History().GetHistoryEvent(failed));
    ASSERT_EQ(History().GetPendingList().size(), 1u);
    // A retry takes the record out of "History" and queues it under a pending id, so the event has
    // to be looked up through the list and not by `failed`.
    std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(History().GetPendingList()[0].HisEvId);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->MachId, "REG2");
    EXPECT_EQ(e->ScriptId, "User Retry");
    EXPECT_EQ(e->SchedId, "User");
    // Mode held "History" while the event was finished; back in the queue it names the event's own
    // port again, not PORT1 of the other record.
    EXPECT_EQ(e->Mode, "PORT2");
    EXPECT_DOUBLE_EQ(e->Created, clock.now);
    EXPECT_EQ(started, (std::vector<std::string>{e->HisEvId + "/REG2"}));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(HistoryMaintTest, DeleteRemovesTheSelectedRowsAndTheirRecords) {
    for (int i = 0; i < 4; ++i)
        Finished("REG1", "PORT1", HisSuccessful);
    TfmHistoryMaint& f = Open("History");
    // In this mode selectRow toggles a row and leaves the others alone, so two calls select both
    // rows; in single selection the second call would replace the first.
    f.grdHistory->setSelectionMode(QAbstractItemView::MultiSelection);
    f.grdHistory->selectRow(1);
    f.grdHistory->selectRow(2);
    Click(f, "btnHistoryDelete");
    EXPECT_EQ(HistoryIds(), (std::vector<std::string>{"000000", "000003"}));
    ASSERT_EQ(RowCount(f), 2);
    EXPECT_EQ(Cell(f, 0, 1), "000000");
    EXPECT_EQ(Cell(f, 1, 1), "000003");
    // The last row goes too; one empty row stays.
    f.grdHistory->clearSelection();
    // The selection was cleared just before because selectRow toggles here: a row still selected
    // after the first delete would be switched off by this call.
    f.grdHistory->selectRow(0);
    f.grdHistory->selectRow(1);
    Click(f, "btnHistoryDelete");
    EXPECT_TRUE(HistoryIds().empty());
    EXPECT_EQ(RowCount(f), 1);
    EXPECT_EQ(Cell(f, 0, 1), "");
}

TEST_F(HistoryMaintTest, EmptyHistoryShowsNoRowsAndDeleteAndPropertiesDoNothing) {
    TfmHistoryMaint& f = Open("History");
    // An empty history still has one blank row, so a row count of 1 does not prove there is an
    // event. The buttons must cope with that row being there to act on.
    EXPECT_EQ(RowCount(f), 1);
    EXPECT_EQ(Cell(f, 0, 1), "");
    EXPECT_EQ(DriveModals({},
                          [&] {
                              Click(f, "btnHistoryDelete");
                              // Click looks for the exact object name, so "bntHistoryView" has to
                              // be spelled here as it is on the form.
                              Click(f, "bntHistoryView");
                          }),
              0u);
}

TEST_F(HistoryMaintTest, PropertiesShowEachFieldUnderItsLabel) {
    Finished("REG1", "PORT1", HisFailed);
    TfmHistoryMaint& f = Open("History");
    f.grdHistory->selectRow(0);
    std::map<std::string, std::string> shown;
    DriveModals({[&](QDialog& d) {
                    // Fields are gathered by object name. One that is absent from the dialog reads
                    // back from the map as an empty string and fails its comparison below.
                    for (QLineEdit* e : d.findChildren<QLineEdit*>())
                        shown[FromQ(e->objectName())] = FromQ(e->text());
                    // The click on "View" does not return until the dialog closes, so the handler
                    // must close it or the test would hang.
                    Named<QPushButton>(d, "btnClose")->click();
                }},
                [&] { Click(f, "bntHistoryView"); });
    EXPECT_EQ(shown["edtEventId"], "000000");
    EXPECT_EQ(shown["edtMachineId"], "REG1");
    EXPECT_EQ(shown["edtType"], "Report");
    EXPECT_EQ(shown["edtSuccessful"], "Failed");
    EXPECT_EQ(shown["edtStartedByCalendar"], "False");
    EXPECT_EQ(shown["edtMode"], "History");
    // The port outlives the move to "History": Mode is overwritten there, while the port stays
    // with the event for a later retry.
    EXPECT_EQ(shown["edtComPort"], "PORT1");
    EXPECT_EQ(shown["edtInitialRetryCount"], "0");
    EXPECT_EQ(shown["edtDeferredRetryCount"], "0");
}

// Properties shows the row the operator sees highlighted, also after Ctrl+End
// and Ctrl+Home moved to the last or first event of a history longer than one read.
TEST_F(HistoryMaintTest, PropertiesShowTheHighlightedRowAfterCtrlEndAndCtrlHome) {
    constexpr int kEvents = 130;
    // Even events go to REG1 and odd ones to REG2. With 130 events the ids run from 000000 to
    // 000129, which are the two ends the key presses must reach.
    for (int i = 0; i < kEvents; ++i)
        Finished(i % 2 ? "REG2" : "REG1", i % 2 ? "PORT2" : "PORT1", HisSuccessful);
    TfmHistoryMaint& f = Open("History");
    f.grdHistory->setFocus();
    const struct {
        Qt::Key key;
        const char* id;
    } steps[] = {{Qt::Key_End, "000129"}, {Qt::Key_Home, "000000"}, {Qt::Key_End, "000129"}};
    // Starts on a row that is neither end, so a key press that leaves the old highlight behind is
    // caught by the check for exactly one selected row.
    f.grdHistory->selectRow(1);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.id);
        QKeyEvent press(QEvent::KeyPress, step.key, Qt::ControlModifier);
        QApplication::sendEvent(f.grdHistory, &press);
        // The selection lists one index per cell, so the row numbers go through a set to count
        // each row once.
        std::set<int> rows;
        for (const QModelIndex& ix : f.grdHistory->selectionModel()->selectedIndexes())
            rows.insert(ix.row());
        const std::vector<int> selected(rows.begin(), rows.end());
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(Cell(f, selected[0], 1), step.id) << "the highlight";
        std::string shownId;
        DriveModals({[&](QDialog& d) {
                        shownId = FromQ(Named<QLineEdit>(d, "edtEventId")->text());
                        Named<QPushButton>(d, "btnClose")->click();
                    }},
                    [&] { Click(f, "bntHistoryView"); });
        EXPECT_EQ(shownId, step.id);
    }
    EXPECT_EQ(RowCount(f), kEvents);
    ui::test::ShowAndShoot(&f, "HistoryAfterCtrlEnd");
    ExpectColumnsWhole(f);
}

TEST_F(HistoryMaintTest, PortWindowCancelsItsPendingEvents) {
    // Three events on PORT1 with one on PORT2 between them: the window must list a, b and c alone,
    // which makes b row 1 although it was third into the queue.
    const std::string a = Queue("REG1", "PORT1");
    Queue("REG2", "PORT2");
    const std::string b = Queue("REG1", "PORT1");
    const std::string c = Queue("REG1", "PORT1");
    TfmHistoryMaint& f = Open("PORT1");
    EXPECT_EQ(FromQ(f.windowTitle()), "PORT1");
    EXPECT_FALSE(f.findChild<QWidget*>("pnlComPort")->isHidden());
    EXPECT_TRUE(f.findChild<QWidget*>("pnlHistory")->isHidden());
    // Only what a port window can do is offered: pending events are cancelled, not retried or deleted.
    for (const char* shown : {"btnCancelEvent", "btnCancelAll", "btnComPortView", "btnComPortClose"})
        EXPECT_FALSE(Named<QPushButton>(f, shown)->isHidden()) << shown;
    for (const char* hidden : {"btnComPortRetry", "btnComPortDelete"})
        EXPECT_TRUE(Named<QPushButton>(f, hidden)->isHidden()) << hidden;
    ASSERT_EQ(RowCount(f), 3);
    EXPECT_EQ(Cell(f, 0, 1), a);
    EXPECT_EQ(Cell(f, 2, 1), c);
    EXPECT_EQ(Cell(f, 0, TfmHistoryMaint::ColorColumn), "8388608");

    f.grdHistory->selectRow(1);
    Click(f, "btnCancelEvent");
    EXPECT_FALSE(History().GetPendingEvent(b));
    // Cancelling b leaves a, c and the PORT2 event pending. "Cancel all" then takes a and c,
    // leaving 1 pending and 3 in "History", and the callback has run once for each cancelled
    // event.
    EXPECT_EQ(History().GetPendingList().size(), 3u);
    ASSERT_EQ(HistoryIds().size(), 1u);
    EXPECT_EQ(History().GetHistoryEvent(HistoryIds()[0])->Status, HisUserCancel);
    EXPECT_EQ(codes, (std::vector<int>{4}));

    Click(f, "btnCancelAll");
    EXPECT_EQ(History().GetPendingList().size(), 1u); // the other port's event stays
    EXPECT_EQ(HistoryIds().size(), 3u);
    EXPECT_EQ(codes, (std::vector<int>{4, 4, 4}));
}

// A port window follows its port's queue while it is open: cancelled events,
// and events a session ends, stay on under the id and status History shows;
// events queued since come in; another port's events never do.
TEST_F(HistoryMaintTest, PortWindowFollowsTheQueueWithTheIdsHistoryShows) {
    Finished("REG2", "PORT2", HisFailed); // History's ids do not start at the pending ones
    Finished("REG2", "PORT2", HisFailed);
    const std::string a = Queue("REG1", "PORT1");
    const std::string b = Queue("REG1", "PORT1");
    TfmHistoryMaint& f = Open("PORT1");
    // Each row: "<id> <status>".
    const auto rows = [&] {
        // The row count and cells are read afresh on each call, so the same lambda can be polled
        // until the window has caught up.
        std::vector<std::string> out;
        for (int r = 0; r < RowCount(f); ++r)
            out.push_back(Cell(f, r, 1) + " " + Cell(f, r, 5));
        return out;
    };
    const auto historyRow = [&](size_t i) {
        // `i` counts records of the whole file, other ports included. The two PORT2 events are 0
        // and 1, the cancelled ones 2 and 3, and the event ended later is 4.
        const std::string id = HistoryIds().at(i);
        return id + " " + tHistory::StatusText(History().GetHistoryEvent(id)->Status);
    };
    ASSERT_EQ(rows(), (std::vector<std::string>{a + " Pending", b + " Pending"}));

    Click(f, "btnCancelAll");
    ASSERT_EQ(HistoryIds().size(), 4u);
    EXPECT_EQ(rows(), (std::vector<std::string>{historyRow(2), historyRow(3)}));
    EXPECT_EQ(History().GetHistoryEvent(HistoryIds()[2])->Status, HisUserCancel);

    // Queued by another window, and ended by a session, while the window is open.
    const std::string c = Queue("REG1", "PORT1");
    Queue("REG2", "PORT2");
    // The window takes up queue changes in its own time, so the event loop runs until they show.
    // Pending events stand above the ended ones, which puts c in row 0, and a count of 3 shows
    // that the PORT2 event stayed out.
    EXPECT_TRUE(RunUntil([&] { return rows().size() == 3 && rows()[0] == c + " Pending"; }, 5000));
    std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(c);
    e->Status = HisFailed;
    e->Mode = "History";
    History().MoveToHistory(*e);
    // Once ended, c moves from the top to below the two cancelled events, and its row now carries
    // the id it has in "History".
    EXPECT_TRUE(RunUntil([&] { return rows().size() == 3 && rows()[2] == historyRow(4); }, 5000));
    EXPECT_EQ(rows()[2], e->HisEvId + " " + tHistory::StatusText(HisFailed));
    ui::test::ShowAndShoot(&f, "PortWindowFollowsTheQueue");
    // Properties of such a row show the event as History holds it.
    f.grdHistory->setCurrentIndex(f.grdHistory->model()->index(2, 1));
    std::string shownId;
    DriveModals({[&](QDialog& d) {
                    shownId = FromQ(Named<QLineEdit>(d, "edtEventId")->text());
                    Named<QPushButton>(d, "btnClose")->click();
                }},
                [&] { Click(f, "btnComPortView"); });
    EXPECT_EQ(shownId, e->HisEvId);
}

TEST_F(HistoryMaintTest, PortWindowNeverTouchesTheHistoryRecordOfTheSameId) {
    const std::string done = Finished("REG1", "PORT1", HisFailed);    // history id 000000
    const std::string pending = Queue("REG1", "PORT1");               // pending id 000001 ...
    const std::string doneToo = Finished("REG2", "PORT2", HisFailed); // ... history id 000001
    TfmHistoryMaint& f = Open("PORT1");
    ASSERT_EQ(RowCount(f), 1);
    // Makes sure the clash is real: the pending row shows the same id text as the finished PORT2
    // record. Without that, the rest would pass even if the window looked ids up in the wrong
    // place.
    ASSERT_EQ(Cell(f, 0, 1), doneToo);
    f.grdHistory->selectRow(0);
    std::string shownId;
    DriveModals({[&](QDialog& d) {
                    shownId = FromQ(Named<QLineEdit>(d, "edtEventId")->text());
                    // The id is the same for both events, so Mode is what tells them apart: the
                    // pending one names its port, the finished one says "History".
                    EXPECT_EQ(FromQ(Named<QLineEdit>(d, "edtMode")->text()), "PORT1");
                    Named<QPushButton>(d, "btnClose")->click();
                }},
                [&] {
                    // Retry and delete are hidden in a port window, yet click() still reaches
                    // them. Neither may touch the finished record with the same id, nor the
                    // pending event.
                    Click(f, "btnComPortRetry");
                    Click(f, "btnComPortDelete");
                    Click(f, "btnComPortView");
                });
    EXPECT_EQ(shownId, pending);
    EXPECT_EQ(HistoryIds(), (std::vector<std::string>{done, doneToo}));
    EXPECT_EQ(History().GetPendingList().size(), 1u);
    EXPECT_TRUE(started.empty());
}

TEST_F(HistoryMaintTest, NavigationButtonsMoveTheSelectionWithinTheRows) {
    for (int i = 0; i < 3; ++i)
        Finished("REG1", "PORT1", HisSuccessful);
    TfmHistoryMaint& f = Open("History");
    // Each step starts where the one before it ended, so the order is part of the test. "Next" on
    // row 2 and "Prev" on row 0 stay put, neither wrapping round nor leaving the rows.
    const struct {
        const char* button;
        int row;
    } steps[] = {{"btnLast", 2},  {"btnNext", 2}, {"btnPrev", 1},
                 {"btnFirst", 0}, {"btnPrev", 0}, {"btnNext", 1}};
    for (const auto& s : steps) {
        Click(f, s.button);
        EXPECT_EQ(CurrentRow(f), s.row) << s.button;
    }
}

// More events than the window reads at once: the rows come as the grid is
// scrolled to them, each record once and in key order, also past a deleted last row.
TEST_F(HistoryMaintTest, ALongHistoryIsReadAsTheGridIsScrolledEveryRecordOnce) {
    constexpr int kEvents = 250;
    for (int i = 0; i < kEvents; ++i)
        Finished("REG1", "PORT1", HisSuccessful);
    const auto ids = [&](TfmHistoryMaint& f) {
        std::vector<std::string> shown;
        for (int row = 0; row < RowCount(f); ++row)
            shown.push_back(Cell(f, row, 1));
        return shown;
    };
    const auto scrollToTheEnd = [&](TfmHistoryMaint& f) {
        // Goes to the scroll bar's maximum until a pass adds no rows. Starting from -1 makes sure
        // there is at least one pass.
        for (int before = -1; RowCount(f) != before;) {
            before = RowCount(f);
            QApplication::processEvents(); // the scroll bar takes the new rows' range
            Grid(f).verticalScrollBar()->setValue(Grid(f).verticalScrollBar()->maximum());
        }
    };
    {
        TfmHistoryMaint& f = Open("History");
        const int first = f.Rows().HeldRows();
        ASSERT_GT(first, 10);
        ASSERT_LT(first, kEvents);
        // The record deleted is the last one held, exactly where reading on has to resume. A
        // skipped or repeated neighbour would show up in the comparison of the full lists.
        const std::string deleted = Cell(f, first - 1, 1);
        f.grdHistory->selectRow(first - 1);
        Click(f, "btnHistoryDelete");
        scrollToTheEnd(f);
        std::vector<std::string> expected;
        for (int i = 0; i < kEvents; ++i)
            if (FormatEventId(i) != deleted)
                expected.push_back(FormatEventId(i));
        EXPECT_EQ(ids(f), expected);
        EXPECT_EQ(HistoryIds(), expected);
    }
    {
        // "Last" reads the rest at once.
        TfmHistoryMaint& f = Open("History");
        EXPECT_LT(f.Rows().HeldRows(), kEvents - 1);
        Click(f, "btnLast");
        EXPECT_EQ(RowCount(f), kEvents - 1);
        // One record is gone, so rows and ids no longer agree: the last row is 248 and its event
        // is 000249.
        EXPECT_EQ(Cell(f, CurrentRow(f), 1), FormatEventId(kEvents - 1));
        EXPECT_EQ(ids(f), HistoryIds());
        ui::test::ShowAndShoot(&f, "HistoryLongAtItsLastRow");
    }
}

// "Last" over a long history shows the last events with their statuses and
// colours, having read the count and the end of the file only.
TEST_F(HistoryMaintTest, LastShowsTheLastEventsReadingOnlyTheEnd) {
    constexpr int kEvents = 3000;
    FillHistory(kEvents);
    TfmHistoryMaint& f = Open("History");
    // The full count is known at once, although few of the rows have been read.
    EXPECT_EQ(RowCount(f), kEvents);
    Click(f, "btnLast");
    QApplication::processEvents();
    EXPECT_EQ(CurrentRow(f), kEvents - 1);
    const QModelIndex last = Grid(f).model()->index(kEvents - 1, 1);
    EXPECT_TRUE(Grid(f).viewport()->rect().intersects(Grid(f).visualRect(last))) << "the last row is shown";
    // Has to come before the cells are checked, since reading cells can load more blocks and raise
    // the count.
    EXPECT_LE(f.Rows().HeldRows(), 3 * THistoryRows::BlockRows);
    EXPECT_FALSE(f.Rows().Holds(kEvents / 2));
    for (int row = kEvents - 10; row < kEvents; ++row)
        ExpectFilledRow(f, row);
    std::string shownId;
    DriveModals({[&](QDialog& d) {
                    shownId = FromQ(Named<QLineEdit>(d, "edtEventId")->text());
                    Named<QPushButton>(d, "btnClose")->click();
                }},
                [&] { Click(f, "bntHistoryView"); });
    EXPECT_EQ(shownId, FormatEventId(kEvents - 1));
    ui::test::ShowAndShoot(&f, "HistoryLastOfALongFile");
    ExpectColumnsWhole(f);
}

// A row far from those shown is read when it is asked for, by its position, next
// to a block held (after it and before it) and at the end; each shows its own event.
TEST_F(HistoryMaintTest, ARowFarFromTheShownOnesIsReadWhenAsked) {
    constexpr int kEvents = 3000;
    constexpr int B = THistoryRows::BlockRows;
    FillHistory(kEvents);
    TfmHistoryMaint& f = Open("History");
    // The order decides how each row is reached, because a case builds on the blocks read before
    // it. The offset 63 lies in block 26 only if a block has at least 64 rows, and rows up to 29 *
    // B - 1 must exist among the 3000, so a change of BlockRows or kEvents needs these numbers
    // checked again.
    const struct {
        int row;
        const char* how;
    } cases[] = {{27 * B + 5, "by its position"},
                 {28 * B + 1, "after the block held"},
                 {26 * B + 63, "before the block held"},
                 {kEvents - 1, "back from the last"},
                 {B * 10, "by its position again"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_FALSE(f.Rows().Holds(c.row));
        ExpectFilledRow(f, c.row);
        EXPECT_TRUE(f.Rows().Holds(c.row));
    }
    // Whole blocks were read, each its own events.
    for (int row = 26 * B; row < 29 * B; ++row)
        ExpectFilledRow(f, row);
    // Block 15 was never asked for; finding it held would mean that the rows between had been read
    // on the way to a distant one.
    EXPECT_FALSE(f.Rows().Holds(15 * B));
}

// A record whose event cannot be read shows as its id alone, reading forward and
// back from the last record alike; the rows beside it show their events.
TEST_F(HistoryMaintTest, AnUnreadableRecordShowsItsIdAndTheRowsGoOn) {
    constexpr int kEvents = 3 * THistoryRows::BlockRows;
    FillHistory(kEvents);
    const std::set<std::string> damaged = {FormatEventId(70), FormatEventId(kEvents - 1)};
    {
        // The damage is done through a table of its own, and the scope ends before the window
        // opens, so the window reads the altered records. Only "Object" is overwritten; "HisEvId"
        // is a separate field and still gives the id to show.
        TTable t;
        t.SetDatabaseName(dataDir.string());
        t.SetTableName("History");
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (damaged.count(t.FieldByName("HisEvId").AsString())) {
                t.Edit();
                t.FieldByName("Object").SetAsBytes("not an event");
                t.Post();
            }
    }
    TfmHistoryMaint& f = Open("History");
    Click(f, "btnLast");
    // After "Last" the end of the file is met first, with a damaged record beside a good one, then
    // 69 to 71 put the other damaged record between two good ones.
    for (int row : {kEvents - 1, kEvents - 2, 69, 70, 71}) {
        SCOPED_TRACE(row);
        if (damaged.count(FormatEventId(row))) {
            EXPECT_EQ(Cell(f, row, 1), FormatEventId(row));
            EXPECT_EQ(Cell(f, row, 2), "");
            EXPECT_EQ(Cell(f, row, 5), "");
        } else {
            ExpectFilledRow(f, row);
        }
    }
}

// However far the grid is scrolled, the rows held stay under the cache's bound.
TEST_F(HistoryMaintTest, RowsHeldStayUnderTheCacheBoundAfterLastAndAWalkThroughEveryRow) {
    constexpr int kEvents = 3000;
    // Keeps the test meaningful: if the cache could hold the whole file, the bound would never be
    // put to the proof.
    static_assert(kEvents > 2 * THistoryRows::CachedRows);
    FillHistory(kEvents);
    TfmHistoryMaint& f = Open("History");
    Click(f, "btnLast");
    QApplication::processEvents();
    int most = f.Rows().HeldRows();
    for (int row = kEvents - 1; row >= 0; --row) {
        ASSERT_EQ(Cell(f, row, 1), FormatEventId(row));
        // Measured after every row, as the count can rise and fall during the walk and the last
        // value alone could miss the peak.
        most = std::max(most, f.Rows().HeldRows());
    }
    // And once more down with the scroll bar, as the operator would.
    QScrollBar* bar = Grid(f).verticalScrollBar();
    for (int v = 0; v <= bar->maximum(); v += bar->pageStep()) {
        bar->setValue(v);
        // Paints at once, so that the rows in view are asked for at this scroll position before
        // the count is taken.
        Grid(f).viewport()->repaint();
        most = std::max(most, f.Rows().HeldRows());
    }
    // A lower limit as well, because a cache that kept hardly anything would meet the upper one
    // without being tested.
    EXPECT_GT(most, THistoryRows::CachedRows / 2);
    EXPECT_LE(most, THistoryRows::CachedRows);
}

// "History" open follows its file: events finished since come in at the end with
// the selection kept; a record deleted elsewhere leaves, the current event staying current.
TEST_F(HistoryMaintTest, HistoryWindowFollowsItsFileKeepingTheCurrentEvent) {
    for (int i = 0; i < 3; ++i)
        Finished("REG1", "PORT1", HisSuccessful);
    TfmHistoryMaint& f = Open("History");
    f.grdHistory->selectRow(2);
    // Goes through the selection model to add row 0 while row 2 stays the current one; selectRow
    // could move the current row too.
    f.grdHistory->selectionModel()->select(Grid(f).model()->index(0, 1),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const auto selected = [&] {
        std::set<int> rows;
        for (const QModelIndex& ix : f.grdHistory->selectionModel()->selectedRows())
            rows.insert(ix.row());
        return rows;
    };
    ASSERT_EQ(selected(), (std::set<int>{0, 2}));
    const std::string added = Finished("REG2", "PORT2", HisFailed);
    ASSERT_TRUE(RunUntil([&] { return RowCount(f) == 4; }));
    EXPECT_EQ(CurrentRow(f), 2);
    EXPECT_EQ(selected(), (std::set<int>{0, 2})) << "rows added at the end keep the selection";
    EXPECT_EQ(Cell(f, 3, 1), added);
    EXPECT_EQ(Cell(f, 3, 5), tHistory::StatusText(HisFailed));
    History().DeleteHistoryEvent(FormatEventId(0));
    ASSERT_TRUE(RunUntil([&] { return RowCount(f) == 3; }));
    // With event 000000 gone the rows move up by one: event 000002 was in row 2 and is now in row
    // 1, still current.
    EXPECT_EQ(CurrentRow(f), 1);
    EXPECT_EQ(Cell(f, CurrentRow(f), 1), FormatEventId(2));
    EXPECT_EQ(Cell(f, 0, 1), FormatEventId(1));
    // "Last" finds an event added since, without waiting for the window to look.
    const std::string newest = Finished("REG1", "PORT1", HisSuccessful);
    Click(f, "btnLast");
    EXPECT_EQ(Cell(f, CurrentRow(f), 1), newest);
}

TEST_F(HistoryMaintTest, ClosingTellsTheQueue) {
    History().ShowPortHistory("PORT1");
    EXPECT_GE(History().PortIndex("PORT1"), 0);
    // ShowPortHistory opens a window the fixture does not hold, so it has to be found among the
    // application's top-level widgets. PortIndex is 0 or more while the port's window is open and
    // negative once its closing has been reported.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfmHistoryMaint*>(w))
            Click(*f, "btnComPortClose");
    EXPECT_LT(History().PortIndex("PORT1"), 0);
}

} // namespace
