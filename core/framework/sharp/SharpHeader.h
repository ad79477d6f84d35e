#pragma once
#include "core/framework/sharp/RecordLayout.h"

#include <cstdint>

namespace ecr {

// The file header of a Sharp table or report: what the register's
// file-allocation table says of one file. Widths are in characters (twice the
// register's byte counts).
struct TSharpFileHeader {
    std::int16_t FileNumber = 0;
    std::int16_t TableNumber = 0;
    std::int16_t Records = 0;
    std::int16_t FirstBlock = 0;
    std::int16_t MaxBlock = 0;
    TFieldWidths FieldWidth{};
};

// Characters a received header block (or file-allocation block) must hold: its
// last width ends at 26 + 2 * 48.
constexpr int kReceivedHeaderChars = 26 + 2 * 48;

// Decodes a received header block of `blockLen` characters: file number at 8,
// table number at 10, record count at 12 (4), first block at 22, last block at
// 24 and the byte width of field k at 26 + 2k (stored doubled). A block too
// short to hold them is refused with ERecMismatch before anything is read; a
// value outside 16 bits signed is ERangeError. `header` changes only on success.
void DecodeReceivedHeader(const tEcrBuf& buf, int blockLen, TSharpFileHeader& header,
                          const TImageCodecs& codecs = ReportImageCodecs());

// Programs with a code of 0xC0 and above live in the register's RAM.
constexpr int kFirstRamPrgCode = 0xC0;
inline bool IsRamPrgCode(int prgCode) {
    return prgCode >= kFirstRamPrgCode;
}

// The header of a download of program `prgCode`: a file program keeps the
// table's values with first and last block 1; a RAM program has every value 0
// but the table number, which is the program code.
TSharpFileHeader DownloadHeader(int prgCode, const TSharpFileHeader& table);

// Writes the "/HDR1/" block that opens a download: `headerBytes` characters of
// "0", then "/HDR1/", the file program's code at 6 (0 for RAM), the table
// number at 8, the record count at 10 (4), first and last block at 20 and 22,
// the byte widths of the first `widthCount` fields from 24 and, with
// `extraWidth20`, the byte width of field 20 at 64. Answers the block's length.
// A header too short for its fields, or a value too wide for its place, is ERangeError.
int WriteHdr1Block(tEcrBuf& buf, int headerBytes, int prgCode, const TSharpFileHeader& header,
                   int widthCount = 7, bool extraWidth20 = false,
                   const TImageCodecs& codecs = ProgramImageCodecs());

} // namespace ecr
