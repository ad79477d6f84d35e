#pragma once
#include "platform/base/DateTime.h"
#include "platform/print/QrData.h"
#include "platform/print/QrDocument.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TQrBand;
class TQrReport;

// What a control needs to know while it is laid out.
struct TQrRenderContext {
    const TQrReport& report;
    int pageNumber;
};

// A control on a band. Position and size are in units relative to the band's
// top-left corner at the left margin. A disabled control is not printed.
class TQrControl {
public:
    TQrControl(TQrBand& band, std::string name);
    virtual ~TQrControl() = default;
    TQrControl(const TQrControl&) = delete;
    TQrControl& operator=(const TQrControl&) = delete;

    const std::string& Name() const { return name_; }
    TQrBand& Band() const { return band_; }
    void SetBounds(double left, double top, double width, double height);

    double Left = 0, Top = 0, Width = 100, Height = QrPx(17);
    bool Enabled = true;
    TQrFont Font;
    TQrAlignment Alignment = TQrAlignment::taLeftJustify;
    bool WordWrap = false;    // wrap the text within Width
    bool AutoStretch = false; // grow (and the band with it) to the height the text needs

    // Lays the control out for the current row; false when it prints nothing.
    virtual bool Render(const TQrRenderContext& ctx, TQrItem& item) const;
    // The height it takes, with stretching applied.
    double NeededHeight(const TQrRenderContext& ctx) const;

protected:
    // Explicit text lines for the current row (Windows-1252).
    virtual std::vector<std::string> TextLines(const TQrRenderContext& ctx) const { return {}; }

private:
    TQrBand& band_;
    std::string name_;
};

// Fixed text.
class TQrLabel : public TQrControl {
public:
    using TQrControl::TQrControl;
    std::string Caption;

protected:
    std::vector<std::string> TextLines(const TQrRenderContext&) const override;
};

// A field of a data set on the current row; DataSet null means the band's
// (a sub-detail with rows of its own), else the report's.
// With a Mask the field's number is formatted by it (QrFormatFloat); a null
// field prints nothing.
class TQrDBText : public TQrControl {
public:
    using TQrControl::TQrControl;
    TQrDataSource* DataSet = nullptr;
    std::string DataField;
    std::string Mask;
    std::string Text(const TQrReport& report) const;

protected:
    std::vector<std::string> TextLines(const TQrRenderContext& ctx) const override;
};

// Text computed per print by a callback (an expression of the layout).
class TQrExpr : public TQrControl {
public:
    using TQrControl::TQrControl;
    std::function<std::string()> OnEvaluate;

protected:
    std::vector<std::string> TextLines(const TQrRenderContext&) const override;
};

// A running sum: each printed detail band adds the value of DataField of
// DataSet (null: as for TQrDBText) or of Value. Rows whose detail band does not
// print add nothing. ResetAfterPrint starts again after the control printed
// (a group footer's subtotal). Without a Mask the total prints in the general
// number format (up to 15 significant digits).
class TQrSum : public TQrControl {
public:
    using TQrControl::TQrControl;
    TQrDataSource* DataSet = nullptr;
    std::string DataField;
    std::function<double()> Value;
    std::string Mask;
    bool ResetAfterPrint = false;
    double Total() const { return total_; }
    void Reset() { total_ = 0; }
    void Accumulate(const TQrReport& report);

protected:
    std::vector<std::string> TextLines(const TQrRenderContext&) const override;

private:
    double total_ = 0;
};

// Several explicit lines.
class TQrMemo : public TQrControl {
public:
    using TQrControl::TQrControl;
    std::vector<std::string> Lines;

protected:
    std::vector<std::string> TextLines(const TQrRenderContext&) const override;
};

enum class TQrSysDataType {
    qrsPageNumber,
    qrsPageNumberOfCount,
    qrsReportTitle,
    qrsDate,
    qrsTime,
    qrsDateTime
};

// Data of the run: "Page n of m" reads "n of m"; dates and times are those of
// the start of the run, in the fixed US formats. Text is put in front.
class TQrSysData : public TQrControl {
public:
    using TQrControl::TQrControl;
    TQrSysDataType Data = TQrSysDataType::qrsPageNumber;
    std::string Text;

    bool Render(const TQrRenderContext& ctx, TQrItem& item) const override;

protected:
    std::vector<std::string> TextLines(const TQrRenderContext& ctx) const override;
};

// Rectangles, lines and circles; PenWidth in units.
class TQrShape : public TQrControl {
public:
    using TQrControl::TQrControl;
    TQrShapeType Shape = TQrShapeType::qrsRectangle;
    double PenWidth = 1;
    bool Render(const TQrRenderContext& ctx, TQrItem& item) const override;
};

class TQrImage : public TQrControl {
public:
    using TQrControl::TQrControl;
    QImage Picture;
    bool Stretch = true; // fill the rectangle; else keep the picture's aspect
    bool Render(const TQrRenderContext& ctx, TQrItem& item) const override;
};

// Draws itself at the output device's own resolution.
class TQrPaintBox : public TQrControl {
public:
    using TQrControl::TQrControl;
    TQrPaintHandler OnPaint;
    bool Render(const TQrRenderContext& ctx, TQrItem& item) const override;
};

// A band: a strip of the page printed as a whole. Before it prints, its
// BeforePrint handler may clear the print flag (the band is then left out) or
// change the band and its controls; AfterPrint tells whether it printed. A band
// grows to the controls that stretch. Child bands print right after their
// parent's turn, whether the parent printed or not (their own handler decides).
class TQrBand {
public:
    TQrBand(TQrReport& report, TQrBandKind kind, std::string name);
    TQrBand(const TQrBand&) = delete;
    TQrBand& operator=(const TQrBand&) = delete;

