#pragma once
#include "core/framework/sharp/EcrRptSharp.h"

#include <array>
#include <cstdint>
#include <string>

namespace ecr {

// The base of every Sharp 600 report (the 700's report base is built the same
// way): a header block describes up to 80 field widths, 13 characters of a
// data block are not records, both 0xFD and 0xFF read as "~", and the poll's
// row of all polls carries the Z counter from the model's Z-counter table and
// the registers chosen in the option dialog (256 marks in NumOpts[0..3]).
class tEcrRptSharp600 : public tEcrRptSharp {
public:
    static constexpr int kWidthCount = 80;
    // Characters of a received data block that are not records: 10 before, 3 after.
    static constexpr int kBlockOverhead = 13;

    // Width in characters of each field of the register file, from the header
    // block; slots 0 to 47 are also the layouts' FieldWidth.
    std::array<std::int16_t, kWidthCount> FieldWidths{};

    int RecsInThisBlock(int bytes, int recSize, int maxRecs) override;
    std::string StrFromBuf(const tEcrBuf& buf, int off, int len) override;
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp600"; }

    // The base values, then "Z Counter", "Misc Data 1" to "Misc Data 3" and, for a
    // transaction report polled from more than the stand-alone register, "Misc Info 2" -13.
    TAllPollsRowValues AllPollsValues() override;

    // Reads a header block of `blockLen` characters: the file values and the
    // 80 widths (a width the block's data does not reach reads 0).
    void ReadHeader600(const tEcrBuf& buf, int blockLen);

    // Whether entry k (0 stand-alone, 1 all registers, 2.. satellite k - 1) of
    // the register selection is marked: bit 63 - (k mod 64) of NumOpts[k div 64].
    bool RegisterMarked(int entry) const;
    void SetRegisterMarked(int entry, bool marked);
    // "Stand Alone Register", "All Registers" or the marked satellites' numbers,
    // each followed by three blanks.
    std::string RegisterText() const override;
    // The field of the Z-counter table this report counts in; empty for none.
    std::string ZCounterField() const;
    // The Z counter of a reset: the model's count plus 1; 0 for a read or without the table.
    int ZCounter() const;
    // Whether the poll is a stand-alone one by Opts[7] (0 or odd).
    bool StandAlonePoll() const { return StandAlone(); }
    // The running number (from 1) of record `index` of the current data block.
    int PollRecordNo(int index) const;

protected:
    // Header blocks carry the 80 widths: ReadHeader600.
    void ReadHeaderBlock(const tEcrBuf& buf, int blockLen) override;
};

} // namespace ecr
