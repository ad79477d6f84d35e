/*
 * Receives the key codes of the keyboard without disturbing the rest of a key's row. WorkFileToTbl
 * keeps the existing rows, BufToTbl finds the row of a received record by its key number, and
 * BufToRec writes the two codes and has DefaultSharpKeyLooks complete the looks.
 */
#include "models/sharp750/EcrPrgSharp750Keyboard.h"

#include "core/framework/EcrForms.h"
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/SharpKeyLooks.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

const TRecordLayout* tEcrPrgSharp750Keyboard::RecordLayout() const {
    static const TRecordLayout layout("tEcrPrgSharp750Keyboard",
                                      {Bin(0, 2, "Key Code 1"), Bin(2, 2, "Key Code 2")});
    return &layout;
}

TTableDef tEcrPrgSharp750Keyboard::TableDefinition() const {
    return SharpKeyLooksTable({{"Key Num", pxLongInt}, {"Key Code 1", pxLongInt}, {"Key Code 2", pxLongInt}});
}

void tEcrPrgSharp750Keyboard::InitTable(TTable& table) {
    InitSharpKeyboardRows(table, kSharp750KeyCount, {"Key Code 1", "Key Code 2"}, kSharp750KeyColor);
}

void tEcrPrgSharp750Keyboard::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1)
        ReadReceivedHeader(buf, BlkLen);
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    // The count comes from the block's length, as a block may hold fewer records than the maximum.
    const int n = RecsInThisBlock(BlkLen - GetBlkAdnlBytes(), PrgRecSize(), MaxRecsInBlk());
    const int first = 10 + ExtraBytes();
    for (int m = 0; m < n; ++m) {
        // Edit preserves the columns the register does not send; a key number without a row gets a
        // new one.
        if (dataSet.Locate("Key Num", {TVariant(KeyNumOf(BlkCnt, m))}))
            dataSet.Edit();
        else
            dataSet.Insert();
        int off = first + m * PrgRecSize();
        BufToRec(dataSet, buf, m, off);
        dataSet.Post();
    }
}

void tEcrPrgSharp750Keyboard::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // An inserted row has no number yet; an edited one gets the number it was found by.
    dataSet.FieldByName("Key Num").SetAsInteger(KeyNumOf(BlkCnt, index));
    tEcrPrgSharp::BufToRec(dataSet, buf, index, off);
    DefaultSharpKeyLooks(dataSet, kSharp750KeyColor);
}

void tEcrPrgSharp750Keyboard::WorkFileToTbl(TWorkFile& workFile) {
    WorkFileToTblKeepingRows(workFile);
}

} // namespace ecr
