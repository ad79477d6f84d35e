#pragma once
#include "core/framework/EcrRpt.h"
#include "core/framework/sharp/RecordLayout.h"
#include "core/framework/sharp/SharpHeader.h"
#include "platform/db/DbTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ecr {

class TTable;

// The values a Sharp report gives its poll's row in the table of all polls,
// by field name ("Poll Date", "Poll Type", ...).
struct TAllPollsRowValues {
    std::vector<std::pair<std::string, TVariant>> Fields;
    void Set(const std::string& field, TVariant value);
    const TVariant* Find(const std::string& field) const; // ignoring letter case
};

// Writes the values into the All Polls row of the report's poll (its PollId).
// Installed by the table of all polls; until then a Sharp poll cannot be stored.
using TAllPollsRowWriter = std::function<void(tEcrRpt& report, const TAllPollsRowValues& values)>;
TAllPollsRowWriter SetAllPollsRowWriter(TAllPollsRowWriter writer); // returns the previous one

// The base of every Sharp report: the header block, the All Polls row, and data
// blocks decoded record by record into report rows (through RecordLayout).
class tEcrRptSharp : public tEcrRpt, public TSharpFileHeader {
public:
    tEcrRptSharp();

    // Decoders of the image (text: 0xFD "~", 0xFF kept). Reports are never encoded.
    int64_t BcdNumFromBuf(const tEcrBuf& buf, int off, int len, bool isSigned) override;
    int BitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount) override;
    bool BoolFromBuf(const tEcrBuf& buf, int off, int bit) override;
    std::string StrFromBuf(const tEcrBuf& buf, int off, int len) override;
    virtual int64_t BinNumFromBuf(const tEcrBuf& buf, int off, int len);

    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp"; }

    // Block 1: the header, the All Polls row and the report row holding only
    // "Poll Id". A later block with "/" at 2: the header again. Any other block:
    // its records, the first record of block 2 completing the header's row.
    // Widths and record counts are checked against the block before a field is read.
    void RptBufToTbl(TTable& table, const tEcrBuf& buf) override;
    // The poll's All Polls row: appended (AddAllPollsRec), then given the values
    // of AllPollsValues.
    virtual void BufToAllPoll();
    // The base values: "Poll Date" and "Ecr Date" now, "Poll Type" "X" or "Z" by
    // Opts[5], "Polled Area" "AREA 1" or "AREA 2" by Opts[1], "Z Counter" 0.
    virtual TAllPollsRowValues AllPollsValues();

    // Characters of a data block that are not records, and between the fixed
    // ten-character prefix and the first record.
    virtual int GetRptBlkAdnlBytes() const { return 0; }
    virtual int GetRptHdrBytes() const { return 0; }
    // The owner's BlkMaxBytes div PrgRecSize; 0 when PrgRecSize is 0.
    virtual int GetMaxRecsInBlk() const;
    // Texts of the link's report and remote-job commands; empty in the base.
    virtual std::string GetRjeCode() const { return {}; }
    virtual std::string GetCode1() const { return {}; }
    virtual std::string GetCode3() const { return {}; }
    virtual std::string GetCode4() const { return {}; }

    // The record image of one report row; null: rows are not decoded.
    virtual const TRecordLayout* RecordLayout() const { return nullptr; }
    int GetPrgRecSize() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    TLayoutContext LayoutContext(int recordNo = -1) const;

    // The header values of a header block of `blockLen` characters.
    void ReadHeader(const tEcrBuf& buf, int blockLen);
    // Offsets of the records of a data block of `blockLen` characters; ERecMismatch
    // when the block is not a whole number of records or they would run past it.
    std::vector<int> DataBlockRecords(int blockLen);

private:
    std::unique_ptr<TImageCodecs> codecs_;
};

} // namespace ecr
