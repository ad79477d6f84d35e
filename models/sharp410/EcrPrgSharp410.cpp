/*
 * Moves table rows to and from the blocks of the Sharp 410 protocol. BufFromTbl sends through
 * callbacks that write the header and give the block capacity; BufToTbl takes block 1 as the
 * header and appends rows from the later ones. Both directions share the header fields, above all
 * FieldWidth: where the record size is the sum of the widths, the header step must have set them
 * before records are counted or placed.
 */
#include "models/sharp410/EcrPrgSharp410.h"

#include "core/framework/sharp/EcrSharp.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"

#include <algorithm>

namespace ecr {

int tEcrPrgSharp410::WidthSum() const {
    int sum = 0;
    for (int k = 0; k < kWidthSlots; ++k)
        sum += FieldWidth[static_cast<std::size_t>(k)];
    return static_cast<std::int16_t>(sum);
}

int tEcrPrgSharp410::GetPrgRecSize() const {
    if (Spec() && Spec()->recSize == TSharp410PrgSpec::kRecSizeByWidths)
        return WidthSum();
    return TSharpCataloguedPrg::GetPrgRecSize();
}

int tEcrPrgSharp410::MaxRecsInBlk() const {
    const int size = PrgRecSize();
    if (size <= 0)
        return 0;
    // Whole records only: 1000 characters at 64 a record give 15, and the last 40 stay unused.
    return (Spec() ? Spec()->blockChars : 1000) / size;
}

void tEcrPrgSharp410::SetFieldWidths() {
    for (int k = 0; k < kWidthSlots; ++k)
        FieldWidth[static_cast<std::size_t>(k)] = 0;
    Records = 0;
    if (Spec() && !IsRamPrg())
        for (int k = 0; k < kWidthSlots; ++k)
            FieldWidth[static_cast<std::size_t>(k)] = Spec()->widths[static_cast<std::size_t>(k)];
}

void tEcrPrgSharp410::StrToBuf(tEcrBuf& buf, int off, int len, const std::string& value) {
    // `len` counts buffer characters, two for each text character: a field of 24 holds 12, so
    // "COLA" gets eight blanks.
    const std::size_t chars = static_cast<std::size_t>(std::max(len, 0) / 2);
    if (!PadsTextWithBlanks() || value.size() >= chars) {
        tEcrPrgSharp::StrToBuf(buf, off, len, value);
        return;
    }
    std::string padded = value;
    padded.resize(chars, ' ');
    tEcrPrgSharp::StrToBuf(buf, off, len, padded);
}

int tEcrPrgSharp410::WriteFileHeader(tEcrBuf& buf) {
    SetFieldWidths();
    FirstBlock = 1;
    MaxBlock = 1;
    // A copy, so clearing the table number for the header leaves the program's own TableNumber
    // alone.
    TSharpFileHeader header = *this;
    header.TableNumber = 0; // a file program's header names no table
    return WriteHdr1Block(buf, kHeaderChars, PrgCode(), header, kWidthSlots, false, Codecs());
}

int tEcrPrgSharp410::WriteRamFileHeader(tEcrBuf& buf) {
    // A reference, unlike in WriteFileHeader: the program's own widths, counts and block numbers
    // are reset, and TableNumber keeps the program code afterwards.
    TSharpFileHeader& header = *this;
    header = TSharpFileHeader{};
    header.TableNumber = static_cast<std::int16_t>(PrgCode());
    return WriteHdr1Block(buf, kHeaderChars, PrgCode(), header, 11, false, Codecs());
}

void tEcrPrgSharp410::ReadFileHeader(const tEcrBuf& buf, int blockLen) {
    constexpr int kNeeded = 26 + 2 * kWidthSlots;
    if (blockLen < kNeeded || blockLen > kEcrBufSize)
        throw ERecMismatch("Header block too short, got: " + std::to_string(blockLen) +
                           "\r  expecting: " + std::to_string(kNeeded));
    auto shortAt = [&](int off, int len) { return static_cast<std::int16_t>(BinNumFromBuf(buf, off, len)); };
    FileNumber = shortAt(8, 2);
    TableNumber = shortAt(10, 2);
    Records = shortAt(12, 4);
    FirstBlock = shortAt(22, 2);
    MaxBlock = shortAt(24, 2);
    // The header gives widths in bytes, while the buffer uses two characters a byte: a received 12
    // is kept as 24.
    for (int k = 0; k < kWidthSlots; ++k)
        FieldWidth[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(2 * shortAt(26 + 2 * k, 2));
}

void tEcrPrgSharp410::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    SharpOwner(*this); // a table of no Sharp model cannot be sent
    SendTableBlock(
        buf, blkNo, blkLen, dataSet,
        {.writeHeader =
             [this](tEcrBuf& b) { return IsRamPrg() ? WriteRamFileHeader(b) : WriteFileHeader(b); },
         // A record longer than a block still travels, one a block.
         .capacity = [this] { return std::max(MaxRecsInBlk(), 1); },
         .head = kSendHead,
         .clearBuffer = true});
}

void tEcrPrgSharp410::WriteDataBlockHeader(tEcrBuf& buf, int blkNo, int n, bool last) {
    WriteSendBlockHead(buf, blkNo, n, last, kSendHead);
}

int tEcrPrgSharp410::UploadPosition(int index) const {
    // Block 2 is the first with data. At 15 records a block, index 0 of block 3 is position 15 * 1
    // + 0 + 1 = 16.
    return MaxRecsInBlk() * (BlkCnt - 2) + index + 1;
}

void tEcrPrgSharp410::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadFileHeader(buf, BlkLen);
        return;
    }
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int extra = ExtraBytes();
    const int recSize = PrgRecSize();
    // The overhead is the 10 characters before the records and the 3 after; a file program's block
    // of 205 leaves 192 for records.
    const int n = RecsInThisBlock(BlkLen - kReceivedOverhead - extra, recSize, MaxRecsInBlk());
    const int start = 10 + extra;
    for (int i = 0; i < n; ++i) {
        dataSet.Append();
        // Worked out afresh from `i`, so each record starts at its own place however far the last
        // one was read.
        int off = start + i * recSize;
        BufToRec(dataSet, buf, i, off);
        dataSet.Post();
    }
}

TDateTime Sharp410ReceiveStamp(TDateTime now) {
    DateParts p = DecodeDateTime(now);
    int minutes = p.hour * 60 + p.minute - 1;
    TDateTime day = EncodeDate(p.year, p.month, p.day);
    // Just after midnight the minute before belongs to yesterday: 00:00:40 gives -1, which becomes
    // 1439, or 23:59 of the previous day.
    if (minutes < 0) {
        minutes += 24 * 60;
        day -= 1;
    }
    return day + EncodeTime(minutes / 60, minutes % 60, 0, 0);
}

void StampSharp410Receive(TDataSet& dataSet) {
    // Taken once, so both fields hold the same time even if the minute changes in between.
    const TDateTime stamp = Sharp410ReceiveStamp(Now());
    dataSet.FieldByName("DtModified").SetAsDateTime(stamp);
    dataSet.FieldByName("DtAdded").SetAsDateTime(stamp);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
}

} // namespace ecr
