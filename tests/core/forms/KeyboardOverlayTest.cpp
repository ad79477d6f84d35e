/*
 * Checks the printed keyboard overlay at three levels: key rectangles computed from the layout,
 * the shapes and texts painted on a page, and the print run with its printer dialog. Painting
 * tests draw on a recording paint device, whose engine maps every rectangle and text position to
 * device dots before storing it, so expectations can be written in printer dots. The order of the
 * recorded rectangles matters, as the tests tell fill, frame, empty positions and field frame
 * apart by index. The print run is tested by installing a substitute print service that reports
 * printers, refuses the dialog or redirects the output to a PDF.
 */
#include "core/forms/KeyboardOverlay.h"

#include "platform/print/QrCanvas.h"
#include "platform/print/QrRender.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTextItem>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

using namespace ecr;

namespace {

// A paint device at a printer's resolution that records the rectangles and
// texts drawn on it, in device dots.
class RecordingDevice : public QPaintDevice {
public:
    // `dpi` is declared before `engine` and so is set first; the engine keeps a reference to this
    // device, so the device must stay where it is.
    explicit RecordingDevice(int dpi) : dpi(dpi), engine(std::make_unique<Engine>(*this)) {}
    QPaintEngine* paintEngine() const override { return engine.get(); }

    struct Text {
        QPointF at;
        QString text;
    };
    std::vector<QRectF> rects;
    std::vector<Text> texts;

protected:
    // Describes a landscape Letter sheet, 11 x 8.5 inches: at 600 dpi that is 6600 x 5100 dots.
    // The height multiplies by 17 before halving, so the half inch isn't lost to integer division.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 11 * dpi;
        case PdmHeight:
            return 17 * dpi / 2;
        case PdmWidthMM:
            return 279;
        case PdmHeightMM:
            return 216;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 256;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming all features makes QPainter pass shapes on with their transform unapplied
        // instead of emulating it, so the draw methods below have to map the coordinates
        // themselves.
        explicit Engine(RecordingDevice& d) : QPaintEngine(AllFeatures), d(d) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& s) override {
            // The transform is read when flagged as changed and kept for the draws that follow,
            // which carry no transform of their own.
            if (s.state() & DirtyTransform)
                t = s.transform();
        }
        void drawRects(const QRectF* r, int n) override {
            for (int i = 0; i < n; ++i)
                d.rects.push_back(t.mapRect(r[i]));
        }
        void drawRects(const QRect* r, int n) override {
            for (int i = 0; i < n; ++i)
                d.rects.push_back(t.mapRect(QRectF(r[i])));
        }
        // A line of text arrives as one or more items, each recorded with its mapped baseline
        // origin.
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            d.texts.push_back({t.map(p), item.text()});
        }
        // Pixmaps and polygons leave no trace in the recording, so the rectangle counts in the
        // tests cover just what is drawn as rectangles.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        Type type() const override { return User; }

    private:
        RecordingDevice& d;
        QTransform t;
    };
    int dpi;
    std::unique_ptr<Engine> engine;
};

// The same key sizes, gaps and margin as the 750 fixture, in inches: the 0.13 margin at 600 dpi is
// 78 dots.
TKeyGeometry Geometry750() {
    return TKeyGeometry::FromSizes(0.689, 0.578, 0.042, 0.03, 0.13, false);
}

TButtonProps Key(int type, const std::string& title) {
    TButtonProps p;
    p.Type = type;
    p.Title = title;
    p.Color = 0x00FFFF;
    return p;
}

struct RectCase {
    const char* name;
    int type, col, row;
    bool grids;
    QRect want; // dots at 600 dpi
};

class OverlayRectTest : public ::testing::TestWithParam<RectCase> {};

// Each case puts one key on an empty 13 x 12 field, so a wide or tall key has no neighbour to
// collide with. The null check comes first because the key is dereferenced below.
TEST_P(OverlayRectTest, KeysAtRealSize) {
    const RectCase& c = GetParam();
    TKeyboardLayout layout(Geometry750(), 13, 12);
    TPepKey* key = layout.CreateKey(0, c.col, c.row, Key(c.type, "K"));
    ASSERT_NE(key, nullptr);
    TKeyboardOverlay overlay(layout, c.grids);
    EXPECT_EQ(overlay.KeyRect(*key, 600, 600), c.want);
}

