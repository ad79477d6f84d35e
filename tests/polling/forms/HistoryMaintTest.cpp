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
#include "platform/ui/QtText.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "polling/PollingLibrary.h"
#include "polling/forms/ActnSelectFm.h"
#include "polling/forms/HistoryMaintFm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <set>

using namespace ecr;
using namespace ecr::test;

namespace {

class HistoryMaintTest : public QueueTest {
protected:
    void SetUp() override {
        QueueTest::SetUp();
        RegisterPollingForms();
        Store("REG1", "PORT1");
        Store("REG2", "PORT2");
        previousHook =
            SetStartSessionHook([this](std::unique_ptr<tMachine> m, std::unique_ptr<tHistoryEvent> e) {
                started.push_back(e->HisEvId + "/" + m->MachineId);
            });
    }
    void TearDown() override {
        window.reset();
        SetStartSessionHook(previousHook);
        QueueTest::TearDown();
    }

    // Queues a report poll; its callback records each code.
    std::string Queue(const std::string& machine, const std::string& port) {
        tActnRpt action(nullptr, *model);
        action.SetActnObj(*model->FindRptByClass("tEcrRptTestDaily"));
        tHistoryEvent e([this](TObject*, int code) { codes.push_back(code); }, &action, port, machine,
                        "Prompted", "User", false);
        History().AddPending(e);
        return e.HisEvId;
    }
    // Queues an event and moves it to "History" with `status`; its history id.
    std::string Finished(const std::string& machine, const std::string& port, int status) {
        const std::string id = Queue(machine, port);
        std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(id);
        e->Status = status;
        e->Mode = "History";
        History().MoveToHistory(*e);
        return e->HisEvId;
    }

    TfmHistoryMaint& Open(const std::string& mode) {
        context.Mode = mode;
        window = ui::FormRegistry::Instance().Create("TfmHistoryMaint", &context);
        auto* form = qobject_cast<TfmHistoryMaint*>(window->Object());
        EXPECT_TRUE(form);
        window->Show();
        return *form;
    }
    static QTableWidget& Grid(TfmHistoryMaint& f) { return *f.findChild<QTableWidget*>("grdHistory"); }
    static void Click(TfmHistoryMaint& f, const char* name) {
        auto* b = f.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->click();
    }
    // Every shown column ends inside the grid's viewport, beside a widened one too.
    static void ExpectColumnsWhole(TfmHistoryMaint& f) {
        QApplication::processEvents();
        const int right = Grid(f).viewport()->width();
        for (int c = 1; c < TfmHistoryMaint::ColorColumn; ++c)
            EXPECT_LE(Grid(f).columnViewportPosition(c) + Grid(f).columnWidth(c), right) << "column " << c;
    }
    static std::string Cell(TfmHistoryMaint& f, int row, int col) {
        QTableWidgetItem* item = Grid(f).item(row, col);
        return item ? FromQ(item->text()) : std::string();
    }
    std::vector<std::string> HistoryIds() {
        std::vector<std::string> ids;
        tHistoryFile& file = History().HistoryFile();
        if (!file.IsEmpty() && file.First())
            do
                ids.push_back(file.CurObject<tHistoryEvent>().HisEvId);
            while (file.Next());
        return ids;
    }

