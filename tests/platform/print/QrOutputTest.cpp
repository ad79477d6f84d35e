/*
 * Sends one department listing through the PDF, HTML, RTF, spreadsheet and plain text outputs, the
 * print service and the preview window, then reads the results back and compares text and layout.
 * The fixture adds a fourth department to the shared listing, so the grand total here is higher
 * than in the layout tests. A derived fixture installs a print service that answers the dialog by
 * itself and puts the previous one back afterwards. That service, the preview's file chooser and
 * the default file folder outlive a single test, so whoever replaces one has to reset it.
 */
#include "PrintFixtures.h"

#include "platform/base/DefaultFileFolder.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"

#include "platform/print/QrExport.h"
#include "platform/print/QrRender.h"
#include "platform/print/QrReport.h"
#include "tests/support/TempEnv.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPrinter>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace ecr {
namespace {

namespace fs = std::filesystem;

// The extra row of 5 raises the listing's total from $366.00 to $371.00 and still leaves it on two
// pages, which the tests below rely on.
class QrOutputTest : public test::TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        // A name with a character outside ASCII and one that markup must escape.
        listing.data.AddRow({"D", "Caf\xe9 & <Co>", "5"});
    }
    // The PDF test expects the print time 3/5/2001 2:07:09 PM, so this clock has to be in place
    // before the report is laid out.
    test::PrintClock clock;
    test::DeptListing listing;
};

