// The T-LOG printout: one band style a record type. The transaction header
// names the server and, on a 750's own T-LOG, the employee; every other row
// prints in the sub-detail band whose set of record types holds its type.
#include "core/framework/EcrRpt.h"
#include "models/sharp750/EcrRptSharp750.h"
#include "models/sharp750/forms/Sharp750Printouts.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <typeinfo>

namespace ecr {

namespace {

constexpr const char* kTLogAmt = "$###,###,###.00";
constexpr const char* kTLogQty = "###,###,###.00";
constexpr const char* kRate = "###.00%";
constexpr const char* kNonAdd = "################";

// Both ends belong to the range, so a single record type is written with the same number twice.
struct TRange {
    int from, to;
};

// A sub-detail band: its record types and its fields left to right (mask).
struct TTLogBandDef {
    // The second text of a field decides how it is built. A null makes a fixed label showing the
    // first text, such as "Dept:", while an empty text makes a data field with an empty mask.
    const char* name;
    std::vector<TRange> types;
    std::vector<std::pair<const char*, const char*>> fields;
};

// The ranges of different bands don't overlap, so a row prints in at most one of them. Type 1 must
// stay out of this table because it belongs to the transaction header. A type listed nowhere, such
// as 700, prints in none of these bands.
const TTLogBandDef kBands[] = {
    {"BandPLU",
     {{200, 200}, {211, 212}, {250, 251}},
     {{"Descriptor", ""},
      {"PLU Code", ""},
      {"PLU Desc", ""},
      {"Dept:", nullptr},
      {"Dept Code", ""},
      {"Combo:", nullptr},
      {"Combo Num", ""},
      {"Quantity", kTLogQty},
      {"Price", kTLogAmt},
      {"Amount", kTLogAmt}}},
    {"BandDept",
     {{100, 100}},
     {{"Descriptor", ""},
      {"Dept Code", ""},
      {"PLU Desc", ""},
      {"Quantity", kTLogQty},
      {"Price", kTLogAmt},
      {"Amount", kTLogAmt}}},
    {"BandItemPerc",
     {{301, 309}},
     {{"Descriptor", ""}, {"PLU Code", ""}, {"PLU Desc", ""}, {"Rate", kRate}, {"Amount", kTLogAmt}}},
    {"BandSubtlPerc", {{501, 509}}, {{"Descriptor", ""}, {"Rate", kRate}, {"Amount", kTLogAmt}}},
    {"BandItemDisc",
     {{401, 409}},
     {{"Descriptor", ""}, {"PLU Code", ""}, {"Price", kTLogAmt}, {"Amount", kTLogAmt}}},
    {"BandJustAmount",
     {{601, 609},
      {1201, 1202},
      {1301, 1304},
      {1311, 1314},
      {1401, 1408},
      {1411, 1418},
      {1420, 1420},
      {1430, 1430},
      {1501, 1508},
      {1911, 1914},
      {1921, 1924},
      {10001, 10002},
      {10101, 10102},
      {10301, 10302},
      {10401, 10402}},
     {{"Descriptor", ""}, {"Amount", kTLogAmt}}},
    {"BandRAEmpl", {{11800, 11802}}, {{"Descriptor", ""}, {"Employee Code", ""}, {"Amount", kTLogAmt}}},
    {"BandNonAdd", {{2100, 2101}}, {{"Descriptor", ""}, {"Non Add Code", kNonAdd}, {"Amount", kTLogAmt}}},
    {"BandNoSale", {{2200, 2200}}, {{"Descriptor", ""}}},
};

bool InRanges(int t, const std::vector<TRange>& ranges) {
    for (const TRange& r : ranges)
        if (t >= r.from && t <= r.to)
            return true;
    return false;
}

// A 7xx or 3300 register class ("tEcrSharp750...", "tEcrSharp3300...").
bool SevenOrThreeHundred(const std::string& ecrClass) {
    // "tEcrSharp" is nine characters long, so index 9 is the first digit of the model. The size
    // test comes first to keep shorter names from being read past their end.
    return ecrClass.size() >= 10 && (ecrClass[9] == '7' || ecrClass[9] == '3');
}

const TQrLayoutDef kTLogLayout{"TQrEcrRptSharp750TLog", "T-LOG", {}, nullptr, {}, {}};

class TQrEcrRptSharp750TLog : public TQrEcrRptSharp750 {
public:
    explicit TQrEcrRptSharp750TLog(tEcrRpt* owner) : TQrEcrRptSharp750(owner, kTLogLayout) {
        ColumnHeaderBand1->Enabled = false;
        // The label is never shown. It carries the register class from ReportBeforePrint to
        // DetailBand1BeforePrint.
        lblEcrClass = TitleBand1->AddLabel("lblEcrClass", "", QrPx(8), QrPx(4));
        lblEcrClass->Enabled = false;

        // The transaction header: two lines.
        TQrBand& h = *DetailBand1;
        h.Height = QrPx(40);
        double x = 0;
        // Places a control at `x` and moves `x` on by its width, so the order of the calls is the
        // order on the line. Without a field it makes a label that shows its own name until the
        // caller sets a caption.
        auto add = [&](const std::string& name, const char* field, double width, double top) {
            TQrControl* c = field ? static_cast<TQrControl*>(h.AddDBText(name, field, x, QrPx(top)))
                                  : static_cast<TQrControl*>(h.AddLabel(name, name, x, QrPx(top)));
            c->Width = QrPx(width);
            x += c->Width;
            return c;
        };
        // A caption as wide as its text in the printout's font needs, so its value starts after it.
        auto caption = [&](const std::string& name, const char* text, double width, double top) {
            auto* l = static_cast<TQrLabel*>(add(name, nullptr, width, top));
            l->Caption = text;
            const double needs = QrTextWidth(l->Font, text) + QrPx(4);
            if (l->Width < needs) {
                // `x` is moved by the shortfall before the width changes, since the old width is
                // needed for the difference. A caption given 55 that needs 62 pushes the next
                // control 7 further right.
                x += needs - l->Width;
                l->Width = needs;
            }
            return l;
        };
        add("edtDescriptor", "Descriptor", 110, 0);
        add("edtDate", "Date", 70, 0);
        add("edtTime", "Time", 50, 0);
        caption("lblMachNo", "Mach No:", 55, 0);
        add("edtMNo", "MNo", 60, 0);
        caption("lblCCNo", "CC-No:", 50, 0);
        add("edtCCNo", "CCNo", 50, 0);
        caption("lblClerk", "Clerk:", 40, 0);
        add("edtClerkNum", "Clerk Num", 50, 0);
        lblServerName = static_cast<TQrLabel*>(add("lblServerName", nullptr, 100, 0));
        lblServerName->Caption = "";
        // The second line starts again at the left edge; its controls differ from the first line's
        // by their top of 18.
        x = 0;
        caption("lblWeek", "Week:", 45, 18);
        add("edtWeek", "Week", 40, 18);
        lblEmployee = caption("lblEmployee", "Employee:", 70, 18);
        edtEmployeeNum = static_cast<TQrDBText*>(add("edtEmployeeNum", "Employee Num", 110, 18));
        lblEmployeeName = static_cast<TQrLabel*>(add("lblEmployeeName", nullptr, 120, 18));
        lblEmployeeName->Caption = "";

        for (const TTLogBandDef& def : kBands) {
            TQrBand* band = AddBand(TQrBandKind::SubDetail, def.name);
            band->Height = QrPx(18);
            // The descriptor ("PLU/SUB Dept", "RA 1 Empl Sales") is at least 110 pixels wide; the
            // other fields share the rest.
            const double count = static_cast<double>(def.fields.size());
            // With 700 units available, ten fields and a minimum of 110 for the first, an equal
            // share would be 70. The first therefore takes 110 and the other nine about 65.6 each.
            // A band with one field gives it the whole width, which also avoids dividing by zero.
            const double first = std::max(AvailableWidth() / count, QrPx(110));
            const double width = count > 1 ? (AvailableWidth() - first) / (count - 1) : first;
            double left = 0;
            for (const auto& [field, mask] : def.fields) {
                // `left` is zero only for the first field, as it grows after each one.
                const double w = left == 0 ? first : width;
                if (mask) {
                    TQrDBText* t = band->AddDBText(std::string("edt") + def.name + field, field, left, 0);
                    t->Mask = mask;
                    t->Width = w;
                } else {
                    band->AddLabel(std::string("lbl") + def.name + field, field, left, 0)->Width = w;
                }
                left += w;
            }
            // The handler keeps a reference to `def`, which stays valid because `kBands` lives as
            // long as the program. A table local to the constructor would leave it dangling.
            band->BeforePrint = [this, &def](TQrBand&, bool& print) {
                print = InRanges(RecType(), def.types);
            };
        }
        QRBand1 = AddBand(TQrBandKind::Summary, "QRBand1"); // empty

        BeforePrint = [this](TQrReport&, bool&) { ReportBeforePrint(); };
    }