    TStartSessionHook previousHook;
    std::vector<std::string> started;
    std::vector<int> codes;
    THistoryMaintContext context;
    std::unique_ptr<ui::FormHandle> window;
};

TEST_F(HistoryMaintTest, HistoryRowsCarryTheirStatusColours) {
    const struct {
        int status;
        long color;
    } cases[] = {{HisActive, 128},          {HisPending, 8388608}, {HisRetry, 8421376},
                 {HisUserCancel, 32896},    {HisFailed, 8421504},  {HisSuccessWithRetry, 8388736},
                 {HisSuccessful, 16777215}, {HisLogon, 16777215}};
    for (const auto& c : cases)
        Finished("REG1", "PORT1", c.status);
    TfmHistoryMaint& f = Open("History");
    EXPECT_EQ(FromQ(f.windowTitle()), "History");
    EXPECT_FALSE(f.findChild<QWidget*>("pnlHistory")->isHidden());
    EXPECT_TRUE(f.findChild<QWidget*>("pnlComPort")->isHidden());
    ASSERT_EQ(Grid(f).rowCount(), int(std::size(cases)));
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
        f.grdHistory->selectRow(Grid(f).rowCount() - 1);
        ScriptedMessages messages;
        messages.Expect("Event " + id + " must be canceled first");
        Click(f, "btnHistoryRetry");
        EXPECT_TRUE(messages.AllAnswered());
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
    clock.now += 1;
    Click(f, "btnHistoryRetry");
    EXPECT_FALSE(History().GetHistoryEvent(failed));
    ASSERT_EQ(History().GetPendingList().size(), 1u);
    std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(History().GetPendingList()[0].HisEvId);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->MachId, "REG2");
    EXPECT_EQ(e->ScriptId, "User Retry");
    EXPECT_EQ(e->SchedId, "User");
    EXPECT_EQ(e->Mode, "PORT2");
    EXPECT_DOUBLE_EQ(e->Created, clock.now);
    EXPECT_EQ(started, (std::vector<std::string>{e->HisEvId + "/REG2"}));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(HistoryMaintTest, DeleteRemovesTheSelectedRowsAndTheirRecords) {
    for (int i = 0; i < 4; ++i)
        Finished("REG1", "PORT1", HisSuccessful);
    TfmHistoryMaint& f = Open("History");
    f.grdHistory->setSelectionMode(QAbstractItemView::MultiSelection);
    f.grdHistory->selectRow(1);
    f.grdHistory->selectRow(2);
    Click(f, "btnHistoryDelete");
    EXPECT_EQ(HistoryIds(), (std::vector<std::string>{"000000", "000003"}));
    ASSERT_EQ(Grid(f).rowCount(), 2);
    EXPECT_EQ(Cell(f, 0, 1), "000000");
    EXPECT_EQ(Cell(f, 1, 1), "000003");
    // The last row goes too; one empty row stays.
    f.grdHistory->clearSelection();
    f.grdHistory->selectRow(0);
    f.grdHistory->selectRow(1);
    Click(f, "btnHistoryDelete");
    EXPECT_TRUE(HistoryIds().empty());
    EXPECT_EQ(Grid(f).rowCount(), 1);
    EXPECT_EQ(Cell(f, 0, 1), "");
}

TEST_F(HistoryMaintTest, EmptyHistoryShowsNoRowsAndDeleteAndPropertiesDoNothing) {
    TfmHistoryMaint& f = Open("History");
    EXPECT_EQ(Grid(f).rowCount(), 1);
    EXPECT_EQ(Cell(f, 0, 1), "");
    EXPECT_EQ(DriveModals({},
                          [&] {
                              Click(f, "btnHistoryDelete");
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
                    for (QLineEdit* e : d.findChildren<QLineEdit*>())
                        shown[FromQ(e->objectName())] = FromQ(e->text());
                    Named<QPushButton>(d, "btnClose")->click();
                }},
                [&] { Click(f, "bntHistoryView"); });
    EXPECT_EQ(shown["edtEventId"], "000000");
    EXPECT_EQ(shown["edtMachineId"], "REG1");
    EXPECT_EQ(shown["edtType"], "Report");
    EXPECT_EQ(shown["edtSuccessful"], "Failed");
    EXPECT_EQ(shown["edtStartedByCalendar"], "False");
    EXPECT_EQ(shown["edtMode"], "History");
    EXPECT_EQ(shown["edtComPort"], "PORT1");
    EXPECT_EQ(shown["edtInitialRetryCount"], "0");
    EXPECT_EQ(shown["edtDeferredRetryCount"], "0");
}

// Properties shows the row the operator sees highlighted, also after Ctrl+End
// and Ctrl+Home moved to the last or first event of a history longer than one read.
TEST_F(HistoryMaintTest, PropertiesShowTheHighlightedRowAfterCtrlEndAndCtrlHome) {
    constexpr int kEvents = 130;
    for (int i = 0; i < kEvents; ++i)
        Finished(i % 2 ? "REG2" : "REG1", i % 2 ? "PORT2" : "PORT1", HisSuccessful);
    TfmHistoryMaint& f = Open("History");
    f.grdHistory->setFocus();
    const struct {
        Qt::Key key;
        const char* id;
    } steps[] = {{Qt::Key_End, "000129"}, {Qt::Key_Home, "000000"}, {Qt::Key_End, "000129"}};
    f.grdHistory->selectRow(1);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.id);
        QKeyEvent press(QEvent::KeyPress, step.key, Qt::ControlModifier);
        QApplication::sendEvent(f.grdHistory, &press);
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
    EXPECT_EQ(Grid(f).rowCount(), kEvents);
    ui::test::ShowAndShoot(&f, "HistoryAfterCtrlEnd");
    ExpectColumnsWhole(f);
}

