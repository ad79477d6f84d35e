/*
 * Turns rows with an already stored key into a log file and a single notice. While the 750 base
 * decodes a block, DropsDuplicateRow collects one line per rejected row; when the block is done,
 * FlushErrors writes the lines, clears them and calls the installed notice the first time.
 */
#include "models/sharp770/EcrRptSharp770.h"

#include "platform/base/Paths.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <fstream>

namespace ecr {

namespace {

TSharp770RptErrNotice& notice() {
    static TSharp770RptErrNotice n;
    return n;
}

std::filesystem::path& logDirOverride() {
    static std::filesystem::path dir;
    return dir;
}

} // namespace

TSharp770RptErrNotice SetSharp770RptErrNotice(TSharp770RptErrNotice n) {
    // After the swap the parameter holds the previous notice, which is what the caller gets back.
    std::swap(notice(), n);
    return n;
}

std::filesystem::path Sharp770RptErrLogDir() {
    return logDirOverride().empty() ? ProgramDir() : logDirOverride();
}

void SetSharp770RptErrLogDir(const std::filesystem::path& folder) {
    logDirOverride() = folder;
}

std::filesystem::path tEcrRptSharp770::ErrLogPath() const {
    return Sharp770RptErrLogDir() / ("RptErrLog" + std::to_string(PollId) + ".txt");
}

std::string tEcrRptSharp770::RowLine(const TDataSet& row) {
    std::string line;
    for (int i = 0; i < row.FieldCount(); ++i) {
        const TField& f = row.Fields(i);
        line += f.FieldName() + "    ";
        // A null boolean is logged as an empty value, so it can be told from "false".
        if (f.DataType() == ftBoolean)
            line += f.IsNull() ? std::string() : (f.AsBoolean() ? "true" : "false");
        else
            line += f.AsString();
    }
    return line;
}

void tEcrRptSharp770::RptBufToTbl(TTable& table, const tEcrBuf& buf) {
    tEcrRptSharp750::RptBufToTbl(table, buf);
    FlushErrors();
}

bool tEcrRptSharp770::DropsDuplicateRow(const TDataSet& row) {
    errors_.push_back(RowLine(row));
    return true;
}

void tEcrRptSharp770::FlushErrors() {
    if (errors_.empty())
        return;
    {
        // Binary mode keeps the explicit line ends unchanged, and the inner block closes the file
        // before the notice runs, so a handler can read the whole log.
        std::ofstream out(ErrLogPath(), std::ios::binary | std::ios::trunc);
        for (const std::string& line : errors_)
            out << line << "\r\n";
    }
    errors_.clear();
    if (!noticeShown_) {
        // Set before the call, so a flush started from within the notice does not show it again.
        noticeShown_ = true;
        if (notice())
            notice()(*this);
    }
}

} // namespace ecr
