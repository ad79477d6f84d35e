/*
 * Runs a page-painting handler against a printer or PDF writer. Print and SaveToPdf each prepare a
 * device and hand it to Render, which opens the painter and calls PaintPage once for each page.
 */
#include "platform/print/QrCanvas.h"

#include "platform/base/Ansi.h"
#include "platform/base/Exception.h"
#include "platform/print/QrRender.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace ecr {

// The save and restore pair keeps pen, font or transform changes of the handler from leaking into
// the next page, even when it throws.
void TQrCanvasPrintout::PaintPage(QPainter& painter, int pageIndex) const {
    if (!OnPaintPage)
        return;
    painter.save();
    try {
        OnPaintPage(painter, pageIndex, painter.device()->logicalDpiX(), painter.device()->logicalDpiY());
    } catch (...) {
        painter.restore();
        throw;
    }
    painter.restore();
}

void TQrCanvasPrintout::Render(QPagedPaintDevice& device) const {
    QrSetUpDevice(device, Page);
    QPainter painter;
    if (!painter.begin(&device))
        throw Exception("Printing could not start");
    try {
        for (int p = 0; p < PageCount; ++p) {
            // Beginning the painter already opens the first page, so a new one is started only
            // between pages.
            if (p > 0)
                device.newPage();
            PaintPage(painter, p);
        }
    } catch (...) {
        // The abort must come before end(), which would otherwise complete the job and send the
        // pages painted so far.
        if (auto* printer = dynamic_cast<QPrinter*>(&device))
            printer->abort();
        painter.end();
        throw;
    }
    painter.end();
}

bool TQrCanvasPrintout::Print(QWidget* parent) const {
    TQrPrintService& service = TQrPrintService::Current();
    if (!service.HasPrinters())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(AnsiToUtf8(Title)));
    QrSetUpDevice(printer, Page);
    if (!service.SetUpPrinter(printer, parent))
        return false;
    Render(printer);
    return true;
}

void TQrCanvasPrintout::SaveToPdf(const std::string& path, int dpi) const {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(dpi);
    writer.setTitle(QString::fromStdString(AnsiToUtf8(Title)));
    Render(writer);
}

} // namespace ecr
