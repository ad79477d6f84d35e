/*
 * Builds the 550's report printouts from a table of layouts. Registration stores a factory per
 * layout, which makes the general class, or the hourly subclass for the hourly entry, and wraps it
 * with the print context. The constructor places the columns and sums; while printing,
 * DetailBand1BeforePrint runs for a detail line and can suppress it. The hourly subclass also
 * writes the time text there, from the line's slot and the start hour and slot length in the
 * preset table.
 */
#include "models/sharp550/forms/Sharp550Printouts.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/EcrRpt.h"
#include "platform/db/Field.h"
#include "platform/ui/FormRegistry.h"

namespace ecr {

namespace {
constexpr const char* kQty = "###,###,##0.00";
constexpr const char* kAmt = "$###,###,##0.00";
constexpr const char* kHourly = "TQrEcrRptSharp550Hourly";
} // namespace

const std::vector<TSharp550QrLayout>& Sharp550QrLayouts() {
    // A column is a caption, a field and an optional mask. Cashier and Transaction name no sums
    // and so get no summary band.
    static const std::vector<TSharp550QrLayout> layouts = {
        {"TQrEcrRptSharp550Cashier",
         "Cashier Report",
         {{"Cashier Num", "Cashier"},
          {"Cashier Name", "Cashier Name"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {}},
        {"TQrEcrRptSharp550Dept",
         "Department Report",
         {{"Dept Num", "Dept Num"},
          {"Dept Name", "Dept Name"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"}},
        {"TQrEcrRptSharp550Daily",
         "Daily Report",
         {{"Date Label", "Date Label"}, {"Quantity", "Quantity", kQty}, {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"}},
        {kHourly,
         "Hourly Report",
         {{"Time Period", "Hour"}, {"Time", ""}, {"Quantity", "Quantity", kQty}, {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"},
         "TOTALS:"},
        {"TQrEcrRptSharp550PLU",
         "PLU Report",
         {{"PLU Num", "PLU Num"},
          {"PLU Name", "Name"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"}},
        {"TQrEcrRptSharp550Trans",
         "Transaction Report",
         {{"Descriptor", "Descriptor"}, {"Quantity", "Quantity", kQty}, {"Amount", "Amount", kAmt}},
         {}},
    };
    return layouts;
}

TQrEcrRptSharp550::TQrEcrRptSharp550(tEcrRpt* owner, const TSharp550QrLayout& layout)
    : TQrEcrRptSharpColumns(owner, layout.title, 3, 200) {
    edtMiscData1 = RegisterTexts()[0];
    edtMiscData2 = RegisterTexts()[1];
    edtMiscData3 = RegisterTexts()[2];
    const double width = ColumnWidth(layout.columns.size());
    // The callback serves a column without a field; only the hourly layout has one, so timeLabel_
    // stays null in the others.
    const std::vector<TPlacedColumn> placed = PlaceColumns(layout.columns, [this, width](double left) {
        timeLabel_ = DetailBand1->AddLabel("lblHour", "", left, 0);
        timeLabel_->Width = width;
    });
    // Calls the virtual method when a line prints, so the hourly override is reached although it
    // is not yet active while this constructor runs.
    DetailBand1->BeforePrint = [this](TQrBand& band, bool& print) { DetailBand1BeforePrint(band, print); };

    if (!layout.sums.empty()) {
        SummaryBand1 = AddBand(TQrBandKind::Summary, "SummaryBand1");
        SummaryBand1->Height = QrPx(24);
        if (*layout.sumsCaption)
            SummaryBand1->AddLabel("lblTotals", layout.sumsCaption, 0, 0)->Width = width;
        AddSums(*SummaryBand1, placed, layout.sums, width);
    }
}

void TQrEcrRptSharp550::DetailBand1BeforePrint(TQrBand&, bool& printBand) {
    // Only clears the flag, never sets it. Under zero skip, a line with quantity 0 and amount 5
    // still prints, since both must be empty.
    if (PrintZeroSkip && Empty("Amount") && Empty("Quantity"))
        printBand = false;
}

// ---- hourly ---------------------------------------------------------------------------------

namespace {
const TSharp550QrLayout& HourlyLayout() {
    for (const TSharp550QrLayout& l : Sharp550QrLayouts())
        if (std::string(l.className) == kHourly)
            return l;
    throw std::logic_error("no hourly layout");
}

std::string ClockText(int hour, int minutes, const std::string& half) {
    // The space keeps one-digit hours as wide as two-digit ones. Minutes other than 0 are not
    // padded, which suits the 15, 30 and 45 passed in.
    std::string text = hour < 10 ? " " : "";
    text += std::to_string(hour) + ":" + (minutes == 0 ? std::string("00") : std::to_string(minutes));
    return text + " " + half;
}
} // namespace

std::string Sharp550HourlyPeriod(int startHour, bool quarterHours, int slot) {
    int s = startHour;
    if (quarterHours && s > 12)
        s -= 12;
    if (slot == 49)
        return "**:** - **:**";
    const int step = quarterHours ? 4 : 2;
    const int c = slot - 1;
    if (s == 24)
        s = 0;
    // Start 8 in half hours with slot 10: c is 9 and t is 12, so the half is PM, the remainder 1
    // gives minutes 30 and 0, and the text is "12:30 PM -  1:00 PM".
    const int t = s + c / step; // truncates toward zero: an empty slot counts as slot 0
    std::string half = t < 12 || t >= 24 ? "AM" : "PM";
    int n = t;
    if (n == 0)
        n = 12;
    // From midnight on, 24 comes down to 12 and stays, while 25 comes down to 13 and then to 1.
    if (n >= 24)
        n -= 12;
    if (n > 12)
        n -= 12;
    int start = 0, end = 0;
    switch (c % step) {
    case 0:
        start = 0;
        end = quarterHours ? 15 : 30;
        break;
    case 1:
        start = quarterHours ? 15 : 30;
        end = quarterHours ? 30 : 0;
        break;
    case 2:
        start = 30;
        end = 45;
        break;
    case 3:
        start = quarterHours ? 45 : 30;
        end = 0;
        break;
    // For slot 0, c is -1 and so is the remainder, which leaves both minutes at 0: start 8 gives "
    // 8:00 AM -  9:00 AM".
    default:
        break;
    }
    const std::string from = ClockText(n, start, half);
    // An end of 0 means the next full hour. The start text is already built, so only the end
    // changes: 11:30 AM runs to 12:00 PM, and 12:30 PM to 1:00 PM.
    if (end == 0) {
        ++n;
        if (n == 12)
            half = half == "PM" ? "AM" : "PM";
        if (n > 12)
            n -= 12;
    }
    return from + " - " + ClockText(n, end, half);
}

// lblHour copies the label pointer that the base constructor has set. Without an owner, a model or
// the preset program, tblPreset stays null and the day counts from hour 0 in half hours.
TQrEcrRptSharp550Hourly::TQrEcrRptSharp550Hourly(tEcrRpt* owner)
    : TQrEcrRptSharp550(owner, HourlyLayout()), lblHour(timeLabel_) {
    // The model's preset row says when the register's day starts.
    if (tEcr* model = owner ? owner->Owner() : nullptr)
        if (tEcrPrg* preset = model->FindPrgByClass("tEcrPrgSharp550Preset1"))
            tblPreset = &preset->OpenPrgTable();
}

void TQrEcrRptSharp550Hourly::DetailBand1BeforePrint(TQrBand& band, bool& printBand) {
    int start = 0;
    bool quarter = false;
    if (tblPreset && tblPreset->Active()) {
        tblPreset->First();
        if (!tblPreset->IsEmpty()) {
            start = tblPreset->FieldByName("Hourly Start Hour").AsInteger();
            quarter = tblPreset->FieldByName("Hourly Start Type").AsInteger() == 1;
        }
    }
    TQrEcrRptSharp550::DetailBand1BeforePrint(band, printBand);
    if (!printBand)
        return;
    TField* hour = TheTable.Active() ? TheTable.FindField("Hour") : nullptr;
    const int slot = hour && !hour->IsNull() ? hour->AsInteger() : 0;
    lblHour->Caption = Sharp550HourlyPeriod(start, quarter, slot);
}

void RegisterSharp550Printouts() {
    for (const TSharp550QrLayout& layout : Sharp550QrLayouts()) {
        const TSharp550QrLayout* l = &layout;
        ui::FormRegistry::Instance().Register(layout.className, [l](QObject*, ui::FormContext* context) {
            auto& c = ui::ContextAs<TEcrRptPrintContext>(context);
            std::unique_ptr<TQrEcrRpt> printout;
            if (std::string(l->className) == kHourly)
                printout = std::make_unique<TQrEcrRptSharp550Hourly>(c.Rpt);
            else
                printout = std::make_unique<TQrEcrRptSharp550>(c.Rpt, *l);
            return std::make_unique<TQrEcrRptHandle>(std::move(printout), c);
        });
    }
}

} // namespace ecr
