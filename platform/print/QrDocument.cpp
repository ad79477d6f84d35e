/*
 * Turns a laid-out document into plain text lines and measures text for layout. BandRows orders a
 * band's text items into rows, BandTextLines joins them, and the page and document methods gather
 * the results. The measuring functions share one high-resolution device and scale its pixels to
 * printout units, or estimate from the point size when no GUI application exists.
 */
#include "platform/print/QrDocument.h"

#include "platform/base/Ansi.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace ecr {

namespace {
// Portrait paper size in units.
void PortraitSize(TQrPaperSize paper, double& w, double& h) {
    switch (paper) {
    case TQrPaperSize::Legal:
        w = 850, h = 1400;
        break;
    case TQrPaperSize::A4:
        w = QrMm(210), h = QrMm(297);
        break;
    default:
        w = 850, h = 1100;
        break;
    }
}
} // namespace

double TQrPageSetup::PaperWidth() const {
    double w, h;
    PortraitSize(PaperSize, w, h);
    // The table holds portrait sizes, so landscape swaps the two: Letter becomes 1100 wide and 850
    // high.
    return Orientation == TQrOrientation::poLandscape ? h : w;
}

double TQrPageSetup::PaperHeight() const {
    double w, h;
    PortraitSize(PaperSize, w, h);
    return Orientation == TQrOrientation::poLandscape ? w : h;
}

void TQrPageSetup::SetMargins(double all) {
    LeftMargin = RightMargin = TopMargin = BottomMargin = all;
}

// The rows hold pointers into band.items, so they are valid only while the band lives and its item
// list is unchanged.
std::vector<std::vector<const TQrItem*>> TQrDocument::BandRows(const TQrPlacedBand& band) {
    std::vector<const TQrItem*> items;
    for (const TQrItem& item : band.items)
        if (item.kind == TQrItem::Kind::Text)
            items.push_back(&item);
    std::stable_sort(items.begin(), items.end(),
                     [](const TQrItem* a, const TQrItem* b) { return a->top < b->top; });
    std::vector<std::vector<const TQrItem*>> rows;
    double rowTop = 0;
    for (const TQrItem* item : items) {
        // The limit is measured from the row's first item, not the previous one, so rows cannot
        // creep downwards. With tops 10, 11.5 and 12.5 the second joins the row at 10, but the
        // third exceeds 12 and starts a new row.
        if (rows.empty() || item->top > rowTop + 2.0) {
            rows.emplace_back();
            rowTop = item->top;
        }
        rows.back().push_back(item);
    }
    // Sorting by left edge has to wait until the rows are complete, because within a row the items
    // are still in order of their tops.
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](const TQrItem* a, const TQrItem* b) { return a->left < b->left; });
    return rows;
}

std::vector<std::string> TQrDocument::BandTextLines(const TQrPlacedBand& band) {
    std::vector<std::string> out;
    for (const auto& row : BandRows(band)) {
        // The item with the most lines sets how many lines the row gives; shorter items simply
        // drop out of the later ones.
        size_t depth = 0;
        for (const TQrItem* item : row)
            depth = std::max(depth, item->lines.size());
        for (size_t k = 0; k < depth; ++k) {
            std::string line;
            for (const TQrItem* item : row) {
                if (k >= item->lines.size() || item->lines[k].empty())
                    continue;
                if (!line.empty())
                    line += " | ";
                line += item->lines[k];
            }
            if (!line.empty())
                out.push_back(line);
        }
    }
    return out;
}

std::vector<std::string> TQrDocument::PageTextLines(int pageIndex) const {
    std::vector<std::string> out;
    for (const TQrPlacedBand& band : pages.at(pageIndex).bands) {
        auto lines = BandTextLines(band);
        out.insert(out.end(), lines.begin(), lines.end());
    }
    return out;
}

std::vector<std::string> TQrDocument::TextLines() const {
    std::vector<std::string> out;
    for (int p = 0; p < PageCount(); ++p) {
        if (p > 0)
            out.push_back("\f");
        auto lines = PageTextLines(p);
        out.insert(out.end(), lines.begin(), lines.end());
    }
    return out;
}

QFont QrQFont(const TQrFont& font) {
    QFont f(QString::fromStdString(AnsiToUtf8(font.Name)));
    // A size of zero or less falls back to 10 points, since Qt rejects such point sizes.
    f.setPointSizeF(font.Size > 0 ? font.Size : 10);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    return f;
}

namespace {

constexpr double kMeasureDpi = 1200.0;

// Null means that font metrics cannot be used, as they need a running GUI application. The check
// is repeated on each call, so measuring switches from the estimate to real metrics once an
// application exists.
const QImage* MeasureDevice() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        // The image takes its resolution in dots per metre: 1200 / 0.0254 rounds to 47244.
        int dpm = static_cast<int>(std::lround(kMeasureDpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

} // namespace

double QrLineHeight(const TQrFont& font) {
    if (const QImage* dev = MeasureDevice()) {
        QFontMetricsF fm(QrQFont(font), dev);
        return fm.lineSpacing() * QrUnitsPerInch / kMeasureDpi;
    }
    // The estimate takes a line as 1.2 times the font size: 10 points give about 16.7 units.
    return font.Size * 1.2 / 72.0 * QrUnitsPerInch;
}

double QrTextWidth(const TQrFont& font, const std::string& text) {
    const QString q = QString::fromStdString(AnsiToUtf8(text));
    if (const QImage* dev = MeasureDevice()) {
        QFontMetricsF fm(QrQFont(font), dev);
        return fm.horizontalAdvance(q) * QrUnitsPerInch / kMeasureDpi;
    }
    // Takes each character as half the font size wide, the same assumption as in the line count
    // estimate below.
    return q.size() * font.Size * 0.5 / 72.0 * QrUnitsPerInch;
}

int QrWrappedLineCount(const TQrFont& font, const std::string& text, double width) {
    // Empty text still takes up one line.
    if (text.empty())
        return 1;
    if (const QImage* dev = MeasureDevice()) {
        QFontMetricsF fm(QrQFont(font), dev);
        double devWidth = std::max(1.0, width * kMeasureDpi / QrUnitsPerInch);
        // The huge height leaves only the width to limit the text, so the height of the result
        // shows how many lines the wrapping needed.
        QRectF r = fm.boundingRect(QRectF(0, 0, devWidth, 1e9), Qt::TextWordWrap,
                                   QString::fromStdString(AnsiToUtf8(text)));
        return std::max(1, static_cast<int>(std::lround(r.height() / fm.lineSpacing())));
    }
    // At 10 points a character is about 6.9 units wide, so a width of 100 holds 14 and a text of
    // 30 characters needs 3 lines. The lower limit of one character per line prevents a division
    // by zero in very narrow fields.
    double charWidth = font.Size * 0.5 / 72.0 * QrUnitsPerInch;
    int perLine = std::max(1, static_cast<int>(width / charWidth));
    return std::max(1, static_cast<int>((text.size() + perLine - 1) / perLine));
}

} // namespace ecr
