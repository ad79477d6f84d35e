// The 770 report printouts as data where they are plain columns, with the
// guest look-up's row kinds and running totals and the employee time's walk
// over each employee's clock rows; and the Server report's option dialog.
#include "models/sharp770/forms/Sharp770ReportsForms.h"

#include "core/framework/EcrRpt.h"
#include "models/sharp750/forms/EcrRptSharp750EmplTimQr.h"
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"
#include "platform/db/Table.h"

#include <cmath>
#include <cstdlib>

namespace ecr {

namespace {

constexpr const char* kAmt = "$###,###,###.00";
// This text is both printed and used as a key: the check-total column of kGlu has no field, and
// the guest look-up class finds it by passing this constant to Column.
constexpr const char* kCheckTotal = "Check Total:";
// The 770's own layouts name their "CONSOLIDATION" label so.
constexpr const char* kConsolidation = "lblConsol2";

const TQrLayoutDef kClsdDrvThru{"TQrEcrRptSharp770ClsdDrvThru",
                                "Drive Thru Report",
                                {{"Car Num", "Car Code"},
                                 {"Amount", "Amount", kAmt},
                                 {"Quantity", "Quantity", "###,###,###"},
                                 {"Date", "Date"},
                                 {"Time", "Time"},
                                 {"Server", "Server"},
                                 {"Final Bal", "Final Amount", kAmt}},
                                "Totals:",
                                {{"Amount", "$###,###.00"}},
                                {},
                                true,
                                kConsolidation};

// The list of summed columns is empty on purpose of the layout's class: it adds its own summary
// labels and counts just the rows with data number 6, which a plain column sum would not do.
const TQrLayoutDef kGlu{"TQrEcrRptSharp770GLU",
                        "GLU Report",
                        {{"GLU Num", "GLU Code"},
                         {"Amount", "Amount", kAmt},
                         {"Quantity", "Quantity", "###,###.00"},
                         {"Date", "Date"},
                         {"Time", "Time"},
                         {"Server", "Server"},
                         {"Machine", "Machine"},
                         {"Table", "Table"},
                         {"", nullptr, "", kCheckTotal}},
                        "Total:",
                        {},
                        {},
                        true,
                        kConsolidation};

const TQrLayoutDef kPlu{"TQrEcrRptSharp770PLU",
                        "PLU Report",
                        {{"Number", "PLU NUM"},
                         {"Descriptor", "Description"},
                         {"Amount", "Amount", kAmt},
                         {"Quantity", "Quantity"},
                         {"Level", "Level"}},
                        "Totals:",
                        {{"Amount", kAmt}, {"Quantity", ""}},
                        {"Quantity", "Amount"},
                        true,
                        kConsolidation};

// No columns are declared, because the constructor of TQrEcrRptSharp770EmplTim places its labels,
// fields and bands itself.
const TQrLayoutDef kEmplTim{
    "TQrEcrRptSharp770EmplTim", "Employee Time", {}, nullptr, {}, {}, true, kConsolidation};

// Closed checks: the quantity, date, time and final balance columns stay empty.
class TQrEcrRptSharp770ClsdDrvThru : public TQrEcrRptSharp750 {
public:
    explicit TQrEcrRptSharp770ClsdDrvThru(tEcrRpt* owner) : TQrEcrRptSharp750(owner, kClsdDrvThru) {
        for (const char* f : {"Quantity", "Date", "Time", "Final Amount"})
            if (TQrControl* c = Column(f))
                c->Enabled = false;
    }
    // Each row prints, even one with zero amounts, as no zero-skip test is made here.
    void DetailBand1BeforePrint(TQrBand&, bool& printBand) override { printBand = true; }
};

// Guest look-ups: the opening line (data number 1) and the check's total (6),
// whose amounts and quantities run into the summary.
class TQrEcrRptSharp770GLU : public TQrEcrRptSharp750 {
public:
    explicit TQrEcrRptSharp770GLU(tEcrRpt* owner) : TQrEcrRptSharp750(owner, kGlu) {
        lblTotal = dynamic_cast<TQrLabel*>(Column(kCheckTotal));
        lblQtyAmt = AddSummaryLabel("lblQtyAmt", "Quantity");
        lblTotalAmt = AddSummaryLabel("lblTotalAmt", "Amount");
    }

