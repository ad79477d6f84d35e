/*
 * Holds the calendar editor's state over a window of days and keeps it in step with three lists of
 * text lines: hand-placed runs, auto sets and colors. LoadWindow fills the window from the lines
 * and WriteCalendarLines puts it back. Placed has the hand-placed schedules, while DaySet adds
 * those of the auto sets and decides a day's color. The changes to a day alter both sets, write
 * the lines and then drop unused color schemes, in that order. LayoutCalendarGrid is separate and
 * works out where the days and month titles go.
 */
#include "shell/schedules/CalendarEditor.h"

#include "platform/base/Exception.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace ecr {

namespace {

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

long EditorWholeDays(TDateTime value) {
    return long(std::trunc(value));
}

// 13 is added because the remainder is negative for negative days; day 1 gives 0.
int EditorWeekDay(long day) {
    return int(((day % 7) + 13) % 7); // 0 Sunday
}

std::string MonthText(TDateTime date) {
    const DateParts p = DecodeDateTime(date);
    return std::string(kMonths[p.month - 1]) + " " + std::to_string(p.year);
}

} // namespace

// NewColor tries these in order before it turns to random colors.
const std::array<int, 24>& CalendarPalette() {
    static const std::array<int, 24> palette{8421631,  8454143,  8454016,  16744448, 12615935, 255,
                                             12615808, 16711935, 4210816,  4227327,  8421376,  8404992,
                                             4194432,  8388863,  128,      8388736,  16384,    8388608,
                                             4210688,  8421504,  15317656, 11121112, 9096951,  10661227};
    return palette;
}

// White is what DayColor gives an empty day, so a scheme in white could not be told apart.
bool IsReservedCalendarColor(int color) {
    return color == kCalendarHighlight || color == kCalendarReserved || color == kCalendarWhite;
}

// DayMap holds each day's offset from the window start, with -1 where a cell has no day. The first
// month title stands in row 1, so the days begin in row 2.
TCalendarGrid LayoutCalendarGrid(TDateTime windowStart) {
    TCalendarGrid g;
    for (auto& row : g.DayMap)
        row.fill(-1);
    for (auto& row : g.DayOfMonth)
        row.fill(0);
    const long start = EditorWholeDays(windowStart);
    g.Panels.push_back({1, MonthText(TDateTime(start))});
    int row = 2;
    int month = DecodeDateTime(TDateTime(start)).month;
    for (int i = 0; i < TCalendarEditorModel::Days; ++i) {
        const long date = start + i;
        const DateParts p = DecodeDateTime(TDateTime(date));
        const int col = EditorWeekDay(date);
        if (p.month != month) {
            month = p.month;
            // A month that begins in midweek leaves its week's row, puts the title on the next row
            // and starts below it. If the 1st is a Wednesday and the 31st sat in row 5, the title
            // goes to row 6 and the 1st to row 7, column 3. On a Sunday the row has already moved
            // on after Saturday.
            if (col != 0)
                ++row;
            g.Panels.push_back({row, MonthText(TDateTime(date))});
            ++row;
        }
        // Days that no longer fit stay off the map.
        if (row >= TCalendarGrid::Rows)
            break;
        g.DayMap[size_t(row)][size_t(col)] = i;
        g.DayOfMonth[size_t(row)][size_t(col)] = p.day;
        g.LastRow = row;
        if (col == 6)
            ++row;
    }
    static const int heights[] = {329, 354, 379, 404, 429, 454};
    // Each row from 12 to 17 adds 25: a last row of 14 gives 379. Rows past 17 use the largest
    // height.
    g.Height = g.LastRow >= 12 ? heights[std::min(g.LastRow, 17) - 12] : 304;
    return g;
}

// ---------------------------------------------------------------------------
// TCalendarEditorModel

void TCalendarEditorModel::Open() {
    // The line lists and ScheduleIds must be filled before this, because loading the window reads
    // them.
    WindowStart = Date();
    LoadWindow();
}

int TCalendarEditorModel::PositionOf(const std::string& id) const {
    const auto it = std::find(ScheduleIds.begin(), ScheduleIds.end(), id);
    // A TSchedPositions has 256 bits, so a schedule further down the list counts as not found.
    if (it == ScheduleIds.end() || it - ScheduleIds.begin() > 255)
        return -1;
    return int(it - ScheduleIds.begin());
}

