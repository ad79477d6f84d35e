#include "platform/comm/LineLog.h"

#include <QTime>

#include <fstream>
#include <iterator>
#include <system_error>

namespace ecr {

void TLineLog::Write(const std::string &text) const {
    if (fileName_.empty())
        return;
    const std::string stamp = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")).toStdString();
    {
        std::ofstream out(fileName_, std::ios::binary | std::ios::app);
        if (!out)
            return;
        out << stamp << ' ' << text << '\n';
    }
    if (maxSize_ > 0) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(fileName_, ec);
        if (!ec && size > maxSize_)
            Trim();
    }
}

void TLineLog::Trim() const {
    std::string content;
    {
        std::ifstream in(fileName_, std::ios::binary);
        if (!in)
            return;
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t from = content.size() - maxSize_ / 2;
    const std::size_t nl = content.find('\n', from);
    from = nl == std::string::npos ? content.size() : nl + 1;
    std::ofstream out(fileName_, std::ios::binary | std::ios::trunc);
    out.write(content.data() + from, static_cast<std::streamsize>(content.size() - from));
}

} // namespace ecr
