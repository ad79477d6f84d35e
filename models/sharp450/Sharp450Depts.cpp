/*
 * Describes, receives and selectively sends the department records of the Sharp 450. The fixed
 * part of a record comes from RecordLayout, while GetPrgRecSize adds the widths the register
 * allocated. BufToRec stamps received rows slightly in the past, and the changes-only send depends
 * on that stamp: Sharp450RowChanged compares it with the transfer times of up to four programs,
 * and Sharp450ChangesOnlyBlock packs the rows that pass into one block per call.
 * tEcrPrgSharp450DeptCO looks those programs up while a send starts and then leaves the packing to
 * that function.
 */
#include "models/sharp450/Sharp450Depts.h"

#include "core/framework/Ecr.h"
#include "models/sharp450/Sharp450Families.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cmath>

namespace ecr {

using namespace ecr::layout;

TDateTime Sharp450ReceivedStamp(TDateTime now) {
    constexpr double kMinute = 1.0 / (24 * 60);
    // Whole minutes, rounded first so that a binary fraction just below a minute keeps it.
    const double minutes = std::floor(now / kMinute + 1e-7);
    // A receive at 10:05:40 is stamped 10:04:00. Sharp450RowChanged uses a strict "later than", so
    // the stamp has to lie before the time of the transfer itself.
    return (minutes - 1) * kMinute;
}

int tEcrPrgSharp450Dept::GetPrgRecSize() const {
    // 22 is the offset at which RecordLayout places the descriptor. With a descriptor width of 16
    // and the later widths at 0, a record takes 38 characters.
    int size = 22 + FieldWidth[4];
    for (int k = 5; k <= 15; ++k)
        size += FieldWidth[static_cast<std::size_t>(k)];
    return size;
}

TFieldWidths tEcrPrgSharp450Dept::WidestFieldWidths() const {
    return Sharp450WidestItemWidths();
}

const TRecordLayout* tEcrPrgSharp450Dept::RecordLayout() const {
    // Built once and kept for the life of the program, so the returned pointer stays valid. The
    // names have to match the columns of TableDefinition, where the repeated "Taxable #" appears
    // as Taxable 1 to Taxable 4.
    static const TRecordLayout layout("Department", {
                                                        Bcd(0, 2, "Dept Code"),
                                                        Bcd(2, 2, "Group Num"),
                                                        Bcd(4, 2, "HALO"),
                                                        Bits(6, 0, 2, "Amount Entry Type"),
                                                        Bits(6, 2, 2, "HASH Type"),
                                                        Bits(6, 4, 2, "SIF Type"),
                                                        Flag(6, 7, "Item VP"),
                                                        Flag(8, 0, "Taxable #").Repeat(4),
                                                        Flag(8, 4, "Food Stamp"),
                                                        Flag(8, 7, "Sign"),
                                                        Filler(10, 2),
                                                        Bits(12, 0, 4, "Tare Table Num"),
                                                        Bits(12, 4, 2, "Scale Entry"),
                                                        Bcd(14, 2, "Age Limitation"),
                                                        Bcd(16, 6, "Price").Scaled(2, TRounding::Truncate),
                                                        Text(22, 0, "Descriptor").Width(4),
                                                    });
    return &layout;
}

TTableDef tEcrPrgSharp450Dept::TableDefinition() const {
    // The three Dt columns have no place in RecordLayout: BufToRec fills them, and the
    // changes-only send reads DtModified.
    return {{},
            {{"Dept Code", pxLongInt},    {"Descriptor", pxAlpha, 16}, {"Price", pxMoney},
             {"Group Num", pxLongInt},    {"HALO", pxShort},           {"Amount Entry Type", pxShort},
             {"HASH Type", pxShort},      {"SIF Type", pxShort},       {"Item VP", pxLogical},
             {"Taxable 1", pxLogical},    {"Taxable 2", pxLogical},    {"Taxable 3", pxLogical},
             {"Taxable 4", pxLogical},    {"Food Stamp", pxLogical},   {"Sign", pxLogical},
             {"Tare Table Num", pxShort}, {"Scale Entry", pxShort},    {"Age Limitation", pxLongInt},
             {"DtModified", pxTimestamp}, {"DtDeleted", pxTimestamp},  {"DtAdded", pxTimestamp}},
            {PrimaryIndex(1)}};
}

void tEcrPrgSharp450Dept::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp450::BufToRec(dataSet, buf, index, off);
    // One stamp serves both columns, so a received row counts as added and modified at the same
    // moment. DtDeleted gets the zero date rather than null.
    const TDateTime stamp = Sharp450ReceivedStamp(Now());
    dataSet.FieldByName("DtModified").SetAsDateTime(stamp);
    dataSet.FieldByName("DtAdded").SetAsDateTime(stamp);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
}

