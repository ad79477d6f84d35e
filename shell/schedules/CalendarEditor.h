#pragma once
#include "platform/base/DateTime.h"
#include "shell/schedules/Calendar.h"

#include <array>
#include <string>
#include <vector>

namespace ecr {

// Colours of the calendar editor (colour dialog values: red | green << 8 | blue << 16).
constexpr int kCalendarHighlight = 14084567; // the open day and the list boxes
constexpr int kCalendarWhite = 16777215;     // empty days
constexpr int kCalendarReserved = 16776960;
const std::array<int, 24>& CalendarPalette();
bool IsReservedCalendarColor(int color);

// The month grid of 61 days: 7 columns x 18 rows, row 0 the day names.
struct TCalendarGrid {
    static constexpr int Rows = 18;
    static constexpr int Cols = 7;
    std::array<std::array<int, Cols>, Rows> DayMap; // window day 0..60, or -1
    std::array<std::array<int, Cols>, Rows> DayOfMonth;
    struct MonthPanel {
        int Row = 1;
        std::string Text; // "March 2026"
    };
    std::vector<MonthPanel> Panels; // one to four
    int LastRow = 2;
    int Height = 304;
};
TCalendarGrid LayoutCalendarGrid(TDateTime windowStart);

// The calendar editor's data: the four lists it is handed, the 61-day window
// and its placed and day sets, the colour schemes.
class TCalendarEditorModel {
public:
    static constexpr int Days = 61;

    std::vector<std::string> CalendarLines;
    std::vector<std::string> ColorLines;
    std::vector<std::string> AutoSetLines;
    std::vector<std::string> ScheduleIds;

    TDateTime WindowStart = 0;
    std::array<TSchedPositions, Days> Placed;
    std::array<TSchedPositions, Days> DaySet;

    // Window start today, window loaded.
    void Open();
    void LoadWindow();
    // Rewrites the calendar lines from the window's placed sets, base date today.
    void WriteCalendarLines();
    // The calendar lines handed back when the editor closes.
    void Finish();
    // Moves the window by 61 days (forward or back) keeping every placed schedule.
    void MoveWindow(int direction);
    void Clear();

    // Placing and removing by hand; each writes the lines and drops orphan schemes.
    void Place(int day, int position);
    void Remove(int day, int position);
    void CutDay(int day);
    void PasteSet(int day, const TSchedPositions& set);

    // The ids of a set, in schedule-list order.
    std::vector<std::string> IdsOf(const TSchedPositions& set) const;
    std::string KeyOf(const TSchedPositions& set) const;
    int PositionOf(const std::string& id) const; // -1 when not listed

    // Colour of a day: white when empty, else its scheme's (made when missing).
    int DayColor(int day);
    // Index of the scheme line whose set equals `set`, or -1.
    int SchemeOf(const TSchedPositions& set) const;
    TSchedPositions SchemeSet(int index) const;
    int SchemeColor(int index) const;
    void DropOrphanSchemes();
    // "This color is reserved by the system!", "Color already in use" or empty after setting it.
    std::string SetSchemeColor(const TSchedPositions& set, int color);
    std::string ChangeSchemeColor(int index, int color);
    // Removes the scheme and every calendar and auto-set line of its set.
    void DeleteScheme(int index);

private:
    bool ColorInUse(int color) const;
    int NewColor() const;
};

} // namespace ecr
