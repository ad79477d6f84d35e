// The drive-thru and guest look-up printouts: each row's data number says
// which columns it shows (an opening, the check's totals or an item line), as
// one table per printout; the 600 GLU printout keeps running totals.
#include "models/sharp750/forms/Sharp750Printouts.h"

#include "core/framework/EcrRpt.h"

namespace ecr {

namespace {

// The colon is part of the column name handed to Column(), so the tables below share this one
// spelling.
constexpr const char* CT = "Check Total:";

// An entry holds the data number, the columns to show, the columns to hide and, where given, the
// zero-skip flag. A kind names what it hides as well as what it shows, because a column stays as
// the previous row left it. A row numbered 200 matches neither entry here and is not printed.
const std::vector<TQrRowKind> kDrvThruKinds = {
    {1, {"Car Code", "Date", "Time", "Server"}, {"Quantity", "Amount", CT}},
    {6, {"Quantity", "Amount", CT}, {"Car Code", "Date", "Time", "Server"}},
};
// Unlike the table above, this one prints item lines. After an opening (1), a 200 row turns the
// four opening columns off and the PLU columns on; the 6 row then leaves just the quantity, amount
// and check total.
const std::vector<TQrRowKind> kDrvThruClsdKinds = {
    {1, {"Car Code", "Date", "Time", "Server"}, {"PLU Num", "PLU Desc", "Quantity", "Amount", CT}},
    {6, {"Quantity", "Amount", CT}, {"Car Code", "Date", "Time", "Server", "PLU Num", "PLU Desc"}},
    {200, {"PLU Num", "PLU Desc", "Quantity", "Amount"}, {"Car Code", "Date", "Time", "Server", CT}},
};
// The trailing true lets a totals or item row be dropped by the zero test; an opening row has no
// such flag.
const std::vector<TQrRowKind> kGluKinds = {
    {1, {"GLU Code", "Date", "Time", "Server"}, {"PLU Num", "Quantity", "Amount", CT}},
    {6, {"Quantity", "Amount", CT}, {"GLU Code", "Date", "Time", "Server", "PLU Num"}, true},
    {200, {"PLU Num", "Quantity", "Amount"}, {"GLU Code", "Date", "Time", "Server", CT}, true},
};
// The machine column is only ever shown: later kinds leave it as it was.
const std::vector<TQrRowKind> kGlu600Kinds = {
    {1, {"GLU Code", "Date", "Time", "Server", "Machine"}, {"PLU Num", "Quantity", "Amount", CT}},
    {6, {"Quantity", "Amount", CT}, {"GLU Code", "Date", "Time", "Server", "PLU Num"}, true},
    {200, {"PLU Num", "Quantity", "Amount"}, {"GLU Code", "Date", "Time", "Server", CT}, true},
};

// The columns the zero test looks at; the check total is not among them.
const std::vector<const char*> kCheckQtyAmt = {"Quantity", "Amount"};

} // namespace

TQrEcrRptSharp750Checks::TQrEcrRptSharp750Checks(tEcrRpt* owner, const TQrLayoutDef& layout,
                                                 const std::vector<TQrRowKind>& kinds)
    : TQrEcrRptSharp750(owner, layout), kinds_(kinds) {}

// Picks the row's kind and switches the columns to suit it. kind_ stays set afterwards so that an
// overriding class can ask what was printed.
void TQrEcrRptSharp750Checks::DetailBand1BeforePrint(TQrBand&, bool& printBand) {
    const int dataNum = static_cast<int>(Value("Data Num"));
    kind_ = nullptr;
    for (const TQrRowKind& k : kinds_)
        if (k.dataNum == dataNum)
            kind_ = &k;
    // An unknown data number or a zero-skipped row leaves before the columns are touched, so they
    // keep the state of the last printed row.
    if (!kind_ || (kind_->zeroSkip && ZeroSkipped(kCheckQtyAmt))) {
        printBand = false;
        return;
    }
    // A column that the layout lacks comes back null and is passed over.
    for (const char* c : kind_->shown)
        if (TQrControl* control = Column(c))
            control->Enabled = true;
    for (const char* c : kind_->hidden)
        if (TQrControl* control = Column(c))
            control->Enabled = false;
}

// Gives code outside this file the closed drive-thru table, which is otherwise private to it. The
// reference stays good for the whole run.
const std::vector<TQrRowKind>& Sharp750DrvThruClsdKinds() {
    return kDrvThruClsdKinds;
}

namespace {

class TQrEcrRptSharp750DrvThru : public TQrEcrRptSharp750Checks {
public:
    explicit TQrEcrRptSharp750DrvThru(tEcrRpt* owner)
        : TQrEcrRptSharp750Checks(owner, Sharp750Layout("TQrEcrRptSharp750DrvThru"), kDrvThruKinds) {}
};

class TQrEcrRptSharp750DrvThruClsd : public TQrEcrRptSharp750Checks {
public:
    explicit TQrEcrRptSharp750DrvThruClsd(tEcrRpt* owner)
        : TQrEcrRptSharp750Checks(owner, Sharp750Layout("TQrEcrRptSharp750DrvThruClsd"), kDrvThruClsdKinds) {}
};

class TQrEcrRptSharp750GLU : public TQrEcrRptSharp750Checks {
public:
    explicit TQrEcrRptSharp750GLU(tEcrRpt* owner)
        : TQrEcrRptSharp750Checks(owner, Sharp750Layout("TQrEcrRptSharp750GLU"), kGluKinds) {}
};

// The summary shows the running totals as the last printed check total left them.
class TQrEcrRptSharp600GLU : public TQrEcrRptSharp750Checks {
public:
    explicit TQrEcrRptSharp600GLU(tEcrRpt* owner)
        : TQrEcrRptSharp750Checks(owner, Sharp750Layout("TQrEcrRptSharp600GLU"), kGlu600Kinds) {
        lblQtyAmt = AddSummaryLabel("lblQtyAmt", "Quantity");
        lblTotalAmt = AddSummaryLabel("lblTotalAmt", "Amount");
    }
    void DetailBand1BeforePrint(TQrBand& band, bool& printBand) override {
        // The base goes first: it sets kind_ and may clear printBand, and the next test needs
        // both. Only a check's totals row that really prints goes on to the running totals, so
        // item lines are not counted a second time.
        TQrEcrRptSharp750Checks::DetailBand1BeforePrint(band, printBand);
        if (!printBand || !kind_ || kind_->dataNum != 6)
            return;
        lblTotalAmt->Caption = "$" + FixedText(amountTotal_, 2);
        lblQtyAmt->Caption = GeneralText(qtyTotal_);
        if (!Empty("Quantity")) {
            amountTotal_ += Value("Amount");
            lblTotalAmt->Caption = GeneralText(amountTotal_);
        }
        if (!Empty("Amount")) {
            qtyTotal_ += Value("Quantity");
            lblQtyAmt->Caption = GeneralText(qtyTotal_);
        }
    }
    TQrLabel *lblQtyAmt, *lblTotalAmt;

private:
    // Both totals start at zero with the printout object and build up over its life.
    double amountTotal_ = 0;
    double qtyTotal_ = 0;
};

} // namespace

// The name registered for a printout is the same one its constructor uses to fetch its layout, so
// the two are changed together.
void RegisterSharp750CheckPrintouts() {
    RegisterSharp750Printout<TQrEcrRptSharp750DrvThru>("TQrEcrRptSharp750DrvThru");
    RegisterSharp750Printout<TQrEcrRptSharp750DrvThruClsd>("TQrEcrRptSharp750DrvThruClsd");
    RegisterSharp750Printout<TQrEcrRptSharp750GLU>("TQrEcrRptSharp750GLU");
    RegisterSharp750Printout<TQrEcrRptSharp600GLU>("TQrEcrRptSharp600GLU");
}

} // namespace ecr
