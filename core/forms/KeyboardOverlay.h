#pragma once
#include "core/forms/KeyboardLayout.h"

#include <QRect>

#include <vector>

class QPainter;
class QWidget;

namespace ecr {

class TQrCanvasPrintout;

// How a legend lies in its key on the overlay.
struct TLegendPlacement {
    bool SingleLine = false; // one line, centred vertically
    int Down = 0;            // word-wrapped, moved down by this many dots from the top
};
// From the measured word-wrapped text height, the key's height and the font size, in dots.
TLegendPlacement PlaceLegend(int textHeight, int rectHeight, int fontSize);

// The keyboard overlay: each key field on a page of its own at the keyboard's
// real size. Editor pixels at zoom level 1 print as dpi / 100 x 1.5 dots, the
// margin and gaps as dpi / 100 dots.
class TKeyboardOverlay {
public:
    TKeyboardOverlay(const TKeyboardLayout& layout, bool grids) : layout(layout), grids(grids) {}

    // A key's rectangle in dots.
    QRect KeyRect(const TPepKey& key, double dpiX, double dpiY) const;
    // A position's frame (an empty position with grids).
    QRect CellRect(int col, int row, double dpiX, double dpiY) const;
    // The frame round a whole field, at the margin's distance from its positions.
    QRect FieldFrame(int field, double dpiX, double dpiY) const;

    void PaintField(QPainter& painter, int field, double dpiX, double dpiY) const;
    // A printout of one page a field, in the orientation given.
    void SetUp(TQrCanvasPrintout& printout, bool landscape) const;

private:
    int Across(int pixels, double dpi) const;
    int Edge(int pixels, int index, int gap, double dpi) const;

    const TKeyboardLayout& layout;
    bool grids;
};

// The editor's "&Print": "You have no printers installed." without printers,
// else the print dialog and, when confirmed, the overlay.
void PrintKeyboardOverlay(const TKeyboardLayout& layout, bool grids, bool landscape, QWidget* parent);

} // namespace ecr