bool Sharp450RowChanged(TDateTime modified, const TSharp450ChangeRefs& refs) {
    // A missing program passes the test, so it cannot hold a row back. A stamp equal to the
    // transfer time counts as unchanged.
    auto after = [modified](const tEcrPrg* prg, TDateTime (tEcrPrg::*when)() const) {
        return !prg || modified > (prg->*when)();
    };
    // The row must be later than all five times; the whole table contributes its LastSvd as well
    // as its LastSnt. A row stamped 10:04 is left out if just one of them is 10:05.
    return after(refs.sent, &tEcrPrg::LastSnt) && after(refs.table, &tEcrPrg::LastSnt) &&
           after(refs.changesOnly, &tEcrPrg::LastSnt) && after(refs.table, &tEcrPrg::LastSvd) &&
           after(refs.append, &tEcrPrg::LastSnt);
}

void Sharp450ChangesOnlyBlock(tEcrPrgSharp450& prg, const TSharp450ChangeRefs& refs, tEcrBuf& buf, int& blkNo,
                              int& blkLen, TDataSet& dataSet,
                              const std::function<bool(TDataSet&)>& alsoSend) {
    const int recSize = prg.PrgRecSize();
    // With 38 characters a record, 992 / 38 allows 26 records unless MaxRecsInBlk is lower. A
    // record size of 0 gives 0 here instead of a division by zero.
    const int most = recSize > 0 ? std::min(992 / recSize, prg.MaxRecsInBlk()) : 0;
    try {
        const int start = prg.DataHeaderChars();
        buf.fill('0');
        int k = 0;
        while (!dataSet.Eof() && k < most) {
            const TField& modified = dataSet.FieldByName("DtModified");
            const bool changed = !modified.IsNull() && Sharp450RowChanged(modified.AsDateTime(), refs);
            // Rows that fail both tests are stepped over without using a slot. k counts packed
            // rows, so records lie side by side, and the next call goes on from the row where this
            // one stopped.
            if (changed || (alsoSend && alsoSend(dataSet))) {
                int off = start + k * recSize;
                prg.EncodeSendRecord(buf, dataSet, k, off);
                ++k;
            }
            dataSet.Next();
        }
        const auto wanted = [&](TDataSet& row) {
            const TField& m = row.FieldByName("DtModified");
            return (!m.IsNull() && Sharp450RowChanged(m.AsDateTime(), refs)) || (alsoSend && alsoSend(row));
        };
        // Receives the same row test as the loop above, so both agree on which rows belong to the
        // send. The two must be changed together.
        if (prg.RefuseRestOfSend(dataSet, wanted)) {
            blkLen = 0;
            return;
        }
        ++blkNo;
        // k may be 0 when no row qualified. The end of the data set marks the last block.
        blkLen = prg.FinishDataBlock(buf, blkNo, k, dataSet.Eof());
    } catch (const std::exception& e) {
        prg.RefuseSend(&dataSet, e);
        blkLen = 0;
    }
}

void tEcrPrgSharp450DeptCO::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    const tEcr* model = Owner();
    // The programs to compare with are found in two steps: the table on the header call, the other
    // two on a later call, after which they are kept.
    if (blkNo == 0) {
        blkLen = WriteHeaderBlock(buf);
        table_ = model ? model->FindPrgByClass("tEcrPrgSharp450Dept") : nullptr;
    } else if (!changesOnly_ && !append_ && model) {
        changesOnly_ = model->FindPrgByClass("tEcrPrgSharp450DeptCO");
        append_ = model->FindPrgByClass("tEcrPrgSharp450DeptAppend");
    }
    if (!AdvanceToData(blkNo, blkLen, dataSet))
        return;
    Sharp450ChangesOnlyBlock(*this, {this, table_, changesOnly_, append_}, buf, blkNo, blkLen, dataSet);
}

void RegisterSharp450Depts() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp450Dept, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450DeptAppend, tEcrPrgSharp450Dept>(),
        EcrClass<tEcrPrgSharp450DeptCO, tEcrPrgSharp450DeptAppend>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
