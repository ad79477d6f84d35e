/*
 * Supplies what the print tests share: a fixed clock, a ready-made grouped report, readers for
 * finished PDF files and a paint device that keeps what is drawn. The PDF readers run the command
 * line tools pdftotext and pdfinfo and pick their answers out of the printed text. The recording
 * device owns a paint engine that writes back into the device's public lists, so a test paints
 * with an ordinary QPainter and then looks at those lists.
 */
#include "PrintFixtures.h"

#include <QTextItem>

#include <array>
#include <cstdio>

namespace ecr::test {

PrintClock::PrintClock() : FixedClock(EncodeDateTime({2001, 3, 5, 14, 7, 9, 0})) {}

// The report is given a pointer to the data member, so the two must stay together: a copy of this
// struct would have a report still reading the first one's rows.
DeptListing::DeptListing() : data({"Dept", "Item", "Amount"}) {
    // Rows of a department must be adjacent, because a change of Dept starts a new group. The
    // amounts add up to 6, 60 and 300, and 366 in total, so a sum shows which rows went into it.
    data.AddRow({"A", "Apple", "1"});
    data.AddRow({"A", "Apricot", "2"});
    data.AddRow({"A", "Avocado", "3"});
    data.AddRow({"B", "Banana", "10"});
    data.AddRow({"B", "Berry", "20"});
    data.AddRow({"B", "Blueberry", "30"});
    data.AddRow({"C", "Cherry", "100"});
    data.AddRow({"C", "Coconut", "200"});

    report.ReportTitle = "Dept Listing";
    report.Page.SetMargins(QrInch(0.5));
    report.DataSet = &data;

    TQrBand* header = report.AddBand(TQrBandKind::PageHeader, "PageHeaderBand1");
    header->Height = 50;
    header->Add<TQrSysData>("QRSysTitle")->Data = TQrSysDataType::qrsReportTitle;
    auto* pages = header->Add<TQrSysData>("QRSysPages");
    pages->Data = TQrSysDataType::qrsPageNumberOfCount;
    pages->Text = "Page ";
    pages->Left = 600;

    TQrBand* title = report.AddBand(TQrBandKind::Title, "TitleBand1");
    title->Height = 40;
    title->AddLabel("lblTitle", "Department Report", 0, 0)->Font.Size = 18;
    auto* printed = title->Add<TQrSysData>("QRSysDate");
    printed->Data = TQrSysDataType::qrsDateTime;
    printed->Text = "Printed: ";
    printed->Left = 400;

    TQrBand* columns = report.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    columns->Height = 30;
    columns->AddLabel("lblDept", "Dept", 0, 0);
    columns->AddLabel("lblItem", "Item", 100, 0);
    columns->AddLabel("lblAmount", "Amount", 400, 0);

    // This also creates the footer band under the given name; it is picked up through FooterBand
    // further down.
    TQrBand* group = report.AddGroup("QRGroup1", "Dept", "GroupFooterBand1");
    group->Height = 25;
    group->AddLabel("lblGroup", "Dept:", 0, 0);
    group->AddDBText("edtGroup", "Dept", 60, 0);

    TQrBand* detail = report.AddBand(TQrBandKind::Detail, "DetailBand1");
    // Lengths are in hundredths of an inch. Letter's 1100 less two margins of 50 leaves 1000, and
    // page header, title, column header and page footer take 150 of that. Groups A and B use 350
    // each of the remaining 850. The third group's header and first row bring it to 825, so its
    // second row goes to page two. Changing a band height can move this break.
    detail->Height = 100;
    detail->AddDBText("edtDept", "Dept", 0, 0);
    detail->AddDBText("edtItem", "Item", 100, 0);
    TQrDBText* amount = detail->AddDBText("edtAmount", "Amount", 400, 0);
    amount->Mask = "$###,##0.00";
    amount->Alignment = TQrAlignment::taRightJustify;

    TQrBand* footer = group->FooterBand;
    footer->Height = 25;
    footer->AddDBText("edtLastItem", "Item", 0, 0); // the group's last row
    footer->AddLabel("lblSubtotal", "Subtotal:", 100, 0);
    TQrSum* subtotal = footer->Add<TQrSum>("sumGroup");
    subtotal->DataField = "Amount";
    subtotal->Mask = "$###,##0.00";
    // Restarts the sum for the next group. The summary's sum leaves this unset and so runs over
    // the whole listing.
    subtotal->ResetAfterPrint = true;
    subtotal->Left = 400;

    TQrBand* summary = report.AddBand(TQrBandKind::Summary, "SummaryBand1");
    summary->Height = 30;
    summary->AddLabel("lblTotal", "Total:", 100, 0);
    TQrSum* total = summary->Add<TQrSum>("sumTotal");
    total->DataField = "Amount";
    total->Mask = "$###,##0.00";
    total->Left = 400;

    TQrBand* pageFooter = report.AddBand(TQrBandKind::PageFooter, "PageFooterBand1");
    pageFooter->Height = 30;
    pageFooter->AddLabel("lblFooter", "Footer", 0, 0);
    pageFooter->Add<TQrSysData>("QRSysPage")->Left = 300;
}

// Runs the command through the shell. The result is empty both when the pipe cannot be opened and
// when the command prints nothing, and the exit status is not passed on.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buf;
    size_t n;
    // A read may return fewer bytes than asked for, so the loop goes on until it gets none and
    // appends by count, not up to a zero byte.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    pclose(pipe);
    return out;
}

