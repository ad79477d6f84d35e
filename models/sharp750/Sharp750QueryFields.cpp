/*
 * Tells the shared Sharp query code what is particular to the 750: which program and report
 * classes hold its PLUs, departments and employees, and which function codes its transaction
 * report uses. QueryClasses chooses between two fixed sets by the ROM name, while GetFnclRptFields
 * passes the code list on to the shared mapping function. Time-clock polls are forwarded to a
 * common routine. The tables are built on first use and are not changed afterwards.
 */
#include "models/sharp750/EcrSharp750.h"

#include "core/framework/sharp/SharpQueryFields.h"

namespace ecr {

// Row order matters, because a search from the top stops at the first match: 57344 yields
// "GRATUITY" and not "CASH+CHECK IN DRAWER", and 12291 yields "NET3 (SALES)" and not "CASH IN
// DRAWER". Moving the repeated rows up would change those labels. Numbered functions have
// consecutive codes, for example 37121 to 37128 for gross charges 1 to 8 and 37377 to 37384 for
// the matching refunds.
const std::vector<TSharp750FnclCode>& Sharp750FnclCodes() {
    // The last seven rows repeat earlier codes; a lookup by code never reaches
    // them, but the list keeps its 119 rows.
    static const std::vector<TSharp750FnclCode> codes = {
        {4609, "(-)1"},
        {4610, "(-)2"},
        {4611, "(-)3"},
        {4612, "(-)4"},
        {4613, "(-)5"},
        {4614, "(-)6"},
        {4615, "(-)7"},
        {4616, "(-)8"},
        {4617, "(-)9"},
        {4097, "1%"},
        {4098, "2%"},
        {4099, "3%"},
        {4100, "4%"},
        {4101, "5%"},
        {4102, "6%"},
        {4103, "7%"},
        {4104, "8%"},
        {4105, "9%"},
        {12289, "NET1"},
        {8193, "TAXABLE1 ST"},
        {8705, "GROSS TAX1"},
        {8961, "REFUND TAX1"},
        {8449, "NET TAX1"},
        {12033, "EXEMPT TAX1"},
        {8194, "TAXABLE2 ST"},
        {8706, "GROSS TAX2"},
        {8962, "REFUND TAX2"},
        {8450, "NET TAX2"},
        {12034, "EXEMPT TAX2"},
        {8195, "TAXABLE3 ST"},
        {8707, "GROSS TAX3"},
        {8963, "REFUND TAX3"},
        {8451, "NET TAX3"},
        {12035, "EXEMPT TAX3"},
        {8196, "TAXABLE4 ST"},
        {8708, "GROSS TAX4"},
        {8964, "REFUND TAX4"},
        {8452, "NET TAX4"},
        {12036, "EXEMPT TAX4"},
        {9472, "GROSS M-TAX"},
        {9728, "REFUND M-TAX"},
        {9216, "NET M-TAX"},
        {10496, "NON GST SUBTOTAL"},
        {10752, "PST TOTAL"},
        {11008, "GST TOTAL"},
        {9984, "TOTAL TAX"},
        {12288, "NET"},
        {12290, "NET2"},
        {5120, "COUPON PLU"},
        {41217, "EAT IN 1"},
        {41218, "EAT IN 2"},
        {41219, "EAT IN 3"},
        {16640, "DIRECT VOID"},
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
        {28673, "CASH"},
        {28674, "CASH2"},
        {53249, "RA"},
        {53250, "RA2"},
        {53505, "PO"},
        {53506, "PO2"},
        {33537, "CHECK CASHING 1"},
        {33538, "CHECK CASHING 2"},
        {33539, "CHECK CASHING 3"},
        {33540, "CHECK CASHING 4"},
        {33280, "CHECK CHANGE"},
        {45057, "CONV 1"},
        {45058, "CONV 2"},
        {45059, "CONV 3"},
        {45060, "CONV 4"},
        {37121, "GROSS CHARGE1"},
        {37377, "REFUND CHARGE1"},
        {37122, "GROSS CHARGE2"},
        {37378, "REFUND CHARGE2"},
        {37123, "GROSS CHARGE3"},
        {37379, "REFUND CHARGE3"},
        {37124, "GROSS CHARGE4"},
        {37380, "REFUND CHARGE4"},
        {37125, "GROSS CHARGE5"},
        {37381, "REFUND CHARGE5"},
        {37126, "GROSS CHARGE6"},
        {37382, "REFUND CHARGE6"},
        {37127, "GROSS CHARGE7"},
        {37383, "REFUND CHARGE7"},
        {37128, "GROSS CHARGE8"},
        {37384, "REFUND CHARGE8"},
        {32769, "CHECK 1"},
        {32770, "CHECK2"},
        {32771, "CHECK 3"},
        {32772, "CHECK 4"},
        {57344, "CASH+CHECK IN DRAWER"},
        {12291, "CASH IN DRAWER"},
        {28673, "DEPOSIT"},
        {28674, "DEPOSIT REFUND"},
        {53249, "TIP PAID"},
        {53250, "CHARGE TIP"},
        {53505, "CASH TIP"},
    };
    // The reference stays valid for the rest of the program, since the vector is a function-local
    // static.
    return codes;
}

const TSharpQueryClasses* tEcrSharp750::QueryClasses() const {
    // Must stay above `rac1`, whose initializer copies it during the first call.
    static const TSharpQueryClasses base = {
        .PluPrg = "tEcrPrgSharp750PLU",
        .PluDated = true,
        .PluRpt = "tEcrRptSharp750Plu",
        .GroupPrg = "tEcrPrgSharp750Dept",
        .GroupRpt = "tEcrRptSharp750Dept",
        .EmplPrg = "tEcrPrgSharp750Employee",
        .EmplJobs = 4,
        .EmplRpt = "tEcrRptSharp750EmplTim",
    };
    // The RAC1A and RAC1B ROMs keep their PLUs in the PLU002 table.
    static const TSharpQueryClasses rac1 = [] {
        // Starting from a copy means that only the PLU program differs; a later change to `base`
        // reaches these ROMs as well.
        TSharpQueryClasses c = base;
        c.PluPrg = "tEcrPrgSharp750PLU002";
        return c;
    }();
    // Asked again on every call, so the answer follows the ROM name if that changes. The
    // comparison is exact and case-sensitive, and any other name, an empty one included, gets
    // `base`. Both results point to statics, so the caller has nothing to free.
    const std::string rom = RomName();
    return rom == "RAC1A" || rom == "RAC1B" ? &rac1 : &base;
}

// Codes and labels are combined with one report class, the transaction report, so the mapped
// fields all refer to that report.
void tEcrSharp750::GetFnclRptFields(TFnclRptFields& map) const {
    SharpFnclRptFields(map, "tEcrRptSharp750Trans", Sharp750FnclCodes());
}

void tEcrSharp750::GetTKPoll(std::vector<std::string>& answer, const std::string& pollId) {
    GetClockedTKPoll(answer, pollId);
}

} // namespace ecr
