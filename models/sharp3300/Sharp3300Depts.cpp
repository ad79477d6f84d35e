/*
 * Moves departments between a database table and the register's character records, either as the
 * whole table or as the rows changed since the last transfer. One record layout serves both
 * directions and takes its text widths from the FieldWidth slots. Receiving stamps the rows it
 * writes, and the changes-only send compares DtModified with the times of earlier transfers, so
 * stamp and comparison have to stay in step. The registration at the end ties the classes to the
 * names by which the send chain and FindPrgByClass look them up.
 */
#include "models/sharp3300/Sharp3300Depts.h"

#include "core/framework/Ecr.h"
#include "core/framework/PrgChanges.h"
#include "core/objects/Streamable.h"
#include "models/sharp3300/EcrSharp3300.h"
#include "models/sharp3300/Sharp3300Families.h"
#include "models/sharp750/Sharp750Depts.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"

#include <algorithm>

namespace ecr {

using namespace ecr::layout;

tEcrPrgSharp3300Dept::tEcrPrgSharp3300Dept() {
    Opts[9] = kReceivePattern;
    FieldWidth[kDescriptorWidth] = 32;
    FieldWidth[kKeyTextWidth] = 32;
}

// The chain flag is raised on the owning model by tEcrPrgSharp3300Keyboard::GetNextSendClass.
// Without a 3300 owner, or with the flag down, nothing follows the departments.
TClassRef tEcrPrgSharp3300Dept::GetNextSendClass() const {
    const tEcrSharp3300* model = Sharp3300Owner(*this);
    if (!model || !model->SendChainActive)
        return nullptr;
    return FindStreamableClass("tEcrPrgSharp3300PluAppend");
}

TTableDef tEcrPrgSharp3300Dept::TableDefinition() const {
    return {{},
            {{"Dept Num", pxLongInt},      {"Descriptor", pxAlpha, 16},
             {"Price", pxMoney},           {"Sign", pxLogical},
             {"Tare Table Num", pxShort},  {"Scale Entry", pxShort},
             {"Dept Type", pxShort},       {"Item VP", pxLogical},
             {"Amt Entry Type", pxShort},  {"Modified Output", pxLogical},
             {"CHIT Receipt", pxLogical},  {"Output KP Num 1", pxShort},
             {"Output KP Num 2", pxShort}, {"Output KP Num 3", pxShort},
             {"Key Attribute", pxLongInt}, {"Key Text", pxAlpha, 16},
             {"CVM CTRL CHAR", pxLongInt}, {"HALO", pxLongInt},
             {"LALO", pxLongInt},          {"Server Grp Num", pxLongInt},
             {"Group", pxLongInt},         {"Taxable1", pxLogical},
             {"Taxable2", pxLogical},      {"Taxable3", pxLogical},
             {"Taxable4", pxLogical},      {"DtModified", pxTimestamp},
             {"DtDeleted", pxTimestamp},   {"DtAdded", pxTimestamp}},
            {PrimaryIndex(1)}};
}

// Positions and lengths count buffer characters, two to a byte, so Price at 28 with 6 characters
// ends the fixed part at 34. With both text slots at 32 the key text starts at 66 and the record
// is 98 characters long. The layout is static and shared by the instances, which is why it names
// width slots instead of holding widths.
const TRecordLayout* tEcrPrgSharp3300Dept::RecordLayout() const {
    static const TRecordLayout layout(
        "Department", {
                          Bcd(0, 2, "Dept Num"),
                          Bits(2, 0, 2, "Amt Entry Type"),
                          Bits(2, 2, 2, "Dept Type"),
                          ZeroBits(2, 4, 3),
                          Flag(2, 7, "Item VP"),
                          Bits(4, 0, 4, "Tare Table Num"),
                          Bits(4, 4, 2, "Scale Entry"),
                          ZeroBits(4, 6, 2),
                          Filler(6, 4), // the bytes at 6 and 8
                          Flag(10, 0, "Taxable#").Repeat(4),
                          ZeroBits(10, 4, 3),
                          Flag(10, 7, "Sign"),
                          Bcd(12, 2, "HALO"),
                          Bcd(14, 2, "LALO"),
                          Bcd(16, 2, "Server Grp Num"),
                          Bcd(18, 2, "Group"),
                          Bits(20, 0, 4, "Output KP Num 2"),
                          Bits(20, 4, 4, "Output KP Num 1"),
                          Flag(22, 0, "CHIT Receipt"),
                          Flag(22, 1, "Modified Output"),
                          // Bits 2-3 go out as 0; the third kitchen printer the register
                          // keeps in bits 4-7 (the 770's) goes back as it came.
                          ZeroBits(22, 2, 2),
                          Bits(22, 4, 4, "Output KP Num 3"),
                          Bin(24, 2, "Key Attribute"),
                          Bin(26, 2, "CVM CTRL CHAR"),
                          Bcd(28, 6, "Price").Scaled(2),
                          Text(34, 0, "Descriptor").Width(kDescriptorWidth),
                          Text(TLayoutField::FollowPrevious, 0, "Key Text").Width(kKeyTextWidth),
                      });
    return &layout;
}

void tEcrPrgSharp3300Dept::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp3300::BufToRec(dataSet, buf, index, off);
    // With a key text width of zero the record holds no key text, so the column is emptied
    // explicitly after the layout's decoding.
    if (FieldWidth[kKeyTextWidth] <= 0)
        dataSet.FieldByName("Key Text").SetAsString({});
    // Earlier than the receive itself, so that a changes-only send right after
    // it finds nothing changed.
    const TDateTime stamp = DeptReceiveStamp(Now());
    dataSet.FieldByName("DtModified").SetAsDateTime(stamp);
    dataSet.FieldByName("DtAdded").SetAsDateTime(stamp);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
}

void tEcrPrgSharp3300DeptCO::FindPrograms() {
    if (looked_)
        return;
    // Set before the lookups, so a class the model does not hold stays null and is not searched
    // for again on the next block.
    looked_ = true;
    dept_ = FindPrgByClass(Owner(), "tEcrPrgSharp3300Dept");
    co_ = FindPrgByClass(Owner(), "tEcrPrgSharp3300DeptCO");
    append_ = FindPrgByClass(Owner(), "tEcrPrgSharp3300DeptAppend");
}

// Reads the pointers that FindPrograms caches. They are null until it has run, so BufFromTbl calls
// it first.
TDateTime tEcrPrgSharp3300DeptCO::ChangedSince() const {
    return ChangesOnlySince(LastSnt(), dept_, co_, append_);
}

void tEcrPrgSharp3300DeptCO::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    FindPrograms();
    if (blkNo == 0) {
        tEcrPrgSharp3300::BufFromTbl(buf, blkNo, blkLen, dataSet); // the header block
        return;
    }
    // Just the first data block rewinds the table; later blocks go on from the row where the block
    // before left the cursor.
    if (blkNo == GetFirstBlkNo() - 1)
        dataSet.First();
    if (dataSet.Eof()) {
        blkLen = 0;
        return;
    }
    // The limit is copied into the filter, and the comparison is strict: a row stamped exactly at
    // the limit stays out, one modified a second later goes.
    const TDateTime since = ChangedSince();
    DataBlock(buf, blkNo, blkLen, dataSet,
              [since](TDataSet& ds) { return ds.FieldByName("DtModified").AsDateTime() > since; });
}

void RegisterSharp3300Depts() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp3300Dept, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300DeptAppend, tEcrPrgSharp3300Dept>(),
        EcrClass<tEcrPrgSharp3300DeptCO, tEcrPrgSharp3300DeptAppend>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
