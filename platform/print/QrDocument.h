#pragma once
#include <QImage>
#include <QPainter>

#include <functional>
#include <string>
#include <vector>

namespace ecr {

// Printout units: every position, size and margin is a double in hundredths of
// an inch, measured on the paper (left and top from the paper's top-left
// corner, margins included). Helpers convert the units the layouts are given in.
constexpr double QrUnitsPerInch = 100.0;
constexpr double QrMm(double mm) {
    return mm * 100.0 / 25.4;
}
constexpr double QrInch(double inches) {
    return inches * 100.0;
}
constexpr double QrPx(double px) {
    return px * 100.0 / 96.0;
} // design pixels at 96 dpi

enum class TQrBandKind {
    Title,
    PageHeader,
    ColumnHeader,
    Detail,
    SubDetail,
    GroupHeader,
    GroupFooter,
    Summary,
    PageFooter,
    Child
};
enum class TQrAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TQrOrientation { poPortrait, poLandscape };
enum class TQrPaperSize { Letter, Legal, A4 };
enum class TQrShapeType { qrsRectangle, qrsHorLine, qrsVertLine, qrsCircle };

struct TQrFont {
    std::string Name = "Arial";
    double Size = 10; // points
    bool Bold = false, Italic = false, Underline = false;
};

struct TQrPageSetup {
    TQrPaperSize PaperSize = TQrPaperSize::Letter;
    TQrOrientation Orientation = TQrOrientation::poPortrait;
    double LeftMargin = QrMm(10), RightMargin = QrMm(10), TopMargin = QrMm(10), BottomMargin = QrMm(10);

    double PaperWidth() const; // units, after the orientation
    double PaperHeight() const;
    void SetMargins(double all);
};

// Paints at device resolution: the painter of the output device, the item's
// rectangle in device pixels and the device's dots per inch.
using TQrPaintHandler = std::function<void(QPainter&, const QRectF& deviceRect, double dpiX, double dpiY)>;

// One printed control: its rectangle on the paper and what it shows.
struct TQrItem {
    enum class Kind { Text, Shape, Image, Paint } kind = Kind::Text;
    std::string controlName;
    double left = 0, top = 0, width = 0, height = 0;
    std::vector<std::string> lines; // Windows-1252 text, one entry per explicit line
    TQrFont font;
    TQrAlignment alignment = TQrAlignment::taLeftJustify;
    bool wordWrap = false;
    bool pageCountPending = false; // text holds the page-count placeholder until pagination ends
    TQrShapeType shape = TQrShapeType::qrsRectangle;
    double penWidth = 1; // units
    QImage image;
    bool stretch = true;
    TQrPaintHandler paint;
};

struct TQrPlacedBand {
    std::string name;
    TQrBandKind kind = TQrBandKind::Detail;
    double top = 0, height = 0; // units on the paper
    std::vector<TQrItem> items;
};

struct TQrPage {
    std::vector<TQrPlacedBand> bands;
};

// A printout laid out in pages. Every output (screen, printer, PDF, the export
// files and the plain text lines) is drawn from it.
//
// Plain text lines of a band: its text items are grouped into rows by their top
// edge (an item joins the row whose first item's top lies within 2 units above
// it); rows run top to bottom, items in a row left to right (equal lefts in the
// band's control order). Line k of a row joins the k-th explicit line of each
// item of the row with " | ", leaving out empty texts; a line that ends up
// empty is left out. Word wrapping changes only the height on paper, never the
// text lines. Pages follow each other in TextLines() with a line "\f" between.
class TQrDocument {
public:
    TQrPageSetup page;
    std::string title;
    std::vector<TQrPage> pages;

    int PageCount() const { return static_cast<int>(pages.size()); }
    bool Empty() const { return pages.empty(); }
    std::vector<std::string> PageTextLines(int pageIndex) const;
    std::vector<std::string> TextLines() const;

    // The rows of a band (each row its items left to right), as the text lines,
    // the HTML, RTF and spreadsheet exports see them.
    static std::vector<std::vector<const TQrItem*>> BandRows(const TQrPlacedBand& band);
    static std::vector<std::string> BandTextLines(const TQrPlacedBand& band);
};

// Font measures in printout units, from Qt's font metrics at 1200 dpi (a
// fixed estimate when no GUI application runs).
double QrLineHeight(const TQrFont& font);
// The width of one line of text (Windows-1252), in units.
double QrTextWidth(const TQrFont& font, const std::string& text);
int QrWrappedLineCount(const TQrFont& font, const std::string& text, double width);
QFont QrQFont(const TQrFont& font);

} // namespace ecr
