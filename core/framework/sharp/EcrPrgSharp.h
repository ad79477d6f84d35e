#pragma once
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/RecordLayout.h"
#include "core/framework/sharp/SharpHeader.h"
#include "core/framework/sharp/SharpSendBlocks.h"

#include <memory>
#include <string>

namespace ecr {

class tEcrSharp;

// The base of every Sharp programming table: the file header of its register
// file (FileNumber ... FieldWidth, filled from the file-allocation table before
// a download or from a received header), the text-image codecs in place of the
// packed-decimal ones, and the record image declared as a TRecordLayout that
// BufToRec and BufFromRec walk.
class tEcrPrgSharp : public tEcrPrg, public TSharpFileHeader {
public:
    tEcrPrgSharp();

    // The text-image codecs (text: 0xFD "~", 0xFF "`").
    int64_t BcdNumFromBuf(const tEcrBuf& buf, int off, int len, bool isSigned) override;
    void BcdNumToBuf(tEcrBuf& buf, int off, int len, bool isSigned, int64_t value) override;
    int BitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount) override;
    void BitsToBuf(tEcrBuf& buf, int off, int firstBit, int bitCount, int value) override;
    bool BoolFromBuf(const tEcrBuf& buf, int off, int bit) override;
    void BoolToBuf(tEcrBuf& buf, int off, int bit, bool value) override;
    std::string StrFromBuf(const tEcrBuf& buf, int off, int len) override;
    void StrToBuf(tEcrBuf& buf, int off, int len, const std::string& value) override;
    virtual int64_t BinNumFromBuf(const tEcrBuf& buf, int off, int len);
    virtual void BinNumToBuf(tEcrBuf& buf, int off, int len, int64_t value);

    // The owner's BlkMaxBytes div PrgRecSize; 0 when PrgRecSize is 0.
    int MaxRecsInBlk() const override;
    // Remote-job code sent after a transfer of the table; empty in the base.
    virtual std::string GetPrgRjeCode() const { return {}; }
    // The table's own receive pattern; empty in the base.
    virtual std::string GetPtrnStr() const { return {}; }
    // A send that adds to the register's file instead of replacing it (sub-command "00"):
    // a table whose name says "Append" or "Changes Only" in the base.
    virtual bool SendAppends() const;
    // Class name of a table the register must take just before this one, sent first in
    // the same send (empty: none).
    virtual std::string SentBefore() const { return {}; }

    // The record image; null for a table without transferable records.
    virtual const TRecordLayout* RecordLayout() const { return nullptr; }
    // The fields a table's own BufFromRec writes by hand, declared as a layout
    // for what they hold (FieldLimits) only; null for none.
    virtual const TRecordLayout* HandCodedFields() const { return nullptr; }
    // The limits the record layout and the hand-coded fields give the field,
    // over the file's widths; while no width is known, over the widest the
    // model allows (WidestFieldWidths).
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    // A file program whose record has sections sized by the register's
    // allocation takes the widths of its file from the model's
    // file-allocation row, unless they came with a received table; when
    // neither gave them, answers WidthsUnknownText.
    std::string PrepareFieldLimits() override;
    // Whether the record has sections whose widths the register's allocation
    // gives: a layout field declared with Width(), or (a class that writes
    // them by hand says so) sections of its own.
    virtual bool HasAllocatedSections() const;
    // The widest widths the model allows the file: the limits before the
    // allocation is known. None in the base (such fields have no limits).
    virtual TFieldWidths WidestFieldWidths() const { return {}; }
    // Loads the widths of the file from the model's file-allocation row;
    // false, and nothing changed, without a row for the file.
    virtual bool LoadAllocatedWidths();
    // Whether the widths came with a received header or from a file-allocation row.
    bool WidthsKnown() const { return widthsKnown_; }
    void SetWidthsKnown(bool known) { widthsKnown_ = known; }
    // "The register's allocation of file <n> is not known", what follows from
    // it, and what to do.
    std::string WidthsUnknownText(const std::string& consequence) const;
    // Before a send: the widths from the model's file-allocation row where no
    // received table gave them; without a row the send is refused
    // (ESendTableFault, saying `consequence`).
    void RefuseUnknownWidths(const std::string& consequence);
    // The layout's size over the current field widths (0 without a layout).
    int GetPrgRecSize() const override;
    // Decode and encode one record through RecordLayout; both leave `off` at
    // the end of the record.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // Where the layout reads its codecs and widths.
    TLayoutContext LayoutContext(int recordNo = -1) const;
    const TImageCodecs& Codecs() const { return *codecs_; }

