/*
 * Supplies what the reports of this model share: reading the header block, counting and numbering
 * the records of data blocks, and naming the register selection and the Z counter for the row of
 * all polls. The header has to be read before records are decoded by width, since it fills both
 * width arrays. The register selection lives as single bits in NumOpts, and the marking, testing
 * and text methods all work on those bits.
 */
#include "models/sharp600/EcrRptSharp600.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "platform/db/Table.h"

namespace ecr {

// Without the subtraction the frame would count as record data: a block of 213 characters holds
// 200 of records.
int tEcrRptSharp600::RecsInThisBlock(int bytes, int recSize, int maxRecs) {
    return tEcrRptSharp::RecsInThisBlock(bytes - kBlockOverhead, recSize, maxRecs);
}

std::string tEcrRptSharp600::StrFromBuf(const tEcrBuf& buf, int off, int len) {
    std::string text = tEcrRptSharp::StrFromBuf(buf, off, len);
    for (char& c : text)
        if (c == '\xFD' || c == '\xFF')
            c = '~';
    return text;
}

void tEcrRptSharp600::ReadHeader600(const tEcrBuf& buf, int blockLen) {
    // The fixed values end at character 26, so a shorter block could not supply them all.
    if (blockLen < 26 || blockLen > kEcrBufSize)
        throw ERecMismatch("Block Size Mismatch, got: " + std::to_string(blockLen) + "\r  expecting: 26");
    auto value = [&](int off, int len) { return static_cast<std::int16_t>(BinNumFromBuf(buf, off, len)); };
    FileNumber = value(8, 2);
    TableNumber = value(10, 2);
    Records = value(12, 4);
    FirstBlock = value(22, 2);
    MaxBlock = value(24, 2);
    // The last three characters of a block are the frame's.
    const int dataEnd = blockLen - 3;
    for (int i = 0; i < kWidthCount; ++i) {
        const int off = 26 + 2 * i;
        // A width is doubled to give characters, so a stored 4 becomes 8. In a block of 49
        // characters the data ends at 46, which fills slots 0 to 9; the rest are set to 0, so no
        // width of an earlier header survives.
        const std::int16_t w = off + 2 <= dataEnd ? static_cast<std::int16_t>(2 * value(off, 2)) : 0;
        FieldWidths[static_cast<std::size_t>(i)] = w;
        // The inherited array has fewer slots, so the later widths go into FieldWidths alone.
        if (i < static_cast<int>(FieldWidth.size()))
            FieldWidth[static_cast<std::size_t>(i)] = w;
    }
}

void tEcrRptSharp600::ReadHeaderBlock(const tEcrBuf& buf, int blockLen) {
    ReadHeader600(buf, blockLen);
}

bool tEcrRptSharp600::RegisterMarked(int entry) const {
    if (entry < 0 || entry > 255)
        return false;
    // Entries count from the top bit: entry 0 is bit 63 of the first number and entry 65 is bit 62
    // of the second. The unsigned type keeps the sign bit an ordinary bit when shifting.
    const auto bits = static_cast<std::uint64_t>(NumOpts[static_cast<std::size_t>(entry / 64)]);
    return (bits >> (63 - entry % 64)) & 1u;
}

void tEcrRptSharp600::SetRegisterMarked(int entry, bool marked) {
    if (entry < 0 || entry > 255)
        return;
    auto bits = static_cast<std::uint64_t>(NumOpts[static_cast<std::size_t>(entry / 64)]);
    const std::uint64_t bit = std::uint64_t{1} << (63 - entry % 64);
    bits = marked ? bits | bit : bits & ~bit;
    NumOpts[static_cast<std::size_t>(entry / 64)] = static_cast<std::int64_t>(bits);
}

// Entries 0 and 1 replace the text while later ones add to it. Marks 3 and 5 alone give the
// numbers 2 and 4.
std::string tEcrRptSharp600::RegisterText() const {
    std::string text;
    for (int k = 0; k < 256; ++k) {
        if (!RegisterMarked(k))
            continue;
        if (k == 0)
            text = "Stand Alone Register";
        else if (k == 1)
            text = "All Registers";
        else
            text += std::to_string(k - 1) + "   ";
    }
    return text;
}

// Both PLU reports count in the same PLU counter, while departments and transactions have separate
// Z1 and Z2 counters.
std::string tEcrRptSharp600::ZCounterField() const {
    static const TZCounterRow rows[] = {
        {"Department", 0, "Department Z1"},
        {"Department", 1, "Department Z2"},
        {"Daily Net", -1, "Daily"},
        {"GLU", -1, "GLU"},
        {"PLU/UPC", -1, "PLU"},
        {"PLU/UPC By Dept", -1, "PLU"},
        {"Hourly", -1, "Hourly"},
        {"Server", -1, "Server"},
        {"Transactions", 0, "Transaction Z1"},
        {"Transactions", 1, "Transaction Z2"},
    };
    return ZCounterFieldIn(rows);
}

int tEcrRptSharp600::ZCounter() const {
    return ZCounterIn("tEcrPrgSharp600ZCounts", ZCounterField(), true);
}

int tEcrRptSharp600::PollRecordNo(int index) const {
    // The first data block has block count 2, so its first record gets number 1. With 10 records a
    // block, index 3 in block count 3 gives 10 + 3 + 1 = 14.
    return (BlkCnt - 2) * GetMaxRecsInBlk() + index + 1;
}

TAllPollsRowValues tEcrRptSharp600::AllPollsValues() {
    return RegisterPollValues(ZCounter());
}

} // namespace ecr
