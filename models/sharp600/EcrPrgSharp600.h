#pragma once
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/SharpPrgCatalogue.h"
#include "models/sharp600/Sharp600Catalogue.h"

#include <array>
#include <cstdint>
#include <string>

namespace ecr {

// The base of every Sharp 600 programming table but the file-allocation table
// (the 700 lists the same tables).
//
// Send: block 0 is the "/HDR1/" header of the owner's GetNumOfHeaderBytes
// characters (a file program's values and width slots from the model's
// file-allocation row, a RAM program's all "0" with its code as table number),
// then data blocks of at most 992 div PrgRecSize records behind their leading
// fields ("0000", the record count and the last-block mark; a RAM program: the
// byte offset, the byte count and the mark).
// Receive: block 1 is the register's header (80 width slots), each later block
// holds 10 characters (12 for a RAM program) before its records and 3 after them.
//
// The table's constants come from its row of the 600 catalogue (looked up by
// class name, then by its registered parent classes).
class tEcrPrgSharp600 : public TSharpSpecPrg<FindSharp600PrgSpec, tEcrPrgSharp600> {
public:
    static constexpr int kWidthSlots = 81;
    using TWidthSlots = std::array<std::int16_t, kWidthSlots>;
    // Characters of a sent data block available to records.
    static constexpr int kSendArea = 992;
    // Characters of a received data block that are not records (RAM programs add the model's extra).
    static constexpr int kReceivedOverhead = 13;

    tEcrPrgSharp600();

    int GetFirstBlkNo() const override { return 2; }
    int RecsInThisBlock(int bytes, int recSize, int maxRecs) override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // GetDfltNumRecs records decoded from blocks of "0".
    void InitTable(TTable& table) override;

    // True: a file program's header also carries width slot 20 at 64 (item,
    // Dynamic UPC and combo-meal tables).
    virtual bool HasExtraFieldWidth() const { return false; }

    // The width slots in characters; slots 0 to 47 are also the layouts' FieldWidth.
    const TWidthSlots& WidthSlots() const { return slots_; }
    void SetWidthSlot(int slot, std::int16_t chars);

    // Writes the header block of a download and answers its length.
    int WriteHeaderBlock(tEcrBuf& buf);
    // Reads a received header block of `blockLen` characters: the file values
    // and width slots 0 to 79 (a width the block does not reach reads 0).
    void ReadHeaderBlock(const tEcrBuf& buf, int blockLen);
    // The width slots of the file-allocation row, as a send loads them.
    bool LoadAllocatedWidths() override;

private:
    // The file-allocation row's values and the width slots it gives this table;
    // answers the last slot the header carries (7 without a row).
    int LoadFromFileAlloc();

    TWidthSlots slots_{};
    tEcrPrg* fileAlloc_ = nullptr;
};

// The name of a width field of the file-allocation table: "Field 00" .. "Field 79".
std::string Sharp600WidthField(int slot);

} // namespace ecr
