/*
 * Answers a poll with the time worked by each employee in each job, as a flat list of texts.
 * GetClockedTKPoll takes the poll day out of the list it is given, then refills that list from the
 * poll's rows. For each new pair of number and location, DaysAt runs a second query and adds up
 * the spans between clock rows, with Moment dating each row. The finished list is a count followed
 * by pairs of a key and an hours:minutes text.
 */
#include "core/framework/sharp/EcrSharp.h"

#include "platform/base/RtlErrors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ecr {

namespace {

// Doubles each quote inside the name so that it cannot end the SQL identifier early: a"b becomes
// "a""b".
std::string QuotedName(const std::string& name) {
    std::string q = "\"";
    for (char c : name)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// Trims spaces only and then requires the whole text to be one int: " 12 " gives 12, while "12a",
// blanks alone and a number too large for int raise the conversion error.
int PollIdNumber(const std::string& text) {
    size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    const std::string t = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

std::string Pad2(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// The moment of a clock row: its date and time, or the poll day and its time
// when its date or time text does not convert.
TDateTime Moment(const TDataSet& row, TDateTime pollDay) {
    const std::string time = row.FieldByName("Edit Time").AsString();
    try {
        return StrToDate(row.FieldByName("Date").AsString()) + StrToTime(time);
    } catch (const EConvertError&) {
        // Only the date is replaced; time text that does not convert throws again here and the
        // error goes to the caller.
        return pollDay + StrToTime(time);
    }
}

// Days (and fractions) worked by one employee at one location: each "Time-In" or "Brk-Out" row opens
// a span that the next "Time-Out" or "Brk-In" row closes; an unmatched start is dropped.
double DaysAt(tEcrRpt& rpt, int pollId, double number, int location, TDateTime pollDay) {
    TQuery q;
    q.SetDatabaseName(rpt.DataBaseName());
    q.SetSQL("SELECT * FROM " + QuotedName(rpt.TableName()) +
             " WHERE \"Poll Id\" = :PollId AND \"Number\" = :Number AND \"Location\" = :Location");
    q.ParamByName("PollId").SetAsInteger(pollId);
    q.ParamByName("Number").SetAsFloat(number);
    q.ParamByName("Location").SetAsInteger(location);
    q.Open();
    auto is = [&](const char* a, const char* b) {
        const std::string type = q.FieldByName("DataType").AsString();
        return type == a || type == b;
    };
    double sum = 0;
    q.First();
    while (!q.Eof()) {
        while (!q.Eof() && !is("Time-In", "Brk-Out"))
            q.Next();
        if (q.Eof())
            break;
        const TDateTime start = Moment(q, pollDay);
        // Passes over everything that is not an end, further starts included: Time-In 8:00,
        // Time-In 9:00, Time-Out 12:00 counts four hours from 8:00.
        while (!q.Eof() && !is("Time-Out", "Brk-In"))
            q.Next();
        if (q.Eof())
            break;
        const TDateTime end = Moment(q, pollDay);
        // A span that ends before it starts adds nothing, so it cannot reduce the total.
        if (end >= start)
            sum += end - start;
        q.Next();
    }
    q.Close();
    return sum;
}

} // namespace

void tEcrSharp::GetClockedTKPoll(std::vector<std::string>& answer, const std::string& pollId) {
    TEmplRptFields map;
    GetEmplRptFields(map);
    tEcrRpt* rpt = FindRptByClass(map.RptClass);
    // Must be read before the clear below, since the same list carries the poll day in and the
    // result out.
    const TDateTime pollDay = StrToFloat(answer.empty() ? std::string() : answer.front());
    answer.clear();
    if (rpt) {
        const int id = PollIdNumber(pollId);
        TQuery q;
        q.SetDatabaseName(rpt->DataBaseName());
        q.SetSQL("SELECT * FROM " + QuotedName(rpt->TableName()) + " WHERE \"Poll Id\" = :PollId");
        q.ParamByName("PollId").SetAsInteger(id);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const double number = q.FieldByName(map.NumberField).AsFloat();
            const int location = static_cast<int>(q.FieldByName(map.JobFields.front()).AsInteger());
            const std::string key = FloatToStr(number) + ", Job " + std::to_string(location);
            // A pair has many clock rows but DaysAt already sums them all, so only its first row
            // is used. The time texts in the list cannot match a key, as they contain no ", Job ".
            if (std::find(answer.begin(), answer.end(), key) != answer.end())
                continue;
            // Whole hours and minutes, counted in whole seconds so that 5:40
            // is not read as 5:39.99 of its binary fraction.
            const long long seconds = std::llround(DaysAt(*rpt, id, number, location, pollDay) * 86400.0);
            int h = static_cast<int>(seconds / 3600);
            int m = static_cast<int>(seconds % 3600 / 60);
            // One entry holds at most 23 hours, so longer totals are split, with the minutes in
            // the first entry only: 50:20 becomes 23:20, 23:00 and 04:00. The test comes last so
            // that a total of 0 still gives one entry.
            do {
                answer.push_back(key);
                answer.push_back(Pad2(h > 23 ? 23 : h) + ":" + Pad2(m));
                m = 0;
                h -= 23;
            } while (h >= 0);
        }
        q.Close();
    }
    // Each entry is two texts, hence the half. Without a report the answer is just "0".
    answer.insert(answer.begin(), std::to_string(answer.size() / 2));
}

} // namespace ecr
