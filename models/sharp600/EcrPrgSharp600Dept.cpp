/*
 * Defines the department table and its record, and sends either the whole table or just the rows
 * changed since they last went out. Width slot 4 ties the record together: the constructor gives
 * it a first value, a header can replace it, and both the record size and the layout read it. The
 * changes-only program leaves block 0 to its parent, then fills the data blocks itself with the
 * rows that Changed picks. Its place in the table is the data set's cursor, which must not be
 * moved between blocks.
 */
#include "models/sharp600/EcrPrgSharp600Dept.h"

#include "core/framework/Ecr.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"

#include <algorithm>

namespace ecr {

using namespace ecr::layout;

namespace {

constexpr int kDescriptorSlot = 4;
// Also the place where the description starts: the price, the last fixed field, fills characters
// 32 to 37.
constexpr int kFixedChars = 38;

} // namespace

tEcrPrgSharp600Dept::tEcrPrgSharp600Dept() {
    Opts[9] = 176; // receive pattern B0
    SetWidthSlot(kDescriptorSlot, 32);
}

// With width 32 a record is 70 characters and the send area of 992 has room for 14; a header that
// sets 24 gives 62 and 16.
int tEcrPrgSharp600Dept::GetPrgRecSize() const {
    return kFixedChars + WidthSlots()[kDescriptorSlot];
}

TTableDef tEcrPrgSharp600Dept::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Dept Num", pxLongInt},
                  {"Descriptor", pxAlpha, 16},
                  {"Price", pxMoney},
                  {"Sign", pxLogical},
                  {"Item VP", pxLogical},
                  {"SIF", pxShort},
                  {"Dept Type", pxShort},
                  {"Amt Entry Type", pxShort},
                  {"Tare Table Num", pxShort},
                  {"Scale Entry", pxShort},
                  {"Taxable1", pxLogical},
                  {"Taxable2", pxLogical},
                  {"Taxable3", pxLogical},
                  {"Taxable4", pxLogical},
                  {"FS", pxLogical},
                  {"HALO", pxLongInt},
                  {"LALO", pxLongInt},
                  {"Server Grp Num", pxLongInt},
                  {"Group", pxLongInt},
                  {"Output KP Num 1", pxShort},
                  {"Output KP Num 2", pxShort},
                  {"Output KP Num 3", pxShort},
                  {"Modified Output", pxLogical},
                  {"Print on Receipt", pxLogical},
                  {"Grp Disc1", pxLogical},
                  {"Grp Disc2", pxLogical},
                  {"Grp Disc3", pxLogical},
                  {"Age Limit", pxLongInt},
                  {"Key Data", pxLongInt},
                  {"DtModified", pxTimestamp},
                  {"DtDeleted", pxTimestamp},
                  {"DtAdded", pxTimestamp}};
    // The index names its field by position, counted from 1: 19 is "Group", so a field added
    // before it shifts the number.
    def.indexes = {PrimaryIndex(1), SecondaryIndex("GroupNum", {19}, 19, 0)};
    return def;
}

// One static layout serves the derived programs too. The description's width is given as a slot
// number, so a new header needs no new layout.
const TRecordLayout* tEcrPrgSharp600Dept::RecordLayout() const {
    // Reserved bits and characters keep the record's "0".
    static const TRecordLayout layout("Dept600",
                                      {
                                          Bcd(0, 2, "Dept Num"),
                                          Bits(2, 0, 2, "Amt Entry Type"),
                                          Bits(2, 2, 2, "Dept Type"),
                                          Bits(2, 4, 2, "SIF"),
                                          Flag(2, 7, "Item VP"),
                                          Bits(4, 0, 4, "Tare Table Num"),
                                          Bits(4, 4, 2, "Scale Entry"),
                                          Flag(10, 0, "Taxable#").Repeat(4),
                                          Flag(10, 4, "FS"),
                                          Flag(10, 7, "Sign"),
                                          Bcd(12, 2, "HALO"),
                                          Bcd(14, 2, "LALO"),
                                          Bcd(16, 2, "Server Grp Num"),
                                          Bcd(18, 2, "Group"),
                                          Bits(20, 0, 4, "Output KP Num 2"),
                                          Bits(20, 4, 4, "Output KP Num 1"),
                                          Flag(22, 0, "Print on Receipt"),
                                          Flag(22, 1, "Modified Output"),
                                          Bits(22, 4, 4, "Output KP Num 3"),
                                          Flag(26, 0, "Grp Disc#").Repeat(3),
                                          Bcd(28, 2, "Age Limit"),
                                          Bcd(30, 2, "Key Data"),
                                          Bcd(32, 6, "Price").Scaled(2),
                                          Text(kFixedChars, 0, "Descriptor").Width(kDescriptorSlot),
                                      });
    return &layout;
}