    // Whether this is a RAM program (PrgCode 0xC0 and above).
    bool IsRamPrg() const;
    // The owning model's RAMFileExtraBytes for a RAM program (characters of its
    // data blocks ahead of the records), else 0.
    int ExtraBytes() const;

    // The header values of a received header block (DecodeReceivedHeader).
    void ReadReceivedHeader(const tEcrBuf& buf, int blockLen);
    // Fills the header for a download of this table: a file program takes its
    // values from the model's file-allocation record of its file number (when
    // there is one; otherwise the values stay) with first and last block 1; a
    // RAM program has 0 everywhere but the table number, the program code.
    void FillDownloadHeader();
    // FillDownloadHeader, then the "/HDR1/" block of the owner's
    // GetNumOfHeaderBytes characters; answers its length.
    int WriteDownloadHeader(tEcrBuf& buf, int widthCount = 7, bool extraWidth20 = false);

    // Writes the leading fields of sent data block blkNo (from 1) holding
    // `records` records; `last` marks the table's last block. A RAM program's
    // byte offset counts recsPerBlock records a block (0: MaxRecsInBlk).
    void WriteSendBlockHead(tEcrBuf& buf, int blkNo, int records, bool last, const TSendBlockHead& head,
                            int recsPerBlock = 0);
    // A send encodes the whole table before anything goes out; the records that
    // do not encode are noted here and refuse the send (CheckSent).
    void TblToWorkFile(TWorkFile& workFile, bool newFile = true) override;
    const TSendFailures& SendFailures() const { return sendFailures_; }
    // Encodes the current row as record `index` at `off` through BufFromRec. A
    // row that does not encode is noted (SendFailures) and `off` moves past the
    // record: the send goes on, so that its refusal names every failing row.
    void EncodeSendRecord(tEcrBuf& buf, TDataSet& dataSet, int index, int& off);
    // Notes the current row's failure (or, without a data set, the table's) and
    // refuses the send at once (RefuseIfFailed).
    void RefuseSend(TDataSet* dataSet, const std::exception& e);
    // Notes a failure of the current row and lets the send go on.
    void NoteSendFailure(TDataSet& dataSet, const std::exception& e) { sendFailures_.Note(dataSet, e); }
    // At the table's end: when rows failed, shows their one message (a progress
    // line on the unattended road), ends the send and answers true.
    bool RefuseIfFailed();
    // After a block in which rows failed: the rest of the table (from the
    // current row, those `wanted` accepts) is encoded too, into a scratch
    // buffer, so that every failing row is named; then the send is refused
    // (RefuseIfFailed). False, and nothing done, when no row failed.
    bool RefuseRestOfSend(TDataSet& dataSet, const std::function<bool(TDataSet&)>& wanted = {});

    // Steps over the blocks before the first data block and to the first row;
    // false when the send has nothing more this call (blkLen is then 0 at the
    // table's end).
    bool AdvanceToData(int& blkNo, int& blkLen, TDataSet& dataSet);

protected:
    // The send loop of BufFromTbl: block 0 is the header block; the blocks
    // before the first data block are skipped; at the first one the data set
    // goes to its first row; after the last row the length is 0
    // (AdvanceToData); otherwise SendDataBlock.
    void SendTableBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet,
                        const TSendBlockRules& rules);
    // One data block: the rows from the current one that `wanted` accepts (all
    // without it) encoded by EncodeSendRecord from character 8 + ExtraBytes,
    // until the block holds its capacity or the table ends, then the block's
    // leading fields. Any other error refuses the send (RefuseSend).
    void SendDataBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet, const TSendBlockRules& rules,
                       const std::function<bool(TDataSet&)>& wanted = {});

    // After the last block: RefuseIfFailed, then a refused send raises
    // ESendRefused with its message.
    void CheckSent(TDataSet& dataSet) override;

private:
    std::unique_ptr<TImageCodecs> codecs_;
    bool widthsKnown_ = false;
    TSendFailures sendFailures_;
    std::string refusal_; // the message of a refused send, once shown
};

} // namespace ecr
