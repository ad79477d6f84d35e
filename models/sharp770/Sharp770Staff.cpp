/*
 * Describes three staff tables twice over: as a database table with field types and indexes, and
 * as the fixed-position record exchanged with the register. The two are joined by field name, so a
 * name changed in one has to change in the other, while their field order may differ. Record
 * positions count characters, two to a byte. The function at the end registers these classes, and
 * an append variant of the server table, with the framework.
 */
#include "models/sharp770/Sharp770Staff.h"

#include "core/framework/Ecr.h"
#include "models/sharp770/Sharp770Families.h"

namespace ecr {

using namespace ecr::layout;

// Ten digits of employee code reach 9999999999, beyond a 32-bit integer, hence pxNumber;
// four-digit hours reach 9999 and fit pxShort. The index finds "Name" by position, counted from 1,
// so a field inserted before it means changing the 2.
TTableDef tEcrPrgSharp770Employee::TableDefinition() const {
    return {{},
            {{"Employee Code", pxNumber},
             {"Name", pxAlpha, 16},
             {"Secret Code", pxLongInt},
             {"Server Code", pxLongInt},
             {"Manager Code", pxShort},
             {"Daily STD Hours", pxShort},
             {"Daily Overtime", pxShort},
             {"Weekly STD Hours", pxShort},
             {"Weekly Overtime", pxShort},
             {"Location 1", pxShort},
             {"Location 2", pxShort},
             {"Location 3", pxShort},
             {"Location 4", pxShort},
             {"Location 5", pxShort},
             {"Location 6", pxShort},
             {"Location 7", pxShort},
             {"Halo", pxShort}},
            {PrimaryIndex(1), SecondaryIndex("Name", {2}, 256, 64)}};
}

// The static layout is built on the first call and stays owned here, so callers must not delete
// the pointer. "Location #" repeated seven times covers Location 1 to Location 7: the last starts
// at 36 + 2 * 6 = 48, and "Halo" follows at 50.
const TRecordLayout* tEcrPrgSharp770Employee::RecordLayout() const {
    static const TRecordLayout layout("Employee770", {
                                                         Bcd(0, 10, "Employee Code"),
                                                         Bcd(10, 4, "Secret Code"),
                                                         Bcd(14, 4, "Server Code"),
                                                         Bcd(18, 2, "Manager Code"),
                                                         Bcd(20, 4, "Daily STD Hours"),
                                                         Bcd(24, 4, "Daily Overtime"),
                                                         Bcd(28, 4, "Weekly STD Hours"),
                                                         Bcd(32, 4, "Weekly Overtime"),
                                                         Bcd(36, 2, "Location #").Repeat(7),
                                                         Bcd(50, 2, "Halo"),
                                                         Text(52, 16, "Name"),
                                                     });
    return &layout;
}

TTableDef tEcrPrgSharp770JobLocTbl::TableDefinition() const {
    return {{},
            {{"Tbl Num", pxLongInt},
             {"Text", pxAlpha, 8},
             {"Salary Amount", pxMoney},
             {"Overtime Rate 1", pxMoney},
             {"Overtime Rate 2", pxMoney}},
            {PrimaryIndex(1), SecondaryIndex("Text", {2}, 256, 64)}};
}

// Amounts travel as four digits without a decimal point and Scaled(2) places it: 1250 becomes
// 12.50, and 99.99 is the largest that fits.
const TRecordLayout* tEcrPrgSharp770JobLocTbl::RecordLayout() const {
    static const TRecordLayout layout("JobLoc770", {
                                                       Bcd(0, 2, "Tbl Num"),
                                                       Bcd(2, 4, "Salary Amount").Scaled(2),
                                                       Bcd(6, 4, "Overtime Rate 1").Scaled(2),
                                                       Bcd(10, 4, "Overtime Rate 2").Scaled(2),
                                                       Text(14, 16, "Text"),
                                                   });
    return &layout;
}

TTableDef tEcrPrgSharp770Server::TableDefinition() const {
    std::vector<TTableFieldDef> fields = {
        {"Server Code", pxLongInt}, {"Secret Code", pxLongInt}, {"Server Name", pxAlpha, 8},
        {"Drawer Num", pxShort},    {"Compulsory", pxShort},    {"GLU Start", pxLongInt},
        {"GLU End", pxLongInt},     {"Drive Start", pxLongInt}, {"Drive End", pxLongInt},
        {"Net Sales", pxMoney},
    };
    // Adds GLU1 to GLU50, spelled without a space to match "GLU#" in the layout. They become
    // columns 11 to 60, behind "Server Name", so its index keeps pointing at column 3.
    for (int i = 1; i <= 50; ++i)
        fields.push_back({"GLU" + std::to_string(i), pxLongInt});
    fields.push_back({"Reg", pxLogical});
    fields.push_back({"Ind Clk Z1", pxLogical});
    fields.push_back({"Terminal Num", pxLongInt});
    fields.push_back({"IRC", pxLongInt});
    return {{}, std::move(fields), {PrimaryIndex(1), SecondaryIndex("Server Name", {3}, 256, 64)}};
}

// The record's order is not the table's: both starts come before both ends here, and "IRC" before
// "Terminal Num". The fifty eight-digit GLU numbers fill characters 50 to 449, the last starting
// at 50 + 8 * 49 = 442, and two flags then share the byte at 450. A different repeat count would
// move everything behind it.
const TRecordLayout* tEcrPrgSharp770Server::RecordLayout() const {
    static const TRecordLayout layout("Server770", {
                                                       Bcd(0, 4, "Server Code"),
                                                       Bcd(4, 4, "Secret Code"),
                                                       // The register fills four bits; all four go back.
                                                       Bits(8, 0, 4, "Drawer Num"),
                                                       Bits(10, 5, 2, "Compulsory"),
                                                       Bcd(12, 8, "GLU Start"),
                                                       Bcd(20, 8, "Drive Start"),
                                                       Bcd(28, 8, "GLU End"),
                                                       Bcd(36, 8, "Drive End"),
                                                       Bcd(44, 6, "Net Sales").Scaled(2),
                                                       Bcd(50, 8, "GLU#").Repeat(50),
                                                       Flag(450, 1, "Reg"),
                                                       Flag(450, 2, "Ind Clk Z1"),
                                                       Bin(452, 2, "IRC"),
                                                       Bin(454, 2, "Terminal Num"),
                                                       Text(456, 16, "Server Name"),
                                                   });
    return &layout;
}

// Each entry pairs a class with the one it derives from. The append class inherits the server's
// fields, layout and secret field and returns the server's table name.
void RegisterSharp770Staff() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp770Employee, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770JobLocTbl, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770Server, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770ServerAppend, tEcrPrgSharp770Server>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