    const std::string& Name() const { return name_; }
    TQrBandKind Kind() const { return kind_; }
    TQrReport& Report() const { return report_; }

    double Height = QrPx(40);
    bool Enabled = true;
    bool ForceNewPage = false; // start on a fresh page (not on the first band of a page)
    std::function<void(TQrBand&, bool& printBand)> BeforePrint;
    std::function<void(TQrBand&, bool printed)> AfterPrint;

    // Group header: the group changes when this value changes from one row to
    // the next: Expression (a field of the report's data set) or ExpressionFn.
    std::string Expression;
    std::function<std::string()> ExpressionFn;
    TQrBand* FooterBand = nullptr; // the group's footer (a band of kind GroupFooter)
    // Sub-detail: with a data set, printed once for each of its rows (walked
    // from First for each master row); without, once for each master row.
    TQrDataSource* DataSet = nullptr;

    template <class T> T* Add(const std::string& name) {
        auto control = std::make_unique<T>(*this, name);
        T* raw = control.get();
        controls_.push_back(std::move(control));
        return raw;
    }
    TQrLabel* AddLabel(const std::string& name, const std::string& caption, double left, double top);
    TQrDBText* AddDBText(const std::string& name, const std::string& field, double left, double top);
    TQrControl* FindControl(const std::string& name) const;
    const std::vector<std::unique_ptr<TQrControl>>& Controls() const { return controls_; }

    TQrBand* AddChildBand(const std::string& name);
    TQrBand* ChildBand() const { return child_.get(); }
    bool Printed() const { return printed_; } // whether its last turn printed

private:
    friend class TQrReport;
    TQrReport& report_;
    TQrBandKind kind_;
    std::string name_;
    std::vector<std::unique_ptr<TQrControl>> controls_;
    std::unique_ptr<TQrBand> child_;
    bool printed_ = false;
};

// A banded report over a data source. Page header (every page; the first only
// with FirstPageHeader), title (first page), column header (every page), for
// each row the group headers whose value changed, the detail bands, their
// children and the sub-details, then the footers of the groups that end (seen
// on the group's last row), the summary after the last row, and the page footer
// at the foot of each page (the last only with LastPageFooter). With no rows
// nothing is printed unless PrintIfEmpty.
class TQrReport {
public:
    explicit TQrReport(std::string name = "QuickRep");
    virtual ~TQrReport();
    TQrReport(const TQrReport&) = delete;
    TQrReport& operator=(const TQrReport&) = delete;

    const std::string& Name() const { return name_; }
    TQrPageSetup Page;
    TQrFont Font;            // font of controls added from now on
    std::string ReportTitle; // Windows-1252
    bool FirstPageHeader = true;
    bool LastPageFooter = true;
    bool PrintIfEmpty = false;
    TQrDataSource* DataSet = nullptr;
    // Runs first at each run; clearing the flag prints nothing.
    std::function<void(TQrReport&, bool& print)> BeforePrint;
    std::function<void(TQrReport&)> AfterPrint;

    TQrBand* AddBand(TQrBandKind kind, const std::string& name);
    // A group header on a field of the data set, with its footer when footerName is given.
    TQrBand* AddGroup(const std::string& name, const std::string& expressionField,
                      const std::string& footerName = {});
    TQrBand* FindBand(const std::string& name) const;
    TQrControl* FindControl(const std::string& name) const;
    template <class T> T* Find(const std::string& name) const { return dynamic_cast<T*>(FindControl(name)); }
    std::vector<TQrBand*> Bands() const; // in creation order, child bands after their parent

    // Lays the report out afresh (handlers run again) and returns the document.
    const TQrDocument& Prepare();
    const TQrDocument& Document() const { return doc_; }
    int PageCount() const { return doc_.PageCount(); }
    bool IsEmpty() const { return doc_.Empty(); } // after Prepare: nothing to print
    std::vector<std::string> TextLines();         // Prepare, then the document's text lines

    // During a run: the page being filled (from 1) and the run's start time.
    int PageNumber() const { return pageNumber_; }
    TDateTime PrintTime() const { return printTime_; }
    // Height of the paper and of the printable area between the margins, in units.
    double PageHeight() const { return Page.PaperHeight(); }
    double AvailableHeight() const { return Page.PaperHeight() - Page.TopMargin - Page.BottomMargin; }
    double AvailableWidth() const { return Page.PaperWidth() - Page.LeftMargin - Page.RightMargin; }

    // Outputs (each runs Prepare; all answer false and do nothing when the report is empty).
    bool Preview(QWidget* parent = nullptr);
    bool Print(QWidget* parent = nullptr);
    bool SaveToPdf(const std::string& path);
    bool ExportToFile(const std::string& path); // by extension: .pdf .html/.htm .rtf .xml/.xls .txt

private:
    void PrintBand(TQrBand& band);
    void PrintKind(TQrBandKind kind);
    void StartPage();
    void EndPage(bool last);
    void Place(TQrBand& band, double top, double height);
    double BandHeight(TQrBand& band);
    double FooterHeight() const;
    std::string GroupKey(const TQrBand& group) const;
    void ForEachSum(const std::function<void(TQrSum&)>& fn);

    std::string name_;
    std::vector<std::unique_ptr<TQrBand>> bands_;
    TQrDocument doc_;
    int pageNumber_ = 0;
    TDateTime printTime_ = 0;
    double y_ = 0, bodyTop_ = 0;
    bool inPageBands_ = false;
};

} // namespace ecr
