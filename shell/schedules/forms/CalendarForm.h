/*
 * Declares a dialog that shows schedules on a day grid and lets the operator drop, copy, cut and
 * paste them. The grid widget holds no schedule data of its own: it overrides the drag events and
 * offers two hooks that receive the drag source and a cell. The dialog keeps its editing state in
 * Model, while private members remember the open day, the menu's cell and two clipboards. Execute
 * takes its four lists by reference and is the static way in for callers.
 */
#pragma once
#include "shell/schedules/CalendarEditor.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ecr {

// Pointers to these types are enough here, so a source file that uses their members must include
// their definitions itself.
class TAHListBox;
class TAutoBrowser;
class TfrmAutoSchedule;

// The month grid of the calendar editor: a drop target for schedules.
class TCalendarGridWidget : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    // Both hooks start empty, and calling an empty std::function throws, so a caller has to test
    // them first.
    std::function<bool(QObject* source, int row, int col)> OnDragOver;
    std::function<void(QObject* source, int row, int col)> OnDragDrop;

protected:
    // Qt sends move and drop events to a widget after it has accepted the enter event, so the
    // three handlers depend on each other.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// "Schedule Calendar": places schedules on the days of a 61-day window.
class TfrmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalendar(QWidget* owner = nullptr);
    ~TfrmCalendar() override;

    // Edits the four lists (all in and out) modally.
    static void Execute(std::vector<std::string>& autoSets, std::vector<std::string>& colors,
                        std::vector<std::string>& scheduleIds, std::vector<std::string>& calendar,
                        QWidget* owner = nullptr);

    // None of the widget pointers has an initialiser, so the constructor must set each one before
    // it is read.
    QLabel* lblLoadTime;
    QTimeEdit* edtLoadTime;
    QLabel* lblScheduleList;
    TAHListBox* lstSchedules;
    TCalendarGridWidget* grdCalendarDays;
    std::array<QLabel*, 4> pnlMonthName; // pnlMonthName1 .. pnlMonthName4
    TAHListBox* lstSchedulesOnDay;
    QMenu* mnuGridPopup;
    QMenu* mnuDaySchedPopup;
    QPushButton* btnPrev;
    QPushButton* btnNext;
    QPushButton* btnShowColorBrowser;
    QPushButton* btnAutoScheduleSets;
    QPushButton* btnClear;
    QPushButton* btnExit;
    QPushButton* btnHelp;
    QFrame* bvlColorScheme;
    QLabel* lblColorScheme;
    QLabel* pnlColorScheme;
    TAHListBox* lstColorsSchedules;
    QFrame* shpColor;
    QPushButton* btnColorPrev;
    QPushButton* btnColorNext;
    QPushButton* btnColorDelete;
    QPushButton* btnColorSelect;
    QPushButton* btnColorHelp;
    TfrmAutoSchedule* AutoSchedule;
    TAutoBrowser* AutoBrowser;

    TCalendarEditorModel Model;
    // The colour dialog; tests replace it.
    std::function<std::optional<int>()> ChooseColor;

    // Loads the window from the lists and draws it from today.
    void Activate();
    // Operator actions.
    void OpenDay(int row, int col);
    void CloseDay();
    void DropFromSchedules(int row, int col, const std::string& id);
    void DropFromDayList(int row, int col);
    void SetMenuCell(int row, int col);
    void GridCopy();
    void GridCut();
    void GridPaste();
    void GridSetColor();
    void DayCopy();
    void DayCut();
    void DayDelete();
    void DayPaste();
    void DayAutoSchedule();
    void btnNextClick();
    void btnPrevClick();
    void btnClearClick();
    void btnAutoScheduleSetsClick();
    void ShowScheme(int index);

    int DayOfCell(int row, int col) const;
    int CellColor(int row, int col) const;
    int OpenDayIndex() const { return openDay_; }
    std::vector<std::string> DayListIds() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void DrawWindow();
    void PaintCells();
    void PaintCell(int row, int col);
    void FillDayList();
    void AfterDayChange();
    TCalendarGrid grid_;
    // Qt counts rows and columns from 0, so -1 can stand for "none". The index and the cell
    // describe one day and must change together.
    int openDay_ = -1, openRow_ = -1, openCol_ = -1;
    int menuRow_ = -1, menuCol_ = -1;
    // The two clipboards have different types, one string against a set of positions, so filling
    // one leaves the other as it was.
    std::string schedClipboard_;
    TSchedPositions setClipboard_;
    int scheme_ = 0;
};

} // namespace ecr
