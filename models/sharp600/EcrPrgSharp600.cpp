/*
 * Carries a table's records to and from the register's character blocks, behind a header block of
 * file values and field widths. On a send, SendTableBlock is handed WriteHeaderBlock, which fills
 * the width slots from the file-allocation row; on a receive, BufToTbl takes them from the
 * register's header through ReadHeaderBlock. Both keep the widths in slots_, and a record's size
 * can depend on them, so the header has to be handled before the data. InitTable fills a new table
 * by running blocks of "0" through the same receive path.
 */
#include "models/sharp600/EcrPrgSharp600.h"

#include "core/framework/sharp/EcrSharp.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace ecr {

namespace {

constexpr int kFileSlots = 80; // "Field 00" .. "Field 79"

} // namespace

std::string Sharp600WidthField(int slot) {
    char name[16];
    std::snprintf(name, sizeof name, "Field %02d", slot);
    return name;
}

tEcrPrgSharp600::tEcrPrgSharp600() {
    Opts[9] = 0; // no receive pattern code
}

// A slot outside 0 to 80 throws from at() before anything is changed. Slots that FieldWidth also
// has are copied there, so that the layouts and slots_ agree.
void tEcrPrgSharp600::SetWidthSlot(int slot, std::int16_t chars) {
    slots_.at(static_cast<std::size_t>(slot)) = chars;
    if (slot < static_cast<int>(FieldWidth.size()))
        FieldWidth[static_cast<std::size_t>(slot)] = chars;
}

int tEcrPrgSharp600::RecsInThisBlock(int bytes, int recSize, int maxRecs) {
    return tEcrPrgSharp::RecsInThisBlock(bytes - kReceivedOverhead - ExtraBytes(), recSize, maxRecs);
}

int tEcrPrgSharp600::LoadFromFileAlloc() {
    if (!fileAlloc_) {
        const tEcrSharp& model = SharpOwner(*this);
        fileAlloc_ = model.FindPrgByClass(model.GetFileAllocPrgName());
        if (fileAlloc_ == this)
            fileAlloc_ = nullptr;
    }
    // Without a row the slots keep their present widths, and the answer 7 makes the header carry
    // slots 0 to 7.
    if (!fileAlloc_)
        return 7;
    TTable& t = fileAlloc_->OpenPrgTable();
    if (!t.Locate("File Number", {static_cast<int>(PrgCode())}))
        return 7;
    auto shortOf = [&](const std::string& name) {
        return static_cast<std::int16_t>(t.FieldByName(name).AsInteger());
    };
    // A pattern of twenty digits reaches slots 77 to 80. Slot 80 exists in slots_ but has no field
    // in the row, so it is refused here.
    auto load = [&](int slot) {
        if (slot >= kFileSlots)
            throw ERangeError("Width slot " + std::to_string(slot) + " has no file-allocation field");
        // The row holds half the width in characters: 16 there becomes 32 in the slot, and
        // WriteHeaderBlock halves it to 16 again.
        SetWidthSlot(slot, static_cast<std::int16_t>(2 * shortOf(Sharp600WidthField(slot))));
    };
    FileNumber = shortOf("File Number");
    TableNumber = shortOf("Table Number");
    Records = shortOf("Records");
    FirstBlock = shortOf("First Block");
    MaxBlock = shortOf("Max Block");
    const std::string pattern = GetPtrnStr();
    if (!pattern.empty()) {
        load(0);
        // Each pattern digit chooses four slots, its highest bit the first.
        for (std::size_t p = 0; p < pattern.size(); ++p) {
            const char c = pattern[p];
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                throw EConvertError("'" + pattern + "' is not a valid pattern of hexadecimal digits");
            const int digit = std::isdigit(static_cast<unsigned char>(c))
                                  ? c - '0'
                                  : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
            for (int b = 0; b < 4; ++b) {
                // For the pattern "B0", B is 1011, so slots 1, 3 and 4 are loaded and slot 2 is
                // set to 0; the digit 0 then clears slots 5 to 8. Slots past the last digit keep
                // their widths.
                const int slot = 4 * static_cast<int>(p) + 1 + b;
                if (digit & (8 >> b))
                    load(slot);
                else
                    SetWidthSlot(slot, 0);
            }
        }
        return kFileSlots - 1;
    }
    if (PrgName() == "Combo Meal Table") {
        for (int slot = 0; slot < kFileSlots; ++slot)
            load(slot);
        return kFileSlots - 1;
    }
    // Without a pattern the first eight widths are taken and the rest cleared, so no width from an
    // earlier header stays behind.
    for (int slot = 0; slot < kFileSlots; ++slot)
        if (slot < 8)
            load(slot);
        else
            SetWidthSlot(slot, 0);
    return 7;
}

