// The 750 report printouts as data: one layout a printout (title, columns,
// summary, zero skip), built by one class; the department and hourly-group
// printouts add their running totals.
#include "models/sharp750/forms/Sharp750Printouts.h"

#include "core/framework/EcrRpt.h"
#include "platform/db/Field.h"
#include "platform/print/QrFormat.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace ecr {

namespace {

// The averages of the hourly group pass kAmt to QrFormatFloat themselves, so a changed mask
// reaches them as well as the Amount columns.
constexpr const char* kAmt = "$###,###,###.00";
constexpr const char* kQty = "###,###,###.00";
constexpr const char* kStock = "###,###,###.000";
// The title band grows by the "Polled Register:" line.
constexpr double kPolledRegisterTop = 94, kTitleHeight = 117;
// Left edge of the first misc text. The three texts stand kMiscWidth apart, so they start at 110,
// 310 and 510 before ShiftPastCaption runs.
constexpr double kPolledRegisterText = 110, kMiscWidth = 200;

// These shared columns and kQtyAmt are copied into kLayouts when it is initialised. They must stay
// above it, because objects of one source file are initialised from top to bottom.
const TQrColumnDef kQuantity{"Quantity", "Quantity", kQty};
const TQrColumnDef kAmount{"Amount", "Amount", kAmt};
const std::vector<const char*> kQtyAmt = {"Quantity", "Amount"};

// The entries are filled by position, in the member order of TQrLayoutDef. A null caption with
// sums still gives a summary band, one without a caption (Employee Sales), while a null caption
// and no sums give none (PLU Stock). An empty last list means the base never leaves a row out
// under zero skip.
const TQrLayoutDef kLayouts[] = {
    {"TQrEcrRptSharp750Daily",
     "Daily Report",
     {{"Date", "Date"}, kQuantity, kAmount},
     "Totals",
     {{"Quantity", kQty}, {"Amount", kAmt}},
     kQtyAmt},
    {"TQrEcrRptSharp750Dept",
     "Department Report",
     {{"Number", "Department"}, {"Descriptor", "Description"}, kQuantity, kAmount},
     "Total:",
     {{"Quantity", kQty}},
     kQtyAmt},
    {"TQrEcrRptSharp750DeptMrkDwn",
     "Department Markdown",
     {{"Description", "Markdown Desc"}, {"Department", "Department"}, kQuantity, kAmount},
     nullptr,
     {{"Quantity", kQty}, {"Amount", kAmt}},
     kQtyAmt},
    {"TQrEcrRptSharp750DrvThru",
     "Drive Thru Report",
     {{"Car Num", "Car Code"},
      {"Date", "Date"},
      {"Time", "Time"},
      {"Server", "Server"},
      {"", nullptr, "", "Check Total:"},
      {"Quantity", "Quantity", "###,###,###"},
      kAmount},
     "Totals:",
     {{"Quantity", "###,###,###"}, {"Amount", "$###,###.00"}},
     {}},
    {"TQrEcrRptSharp750DrvThruClsd",
     "Drive Thru Report",
     {{"Car Num", "Car Code"},
      {"Date", "Date"},
      {"Time", "Time"},
      {"Server", "Server"},
      {"", nullptr, "", "Check Total:"},
      {"PLU Num", "PLU Num"},
      {"", "PLU Desc"},
      {"Quantity", "Quantity", "###,###.00"},
      kAmount},
     "Totals:",
     {{"Quantity", "###,###.00"}, {"Amount", "$###,###.00"}},
     {}},
    {"TQrEcrRptSharp750EmplSls",
     "Employee Sales",
     {{"Employee Number", "Number"}, kQuantity, kAmount},
     nullptr,
     {{"Quantity", kQty}, {"Amount", kAmt}},
     kQtyAmt},
    {"TQrEcrRptSharp750GLU",
     "GLU Closed Report",
     {{"GLU Num", "GLU Code"},
      {"Date", "Date"},
      {"Time", "Time"},
      {"Server", "Server"},
      {"", nullptr, "", "Check Total:"},
      {"PLU Num", "PLU Num"},
      {"Quantity", "Quantity", "###,###.00"},
      kAmount},
     "Total:",
     {{"Quantity", "###,###.00"}, {"Amount", kAmt}},
     {}},
    {"TQrEcrRptSharp600GLU",
     "GLU Report",
     {{"GLU Num", "GLU Code"},
      {"Date", "Date"},
      {"Time", "Time"},
      {"Server", "Server"},
      {"Machine", "Machine", "", nullptr, true},
      {"", nullptr, "", "Check Total:"},
      {"PLU Num", "PLU Num"},
      {"Quantity", "Quantity", "###,###.00"},
      kAmount},
     "Total:",
     {},
     {}},
    {"TQrEcrRptSharp750Hourly",
     "Hourly Report",
     {{"Period", "Period"},
      {"Hour", "Hour"},
      kQuantity,
      kAmount, // money as the sum below it prints it, not "346.8" beside "$10,840.56"
      {"Guest Count", "Guest Count"}},
     nullptr,
     {{"Quantity", kQty}, {"Amount", kAmt}, {"Guest Count", ""}},
     kQtyAmt},
    {"TQrEcrRptSharp750HourlyGrp",
     "Hourly Group",
     {{"Hourly Label", "Hourly Label"}, kQuantity, kAmount, {"Average", nullptr, kAmt, "Average"}},
     "Total:",
     {{"Quantity", kQty}, {"Amount", kAmt}},
     kQtyAmt},
    {"TQrEcrRptSharp750IngrdntStck",
     "Ingredient Stock",
     {{"Number", "Number"}, {"Name", "Name"}, {"Stock", "Stock", kStock}},
     nullptr,
     {},
     {"Stock"}},
    {"TQrEcrRptSharp750PLU",
     "PLU Report",
     {{"Number", "PLU NUM"}, {"Descriptor", "Description"}, kQuantity, kAmount, {"Level", "Level"}},
     "Totals:",
     {{"Quantity", kQty}, {"Amount", kAmt}},
     kQtyAmt},
    {"TQrEcrRptSharp750PLUStck",
     "PLU Stock",
     {{"Number", "Number"},
      {"Name", "Name"},
      {"Stock", "Stock", kStock},
      {"Minimum Stock", "Min Stock", kStock}},
     nullptr,
     {},
     {"Stock", "Min Stock"}},
    {"TQrEcrRptSharp750Srvr",
     "Server Report",
     {{"Server No", "Clerk"}, {"Func No", "Func No"}, {"Desc", "Desc"}, kQuantity, kAmount},
     nullptr,
     {{"Quantity", kQty}, {"Amount", kAmt}},
     kQtyAmt,
     false},
    {"TQrEcrRptSharp750Trans",
     "Transaction Report",
     {{"Function", "Label"}, {"Description", "Desc"}, kQuantity, kAmount},
     nullptr,
     {},
     kQtyAmt},
};

// Inserts from the right, so earlier insertions don't move the places still to come: "1234567"
// becomes "1234,567" at 4, then "1,234,567" at 1. The text must be digits only, since a sign would
// be counted as a digit: "-123" would become "-,123".
std::string WithThousands(std::string digits) {
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

} // namespace

// ---- Texts ---------------------------------------------------------------------------------

std::string FixedText(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // Only signs, zeros and points are left when the value rounds to nothing, so -0.001 with 2
    // decimals gives "0.00".
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-')
        s.erase(0, 1); // no "-0.00"
    return s;
}

// Formats the absolute value, then adds the sign as parentheses: -1234.5 gives "1234.50", then
// "1,234.50", then "($1,234.50)".
std::string CurrencyText(double value, int decimals) {
    std::string s = FixedText(std::fabs(value), decimals);
    // With 0 decimals there is no point; substr then takes the whole text and nothing is appended.
    const std::size_t point = s.find('.');
    s = WithThousands(s.substr(0, point)) + (point == std::string::npos ? "" : s.substr(point));
    // The sign is read from the rounded text, so -0.001 prints as "$0.00" and not as "($0.00)".
    const bool negative = value < 0 && FixedText(value, decimals)[0] == '-';
    return negative ? "($" + s + ")" : "$" + s;
}

std::string GeneralText(double value) {
    return FloatToStr(value);
}

// ---- The printout base ---------------------------------------------------------------------

TQrEcrRptSharp750::TQrEcrRptSharp750(tEcrRpt* owner, const TQrLayoutDef& layout)
    : TQrEcrRpt(owner), layout_(layout) {
    ReportTitle = layout.title;

    TitleBand1->Height = QrPx(kTitleHeight);
    lblPolledRegister =
        TitleBand1->AddLabel("lblPolledRegister", "Polled Register:", QrPx(8), QrPx(kPolledRegisterTop));
    lblPolledRegister->Width = QrPx(100);
    // Pointers to the three members let one loop create and assign them.
    TQrDBText** misc[] = {&edtMiscData1, &edtMiscData2, &edtMiscData3};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        *misc[i] =
            TitleBand1->AddDBText("edtMiscData" + n, "Misc Data " + n,
                                  QrPx(kPolledRegisterText + i * kMiscWidth), QrPx(kPolledRegisterTop));
        (*misc[i])->DataSet = &AllPollsRow;
        (*misc[i])->Width = QrPx(kMiscWidth);
    }
    lblConsolidation = TitleBand1->AddLabel(layout.consolidationName, "CONSOLIDATION",
                                            QrPx(kPolledRegisterText), QrPx(kPolledRegisterTop));
    lblConsolidation->Width = QrPx(kMiscWidth);
    lblConsolidation->Enabled = false;
    ShiftPastCaption(*lblPolledRegister, {edtMiscData1, edtMiscData2, edtMiscData3});
    // Taken after the shift, so that the label lines up with the final place of the first misc
    // text.
    lblConsolidation->Left = edtMiscData1->Left;

