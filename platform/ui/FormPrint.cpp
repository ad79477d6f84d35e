/*
 * Prints a form as a picture: the widget is grabbed into a pixmap, which is then painted on the
 * page. The overload without a printer picks one and hands over to the other, so both lay out the
 * page alike.
 */
#include "platform/ui/FormPrint.h"

#include "platform/print/QrRender.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace ecr::ui {

void PrintFormImage(QWidget* form, QPrinter& printer) {
    if (!form)
        return;
    const QPixmap image = form->grab();
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrinter("Printer selected is not valid");
    const QRect page = painter.viewport();
    QSize size = image.size();
    if (!size.isEmpty()) {
        size.scale(page.size(), Qt::KeepAspectRatio);
        // For example, a 600x800 image on a 4000x4000 page becomes 3000x4000 and starts 500 from
        // the left edge.
        const QRect target(page.left() + (page.width() - size.width()) / 2, page.top(), size.width(),
                           size.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, image);
    }
    painter.end();
}

void PrintFormImage(QWidget* form) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(form ? form->windowTitle() : QString());
    // The default printer; without one the print dialog (which offers a PDF file).
    if (!QrChoosePrinter(printer, form, true))
        return;
    PrintFormImage(form, printer);
}

} // namespace ecr::ui
