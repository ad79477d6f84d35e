/*
 * Moves the function keys' options between table rows and blocks as one continuous run of
 * characters, in which each key takes the length its number implies and may straddle two blocks.
 * Sending keeps its place in a TFuncKeySend and in the row cursor between calls, so blocks must be
 * asked for in order. Receiving gathers blocks 2 and 3 in work_ and cuts them into rows only after
 * block 3. Both directions count keys from 1, so the rows must lie in key order without gaps.
 */
#include "models/sharp750/EcrPrgSharp750FuncKeysDm.h"

#include "core/framework/EcrForms.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace ecr {

namespace {

struct TKeyRange {
    int first, last, length;
    TSharp750FuncKeyKind kind;
};

using K = TSharp750FuncKeyKind;
// Both ends of a range are inclusive. The 56 keys take 632 characters together, and a changed
// length moves the start of every later key.
constexpr TKeyRange kKeyRanges[] = {
    {1, 9, 16, K::Percent},
    {10, 18, 12, K::Discount},
    {19, 22, 8, K::Conversion},
    {23, 24, 2, K::None},
    {25, 29, 2, K::RaPo},
    {30, 31, 14, K::CashTender},
    {32, 43, 14, K::Tender},
    {44, 45, 14, K::Service},
    {46, 48, 14, K::EatIn},
    {49, 49, 10, K::CashInDrawerHalo},
    {50, 53, 8, K::CheckCashingHalo},
    {54, 54, 8, K::CheckChangeHalo},
    {55, 55, 8, K::Tip},
    {56, 56, 10, K::Gratuity},
};

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

// Key 1 starts at 0; with the 750 lengths key 10 starts at 9 * 16 = 144.
int FuncKeyStart(int keyNumber, int (*length)(int)) {
    int start = 0;
    for (int n = 1; n < keyNumber; ++n)
        start += length(n);
    return start;
}

TTableDef SharpFuncKeysTable(int optionsSize) {
    TTableDef def;
    def.fields = {{"Key Number", pxShort}, {"Options", pxBytes, optionsSize}};
    def.indexes = {PrimaryIndex(1)};
    return def;
}

void InitSharpFuncKeyRows(TTable& table, int count, int optionsSize) {
    const std::string zeros(static_cast<size_t>(optionsSize), '\0');
    for (int n = 1; n <= count; ++n) {
        table.Append();
        table.FieldByName("Key Number").SetAsInteger(n);
        table.FieldByName("Options").SetAsBytes(zeros);
        table.Post();
    }
}

// A null or short value reads as "0" past its end. Lower-case digits are refused too.
char SharpFuncKeyOptionChar(TDataSet& row, int index, int keyNumber) {
    const TField& options = row.FieldByName("Options");
    const std::string bytes = options.IsNull() ? std::string() : options.AsBytes();
    char c = index < static_cast<int>(bytes.size()) ? bytes[static_cast<size_t>(index)] : '\0';
    // A key never stored holds zero bytes: its options are all "0".
    if (c == '\0')
        c = '0';
    if (!IsHexDigit(c))
        throw EConvertError("Key " + std::to_string(keyNumber) + ": option character " +
                            std::to_string(index) + " is not a hexadecimal digit");
    return c;
}

// Characters that work cannot supply, and those beyond length, keep the fill. The copy is bounded
// by length alone, so length must not exceed optionsSize.
void SetSharpFuncKeyRow(TDataSet& row, int keyNumber, const std::string& work, int pos, int length,
                        int optionsSize, char fill) {
    std::string options(static_cast<size_t>(optionsSize), fill);
    const int available = std::clamp<int>(static_cast<int>(work.size()) - pos, 0, length);
    std::copy_n(work.begin() + pos, available, options.begin());
    row.FieldByName("Key Number").SetAsInteger(keyNumber);
    row.FieldByName("Options").SetAsBytes(options);
}

// True with blkLen 0 means that nothing is left to send; false means that the send failed. blkNo
// advances only after a header or data block has been built.
bool SendFuncKeyBlock(TFuncKeySend& send, tEcrPrgSharp& prg, const std::function<int(tEcrBuf&)>& header,
                      tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& rows) {
    if (blkNo == 0) {
        blkLen = header(buf);
        ++blkNo;
        return true;
    }
    // The first data block rewinds all the state, so a repeated send starts again at key 1.
    if (blkNo == 1) {
        rows.First();
        send.charIndex = 0;
        send.key = 1;
        send.sent = 0;
        send.ended = rows.Eof();
    }
    if (send.ended || rows.Eof()) {
        blkLen = 0;
        return true;
    }
    int off = send.prefix;
    // One option character, written at `at` unless it is negative; a key whose
    // option does not fit is noted and the send goes on.
    const auto step = [&](int at) {
        const int length = send.length(send.key);
        if (send.charIndex < length) {
            try {
                const char c = SharpFuncKeyOptionChar(rows, send.charIndex, send.key);
                if (at >= 0)
                    buf[static_cast<size_t>(at)] = c;
            } catch (const std::exception& e) {
                prg.NoteSendFailure(rows, e);
            }
            ++send.charIndex;
        }
        // A key of length 0 passes here at once, having written nothing, which is why the caller
        // moves off only for a positive length.
        if (send.charIndex >= length) {
            rows.Next();
            send.charIndex = 0;
            ++send.key;
            // A lastKey of 0 sets no limit, and the end of the rows alone ends the send.
            send.ended = rows.Eof() || (send.lastKey > 0 && send.key > send.lastKey);
        }
    };
    try {
        // A full block can stop inside a key: with 16-character keys and 20 characters a block,
        // the next one resumes at key 2, charIndex 4.
        while (!send.ended && off < send.prefix + send.blockChars) {
            const int length = send.length(send.key);
            step(off);
            if (length > 0)
                ++off;
        }
        // After a bad option the remaining rows are still checked, without writing, so that one
        // refusal can cover all the bad options.
        if (!prg.SendFailures().Empty()) {
            while (!send.ended)
                step(-1);
            prg.RefuseIfFailed();
            blkLen = 0;
            return false;
        }
        // Two characters make one byte, so offset and count are halved: after a first block of 240
        // characters the second carries offset 120. sent grows only afterwards, since the offset
        // is that of the block's own start.
        const int data = off - send.prefix;
        prg.BinNumToBuf(buf, 0, 4, send.sent / 2);
        prg.BinNumToBuf(buf, 4, send.countBytes, data / 2);
        prg.BinNumToBuf(buf, 4 + send.countBytes, 2, send.ended ? 1 : 0);
        send.sent += data;
        ++blkNo;
        blkLen = off;
        return true;
    } catch (const std::exception& e) {
        prg.RefuseSend(&rows, e);
        blkLen = 0;
        return false;
    }
}

int Sharp750FuncKeyLength(int keyNumber) {
    const TKeyRange* r = FindFuncKeyRun(kKeyRanges, keyNumber);
    return r ? r->length : 0;
}

int Sharp750FuncKeyStart(int keyNumber) {
    return FuncKeyStart(keyNumber, Sharp750FuncKeyLength);
}

// None also answers for keys 23 and 24, which do have two option characters, so it does not mean
// an empty key.
TSharp750FuncKeyKind Sharp750FuncKeyKind(int keyNumber) {
    const TKeyRange* r = FindFuncKeyRun(kKeyRanges, keyNumber);
    return r ? r->kind : K::None;
}

TTableDef tEcrPrgSharp750FuncKeys::TableDefinition() const {
    return SharpFuncKeysTable(kSharp750FuncKeyOptionsSize);
}

void tEcrPrgSharp750FuncKeys::InitTable(TTable& table) {
    InitSharpFuncKeyRows(table, kSharp750FuncKeyCount, kSharp750FuncKeyOptionsSize);
}

// Leaves send_.charIndex alone; SendFuncKeyBlock does its own stepping and does not call this.
void tEcrPrgSharp750FuncKeys::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    buf[static_cast<size_t>(off)] = SharpFuncKeyOptionChar(dataSet, send_.charIndex, send_.key);
    ++off;
}