    const std::size_t n = layout.columns.size();
    // The columns share the width equally: with 4 columns on a width of 720, each is 180 wide and
    // they start at 0, 180, 360 and 540. A layout without columns avoids the division by 0.
    const double width = n ? AvailableWidth() / static_cast<double>(n) : AvailableWidth();
    for (std::size_t i = 0; i < n; ++i) {
        const TQrColumnDef& c = layout.columns[i];
        const double left = width * static_cast<double>(i);
        const std::string id = std::to_string(i + 1);
        ColumnHeaderBand1->AddLabel("lblColumn" + id, c.caption, left, 0)->Width = width;
        TQrControl* control = nullptr;
        // A column becomes one of three controls: a data text bound to its field, an expression
        // that looks up an optional field, or an expression that returns a fixed text. The mask is
        // applied to the first kind only.
        if (c.field && !c.optional) {
            TQrDBText* t = DetailBand1->AddDBText("edtColumn" + id, c.field, left, 0);
            t->Mask = c.mask;
            control = t;
        } else if (c.field) {
            // A field the report table may lack: empty then.
            auto* e = DetailBand1->Add<TQrExpr>("edtColumn" + id);
            const std::string field = c.field;
            // The field is looked up at each evaluation, so a closed table or a missing field
            // gives an empty text. The name is copied into the lambda.
            e->OnEvaluate = [this, field] {
                TField* f = TheTable.Active() ? TheTable.FindField(field) : nullptr;
                return f ? f->AsString() : std::string();
            };
            control = e;
        } else {
            auto* e = DetailBand1->Add<TQrExpr>("edtColumn" + id);
            // A std::string must not be built from a null pointer, hence the empty text for a
            // column with neither field nor text.
            const std::string text = c.text ? c.text : "";
            e->OnEvaluate = [text] { return text; };
            control = e;
        }
        control->Left = left;
        control->Width = width;
        // The key is the field name, or the fixed text when there is no field; the caption is not
        // searched. "Average" in the hourly group is thus found by its text.
        columns_.emplace_back(c.field ? c.field : (c.text ? c.text : ""), control);
    }
    // The lambda calls the virtual method at print time, so the override of a derived class runs
    // although the handler is set in this constructor.
    DetailBand1->BeforePrint = [this](TQrBand& band, bool& print) { DetailBand1BeforePrint(band, print); };

