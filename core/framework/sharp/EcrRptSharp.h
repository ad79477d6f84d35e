#pragma once
#include "core/framework/EcrRpt.h"
#include "core/framework/sharp/RecordLayout.h"
#include "core/framework/sharp/SharpHeader.h"
#include "platform/db/DbTypes.h"

#include <functional>
#include <memory>
#include <span>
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
// Appends the poll's row (as AddAllPollsRec) with the values in one write and
// answers its "Poll Id": what AddAllPollsRec and the writer would leave.
using TAllPollsRowAdder = std::function<int(tEcrRpt& report, const TAllPollsRowValues& values)>;
// Installs the writer, and the adder that goes with it (none: the row is appended
// through AddAllPollsRec and then written). Returns the previous writer.
TAllPollsRowWriter SetAllPollsRowWriter(TAllPollsRowWriter writer, TAllPollsRowAdder adder = {});

// A report's counter in a model's Z-counter table: the report's name, its area
// (Opts[1]; -1 any area) and the table's field.
struct TZCounterRow {
    const char* rptName;
    int area;
    const char* field;
};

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

    // Block 1: the header (ReadHeaderBlock), the All Polls row and the report row
    // holding only "Poll Id". A later block with "/" at 2: the header again. Any
    // other block: its records (RecordsToTbl).
    void RptBufToTbl(TTable& table, const tEcrBuf& buf) override;
    // The records of a data block, a row each; the first record of block 2
    // completes the header's row unless FirstRecordCompletesHeaderRow says no.
    // Widths and record counts are checked against the block before a field is read.
    void RecordsToTbl(TTable& table, const tEcrBuf& buf);
    // The poll's All Polls row: appended (AddAllPollsRec), then given the values
    // of AllPollsValues; in one write where the installed writer has an adder.
    virtual void BufToAllPoll();
    // The base values: "Poll Date" and "Ecr Date" now, "Poll Type" "X" or "Z" by
    // Opts[5], "Polled Area" "AREA 1" or "AREA 2" by Opts[1], "Z Counter" 0.
    virtual TAllPollsRowValues AllPollsValues();

    // The field of the first of `rows` naming this report and its area; empty for none.
    std::string ZCounterFieldIn(std::span<const TZCounterRow> rows) const;
    // The Z counter of a reset: `field` of the model's program `prgClass` plus 1;
    // 0 for a read, without the field, the program or its table, and (when
    // `emptyReadsZero`) for an empty table.
    int ZCounterIn(const char* prgClass, const std::string& field, bool emptyReadsZero) const;
    // The stand-alone register chosen in Opts[7]: bit 0 set, or no bit at all.
    bool StandAlone() const;
    // The registers polled: "Stand Alone Register", "All Registers" (Opts[7]
    // bit 1) or the chosen register numbers (bit r + 1 for register r, 1 to 16),
    // each followed by three blanks.
    virtual std::string RegisterText() const;
    // The base values, then "Z Counter", "Misc Data 1" to "Misc Data 3" (the
    // register text in pieces of 32) and, for a transaction report polled from
    // more than the stand-alone register, "Misc Info 2" -13.
    TAllPollsRowValues RegisterPollValues(int zCounter);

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
    // The link's command fields the report chooses itself.
    // Whether the range is sent by area whatever the register selection.
    virtual bool RangeByArea() const { return false; }
    // Field 3 of a reset job, before the model's own fields (null: none).
    virtual const char* ResetRange() const { return nullptr; }
    // Field 3 of a consolidation, before the model's own fields (null: none).
    virtual const char* ConsldtRange() const { return nullptr; }
    // Field 3 and 5 of a reset job where the model takes them from the report.
    virtual void InlineResetFields(std::string& field3, std::string& field5) const {
        (void)field3;
        field5 = "07";
    }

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

protected:
    // Reads a header block (block 1 or a later one); the base: ReadHeader.
    virtual void ReadHeaderBlock(const tEcrBuf& buf, int blockLen);
    // Whether the first record of block 2 goes into the row the header block
    // made (the base) or into a row of its own.
    virtual bool FirstRecordCompletesHeaderRow() const { return true; }
    // A record whose row the table refused for its key, `row` still holding its
    // values: false (the base) ends the poll with the error; true drops the row
    // and goes on with the next record.
    virtual bool DropsDuplicateRow(const TDataSet& row);

private:
    std::unique_ptr<TImageCodecs> codecs_;
};

} // namespace ecr
