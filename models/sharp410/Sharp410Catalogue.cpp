/*
 * Holds the constants of the 410 and 420 tables and reports as two static lists keyed by class
 * suffix, one row serving both models. Lookups cut the model's prefix from a class name and search
 * for the rest; the class lists do the reverse and put a prefix before each suffix. A suffix is
 * therefore the link between a row and its two classes, and row order is also the order of the
 * generated names.
 */
#include "models/sharp410/Sharp410Catalogue.h"

#include <cstring>

namespace ecr {

namespace {

constexpr tEcrPrgCapSet kAll = {EcrPrgSend, EcrPrgReceive, EcrPrgMaint};
// Leaves out EcrPrgSend, so the current grand totals and Z counters can be read and shown but are
// not offered for sending to the register.
constexpr tEcrPrgCapSet kReadOnly = {EcrPrgReceive, EcrPrgMaint};
// Stands in the record size column where no fixed byte count is given, as in the MixMatch and PLU
// rows. Code that reads the size must check for this mark before calculating with it.
constexpr int kWidths = TSharp410PrgSpec::kRecSizeByWidths;
constexpr const char* kGrid = "TFrmEcrPrgMntGrd";

// The row of a class of either model, by the suffix after its model's prefix
// (the two prefixes are of one length); null when the name has neither prefix
// or the catalogue no row.
template <class Row>
const Row* FindRowBySuffix(const std::vector<Row>& rows, const std::string& className, const char* prefix410,
                           const char* prefix420) {
    // One length is used for both prefixes. If they ever differed in length, 420 names would be
    // cut in the wrong place and find no row.
    const std::size_t n = std::strlen(prefix410);
    // A name that is just the prefix has no suffix left and gives null too, so a base class gets
    // no row and its callers use their fallbacks.
    if (className.size() <= n ||
        (className.compare(0, n, prefix410) != 0 && className.compare(0, n, prefix420) != 0))
        return nullptr;
    // "tEcrRptSharp420PLU" is searched as "PLU". The member pointer lets one template serve both
    // row types, provided each has a `suffix`.
    return FindSharpRowByClass(rows, className.substr(n), &Row::suffix);
}

} // namespace

// Where a row has both a fixed size and field widths, the widths add up to the size: Cashier has 2
// + 6 + 2 + 0 + 16 = 26. A change to one needs the same change to the other.
const std::vector<TSharp410PrgSpec>& Sharp410Catalogue() {
    // clang-format off
    static const std::vector<TSharp410PrgSpec> rows = {
        {"AutoKey", "Auto Key", 0xD4, 1, 990, kAll, {}, kGrid, "TFrmEcrPrgSharp410AutoKey", "TFrmEcrPrgSharp410AutoKeyQr"},
        {"Cashier", "Cashier", 0x51, 26, 1000, kAll, {2, 6, 2, 0, 16},
         kGrid, "TfrmEcrPrgSharp410Cashier", "TFrmEcrPrgSharp410CashierQr"},
        {"CurrentGT", "Current GT", 0xC4, 70, 1000, kReadOnly, {}, "TFrmEcrPrgSharp410CurrentGT", "", ""},
        {"CurrentZCount", "Current Z Counters", 0xC8, 32, 1000, kReadOnly, {},
         "TFrmEcrPrgSharp410CurrentZCount", "", ""},
        {"DateTime", "Date And Time", 0xD0, 12, 1000, kAll, {}, "TFrmEcrPrgSharp410DateTime", "", ""},
        {"Dept", "Department", 0x01, 90, 1000, kAll, {2, 14, 0, 6, 32, 0, 0, 0, 18, 18},
         "TfrmEcrPrgSharp410DeptGrd", "TfrmEcrPrgSharp410Dept", "TFrmEcrPrgSharp410DeptQr"},
        {"DirectKey", "Direct Key", 0xD5, 18, 1000, kAll, {}, kGrid, "TfrmEcrPrgSharp410DirectKey",
         "TFrmEcrPrgSharp410DirectKeyQr"},
        {"FreeKey", "Free Key (Keyboard)", 0xC3, 4, 1000, kAll, {}, "TfrmEcrPrgSharp410Keyboard", "", ""},
        {"GraphicLogo1", "Graphic Logo 1", 0xE0, 1, 990, kAll, {}, "TFrmEcrPrgSharp410GraphicLogo", "", ""},
        {"GraphicLogo2", "Graphic Logo 2", 0xEF, 1, 990, kAll, {}, "TFrmEcrPrgSharp410GraphicLogo", "", ""},
        {"LinkPLU", "Link PLU", 0x12, 38, 1000, kAll, {2, 36}, kGrid, "TfrmEcrPrgSharp410LinkPLU",
         "TFrmEcrPrgSharp410LinkPLUQr"},
        {"MixMatch", "Mix And Match", 0x15, kWidths, 1000, kAll, {2, 8}, kGrid, "TFrmEcrPrgSharp410MixMatchFm", ""},
        {"PBLUCode", "PBLU Code Format", 0xE9, 12, 1000, kAll, {}, "TFrmEcrPrgSharp410PBLUCode", "", ""},
        {"PGM2Code", "PGM 2 Secret Code", 0xC2, 4, 1000, kAll, {}, "TFpeHesZgoEseep931YTE2Lhjs", "", ""},
        {"Preset", "Preset Options", 0xD1, 64, 1000, kAll, {}, "TFrmEcrPrgSharp410Preset", "", ""},
        {"PLU", "PLU", 0x11, kWidths, 1000, kAll, {6, 16, 0, 12, 32, 0, 8, 0, 36, 36},
         "TfrmEcrPrgSharp410PluGrd", "TfrmEcrPrgSharp410Plu", "TFrmEcrPrgSharp410PLUQr"},
        {"ScaleTare", "Scale Tare Preset", 0xDA, 36, 1000, kAll, {}, "TFrmEcrPrgSharp410ScaleTare", "", ""},
        {"SetPLU", "Set PLU", 0x13, 68, 1000, kAll, {2, 66}, kGrid, "TFrmEcrPrgSharp410SetPLU", ""},
        {"SlipText", "Slip Logo Text", 0xD2, 288, 1000, kAll, {}, "TFrmEcrPrgSharp410SlipText", "", ""},
        {"SRVParameter", "SRV Parameters", 0xC1, 128, 1000, kAll, {}, "TFrmEcrPrgSharp410SrvParameter", "", ""},
        {"StackReport", "Stack Report", 0xD3, 142, 1000, kAll, {}, "TFrmEcrPrgSharp410StackReport", "", ""},
        {"TaxTable", "Tax Table", 0xD7, 178, 1000, kAll, {}, kGrid, "TfrmEcrPrgSharp410TaxTable",
         "TFrmEcrPrgSharp410TaxTableQr"},
        {"TransactionText", "Transaction Text", 0xA2, 20, 990, kAll, {4, 16},
         "TfrmEcrPrgSharp410TransactionGrd", "", ""},
    };
    // clang-format on
    return rows;
}

const TSharp410PrgSpec* FindSharp410PrgSpec(const std::string& className) {
    return FindRowBySuffix(Sharp410Catalogue(), className, kSharp410PrgPrefix, kSharp420PrgPrefix);
}

// Codes are not unique: PLU and PLUByDept share 17, and Department and DepartmentTransZ share 1,
// so only the suffix identifies a row. The report name in the second column is also what the Z
// counter lookup compares, so renaming "Hourly" here alone would turn that report's counter into
// 0.
const std::vector<TSharp410RptSpec>& Sharp410Reports() {
    // clang-format off
    static const std::vector<TSharp410RptSpec> rows = {
        {"Cashier", "Cashier", 82, 20, "", "50", "", "TfmEcrRptOptSharp410NoZero2", "TQrEcrRptSharp410Cashier"},
        {"Daily", "Daily Net", 113, 22, "tEcrRptSharp410Dly", "70", "0100", "TfmEcrRptOptSharp410NoArea1",
         "TQrEcrRptSharp410Daily"},
        {"Department", "Department", 1, 52, "tEcrRptSharp410Dpt", "10", "", "TfmEcrRptOptSharp410NoZ",
         "TQrEcrRptSharp410Department"},
        {"Hourly", "Hourly", 97, 18, "", "60", "", "TfmEcrRptOptSharp410NoArea2", "TQrEcrRptSharp410Hourly"},
        {"PBLU", "PBLU", 145, 420, "", "80", "8000", "TfmEcrRptOptSharp410NoArea2", "TQrEcrRptSharp410PBLU"},
        {"PLU", "PLU", 17, 74, "", "20", "", "TfmEcrRptOptSharp410", "TQrEcrRptSharp410PLU"},
        {"PLUByDept", "PLU By Dept", 17, 74, "", "20", "", "TfmEcrRptOptSharp410", "TQrEcrRptSharp410PLUByDept"},
        {"Transaction", "Transaction", 49, 20, "tEcrRptSharp410Tran", "30", "", "TfmEcrRptOptSharp410NoZ",
         "TQrEcrRptSharp410Transaction"},
        {"DepartmentTransZ", "Department/Trans Z Out", 1, 1, "tEcrRptSharp450DptZ", "00", "",
         "TfmEcrRptOptSharp410NoX", "TQrEcrRptSharp410Department"},
    };
    // clang-format on
    return rows;
}

const TSharp410RptSpec* FindSharp410RptSpec(const std::string& className) {
    return FindRowBySuffix(Sharp410Reports(), className, kSharp410RptPrefix, kSharp420RptPrefix);
}

const std::vector<std::string>& Sharp410ReportSuffixes() {
    // Built from the report rows on the first call and kept, so the returned reference stays valid
    // and the suffixes cannot drift from the rows.
    static const std::vector<std::string> suffixes = [] {
        std::vector<std::string> v;
        for (const TSharp410RptSpec& row : Sharp410Reports())
            v.emplace_back(row.suffix);
        return v;
    }();
    return suffixes;
}

std::vector<std::string> Sharp410PrgClasses(const std::string& model) {
    std::vector<std::string> names;
    // Only the exact text "420" selects the 420 prefix; another value, an empty one included,
    // yields the 410 names.
    const std::string prefix = model == "420" ? kSharp420PrgPrefix : kSharp410PrgPrefix;
    for (const TSharp410PrgSpec& row : Sharp410Catalogue())
        names.push_back(prefix + row.suffix);
    return names;
}

std::vector<std::string> Sharp410RptClasses(const std::string& model) {
    std::vector<std::string> names;
    // Falls back to 410 in the same way. For "420" the first name is "tEcrRptSharp420Cashier",
    // after the first report row.
    const std::string prefix = model == "420" ? kSharp420RptPrefix : kSharp410RptPrefix;
    for (const std::string& suffix : Sharp410ReportSuffixes())
        names.push_back(prefix + suffix);
    return names;
}

} // namespace ecr
