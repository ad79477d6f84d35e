#pragma once
#include "platform/print/QrDocument.h"

#include <QPrintPreviewDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace ecr {

// Paints one page; the painter's origin is the paper's top-left corner and its
// device's logical resolution gives the scale (units are 1/100 inch).
void QrPaintPage(const TQrDocument& doc, int pageIndex, QPainter& painter);
// Paper size, orientation and a full-page layout without margins (the layout
// carries its own), for printers and PDF writers alike.
void QrSetUpDevice(QPagedPaintDevice& device, const TQrPageSetup& page);
// Paints every page on the device. An error aborts a printer's job and is passed on.
void QrRenderPages(const TQrDocument& doc, QPagedPaintDevice& device);
void QrWritePdf(const TQrDocument& doc, const std::string& path, int dpi = 1200);

// The system's print service: which printers exist and the print dialog.
// Tests install one that answers without a dialog (e.g. printing to a PDF file).
class TQrPrintService {
public:
    virtual ~TQrPrintService() = default;
    virtual bool HasPrinters();
    // Shows the print dialog for the printer; true when confirmed.
    virtual bool SetUpPrinter(QPrinter& printer, QWidget* parent);
    // Prepares the default printer without a dialog; true when there is one.
    virtual bool UseDefaultPrinter(QPrinter& printer);
    static TQrPrintService& Current();
    static TQrPrintService* Install(TQrPrintService* service); // nullptr: the system's; returns the previous
};

// Sets `printer` up through the service: the default printer without a dialog when
// `preferDefault` and there is one, else the print dialog, which also offers printing
// to a PDF file when the computer has no printer. False when the dialog is cancelled.
// Without any printer the dialog proposes QrPrintFileName(the document's name).
bool QrChoosePrinter(QPrinter& printer, QWidget* parent, bool preferDefault);
// The PDF file a print without printer proposes: "<name>.pdf" (UTF-8) in the export folder.
std::filesystem::path QrPrintFileName(const std::string& docName);
// Prints through the print dialog: false when it is cancelled.
bool QrPrintDocument(const TQrDocument& doc, QWidget* parent = nullptr);
// Prints on the default printer without a dialog; without one, through the dialog.
bool QrPrintDocumentDefault(const TQrDocument& doc, QWidget* parent = nullptr);

// Text lines as a printout: one printed line per line in the font, as many
// pages as they need.
TQrDocument QrTextDocument(const std::vector<std::string>& lines, const TQrFont& font,
                           const std::string& title = {});

// The print preview: Qt's preview dialog over the document, with a "Save"
// action (objectName "actSave") in its tool bar that saves as PDF, HTML, RTF or
// spreadsheet XML, choosing the file through ChooseSaveFile.
class TQrPreview : public QPrintPreviewDialog {
public:
    explicit TQrPreview(const TQrDocument& doc, QWidget* parent = nullptr);
    // A preview window of its own over a copy of the pages, shown without
    // waiting; it frees itself when closed.
    static TQrPreview* OpenWindow(const TQrDocument& doc, QWidget* parent = nullptr);
    QAction* SaveAction() const { return save_; }
    // Runs the save command: ask for a file, then write it. False when cancelled.
    bool SaveWithChooser();

    // The chosen file name ("" when cancelled) and the filter chosen with it
    // ("PDF (*.pdf)"; empty: the first of the list).
    struct SaveChoice {
        SaveChoice() = default;
        SaveChoice(std::string chosenPath, std::string chosenFilter = {})
            : path(std::move(chosenPath)), filter(std::move(chosenFilter)) {}
        std::string path;
        std::string filter;
    };
    // Gives the chosen file for the filter list; the default shows the
    // system's file dialog. A name without a known extension gets the chosen
    // filter's, as the Export dialog adds its default extension.
    using FileChooser = std::function<SaveChoice(QWidget* parent, const std::string& filters)>;
    static FileChooser ChooseSaveFile;
    static const char* const SaveFilters;

private:
    TQrPreview(std::shared_ptr<const TQrDocument> doc, QWidget* parent);
    std::shared_ptr<const TQrDocument> own_; // the pages of a window of its own
    const TQrDocument& doc_;
    QAction* save_ = nullptr;
};

} // namespace ecr