    // Enabled keeps its value from one row to the next, so each printing branch switches one group
    // on and the other off. Rows with any data number other than 1 and 6 are neither printed nor
    // counted.
    void DetailBand1BeforePrint(TQrBand&, bool& printBand) override {
        const int dataNum = static_cast<int>(Value("Data Num"));
        auto show = [this](std::initializer_list<const char*> names, bool on) {
            for (const char* n : names)
                if (TQrControl* c = Column(n))
                    c->Enabled = on;
        };
        if (dataNum == 1) {
            show({"GLU Code", "Date", "Time", "Server", "Machine"}, true);
            show({"Amount", "Quantity", kCheckTotal}, false);
            printBand = true;
        } else if (dataNum == 6) {
            show({"GLU Code", "Date", "Time", "Server"}, false);
            show({"Amount", "Quantity", kCheckTotal}, true);
            // The sums are taken before the zero-skip test, and the captions are rewritten at each
            // total row, so the summary band shows the state after the last one.
            amountTotal_ += Value("Amount");
            qtyTotal_ += Value("Quantity");
            lblTotalAmt->Caption = "$" + GeneralText(static_cast<double>(amountTotal_));
            lblQtyAmt->Caption = GeneralText(static_cast<double>(qtyTotal_));
            printBand = !ZeroSkipped({"Quantity", "Amount"});
        } else {
            printBand = false;
        }
    }

