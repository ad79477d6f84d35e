#include "models/sharp3300/EcrRptSharp3300.h"

#include "core/framework/sharp/SharpCodecs.h"
#include "platform/db/Table.h"

namespace ecr {

std::string tEcrRptSharp3300::StrFromBuf(const tEcrBuf& buf, int off, int len) {
    return HexStrToText(buf, off, len, TTextCodes::Program);
}

void tEcrRptSharp3300::RptBufToTbl(TTable& table, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadHeader(buf, BlkLen);
        BufToAllPoll();
        table.Append();
        table.FieldByName("Poll Id").SetAsInteger(PollId);
        table.Post();
        return;
    }
    if (BlkLen > 2 && buf[2] == '/') {
        ReadHeader(buf, BlkLen);
        return;
    }
    const std::vector<int> records = DataBlockRecords(BlkLen);
    for (std::size_t i = 0; i < records.size(); ++i) {
        table.Append();
        try {
            int off = records[i];
            BufToRec(table, buf, static_cast<int>(i), off);
            table.Post();
        } catch (...) {
            table.Cancel();
            throw;
        }
    }
}

} // namespace ecr