    if (layout.HasSummary()) {
        // Without a summary QRBand1 stays null, which matters to derived classes that add controls
        // to it.
        QRBand1 = AddBand(TQrBandKind::Summary, "QRBand1");
        QRBand1->Height = QrPx(24);
        // A disabled band is still built with its sums, as in the Server Report, so QRBand1 is not
        // null there.
        QRBand1->Enabled = layout.summaryEnabled;
        if (layout.summaryCaption)
            QRBand1->AddLabel("lblSummary", layout.summaryCaption, 0, 0);
        for (const TQrSumDef& s : layout.sums) {
            // The name is "sum" plus the field, such as "sumQuantity"; the hourly group finds its
            // sums by these names.
            auto* sum = QRBand1->Add<TQrSum>(std::string("sum") + s.field);
            sum->DataField = s.field;
            // A field the report table lacks (an optional column's) totals 0.
            sum->Value = [this, field = std::string(s.field)] { return Value(field.c_str()); };
            sum->Mask = s.mask;
            // Needs the columns built above. A sum whose field has no column would land at the
            // left edge, 0.
            sum->Left = ColumnLeft(s.field);
            sum->Width = width;
        }
    }
}

// The inherited handler runs first. Whether the poll is a consolidated one is then read from the
// current AllPollsRow each time the band prints, so the label is off unless "Misc Info 3" holds
// the text "-1".
void TQrEcrRptSharp750::TitleBand1BeforePrint(TQrBand& band, bool& printBand) {
    TQrEcrRpt::TitleBand1BeforePrint(band, printBand);
    lblConsolidation->Enabled = AllPollsRow.FieldText("Misc Info 3") == "-1";
    if (lblConsolidation->Enabled)
        PlaceAfterTexts(*lblConsolidation, {edtMiscData1, edtMiscData2, edtMiscData3});
}