    void DetailBand1BeforePrint(TQrBand&, bool& printBand) override {
        // Only rows of type 1 print the header, and the name lookups below are skipped for all
        // others.
        printBand = RecType() == 1;
        if (!printBand)
            return;
        bool employee = false;
        // The employee is looked up for a matching register class only, and the owner must be
        // exactly tEcrRptSharp750TLog: `typeid` turns down derived reports, which a dynamic_cast
        // would let through. The owner and table pointers are tested before they are used.
        if (SevenOrThreeHundred(lblEcrClass->Caption) && Owner() &&
            typeid(*Owner()) == typeid(tEcrRptSharp750TLog) && tblEmpDesc && tblEmpDesc->Active()) {
            TField* num = TheTable.FindField("Employee Num");
            if (num && !num->IsNull() && tblEmpDesc->FindKey({TVariant(num->AsFloat())})) {
                employee = true;
                TField* name = tblEmpDesc->FindField("Name");
                lblEmployeeName->Caption = name ? name->AsString() : "";
            }
        }
        // Caption, number and name appear or vanish together. Hiding them also keeps the name
        // found for an earlier transaction from printing on this one.
        for (TQrControl* c : {static_cast<TQrControl*>(lblEmployee), static_cast<TQrControl*>(edtEmployeeNum),
                              static_cast<TQrControl*>(lblEmployeeName)})
            c->Enabled = employee;
        bool server = false;
        TField* clerk = TheTable.FindField("Clerk Num");
        // The server lookup doesn't depend on the register class or the owner's exact type. It
        // needs an open name table and a clerk number that is found in it.
        if (tblSrvDesc && tblSrvDesc->Active() && clerk && !clerk->IsNull() &&
            tblSrvDesc->FindKey({TVariant(clerk->AsInteger())})) {
            TField* name = tblSrvDesc->FindField("Server Name");
            lblServerName->Caption = name ? name->AsString() : "";
            server = true;
        }
        // When the lookup fails the label is hidden, though its caption may still hold an earlier
        // server's name.
        lblServerName->Enabled = server;
    }

