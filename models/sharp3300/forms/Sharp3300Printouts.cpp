/*
 * Builds report printouts from column layouts and registers a factory for each under its class
 * name. Department, PLU, stock and employee sales need only a layout; the drive-thru adds its own
 * summary sums, and the employee time works out durations from clock events. In that last report a
 * run first clears the shared totals, then each employee's first event starts a walk over that
 * employee's rows, whose result is printed and added to the totals, and the summary band prints
 * them at the end. The walk needs an employee's rows to lie together, header first, in Entry
 * order.
 */
#include "models/sharp3300/forms/Sharp3300Printouts.h"

#include "models/sharp750/forms/EcrRptSharp750EmplTimQr.h"
#include "platform/db/Table.h"

#include <cmath>

namespace ecr {

namespace {

constexpr const char* kAmt = "$###,###,###.00";
constexpr const char* kQty = "###,###,###.00";

const TQrLayoutDef kDeptLayout{"TQrEcrRptSharp3300Dept",
                               "Department Report",
                               {{"Number", "Department"},
                                {"Descriptor", "Description"},
                                {"Quantity", "Quantity", kQty},
                                {"Amount", "Amount", kAmt}},
                               "Total:",
                               {{"Quantity", kQty}, {"Amount", kAmt}},
                               {"Quantity", "Amount"}};

// The closed drive-thru's columns; its sums are added by the printout (halved).
const TQrLayoutDef kDrvThruLayout{"TQrEcrRptSharp3300DrvThru",
                                  "Drive Thru Report",
                                  {{"Car Num", "Car Code"},
                                   {"Date", "Date"},
                                   {"Time", "Time"},
                                   {"Server", "Server"},
                                   {"", nullptr, "", "Check Total:"},
                                   {"PLU Num", "PLU Num"},
                                   {"", "PLU Desc"},
                                   {"Quantity", "Quantity", "###,###.00"},
                                   {"Amount", "Amount", kAmt}},
                                  "Totals:",
                                  {},
                                  {}};

// No total caption or sums are given: the total is a duration worked out over several rows, so the
// constructor of TQrEcrRptSharp3300EmplTim adds a summary band of its own.
const TQrLayoutDef kEmplTimLayout{"TQrEcrRptSharp3300EmplTim",
                                  "Employee Time",
                                  {{"Employee Number", "Number"},
                                   {"Employee Name", "Employee Name"},
                                   {"Entry Type", "DataType"},
                                   {"Date", "Date"},
                                   {"Time", "Time"},
                                   {"Edited Time", "Edit Time"},
                                   {"Location", "Job Name"}},
                                  nullptr,
                                  {},
                                  {}};

// The printouts that print as the 750's of the same report.
const struct {
    const char* className;
    const char* layout750;
} kAsThe750[] = {
    {"TQrEcrRptSharp3300EmplSls", "TQrEcrRptSharp750EmplSls"},
    {"TQrEcrRptSharp3300PLU", "TQrEcrRptSharp750PLU"},
    {"TQrEcrRptSharp3300PLUStck", "TQrEcrRptSharp750PLUStck"},
};

// Compared as text with the Date field. Such a row prints no detail line, and WorkedTime passes
// over it unless it is a Time-In or Brk-In.
constexpr const char* kNoDate = "0/0/2000";

// The closed drive-thru's rows and columns; the totals print half the column
// sums of quantity and amount.
class TQrEcrRptSharp3300DrvThru : public TQrEcrRptSharp750Checks {
public:
    explicit TQrEcrRptSharp3300DrvThru(tEcrRpt* owner)
        : TQrEcrRptSharp750Checks(owner, kDrvThruLayout, Sharp750DrvThruClsdKinds()) {
        const TQrSumDef sums[] = {{"Quantity", "###,###.00"}, {"Amount", "$###,###.00"}};
        for (const TQrSumDef& s : sums) {
            auto* sum = QRBand1->Add<TQrSum>(std::string("sum") + s.field);
            // The lambda keeps this pointer to a string literal, which outlives the constructor; a
            // reference to `s` would dangle once the local array is gone.
            const char* field = s.field;
            sum->Value = [this, field] { return Value(field) / 2; };
            sum->Mask = s.mask;
            sum->Left = ColumnLeft(field);
            sum->Width = Column(field)->Width;
        }
    }
};

// Carries whole days out of the fraction: 1.25 with 0 days becomes 0.25 with 1 day. A negative
// fraction is left as it is, which WorkedTime relies on while a break is taken off before the
// shift is added.
void Normalise(double& fraction, int& days) {
    if (fraction >= 1.0) {
        days += static_cast<int>(std::floor(fraction));
        fraction -= std::floor(fraction);
    }
}

} // namespace

// ---- Employee Time -------------------------------------------------------------------------

TQrEcrRptSharp3300EmplTim::TQrEcrRptSharp3300EmplTim(tEcrRpt* owner)
    : TQrEcrRptSharp750(owner, kEmplTimLayout) {
    edtNum = static_cast<TQrDBText*>(Column("Number"));
    edtName = static_cast<TQrDBText*>(Column("Employee Name"));
    lblJob = static_cast<TQrDBText*>(Column("Job Name"));
    DetailBand1->AfterPrint = [this](TQrBand&, bool) { DetailBand1AfterPrint(); };

    const double w = edtNum->Width;
    ChildBand1 = DetailBand1->AddChildBand("ChildBand1");
    ChildBand1->Height = QrPx(20);
    ChildBand1->AddDBText("edtTotalNum", "Number", 0, 0)->Width = w;
    ChildBand1->AddDBText("edtTotalName", "Employee Name", w, 0)->Width = w;
    TQrLabel* employeeTime = ChildBand1->AddLabel("lblEmployeeTime", "Employee Time:", w * 2, 0);
    employeeTime->Width = w;
    lblTotalTime = ChildBand1->AddLabel("lblTotalTime", "", w * 3, 0);
    lblTotalTime->Width = w;
    ShiftPastCaption(*employeeTime, {lblTotalTime});
    ChildBand1->BeforePrint = [this](TQrBand& band, bool& print) { ChildBand1BeforePrint(band, print); };

    QRBand1 = AddBand(TQrBandKind::Summary, "QRBand1");
    QRBand1->Height = QrPx(24);
    QRBand1->AddLabel("lblTotal", "Total Time:", w * 2, 0)->Width = w;
    lblAllTime = QRBand1->AddLabel("lblAllTime", "", w * 3, 0);
    lblAllTime->Width = w;
    QRBand1->BeforePrint = [this](TQrBand&, bool&) { QRBand1BeforePrint(); };

    // The totals are static, so without this reset a second run would start from the sums of the
    // first.
    BeforePrint = [](TQrReport&, bool&) {
        grandFraction = 0;
        grandDays = 0;
    };
}

// One control serves all rows, so both the flag and the field name are set on each call, to hide
// the job or to bring it back after a row that hid it.
void TQrEcrRptSharp3300EmplTim::ShowJob() {
    const std::string type = TheTable.FieldByName("DataType").AsString();
    const bool hide = type == "Time-Out" || type == "Brk-In";
    lblJob->Enabled = !hide;
    lblJob->DataField = hide ? "" : "Job Name";
}

void TQrEcrRptSharp3300EmplTim::DetailBand1BeforePrint(TQrBand&, bool& printBand) {
    ShowJob();
    const bool header = TheTable.FieldByName("Entry").AsInteger() == 0;
    edtNum->Enabled = header;
    edtName->Enabled = header;
    printBand = !ZeroSkipped({"Location", "Hrs", "Min"});
    // The count is filled on the employee's header row, the one WorkedTime reads it from. This
    // test comes last so that it overrules the zero-skip answer.
    if (!TheTable.FieldByName("Data count").IsNull() || TheTable.FieldByName("Date").AsString() == kNoDate)
        printBand = false;
}

void TQrEcrRptSharp3300EmplTim::DetailBand1AfterPrint() {
    ShowJob();
}

// Adds up spans between events. Time-In 8:00, Brk-In 12:00, back 12:30, Time-Out 17:00 gives -0:30
// and then +9:00, so 8:30. With no return from the break, the Time-Out adds only 12:00 less 8:00,
// so 4:00.
double TQrEcrRptSharp3300EmplTim::WorkedTime(int& days) {
    const TBookmark current = TheTable.GetBookmark();
    double total = 0, in = 0, brk = 0;
    days = 0;
    // Entry is the row's distance from its header row: from Entry 1 this goes back one row.
    TheTable.MoveBy(-TheTable.FieldByName("Entry").AsInteger());
    const TField& count = TheTable.FieldByName("Data count");
    // The count includes the header row, so a Data count of 5 means four events. It is turned into
    // a number here because the moves below change the current row.
    const int events = count.IsNull() ? 0 : count.AsInteger() - 1;
    for (int n = 1; n <= events && TheTable.MoveBy(1) == 1; ++n) {
        const std::string type = TheTable.FieldByName("DataType").AsString();
        const std::string date = TheTable.FieldByName("Date").AsString();
        if (type != "Time-In" && type != "Brk-In" && date == kNoDate)
            continue;
        // An edited time reads as a time of day with AM or PM; else the clocked one counts.
        std::string time = TheTable.FieldByName("Edit Time").AsString();
        if (time.find('M') == std::string::npos)
            time = TheTable.FieldByName("Time").AsString();
        const TDateTime t = EmplTimStrToDate(date) + EmplTimStrToTime(time);
        const bool last = n == events;
        if (type == "Time-In") {
            in = t;
            continue;
        }
        if (type == "Brk-In") {
            // A nonzero `brk` marks an open break; nothing is added until the next event shows how
            // it ended.
            brk = t;
            // Gone at the break: the day ends there.
            if (!last)
                continue;
            total += brk - in;
        } else if (type == "Time-Out" && brk != 0) {
            total += brk - in;
            brk = 0;
        } else if (type == "Time-Out") {
            total += t - in;
        } else {
            // Back from a break: the break comes off, unless nothing follows,
            // when the day ends at the break.
            total += last ? brk - in : -(t - brk);
            // Closes the break. Were it still 12:00 in the example above, the 17:00 Time-Out would
            // take the open-break branch and add 4:00 instead of 9:00.
            brk = 0;
        }
        Normalise(total, days);
    }
    // The bands read their fields from this same table, so the row being printed must be current
    // again.
    TheTable.GotoBookmark(current);
    return total;
}

// Prints once an employee, on the first event, and adds to the run's totals as a side effect; a
// second call for the same row would count the employee twice.
void TQrEcrRptSharp3300EmplTim::ChildBand1BeforePrint(TQrBand&, bool& printBand) {
    printBand = TheTable.FieldByName("Entry").AsInteger() == 1;
    if (!printBand)
        return;
    int days = 0;
    double total = WorkedTime(days);
    lblTotalTime->Caption = "";
    // Rounding can leave a full day just below 1, such as 0.9999999995; it is counted as a whole
    // day instead of a time just short of one.
    if (total >= 0.999999999) {
        total = 0;
        ++days;
    }
    lblTotalTime->Caption = EmplTimDurationText(total, days);
    // The day's part as its text reads, to the second.
    grandFraction += EmplTimStrToTime(EmplTimDurationText(total, 0));
    grandDays += days;
    // Keeps the running fraction below one day: 0.75 plus 0.5 is held as 0.25 and one more day.
    Normalise(grandFraction, grandDays);
}

void TQrEcrRptSharp3300EmplTim::QRBand1BeforePrint() {
    lblAllTime->Caption = EmplTimDurationText(grandFraction, grandDays);
}

// ---- Registration --------------------------------------------------------------------------

void RegisterSharp3300Printouts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSharp750Printouts();
    RegisterSharp750Printout("TQrEcrRptSharp3300Dept", [](tEcrRpt* owner) {
        return std::make_unique<TQrEcrRptSharp750>(owner, kDeptLayout);
    });
    RegisterSharp750Printout<TQrEcrRptSharp3300DrvThru>("TQrEcrRptSharp3300DrvThru");
    RegisterSharp750Printout<TQrEcrRptSharp3300EmplTim>("TQrEcrRptSharp3300EmplTim");
    for (const auto& p : kAsThe750) {
        const TQrLayoutDef& layout = Sharp750Layout(p.layout750);
        // The factory holds a reference to the 750's layout, not a copy, so that layout must live
        // as long as the registration.
        RegisterSharp750Printout(p.className, [&layout](tEcrRpt* owner) {
            return std::make_unique<TQrEcrRptSharp750>(owner, layout);
        });
    }
}

} // namespace ecr