int tEcrPrgSharp600::WriteHeaderBlock(tEcrBuf& buf) {
    const int length = SharpOwner(*this).GetNumOfHeaderBytes();
    if (IsRamPrg()) {
        FileNumber = 0;
        TableNumber = PrgCode();
        Records = FirstBlock = MaxBlock = 0;
        for (int slot = 0; slot < kFileSlots; ++slot)
            SetWidthSlot(slot, 0);
        std::fill(buf.begin(), buf.begin() + length, '0');
        std::copy_n("/HDR1/", 6, buf.begin());
        BinNumToBuf(buf, 8, 2, PrgCode());
        return length;
    }
    const int last = LoadFromFileAlloc();
    FirstBlock = 1;
    MaxBlock = 1;
    std::fill(buf.begin(), buf.begin() + length, '0');
    std::copy_n("/HDR1/", 6, buf.begin());
    BinNumToBuf(buf, 6, 2, PrgCode());
    BinNumToBuf(buf, 8, 2, TableNumber);
    BinNumToBuf(buf, 10, 4, Records);
    BinNumToBuf(buf, 20, 2, FirstBlock);
    BinNumToBuf(buf, 22, 2, MaxBlock);
    for (int slot = 0; slot <= last; ++slot)
        BinNumToBuf(buf, 24 + 2 * slot, 2, slots_[static_cast<std::size_t>(slot)] / 2);
    // Place 64 is where the loop would put slot 20 (24 + 2 * 20), so this matters when the loop
    // ended at slot 7.
    if (HasExtraFieldWidth())
        BinNumToBuf(buf, 64, 2, slots_[20] / 2);
    return length;
}

// LoadFromFileAlloc answers 7 both without a row and for a plain eight-slot row, so the row is
// looked for here first.
bool tEcrPrgSharp600::LoadAllocatedWidths() {
    const tEcrSharp& model = SharpOwner(*this);
    tEcrPrg* fileAlloc = model.FindPrgByClass(model.GetFileAllocPrgName());
    if (!fileAlloc || fileAlloc == this ||
        !fileAlloc->OpenPrgTable().Locate("File Number", {static_cast<int>(PrgCode())}))
        return false;
    LoadFromFileAlloc();
    return true;
}

void tEcrPrgSharp600::ReadHeaderBlock(const tEcrBuf& buf, int blockLen) {
    // The fixed part must be there; a width beyond the block's data (its last
    // three characters are the frame's) reads 0.
    if (blockLen < 26 || blockLen > kEcrBufSize)
        throw ERecMismatch("Block Size Mismatch, got: " + std::to_string(blockLen) + "\r  expecting: 26");
    // Offsets here are two higher than in WriteHeaderBlock: the file number is at 8, not 6, and
    // the widths start at 26, not 24.
    auto value = [&](int off, int len) { return static_cast<std::int16_t>(BinNumFromBuf(buf, off, len)); };
    FileNumber = value(8, 2);
    TableNumber = value(10, 2);
    Records = value(12, 4);
    FirstBlock = value(22, 2);
    MaxBlock = value(24, 2);
    // Of a block of 49 characters 46 are data, so slot 9 at 44 is the last one read and the slots
    // from 10 on become 0.
    const int dataEnd = blockLen - 3;
    for (int slot = 0; slot < kFileSlots; ++slot) {
        const int off = 26 + 2 * slot;
        SetWidthSlot(slot, off + 2 <= dataEnd ? static_cast<std::int16_t>(2 * value(off, 2)) : 0);
    }
    SetWidthsKnown(true);
}

void tEcrPrgSharp600::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    // A table without a usable capacity sends one record a block; the range
    // check refuses a record that would not fit the buffer.
    SendTableBlock(buf, blkNo, blkLen, dataSet,
                   {.writeHeader = [this](tEcrBuf& b) { return WriteHeaderBlock(b); },
                    .capacity = [this] { return RecsInSendArea(*this, kSendArea); },
                    .head = {.lengthChars = 4, .extraIn = TRamExtraIn::Neither},
                    .checkRange = true});
}

void tEcrPrgSharp600::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1)
        ReadHeaderBlock(buf, BlkLen);
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int n = RecsInThisBlock(BlkLen - GetBlkAdnlBytes(), PrgRecSize(), MaxRecsInBlk());
    const int first = 10 + ExtraBytes();
    for (int m = 0; m < n; ++m) {
        dataSet.Append();
        try {
            // Worked out anew from m, so a record's start does not depend on how far BufToRec
            // moved the offset for the one before.
            int off = first + m * PrgRecSize();
            BufToRec(dataSet, buf, m, off);
            dataSet.Post();
        } catch (...) {
            // The failed record is dropped, but the rows posted before it stay unless the caller
            // rolls back, as InitTable does.
            dataSet.Cancel();
            throw;
        }
    }
}

void tEcrPrgSharp600::InitTable(TTable& table) {
    const std::int32_t keptLen = BlkLen;
    const std::int32_t keptCnt = BlkCnt;
    const int total = GetDfltNumRecs();
    tEcrBuf buf{};
    // The blank records are written in one transaction, as every bulk write.
    TDatabase& db = table.Database();
    const bool ownTransaction = !db.InTransaction();
    if (ownTransaction)
        db.StartTransaction();
    try {
        BlkCnt = GetFirstBlkNo(); // no header is read
        const int recSize = PrgRecSize();
        const int perBlock = MaxRecsInBlk();
        for (int made = 0; recSize > 0 && perBlock > 0 && made < total;) {
            const int n = std::min(perBlock, total - made);
            // BufToTbl takes this sum apart again: with no extra or additional characters, 3
            // records of 70 give 223, and less the 13 of overhead 210 are left for records. The
            // records must fit in the blocks up to GetLastBlkNo(), since BufToTbl passes over
            // later ones.
            BlkLen = n * recSize + GetBlkAdnlBytes() + kReceivedOverhead + ExtraBytes();
            buf.fill('\0');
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
        BlkCnt = keptCnt;
        throw;
    }
    BlkLen = keptLen;
    BlkCnt = keptCnt;
}

} // namespace ecr
