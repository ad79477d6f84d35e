#pragma once
#include "models/sharp750/EcrRptSharp750.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ecr {

class tEcrRptSharp770;

// Tells the operator once that a report had rows it could not store (the
// duplicate-record dialog). The forms library installs it; until then nothing
// is shown and the log file is the only trace.
using TSharp770RptErrNotice = std::function<void(tEcrRptSharp770& report)>;
TSharp770RptErrNotice SetSharp770RptErrNotice(TSharp770RptErrNotice notice); // returns the previous one

// The folder of the duplicate-record logs: the program's folder unless set
// (an empty path restores it).
std::filesystem::path Sharp770RptErrLogDir();
void SetSharp770RptErrLogDir(const std::filesystem::path& folder);

// The base of the 770's own reports. It shares the 750 report base's block
// geometry and All Polls row (poll type, area, Z counter from the model's
// "tEcrPrgSharp770ZCounts", register text, the -13 mark of a consolidated
// transactions poll); a record whose key is already stored is not fatal: its
// row is written to "RptErrLog<poll id>.txt" and the operator told once.
class tEcrRptSharp770 : public tEcrRptSharp750 {
public:
    // Block 1: header, All Polls row and the row of "Poll Id" alone; a later
    // header block: the header again; a data block: its records, the first of
    // block 2 completing the header's row. After each block with rejected rows,
    // the poll's log holds that block's lines.
    void RptBufToTbl(TTable& table, const tEcrBuf& buf) override;

    // The log of the current poll.
    std::filesystem::path ErrLogPath() const;
    bool NoticeShown() const { return noticeShown_; }
    // One log line: every field's name, four blanks and its value.
    static std::string RowLine(const TDataSet& row);

protected:
    // Keeps the row's log line for the block's log.
    bool DropsDuplicateRow(const TDataSet& row) override;

private:
    void FlushErrors();
    std::vector<std::string> errors_;
    bool noticeShown_ = false;
};

} // namespace ecr
