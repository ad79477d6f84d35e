/*
 * Moves the function-key options and the keyboard codes of the 770 between table rows and transfer
 * blocks. Function keys travel as one continuous stream of characters with no separators, so the
 * run table alone decides where a key's options begin and end. A receive therefore collects the
 * whole stream in a work buffer before it cuts rows, while a send keeps its place in the stream
 * between calls. The keyboard has records of one fixed size and is stored block by block into the
 * rows already there. Both classes reach the framework through the register function at the end.
 */
#include "models/sharp770/Sharp770Keys.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/SharpKeyLooks.h"
#include "models/sharp750/EcrPrgSharp750FuncKeysDm.h"
#include "models/sharp770/Sharp770Families.h"
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ecr {

using namespace ecr::layout;

namespace {

// The keys of the option stream, in key order: a run of keys of one length
// and one form, with the title of its first key ("%d" counts from 1).
struct TKeyRun {
    // Both ends are inclusive; the length is that of one key, not of the whole run.
    int first, last, length;
    TSharp770FuncKeyKind kind;
    const char* title;
};

using K = TSharp770FuncKeyKind;
// The runs cover keys 1 to 69 without gap or overlap, and their lengths add up to the 3150
// characters of the stream. Keys 23 and 24 have no form but still take two characters each. A
// changed length shifts every later key, in sending and in receiving.
constexpr TKeyRun kKeyRuns[] = {
    {1, 9, 136, K::Percent, "%%%d"},
    {10, 18, 132, K::Discount, "(-)%d"},
    {19, 22, 8, K::Conversion, "Conversion %d"},
    {23, 24, 2, K::None, ""},
    {25, 25, 2, K::RaPo, "Manual Tax"},
    {26, 27, 2, K::RaPo, "RA%d"},
    {28, 29, 2, K::RaPo, "PO%d"},
    {30, 31, 30, K::CashTender, "Cash %d"},
    {32, 35, 30, K::Tender, "Check %d"},
    {36, 43, 30, K::Tender, "Charge %d"},
    {44, 44, 30, K::EmplChg, "Employee Charge"},
    {45, 45, 30, K::Service, "Service"},
    {46, 46, 30, K::Service, "Final"},
    {47, 49, 30, K::EatIn, "Eat In %d"},
    {50, 50, 10, K::CID, "CID Halo"},
    {51, 54, 8, K::CaChkHalo, "Check Cashing %d Halo"},
    {55, 58, 2, K::CaChkCat, "Check Cashing CAT %d"},
    {59, 62, 2, K::CaChkCatF, "Check Cashing CATF %d"},
    {63, 66, 2, K::CaChkCatr, "Check Cashing CATR %d"},
    {67, 67, 8, K::ChkChangeHalo, "Check Change Halo"},
    {68, 68, 8, K::Tip, "Tip"},
    {69, 69, 10, K::Gratuity, "Gratuity"},
};

} // namespace

int Sharp770FuncKeyLength(int keyNumber) {
    const TKeyRun* r = FindFuncKeyRun(kKeyRuns, keyNumber);
    return r ? r->length : 0;
}

// Adds up the lengths of the keys before this one: key 10 starts at 9 * 136 = 1224, and key 19 at
// 1224 + 9 * 132 = 2412.
int Sharp770FuncKeyStart(int keyNumber) {
    return FuncKeyStart(keyNumber, Sharp770FuncKeyLength);
}

TSharp770FuncKeyKind Sharp770FuncKeyKind(int keyNumber) {
    const TKeyRun* r = FindFuncKeyRun(kKeyRuns, keyNumber);
    return r ? r->kind : K::None;
}

std::string Sharp770FuncKeyTitle(int keyNumber) {
    const TKeyRun* r = FindFuncKeyRun(kKeyRuns, keyNumber);
    if (!r || r->kind == K::None)
        return {};
    // A title without "%" is final. The others are formats with one number, counted inside the
    // run: key 27 lies in the run from 26, so it becomes "RA2", and key 3 becomes "%3".
    if (!std::strchr(r->title, '%'))
        return r->title;
    char text[64];
    std::snprintf(text, sizeof text, r->title, keyNumber - r->first + 1);
    return text;
}

TTableDef tEcrPrgSharp770FuncKeys::TableDefinition() const {
    return SharpFuncKeysTable(kSharp770FuncKeyOptionsSize);
}

// The place within the key is kept in send_, not in the caller's index, because a key can straddle
// two blocks. Key 8 starts at 952, so 38 of its characters close the first block of 990 and 98
// open the next.
void tEcrPrgSharp770FuncKeys::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    buf[static_cast<std::size_t>(off)] = SharpFuncKeyOptionChar(dataSet, send_.charIndex, send_.key);
    ++off;
    ++send_.charIndex;
}

