#include "models/sharp770/EcrSharp770.h"

#include "core/framework/sharp/SharpQueryFields.h"

namespace ecr {

namespace {

// Codes rising by one from `first`, labelled prefix + 1, 2, ... + suffix.
void AddRun(std::vector<TSharp770FnclCode>& codes, int first, int count, const std::string& prefix,
            const std::string& suffix = {}) {
    for (int i = 0; i < count; ++i)
        codes.push_back({first + i, prefix + std::to_string(i + 1) + suffix});
}

void AddRows(std::vector<TSharp770FnclCode>& codes, std::initializer_list<TSharp770FnclCode> rows) {
    codes.insert(codes.end(), rows.begin(), rows.end());
}

std::vector<TSharp770FnclCode> MakeFnclCodes() {
    std::vector<TSharp770FnclCode> c;
    AddRun(c, 4609, 9, "(-)");
    for (int i = 1; i <= 9; ++i)
        c.push_back({4096 + i, std::to_string(i) + "%"});
    AddRows(c, {{12289, "NET1"}});
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        AddRows(c, {{8192 + k, "TAXABLE" + n + " ST"},
                    {8704 + k, "GROSS TAX" + n},
                    {8960 + k, "REFUND TAX" + n},
                    {8448 + k, "NET TAX" + n},
                    {12032 + k, "EXEMPT TAX" + n}});
    }
    AddRows(c, {{9472, "GROSS M-TAX"},
                {9728, "REFUND M-TAX"},
                {9216, "NET M-TAX"},
                {10496, "NON GST SUBTOTAL"},
                {10752, "PST TOTAL"},
                {11008, "GST TOTAL"},
                {9984, "TOTAL TAX"},
                {12288, "NET"},
                {12290, "NET2"}});
    AddRun(c, 39681, 20, "COMBO");
    AddRows(c, {{5120, "COUPON PLU"}});
    AddRun(c, 41217, 3, "EAT IN ");
    AddRows(c, {{16640, "DIRECT VOID"},
                {19200, "PAST VOID"},
                {17408, "SBTL VOID"},
                {17152, "MANAGER VOID"},
                {16896, "VOID MODE"},
                {16384, "REFUND"},
                {16385, "RETURN"},
                {17920, "HASH DIRECT VOID"},
                {19456, "HASH PAST VOID"},
                {17664, "HASH REFUND"},
                {17665, "HASH RETURN"},
                {20736, "NO SALE"},
                {22784, "BILL COUNTER"},
                {23040, "TRAY ST COUNTER"},
                {21504, "DRAWER COUNTER"},
                {25088, "TRANS OUT"},
                {25344, "TRANS IN"},
                {24576, "PBAL"},
                {24577, "PBAL2 (DRIVE THRU)"},
                {24832, "SERVICE"},
                {24833, "SERVICE2 (DRIVE THRU)"},
                {22272, "COVER COUNT"},
                {20480, "CUSTOMER"},
                {57344, "GRATUITY"},
                {12291, "NET3 (SALES)"},
                {13056, "HASH TOTAL"},
                {28673, "CASH"},
                {28674, "CASH2"},
                {53249, "RA"},
                {53250, "RA2"},
                {53505, "PO"},
                {53506, "PO2"}});
    AddRun(c, 33537, 4, "CHECK CASHING ");
    AddRows(c, {{33280, "CHECK CHANGE"}});
    AddRun(c, 45057, 4, "CONV ");
    for (int k = 1; k <= 8; ++k) {
        const std::string n = std::to_string(k);
        AddRows(c, {{37120 + k, "GROSS CHARGE" + n}, {37376 + k, "REFUND CHARGE" + n}});
    }
    AddRows(c, {{38657, "EMPLOYEE GROSS CHARGE"},
                {38913, "EMPLOYEE REFUND CHARGE"},
                {32769, "CHECK 1"},
                {32770, "CHECK2"},
                {32771, "CHECK 3"},
                {32772, "CHECK 4"},
                // The drawer and tip totals reuse codes listed above under other labels.
                {57344, "CASH+CHECK IN DRAWER"},
                {12291, "CASH IN DRAWER"},
                {28673, "DEPOSIT"},
                {28674, "DEPOSIT REFUND"},
                {53249, "TIP PAID"},
                {53250, "CHARGE TIP"},
                {53505, "CASH TIP"}});
    return c;
}

} // namespace

const std::vector<TSharp770FnclCode>& Sharp770FnclCodes() {
    static const std::vector<TSharp770FnclCode> codes = MakeFnclCodes();
    return codes;
}

const TSharpQueryClasses* tEcrSharp770::QueryClasses() const {
    // The 770 keeps its departments in the 3300's table and report.
    static const TSharpQueryClasses classes = {
        .PluPrg = "tEcrPrgSharp770PLU",
        .PluDated = true,
        .PluRpt = "tEcrRptSharp770Plu",
        .GroupPrg = "tEcrPrgSharp3300Dept",
        .GroupRpt = "tEcrRptSharp3300Dept",
        .EmplPrg = "tEcrPrgSharp770Employee",
        .EmplJobs = 7,
        .EmplRpt = "tEcrRptSharp770EmplTim",
    };
    return &classes;
}

void tEcrSharp770::GetFnclRptFields(TFnclRptFields& map) const {
    SharpFnclRptFields(map, "tEcrRptSharp770Trans", Sharp770FnclCodes());
}

void tEcrSharp770::GetTKPoll(std::vector<std::string>& answer, const std::string& pollId) {
    GetClockedTKPoll(answer, pollId);
}

} // namespace ecr
