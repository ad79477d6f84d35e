#pragma once
#include "platform/print/QrDocument.h"

#include <functional>
#include <string>

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace ecr {

// A printout drawn page by page at the output device's own resolution, for
// layouts sized in printer dots (the keyboard overlay at real size). The page
// handler gets the painter in device pixels, origin at the paper's top-left
// corner, and the device's dots per inch. An error thrown by the handler
// aborts a printer's job and is passed on.
class TQrCanvasPrintout {
public:
    TQrPageSetup Page;
    std::string Title; // Windows-1252
    int PageCount = 1;
    std::function<void(QPainter& painter, int pageIndex, double dpiX, double dpiY)> OnPaintPage;

    // Paints page pageIndex with an open painter (any device, e.g. a recording one).
    void PaintPage(QPainter& painter, int pageIndex) const;
    // Sets the device up (paper, orientation, full page) and paints every page.
    void Render(QPagedPaintDevice& device) const;
    // Prints through TQrPrintService: false without printers or when the dialog is cancelled.
    bool Print(QWidget* parent = nullptr) const;
    void SaveToPdf(const std::string& path, int dpi = 600) const;
};

} // namespace ecr