int tEcrPrgSharp770FuncKeys::SentLength(int keyNumber) {
    return std::max(1, Sharp770FuncKeyLength(keyNumber));
}

void tEcrPrgSharp770FuncKeys::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    const auto header = [this](tEcrBuf& b) { return WriteHeaderBlock(b); };
    if (!SendFuncKeyBlock(send_, *this, header, buf, blkNo, blkLen, dataSet))
        AbortSend();
}

void tEcrPrgSharp770FuncKeys::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    constexpr int kLastBlock = 5;
    if (BlkCnt == 1) {
        ReadReceivedHeader(buf, BlkLen);
        // Characters that no block fills read as "0". A filled buffer also marks a receive in
        // progress: data blocks are ignored while it is empty.
        work_.assign(kWorkBufferSize, '0');
        return;
    }
    // Blocks before the first data block, and any after the stream, hold nothing to store.
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > kLastBlock || work_.empty())
        return;
    constexpr int kFirst = 12; // a RAM file block: offset, byte count, last mark
    // Block 5 lands at 3 * 990 = 2970 and ends at 3960, inside the 4096 of the buffer. Only its
    // first 180 characters belong to the stream.
    const auto at = static_cast<std::size_t>((BlkCnt - GetFirstBlkNo()) * kBlockData);
    std::copy_n(buf.begin() + kFirst, kBlockData, work_.begin() + static_cast<std::ptrdiff_t>(at));
    if (BlkCnt != kLastBlock)
        return;
    // Rows are cut only now, since keys run across block borders; pos walks the stream from key to
    // key.
    int pos = 0;
    for (int i = 0; i < kSharp770FuncKeyCount; ++i) {
        ProcessMessages();
        dataSet.Insert();
        BufToRec(dataSet, buf, i, pos);
        dataSet.Post();
    }
    // Emptying the buffer also keeps a repeated block 5 from adding the 69 rows twice.
    work_.clear();
    work_.shrink_to_fit();
}

void tEcrPrgSharp770FuncKeys::BufToRec(TDataSet& dataSet, const tEcrBuf&, int index, int& off) {
    const int keyNumber = index + 1;
    const int length = Sharp770FuncKeyLength(keyNumber);
    SetSharpFuncKeyRow(dataSet, keyNumber, work_, off, length, kSharp770FuncKeyOptionsSize, '0');
    off += length;
}

TTableDef tEcrPrgSharp770Keyboard::TableDefinition() const {
    return SharpKeyLooksTable({{"Key Num", pxLongInt}, {"Key Code 1", pxLongInt}});
}

const TRecordLayout* tEcrPrgSharp770Keyboard::RecordLayout() const {
    static const TRecordLayout layout("Keyboard770", {Bin(0, 4, "Key Code 1")});
    return &layout;
}

void tEcrPrgSharp770Keyboard::InitTable(TTable& table) {
    InitSharpKeyboardRows(table, kSharp770KeyCount, {"Key Code 1"}, kSharp770KeyWhite);
}

void tEcrPrgSharp770Keyboard::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1)
        ReadReceivedHeader(buf, BlkLen);
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    // The count comes from the length of this block, so a short last block stores only the records
    // it holds.
    const int n = RecsInThisBlock(BlkLen - GetBlkAdnlBytes(), PrgRecSize(), MaxRecsInBlk());
    const int first = ReceivedRecordsStart();
    for (int m = 0; m < n; ++m) {
        // Editing the existing row leaves its legend, colours and picture alone; only a position
        // without a row gets a new one.
        if (dataSet.Locate("Key Num", {TVariant(KeyNumOf(BlkCnt, m))}))
            dataSet.Edit();
        else
            dataSet.Append();
        int off = first + m * PrgRecSize();
        BufToRec(dataSet, buf, m, off);
        dataSet.Post();
    }
}

void tEcrPrgSharp770Keyboard::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    dataSet.FieldByName("Key Num").SetAsInteger(KeyNumOf(BlkCnt, index));
    tEcrPrgSharp::BufToRec(dataSet, buf, index, off);
    // Runs after the code is stored and fills only look fields that are still empty, so an edited
    // key keeps its look.
    DefaultSharpKeyLooks(dataSet, kSharp770KeyGrey);
}

void tEcrPrgSharp770Keyboard::WorkFileToTbl(TWorkFile& workFile) {
    WorkFileToTblKeepingRows(workFile);
}

void RegisterSharp770Keys() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp770FuncKeys, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770Keyboard, tEcrPrgSharp770>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