std::string PdfText(const std::filesystem::path& pdf) {
    // The lone dash sends the text to standard output. Error output is merged in, so a failed
    // conversion shows up in the text a test compares. The path must not contain a single quote.
    return RunCommand("pdftotext -layout '" + pdf.string() + "' - 2>&1");
}

namespace {

// Returns the text after "key:" up to the line's end, or an empty string if the key is absent. For
// "Pages:   2" at the start of the output, the search for a non-blank begins at 6, finds the value
// at 9 and returns "2".
std::string PdfInfoValue(const std::filesystem::path& pdf, const std::string& key) {
    std::string info = RunCommand("pdfinfo '" + pdf.string() + "' 2>&1");
    size_t at = info.find(key + ":");
    if (at == std::string::npos)
        return {};
    size_t start = info.find_first_not_of(' ', at + key.size() + 1);
    size_t end = info.find('\n', start);
    return info.substr(start, end - start);
}

} // namespace

int PdfPageCount(const std::filesystem::path& pdf) {
    std::string v = PdfInfoValue(pdf, "Pages");
    // -1 stands for output without a page count, as when pdfinfo could not read the file.
    return v.empty() ? -1 : std::stoi(v);
}

std::string PdfPageSize(const std::filesystem::path& pdf) {
    std::string v = PdfInfoValue(pdf, "Page size");
    // Cuts "612 x 792 pts (letter)" down to "612 x 792". Without " pts" the value is returned
    // whole.
    return v.substr(0, v.find(" pts"));
}

namespace {

// Announces all features so that QPainter hands over shapes untransformed together with its state.
// The engine therefore has to apply the transform itself to record device pixels.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(RecordingDevice& device)
        : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        // The transform is valid in the state just when its flag is set, so the last one is kept
        // until then. It starts as the identity.
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            device_.rects.push_back(transform_.mapRect(rects[i]));
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i)
            device_.rects.push_back(transform_.mapRect(QRectF(rects[i])));
    }
    void drawTextItem(const QPointF&, const QTextItem& item) override {
        // Keeps the text alone; position and font are not recorded.
        device_.texts.push_back(item.text());
    }
    // Pixmaps and polygons are accepted and dropped, so they leave no trace in the lists.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    RecordingDevice& device_;
    QTransform transform_;
};

} // namespace

// The engine gets a reference to a device still under construction, which works because its
// constructor just stores it. The device owns the engine, so the reference stays valid for the
// engine's life.
RecordingDevice::RecordingDevice(int dpi, int widthPx, int heightPx)
    : dpi_(dpi), width_(widthPx), height_(heightPx), engine_(std::make_unique<RecordingEngine>(*this)) {}
RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const {
    return engine_.get();
}

// Qt asks here for size and resolution. The default 5100 by 6600 pixels at 600 dpi is 8.5 by 11
// inches; the width in millimetres is 215.9, cut to 215.
int RecordingDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return width_;
    case PdmHeight:
        return height_;
    case PdmWidthMM:
        return static_cast<int>(width_ * 25.4 / dpi_);
    case PdmHeightMM:
        return static_cast<int>(height_ * 25.4 / dpi_);
    case PdmNumColors:
        return 256;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dpi_;
    case PdmDevicePixelRatio:
        return 1;
    // Qt expects this ratio as an integer multiplied by a fixed scale, so returning that scale
    // means a ratio of 1.
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace ecr::test
