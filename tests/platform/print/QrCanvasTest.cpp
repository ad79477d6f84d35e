/*
 * Checks that painting callbacks work in device dots, both for a printout drawn page by page and
 * for a paint box inside a report band. The first two tests paint onto a recording device at 600
 * dpi and compare rectangles. The PDF tests write into a temporary folder and read the file back
 * with the PDF helpers, or check that a callback's exception reaches the caller.
 */
#include "PrintFixtures.h"

#include "platform/base/Exception.h"

#include "platform/print/QrCanvas.h"
#include "platform/print/QrRender.h"
#include "tests/support/TempEnv.h"

#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cmath>

namespace ecr {
namespace {

// A key drawn as the keyboard overlay places it: editor pixels at zoom level 1
// scale by dpi / 100 x 1.5, the margin by dpi / 100.
QRectF KeyRect(double dpiX, double dpiY) {
    const double margin = 13, keyW = 46, keyH = 39;
    // Size and margin are rounded separately and then added, so the key's size does not depend on
    // its position. At 600 dpi the left edge is 13 x 6 = 78 and the right edge 46 x 6 x 1.5 + 78 =
    // 492, which gives the width of 414.
    double left = std::nearbyint(margin * dpiX / 100);
    double top = std::nearbyint(margin * dpiY / 100);
    double right = std::nearbyint(keyW * dpiX / 100 * 1.5) + left;
    double bottom = std::nearbyint(keyH * dpiY / 100 * 1.5) + top;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

TEST(QrCanvasTest, PagesAreDrawnInDeviceDotsAtTheDeviceResolution) {
    TQrCanvasPrintout printout;
    double seenDpi = 0;
    printout.OnPaintPage = [&](QPainter& painter, int, double dpiX, double dpiY) {
        seenDpi = dpiX;
        painter.drawRect(KeyRect(dpiX, dpiY));
        painter.translate(1000, 0); // the printout's own state does not leak out
    };
    test::RecordingDevice device(600);
    QPainter painter(&device);
    printout.PaintPage(painter, 0);
    // Drawn after the page to test the painter's state: had the callback's translate survived,
    // this rectangle would be recorded at x = 1000.
    painter.drawRect(QRectF(0, 0, 1, 1));
    painter.end();
    EXPECT_EQ(seenDpi, 600);
    ASSERT_EQ(device.rects.size(), 2u);
    // On a 600-dot printer the key starts 78 dots from the page's left edge and is 414 dots wide.
    EXPECT_EQ(device.rects[0], QRectF(78, 78, 414, 351));
    EXPECT_EQ(device.rects[1], QRectF(0, 0, 1, 1));
}

TEST(QrCanvasTest, PaintBoxOfABandGetsItsRectangleInDevicePixels) {
    TQrMemoryData data({"Id"});
    data.AddRow({"1"});
    TQrReport report;
    report.Page.SetMargins(50);
    report.DataSet = &data;
    TQrBand* detail = report.AddBand(TQrBandKind::Detail, "DetailBand1");
    TQrPaintBox* box = detail->Add<TQrPaintBox>("pbKeys");
    box->SetBounds(10, 20, 100, 50);
    QRectF got;
    // The painter is not moved to the box's corner; the rectangle passed in already carries the
    // position on the page.
    box->OnPaint = [&](QPainter& painter, const QRectF& rect, double, double) {
        got = rect;
        painter.drawRect(rect);
    };
    test::RecordingDevice device(600);
    QPainter painter(&device);
    QrPaintPage(report.Prepare(), 0, painter);
    painter.end();
    EXPECT_EQ(got, QRectF(360, 420, 600, 300)); // (50 + 10, 50 + 20) units at 6 dots a unit
    ASSERT_EQ(device.rects.size(), 1u);
}

class QrCanvasPdfTest : public test::TempEnvTest {};

TEST_F(QrCanvasPdfTest, PdfAt600DotsOnLandscapeLetter) {
    TQrCanvasPrintout printout;
    printout.Title = "Keyboard";
    printout.PageCount = 2;
    printout.Page.Orientation = TQrOrientation::poLandscape;
    std::vector<std::pair<int, double>> pages;
    printout.OnPaintPage = [&](QPainter& painter, int page, double dpiX, double) {
        pages.emplace_back(page, dpiX);
        // At 600 dpi this point is one inch from the left and top. The number makes each page's
        // text distinct, so the later searches show that both pages were written.
        painter.drawText(QPointF(600, 600), QStringLiteral("KEY%1").arg(page + 1));
    };
    auto pdf = root / "keys.pdf";
    printout.SaveToPdf(pdf.string(), 600);
    // Page numbers start at 0, and the callback runs once a page with no extra measuring pass.
    EXPECT_EQ(pages, (std::vector<std::pair<int, double>>{{0, 600.0}, {1, 600.0}}));
    EXPECT_EQ(test::PdfPageCount(pdf), 2);
    // Landscape swaps Letter's 612 x 792 points.
    EXPECT_EQ(test::PdfPageSize(pdf), "792 x 612");
    std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find("KEY1"), std::string::npos);
    EXPECT_NE(text.find("KEY2"), std::string::npos);
}

TEST_F(QrCanvasPdfTest, AnErrorWhilePaintingIsPassedOn) {
    TQrCanvasPrintout printout;
    // Thrown while the page is being painted, so it has to pass through SaveToPdf itself.
    printout.OnPaintPage = [](QPainter&, int, double, double) { throw Exception("paper jam"); };
    EXPECT_THROW(printout.SaveToPdf((root / "bad.pdf").string()), Exception);
}

} // namespace
} // namespace ecr