TEST_F(QrOutputTest, PdfHoldsTheHeaderValuesOfEveryPage) {
    fs::path pdf = root / "listing.pdf";
    ASSERT_TRUE(listing.report.SaveToPdf(pdf.string()));
    std::string text = test::PdfText(pdf);
    for (const char* expected : {"Dept Listing", "Page 1 of 2", "Page 2 of 2", "Department Report",
                                 "Printed: 3/5/2001 2:07:09 PM", "Apricot", "$6.00", "Total:", "$371.00"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The row holds é as the single Windows-1252 byte \xe9, and the PDF gives it back as the UTF-8
    // pair \xc3\xa9. The blank after the escape matters in both literals, because a hex escape
    // swallows all hex digits that follow it.
    EXPECT_NE(text.find("Caf\xc3\xa9 & <Co>"), std::string::npos) << text;
    EXPECT_EQ(test::PdfPageCount(pdf), 2);
    // PDF sizes are in points, 72 to the inch: Letter is 8.5 x 72 = 612 wide and 11 x 72 = 792
    // high.
    EXPECT_EQ(test::PdfPageSize(pdf), "612 x 792");
}

TEST_F(QrOutputTest, LandscapePdfHasTheLandscapePageSize) {
    listing.report.Page.Orientation = TQrOrientation::poLandscape;
    fs::path pdf = root / "landscape.pdf";
    ASSERT_TRUE(listing.report.SaveToPdf(pdf.string()));
    EXPECT_EQ(test::PdfPageSize(pdf), "792 x 612");
}

TEST_F(QrOutputTest, HtmlExportPlacesEscapedTextsOnPages) {
    std::string html = QrExportHtml(listing.report.Prepare());
    for (const char* expected : {"<meta charset=\"utf-8\">", "Department Report", "Page 2 of 2", "$371.00",
                                 "Caf\xc3\xa9 &amp; &lt;Co&gt;", "width:8.500in;height:11.000in"})
        EXPECT_NE(html.find(expected), std::string::npos) << expected;
    size_t pages = 0;
    // The next search starts one character past the last match, or the same page would be found
    // forever. The closing quote in the pattern keeps out class names that merely begin with
    // "page".
    for (size_t at = 0; (at = html.find("class=\"page\"", at)) != std::string::npos; ++at)
        ++pages;
    EXPECT_EQ(pages, 2u);
}

TEST_F(QrOutputTest, RtfExportKeepsTheAnsiTextAndBreaksPages) {
    std::string rtf = QrExportRtf(listing.report.Prepare());
    // With a start position of 0, rfind can match nowhere but at the beginning, so this is a
    // prefix test.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    // RTF writes a byte outside ASCII as \' and two hex digits. The characters & < > mean nothing
    // to RTF and stay as they are.
    EXPECT_NE(rtf.find("Caf\\'e9 & <Co>"), std::string::npos);
    EXPECT_NE(rtf.find("Department Report"), std::string::npos);
    EXPECT_NE(rtf.find("$371.00"), std::string::npos);
    EXPECT_NE(rtf.find("\\page"), std::string::npos);
    // Balanced groups, or no reader opens it.
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        // The character after a backslash is skipped, so an escaped brace such as \{ is not
        // counted as a group. In a control word like \page this merely skips the p.
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        // Checked at each step, because a text like "}{" also ends at depth 0.
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

// Rows of the spreadsheet as column index → (type, text).
using Sheet = std::vector<std::map<int, std::pair<std::string, std::string>>>;

// Rebuilds the sparse grid from the XML. Columns count from 1: a cell without ss:Index follows the
// one before it, and one with ss:Index jumps there. After column 1, a cell with index 3 lands in
// column 3 and the next plain cell in column 4.
Sheet ReadSheet(const std::string& xml) {
    Sheet sheet;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    int column = 0;
    std::string type;
    // atEnd also turns true on a parse error, so damaged XML ends the loop and is reported by the
    // hasError check below.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("Row")) {
            sheet.emplace_back();
            column = 0;
        } else if (reader.name() == QLatin1String("Cell")) {
            QStringView index = reader.attributes().value(QLatin1String("ss:Index"));
            column = index.isEmpty() ? column + 1 : index.toInt();
        } else if (reader.name() == QLatin1String("Data")) {
            type = reader.attributes().value(QLatin1String("ss:Type")).toString().toStdString();
            // This needs a Row element to have come first, since back() on an empty sheet is
            // undefined. Reading the text also decodes entities, so &amp; arrives as a plain &.
            sheet.back()[column] = {type, reader.readElementText().toStdString()};
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return sheet;
}

TEST_F(QrOutputTest, SpreadsheetExportAlignsColumnsAndTypesNumbers) {
    listing.report.Find<TQrDBText>("edtAmount")->Mask.clear(); // plain numbers
    std::string xml = QrExportSpreadsheet(listing.report.Prepare());
    EXPECT_NE(xml.find("<?mso-application progid=\"Excel.Sheet\"?>"), std::string::npos);
    Sheet sheet = ReadSheet(xml);
    // Compares the whole text of a row's leftmost cell. A group line starting with "Dept:" is
    // therefore not taken for the heading "Dept", and "A" finds the Apple row. The pointer leads
    // into the sheet, which must not change while it is used.
    auto findRow =
        [&](const std::string& firstText) -> const std::map<int, std::pair<std::string, std::string>>* {
        for (const auto& row : sheet)
            if (!row.empty() && row.begin()->second.second == firstText)
                return &row;
        return nullptr;
    };
    const auto* header = findRow("Dept");
    const auto* apple = findRow("A");
    ASSERT_NE(header, nullptr);
    ASSERT_NE(apple, nullptr);
    ASSERT_EQ(header->size(), 3u);
    // Equal sizes are a precondition of the loop below, which moves both iterators but tests just
    // one for the end.
    ASSERT_EQ(apple->size(), 3u);
    // Column heads and values land in the same spreadsheet columns.
    auto h = header->begin(), a = apple->begin();
    for (; h != header->end(); ++h, ++a)
        EXPECT_EQ(h->first, a->first);
    // With the mask cleared the amount is the bare text 1 and can be typed as a number; a text
    // like $1.00 could not.
    EXPECT_EQ(std::prev(apple->end())->second, (std::pair<std::string, std::string>{"Number", "1"}));
    EXPECT_EQ(std::next(apple->begin())->second, (std::pair<std::string, std::string>{"String", "Apple"}));
    bool cafe = false;
    for (const auto& row : sheet)
        for (const auto& cell : row)
            cafe |= cell.second.second == "Caf\xc3\xa9 & <Co>";
    EXPECT_TRUE(cafe);
}

TEST_F(QrOutputTest, ExportToFileChoosesTheFormatByExtension) {
    struct Case {
        const char* name;
        const char* marker;
    };
    // Each marker is something the other formats in the list would not contain, so a file written
    // in the wrong format fails even though its name is right.
    for (const Case& c : {Case{"r.html", "<!DOCTYPE html>"}, Case{"r.rtf", "{\\rtf1"},
                          Case{"r.xml", "urn:schemas-microsoft-com:office:spreadsheet"},
                          Case{"r.txt", "Dept Listing | Page 1 of 2\n"}, Case{"r.pdf", "%PDF-"}}) {
        fs::path path = root / c.name;
        ASSERT_TRUE(listing.report.ExportToFile(path.string())) << c.name;
        EXPECT_NE(test::ReadFileBytes(path).find(c.marker), std::string::npos) << c.name;
    }
    // An unknown extension and a missing folder both raise an exception, unlike an empty report,
    // which makes the same call return false.
    EXPECT_THROW(listing.report.ExportToFile((root / "r.doc").string()), Exception);
    EXPECT_THROW(listing.report.ExportToFile((root / "missing" / "r.html").string()), Exception);
}

TEST_F(QrOutputTest, EmptyReportWritesNoFile) {
    listing.data.Clear();
    for (const char* name : {"e.pdf", "e.html"}) {
        fs::path path = root / name;
        // The third character tells the two names apart: p in "e.pdf" takes the direct PDF route,
        // h in "e.html" the one that goes by extension.
        EXPECT_FALSE(name[2] == 'p' ? listing.report.SaveToPdf(path.string())
                                    : listing.report.ExportToFile(path.string()));
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_FALSE(listing.report.Print());
    EXPECT_FALSE(listing.report.Preview());
}

// Answers the print dialog without showing it, sending the job to a PDF file.
class PdfPrintService : public TQrPrintService {
public:
    bool HasPrinters() override { return printers; }
    bool SetUpPrinter(QPrinter& printer, QWidget*) override {
        ++dialogs;
        // The file name and orientation are noted before the output is redirected below, because
        // setOutputFileName would overwrite the offered name.
        proposed = printer.outputFileName().toStdString();
        orientation = printer.pageLayout().orientation();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        return confirm;
    }
    bool printers = true, confirm = true;
    int dialogs = 0;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    fs::path file;
    std::string proposed; // the file the dialog offered
};

// Printing tests run with PdfPrintService installed, so the job ends up in printed.pdf under the
// test's own folder and no dialog waits for an answer.
class QrPrintTest : public QrOutputTest {
protected:
    void SetUp() override {
        QrOutputTest::SetUp();
        service.file = root / "printed.pdf";
        // Install hands back the service it replaces, which is kept for TearDown.
        previous = TQrPrintService::Install(&service);
    }
    void TearDown() override {
        // The service is a member of the fixture, so it must be uninstalled before the fixture is
        // destroyed, or the installed pointer would dangle.
        TQrPrintService::Install(previous);
        QrOutputTest::TearDown();
    }
    PdfPrintService service;
    TQrPrintService* previous = nullptr;
};

TEST_F(QrPrintTest, PrintsThroughThePrintService) {
    listing.report.Page.Orientation = TQrOrientation::poLandscape;
    ASSERT_TRUE(listing.report.Print());
    EXPECT_EQ(service.dialogs, 1);
    // The service read this from the printer during the dialog, so the report's orientation has to
    // reach the printer before the dialog opens, not after it.
    EXPECT_EQ(service.orientation, QPageLayout::Landscape);
    std::string text = test::PdfText(service.file);
    EXPECT_NE(text.find("Department Report"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1 of"), std::string::npos) << text;
}

TEST_F(QrPrintTest, CancelledDialogPrintsNothing) {
    service.confirm = false;
    EXPECT_FALSE(listing.report.Print());
    EXPECT_EQ(service.dialogs, 1);
    // The service had already set this file as the output when it refused, so its absence shows
    // that no painting was begun.
    EXPECT_FALSE(fs::exists(service.file));
}

// Without any printer every print still comes to the print dialog, which offers a PDF file;
// the default-printer prints take it too.
TEST_F(QrPrintTest, WithoutPrintersEveryPrintOffersThePrintDialog) {
    service.printers = false;
    const fs::path exports = root / "Program Exports";
    // The function refers to the local variable exports, so it has to be taken out again before
    // this test returns.
    SetDefaultFileFolder([&] { return exports; });
    ASSERT_TRUE(listing.report.Print());
    EXPECT_EQ(service.dialogs, 1);
    // The dialog's PDF file goes where the program's exports go, named after the printout.
    EXPECT_EQ(fs::path(service.proposed), exports / "Dept Listing.pdf");
    EXPECT_EQ(QrPrintFileName("a/b"), exports / "a_b.pdf") << "a name, never a path";
    EXPECT_EQ(QrPrintFileName(""), exports / "print.pdf");
    {
        // The preview's own printer carries the offered file name from the start, before any
        // dialog has been opened.
        TQrPreview preview(listing.report.Prepare());
        EXPECT_EQ(fs::path(preview.printer()->outputFileName().toStdString()), exports / "Dept Listing.pdf");
    }
    SetDefaultFileFolder({});
    EXPECT_NE(test::PdfText(service.file).find("Department Report"), std::string::npos);
    // Without this the last check could be reading the file left by the first print.
    fs::remove(service.file);
    // The second dialog shows that a default print, too, falls back to the dialog when there is no
    // printer.
    ASSERT_TRUE(QrPrintDocumentDefault(QrTextDocument({"one line"}, TQrFont{})));
    EXPECT_EQ(service.dialogs, 2);
    EXPECT_NE(test::PdfText(service.file).find("one line"), std::string::npos);
}

TEST_F(QrOutputTest, PreviewPaintsPagesAndSavesThroughItsSaveAction) {
    const TQrDocument& doc = listing.report.Prepare();
    TQrPreview preview(doc);
    EXPECT_EQ(preview.objectName(), "QRPreview");
    QAction* save = preview.findChild<QAction*>("actSave");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save, preview.SaveAction());

    // The preview asks for its pages when shown.
    int painted = 0;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter*) { ++painted; });
    preview.show();
    // Showing the window only queues its painting, so the events must run before the count is
    // read. More than one paint request is allowed.
    QApplication::processEvents();
    EXPECT_GE(painted, 1);
    preview.hide();

    // The chooser is a static hook shared by all previews. It is kept here and put back once both
    // answers, a path and a cancel, have been tried.
    auto savedChooser = TQrPreview::ChooseSaveFile;
    std::string offered;
    fs::path target = root / "from-preview.html";
    TQrPreview::ChooseSaveFile = [&](QWidget*, const std::string& filters) {
        offered = filters;
        return target.string();
    };
    save->trigger();
    TQrPreview::ChooseSaveFile = [](QWidget*, const std::string&) { return std::string(); };
    EXPECT_FALSE(preview.SaveWithChooser()); // cancelled: nothing written
    TQrPreview::ChooseSaveFile = savedChooser;

    EXPECT_NE(offered.find("*.pdf"), std::string::npos);
    EXPECT_NE(offered.find("*.rtf"), std::string::npos);
    EXPECT_NE(test::ReadFileBytes(target).find("Department Report"), std::string::npos);
}

// A name typed without extension takes the chosen filter's, as the Export
// dialog adds its default extension; a name with a format's extension keeps it.
TEST_F(QrOutputTest, SaveAddsTheChosenFiltersExtensionToANameWithout) {
    const TQrDocument& doc = listing.report.Prepare();
    TQrPreview preview(doc);
    struct Case {
        const char* typed;
        const char* filter;
        const char* written;
    };
    // An ending counts as an extension only if it belongs to a format. The .v2 of "day.v2" does
    // not, so .rtf is appended rather than put in its place, while "kept.rtf" stays RTF against
    // the PDF filter.
    const Case cases[] = {
        {"daily", "PDF (*.pdf)", "daily.pdf"},
        {"weekly", "HTML (*.html)", "weekly.html"},
        {"monthly", "Excel 2003 XML spreadsheet (*.xml)", "monthly.xml"},
        {"kept.rtf", "PDF (*.pdf)", "kept.rtf"},
        {"day.v2", "Rich Text (*.rtf)", "day.v2.rtf"},
        {"nofilter", "", "nofilter.pdf"}, // the list's first
    };
    auto savedChooser = TQrPreview::ChooseSaveFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // This answer carries the chosen filter along with the path; the other tests return a bare
        // path.
        TQrPreview::ChooseSaveFile = [&](QWidget*, const std::string&) {
            return TQrPreview::SaveChoice((root / c.typed).string(), c.filter);
        };
        EXPECT_TRUE(preview.SaveWithChooser());
        EXPECT_TRUE(fs::is_regular_file(root / c.written));
        // A PDF is known by its signature, since its page text need not be readable in the raw
        // bytes. The other formats are searched for report text.
        EXPECT_NE(test::ReadFileBytes(root / c.written)
                      .find(std::string(c.written).ends_with(".pdf") ? "%PDF" : "Dep"),
                  std::string::npos);
    }
    TQrPreview::ChooseSaveFile = savedChooser;
}

// The automatic report after a poll: its preview is a window of its own over
// a copy of the pages, the caller goes on at once, and closing frees it.
TEST_F(QrOutputTest, UnattendedPreviewOpensAWindowOfItsOwnWithoutWaiting) {
    // A QPointer becomes null when its object is destroyed, which is how the end of this test sees
    // that the window was freed.
    QPointer<TQrPreview> window;
    {
        // The mode lasts as long as this object, so the block ends it while the window stays open.
        // The last check confirms that it is off again.
        TPreviewWithoutWaiting noWait;
        ASSERT_TRUE(listing.report.Preview()); // returns: no modal loop waits for a close
        // Preview returns just a bool, so the window has to be looked up among the application's
        // top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<TQrPreview*>(w); p && p->isVisible())
                window = p;
    }
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_EQ(window->windowTitle().toStdString(), "Dept Listing");
    // The window keeps its own pages: the report lays itself out afresh meanwhile.
    listing.data.Clear();
    // The report now has no pages at all. A window that still pointed to the report's document
    // would have nothing to save below.
    listing.report.Prepare();
    fs::path target = root / "kept.html";
    auto savedChooser = TQrPreview::ChooseSaveFile;
    TQrPreview::ChooseSaveFile = [&](QWidget*, const std::string&) { return target.string(); };
    EXPECT_TRUE(window->SaveWithChooser());
    TQrPreview::ChooseSaveFile = savedChooser;
    EXPECT_NE(test::ReadFileBytes(target).find("Department Report"), std::string::npos);
    window->close();
    // Deferred deletion waits for a return to the event loop, which a test never makes, so those
    // events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(PreviewWithoutWaiting());
}

} // namespace
} // namespace ecr