void tEcrPrgSharp750FuncKeys::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    const auto header = [this](tEcrBuf& b) { return WriteHeaderBlock(b); };
    if (!SendFuncKeyBlock(send_, *this, header, buf, blkNo, blkLen, dataSet))
        AbortSend();
}

void tEcrPrgSharp750FuncKeys::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadReceivedHeader(buf, BlkLen);
        work_.assign(kWorkBufferSize, '\0');
        readPos_ = 0;
    }
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    if (BlkCnt != 2 && BlkCnt != 3)
        return;
    // Makes room for the copy when block 1 has not prepared the buffer.
    if (work_.size() != static_cast<size_t>(kWorkBufferSize))
        work_.assign(kWorkBufferSize, '\0');
    constexpr int kFirst = 10;
    // Block 3 lands directly behind block 2, so a key split between them is read whole.
    const int at = BlkCnt == 2 ? 0 : kBlockData;
    std::copy_n(buf.begin() + kFirst, kBlockData, work_.begin() + at);
    if (BlkCnt != 3)
        return;
    readPos_ = 0;
    for (int i = 0; i < kSharp750FuncKeyCount; ++i) {
        ProcessMessages();
        dataSet.Append();
        int off = readPos_;
        BufToRec(dataSet, buf, i, off);
        dataSet.Post();
    }
    work_.clear();
    work_.shrink_to_fit();
}

// Reads from work_ at readPos_, not from the block at the incoming off, so calls must run from
// index 0 upwards: key 1 takes characters 0 to 15 and key 2 starts at 16.
void tEcrPrgSharp750FuncKeys::BufToRec(TDataSet& dataSet, const tEcrBuf&, int index, int& off) {
    const int keyNumber = index + 1;
    const int length = Sharp750FuncKeyLength(keyNumber);
    SetSharpFuncKeyRow(dataSet, keyNumber, work_, readPos_, length, kSharp750FuncKeyOptionsSize, '\0');
    readPos_ += length;
    off = readPos_;
}

} // namespace ecr
