/*
 * Packs table rows into the blocks a Sharp 550 takes and turns received blocks back into rows. A
 * send is a series of BufFromTbl calls: the first rewinds the table and writes the header, later
 * ones resume at the table's cursor and fill one data block each, and a length of 0 ends it. A
 * receive must start with the header block, because the field widths it leaves in the object can
 * decide the record size used to split later blocks.
 */
#include "models/sharp550/EcrPrgSharp550.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/EcrSharp.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ecr {

tEcrPrgSharp550::tEcrPrgSharp550() = default;
tEcrPrgSharp550::~tEcrPrgSharp550() = default;

std::string tEcrPrgSharp550::GetPrgRjeCode() const {
    return Spec() ? Spec()->rjeCode : tEcrPrgSharp::GetPrgRjeCode();
}
std::string tEcrPrgSharp550::TableName() const {
    return Spec() && *Spec()->tableName ? Spec()->tableName : tEcrPrgSharp::TableName();
}

// Whole records only: a 60-character record gives 242 / 60 = 4. The test for 0 also keeps the
// division from failing while the size is unknown.
int tEcrPrgSharp550::MaxRecsInBlk() const {
    const int size = PrgRecSize();
    return size > 0 ? kDataArea / size : 0;
}

int tEcrPrgSharp550::WidthSum(int first, int last) const {
    int sum = 0;
    for (int i = first; i <= last; ++i)
        sum += FieldWidth[static_cast<std::size_t>(i)];
    return sum;
}

// ---- headers ----------------------------------------------------------------

void tEcrPrgSharp550::WriteHeader(tEcrBuf& buf) {
    // The fill supplies positions 14 to 19, which no value below writes.
    std::fill(buf.begin(), buf.begin() + kHeaderLen, '0');
    PutChars(buf, 0, "/HDR1/");
    BinNumToBuf(buf, 6, 2, FileNumber);
    BinNumToBuf(buf, 8, 2, TableNumber);
    BinNumToBuf(buf, 10, 4, Records);
    BinNumToBuf(buf, 20, 2, FirstBlock);
    BinNumToBuf(buf, 22, 2, MaxBlock);
    // Widths are kept in characters but sent halved, so 16 goes out as 8. Sixteen slots of two
    // characters from position 24 end exactly at 56, the header length.
    for (int i = 0; i < kWidthSlots; ++i)
        BinNumToBuf(buf, 24 + 2 * i, 2, FieldWidth[static_cast<std::size_t>(i)] / 2);
}

int tEcrPrgSharp550::WriteFileHeader(tEcrBuf& buf) {
    if (!fileAllocPrg_) {
        if (const tEcr* model = Owner()) {
            const auto* sharp = dynamic_cast<const tEcrSharp*>(model);
            fileAllocPrg_ = model->FindPrgByClass(sharp ? sharp->GetFileAllocPrgName()
                                                        : std::string("tEcrPrgSharpFileAlloc"));
            // When this program is itself the file-allocation one, Locate could move the cursor of
            // the table being sent, so the lookup is dropped and the header keeps the values
            // already held.
            if (fileAllocPrg_ == this)
                fileAllocPrg_ = nullptr;
            if (fileAllocPrg_)
                fileAllocTable_ = &fileAllocPrg_->OpenPrgTable();
        }
    }
    // Without a matching row the numbers and widths stay as they were. With one, only slots 0 to 7
    // are replaced; 8 to 15 keep their values.
    if (fileAllocTable_ && fileAllocTable_->Locate("File Number", {static_cast<int>(PrgCode())})) {
        auto shortOf = [this](const char* name) {
            return static_cast<std::int16_t>(fileAllocTable_->FieldByName(name).AsInteger());
        };
        FileNumber = shortOf("File Number");
        TableNumber = shortOf("Table Number");
        Records = shortOf("Records");
        for (int k = 0; k < 8; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "Field %02d", k);
            FieldWidth[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(2 * shortOf(name));
        }
    }
    // The file-allocation row's block range is not sent: a download is always blocks 1 to 1.
    FirstBlock = 1;
    MaxBlock = 1;
    WriteHeader(buf);
    return kHeaderLen;
}

int tEcrPrgSharp550::WriteRamFileHeader(tEcrBuf& buf) {
    FileNumber = 0;
    TableNumber = PrgCode();
    Records = 0;
    FirstBlock = 0;
    MaxBlock = 0;
    for (int i = 0; i < kWidthSlots; ++i)
        FieldWidth[static_cast<std::size_t>(i)] = 0;
    WriteHeader(buf);
    return kHeaderLen;
}

