#pragma once
// Helpers of the preset and function-key tests: received data blocks, the
// record image a send writes, a message handler that keeps the texts shown.
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"

#include <string>
#include <vector>

namespace ecr::test {

// A received data block: STX, "1", 8 framing characters, the data, 3 more.
inline std::string ReceivedBlock(const std::string& data) {
    return std::string("\x02") + "1" + "00000000" + data + "..\r";
}

// Decodes `block` as received block `blkCnt` into `table`.
inline void Receive(tEcrPrg& prg, TTable& table, int blkCnt, const std::string& block) {
    tEcrBuf buf = MakeEcrBuf(block);
    prg.BlkCnt = blkCnt;
    prg.BlkLen = static_cast<int32_t>(block.size());
    prg.BufToTbl(table, buf);
}

// The image BufFromRec writes for the table's current record over a buffer of `fill`.
inline std::string EncodeCurrentOver(tEcrPrg& prg, char fill = '0') {
    TTable& t = prg.OpenPrgTable();
    tEcrBuf buf{};
    buf.fill(fill);
    int off = 8;
    prg.BufFromRec(buf, t, 0, off);
    return std::string(buf.data() + 8, static_cast<size_t>(prg.PrgRecSize()));
}

class RecordingMessages : public MessageHandler {
public:
    RecordingMessages() : previous_(SetMessageHandler(this)) {}
    ~RecordingMessages() override { SetMessageHandler(previous_); }
    RecordingMessages(const RecordingMessages&) = delete;
    RecordingMessages& operator=(const RecordingMessages&) = delete;
    int Ask(const MessageRequest& request) override {
        texts.push_back(request.text);
        return mrOk;
    }
    std::vector<std::string> texts;

private:
    MessageHandler* previous_;
};

} // namespace ecr::test
