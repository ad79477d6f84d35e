#include "models/sharp770/EcrRptSharp770.h"

#include "platform/base/Paths.h"
#include "platform/db/DbError.h"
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
        if (f.DataType() == ftBoolean)
            line += f.IsNull() ? std::string() : (f.AsBoolean() ? "true" : "false");
        else
            line += f.AsString();
    }
    return line;
}

void tEcrRptSharp770::RptBufToTbl(TTable& table, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        tEcrRptSharp750::RptBufToTbl(table, buf); // header, All Polls row, the poll's first row
    } else if (BlkLen > 2 && buf[2] == '/') {
        ReadHeader(buf, BlkLen);
    } else {
        const std::vector<int> records = DataBlockRecords(BlkLen);
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (BlkCnt == 2 && i == 0)
                table.Edit();
            else
                table.Append();
            try {
                int off = records[i];
                BufToRec(table, buf, static_cast<int>(i), off);
                table.Post();
            } catch (const EDBKeyViolation&) {
                errors_.push_back(RowLine(table));
                table.Cancel();
            } catch (...) {
                table.Cancel();
                throw;
            }
        }
    }
    FlushErrors();
}

void tEcrRptSharp770::FlushErrors() {
    if (errors_.empty())
        return;
    {
        std::ofstream out(ErrLogPath(), std::ios::binary | std::ios::trunc);
        for (const std::string& line : errors_)
            out << line << "\r\n";
    }
    errors_.clear();
    if (!noticeShown_) {
        noticeShown_ = true;
        if (notice())
            notice()(*this);
    }
}

} // namespace ecr
