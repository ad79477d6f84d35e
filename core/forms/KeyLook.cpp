/*
 * Converts the look of a key between its stored form and Qt's: colour numbers, font records and
 * picture bytes. The functions share no state. A picture read from a file is stored as bitmap
 * bytes whatever its format was, and PictureImage decodes such bytes again.
 */
#include "core/forms/KeyLook.h"

#include "platform/base/Exception.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace ecr {

QColor ColorToQ(int color) {
    const unsigned c = static_cast<unsigned>(color);
    if (c & 0x80000000u)
        return (c & 0xFF) == 0x0F ? QColor(240, 240, 240) : QColor(Qt::lightGray); // button face, others
    // The low byte is red: 0x0000FF gives pure red, 0xFF0000 pure blue.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Alpha is dropped, and a system colour that went through ColorToQ comes back as a plain one.
int ColorFromQ(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

static void ApplyStyles(QFont& f, const TFontProps& font) {
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
}

QFont ScreenFont(const TFontProps& font, double scale) {
    QFont f(QString::fromStdString(font.Name));
    // 9 points are 9 * 96 / 72 = 12 pixels, or 18 at a zoom of 1.5. The floor of 1 is needed
    // because Qt rejects sizes of zero or less.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * 96.0 / 72.0 * scale))));
    ApplyStyles(f, font);
    return f;
}

QFont PrintFont(const TFontProps& font, int pointSize) {
    QFont f(QString::fromStdString(font.Name));
    f.setPointSize(std::max(1, pointSize));
    ApplyStyles(f, font);
    return f;
}

// Size and colour are passed in: a QFont has no colour, and its point size is -1 when it was set
// in pixels.
TFontProps FontFromQ(const QFont& font, int pointSize, int color) {
    TFontProps p;
    p.Name = font.family().toStdString();
    p.Size = pointSize;
    p.Color = color;
    p.Bold = font.bold();
    p.Italic = font.italic();
    p.Underline = font.underline();
    p.StrikeOut = font.strikeOut();
    return p;
}

QImage PictureImage(const std::string& bytes) {
    if (bytes.empty())
        return {};
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

std::string PictureFromFile(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    QImage image = reader.read();
    if (image.isNull())
        throw Exception("The picture " + file.filename().string() +
                        " cannot be read: " + reader.errorString().toStdString());
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return std::string(bmp.constData(), static_cast<size_t>(bmp.size()));
}

} // namespace ecr
