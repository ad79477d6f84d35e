#include "models/sharp770/EcrPrgSharp770.h"

#include "core/framework/BlockRecords.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cstdio>

namespace ecr {

tEcrPrgSharp770::tEcrPrgSharp770() {
    Opts[9] = 0; // no receive pattern code
}

int tEcrPrgSharp770::SendCapacity() const {
    const int recSize = PrgRecSize();
    const int n = recSize > 0 ? kDataArea / recSize : 0;
    return std::min(n, MaxRecsInBlk());
}

int tEcrPrgSharp770::RecsInThisBlock(int bytes, int recSize, int maxRecs) {
    return tEcrPrgSharp::RecsInThisBlock(bytes - kReceivedOverhead - ExtraBytes(), recSize, maxRecs);
}

void tEcrPrgSharp770::FillHeader770() {
    if (IsRamPrg()) {
        TSharpFileHeader& header = *this;
        header = DownloadHeader(PrgCode(), header);
        return;
    }
    const tEcrSharp& model = SharpOwner(*this);
    tEcrPrg* fileAlloc = model.FindPrgByClass(model.GetFileAllocPrgName());
    if (fileAlloc && fileAlloc != this) {
        TTable& t = fileAlloc->OpenPrgTable();
        if (t.Locate("File Number", {static_cast<int>(PrgCode())})) {
            auto shortOf = [&](const char* name) {
                return static_cast<std::int16_t>(t.FieldByName(name).AsInteger());
            };
            FileNumber = shortOf("File Number");
            TableNumber = shortOf("Table Number");
            Records = shortOf("Records");
            FieldWidth.fill(0);
            for (int k = 0; k < 7; ++k) {
                char name[16];
                std::snprintf(name, sizeof name, "Field %02d", k);
                FieldWidth[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(2 * shortOf(name));
            }
        }
    }
    FirstBlock = 1;
    MaxBlock = 1;
}

int tEcrPrgSharp770::WriteHeaderBlock(tEcrBuf& buf) {
    FillHeader770();
    return WriteHdr1Block(buf, SharpOwner(*this).GetNumOfHeaderBytes(), PrgCode(), *this, 7,
                          !IsRamPrg() && HasExtraFieldWidth(), Codecs());
}

void tEcrPrgSharp770::WriteDataBlockHead(tEcrBuf& buf, int blkNo, int records, bool last) {
    const int recSize = PrgRecSize();
    if (!IsRamPrg()) {
        BinNumToBuf(buf, 0, 4, 0);
        BinNumToBuf(buf, 4, 2, records);
        BinNumToBuf(buf, 6, 2, last ? 1 : 0);
        return;
    }
    const long long offset = static_cast<long long>(blkNo - 2) * MaxRecsInBlk() * recSize / 2;
    BinNumToBuf(buf, 0, 4, offset);
    BinNumToBuf(buf, 4, 4, records * recSize / 2);
    BinNumToBuf(buf, 8, 2, last ? 1 : 0);
}

void tEcrPrgSharp770::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo == 0)
        blkLen = WriteHeaderBlock(buf);
    if (blkNo < GetFirstBlkNo() - 1) {
        ++blkNo;
        return;
    }
    if (blkNo == GetFirstBlkNo() - 1)
        dataSet.First();
    if (dataSet.Eof()) {
        blkLen = 0;
        return;
    }
    const int recSize = PrgRecSize();
    const int start = SendRecordsStart();
    // A record too long for the data area travels alone, so a block never runs past the buffer.
    const int capacity = std::max(1, SendCapacity());
    try {
        int k = 0;
        do {
            int off = start + k * recSize;
            BufFromRec(buf, dataSet, k, off);
            ++k;
            dataSet.Next();
        } while (!dataSet.Eof() && k < capacity);
        ++blkNo;
        WriteDataBlockHead(buf, blkNo, k, dataSet.Eof());
        blkLen = start + k * recSize;
    } catch (const std::exception&) {
        ShowMessage(kSharp770ConvertAbort);
        AbortSend();
        blkLen = 0;
    }
}

void tEcrPrgSharp770::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1)
        ReadReceivedHeader(buf, BlkLen);
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    AppendBlockRecords(*this, dataSet, buf, ReceivedRecordsStart());
}

void tEcrPrgSharp770::InitTable(TTable& table) {
    const int32_t keptLen = BlkLen;
    BlkCnt = GetFirstBlkNo(); // no header is read
    const int total = GetDfltNumRecs();
    TDatabase& db = table.Database();
    const bool ownTransaction = !db.InTransaction();
    if (ownTransaction)
        db.StartTransaction();
    try {
        tEcrBuf buf{};
        for (int made = 0; made < total;) {
            const int recSize = PrgRecSize();
            const int n = std::min(MaxRecsInBlk(), total - made);
            if (recSize <= 0 || n <= 0)
                break; // nothing to decode
            BlkLen = n * recSize + GetBlkAdnlBytes() + kReceivedOverhead + ExtraBytes();
            std::fill(buf.begin(), buf.begin() + std::min<int>(BlkLen, kEcrBufSize), '0');
            BufToTbl(table, buf);
            ++BlkCnt;
            made += n;
        }
        if (ownTransaction)
            db.Commit();
    } catch (...) {
        if (ownTransaction)
            db.Rollback();
        BlkLen = keptLen;
        throw;
    }
    BlkLen = keptLen;
}

} // namespace ecr