// Editor pixels print as 9 dots at 600 dpi, the 13-pixel margin as 78 dots, a
// gap of 4 (3) pixels as 24 (18) dots; a column is 47 editor pixels.
INSTANTIATE_TEST_SUITE_P(
    At600Dpi, OverlayRectTest,
    ::testing::Values(RectCase{"SingleAtOrigin", ktSingle, 0, 0, true, QRect(78, 78, 414, 351)},
                      RectCase{"SecondColumnAndRow", ktSingle, 1, 1, true,
                               QRect(78 + 423 + 24, 78 + 360 + 18, 414, 351)},
                      // 2 x 46 + 1 + round(4 x 2/3) = 96 pixels
                      RectCase{"DualHorizontal", ktDualHorizontal, 0, 0, true, QRect(78, 78, 864, 351)},
                      // 2 x 39 + 1 + round(3 x 2/3) = 81 pixels
                      RectCase{"DualVertical", ktDualVertical, 0, 0, true, QRect(78, 78, 414, 729)},
                      RectCase{"Quad", ktQuad, 2, 0, true, QRect(78 + 846 + 48, 78, 864, 729)},
                      // 3 x 46 + 2 + 2 x 3 = 146 pixels
                      RectCase{"TripleHorizontal", ktTripleHorizontal, 0, 0, true, QRect(78, 78, 1314, 351)},
                      // Without grids a key reaches its neighbour: (46 + 1) x 9 + 24 dots.
                      RectCase{"SingleWithoutGrids", ktSingle, 0, 0, false, QRect(78, 78, 447, 378)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardOverlayTest, RecordedPageAt600Dpi) {
    TKeyboardLayout layout(Geometry750(), 13, 12);
    layout.CreateKey(0, 0, 0, Key(ktSingle, "CASH"));
    TKeyboardOverlay overlay(layout, true);
    TQrCanvasPrintout printout;
    // Must precede `PaintPage`: it sets the page count and orientation and connects the printout
    // to the overlay.
    overlay.SetUp(printout, true);
    EXPECT_EQ(printout.PageCount, 1);
    EXPECT_EQ(printout.Page.Orientation, TQrOrientation::poLandscape);
    RecordingDevice device(600);
    QPainter painter(&device);
    printout.PaintPage(painter, 0);
    painter.end();
    ASSERT_FALSE(device.rects.empty());
    // The key: filled, then framed, at 78 dots from the page's left edge and 414 dots wide.
    EXPECT_EQ(device.rects[0], QRectF(78, 78, 414, 351));
    // Same rectangle twice: index 0 is the fill and index 1 the frame, 2 of the 158 rectangles;
    // 156 positions less the occupied one give the 155 empty ones.
    EXPECT_EQ(device.rects[1], QRectF(78, 78, 414, 351));
    // Then the 155 empty positions and the frame round the field.
    EXPECT_EQ(device.rects.size(), 2u + 155u + 1u);
    EXPECT_EQ(device.rects.back().topLeft(), QPointF(0, 0));
    // The field frame comes last, so the entry before it is the last empty position. The frame
    // ends one margin, 78 dots, to the right of it, just as it starts one margin to the left of
    // the first key.
    const QRectF lastCell = device.rects[device.rects.size() - 2];
    EXPECT_EQ(device.rects.back().right(), lastCell.right() + 78);
    ASSERT_EQ(device.texts.size(), 1u);
    EXPECT_EQ(device.texts[0].text, "CASH");
}

TEST(KeyboardOverlayTest, WithoutGridsNoEmptyPositionIsFramed) {
    TKeyboardLayout layout(Geometry750(), 13, 12);
    layout.CreateKey(0, 3, 3, Key(ktSingle, "A"));
    TKeyboardOverlay overlay(layout, false);
    RecordingDevice device(600);
    QPainter painter(&device);
    // Paints the field directly, without a printout, so the resolution is passed in for both axes.
    overlay.PaintField(painter, 0, 600, 600);
    painter.end();
    EXPECT_EQ(device.rects.size(), 2u); // the key's fill and its frame in its own colour
}

// The heights come in neighbouring pairs around the two switches: 79 to 80 ends the single line,
// 159 to 160 ends the downward shift. In between, 12 x 29 x 0.2 = 69.6 rounds to 70.
TEST(KeyboardOverlayTest, LegendPlacement) {
    struct {
        int textHeight, rectHeight, fontSize;
        bool single;
        int down;
    } cases[] = {
        {79, 351, 12, true, 0},   // one line, centred
        {80, 351, 12, false, 70}, // 351 / 12 = 29 lines: round(12 x 29 x 0.2)
        {159, 351, 12, false, 70},
        {160, 351, 12, false, 0}, // word-wrapped from the top
    };
    for (const auto& c : cases) {
        const TLegendPlacement p = PlaceLegend(c.textHeight, c.rectHeight, c.fontSize);
        EXPECT_EQ(p.SingleLine, c.single) << c.textHeight;
        EXPECT_EQ(p.Down, c.down) << c.textHeight;
    }
}

TEST(KeyboardOverlayTest, LongLegendPrintsFromTheTop) {
    TKeyboardLayout layout(Geometry750(), 13, 12);
    layout.CreateKey(0, 0, 0, Key(ktSingle, "Drive Thru Reorder And New Check Key"));
    TKeyboardOverlay overlay(layout, true);
    RecordingDevice device(600);
    QPainter painter(&device);
    overlay.PaintField(painter, 0, 600, 600);
    painter.end();
    ASSERT_GE(device.texts.size(), 2u); // wrapped over several lines
    const double firstBaseline = device.texts[0].at.y();
    // The upper third of the key ends at 78 + 117 = 195 dots; a first line below that would mean
    // the wrapped text was centred.
    EXPECT_LT(firstBaseline, 78 + 351 / 3); // near the key's top, not centred
    EXPECT_GT(firstBaseline, 78);
}

// The layout has two fields, 7 x 4 and 6 x 6, and the one key lies in the second. With grids off,
// an empty field draws nothing, so page 0 stays blank while page 1 holds the key's fill and frame.
TEST(KeyboardOverlayTest, SecondFieldOnItsOwnPage) {
    TKeyboardLayout layout(TKeyGeometry::FromSizes(0.5, 0.5, 0.25, 0.25, 0.25, false), 7, 4, 6, 6);
    layout.CreateKey(1, 0, 0, Key(ktSingle, "B"));
    TKeyboardOverlay overlay(layout, false);
    TQrCanvasPrintout printout;
    overlay.SetUp(printout, false);
    EXPECT_EQ(printout.PageCount, 2);
    EXPECT_EQ(printout.Page.Orientation, TQrOrientation::poPortrait);
    RecordingDevice first(300), second(300);
    QPainter p1(&first);
    printout.PaintPage(p1, 0);
    p1.end();
    QPainter p2(&second);
    printout.PaintPage(p2, 1);
    p2.end();
    EXPECT_TRUE(first.rects.empty());
    ASSERT_EQ(second.rects.size(), 2u);
    EXPECT_EQ(second.rects[0].topLeft(), QPointF(75, 75)); // the 25-pixel margin at 300 dpi
}

// Installs itself on construction and puts the former service back on destruction, so instances
// must end in the reverse order of their creation. An empty `pdf` stands for a cancelled dialog.
class PrintService : public TQrPrintService {
public:
    explicit PrintService(bool printers, std::string pdf = {}) : printers(printers), pdf(std::move(pdf)) {
        previous = Install(this);
    }
    ~PrintService() override { Install(previous); }
    bool HasPrinters() override { return printers; }
    bool SetUpPrinter(QPrinter& printer, QWidget*) override {
        // Counted before the outcome is decided, so a cancelled dialog counts too.
        ++dialogs;
        if (pdf.empty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setResolution(600);
        return true;
    }
    bool printers;
    std::string pdf;
    int dialogs = 0;
    TQrPrintService* previous = nullptr;
};

// Returns the command's standard output, or an empty string if the pipe can't be opened or nothing
// is printed.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buf;
    size_t n;
    while (pipe && (n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    if (pipe)
        pclose(pipe);
    return out;
}

TEST(KeyboardOverlayTest, PrintingNeedsAPrinterAndAConfirmedDialog) {
    TKeyboardLayout layout(Geometry750(), 13, 12);
    layout.CreateKey(0, 0, 0, Key(ktSingle, "CASH"));
    {
        test::ScriptedMessages script;
        PrintService none(false);
        // The message has to be scripted before the call that shows it.
        script.Expect("You have no printers installed.");
        PrintKeyboardOverlay(layout, true, true, nullptr);
        EXPECT_EQ(none.dialogs, 0);
    }
    {
        // The block ends this service's life before the next one is installed.
        PrintService cancelled(true);
        PrintKeyboardOverlay(layout, true, true, nullptr);
        EXPECT_EQ(cancelled.dialogs, 1);
    }
    const auto pdf = test::MakeTempDir("overlay") / "keyboard.pdf";
    PrintService confirmed(true, pdf.string());
    PrintKeyboardOverlay(layout, true, true, nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string info = Shell("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    // Without `pdfinfo` the output is empty and the content checks are skipped, leaving the file's
    // existence as the test. The page size is in points: 11 x 72 = 792 by 8.5 x 72 = 612.
    if (!info.empty()) {
        EXPECT_NE(info.find("792 x 612"), std::string::npos) << info; // Letter, landscape
        EXPECT_NE(Shell("pdftotext '" + pdf.string() + "' - 2>/dev/null").find("CASH"), std::string::npos);
    }
}

} // namespace
