// libFuzzer target: the line's packet assembly and the Sharp frame check on any
// byte stream in any chunking. The bytes go through a pseudo-terminal into a port
// carrying the link's packets (EOT, ACK, NAK, ENQ, DLE pairs, STX .. CR blocks);
// every delivered block must start and end as matched and fit the buffer, and
// its check digits are computed. The first input byte picks the chunk sizes.
#include "core/framework/EcrFnct.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/DataPacket.h"
#include "polling/CommSharp.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <pty.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace ecr;

struct Line {
    int master = -1;
    TComPort port;
    std::vector<std::unique_ptr<TDataPacket>> packets;
    std::size_t received = 0;
    std::size_t delivered = 0;

    Line() {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            __builtin_trap();
        ::close(slave);
        port.setDeviceName(name);
        port.Open();
        port.OnTriggerAvail = [this](std::size_t n) { received += n; };
        const char dle = 0x10;
        Add("\x04", "");
        Add("\x06", "");
        Add("\x15", "");
        Add("\x05", "");
        Add(std::string{dle, '0'}, "");
        Add(std::string{dle, '1'}, "");
        TDataPacket& blk = Add("\x02", "\r");
        blk.setMaxLength(kEcrBufSize);
    }

    TDataPacket& Add(const std::string& start, const std::string& end) {
        auto p = std::make_unique<TDataPacket>();
        p->setComPort(&port);
        p->setStartString(start);
        p->setEndString(end);
        p->setAutoEnable(true);
        const std::string s = start, e = end;
        p->OnPacket = [this, s, e](const std::string& data) {
            ++delivered;
            if (data.size() < s.size() + e.size() || data.compare(0, s.size(), s) != 0 ||
                data.compare(data.size() - e.size(), e.size(), e) != 0 || data.size() > kEcrBufSize)
                __builtin_trap();
            if (s == "\x02" && data.size() >= 4)
                (void)TdmCommSharp::CheckDigits(data.substr(1, data.size() - 4));
        };
        p->Enable();
        auto& ref = *p;
        packets.push_back(std::move(p));
        return ref;
    }

    void Feed(const std::string& chunk) {
        const std::size_t want = received + chunk.size();
        std::size_t off = 0;
        while (off < chunk.size()) {
            const ssize_t n = ::write(master, chunk.data() + off, chunk.size() - off);
            if (n <= 0)
                __builtin_trap();
            off += std::size_t(n);
        }
        QElapsedTimer t;
        t.start();
        while (received < want) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Wall time: generous, a loaded machine may hold the process for seconds.
            if (t.elapsed() > 60000)
                __builtin_trap(); // bytes lost on the way
        }
    }
};

Line& TheLine() {
    static int argc = 1;
    static char arg0[] = "fuzz_line_packets";
    static char* argv[] = {arg0, nullptr};
    static QCoreApplication app(argc, argv);
    static Line line;
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Line& line = TheLine();
    if (size == 0)
        return 0;
    const unsigned pattern = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t pos = 0;
    unsigned step = 0;
    while (pos < bytes.size()) {
        // Chunk lengths from 1 to 16, cycling through the pattern's bits.
        const std::size_t len = 1 + ((pattern >> (step++ % 5)) & 0x0F);
        line.Feed(bytes.substr(pos, len));
        pos += len;
    }
    line.port.FlushInBuffer(); // the next input starts on a clean line
    return 0;
}