// Only ever clears printBand, so derived classes call it first and then read the decision. The
// check for an empty list is needed because ZeroSkipped returns true for an empty list when zero
// skip is on, which would drop every row.
void TQrEcrRptSharp750::DetailBand1BeforePrint(TQrBand&, bool& printBand) {
    if (!layout_.zeroSkip.empty() && ZeroSkipped(layout_.zeroSkip))
        printBand = false;
}

// Returns the first column whose key matches exactly, in layout order.
TQrControl* TQrEcrRptSharp750::Column(const std::string& fieldOrText) const {
    for (const auto& [key, control] : columns_)
        if (key == fieldOrText)
            return control;
    return nullptr;
}

// An unknown key gives 0, the left edge of the band, so a misspelt name shows as a misplaced
// control and not as an error.
double TQrEcrRptSharp750::ColumnLeft(const std::string& fieldOrText) const {
    const TQrControl* c = Column(fieldOrText);
    return c ? c->Left : 0;
}

// A closed table counts as empty too, and the null test comes before the number is read.
bool TQrEcrRptSharp750::Empty(const char* field) const {
    TField* f = TheTable.Active() ? TheTable.FindField(field) : nullptr;
    return !f || f->IsNull() || f->AsFloat() == 0;
}

// One field with a value keeps the row: a quantity of 0 with an amount of 5.00 still prints.
bool TQrEcrRptSharp750::ZeroSkipped(const std::vector<const char*>& fields) const {
    if (!PrintZeroSkip)
        return false;
    for (const char* f : fields)
        if (!Empty(f))
            return false;
    return true;
}

