#pragma once
#include "platform/base/DateTime.h"
#include "platform/print/QrReport.h"
#include "tests/support/FixedClock.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

// The clock standing still at 3/5/2001 2:07:09 PM while the fixture lives.
struct PrintClock : FixedClock {
    PrintClock();
};

// The department listing the tests print: three departments of rows with an
// amount each; page header, title, column header, a group on "Dept" with a
// subtotal footer, the detail line, the summary and a page footer, on Letter
// with 0.5 inch margins. Band heights are chosen so that the listing takes two
// pages with the break inside the third department.
struct DeptListing {
    DeptListing();
    TQrMemoryData data;
    TQrReport report;
};

// Runs a command and returns its standard output.
std::string RunCommand(const std::string& command);
// The text pdftotext reads from a PDF file.
std::string PdfText(const std::filesystem::path& pdf);
// Page count and the first page's size ("612 x 792") as pdfinfo reports them.
int PdfPageCount(const std::filesystem::path& pdf);
std::string PdfPageSize(const std::filesystem::path& pdf);

// A paint device that records what is drawn on it, at the given resolution.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int dpi, int widthPx = 5100, int heightPx = 6600);
    ~RecordingDevice() override;
    QPaintEngine* paintEngine() const override;
    std::vector<QRectF> rects;  // rectangles, in device pixels
    std::vector<QString> texts; // text runs

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int dpi_, width_, height_;
    std::unique_ptr<QPaintEngine> engine_;
};

} // namespace ecr::test
