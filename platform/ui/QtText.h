#pragma once
#include <QString>

#include <string>

namespace ecr {

// The GUI edge of the core's Windows-1252 text: every form converts through
// this pair, never by QString::fromLatin1 or toStdString.
QString ToQ(const std::string& ansi);
std::string FromQ(const QString& text);

} // namespace ecr