std::vector<std::string> TCalendarEditorModel::IdsOf(const TSchedPositions& set) const {
    std::vector<std::string> ids;
    for (size_t p = 0; p < ScheduleIds.size() && p < set.size(); ++p)
        if (set.test(p))
            ids.push_back(ScheduleIds[p]);
    return ids;
}

// Ids come in list order, so equal sets give the same text whatever order they were placed in.
std::string TCalendarEditorModel::KeyOf(const TSchedPositions& set) const {
    std::string key;
    for (const std::string& id : IdsOf(set))
        key += (key.empty() ? "" : "\t") + id;
    return key;
}

// Calendar lines go into both Placed and DaySet, auto sets into DaySet alone. This keeps
// WriteCalendarLines from saving an auto set's days as hand-placed ones.
void TCalendarEditorModel::LoadWindow() {
    for (int i = 0; i < Days; ++i) {
        Placed[size_t(i)].reset();
        DaySet[size_t(i)].reset();
    }
    const long start = EditorWholeDays(WindowStart);
    if (!CalendarLines.empty()) {
        long base = 0;
        try {
            base = EditorWholeDays(ParseCalendarDate(CalendarLines[0]));
        } catch (const EConvertError&) {
            base = start; // an unreadable base date: the lines count from today
        }
        for (size_t l = 1; l < CalendarLines.size(); ++l) {
            const std::string& line = CalendarLines[l];
            const size_t eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            long offset = 0;
            try {
                offset = std::stol(line.substr(0, eq));
            } catch (const std::exception&) {
                continue;
            }
            // Turns an offset from the base date into one from the window start: base 100, offset
            // 5 and start 103 give day 2 of the window.
            const long i = base + offset - start;
            if (i < 0 || i >= Days)
                continue;
            const TSchedPositions set = ScheduleIndexSet(line.substr(eq + 1), ScheduleIds);
            Placed[size_t(i)] |= set;
            DaySet[size_t(i)] |= set;
        }
    }
    for (const std::string& line : AutoSetLines) {
        TAutoSet a;
        try {
            if (!ParseAutoSet(line, a))
                continue;
        } catch (const EConvertError&) {
            continue;
        }
        if (EditorWholeDays(a.EndDate) < start || EditorWholeDays(a.StartDate) > start + Days - 1)
            continue;
        const TSchedPositions set = ScheduleIndexSet(a.Key, ScheduleIds);
        const TDayOffsets days =
            AutoSetDays(a.Kind, a.Option, a.StartDate, a.EndDate, a.Mask, TDateTime(start));
        // The result has 61 bits and test() throws beyond them, so Days must not exceed 61.
        for (int i = 0; i < Days; ++i)
            if (days.test(size_t(i)))
                DaySet[size_t(i)] |= set;
    }
}

// Rebuilds the lines with today as base date. Lines outside the window are kept with a new offset,
// days inside it come from Placed, and past days outside it are dropped. The result has at least
// the date line.
void TCalendarEditorModel::WriteCalendarLines() {
    const long today = EditorWholeDays(Date());
    const long start = EditorWholeDays(WindowStart);
    if (CalendarLines.empty())
        CalendarLines.push_back(CalendarDateText(TDateTime(today)));
    long base = today;
    try {
        base = EditorWholeDays(ParseCalendarDate(CalendarLines[0]));
    } catch (const EConvertError&) {
    }
    std::vector<std::string> lines{CalendarDateText(TDateTime(today))};
    for (size_t l = 1; l < CalendarLines.size(); ++l) {
        const std::string& line = CalendarLines[l];
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        long offset = 0;
        try {
            offset = std::stol(line.substr(0, eq));
        } catch (const std::exception&) {
            continue;
        }
        const long day = base + offset;
        if (day < today || (day >= start && day < start + Days))
            continue;
        // With base 100 and today 103, "10=" becomes "7=". The ids are copied as they stand,
        // whereas days in the window are written from ScheduleIds and so lose unknown ids.
        lines.push_back(std::to_string(day - today) + line.substr(eq));
    }
    for (int i = 0; i < Days; ++i)
        if (Placed[size_t(i)].any())
            lines.push_back(std::to_string(start + i - today) + "=" + KeyOf(Placed[size_t(i)]));
    CalendarLines = std::move(lines);
}

