/*
 * Paints a document through QPainter, so that printer, PDF file and preview show the same pages.
 * QrSetUpDevice fixes the paper first, then QrRenderPages steps through the pages and QrPaintPage
 * scales the items to the device. Printers are reached through the current TQrPrintService, which
 * can be exchanged by Install. TQrPreview repaints from its document on request and saves it
 * through QrSaveDocument. Failures travel as exceptions, and the preview's handlers turn them into
 * message boxes.
 */
#include "platform/print/QrRender.h"

#include "platform/base/DefaultFileFolder.h"

#include "platform/base/Ansi.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/print/QrExport.h"

#include <QAction>
#include <QFileDialog>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

namespace ecr {

namespace {

// TextDontClip lets a text larger than its item run over the edge instead of being cut off.
int TextFlags(const TQrItem& item) {
    int flags = Qt::AlignTop | Qt::TextDontClip;
    switch (item.alignment) {
    case TQrAlignment::taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    case TQrAlignment::taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case TQrAlignment::taCenter:
        flags |= Qt::AlignHCenter;
        break;
    }
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// Joins first and converts once; the newlines make drawText start new lines even without word
// wrap.
QString JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += '\n';
        text += lines[i];
    }
    return QString::fromStdString(AnsiToUtf8(text));
}

// Sizes other than Legal and A4 fall back to Letter.
QPageSize::PageSizeId PageSizeId(TQrPaperSize paper) {
    switch (paper) {
    case TQrPaperSize::Legal:
        return QPageSize::Legal;
    case TQrPaperSize::A4:
        return QPageSize::A4;
    default:
        return QPageSize::Letter;
    }
}

// Saves the painter's state and restores it however the scope is left.
class SavedState {
public:
    explicit SavedState(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~SavedState() { painter_.restore(); }

private:
    // Held by reference, so the painter must outlive this object.
    QPainter& painter_;
};

} // namespace

// Items are placed from the paper's corner in document units, so the device must be in full page
// mode. At 600 dpi, an item QrUnitsPerInch wide covers 600 pixels. A page index out of range
// throws from at().
void QrPaintPage(const TQrDocument& doc, int pageIndex, QPainter& painter) {
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    const double sx = dpiX / QrUnitsPerInch, sy = dpiY / QrUnitsPerInch;
    for (const TQrPlacedBand& band : doc.pages.at(pageIndex).bands) {
        for (const TQrItem& item : band.items) {
            QRectF rect(item.left * sx, item.top * sy, item.width * sx, item.height * sy);
            // One saved state per item keeps pen, brush and font, and whatever an item's own paint
            // call changes, from reaching the next item, even when that call throws.
            SavedState saved(painter);
            switch (item.kind) {
            case TQrItem::Kind::Text:
                painter.setFont(QrQFont(item.font));
                painter.setPen(Qt::black);
                painter.drawText(rect, TextFlags(item), JoinLines(item.lines));
                break;
            case TQrItem::Kind::Shape: {
                QPen pen(Qt::black);
                // Thin lines are held at one device pixel at least, so they stay visible at low
                // resolution.
                pen.setWidthF(std::max(1.0, item.penWidth * sx));
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                switch (item.shape) {
                case TQrShapeType::qrsRectangle:
                    painter.drawRect(rect);
                    break;
                case TQrShapeType::qrsCircle:
                    painter.drawEllipse(rect);
                    break;
                case TQrShapeType::qrsHorLine:
                    painter.drawLine(QPointF(rect.left(), rect.center().y()),
                                     QPointF(rect.right(), rect.center().y()));
                    break;
                case TQrShapeType::qrsVertLine:
                    painter.drawLine(QPointF(rect.center().x(), rect.top()),
                                     QPointF(rect.center().x(), rect.bottom()));
                    break;
                }
                break;
            }
            case TQrItem::Kind::Image:
                if (item.stretch) {
                    painter.drawImage(rect, item.image);
                } else {
                    // Fits the picture into the item without distorting it and keeps it at the top
                    // left: 200 by 100 pixels in a square of 50 become 50 by 25.
                    QSizeF size = QSizeF(item.image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
                    painter.drawImage(QRectF(rect.topLeft(), size), item.image);
                }
                break;
            case TQrItem::Kind::Paint:
                // The callback gets the rectangle in device pixels, plus both resolutions for
                // scaling what it draws itself.
                item.paint(painter, rect, dpiX, dpiY);
                break;
            }
        }
    }
}

// Call it before a painter begins on the device. Item positions already include the document's
// margins, so the device must add none of its own, or the whole page would shift. The cast is null
// for a PDF writer, which has no such switch beyond its layout.
void QrSetUpDevice(QPagedPaintDevice& device, const TQrPageSetup& page) {
    QPageLayout layout(QPageSize(PageSizeId(page.PaperSize)),
                       page.Orientation == TQrOrientation::poLandscape ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
    layout.setMode(QPageLayout::FullPageMode);
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    device.setPageLayout(layout);
}

void QrRenderPages(const TQrDocument& doc, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        throw Exception("Printing could not start");
    try {
        for (int p = 0; p < doc.PageCount(); ++p) {
            // Beginning the painter opens the first page, so a new one is asked for only from the
            // second on.
            if (p > 0)
                device.newPage();
            QrPaintPage(doc, p, painter);
        }
    } catch (...) {
        // The job is aborted before the painter ends, because ending it normally would send the
        // half-finished job to the printer. The exception then goes on to the caller.
        if (auto* printer = dynamic_cast<QPrinter*>(&device))
            printer->abort();
        painter.end();
        throw;
    }
    painter.end();
}

// Resolution and layout are set before rendering starts, since QrPaintPage takes its scale from
// the device. Throws if the painter cannot begin on the file.
void QrWritePdf(const TQrDocument& doc, const std::string& path, int dpi) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(dpi);
    writer.setTitle(QString::fromStdString(AnsiToUtf8(doc.title)));
    writer.setCreator(QStringLiteral("ecrpoll"));
    QrSetUpDevice(writer, doc.page);
    QrRenderPages(doc, writer);
}

bool TQrPrintService::HasPrinters() {
    return !QPrinterInfo::availablePrinters().isEmpty();
}

// Blocks until the dialog closes; the user's choices are stored in the printer object, and false
// means cancelled.
bool TQrPrintService::SetUpPrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Selects nothing: a new QPrinter already stands on the system's default printer, so it is enough
// to check that there is one and that it is usable.
bool TQrPrintService::UseDefaultPrinter(QPrinter& printer) {
    return !QPrinterInfo::defaultPrinter().isNull() && printer.isValid();
}

namespace {
// Null means the built-in service is in use. The pointer is not owned.
TQrPrintService* g_service = nullptr;
}

TQrPrintService& TQrPrintService::Current() {
    static TQrPrintService system;
    return g_service ? *g_service : system;
}

// Returns the service that was installed before, or null, so the caller can put it back later.
// Passing null returns to the built-in service. An installed object must stay alive until it is
// replaced.
TQrPrintService* TQrPrintService::Install(TQrPrintService* service) {
    TQrPrintService* previous = g_service;
    g_service = service;
    return previous;
}

// Separators and control characters become underscores, so "Z/Report" gives "Z_Report.pdf" in the
// default folder. The cast keeps bytes of non-ASCII characters from counting as control
// characters. An empty name or one of the dot names becomes "print".
std::filesystem::path QrPrintFileName(const std::string& docName) {
    std::string name = docName;
    // A document name is a file name here, never a path.
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ')
            c = '_';
    if (name.empty() || name == "." || name == "..")
        name = "print";
    return DefaultFileFolder() / (name + ".pdf");
}

// True means the printer is ready to print on; false means the user cancelled and nothing may be
// printed. An output file name set beforehand is kept.
bool QrChoosePrinter(QPrinter& printer, QWidget* parent, bool preferDefault) {
    TQrPrintService& service = TQrPrintService::Current();
    // With no printer, or none set as default, the print dialog still offers printing to a PDF file.
    const bool printers = service.HasPrinters();
    if (preferDefault && printers && service.UseDefaultPrinter(printer))
        return true;
    // Without a printer the dialog's only output is a PDF file: it goes to the
    // export folder, where the program's other files go, not the home folder.
    if (!printers && printer.outputFileName().isEmpty())
        printer.setOutputFileName(
            QString::fromStdString(QrPrintFileName(printer.docName().toStdString()).string()));
    return service.SetUpPrinter(printer, parent);
}

namespace {
bool PrintThroughService(const TQrDocument& doc, QWidget* parent, bool preferDefault) {
    QPrinter printer(QPrinter::HighResolution);
    // The name must be set before QrChoosePrinter, which derives the PDF file name from it. The
    // layout goes in before the dialog too and is not applied again afterwards, so changes made
    // there remain in force.
    printer.setDocName(QString::fromStdString(AnsiToUtf8(doc.title)));
    QrSetUpDevice(printer, doc.page);
    if (!QrChoosePrinter(printer, parent, preferDefault))
        return false;
    QrRenderPages(doc, printer);
    return true;
}
} // namespace

// Goes through the service's print dialog; false means cancelled, while a printing failure throws.
bool QrPrintDocument(const TQrDocument& doc, QWidget* parent) {
    return PrintThroughService(doc, parent, false);
}

// Skips the dialog if the default printer is usable and otherwise falls back to it, so false is
// still possible.
bool QrPrintDocumentDefault(const TQrDocument& doc, QWidget* parent) {
    return PrintThroughService(doc, parent, true);
}

// Makes one band with one item for each line, on the default page setup. No lines give a document
// without pages.
TQrDocument QrTextDocument(const std::vector<std::string>& lines, const TQrFont& font,
                           const std::string& title) {
    TQrDocument doc;
    doc.title = title;
    const double lineHeight = QrLineHeight(font);
    const double left = doc.page.LeftMargin;
    const double width = doc.page.PaperWidth() - doc.page.LeftMargin - doc.page.RightMargin;
    const double bottom = doc.page.PaperHeight() - doc.page.BottomMargin;
    double top = doc.page.TopMargin;
    for (const std::string& line : lines) {
        // A line may end exactly at the bottom margin: with 50 to 1050 free and lines of 20, the
        // fiftieth starts at 1030 and still fits. A line taller than the page gets a page of its
        // own, so the loop cannot stall.
        if (doc.pages.empty() || top + lineHeight > bottom) {
            doc.pages.emplace_back();
            top = doc.page.TopMargin;
        }
        TQrPlacedBand band;
        band.name = "Line";
        band.top = top;
        band.height = lineHeight;
        TQrItem item;
        item.controlName = "Line";
        item.left = left;
        // Item positions count from the paper's top, not from the band's, so both get the same
        // value.
        item.top = top;
        item.width = width;
        item.height = lineHeight;
        item.lines = {line};
        item.font = font;
        band.items.push_back(std::move(item));
        doc.pages.back().bands.push_back(std::move(band));
        top += lineHeight;
    }
    return doc;
}

// Qt separates filters by ";;". PDF must stay first if it is to be the fallback, as
// SaveWithChooser passes the whole list when no filter was reported.
const char* const TQrPreview::SaveFilters =
    "PDF (*.pdf);;HTML (*.html);;Rich Text (*.rtf);;Excel 2003 XML spreadsheet (*.xml)";

// A replaceable hook around the system's file dialog. Cancelling gives an empty path, which
// SaveWithChooser takes as nothing to do.
TQrPreview::FileChooser TQrPreview::ChooseSaveFile = [](QWidget* parent, const std::string& filters) {
    QString filter;
    QString name = QFileDialog::getSaveFileName(parent, QStringLiteral("Save Report"),
                                                QString::fromStdString(DefaultFileFolder().string()),
                                                QString::fromStdString(filters), &filter);
    return SaveChoice(name.toStdString(), filter.toStdString());
};

TQrPreview::TQrPreview(const TQrDocument& doc, QWidget* parent) : QPrintPreviewDialog(parent), doc_(doc) {
    setObjectName(QStringLiteral("QRPreview"));
    setWindowTitle(QString::fromStdString(AnsiToUtf8(doc.title.empty() ? "Print Preview" : doc.title)));
    QrSetUpDevice(*printer(), doc.page);
    // Errors must not escape into Qt's event handling: they end in the system's error box.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        try {
            QrRenderPages(doc_, *p);
        } catch (const std::exception& e) {
            MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
        }
    });
    // Without a printer the preview's print dialog writes a PDF file: in the export folder.
    if (!TQrPrintService::Current().HasPrinters())
        printer()->setOutputFileName(QString::fromStdString(QrPrintFileName(AnsiToUtf8(doc.title)).string()));
    save_ = new QAction(QStringLiteral("Save"), this);
    save_->setObjectName(QStringLiteral("actSave"));
    connect(save_, &QAction::triggered, this, [this] {
        try {
            SaveWithChooser();
        } catch (const std::exception& e) {
            MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
        }
    });
    // The action joins the toolbar Qt builds inside the dialog; if none is found, it is attached
    // to the dialog itself.
    if (QToolBar* bar = findChild<QToolBar*>())
        bar->addAction(save_);
    else
        addAction(save_);
}

// Needs a non-null pointer, as it is dereferenced for the other constructor. Holding on to it
// afterwards keeps the document alive as long as the preview.
TQrPreview::TQrPreview(std::shared_ptr<const TQrDocument> doc, QWidget* parent) : TQrPreview(*doc, parent) {
    own_ = std::move(doc);
}

// Works on a copy of the document, so the caller's may go away while the window is open. It
// returns at once, and the window deletes itself on closing, after which the returned pointer must
// not be used.
TQrPreview* TQrPreview::OpenWindow(const TQrDocument& doc, QWidget* parent) {
    auto* preview = new TQrPreview(std::make_shared<const TQrDocument>(doc), parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::NonModal);
    preview->show();
    return preview;
}

// False means that no path was chosen or no chooser is set. A name such as "daily" with no filter
// becomes "daily.pdf". Save errors are thrown to the caller.
bool TQrPreview::SaveWithChooser() {
    const SaveChoice choice = ChooseSaveFile ? ChooseSaveFile(this, SaveFilters) : SaveChoice();
    if (choice.path.empty())
        return false;
    QrSaveDocument(doc_,
                   QrWithFilterExtension(choice.path, choice.filter.empty() ? SaveFilters : choice.filter));
    return true;
}

} // namespace ecr
