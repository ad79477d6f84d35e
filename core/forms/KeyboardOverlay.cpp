/*
 * Turns a keyboard layout held in editor pixels into an overlay in printer dots, one page for each
 * key field. PrintKeyboardOverlay builds the overlay and the printout, SetUp installs a paint
 * callback, and the callback runs PaintField for the page's field. PaintField takes its rectangles
 * from KeyRect, CellRect and FieldFrame, and the legend's place from PlaceLegend. The grids flag
 * decides whether keys stand apart with black outlines or run together in their own colours.
 */
#include "core/forms/KeyboardOverlay.h"

#include "core/forms/KeyLook.h"
#include "platform/base/Messages.h"
#include "platform/print/QrCanvas.h"
#include "platform/print/QrRender.h"
#include "platform/ui/QtText.h"

#include <QFontMetrics>
#include <QPainter>

namespace ecr {

// Up to 79 dots of wrapped text become one centred line, up to 159 wrap with a shift down, and
// taller text wraps from the very top. The shift is a fifth of the whole font heights that fit the
// key: height 200 and font size 30 give 6 lines and 36 dots. A font size of 0 skips the division
// and leaves the shift at 0.
TLegendPlacement PlaceLegend(int textHeight, int rectHeight, int fontSize) {
    TLegendPlacement p;
    if (textHeight <= 79) {
        p.SingleLine = true;
    } else if (textHeight <= 159 && fontSize > 0) {
        const int lines = rectHeight / fontSize;
        p.Down = RoundEven(fontSize * lines * 0.2);
    }
    return p;
}

int TKeyboardOverlay::Across(int pixels, double dpi) const {
    // 100 editor pixels at 600 dpi become 900 dots.
    return RoundEven(pixels * dpi / 100 * 1.5);
}

// The printed position of an editor edge: scaled, after the margin and one gap per position before it.
int TKeyboardOverlay::Edge(int pixels, int index, int gap, double dpi) const {
    // The gap is rounded once and then multiplied, so the gaps before a position are equally wide:
    // a gap of 5 at 150 dpi is 7.5, rounded to 8, and position 3 lies 24 dots further on.
    return Across(pixels, dpi) + RoundEven(layout.Geometry().Margin * dpi / 100) +
           index * RoundEven(gap * dpi / 100);
}

QRect TKeyboardOverlay::KeyRect(const TPepKey& key, double dpiX, double dpiY) const {
    const TKeyGeometry& g = layout.Geometry();
    const TKeyRect editor = layout.KeyRect(key);
    // Key sizes are later scaled by 1.5 but gaps are not, so two thirds of a gap is added here: a
    // gap of 6 counts as 4 pixels and prints as 6 units again.
    const int spanGapH = RoundEven(g.GapH * 2.0 / 3), spanGapV = RoundEven(g.GapV * 2.0 / 3);
    int w = g.CellW, h = g.CellH;
    switch (key.Type()) {
    case ktDualHorizontal:
        // The 1 is the grid line between the two cells that the key covers; a triple key crosses
        // two lines and two gaps.
        w = 2 * g.CellW + 1 + spanGapH;
        break;
    case ktDualVertical:
        h = 2 * g.CellH + 1 + spanGapV;
        break;
    case ktQuad:
        w = 2 * g.CellW + 1 + spanGapH;
        h = 2 * g.CellH + 1 + spanGapV;
        break;
    case ktTripleHorizontal:
        w = 3 * g.CellW + 2 + 2 * spanGapH;
        break;
    default:
        break;
    }
    const int left = Edge(editor.Left, key.Col, g.GapH, dpiX);
    const int top = Edge(editor.Top, key.Row, g.GapV, dpiY);
    int right, bottom;
    if (grids) {
        // The far edge uses the index of the key's first position, so margin and gaps before the
        // key shift both edges alike; the gaps inside a wide key are already in w and h.
        right = Edge(editor.Left + w, key.Col, g.GapH, dpiX);
        bottom = Edge(editor.Top + h, key.Row, g.GapV, dpiY);
    } else {
        // Without grids a key reaches over the gap to its neighbour, so the colours meet.
        right = left + Across(w + 1, dpiX) + RoundEven(g.GapH * dpiX / 100);
        bottom = top + Across(h + 1, dpiY) + RoundEven(g.GapV * dpiY / 100);
    }
    // QRect's corner points are inclusive, hence one less than the computed edges.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect TKeyboardOverlay::CellRect(int col, int row, double dpiX, double dpiY) const {
    // A temporary single key sends the position through KeyRect, so empty cells line up with real
    // keys.
    TPepKey cell;
    cell.Col = col;
    cell.Row = row;
    cell.Props.Type = ktSingle;
    return KeyRect(cell, dpiX, dpiY);
}

QRect TKeyboardOverlay::FieldFrame(int field, double dpiX, double dpiY) const {
    const TKeyField& fd = layout.Field(field);
    const QRect last = CellRect(fd.Cols - 1, fd.Rows - 1, dpiX, dpiY);
    const int mx = RoundEven(layout.Geometry().Margin * dpiX / 100);
    const int my = RoundEven(layout.Geometry().Margin * dpiY / 100);
    return QRect(QPoint(0, 0), QPoint(last.right() + mx, last.bottom() + my));
}

void TKeyboardOverlay::PaintField(QPainter& painter, int field, double dpiX, double dpiY) const {
    const TKeyField& fd = layout.Field(field);
    auto frame = [&](const QRect& r, const QColor& color) {
        // A pen of width 0 is cosmetic in Qt: one device pixel wide at any scale.
        painter.setPen(QPen(color, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(r.left(), r.top(), r.width(), r.height()));
    };
    // Keys are stored back to front, so a later key paints over an earlier one where they overlap.
    for (const auto& k : fd.Keys) {
        const TPepKey& key = *k;
        const QRect r = KeyRect(key, dpiX, dpiY);
        const QColor color = ColorToQ(key.Props.Color);
        const QColor outline = grids ? QColor(Qt::black) : color;
        const QImage picture = key.Props.HasPicture ? PictureImage(key.Props.Picture) : QImage();
        // A picture that yields a null image falls through to the coloured key with its legend.
        if (!picture.isNull()) {
            painter.drawImage(QRectF(r.left(), r.top(), r.width(), r.height()), picture);
        } else {
            painter.fillRect(QRectF(r.left(), r.top(), r.width(), r.height()), color);
            const int fontSize = RoundEven(key.Props.Font.Size * 1.5);
            painter.setFont(PrintFont(key.Props.Font, fontSize));
            painter.setPen(ColorToQ(key.Props.Font.Color));
            const QString legend = ToQ(key.Props.Title.substr(0, 79));
            // Measured against the painter's own device, because text extents depend on its
            // resolution.
            const QFontMetrics metrics(painter.font(), painter.device());
            const int textHeight =
                metrics.boundingRect(r, Qt::AlignHCenter | Qt::TextWordWrap, legend).height();
            const TLegendPlacement place = PlaceLegend(textHeight, r.height(), fontSize);
            if (place.SingleLine)
                painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, legend);
            else
                painter.drawText(r.adjusted(0, place.Down, 0, 0),
                                 Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, legend);
        }
        frame(r, outline);
    }
    if (!grids)
        return;
    // KeyAt also finds keys that merely reach over a cell, so cells under a wide key get no frame
    // of their own.
    for (int c = 0; c < fd.Cols; ++c)
        for (int r = 0; r < fd.Rows; ++r)
            if (!layout.KeyAt(field, c, r))
                frame(CellRect(c, r, dpiX, dpiY), Qt::black);
    frame(FieldFrame(field, dpiX, dpiY), Qt::black);
}

void TKeyboardOverlay::SetUp(TQrCanvasPrintout& printout, bool landscape) const {
    printout.Title = "Keyboard";
    printout.PageCount = layout.FieldCount();
    printout.Page.Orientation = landscape ? TQrOrientation::poLandscape : TQrOrientation::poPortrait;
    // The callback keeps a pointer to this overlay, which must outlive the printing. The page
    // number is used directly as field index, so pages count from 0.
    printout.OnPaintPage = [this](QPainter& painter, int page, double dpiX, double dpiY) {
        PaintField(painter, page, dpiX, dpiY);
    };
}

void PrintKeyboardOverlay(const TKeyboardLayout& layout, bool grids, bool landscape, QWidget* parent) {
    if (!TQrPrintService::Current().HasPrinters()) {
        ShowMessage("You have no printers installed.");
        return;
    }
    // Declared before the printout so that it is destroyed after it, since the printout's callback
    // refers to it.
    TKeyboardOverlay overlay(layout, grids);
    TQrCanvasPrintout printout;
    overlay.SetUp(printout, landscape);
    printout.Print(parent);
}

} // namespace ecr
