/*
 * Files received key codes under their key positions and leaves what the editor keeps in the same
 * rows. BufToTbl finds or appends the row, BufToRec has the Sharp base decode the characters
 * RecordLayout names, and look fields still empty are then filled. Block 1 is read as the header;
 * the records count from block 2.
 */
#include "models/sharp700/EcrPrgSharp700KeyboardDm.h"

#include "core/framework/EcrForms.h"
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/SharpKeyLooks.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

const TRecordLayout* tEcrPrgSharp700Keyboard::RecordLayout() const {
    static const TRecordLayout layout("tEcrPrgSharp700Keyboard", {Bin(0, 4, "Key Code 1")});
    return &layout;
}

TTableDef tEcrPrgSharp700Keyboard::TableDefinition() const {
    return SharpKeyLooksTable({{"Key Num", pxLongInt}, {"Key Code 1", pxLongInt}});
}

void tEcrPrgSharp700Keyboard::InitTable(TTable& table) {
    InitSharpKeyboardRows(table, kSharp700KeyCount, {"Key Code 1"}, kSharp700KeyColor);
}

void tEcrPrgSharp700Keyboard::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1)
        ReadHeaderBlock(buf, BlkLen);
    // Positions count from block 2, so a block 1 let through here would give negative ones.
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int perBlock = MaxRecsInBlk();
    const int n = RecsInThisBlock(BlkLen, PrgRecSize(), perBlock);
    // Ten characters of block header and the model's RAM-file extra.
    const int first = 10 + ExtraBytes();
    for (int m = 0; m < n; ++m) {
        // With 248 records a block, record 0 of block 3 is key 248 * 1 + 0 + 1 = 249.
        const int key = perBlock * (BlkCnt - 2) + m + 1;
        if (dataSet.Locate("Key Num", {TVariant(key)}))
            dataSet.Edit();
        else
            dataSet.Append();
        try {
            int off = first + m * PrgRecSize();
            BufToRec(dataSet, buf, m, off);
            dataSet.Post();
        } catch (...) {
            // A failed decode or post must not leave the row open in edit state.
            dataSet.Cancel();
            throw;
        }
    }
}

void tEcrPrgSharp700Keyboard::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // Repeats BufToTbl's formula because an appended row has no position yet; the two must change
    // together.
    dataSet.FieldByName("Key Num").SetAsInteger(MaxRecsInBlk() * (BlkCnt - 2) + index + 1);
    tEcrPrgSharp::BufToRec(dataSet, buf, index, off);
    DefaultSharpKeyLooks(dataSet, kSharp700KeyColor);
}

void tEcrPrgSharp700Keyboard::WorkFileToTbl(TWorkFile& workFile) {
    WorkFileToTblKeepingRows(workFile);
}

void RegisterSharp700Keyboard() {
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp700Keyboard, tEcrPrgSharp700>()};
    RegisterEcrModels(table);
}

} // namespace ecr