void TCalendarEditorModel::Finish() {
    WriteCalendarLines();
    // A date line alone means nothing is placed, so the list is left empty.
    if (CalendarLines.size() <= 1)
        CalendarLines.clear();
    else
        CalendarLines[0] = CalendarDateText(Date());
}

void TCalendarEditorModel::MoveWindow(int direction) {
    // Must come before the window moves: Placed still belongs to the old dates and would otherwise
    // be saved under the new ones. A direction of 0 counts as forward.
    WriteCalendarLines();
    WindowStart = TDateTime(EditorWholeDays(WindowStart) + (direction >= 0 ? Days : -Days));
    LoadWindow();
    if (CalendarLines.size() <= 1)
        CalendarLines.clear();
    else
        CalendarLines[0] = CalendarDateText(Date());
}

// Removes the placed runs of all dates, not just those in the window. Placed has to be emptied
// before the lines are written, or its days would return. Loading afterwards brings the auto sets
// back into DaySet.
void TCalendarEditorModel::Clear() {
    CalendarLines.clear();
    for (int i = 0; i < Days; ++i) {
        Placed[size_t(i)].reset();
        DaySet[size_t(i)].reset();
    }
    WriteCalendarLines();
    LoadWindow();
}

void TCalendarEditorModel::Place(int day, int position) {
    if (day < 0 || day >= Days || position < 0 || position > 255)
        return;
    Placed[size_t(day)].set(size_t(position));
    DaySet[size_t(day)].set(size_t(position));
    WriteCalendarLines();
    DropOrphanSchemes();
}

// Clears the schedule from DaySet as well, even where an auto set put it there. AutoSetLines is
// not changed, so the next LoadWindow shows such a run again.
void TCalendarEditorModel::Remove(int day, int position) {
    if (day < 0 || day >= Days || position < 0 || position > 255)
        return;
    Placed[size_t(day)].reset(size_t(position));
    DaySet[size_t(day)].reset(size_t(position));
    WriteCalendarLines();
    DropOrphanSchemes();
}

void TCalendarEditorModel::CutDay(int day) {
    if (day < 0 || day >= Days)
        return;
    Placed[size_t(day)].reset();
    DaySet[size_t(day)].reset();
    WriteCalendarLines();
    DropOrphanSchemes();
}

// Adds to what the day already holds instead of replacing it.
void TCalendarEditorModel::PasteSet(int day, const TSchedPositions& set) {
    if (day < 0 || day >= Days)
        return;
    Placed[size_t(day)] |= set;
    DaySet[size_t(day)] |= set;
    WriteCalendarLines();
    DropOrphanSchemes();
}

// The index is not checked. Without "=" the whole line is read as the key, so SchemeOf and
// DropOrphanSchemes test for "=" first.
TSchedPositions TCalendarEditorModel::SchemeSet(int index) const {
    const std::string& line = ColorLines[size_t(index)];
    return ScheduleIndexSet(line.substr(0, line.find('=')), ScheduleIds);
}

// A line without a readable color counts as color 0.
int TCalendarEditorModel::SchemeColor(int index) const {
    const std::string& line = ColorLines[size_t(index)];
    const size_t eq = line.find('=');
    try {
        return eq == std::string::npos ? 0 : std::stoi(line.substr(eq + 1));
    } catch (const std::exception&) {
        return 0;
    }
}

// Compares the sets and not the key text, so the order of ids in a line does not matter.
int TCalendarEditorModel::SchemeOf(const TSchedPositions& set) const {
    for (size_t i = 0; i < ColorLines.size(); ++i)
        if (ColorLines[i].find('=') != std::string::npos && SchemeSet(int(i)) == set)
            return int(i);
    return -1;
}

bool TCalendarEditorModel::ColorInUse(int color) const {
    for (size_t i = 0; i < ColorLines.size(); ++i)
        if (SchemeColor(int(i)) == color)
            return true;
    return false;
}

int TCalendarEditorModel::NewColor() const {
    for (int color : CalendarPalette())
        if (!ColorInUse(color))
            return color;
    for (;;) {
        // Drawn from 0 to 15999999 and repeated until the color is neither used nor reserved.
        const int color = int(QRandomGenerator::global()->bounded(16000000));
        if (!ColorInUse(color) && !IsReservedCalendarColor(color))
            return color;
    }
}