TEST_F(HistoryMaintTest, PortWindowCancelsItsPendingEvents) {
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
    ASSERT_EQ(Grid(f).rowCount(), 3);
    EXPECT_EQ(Cell(f, 0, 1), a);
    EXPECT_EQ(Cell(f, 2, 1), c);
    EXPECT_EQ(Cell(f, 0, TfmHistoryMaint::ColorColumn), "8388608");

    f.grdHistory->selectRow(1);
    Click(f, "btnCancelEvent");
    EXPECT_FALSE(History().GetPendingEvent(b));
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
        std::vector<std::string> out;
        for (int r = 0; r < Grid(f).rowCount(); ++r)
            out.push_back(Cell(f, r, 1) + " " + Cell(f, r, 5));
        return out;
    };
    const auto historyRow = [&](size_t i) {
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
    EXPECT_TRUE(RunUntil([&] { return rows().size() == 3 && rows()[0] == c + " Pending"; }, 5000));
    std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(c);
    e->Status = HisFailed;
    e->Mode = "History";
    History().MoveToHistory(*e);
    EXPECT_TRUE(RunUntil([&] { return rows().size() == 3 && rows()[2] == historyRow(4); }, 5000));
    EXPECT_EQ(rows()[2], e->HisEvId + " " + tHistory::StatusText(HisFailed));
    ui::test::ShowAndShoot(&f, "PortWindowFollowsTheQueue");
    // Properties of such a row show the event as History holds it.
    f.grdHistory->setCurrentCell(2, 1);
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
    ASSERT_EQ(Grid(f).rowCount(), 1);
    ASSERT_EQ(Cell(f, 0, 1), doneToo);
    f.grdHistory->selectRow(0);
    std::string shownId;
    DriveModals({[&](QDialog& d) {
                    shownId = FromQ(Named<QLineEdit>(d, "edtEventId")->text());
                    EXPECT_EQ(FromQ(Named<QLineEdit>(d, "edtMode")->text()), "PORT1");
                    Named<QPushButton>(d, "btnClose")->click();
                }},
                [&] {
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
    const struct {
        const char* button;
        int row;
    } steps[] = {{"btnLast", 2},  {"btnNext", 2}, {"btnPrev", 1},
                 {"btnFirst", 0}, {"btnPrev", 0}, {"btnNext", 1}};
    for (const auto& s : steps) {
        Click(f, s.button);
        EXPECT_EQ(Grid(f).currentRow(), s.row) << s.button;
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
        for (int row = 0; row < Grid(f).rowCount(); ++row)
            shown.push_back(Cell(f, row, 1));
        return shown;
    };
    const auto scrollToTheEnd = [&](TfmHistoryMaint& f) {
        for (int before = -1; Grid(f).rowCount() != before;) {
            before = Grid(f).rowCount();
            QApplication::processEvents(); // the scroll bar takes the new rows' range
            Grid(f).verticalScrollBar()->setValue(Grid(f).verticalScrollBar()->maximum());
        }
    };
    {
        TfmHistoryMaint& f = Open("History");
        const int first = Grid(f).rowCount();
        ASSERT_GT(first, 10);
        ASSERT_LT(first, kEvents);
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
        EXPECT_LT(Grid(f).rowCount(), kEvents - 1);
        Click(f, "btnLast");
        EXPECT_EQ(Grid(f).rowCount(), kEvents - 1);
        EXPECT_EQ(Cell(f, Grid(f).currentRow(), 1), FormatEventId(kEvents - 1));
        EXPECT_EQ(ids(f), HistoryIds());
        ui::test::ShowAndShoot(&f, "HistoryLongAtItsLastRow");
    }
}

TEST_F(HistoryMaintTest, ClosingTellsTheQueue) {
    History().ShowPortHistory("PORT1");
    EXPECT_GE(History().PortIndex("PORT1"), 0);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfmHistoryMaint*>(w))
            Click(*f, "btnComPortClose");
    EXPECT_LT(History().PortIndex("PORT1"), 0);
}

} // namespace
