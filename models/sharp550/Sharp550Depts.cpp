/*
 * Converts department records between the register's character image and the department table, and
 * picks out the rows for a changes-only send. One record layout drives both directions, while the
 * record length depends on the direction and on the field widths the register reports. Receiving
 * stamps each row, and the changes-only class later compares those stamps with a cut-off worked
 * out from the last send of the related department classes. That class must look up its companions
 * before it tests a row.
 */
#include "models/sharp550/Sharp550Depts.h"

#include "core/framework/Ecr.h"
#include "core/framework/PrgChanges.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp550/Sharp550Families.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cmath>

namespace ecr {

using namespace ecr::layout;

// A sent record covers only field widths 0 to 7, a received one all sixteen. Sending must
// therefore be set correctly before the size is asked for, or the records of a block would be cut
// at the wrong places.
int tEcrPrgSharp550Dept::GetPrgRecSize() const {
    return Sending ? WidthSum(0, 7) : WidthSum(0, 15);
}

// Takes the same size in both directions: 112 characters plus the name's width, so a width of 32
// gives 144.
int tEcrPrgSharp550DeptRAC1F::GetPrgRecSize() const {
    return FieldWidth[kNameSlot] + 112;
}

TTableDef tEcrPrgSharp550Dept::TableDefinition() const {
    // The names must match those in the record layout, which finds its fields by name. The three
    // timestamps are not in the register's image and are set on receipt. The index on the first
    // field allows one row per "Dept Num".
    return {{},
            {{"Dept Num", pxLongInt},       {"Group Num", pxShort},     {"Price", pxMoney},
             {"Descriptor", pxAlpha, 16},   {"Halo", pxLongInt},        {"Print", pxShort},
             {"Amt Type", pxShort},         {"Dept Type", pxShort},     {"SIF", pxShort},
             {"Scale Entry", pxLogical},    {"Item VP", pxLogical},     {"Taxable 1", pxLogical},
             {"Taxable 2", pxLogical},      {"Taxable 3", pxLogical},   {"Taxable 4", pxLogical},
             {"Food Stampable", pxLogical}, {"Sign", pxLogical},        {"Tare Tbl Num", pxShort},
             {"DtModified", pxTimestamp},   {"DtDeleted", pxTimestamp}, {"DtAdded", pxTimestamp}},
            {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp550Dept::RecordLayout() const {
    // Offsets are in characters. The flag groups at 8 and 10 each fill eight bits over two
    // characters: at 10, bits 0 to 3 are "Taxable 1" to "Taxable 4", bit 4 is "Food Stampable", 5
    // and 6 are zero and 7 is the sign. The price is six digits with two decimals, so 001250 is
    // 12.50. The descriptor comes last because its length is not fixed but taken from the width
    // slot.
    static const TRecordLayout layout("Department", {
                                                        Bcd(0, 2, "Dept Num"),
                                                        Bcd(2, 2, "Group Num"),
                                                        Bcd(4, 2, "Halo"),
                                                        Bcd(6, 2, "Print"),
                                                        Bits(8, 0, 2, "Amt Type"),
                                                        Bits(8, 2, 2, "Dept Type"),
                                                        Bits(8, 4, 2, "SIF"),
                                                        Flag(8, 6, "Scale Entry"),
                                                        Flag(8, 7, "Item VP"),
                                                        Flag(10, 0, "Taxable #").Repeat(4),
                                                        Flag(10, 4, "Food Stampable"),
                                                        ZeroBits(10, 5, 2),
                                                        Flag(10, 7, "Sign"),
                                                        Filler(12, 2),
                                                        Bcd(14, 2, "Tare Tbl Num"),
                                                        Bcd(16, 6, "Price").Scaled(2, TRounding::Truncate),
                                                        Text(22, 0, "Descriptor").Width(kNameSlot),
                                                    });
    return &layout;
}

void tEcrPrgSharp550Dept::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    const int rec = off;
    const int size = PrgRecSize();
    // Fills the record with '0' before encoding, so positions the layout does not write hold a
    // digit and not old buffer content. The lower limit of 0 matters because a negative size would
    // turn into a huge string length.
    PutChars(buf, rec, std::string(static_cast<std::size_t>(std::max(size, 0)), '0'));
    RecordLayout()->Encode(buf, rec, dataSet, LayoutContext(index));
    off = rec + size;
}

TDateTime tEcrPrgSharp550Dept::ReceiveStamp(TDateTime now) {
    return Sharp550MinuteStamp(now, -1);
}

void tEcrPrgSharp550Dept::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    RecordLayout()->Decode(buf, rec, dataSet, LayoutContext(index));
    // Taken once, so that both stamps of a received row are equal.
    const TDateTime stamp = ReceiveStamp(Now());
    dataSet.FieldByName("DtModified").SetAsDateTime(stamp);
    dataSet.FieldByName("DtAdded").SetAsDateTime(stamp);
    // Overwrites any earlier deletion time if the record lands in an existing row.
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
    // Advances by the full record size and not by what was decoded, since a received record may go
    // on after the descriptor.
    off = rec + PrgRecSize();
}

// ---- changes only ------------------------------------------------------------

void tEcrPrgSharp550DeptCO::LookUpCompanions() {
    if (looked_)
        return;
    // Set even when a companion is not found, so the search runs once per object and a missing one
    // stays null.
    looked_ = true;
    dept_ = FindPrgByClass(Owner(), "tEcrPrgSharp550Dept");
    co_ = FindPrgByClass(Owner(), "tEcrPrgSharp550DeptCO");
    append_ = FindPrgByClass(Owner(), "tEcrPrgSharp550DeptAppend");
    for (tEcrPrg* prg : {dept_, co_, append_})
        if (prg && prg != this)
            prg->OpenPrgTable();
}

// Relies on the companion pointers, so LookUpCompanions must have run.
TDateTime tEcrPrgSharp550DeptCO::ChangedSince() const {
    return ChangesOnlySince(LastSnt(), dept_, co_, append_);
}

void tEcrPrgSharp550DeptCO::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    LookUpCompanions();
    if (blkNo < GetFirstBlkNo()) {
        // Header blocks are the plain department ones; the qualified call goes there directly,
        // past the append class in between.
        tEcrPrgSharp550Dept::BufFromTbl(buf, blkNo, blkLen, dataSet);
        return;
    }
    // Must come before the block is filled, because the record size depends on it.
    Sending = true;
    if (dataSet.Eof()) {
        // A length of 0 reports that no rows are left.
        blkLen = 0;
        return;
    }
    FillDataBlock(buf, blkNo, blkLen, dataSet, [](tEcrPrgSharp550& self, TDataSet& row) {
        const TField& modified = row.FieldByName("DtModified");
        // Strictly later: with a cut-off of 10:05, a row stamped 10:05 stays out and one stamped
        // 10:06 goes. A row without a stamp is not sent.
        return !modified.IsNull() &&
               modified.AsDateTime() > static_cast<tEcrPrgSharp550DeptCO&>(self).ChangedSince();
    });
}

void RegisterSharp550Depts() {
    TEcrModelTable table;
    // Each entry pairs a class with its direct parent, so the pairs must follow the C++
    // inheritance: changes-only derives from append, and append from the department.
    table.prgs = {
        EcrClass<tEcrPrgSharp550Dept, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550DeptAppend, tEcrPrgSharp550Dept>(),
        EcrClass<tEcrPrgSharp550DeptCO, tEcrPrgSharp550DeptAppend>(),
        EcrClass<tEcrPrgSharp550DeptRAC1F, tEcrPrgSharp550Dept>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