// Asking for a color can add a line to ColorLines: a set seen for the first time gets a new color,
// which other days with the same set then share. `day` must lie in the window.
int TCalendarEditorModel::DayColor(int day) {
    const TSchedPositions& set = DaySet[size_t(day)];
    if (set.none())
        return kCalendarWhite;
    const int scheme = SchemeOf(set);
    if (scheme >= 0)
        return SchemeColor(scheme);
    const int color = NewColor();
    ColorLines.push_back(KeyOf(set) + "=" + std::to_string(color));
    return color;
}

// Has to run after WriteCalendarLines, since it looks for sets in use in CalendarLines. Color
// lines without "=" are dropped too.
void TCalendarEditorModel::DropOrphanSchemes() {
    std::vector<TSchedPositions> used;
    for (size_t l = 1; l < CalendarLines.size(); ++l) {
        const size_t eq = CalendarLines[l].find('=');
        if (eq != std::string::npos)
            used.push_back(ScheduleIndexSet(CalendarLines[l].substr(eq + 1), ScheduleIds));
    }
    for (const std::string& line : AutoSetLines) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            used.push_back(ScheduleIndexSet(line.substr(0, eq), ScheduleIds));
    }
    // A day with A placed and B from an auto set has the set A and B, which may stand in neither
    // list of lines.
    for (const TSchedPositions& s : DaySet)
        used.push_back(s);
    std::vector<std::string> kept;
    for (size_t i = 0; i < ColorLines.size(); ++i) {
        if (ColorLines[i].find('=') == std::string::npos)
            continue;
        const TSchedPositions set = SchemeSet(int(i));
        if (std::find(used.begin(), used.end(), set) != used.end())
            kept.push_back(ColorLines[i]);
    }
    ColorLines = std::move(kept);
}

std::string TCalendarEditorModel::SetSchemeColor(const TSchedPositions& set, int color) {
    if (IsReservedCalendarColor(color))
        return "This color is reserved by the system!";
    // The scheme's own present color counts as in use, so choosing it again is refused.
    if (ColorInUse(color))
        return "Color already in use";
    const int scheme = SchemeOf(set);
    const std::string line = KeyOf(set) + "=" + std::to_string(color);
    if (scheme >= 0)
        ColorLines[size_t(scheme)] = line;
    else
        ColorLines.push_back(line);
    return {};
}

std::string TCalendarEditorModel::ChangeSchemeColor(int index, int color) {
    // An index out of range returns the same empty text as success.
    if (index < 0 || index >= int(ColorLines.size()))
        return {};
    if (IsReservedCalendarColor(color))
        return "This color is reserved by the system!";
    if (ColorInUse(color))
        return "Color already in use";
    const std::string& line = ColorLines[size_t(index)];
    ColorLines[size_t(index)] = line.substr(0, line.find('=')) + "=" + std::to_string(color);
    return {};
}

void TCalendarEditorModel::DeleteScheme(int index) {
    if (index < 0 || index >= int(ColorLines.size()))
        return;
    // Brings the lines up to date before they are searched. Lines and auto sets are deleted only
    // when their set equals the scheme's; one that merely contains it stays.
    WriteCalendarLines();
    const TSchedPositions set = SchemeSet(index);
    bool removed = false;
    // Runs backwards so that erasing does not shift lines still to be looked at, and stops at 1 to
    // spare the date line.
    for (size_t l = CalendarLines.size(); l-- > 1;) {
        const size_t eq = CalendarLines[l].find('=');
        if (eq != std::string::npos &&
            ScheduleIndexSet(CalendarLines[l].substr(eq + 1), ScheduleIds) == set) {
            CalendarLines.erase(CalendarLines.begin() + long(l));
            removed = true;
        }
    }
    for (size_t l = AutoSetLines.size(); l-- > 0;) {
        const size_t eq = AutoSetLines[l].find('=');
        if (eq != std::string::npos && ScheduleIndexSet(AutoSetLines[l].substr(0, eq), ScheduleIds) == set) {
            AutoSetLines.erase(AutoSetLines.begin() + long(l));
            removed = true;
        }
    }
    // Without reloading, Placed would still hold the deleted runs and the next write would bring
    // them back.
    if (removed)
        LoadWindow();
    ColorLines.erase(ColorLines.begin() + index);
}

} // namespace ecr
