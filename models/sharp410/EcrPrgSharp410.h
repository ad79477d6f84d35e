#pragma once
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/SharpPrgCatalogue.h"
#include "models/sharp410/Sharp410Catalogue.h"

#include <string>

namespace ecr {

// The base of every Sharp 410 and 420 programming table.
//
// Send: block 0 is the 56-character "/HDR1/" header (a file program's with
// its program code and the table's own field widths, a RAM program's all "0"
// but its code as table number), then data blocks of at most MaxRecsInBlk
// records: a file program's begin "0000", the record count and the last-block
// mark "01"/"00"; a RAM program's the byte offset of its first record, its
// byte count and the mark. Receive: block 1 is the header, each later block
// holds 10 characters (12 for a RAM program) before its records and 3 after.
//
// The table's constants come from its catalogue row, looked up by the class
// name after its model's prefix, so a 420 twin answers what its 410 parent does.
class tEcrPrgSharp410 : public TSharpCataloguedPrg<TSharp410PrgSpec, FindSharp410PrgSpec, tEcrPrgSharp410> {
public:
    static constexpr int kHeaderChars = 56;
    static constexpr int kReceivedOverhead = 13;
    static constexpr int kWidthSlots = 16;

    // The catalogue row's record size; kRecSizeByWidths: WidthSum.
    int GetPrgRecSize() const override;
    // blockChars (1000 or 990) div PrgRecSize; 0 while the record size is 0.
    int MaxRecsInBlk() const override;
    int GetFirstBlkNo() const override { return 2; }

    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;

    // Clears the widths 0 to 15 and the record count, then sets the table's
    // own widths (a file program's, from its catalogue row).
    virtual void SetFieldWidths();
    // Texts are padded with blanks to their field (the register's own texts
    // are blank-filled); a table whose texts end in code-0 bytes answers false.
    virtual bool PadsTextWithBlanks() const { return true; }
    void StrToBuf(tEcrBuf& buf, int off, int len, const std::string& value) override;

    // The header blocks; each answers its length (56).
    int WriteFileHeader(tEcrBuf& buf);
    int WriteRamFileHeader(tEcrBuf& buf);
    // Reads a received header block (offsets two characters after the sent
    // ones): file and table number, record count, first and last block and
    // the widths 0 to 15. A block too short to hold them is ERecMismatch.
    void ReadFileHeader(const tEcrBuf& buf, int blockLen);

    // The data-block header of block `blkNo` (already counted) holding `n`
    // records: a file program's "0000", n and the last-block mark; a RAM
    // program's byte offset of its first record, its byte count and the mark.
    void WriteDataBlockHeader(tEcrBuf& buf, int blkNo, int n, bool last);
    // A RAM program's byte count takes the extra characters.
    static constexpr TSendBlockHead kSendHead{.lengthChars = 2, .extraIn = TRamExtraIn::Length};
    // The position in the upload (from 1) of record `index` of the current
    // received block: MaxRecsInBlk * (BlkCnt - 2) + index + 1.
    int UploadPosition(int index) const;

    // The sum of the widths 0 to 15.
    int WidthSum() const;
};

// The stamp of a received row: now with the seconds dropped, less one minute.
TDateTime Sharp410ReceiveStamp(TDateTime now);
// Sets "DtModified" and "DtAdded" to the receive stamp and "DtDeleted" to 0.
void StampSharp410Receive(TDataSet& dataSet);

} // namespace ecr
