// The Employee Time printout: each employee's line with the time worked (the
// clock events walked from the first, breaks taken off), the clock events
// under it, and the time of all employees in the summary.
#include "models/sharp750/forms/EcrRptSharp750EmplTimQr.h"

#include "core/framework/EcrRpt.h"
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"
#include "platform/db/Table.h"

#include <cmath>
#include <cstdlib>

namespace ecr {

namespace {

// Reads the unsigned numbers of a text separated by `sep`; false when a part is not a number.
bool Numbers(const std::string& text, char sep, std::vector<int>& out) {
    // Parts are collected in order, so "3/5/2007" gives 3, 5, 2007. An empty text, a doubled
    // separator and a trailing separator each leave an empty part and return false. `out` may then
    // hold the parts read so far, so callers test the result first.
    out.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(sep, start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out.push_back(std::atoi(part.c_str()));
        // When no separator is left, `end` is the text's size, so this step goes one past it and
        // ends the loop.
        start = end + 1;
    }
    return true;
}

// The date of a record without a clock event: the register sends month and day 0.
bool NoEventDate(const std::string& text) {
    std::vector<int> p;
    return Numbers(text, '/', p) && p.size() == 3 && p[0] == 0 && p[1] == 0;
}

const TQrLayoutDef kEmplTimLayout{"TQrEcrRptSharp750EmplTim", "Employee Time", {}, nullptr, {}, {}};

} // namespace

// The parts are month, day and year, in that order, and a year below 100 gets 2000 added: "3/5/07"
// becomes 5 March 2007. TryEncodeDate turns down days that don't exist, which raises the same
// error as unreadable text.
TDateTime EmplTimStrToDate(const std::string& text) {
    std::vector<int> p;
    TDateTime d = 0;
    if (!Numbers(text, '/', p) || p.size() != 3 ||
        !TryEncodeDate(p[2] < 100 ? p[2] + 2000 : p[2], p[0], p[1], d))
        throw EConvertError("'" + text + "' is not a valid date");
    return d;
}

TDateTime EmplTimStrToTime(const std::string& text) {
    std::string t = text;
    // Trailing blanks have to go before the AM/PM test. DetailBand1BeforePrint also passes in
    // texts from EmplTimDurationText, which end in a blank once their AM or PM is dropped.
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    int shift = -1; // -1 no AM/PM, else 0 AM or 12 PM
    auto ends = [&t](const char* s) {
        const std::string e = s;
        return t.size() >= e.size() && t.compare(t.size() - e.size(), e.size(), e) == 0;
    };
    if (ends("AM") || ends("PM")) {
        shift = ends("PM") ? 12 : 0;
        t.resize(t.size() - 2);
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
    }
    std::vector<int> p;
    if (!Numbers(t, ':', p) || p.size() < 2 || p.size() > 3)
        throw EConvertError("'" + text + "' is not a valid time");
    int hour = p[0];
    if (shift >= 0) {
        if (hour < 1 || hour > 12)
            throw EConvertError("'" + text + "' is not a valid time");
        // The remainder maps hour 12 to 0 before the shift is added: 12:30 AM gives 0:30, 12:30 PM
        // gives 12:30 and 1:05 PM gives 13:05.
        hour = hour % 12 + shift;
    }
    const int second = p.size() == 3 ? p[2] : 0;
    if (hour > 23 || p[1] > 59 || second > 59)
        throw EConvertError("'" + text + "' is not a valid time");
    return EncodeTime(hour, p[1], second);
}

std::string EmplTimDurationText(double fraction, int days) {
    // TimeToStr supplies a 12-hour text, which is rewritten in three steps: the AM/PM letters are
    // dropped, PM hours move to 13 to 23, and whole days are added as 24 hours each. A fraction of
    // 0.5625 reads "1:30:00 PM" and ends as "13:30:00 ".
    const std::string platform = TimeToStr(fraction);
    std::string text;
    for (char c : platform) {
        if (c == 'A' || c == 'M' || c == 'P')
            continue;
        text += c;
        // The 12-hour text's midnight hour reads 00.
        if (text.find("12:") != std::string::npos && text.find(":12:") == std::string::npos &&
            platform.find("AM") != std::string::npos)
            text = "00:";
    }
    auto replaceHour = [&text](int hour) {
        const std::size_t colon = text.find(':');
        text = std::to_string(hour) + text.substr(colon);
    };
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return text;
    int hour = std::atoi(text.substr(0, colon).c_str());
    // Noon stays 12, since only hours below 12 are raised.
    if (hour < 12 && platform.find("PM") != std::string::npos) {
        hour += 12;
        replaceHour(hour);
    }
    // The hour may pass 23 here: 8:30 with one day becomes 32:30. Such a text can't go back
    // through EmplTimStrToTime.
    if (days >= 1)
        replaceHour(hour + 24 * days);
    return text;
}

TQrEcrRptSharp750EmplTim::TQrEcrRptSharp750EmplTim(tEcrRpt* owner)
    : TQrEcrRptSharp750(owner, kEmplTimLayout) {
    const char* captions[] = {"Employee Number", "Employee Name", "Entry Type", "Date", "Time",
                              "Edited Time",     "Location"};
    // Seven equal columns are shared by all bands. The employee line fills the first four, while
    // the clock events start at the third, under "Entry Type".
    const double w = AvailableWidth() / 7.0;
    for (int i = 0; i < 7; ++i)
        ColumnHeaderBand1->AddLabel("lblColumn" + std::to_string(i + 1), captions[i], w * i, 0)->Width = w;

    DetailBand1->Height = QrPx(20);
    edtNum = DetailBand1->AddDBText("edtNum", "Number", 0, 0);
    edtNum->Width = w;
    edtName = DetailBand1->AddDBText("edtName", "Employee Name", w, 0);
    edtName->Width = w;
    TQrLabel* employeeTime = DetailBand1->AddLabel("lblEmployeeTime", "Employee Time:", w * 2, 0);
    employeeTime->Width = w;
    lblTotalTime = DetailBand1->AddLabel("lblTotalTime", "", w * 3, 0);
    lblTotalTime->Width = w;
    ShiftPastCaption(*employeeTime, {lblTotalTime});

    ChildBand1 = DetailBand1->AddChildBand("ChildBand1");
    ChildBand1->Height = QrPx(18);
    const char* fields[] = {"DataType", "Date", "Time", "Edit Time"};
    for (int i = 0; i < 4; ++i)
        ChildBand1->AddDBText(std::string("edt") + fields[i], fields[i], w * (i + 2), 0)->Width = w;
    lblJob = ChildBand1->AddDBText("lblJob", "Job Name", w * 6, 0);
    lblJob->Width = w;
    ChildBand1->BeforePrint = [this](TQrBand& band, bool& print) { ChildBand1BeforePrint(band, print); };
    ChildBand1->AfterPrint = [this](TQrBand&, bool) { ChildBand1AfterPrint(); };

    QRBand1 = AddBand(TQrBandKind::Summary, "QRBand1");
    QRBand1->Height = QrPx(24);
    QRBand1->AddLabel("lblTotal", "Total Time:", w * 2, 0)->Width = w;
    lblAllTime = QRBand1->AddLabel("lblAllTime", "", w * 3, 0);
    lblAllTime->Width = w;
    // The caption is set when the summary prints, because the totals grow with each employee line
    // printed before it.
    QRBand1->BeforePrint = [this](TQrBand&, bool&) {
        lblAllTime->Caption = EmplTimDurationText(grandFraction, grandDays);
    };

    // The totals are static, so without this reset a second run would start from the sums of the
    // one before.
    BeforePrint = [](TQrReport&, bool&) {
        grandFraction = 0;
        grandDays = 0;
    };
}

// Time-Out and Brk-In rows show no job. The field link is cleared along with the enabled state,
// and both are restored on the next row of another type.
void TQrEcrRptSharp750EmplTim::ShowJob() {
    const std::string type = TheTable.FieldByName("DataType").AsString();
    const bool hide = type == "Time-Out" || type == "Brk-In";
    lblJob->Enabled = !hide;
    lblJob->DataField = hide ? "" : "Job Name";
}

void TQrEcrRptSharp750EmplTim::ChildBand1BeforePrint(TQrBand&, bool& printBand) {
    ShowJob();
    const bool header = TheTable.FieldByName("Entry").AsInteger() == 0;
    edtNum->Enabled = header;
    edtName->Enabled = header;
    printBand = !ZeroSkipped({"Location", "Hrs", "Min"});
    // This comes after the zero-skip result so that a row without a date stays out whatever that
    // result was.
    if (TheTable.FieldByName("Date").IsNull())
        printBand = false;
}

void TQrEcrRptSharp750EmplTim::ChildBand1AfterPrint() {
    ShowJob();
}

double TQrEcrRptSharp750EmplTim::WorkedTime(int& days) {
    // The walk moves the cursor of the table being printed, so its place is kept here and restored
    // at the end.
    const TBookmark first = TheTable.GetBookmark();
    double total = 0, in = 0, brk = 0, keptTotal = 0, keptBrk = 0;
    days = 0;
    std::string last;
    // The reference follows the cursor, so `number` reads the current row after each move, while
    // `employee` keeps the starting value.
    TField& number = TheTable.FieldByName("Number");
    const double employee = number.AsFloat();
    for (;;) {
        if (number.IsNull() || number.AsFloat() != employee)
            break;
        // A record without a clock event adds no time.
        if (NoEventDate(TheTable.FieldByName("Date").AsString())) {
            if (TheTable.MoveBy(1) == 0)
                break;
            continue;
        }
        const std::string type = TheTable.FieldByName("DataType").AsString();
        const TDateTime t = EmplTimStrToDate(TheTable.FieldByName("Date").AsString()) +
                            EmplTimStrToTime(TheTable.FieldByName("Edit Time").AsString());
        if (type == "Time-In") {
            in = t;
        } else if (type == "Brk-In") {
            brk = t;
        } else {
            // A break still open at Time-Out means work ended when the break began. In at 8:00,
            // break from 12:00 and out at 17:00 counts 4 hours.
            if (type == "Time-Out" && brk != 0) {
                total += brk - in;
                brk = 0;
            } else if (type == "Time-Out") {
                total += t - in;
            } else {
                // The break's length is taken off before the Time-Out adds the full span, so
                // `total` can be negative for a while. In at 8:00, break 12:00 to 13:00 and out at
                // 17:00 gives -1 + 9 = 8 hours. The values from before the subtraction are kept in
                // case no Time-Out follows.
                keptTotal = total;
                keptBrk = brk;
                total -= t - brk;
                brk = 0;
            }
            if (total >= 1.0) {
                days += static_cast<int>(std::floor(total));
                total -= std::floor(total);
            }
        }
        last = type;
        if (TheTable.MoveBy(1) == 0)
            break;
    }
    // The events ended inside a break, so the work up to its start is added.
    if (brk != 0)
        total += brk - in;
    // The last event ended a break and nothing closed the work after it. The subtraction is undone
    // and time counts up to the break's start: in at 8:00 and break 12:00 to 12:30 gives 4 hours.
    if (last == "Brk-Out")
        total = keptTotal + keptBrk - in;
    TheTable.GotoBookmark(first);
    return total;
}

void TQrEcrRptSharp750EmplTim::DetailBand1BeforePrint(TQrBand&, bool& printBand) {
    // Later rows of an employee return early, so the walk starts at the first event and the time
    // enters the grand total once.
    printBand = TheTable.FieldByName("Entry").AsInteger() == 1;
    if (!printBand)
        return;
    int days = 0;
    double total = WorkedTime(days);
    lblTotalTime->Caption = "";
    // A sum of floating-point times can stop just short of a whole day. A total of 0.9999999995 is
    // counted as one more day with nothing left over.
    if (total >= 0.999999999) {
        total = 0;
        ++days;
    }
    lblTotalTime->Caption = EmplTimDurationText(total, days);
    // The day's part as its text reads, to the second.
    grandFraction += EmplTimStrToTime(EmplTimDurationText(total, 0));
    grandDays += days;
    // Whole days are carried over to keep the fraction below 1: 0.75 + 0.5 leaves 0.25 and adds
    // one day.
    if (grandFraction >= 1.0) {
        grandDays += static_cast<int>(std::floor(grandFraction));
        grandFraction -= std::floor(grandFraction);
    }
}

void RegisterSharp750EmplTimPrintout() {
    RegisterSharp750Printout<TQrEcrRptSharp750EmplTim>("TQrEcrRptSharp750EmplTim");
}

} // namespace ecr