    TQrLabel *lblEcrClass, *lblServerName, *lblEmployee, *lblEmployeeName;
    TQrDBText* edtEmployeeNum;
    // The employee and server names, bound by the 750 T-LOG report when it prints.
    TTable* tblEmpDesc = nullptr;
    // Both tables stay null when the owner isn't a TTLogNameSource, and the header then prints
    // without names.
    TTable* tblSrvDesc = nullptr;

private:
    // Read anew for the current row at each call, as both the header and the sub-detail bands
    // choose by it.
    int RecType() const { return static_cast<int>(Value("Rec Type")); }

    // The register class of the poll; the report's name tables for it.
    void ReportBeforePrint() {
        // The class has to be stored before the name tables are fetched, because EmployeeNames
        // takes it as its argument.
        lblEcrClass->Caption = AllPollsRow.FieldText("EcrClass");
        lblEcrClass->Enabled = false;
        if (auto* tlog = dynamic_cast<TTLogNameSource*>(Owner())) {
            tblEmpDesc = tlog->EmployeeNames(lblEcrClass->Caption);
            tblSrvDesc = tlog->ServerNames();
        }
    }
};

} // namespace

// The printout class sits in an unnamed namespace, so other source files can't name it and reach
// it through this registration.
void RegisterSharp750TLogPrintout() {
    RegisterSharp750Printout<TQrEcrRptSharp750TLog>("TQrEcrRptSharp750TLog");
}

} // namespace ecr