// Gives 0 for a closed table, a missing field or a null, so callers can add the result to a total
// without a check.
double TQrEcrRptSharp750::Value(const char* field) const {
    TField* f = TheTable.Active() ? TheTable.FindField(field) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Call this only for a layout with a summary, since QRBand1 is used without a check. The label
// starts empty and the caller fills its caption, usually in the band's BeforePrint.
TQrLabel* TQrEcrRptSharp750::AddSummaryLabel(const std::string& name, const std::string& underField) {
    TQrLabel* l = QRBand1->AddLabel(name, "", ColumnLeft(underField), 0);
    if (const TQrControl* c = Column(underField))
        l->Width = c->Width;
    return l;
}

// ---- Department ----------------------------------------------------------------------------

namespace {

// The running amount of the printed rows, shared by every department printout.
class TQrEcrRptSharp750Dept : public TQrEcrRptSharp750 {
public:
    // The layout sums only Quantity; the amount under it is this label, filled from the running
    // total.
    explicit TQrEcrRptSharp750Dept(tEcrRpt* owner)
        : TQrEcrRptSharp750(owner, Sharp750Layout("TQrEcrRptSharp750Dept")) {
        lblTotal = AddSummaryLabel("lblTotal", "Amount");
        // Clears the shared total at the start of a printout, so that it doesn't begin with the
        // sum of the one before.
        BeforePrint = [](TQrReport&, bool&) { total = 0.0; };
        // The caption is set when the summary band is about to print, after the detail rows have
        // been added up.
        QRBand1->BeforePrint = [this](TQrBand&, bool&) { lblTotal->Caption = CurrencyText(total); };
    }
    // The base decides first whether the row prints, and a row left out adds nothing to the total.
    void DetailBand1BeforePrint(TQrBand& band, bool& printBand) override {
        TQrEcrRptSharp750::DetailBand1BeforePrint(band, printBand);
        if (printBand)
            total += Value("Amount");
    }
    TQrLabel* lblTotal;
    // Static, so the lambda that resets it needs no object.
    static inline double total = 0.0;
};

// ---- Hourly group --------------------------------------------------------------------------

// Groups by "Group Number" with a footer of the group's quantity, amount and
// average; the footer is left out under zero skip for a group of empty rows.
class TQrEcrRptSharp750HourlyGrp : public TQrEcrRptSharp750 {
public:
    // Relies on its layout for the "Quantity", "Amount" and "Average" columns and for the summary
    // band; removing one of them there breaks the pointers used here.
    explicit TQrEcrRptSharp750HourlyGrp(tEcrRpt* owner)
        : TQrEcrRptSharp750(owner, Sharp750Layout("TQrEcrRptSharp750HourlyGrp")) {
        QRGroup1 = AddGroup("QRGroup1", "Group Number", "QRBand2");
        QRGroup1->Height = QrPx(20);
        QRGroup1->AddDBText("edtGroupNumber", "Group Number", 0, 0);
        QRGroup1->AddDBText("edtGroupName", "Group Name", QrPx(120), 0)->Width = QrPx(200);
        // Each group header starts the group's totals again from 0; the detail rows add to them
        // and the footer prints them.
        QRGroup1->BeforePrint = [this](TQrBand&, bool&) {
            groupAmount_ = 0;
            groupQty_ = 0;
        };
        GroupFooter = QRGroup1->FooterBand;
        GroupFooter->Height = QrPx(20);
        auto footerLabel = [this](const char* name, const char* under) {
            TQrLabel* l = GroupFooter->AddLabel(name, "", ColumnLeft(under), 0);
            // Column is dereferenced without a check, so the key must be one of the layout's
            // columns.
            l->Width = Column(under)->Width;
            return l;
        };
        lblQty = footerLabel("lblQty", "Quantity");
        lblAmt = footerLabel("lblAmt", "Amount");
        lblAvg = footerLabel("lblAvg", "Average");
        GroupFooter->BeforePrint = [this](TQrBand&, bool&) {
            lblQty->Caption = FixedText(groupQty_, 2);
            lblAmt->Caption = CurrencyText(groupAmount_);
            // A group without quantity prints "0" and avoids the division. An amount of 50 over a
            // quantity of 4 prints "$12.50".
            lblAvg->Caption = groupQty_ == 0 ? "0" : CurrencyText(groupAmount_ / groupQty_);
        };

        // The "Average" column has no field, so the base built it as a TQrExpr and the cast holds.
        // Its fixed text is replaced by the row's amount divided by its quantity, or 0 for a
        // quantity of 0.
        static_cast<TQrExpr*>(Column("Average"))->OnEvaluate = [this] {
            const double q = Value("Quantity");
            return QrFormatFloat(kAmt, q != 0 ? Value("Amount") / q : 0);
        };
        auto* avg = QRBand1->Add<TQrExpr>("exprAverage");
        avg->Left = ColumnLeft("Average");
        avg->Width = Column("Average")->Width;
        auto* sumQty = static_cast<TQrSum*>(QRBand1->FindControl("sumQuantity"));
        auto* sumAmt = static_cast<TQrSum*>(QRBand1->FindControl("sumAmount"));
        // The overall average comes from the totals, not from the rows' averages: $20 for 10 and
        // $30 for 30 give 50 / 40 = 1.25, where the mean of 2.00 and 1.00 would be 1.50. The
        // totals are read at evaluation time.
        avg->OnEvaluate = [sumQty, sumAmt] {
            return QrFormatFloat(kAmt, sumQty->Total() != 0 ? sumAmt->Total() / sumQty->Total() : 0);
        };
    }
    void DetailBand1BeforePrint(TQrBand& band, bool& printBand) override {
        TQrEcrRptSharp750::DetailBand1BeforePrint(band, printBand);
        // Every row counts, printed or not; amounts as whole ten-thousandths.
        groupAmount_ += std::round(Value("Amount") * 10000.0) / 10000.0;
        groupQty_ += Value("Quantity");
        // Set again after each row, so the footer goes by the totals as they stand after the last
        // row of the group. Without zero skip its state is left alone.
        if (PrintZeroSkip)
            GroupFooter->Enabled = !(groupAmount_ == 0 && groupQty_ == 0);
    }
    TQrBand *QRGroup1, *GroupFooter;
    TQrLabel *lblQty, *lblAmt, *lblAvg;

private:
    double groupAmount_ = 0;
    double groupQty_ = 0;
};

} // namespace

// ---- Registration --------------------------------------------------------------------------

const TQrLayoutDef& Sharp750Layout(const std::string& className) {
    // Returns a reference into kLayouts, which lives as long as the program, so a printout can
    // keep it as layout_.
    for (const TQrLayoutDef& l : kLayouts)
        if (className == l.className)
            return l;
    throw std::invalid_argument("no 750 printout layout " + className);
}

// The function is created empty on the first call and returned by reference, so a caller sets the
// observer by assigning to the result.
std::function<void(TQrEcrRpt&)>& Sharp750PrintoutObserver() {
    static std::function<void(TQrEcrRpt&)> observer;
    return observer;
}

// Stores a creator under the class name. When run, it builds the printout for the context's
// report, settles the title, shows the printout to the observer and hands it over in a handle.
void RegisterSharp750Printout(const std::string& className, TQrEcrRptFactory factory) {
    ui::FormRegistry::Instance().Register(className, [factory](QObject*, ui::FormContext* context) {
        auto& c = ui::ContextAs<TEcrRptPrintContext>(context);
        std::unique_ptr<TQrEcrRpt> qr = factory(c.Rpt);
        // Null for any other kind of context, in which case the title of the layout stays.
        auto* titled = dynamic_cast<TSharp750RptPrintContext*>(context);
        if (titled && titled->TitleFromRptName && c.Rpt)
            qr->ReportTitle = c.Rpt->RptName();
        // Runs after the title is settled and before the move below empties qr. The test is needed
        // because calling an empty std::function throws.
        if (Sharp750PrintoutObserver())
            Sharp750PrintoutObserver()(*qr);
        return std::make_unique<TQrEcrRptHandle>(std::move(qr), c);
    });
}

void RegisterSharp750Printouts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const TQrLayoutDef& l : kLayouts) {
        const std::string name = l.className;
        // Capturing l by reference is valid after the loop, because it refers to an element of the
        // static kLayouts and not to a copy.
        RegisterSharp750Printout(
            name, [&l](tEcrRpt* owner) { return std::make_unique<TQrEcrRptSharp750>(owner, l); });
    }
    // The loop has already registered these two names with the plain class. The order of the calls
    // therefore matters to which class each name makes.
    RegisterSharp750Printout<TQrEcrRptSharp750Dept>("TQrEcrRptSharp750Dept");
    RegisterSharp750Printout<TQrEcrRptSharp750HourlyGrp>("TQrEcrRptSharp750HourlyGrp");
    RegisterSharp750CheckPrintouts();
    RegisterSharp750TLogPrintout();
    RegisterSharp750EmplTimPrintout();
}

} // namespace ecr
