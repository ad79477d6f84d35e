#include "models/sharp450/EcrPrgSharp450.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <cstdio>

namespace ecr {

int tEcrPrgSharp450::MaxRecsInBlk() const {
    const int size = PrgRecSize();
    return size > 0 ? 1000 / size : 0;
}

void tEcrPrgSharp450::LoadFileHeader() {
    const tEcrSharp& model = SharpOwner(*this);
    if (!fileAlloc_)
        fileAlloc_ = model.FindPrgByClass(model.GetFileAllocPrgName());
    FieldWidth.fill(0);
    if (fileAlloc_ && fileAlloc_ != this) {
        // Another user of the same table may have closed it since the last header.
        TTable& t = fileAlloc_->OpenPrgTable();
        if (t.Locate("File Number", {static_cast<int>(PrgCode())})) {
            auto shortOf = [&](const char* name) {
                return static_cast<std::int16_t>(t.FieldByName(name).AsInteger());
            };
            FileNumber = shortOf("File Number");
            TableNumber = shortOf("Table Number");
            Records = shortOf("Records");
            FirstBlock = shortOf("First Block");
            MaxBlock = shortOf("Max Block");
            for (int k = 0; k < kHeaderWidths; ++k) {
                char name[16];
                std::snprintf(name, sizeof name, "Field %02d", k);
                FieldWidth[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(2 * shortOf(name));
            }
        }
    }
    FirstBlock = 1;
    MaxBlock = 1;
}

int tEcrPrgSharp450::WriteHeaderBlock(tEcrBuf& buf) {
    if (IsRamPrg()) {
        TSharpFileHeader& header = *this;
        header = TSharpFileHeader{};
        TableNumber = PrgCode();
    } else {
        LoadFileHeader();
    }
    return WriteHdr1Block(buf, kHeaderChars, PrgCode(), *this, kHeaderWidths, false, Codecs());
}

void tEcrPrgSharp450::ReadHeaderBlock(const tEcrBuf& buf, int blockLen) {
    constexpr int kNeeded = 26 + 2 * kHeaderWidths;
    if (blockLen < kNeeded || blockLen > kEcrBufSize)
        throw ERecMismatch("Header block too short, got: " + std::to_string(blockLen) +
                           "\r  expecting: " + std::to_string(kNeeded));
    auto shortAt = [&](int off, int len) { return static_cast<std::int16_t>(BinNumFromBuf(buf, off, len)); };
    TSharpFileHeader h;
    h.FileNumber = shortAt(8, 2);
    h.TableNumber = shortAt(10, 2);
    h.Records = shortAt(12, 4);
    h.FirstBlock = shortAt(22, 2);
    h.MaxBlock = shortAt(24, 2);
    for (int k = 0; k < kHeaderWidths; ++k)
        h.FieldWidth[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(2 * shortAt(26 + 2 * k, 2));
    static_cast<TSharpFileHeader&>(*this) = h;
}

bool tEcrPrgSharp450::AdvanceToData(int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (GetFirstBlkNo() - 1 > blkNo) {
        ++blkNo;
        return false;
    }
    if (blkNo == GetFirstBlkNo() - 1)
        dataSet.First();
    if (dataSet.Eof()) {
        blkLen = 0;
        return false;
    }
    return true;
}

int tEcrPrgSharp450::FinishDataBlock(tEcrBuf& buf, int blkNo, int records, bool last) {
    const int extra = ExtraBytes();
    const int recSize = PrgRecSize();
    if (!IsRamPrg()) {
        BinNumToBuf(buf, 0, 4, 0);
        BinNumToBuf(buf, 4, 2, records);
    } else {
        const int64_t offset = static_cast<int64_t>(MaxRecsInBlk()) * (blkNo - 2) * recSize / 2;
        BinNumToBuf(buf, 0, 4, offset);
        BinNumToBuf(buf, 4, extra + 2, static_cast<int64_t>(records) * recSize / 2);
    }
    BinNumToBuf(buf, extra + 6, 2, last ? 1 : 0);
    return DataHeaderChars() + records * recSize;
}

void tEcrPrgSharp450::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo == 0)
        blkLen = WriteHeaderBlock(buf);
    if (!AdvanceToData(blkNo, blkLen, dataSet))
        return;
    const int recSize = PrgRecSize();
    const int most = MaxRecsInBlk();
    try {
        const int start = DataHeaderChars();
        buf.fill('0');
        int k = 0;
        while (!dataSet.Eof() && k < most) {
            int off = start + k * recSize;
            BufFromRec(buf, dataSet, k, off);
            ++k;
            dataSet.Next();
        }
        ++blkNo;
        blkLen = FinishDataBlock(buf, blkNo, k, dataSet.Eof());
    } catch (const std::exception&) {
        ShowMessage(kSharp450ConvertAbortMessage);
        AbortSend();
        blkLen = 0;
    }
}

void tEcrPrgSharp450::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadHeaderBlock(buf, BlkLen);
        return;
    }
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int extra = ExtraBytes();
    const int recSize = PrgRecSize();
    const int n = tEcrFnct::RecsInThisBlock(BlkLen - kReceivedOverhead - extra, recSize, MaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        dataSet.Append();
        try {
            int off = 10 + extra + i * recSize;
            BufToRec(dataSet, buf, i, off);
            dataSet.Post();
        } catch (...) {
            dataSet.Cancel();
            throw;
        }
    }
}

} // namespace ecr
