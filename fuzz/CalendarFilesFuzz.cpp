// libFuzzer target: the calendar files. The input is split at its first two NUL
// bytes into "calendar.txt", "autosets.txt" and "colors.txt" texts; each is read
// as the calendar build and the calendar editor read them, for a day taken from
// the calendar's own base line. Bad lines raise the conversion error or are
// passed over; nothing may crash or take long (libFuzzer's -timeout catches that).
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"
#include "platform/base/TextLines.h"
#include "shell/schedules/AutoSets.h"
#include "shell/schedules/Calendar.h"
#include "shell/schedules/CalendarEditor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace ecr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    const size_t a = all.find('\0');
    const size_t b = a == std::string::npos ? std::string::npos : all.find('\0', a + 1);
    const std::vector<std::string> calendar = SplitTextLines(all.substr(0, a));
    const std::vector<std::string> autosets =
        a == std::string::npos ? std::vector<std::string>{}
                               : SplitTextLines(all.substr(a + 1, b == std::string::npos ? b : b - a - 1));
    const std::vector<std::string> colors =
        b == std::string::npos ? std::vector<std::string>{} : SplitTextLines(all.substr(b + 1));
    const std::vector<std::string> ids = {"MORNING", "EVENING", "NIGHT", ""};

    TDateTime day = EncodeDate(2026, 12, 17);
    if (!calendar.empty()) {
        try {
            day = ParseCalendarDate(calendar.front()) + 3;
        } catch (const EConvertError&) {
        }
    }
    std::vector<std::string> out;
    try {
        CalendarDayIds(calendar, day, out);
    } catch (const EConvertError&) {
    }
    for (int bit : {0, 30, 60})
        AutoSetDayIds(autosets, ids, bit, day, out);
    for (const std::string& line : autosets) {
        TAutoSet set;
        try {
            if (ParseAutoSet(line, set))
                (void)AutoSetDays(set.Kind, set.Option, set.StartDate, set.EndDate, set.Mask, day);
        } catch (const EConvertError&) {
        }
        (void)AutoSetDescription(line);
        TAutoSetChoice choice;
        if (AutoSetChoiceOf(line, ids, choice)) {
            (void)CheckAutoSet(choice);
            (void)AutoSetLineText(choice);
        }
    }
    // The editor's window over the three lists.
    TCalendarEditorModel model;
    model.CalendarLines = calendar;
    model.AutoSetLines = autosets;
    model.ColorLines = colors;
    model.ScheduleIds = ids;
    model.WindowStart = day;
    try {
        model.LoadWindow();
        for (int d = 0; d < TCalendarEditorModel::Days; d += 7)
            (void)model.DayColor(d);
        model.WriteCalendarLines();
    } catch (const EConvertError&) {
    }
    return 0;
}