// The stamp is set before the caller posts the row, so it is stored with the record, and Changed
// can compare it later.
void tEcrPrgSharp600Dept::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp600Listed::BufToRec(ds, buf, index, off);
    Sharp600StampReceived(ds);
}

// A row must be later than each time compared here; an equal time counts as already sent. A row
// modified at 10:00 is left out if the append program last sent at 10:30, even when "Department"
// was last sent at 9:00. A row without a time is not picked.
bool tEcrPrgSharp600DeptCO::Changed(TDataSet& ds) const {
    const TField& f = ds.FieldByName("DtModified");
    if (f.IsNull())
        return false;
    const TDateTime modified = f.AsDateTime();
    if (!(modified > LastSnt()))
        return false;
    const tEcr* model = Owner();
    if (!model)
        return true;
    if (const tEcrPrg* dept = model->FindPrgByClass("tEcrPrgSharp600Dept"))
        if (!(modified > dept->LastSnt()) || !(modified > dept->LastSvd()))
            return false;
    if (const tEcrPrg* co = model->FindPrgByClass("tEcrPrgSharp600DeptCO"))
        if (!(modified > co->LastSnt()))
            return false;
    if (const tEcrPrg* app = model->FindPrgByClass("tEcrPrgSharp600DeptAppend"))
        if (!(modified > app->LastSnt()))
            return false;
    return true;
}

void tEcrPrgSharp600DeptCO::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& ds) {
    if (blkNo == 0) {
        tEcrPrgSharp600DeptAppend::BufFromTbl(buf, blkNo, blkLen, ds);
        return;
    }
    // Rewinds for the first data block only; later calls go on from the row where the last block
    // stopped.
    if (blkNo == GetFirstBlkNo() - 1)
        ds.First();
    if (ds.Eof()) {
        blkLen = 0;
        return;
    }
    const int recSize = PrgRecSize();
    const int start = 8;
    int limit = recSize > 0 ? kSendArea / recSize : 1;
    limit = std::max(1, std::min(limit, MaxRecsInBlk()));
    try {
        int k = 0;
        while (!ds.Eof() && k < limit) {
            if (Changed(ds)) {
                int off = start + k * recSize;
                EncodeSendRecord(buf, ds, k, off);
                ++k;
            }
            ds.Next();
        }
        // Given Changed, so that it judges rows by the same test as the loop above. On a refusal
        // the length is 0 and blkNo is not advanced.
        if (RefuseRestOfSend(ds, [this](TDataSet& row) { return Changed(row); })) {
            blkLen = 0;
            return;
        }
        ++blkNo;
        BinNumToBuf(buf, 0, 4, 0);
        BinNumToBuf(buf, 4, 2, k);
        // The cursor is already past the last row taken, so the mark is 1 when no row follows. If
        // only unchanged rows follow, this block gets 0, and the next call sends 8 characters with
        // a count of 0 and the mark 1.
        BinNumToBuf(buf, 6, 2, ds.Eof() ? 1 : 0);
        blkLen = start + k * recSize;
    } catch (const std::exception& e) {
        RefuseSend(&ds, e);
        blkLen = 0;
    }
}

} // namespace ecr
