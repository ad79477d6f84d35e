#pragma once
#include "core/framework/sharp/EcrRptSharp.h"
#include "models/sharp550/Sharp550Catalogue.h"

#include <cstdint>
#include <string>

namespace ecr {

// The base of every Sharp 550 report. A stored data block is 2 frame
// characters, the 8-character block prefix, the records and 3 trailing
// characters; the header block gives the field widths 0 to 15 (slot 4 and 15
// size the records). Every record of a data block becomes a new row; the poll's
// first row holds only its "Poll Id". The poll's row of all polls carries the Z
// counter from the model's current Z counters and the polled registers as text.
//
// Name, code, remote-job code, option form and printout come from the class's
// row of the 550 report catalogue.
class tEcrRptSharp550 : public tEcrRptSharp {
public:
    static constexpr int kDataArea = 242;
    static constexpr int kBlockOverhead = 13;
    static constexpr int kWidthSlots = 16;

    std::string GetRptName() const override;
    uint8_t RptCode() const override;
    std::string GetRjeCode() const override;
    std::string GetOptFrmClass() const override;
    std::string GetQrClass() const override;

    // The framework's count over the characters less 13.
    int RecsInThisBlock(int bytes, int recSize, int maxRecs) override;
    // 242 div PrgRecSize (0 without records).
    int GetMaxRecsInBlk() const override;
    int GetRptBlkAdnlBytes() const override { return 0; }
    int GetRptHdrBytes() const override { return 0; }

    // Block 1: the header, the All Polls row and the row holding only "Poll Id".
    // A later block with "/" at 2: the header again. Any other block: one new
    // row a record.
    void RptBufToTbl(TTable& table, const tEcrBuf& buf) override;
    // The header values, widths 0 to 15 doubled; characters 0 to 7 are not examined.
    void ReadFileHeader(const tEcrBuf& buf);
    // The base values, then "Z Counter", "Misc Data 1" to "Misc Data 3" and, for
    // an inline Transaction poll, "Misc Info 2" -13.
    TAllPollsRowValues AllPollsValues() override;

    // The column of the current Z counters this reading counts in; empty for none.
    std::string ZCounterField() const;
    // The Z counter of a reset: the model's count plus 1; 0 for a read or without the table.
    int ZCounter() const;
    // The ordinal of record `index` of the current data block, from 1 over the reading.
    int RecordOrdinal(int index) const;

    // The row of the class, or of its nearest parent class below this one that
    // has one; null when none has.
    const TSharp550RptSpec* Spec() const;

protected:
    // A decoder's first step: the row's "Poll Id".
    void SetPollId(TDataSet& ds) const;

private:
    TSharpClassRow<TSharp550RptSpec, FindSharp550RptSpec> row_;
};

// "Department": number, name over width slot 4, amount and quantity.
class tEcrRptSharp550Dept : public tEcrRptSharp550 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Department And Transaction Z": the reset of both files; one row a poll.
class tEcrRptSharp550DeptTransZ : public tEcrRptSharp550 {
public:
    int GetPrgRecSize() const override { return 0; }
    TTableDef TableDefinition() const override;
    // The header blocks only: data blocks store nothing.
    void RptBufToTbl(TTable& table, const tEcrBuf& buf) override;
};

// "Daily Net Consolidation Totalizer": one record a day, its date as the text month/day/year.
class tEcrRptSharp550DlyConTotal : public tEcrRptSharp550 {
public:
    int GetPrgRecSize() const override { return 22; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

protected:
    // The "Date Label" of a record's year, month and day digits.
    virtual std::string DateLabel(int year, int month, int day) const;
};

// "Daily Net Totalizer": the same record, its date in the short date format
// (an impossible date ends the reading).
class tEcrRptSharp550DlyTotal : public tEcrRptSharp550DlyConTotal {
public:
    std::string GetCode3() const override { return "2100"; }

protected:
    std::string DateLabel(int year, int month, int day) const override;
};

// "Hourly Totalizer": the register's time slot, amount and quantity.
class tEcrRptSharp550HrlyTotal : public tEcrRptSharp550 {
public:
    // The framework's presentation, with its own message when the printout
    // (which reads the model's preset table for the time periods) is missing.
    void Present(bool preview, int pollId) override;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "PLU": number, name over width slot 4, amount and quantity.
class tEcrRptSharp550PLU : public tEcrRptSharp550 {
public:
    const char* ResetRange() const override { return "0000-9999"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

} // namespace ecr
