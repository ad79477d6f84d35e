#pragma once
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/SharpPrgCatalogue.h"
#include "models/sharp550/Sharp550Catalogue.h"

#include <memory>
#include <string>

namespace ecr {

class TTable;

// The base of every Sharp 550 programming table.
//
// Send: block 0 is the 56-character "/HDR1/" header (a file program's from the
// model's file-allocation row of its file number, a RAM program's all "0" with
// its code as table number), then data blocks of an 8-character prefix ("0000"
// and the record count, or the RAM byte offset and byte count, then the
// last-block mark "01"/"00") and at most 242 characters of records.
// Receive: block 1 is the header; each later block holds 10 characters before
// its records and 3 after them.
//
// The header values and field widths are the inherited TSharpFileHeader; the
// 550 uses widths 0 to 15 only. The table's constants come from its row of the
// 550 catalogue (by class name, then by its registered parent classes).
class tEcrPrgSharp550 : public TSharpCataloguedPrg<TSharp550PrgSpec, FindSharp550PrgSpec, tEcrPrgSharp550> {
public:
    static constexpr int kDataArea = 242;
    static constexpr int kBlkAdnlBytes = 13;
    static constexpr int kHeaderLen = 56;
    static constexpr int kWidthSlots = 16;

    tEcrPrgSharp550();
    ~tEcrPrgSharp550() override;

    // The remote-job code and the table name ("" in the row: the class name) from the catalogue row.
    std::string GetPrgRjeCode() const override;
    std::string TableName() const override;

    // 242 div PrgRecSize (0 for a table without records).
    int MaxRecsInBlk() const override;
    int GetBlkAdnlBytes() const override { return kBlkAdnlBytes; }
    // True: a table row is one register record. False: RealRecSize records make a row.
    virtual bool KeepRecsTogether() const { return true; }
    virtual int RealRecSize() const { return 0; }

    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;

    // The header block of a file program (from the file-allocation row) or of a
    // RAM program; each answers the block's length (56).
    int WriteFileHeader(tEcrBuf& buf);
    int WriteRamFileHeader(tEcrBuf& buf);
    // The values of a received header block (widths 0 to 15, doubled).
    void ReadFileHeader(const tEcrBuf& buf);

    // Sum of width slots first .. last (characters).
    int WidthSum(int first, int last) const;

    // Set by every send call, cleared by every receive call: tables whose
    // record size follows the header read it.
    bool Sending = false;
    // The number of the data block being filled by a send (1 the first).
    int SendBlockNo() const { return sendBlkNo_; }

protected:
    // The data-block part of a send: rows from the current one, through
    // BufFromRec. Shared by the changes-only sends with their own row choice.
    using TRowFilter = bool (*)(tEcrPrgSharp550& self, TDataSet& row);
    void FillDataBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet, TRowFilter chosen);
    // Writes the 8-character prefix of a data block of `records` records
    // (`blkNo` the block's number before it was counted).
    void WriteBlockPrefix(tEcrBuf& buf, int blkNo, int records, bool last);
    // A second cursor over another program's table file (the program's own
    // table object may be the one being sent); null when it does not open.
    static std::unique_ptr<TTable> OpenCursor(tEcrPrg& prg);

private:
    void WriteHeader(tEcrBuf& buf);
    int sendBlkNo_ = 0;
    tEcrPrg* fileAllocPrg_ = nullptr;  // the model's, not owned
    TTable* fileAllocTable_ = nullptr; // that program's own table
};

// `now` cut to the minute, moved by `minutes` (the change stamps of received
// and sale-priced rows).
TDateTime Sharp550MinuteStamp(TDateTime now, int minutes);

} // namespace ecr
