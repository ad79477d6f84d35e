/*
 * Converts text between the core's ANSI strings and QString, passing through UTF-8 in both
 * directions.
 */
#include "platform/ui/QtText.h"

#include "platform/base/Ansi.h"

namespace ecr {

QString ToQ(const std::string& ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

std::string FromQ(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToAnsi(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

} // namespace ecr
