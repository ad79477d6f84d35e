#pragma once
#include "core/forms/ButtonProps.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <filesystem>
#include <string>

namespace ecr {

// The platform's colour values (0x00BBGGRR, system colours with the top bit) as Qt colours and back.
QColor ColorToQ(int color);
int ColorFromQ(const QColor& color);

// A legend font at a size in pixels of the editor's screen (points x 96 / 72, times the zoom factor).
QFont ScreenFont(const TFontProps& font, double scale = 1);
// A legend font at a size in points, for a printer.
QFont PrintFont(const TFontProps& font, int pointSize);
TFontProps FontFromQ(const QFont& font, int pointSize, int color);

// A key picture from its stored bytes (null when there is none or it does not read).
QImage PictureImage(const std::string& bytes);
// Reads a picture file and keeps it as a bitmap; throws when the file is no picture.
std::string PictureFromFile(const std::filesystem::path& file);

} // namespace ecr