void tEcrPrgSharp550::ReadFileHeader(const tEcrBuf& buf) {
    // Each offset is two more than in WriteHeader, because a received block has two characters
    // ahead of the header text.
    auto at = [&](int off, int len) { return static_cast<std::int16_t>(BinNumFromBuf(buf, off, len)); };
    FileNumber = at(8, 2);
    TableNumber = at(10, 2);
    Records = at(12, 4);
    FirstBlock = at(22, 2);
    MaxBlock = at(24, 2);
    for (int i = 0; i < kWidthSlots; ++i)
        FieldWidth[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(2 * at(26 + 2 * i, 2));
    SetWidthsKnown(true);
}

// ---- send -------------------------------------------------------------------

void tEcrPrgSharp550::WriteBlockPrefix(tEcrBuf& buf, int blkNo, int records, bool last) {
    const int recSize = PrgRecSize();
    if (!IsRamPrg()) {
        BinNumToBuf(buf, 0, 4, 0);
        BinNumToBuf(buf, 4, 2, records);
    } else {
        // The offset takes every earlier block as full. With 60-character records, 4 to a block,
        // block 2 starts at byte 4 * 1 * 60 / 2 = 120, and 3 records in it count as 90 bytes.
        BinNumToBuf(buf, 0, 4, static_cast<int64_t>(MaxRecsInBlk()) * (blkNo - 1) * recSize / 2);
        BinNumToBuf(buf, 4, 2, records * recSize / 2);
    }
    BinNumToBuf(buf, 6, 2, last ? 1 : 0);
}

void tEcrPrgSharp550::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    Sending = true;
    if (blkNo == GetFirstBlkNo() - 1)
        dataSet.First();
    if (dataSet.Eof()) {
        blkLen = 0; // an empty table sends nothing, not even a header
        return;
    }
    if (blkNo == 0)
        blkLen = IsRamPrg() ? WriteRamFileHeader(buf) : WriteFileHeader(buf);
    if (blkNo < GetFirstBlkNo()) {
        ++blkNo;
        return;
    }
    FillDataBlock(buf, blkNo, blkLen, dataSet, nullptr);
}

void tEcrPrgSharp550::FillDataBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet,
                                    TRowFilter chosen) {
    sendBlkNo_ = blkNo;
    try {
        const int recSize = PrgRecSize();
        const int maxRecs = MaxRecsInBlk();
        // A table whose record size is unknown (no file-allocation row) is refused
        // rather than sent as blocks of nothing.
        if (recSize <= 0 || maxRecs <= 0)
            throw EConvertError("The record size of " + PrgName() + " is not known");
        const int real = RealRecSize();
        int k = 0;
        while (!dataSet.Eof() && k < maxRecs) {
            if (chosen && !chosen(*this, dataSet)) {
                dataSet.Next();
                continue;
            }
            int off = 8 + k * recSize;
            EncodeSendRecord(buf, dataSet, k, off);
            ++k;
            // Where several records make a row, the cursor moves only when the running record
            // count completes one. With 3 per row and 4 per block, block 1 moves on after its
            // third record and block 2 after its second (4 + 2 = 6), so a row can span two blocks.
            if (KeepRecsTogether() || real <= 0 || (maxRecs * (blkNo - 1) + k) % real == 0)
                dataSet.Next();
        }
        if (RefuseRestOfSend(dataSet, [&](TDataSet& row) { return !chosen || chosen(*this, row); })) {
            blkLen = 0;
            return;
        }
        WriteBlockPrefix(buf, blkNo, k, dataSet.Eof());
        ++blkNo;
        blkLen = 8 + k * recSize;
    } catch (const std::exception& e) {
        RefuseSend(&dataSet, e);
        blkLen = 0;
    }
}

// ---- receive ----------------------------------------------------------------

void tEcrPrgSharp550::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    Sending = false;
    if (BlkCnt == 1) {
        ReadFileHeader(buf);
        return;
    }
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int n = RecsInThisBlock(BlkLen - kBlkAdnlBytes, PrgRecSize(), MaxRecsInBlk());
    for (int k = 0; k < n; ++k) {
        dataSet.Append();
        try {
            int off = 10 + k * PrgRecSize();
            BufToRec(dataSet, buf, k, off);
            dataSet.Post(); // a row the codec dropped again is no longer pending
        } catch (...) {
            // The codec may have dropped the row before failing, so Cancel runs only while an edit
            // is pending. Rows posted earlier stay.
            if (dataSet.State() == dsInsert || dataSet.State() == dsEdit)
                dataSet.Cancel();
            throw;
        }
    }
}

std::unique_ptr<TTable> tEcrPrgSharp550::OpenCursor(tEcrPrg& prg) {
    try {
        prg.OpenPrgTable(); // makes the file when it is missing
        auto t = std::make_unique<TTable>();
        t->SetDatabaseName(prg.DataBaseName());
        t->SetTableType(prg.TableType());
        t->SetTableName(prg.PrgTableFileName());
        t->Open();
        return t;
    } catch (const std::exception&) {
        return nullptr;
    }
}

TDateTime Sharp550MinuteStamp(TDateTime now, int minutes) {
    // The small addend keeps a time such as 10:15, held as slightly less than 615 minutes, from
    // being cut to 10:14.
    const auto total = static_cast<long long>(std::floor(now * 24 * 60 + 1e-6)) + minutes;
    // Rounds down for negative totals too, so the minute of the day stays within 0 to 1439: a
    // total of -80 gives day -1 and minute 1360, which is 22:40.
    const long long days = total >= 0 ? total / 1440 : -((-total + 1439) / 1440);
    const int m = static_cast<int>(total - days * 1440);
    return static_cast<double>(days) + EncodeTime(m / 60, m % 60, 0, 0);
}

} // namespace ecr