    TQrLabel *lblTotal = nullptr, *lblTotalAmt, *lblQtyAmt;

private:
    long double amountTotal_ = 0, qtyTotal_ = 0;
};

// Whole days out of a fraction of a day into `days`.
void CarryDays(double& fraction, int& days) {
    // A fraction of 2.25 with days at 1 becomes 0.25 and 3. Values below 1, negative ones
    // included, are left alone; WorkedTime relies on that while a break has been taken off before
    // its shift is added.
    if (fraction >= 1.0) {
        const double whole = std::floor(fraction);
        days += static_cast<int>(whole);
        fraction -= whole;
    }
}

} // namespace

// Turns a clock text with AM or PM into hours that may pass 24. "6:30 PM" loses its letters and
// becomes 18:30, and with days at 1 it becomes 42:30. An hour of 12 without PM counts as 00, and
// 12 with PM stays 12. The space before the marker is kept. A text without a colon is returned at
// once, with days ignored.
std::string Sharp770HoursText(double fraction, int days) {
    const std::string platform = TimeToStr(fraction);
    const bool pm = platform.find("PM") != std::string::npos;
    std::string text;
    for (char c : platform)
        if (c != 'A' && c != 'M' && c != 'P')
            text += c;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return text;
    int hour = std::atoi(text.substr(0, colon).c_str());
    std::string hourText = text.substr(0, colon);
    if (!pm && hour == 12)
        hourText = "00";
    else if (pm && hour < 12)
        hourText = std::to_string(hour + 12);
    if (days > 0)
        hourText = std::to_string(std::atoi(hourText.c_str()) + 24 * days);
    return hourText + text.substr(colon);
}

TQrEcrRptSharp770EmplTim::TQrEcrRptSharp770EmplTim(tEcrRpt* owner) : TQrEcrRptSharp750(owner, kEmplTim) {
    const char* captions[] = {"Employee Number", "Entry Type", "Date",       "Time",
                              "Employee Name",   "Location",   "Edited Time"};
    // Seven equal columns; the header labels, the detail fields and the bands below all place
    // themselves at multiples of this width, so a change in the number of columns must be made in
    // each of them.
    const double w = AvailableWidth() / 7.0;
    for (int i = 0; i < 7; ++i)
        ColumnHeaderBand1->AddLabel("lblColumn" + std::to_string(i + 1), captions[i], w * i, 0)->Width = w;

    DetailBand1->Height = QrPx(18);
    edtNum = DetailBand1->AddDBText("edtNum", "Number", 0, 0);
    DetailBand1->AddDBText("edtDataType", "DataType", w, 0);
    DetailBand1->AddDBText("edtDate", "Date", w * 2, 0);
    DetailBand1->AddDBText("edtTime", "Time", w * 3, 0);
    edtName = DetailBand1->AddDBText("edtName", "Employee Name", w * 4, 0);
    lblJob = DetailBand1->AddDBText("lblJob", "Job Name", w * 5, 0);
    DetailBand1->AddDBText("edtEditTime", "Edit Time", w * 6, 0);
    for (TQrDBText* t : {edtNum, edtName, lblJob})
        t->Width = w;
    DetailBand1->AfterPrint = [this](TQrBand&, bool) { DetailBand1AfterPrint(); };

    // A child band follows its detail band, so the employee's total appears under the detail line
    // of the row that ChildBand2BeforePrint accepts.
    ChildBand2 = DetailBand1->AddChildBand("ChildBand2");
    ChildBand2->Height = QrPx(20);
    TQrLabel* employeeTime = ChildBand2->AddLabel("lblEmployeeTime", "Employee Time:", 0, 0);
    employeeTime->Width = w;
    lblTotalTime = ChildBand2->AddLabel("lblTotalTime", "", w, 0);
    lblTotalTime->Width = w;
    ShiftPastCaption(*employeeTime, {lblTotalTime});
    ChildBand2->AddDBText("edtChildNum", "Number", w * 2, 0)->Width = w;
    ChildBand2->AddDBText("edtChildName", "Employee Name", w * 3, 0)->Width = w;
    ChildBand2->BeforePrint = [this](TQrBand& band, bool& print) { ChildBand2BeforePrint(band, print); };

    QRBand1 = AddBand(TQrBandKind::Summary, "SummaryBand1");
    QRBand1->Height = QrPx(24);
    QRBand1->AddLabel("lblTotal", "Total Time:", 0, 0)->Width = w;
    lblAllTime = QRBand1->AddLabel("lblAllTime", "", w, 0);
    lblAllTime->Width = w;
    QRBand1->BeforePrint = [this](TQrBand&, bool&) { SummaryBand1BeforePrint(); };

    // The totals are cleared at the start of each run; otherwise printing the same object a second
    // time would add to the first run's sum.
    BeforePrint = [this](TQrReport&, bool&) {
        TotalTime = 0;
        TotalDays = 0;
    };
}

// Leaving work and starting a break show no job name. Both the switch and the field name are set
// each time, since the same control serves the next row.
void TQrEcrRptSharp770EmplTim::ShowJob() {
    const std::string type = TheTable.FieldByName("DataType").AsString();
    const bool hide = type == "Time-Out" || type == "Brk-In";
    lblJob->Enabled = !hide;
    lblJob->DataField = hide ? "" : "Job Name";
}

void TQrEcrRptSharp770EmplTim::DetailBand1BeforePrint(TQrBand&, bool& printBand) {
    ShowJob();
    const bool summary = TheTable.FieldByName("Entry").AsInteger() == 0;
    edtNum->Enabled = summary;
    edtName->Enabled = summary;
    // A row with a data count prints no detail line: the count belongs to the row that WorkedTime
    // reads at Entry 0, not to a clock entry. Rows dated 0/0/2000 are left out too.
    printBand = !ZeroSkipped({"Location", "Hrs", "Min"}) && TheTable.FieldByName("Data count").IsNull() &&
                TheTable.FieldByName("Date").AsString() != "0/0/2000";
}

void TQrEcrRptSharp770EmplTim::DetailBand1AfterPrint() {
    ShowJob();
}

// Adds up an employee's clock rows and returns the part below one day, with whole days in the
// parameter. It starts on any row of the employee, steps back by its Entry number to row 0, reads
// the count there and walks forward. The bookmark puts the table back, because the report is
// walking the same table.
double TQrEcrRptSharp770EmplTim::WorkedTime(int& days) {
    days = 0;
    double worked = 0, clockIn = 0, breakStart = 0;
    const TBookmark entryOne = TheTable.GetBookmark();
    const int back = TheTable.FieldByName("Entry").AsInteger();
    // If the table cannot go back the full distance, the employee's first row was not reached, so
    // the place is restored and the result is 0.
    if (TheTable.MoveBy(-back) != -back) {
        TheTable.GotoBookmark(entryOne);
        return 0;
    }
    // The count includes row 0 itself: a count of 5 means 4 clock rows to visit.
    const int n = TheTable.FieldByName("Data count").AsInteger() - 1;
    for (int i = 1; i <= n; ++i) {
        if (TheTable.MoveBy(1) != 1)
            break;
        const std::string type = TheTable.FieldByName("DataType").AsString();
        const std::string date = TheTable.FieldByName("Date").AsString();
        if (date == "0/0/2000" && type != "Time-In" && type != "Brk-In")
            continue;
        const std::string edited = TheTable.FieldByName("Edit Time").AsString();
        // An edited time replaces the original when it holds an M, the mark of an AM or PM time;
        // otherwise the recorded time is used.
        const std::string timeText =
            edited.find('M') != std::string::npos ? edited : TheTable.FieldByName("Time").AsString();
        TDateTime t = 0;
        try {
            // Date and time are added together so that a shift over midnight comes out right: in
            // at 10 PM and out at 6 AM the next day gives 8 hours, a third of a day.
            t = EmplTimStrToDate(date) + EmplTimStrToTime(timeText);
        } catch (const EConvertError&) {
            continue; // a row whose date or time does not read counts nothing
        }
        if (type == "Time-In") {
            clockIn = t;
            continue;
        }
        if (type == "Brk-In") {
            breakStart = t;
            // A break that is the last entry has no return, so work counts up to its start.
            if (i == n) {
                worked += breakStart - clockIn;
                breakStart = 0;
            }
            continue;
        }
        if (type == "Time-Out") {
            // Take in at 8, break from 12 to 1, out at 5. The break's end first makes the sum
            // minus 1 hour, and this line adds the full 9 hours, leaving 8. If the break was never
            // ended, work stops at its start instead.
            worked += breakStart != 0 ? breakStart - clockIn : t - clockIn;
            breakStart = 0;
        } else if (type == "Brk-Out" && i == n) {
            worked += breakStart - clockIn;
            breakStart = 0;
        } else {
            worked -= t - breakStart; // the break is taken off
            breakStart = 0;
        }
        CarryDays(worked, days);
    }
    TheTable.GotoBookmark(entryOne);
    return worked;
}

void TQrEcrRptSharp770EmplTim::ChildBand2BeforePrint(TQrBand&, bool& printBand) {
    printBand = TheTable.FieldByName("Entry").AsInteger() == 1;
    if (!printBand)
        return;
    int days = 0;
    double worked = WorkedTime(days);
    // A sum this close to 1 is a full day with rounding error, and is carried as a day so that it
    // does not print as just under 24 hours.
    if (worked >= 0.999999999) {
        worked = 0;
        ++days;
    }
    const std::string dayText = Sharp770HoursText(worked, 0);
    // The total adds the time read back from the printed text, so it is the sum of what the lines
    // show. Days go in separately, and the carry keeps the fraction below 1: 0.75 plus 0.5 gives 1
    // day and 0.25.
    TotalTime += EmplTimStrToTime(dayText);
    TotalDays += days;
    CarryDays(TotalTime, TotalDays);
    lblTotalTime->Caption = Sharp770HoursText(worked, days);
}

void TQrEcrRptSharp770EmplTim::SummaryBand1BeforePrint() {
    lblAllTime->Caption = Sharp770HoursText(TotalTime, TotalDays);
}

// The zero-skip choice and the register boxes are locked here, leaving their values to be set by
// code. LoadRptOpts therefore sets them again after the inherited load, which may have changed
// them.
TfmEcrRptOptSharp770Srvr::TfmEcrRptOptSharp770Srvr(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp750(parent, owner) {
    setObjectName("fmEcrRptOptSharp770Srvr");
    setWindowTitle("No Zero Skip Options Form");
    RgZeroSkip->setEnabled(false);
    RgZeroSkip->SetItemIndex(1);
    cbAll->setEnabled(false);
    for (QCheckBox* box : gbConsolidation->cbRegs)
        box->setEnabled(false);
    cbStandAlone->setText("Stand Alone/Master");
}

void TfmEcrRptOptSharp770Srvr::LoadRptOpts() {
    TfmEcrRptOptSharp750::LoadRptOpts();
    RgZeroSkip->SetItemIndex(1);
    cbAll->setChecked(false);
    for (QCheckBox* box : gbConsolidation->cbRegs)
        box->setChecked(false);
}

void TfmEcrRptOptSharp770Srvr::SaveRptOpts() {
    TfmEcrRptOptSharp750::SaveRptOpts();
    // Written after the inherited save so that this value is the one that stands for option 7.
    Rpt().SetOpt(7, InlineRegsPresent ? 0 : 1);
}

void RegisterSharp770ReportsForms() {
    RegisterSharp750Printout<TQrEcrRptSharp770ClsdDrvThru>("TQrEcrRptSharp770ClsdDrvThru");
    RegisterSharp750Printout<TQrEcrRptSharp770GLU>("TQrEcrRptSharp770GLU");
    // The PLU report needs no class of its own, so a factory passes its layout to the general 750
    // printout; the others have constructors that supply their layouts.
    RegisterSharp750Printout("TQrEcrRptSharp770PLU",
                             [](tEcrRpt* owner) { return std::make_unique<TQrEcrRptSharp750>(owner, kPlu); });
    RegisterSharp750Printout<TQrEcrRptSharp770EmplTim>("TQrEcrRptSharp770EmplTim");
    RegisterRptOptClass<TfmEcrRptOptSharp770Srvr>("TfmEcrRptOptSharp770Srvr");
}

} // namespace ecr
