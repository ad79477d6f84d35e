// The 600's report printouts as data on the 750 printout base: one layout a
// printout; the item printouts add their names, department groups and value
// lines, the key capture and customer sales printouts their child lines.
#include "models/sharp600/forms/Sharp600ReportPrintouts.h"

#include "core/framework/EcrRpt.h"
#include "models/sharp600/EcrRptSharp600Checks.h"
#include "models/sharp600/EcrRptSharp600Items.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/print/QrFormat.h"

#include <cmath>
#include <stdexcept>

namespace ecr {

namespace {

// Defines the 600's printouts as layout entries plus subclasses of the 750 printout base, and
// registers each under its class name. A subclass takes its layout from kLayouts, adds child bands
// and computed controls in its constructor, and fetches its name tables from the owning report
// when printing starts. For each row the detail band's BeforePrint runs first and leaves names and
// sums in members, which the expressions and child bands then read. Those members carry over from
// row to row, so the handlers must reset what a later row may not set.
constexpr const char* kAmt = "$###,###,###.00";
constexpr const char* kCsAmt = "$###,###,##0.00";
constexpr const char* kCsCount = "###,###,##0";

// A printout of two columns and the quantity and amount, with their totals.
TQrLayoutDef QtyAmtLayout(const char* className, const char* title, TQrColumnDef first, TQrColumnDef second) {
    return {className,
            title,
            {first, second, {"Quantity", "Quantity"}, {"Amount", "Amount", kAmt}},
            "Totals:",
            {{"Quantity", ""}, {"Amount", kAmt}},
            {"Quantity", "Amount"}};
}
// The item printouts: the number and its descriptor line.
TQrLayoutDef ItemLayout(const char* className, const char* title) {
    // The descriptor column has no field: its text is worked out for each row by the expression
    // that TQrEcrRptSharp600Items hooks up. That class finds the column by an empty name, so an
    // item layout must keep exactly one column without a field.
    return QtyAmtLayout(className, title, {"Number", "PLU NUM"}, {"Descriptor", nullptr, "", ""});
}

// The entries are partly built by function calls at start-up, so Sharp600Layout must not be called
// from another unit's static initialisation. Sharp600Layout returns references into this array,
// and the printout factories keep them, so the entries must stay in place for the whole run.
const TQrLayoutDef kLayouts[] = {
    QtyAmtLayout("TQrEcrRptSharp600DeptGroup", "Department Group", {"Group Number", "Dept Group Num"},
                 {"Group Name", "Dept Group Name"}),
    // The 700 PLU/UPC report prints here too; its table lacks "Type", "Waste" and
    // the combo fields, which then print empty and total 0.
    {"TQrEcrRptSharp600PLU",
     "PLU/UPC Report",
     {{"Number", "PLU NUM"},
      {"Type", "Type", "", nullptr, true},
      {"Descriptor", "Description"},
      {"Quantity", "Quantity"},
      {"Amount", "Amount", kAmt},
      {"Waste", "Waste", "", nullptr, true},
      {"Combo Qty", "Combo Qty", "", nullptr, true},
      {"Combo Amt", "Combo Amt", kAmt, nullptr, true},
      {"Level", "Level"}},
     "Totals:",
     {{"Quantity", ""}, {"Amount", kAmt}, {"Waste", ""}, {"Combo Qty", ""}, {"Combo Amt", kAmt}},
     {"Quantity", "Amount", "Waste", "Combo Qty"}},
    ItemLayout("TQrEcrRptSharp600PLUByDept", "PLU/UPC Report"),
    ItemLayout("TQrEcrRptSharp600UPC", "Dynamic UPC Report"),
    ItemLayout("TQrEcrRptSharp600UPCByDept", "Dynamic UPC Report"),
    {"TQrEcrRptSharp600PLUstk",
     "PLU Stock",
     {{"Number", "Number"}, {"Name", "Name"}, {"Stock", "Stock", "###,###,###.00"}, {"Price", "Price", kAmt}},
     "Totals:",
     {{"Stock", "###,###,###.00"}, {"Price", kAmt}},
     {"Stock", "Min Stock"}},
    {"TQrEcrRptSharp600GLUClsd",
     "GLU Closed Report",
     {{"GLU Num", "GLU Code"},
      {"Amount", "Amount", kAmt},
      {"Date", "Date"},
      {"Time", "Time"},
      {"Server", "Server"},
      {"Table No.", "Table Num"},
      {"", nullptr, "", "Check Total:"},
      {"Machine No.", "Machine"}},
     "Total:",
     {{"Amount", kAmt}},
     {"Amount"}},
    {"TQrEcrRptSharp600KeyCapture",
     "Key Capture",
     {{"Table", "Table No", "0"},
      {"Date", "Date"},
      {"Time", "Time"},
      {"CC #", "CC No", "0"},
      {"Server Name & #", nullptr, "", ""},
      {"Capture Name", nullptr, "", ""},
      {"Capture Text", nullptr, "", ""}},
     nullptr,
     {},
     {}},
    {"TQrEcrRptSharp600CustomerSales",
     "Customer Sales",
     {{"Customer", "Cust Code", "0000000000000"},
      {"Description", "Cust Desc"},
      {"Level", nullptr, "", ""},
      {"Quantity", "Trans Count", kCsCount},
      {"Amount", "Total Amount", kCsAmt}},
     "TOTALS:",
     {{"Trans Count", kCsCount}, {"Total Amount", kCsAmt}},
     {}},
};

// A field of the current row is neither null nor 0.
bool Given(const TQrEcrRptSharp750& qr, const char* field) {
    // Null and 0 count alike, so a line whose only value is an explicit 0 is dropped just like one
    // with no value at all.
    return !qr.Empty(field);
}

// A line of labels and fields under the columns of the printout.
struct TLineItem {
    // Describes one control of a line; a null `field` makes it a fixed label, otherwise it is
    // bound to that field. The column named in `underColumn` is given by its field name, not its
    // heading, and "" stands for a column without a field.
    const char* name;
    const char* field; // null: a label of `caption`
    const char* caption;
    const char* underColumn;
    const char* mask = "";
};
// Places each control at the left edge of its column and gives it that column's width, so child
// lines stay aligned when a layout changes. The band is set to the height of one text line.
void AddLine(TQrEcrRptSharp750& qr, TQrBand& band, std::initializer_list<TLineItem> items) {
    band.Height = QrPx(18);
    for (const TLineItem& i : items) {
        const TQrControl* col = qr.Column(i.underColumn);
        TQrControl* c = nullptr;
        if (i.field) {
            TQrDBText* t = band.AddDBText(i.name, i.field, qr.ColumnLeft(i.underColumn), 0);
            t->Mask = i.mask;
            c = t;
        } else {
            c = band.AddLabel(i.name, i.caption, qr.ColumnLeft(i.underColumn), 0);
        }
        // Without a matching column the control keeps the width it was created with.
        if (col)
            c->Width = col->Width;
    }
}

// Sums kept as whole ten-thousandths, as currency arithmetic does.
double Currency(double v) {
    // Rounds to four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346. Rounding each
    // addend before it is summed keeps stray binary digits of single rows out of a subtotal.
    return std::round(v * 10000.0) / 10000.0;
}

// ---- PLU/UPC -------------------------------------------------------------------------------

class TQrEcrRptSharp600PLU : public TQrEcrRptSharp750 {
public:
    // Landscape makes room for the nine columns of this layout.
    explicit TQrEcrRptSharp600PLU(tEcrRpt* owner)
        : TQrEcrRptSharp750(owner, Sharp600Layout("TQrEcrRptSharp600PLU")) {
        Page.Orientation = TQrOrientation::poLandscape;
    }
    void TitleBand1BeforePrint(TQrBand& band, bool& printBand) override {
        // The title band comes before the first detail line, so the error counter and the name
        // table are set afresh for each print. An owner that is not the 600's PLU report leaves
        // tblDesc null, and the rows then keep their own descriptions.
        TQrEcrRptSharp750::TitleBand1BeforePrint(band, printBand);
        descErrCount_ = 0;
        auto* plu = dynamic_cast<tEcrRptSharp600Plu*>(Owner());
        tblDesc = plu ? plu->PluNames() : nullptr;
    }
    void DetailBand1BeforePrint(TQrBand& band, bool& printBand) override {
        // The base goes first because it may decide not to print the row, and a row that isn't
        // printed needs no name lookup. Only a poll row whose "Misc Info 3" is "-1" goes on to the
        // lookup.
        TQrEcrRptSharp750::DetailBand1BeforePrint(band, printBand);
        if (!printBand || AllPollsRow.FieldText("Misc Info 3") != "-1")
            return;
        // A failed lookup must not stop the printout: the row prints with the description it has.
        // The message appears for the first two failures only, so a broken table doesn't raise a
        // dialog for every row.
        try {
            RefreshDescription();
        } catch (const std::exception&) {
            if (descErrCount_++ < 2)
                ShowMessage("Error searching for PLU Description.");
        }
    }
    TTable* tblDesc = nullptr;

private:
    // A consolidated poll takes the item's name of its level from the PLU table.
    void RefreshDescription() {
        TField* typeField = TheTable.FindField("Type");
        if (!tblDesc || !typeField) // a table without item types (the 700's) names its items itself
            return;
        TField& num = TheTable.FieldByName("PLU NUM");
        TField& type = *typeField;
        // Both parts of the key are needed to find the item, so a row lacking either is left
        // unchanged.
        if (num.AsString().empty() || type.AsString().empty())
            return;
        // The number alone does not identify an item here, since the key also includes the type;
        // the type's letter case is ignored.
        if (!tblDesc->Locate("PLU Num;Type", {TVariant(num.AsFloat()), TVariant(type.AsString())},
                             loCaseInsensitive))
            return;
        const int level = TheTable.FieldByName("Level").AsInteger();
        // The level becomes part of a field name below, so only 1 to 6 may pass; level 3, for
        // instance, reads "Price Name 3".
        if (level < 1 || level > 6)
            return;
        const std::string first = tblDesc->FieldByName("Price Name 1").AsString();
        TField& desc = TheTable.FieldByName("Description");
        if (desc.AsString() == first)
            return;
        const std::string name = tblDesc->FieldByName("Price Name " + std::to_string(level)).AsString();
        // A level without a name of its own must not blank the description already in the row.
        if (name.empty())
            return;
        // The name is written to the report table's current row, not just to the printed line, so
        // it remains in the table after the band is done.
        TheTable.Edit();
        desc.SetAsString(name);
        TheTable.Post();
    }
    int descErrCount_ = 0;
};

// ---- Item lines named at print time, by department or not ------------------------------------

// The detail line names the item from `names` (the report's PLU or dynamic UPC
// table); child lines carry the further values; a department group adds subtotals.
class TQrEcrRptSharp600Items : public TQrEcrRptSharp750 {
public:
    // One child line of an item: the band's name, its caption and the fields for quantity and
    // amount. A null `amt` means the line has a quantity only, and every use of `amt` has to allow
    // for that.
    struct TValueLine {
        const char* band;
        const char* caption;
        const char* qty;
        const char* amt;
    };
    TQrEcrRptSharp600Items(tEcrRpt* owner, const char* layout, bool byDept, std::vector<TValueLine> lines,
                           bool netLine)
        : TQrEcrRptSharp750(owner, Sharp600Layout(layout)), byDept_(byDept) {
        // The empty name finds the item layout's one column without a field. The cast relies on
        // the base having built that column as an expression.
        lblDesc = static_cast<TQrExpr*>(Column(""));
        // The expression only returns desc_, so DetailBand1BeforePrint has to set desc_ before the
        // line is drawn.
        lblDesc->OnEvaluate = [this] { return desc_; };
        TQrBand* parent = DetailBand1;
        for (const TValueLine& l : lines) {
            // Each new band hangs on the one before it, so the lines print in the order of the
            // vector, whatever the numbers in their names.
            TQrBand* child = parent->AddChildBand(l.band);
            // The line's controls are named after its band: "lblChildBand1", "edtChildBand1Qty", ...
            const std::string name = l.band;
            const std::string caption = "lbl" + name, qty = "edt" + name + "Qty", amt = "edt" + name + "Amt";
            if (l.amt)
                AddLine(*this, *child,
                        {{caption.c_str(), nullptr, l.caption, "PLU NUM"},
                         {qty.c_str(), l.qty, "", "Quantity"},
                         {amt.c_str(), l.amt, "", "Amount", kAmt}});
            else
                AddLine(
                    *this, *child,
                    {{caption.c_str(), nullptr, l.caption, "PLU NUM"}, {qty.c_str(), l.qty, "", "Quantity"}});
            // The handler runs long after the constructor has returned and `lines` is gone, so it
            // takes its own copy of the entry.
            const TValueLine line = l;
            child->BeforePrint = [this, line](TQrBand&, bool& print) {
                // With zero skipping on, the line prints if either value is given; a line without
                // an amount is judged by its quantity alone. With it off, `print` stays as it came
                // in.
                if (PrintZeroSkip)
                    print = Given(*this, line.qty) || (line.amt && Given(*this, line.amt));
            };
            parent = child;
        }
        if (netLine) {
            // The net line hangs on the last value line and therefore prints below all of them. It
            // uses the name "ChildBand2", which the value lines leave free.
            TQrBand* net = parent->AddChildBand("ChildBand2");
            net->Height = QrPx(18);
            net->AddLabel("lblNet", "Net Sales", ColumnLeft("PLU NUM"), 0);
            auto* qty = net->Add<TQrExpr>("exprNetQty");
            qty->Left = ColumnLeft("Quantity");
            qty->Width = Column("Quantity")->Width;
            // The four quantities are added with the signs they are stored with: 10 sold, -1
            // waste, -2 refund and 0 coupon give 7. The amount below is formed the same way.
            qty->OnEvaluate = [this] {
                return FloatToStr(Value("Waste Qty") + Value("Quantity") + Value("Refund Qty") +
                                  Value("Coupon Qty"));
            };
            auto* amt = net->Add<TQrExpr>("exprNetAmt");
            amt->Left = ColumnLeft("Amount");
            amt->Width = Column("Amount")->Width;
            amt->OnEvaluate = [this] {
                return QrFormatFloat(kAmt, Value("Amount") + Value("Waste Amt") + Value("Refund Amt") +
                                               Value("Coupon Amt"));
            };
            // Only the department variant may suppress its net line, and it checks all eight
            // fields that make up the two sums. Without departments the line is left to print for
            // each item.
            net->BeforePrint = [this](TQrBand&, bool& print) {
                if (byDept_ && PrintZeroSkip)
                    print = !ZeroSkipped({"Waste Amt", "Waste Qty", "Quantity", "Amount", "Coupon Amt",
                                          "Coupon Qty", "Refund Amt", "Refund Qty"});
            };
        }
        if (byDept_) {
            // A change of "Dept" starts a new group, so the rows of a department must follow one
            // another; otherwise it gets several headers, each with a partial subtotal.
            QRGroup1 = AddGroup("QRGroup1", "Dept", "QRBand1Footer");
            QRGroup1->Height = QrPx(20);
            QRGroup1->AddLabel("lblDept", "Dept:", 0, 0);
            QRGroup1->AddDBText("edtDept", "Dept", QrPx(50), 0);
            // The subtotals are cleared as the group header comes up, before the department's
            // first row adds to them in DetailBand1BeforePrint.
            QRGroup1->BeforePrint = [this](TQrBand&, bool&) { subQty_ = subAmt_ = 0; };
            TQrBand* footer = QRGroup1->FooterBand;
            footer->Height = QrPx(20);
            SubQty = footer->AddLabel("SubQty", "", ColumnLeft("Quantity"), 0);
            SubQty->Width = Column("Quantity")->Width;
            SubAmt = footer->AddLabel("SubAmt", "", ColumnLeft("Amount"), 0);
            SubAmt->Width = Column("Amount")->Width;
            // The captions can only be set here, once all rows of the department have been added.
            footer->BeforePrint = [this](TQrBand&, bool&) {
                SubQty->Caption = FixedText(subQty_, 2);
                SubAmt->Caption = CurrencyText(subAmt_);
            };
        }
    }
    void DetailBand1BeforePrint(TQrBand& band, bool& printBand) override {
        TQrEcrRptSharp750::DetailBand1BeforePrint(band, printBand);
        // The name is looked up again for every row; one without a match gets an empty name, so
        // the previous item's name never carries over.
        desc_ = Sharp600ItemName(names_, Value("PLU NUM"));
        if (byDept_) { // every row counts, printed or not
            // Only the addends are rounded, not the running sum. Rows suppressed by the base are
            // counted too, so a subtotal can exceed what the visible lines add up to.
            subQty_ += Currency(Value("Quantity"));
            subAmt_ += Currency(Value("Amount"));
        }
    }
    TQrExpr* lblDesc;
    TQrBand* QRGroup1 = nullptr;
    TQrLabel *SubQty = nullptr, *SubAmt = nullptr;

protected:
    // Null until a subclass sets it in its BeforePrint; while it is null, items print without a
    // descriptor.
    TTable* names_ = nullptr;

private:
    bool byDept_;
    std::string desc_;
    double subQty_ = 0, subAmt_ = 0;
};

// The waste line has no amount field, so its child line shows a quantity only.
const std::vector<TQrEcrRptSharp600Items::TValueLine> kPluByDeptLines = {
    {"ChildBand1", "Waste", "Waste", nullptr}, {"ChildBand3", "Combo", "Combo Qty", "Combo Amt"}};
const std::vector<TQrEcrRptSharp600Items::TValueLine> kUpcLines = {
    {"ChildBand1", "Waste", "Waste Qty", "Waste Amt"},
    {"ChildBand3", "Refund", "Refund Qty", "Refund Amt"},
    {"ChildBand4", "Coupon", "Coupon Qty", "Coupon Amt"}};

class TQrEcrRptSharp600PLUByDept : public TQrEcrRptSharp600Items {
public:
    explicit TQrEcrRptSharp600PLUByDept(tEcrRpt* owner)
        : TQrEcrRptSharp600Items(owner, "TQrEcrRptSharp600PLUByDept", true, kPluByDeptLines, false) {
        // The name table is fetched as printing starts rather than at construction, so each print
        // uses the table the report holds at that moment.
        BeforePrint = [this](TQrReport&, bool&) {
            auto* plu = dynamic_cast<tEcrRptSharp600Plu*>(Owner());
            names_ = plu ? plu->PluNames() : nullptr;
        };
    }
};

// ByDept selects the layout and turns on the department group; the value lines and the net line
// are the same for both variants.
template <bool ByDept> class TQrEcrRptSharp600UPCT : public TQrEcrRptSharp600Items {
public:
    explicit TQrEcrRptSharp600UPCT(tEcrRpt* owner)
        : TQrEcrRptSharp600Items(owner, ByDept ? "TQrEcrRptSharp600UPCByDept" : "TQrEcrRptSharp600UPC",
                                 ByDept, kUpcLines, true) {
        BeforePrint = [this](TQrReport&, bool&) {
            // Clearing first keeps a table from an earlier print from being used when the owner is
            // neither of the two report types. The owner's own type decides, not ByDept.
            names_ = nullptr;
            if (auto* dyn = dynamic_cast<tEcrRptSharp600DynUpc*>(Owner()))
                names_ = dyn->UpcNames();
            else if (auto* byDept = dynamic_cast<tEcrRptSharp600DynUpcByDept*>(Owner()))
                names_ = byDept->UpcNames();
        };
    }
};

// ---- Key capture ---------------------------------------------------------------------------

// A header line a capture (its clerk named from the servers), then a line an
// entry with its capture key's name (key number: "SKSN" less 6900).
class TQrEcrRptSharp600KeyCapture : public TQrEcrRptSharp750 {
public:
    explicit TQrEcrRptSharp600KeyCapture(tEcrRpt* owner)
        : TQrEcrRptSharp750(owner, Sharp600Layout("TQrEcrRptSharp600KeyCapture")) {
        auto* server = static_cast<TQrExpr*>(Column("")); // the first text column
        // Joins the clerk's name and number; an unknown clerk 12 prints as "Undefined 12". The
        // table is checked because the expression may be evaluated while it is closed.
        server->OnEvaluate = [this] {
            const std::string clk = TheTable.Active() ? TheTable.FieldByName("CLK No").AsString() : "";
            return lblName + " " + clk;
        };
        ChildBand1 = DetailBand1->AddChildBand("ChildBand1");
        ChildBand1->Height = QrPx(18);
        const auto& cols = Sharp600Layout("TQrEcrRptSharp600KeyCapture").columns;
        // The last three columns all lack a field, so they can't be told apart by name and the
        // entry line is placed by position instead. With 700 units for seven columns each gets
        // 100: the capture name starts at 500, the text at 600. Adding or moving a column means
        // changing the factors 5 and 6.
        const double width = AvailableWidth() / static_cast<double>(cols.size());
        lblCaptureText = ChildBand1->AddLabel("lblCaptureText", "", width * 5, 0);
        lblCaptureText->Width = width;
        ChildBand1->AddDBText("edtText", "Text", width * 6, 0)->Width = width;
        ChildBand1->BeforePrint = [this](TQrBand&, bool& print) { ChildBand1BeforePrint(print); };
        BeforePrint = [this](TQrReport&, bool&) {
            auto* kc = dynamic_cast<tEcrRptSharp600KeyCapture*>(Owner());
            tblDesc = kc ? kc->ServerNames() : nullptr;
            tblFile = kc ? kc->CaptureKeyNames() : nullptr;
        };
    }
    void DetailBand1BeforePrint(TQrBand&, bool& printBand) override {
        // Cleared for every row because the child band returns early on a null entry number and
        // would otherwise show the capture name of the row before.
        lblCaptureText->Caption.clear();
        const TField& entry = TheTable.FieldByName("Entry No");
        // Entry 0 is the header of a capture. Rows with other numbers, or none, hide this line and
        // leave the output to ChildBand1, which relies on the child band being handled even when
        // its parent is not printed.
        printBand = !entry.IsNull() && entry.AsInteger() == 0;
        if (printBand)
            lblName = Lookup(tblDesc, "Server Code", TheTable.FieldByName("CLK No").AsFloat(), "Server Name");
    }
    void ChildBand1BeforePrint(bool& print) {
        const TField& entry = TheTable.FieldByName("Entry No");
        if (entry.IsNull())
            return; // prints with an empty capture name
        // The header row has already been printed by the detail band and carries no entry line.
        if (entry.AsInteger() == 0) {
            print = false;
            return;
        }
        // An "SKSN" of 6905 looks up "Capture No" 5; a key missing from the table prints as
        // "Undefined".
        lblCaptureText->Caption =
            Lookup(tblFile, "Capture No", TheTable.FieldByName("SKSN").AsFloat() - 6900, "Text");
    }
    TQrBand* ChildBand1;
    TQrLabel* lblCaptureText;
    std::string lblName;
    TTable* tblDesc = nullptr;
    TTable* tblFile = nullptr;

private:
    // A null or closed table, no matching row and an exception all give "Undefined", so missing
    // programming data can't stop the print. A matching row with an empty field still gives an
    // empty text. A successful search moves the table's current row.
    static std::string Lookup(TTable* t, const char* key, double value, const char* field) {
        try {
            if (t && t->Active() && t->Locate(key, {TVariant(value)}))
                return t->FieldByName(field).AsString();
        } catch (const std::exception&) {
        }
        return "Undefined";
    }
};

// ---- Customer sales ------------------------------------------------------------------------

// A header line a customer (kind 1), then its charge (2), dates (3),
// departments (4) and items (5), each line only for rows of its kind.
class TQrEcrRptSharp600CustomerSales : public TQrEcrRptSharp750 {
public:
    // Each row of the table fills just one of the five lines. The four child bands are chained
    // below the detail band, and each handler tests the row's kind, so these bands must still be
    // handled when the ones above them are not printed.
    explicit TQrEcrRptSharp600CustomerSales(tEcrRpt* owner)
        : TQrEcrRptSharp750(owner, Sharp600Layout("TQrEcrRptSharp600CustomerSales")) {
        ChildBand1 = DetailBand1->AddChildBand("ChildBand1");
        AddLine(*this, *ChildBand1,
                {{"lblCharge", nullptr, "CHARGE", "Cust Desc"},
                 {"edtChargeAmt", "ChargeAmt", "", "Total Amount", kCsAmt}});
        QRBand2 = ChildBand1->AddChildBand("QRBand2");
        AddLine(*this, *QRBand2, {{"edtDate", "Date", "", "Cust Desc"}});
        QRBand3 = QRBand2->AddChildBand("QRBand3");
        AddLine(*this, *QRBand3,
                {{"lblDeptCaption", nullptr, "Dept", "Cust Code"},
                 {"edtDeptDesc", "Dept Desc", "", "Cust Desc"},
                 {"edtDeptCode", "Dept Code", "", ""},
                 {"edtDeptQty", "Quantity", "", "Trans Count", kCsCount},
                 {"edtDeptAmt", "Amount", "", "Total Amount", kCsAmt}});
        QRBand4 = QRBand3->AddChildBand("QRBand4");
        AddLine(*this, *QRBand4,
                {{"edtPluNum", "PLU UPC Num", "", "Cust Code"},
                 {"edtPluDesc", "PLU UPC Desc", "", "Cust Desc"},
                 {"edtLevel", "Level", "", ""},
                 {"edtPluQty", "Quantity", "", "Trans Count", kCsCount},
                 {"edtPluAmt", "Amount", "", "Total Amount", kCsAmt}});
        // The level column's place holds the department number and the item's type and level.
        static_cast<TQrDBText*>(QRBand3->FindControl("edtDeptCode"))->Width = QrPx(40);
        // AddLine gave the level field the full column width; it is cut to 40 so that the type can
        // start right beside it without overlapping.
        auto* type = QRBand4->AddDBText("edtPluType", "PLU UPC Type", ColumnLeft("") + QrPx(40), 0);
        type->Width = QrPx(60);
        static_cast<TQrDBText*>(QRBand4->FindControl("edtLevel"))->Width = QrPx(40);
        lblChargeTotal = AddSummaryLabel("lblChargeTotal", "");
        QRBand1->AddLabel("lblSummaryCharge", "CHARGE", ColumnLeft("Cust Desc"), 0);

        // Resetting here lets the same object print more than once without adding the earlier
        // run's charges to the total.
        BeforePrint = [this](TQrReport&, bool&) {
            chargeTotal_ = 0;
            DetailBand1->Enabled = ChildBand1->Enabled = true;
        };
        ChildBand1->BeforePrint = [this](TQrBand&, bool& print) {
            print = Kind() == 2 && Given(*this, "ChargeAmt");
            chargeTotal_ += Value("ChargeAmt");
        };
        QRBand2->BeforePrint = [this](TQrBand&, bool& print) { print = Kind() == 3; };
        QRBand3->BeforePrint = [this](TQrBand&, bool& print) { print = Kind() == 4; };
        QRBand4->BeforePrint = [this](TQrBand&, bool& print) {
            print = Kind() == 5;
            // Zero masks pad a code to the length of its type: 123 of type "EAN_8" prints as
            // 00000123.
            static const std::pair<const char*, const char*> kMasks[] = {{"PLU", "000000"},
                                                                         {"EAN_13", "0000000000000"},
                                                                         {"EAN_8", "00000000"},
                                                                         {"UPC_A", "000000000000"},
                                                                         {"UPC_E", "000000"}};
            const std::string type = TheTable.FieldByName("PLU UPC Type").AsString();
            auto* num = static_cast<TQrDBText*>(QRBand4->FindControl("edtPluNum"));
            for (const auto& [t, mask] : kMasks)
                if (type == t)
                    num->Mask = mask;
        };
        // The summary comes after the last row, so the charge total is complete by then.
        QRBand1->BeforePrint = [this](TQrBand&, bool&) {
            lblChargeTotal->Caption = CurrencyText(chargeTotal_);
        };
    }
    // Only customer rows use the detail line. With zero skipping on, it is dropped when the
    // charge, the count and the total are all null or 0; one given value is enough to keep it.
    void DetailBand1BeforePrint(TQrBand&, bool& printBand) override {
        printBand = Kind() == 1;
        if (printBand && PrintZeroSkip && !Given(*this, "ChargeAmt") && !Given(*this, "Trans Count") &&
            !Given(*this, "Total Amount"))
            printBand = false;
    }
    TQrBand *ChildBand1, *QRBand2, *QRBand3, *QRBand4;
    TQrLabel* lblChargeTotal;

private:
    // A kind outside 1 to 5 matches none of the bands, so such a row prints nothing.
    int Kind() const { return static_cast<int>(Value("Record Type")); }
    double chargeTotal_ = 0;
};

} // namespace

// A missing or closed table and a failing search count as no match, so the item still prints, only
// without its name.
std::string Sharp600ItemName(TTable* names, double pluNum) {
    try {
        if (names && names->Active() && names->Locate("PLU Num", {TVariant(pluNum)}))
            return names->FieldByName("Price Name 1").AsString();
    } catch (const std::exception&) {
    }
    return {};
}

// The class name must match exactly, including its case. The reference stays valid for the whole
// run, so callers may keep it.
const TQrLayoutDef& Sharp600Layout(const std::string& className) {
    for (const TQrLayoutDef& l : kLayouts)
        if (className == l.className)
            return l;
    throw std::invalid_argument("no 600 printout layout " + className);
}

void RegisterSharp600ReportPrintouts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSharp750Printouts();
    // These three need nothing beyond their layout, so the 750 base class itself prints them.
    for (const char* name :
         {"TQrEcrRptSharp600DeptGroup", "TQrEcrRptSharp600PLUstk", "TQrEcrRptSharp600GLUClsd"}) {
        // `l` refers to an entry of kLayouts, not to a local copy, which is why the factory may
        // capture it by reference and be called long after this loop.
        const TQrLayoutDef& l = Sharp600Layout(name);
        RegisterSharp750Printout(
            name, [&l](tEcrRpt* owner) { return std::make_unique<TQrEcrRptSharp750>(owner, l); });
    }
    RegisterSharp750Printout<TQrEcrRptSharp600PLU>("TQrEcrRptSharp600PLU");
    RegisterSharp750Printout<TQrEcrRptSharp600PLUByDept>("TQrEcrRptSharp600PLUByDept");
    RegisterSharp750Printout<TQrEcrRptSharp600UPCT<false>>("TQrEcrRptSharp600UPC");
    RegisterSharp750Printout<TQrEcrRptSharp600UPCT<true>>("TQrEcrRptSharp600UPCByDept");
    RegisterSharp750Printout<TQrEcrRptSharp600KeyCapture>("TQrEcrRptSharp600KeyCapture");
    RegisterSharp750Printout<TQrEcrRptSharp600CustomerSales>("TQrEcrRptSharp600CustomerSales");
}

} // namespace ecr
