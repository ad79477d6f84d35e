/*
 * Lays out a banded report into a document of pages, which the output methods then preview, print
 * or save. A report owns its bands and a band owns its controls; Prepare resets the run state,
 * walks the data set row by row and sends the bands through PrintBand. That runs the handlers,
 * updates the sums, measures the band, breaks the page when needed and calls Place, where the
 * controls render themselves into items on the last page. The bands share the running position y_
 * and the page number, so printing order decides both. Page totals are filled in at the end, once
 * the number of pages is known.
 */
#include "platform/print/QrReport.h"

#include "platform/base/Messages.h"
#include "platform/print/QrExport.h"
#include "platform/print/QrFormat.h"
#include "platform/print/QrRender.h"

#include <algorithm>
#include <cstdio>

namespace ecr {

// ---- controls ----

TQrControl::TQrControl(TQrBand& band, std::string name)
    : Font(band.Report().Font), band_(band), name_(std::move(name)) {}

void TQrControl::SetBounds(double left, double top, double width, double height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

// Stretching only grows a control: the design Height is the minimum, and a text without lines
// still counts as one. With Height 17 and a line height of 15, three lines need 45 and one line
// stays at 17.
double TQrControl::NeededHeight(const TQrRenderContext& ctx) const {
    if (!AutoStretch)
        return Height;
    std::vector<std::string> lines = TextLines(ctx);
    int count = 0;
    for (const std::string& line : lines)
        count += WordWrap ? QrWrappedLineCount(Font, line, Width) : 1;
    return std::max(Height, std::max(count, 1) * QrLineHeight(Font));
}

// The text is asked for again here, after NeededHeight has already asked for it on a stretching
// control, and BandHeight asks once more before that. Callbacks behind TextLines must therefore
// give the same answer each time within one print and not count their calls.
bool TQrControl::Render(const TQrRenderContext& ctx, TQrItem& item) const {
    item.kind = TQrItem::Kind::Text;
    item.controlName = name_;
    item.left = Left;
    item.top = Top;
    item.width = Width;
    item.height = NeededHeight(ctx);
    item.lines = TextLines(ctx);
    item.font = Font;
    item.alignment = Alignment;
    item.wordWrap = WordWrap;
    return true;
}

std::vector<std::string> TQrLabel::TextLines(const TQrRenderContext&) const {
    return {Caption};
}

namespace {
// A control reads its own data set, else its band's (a sub-detail's rows), else the report's.
TQrDataSource* SourceOf(TQrDataSource* own, const TQrBand& band, const TQrReport& report) {
    if (own)
        return own;
    return band.DataSet ? band.DataSet : report.DataSet;
}
} // namespace

std::string TQrDBText::Text(const TQrReport& report) const {
    TQrDataSource* ds = SourceOf(DataSet, Band(), report);
    if (!ds || DataField.empty())
        return {};
    // Without a mask the data source's own text goes out as it is. The null test below is needed
    // for the masked case, where a null field would otherwise be formatted as a number.
    if (Mask.empty())
        return ds->FieldText(DataField);
    if (ds->FieldIsNull(DataField))
        return {};
    return QrFormatFloat(Mask, ds->FieldFloat(DataField));
}

std::vector<std::string> TQrDBText::TextLines(const TQrRenderContext& ctx) const {
    return {Text(ctx.report)};
}

std::vector<std::string> TQrExpr::TextLines(const TQrRenderContext&) const {
    return {OnEvaluate ? OnEvaluate() : std::string()};
}

// Value takes precedence over the field. PrintBand calls this for each detail band that prints, so
// two detail bands printing for the same row add that row twice.
void TQrSum::Accumulate(const TQrReport& report) {
    if (Value) {
        total_ += Value();
        return;
    }
    TQrDataSource* ds = SourceOf(DataSet, Band(), report);
    if (ds && !DataField.empty())
        total_ += ds->FieldFloat(DataField);
}

std::vector<std::string> TQrSum::TextLines(const TQrRenderContext&) const {
    if (!Mask.empty())
        return {QrFormatFloat(Mask, total_)};
    // Fifteen significant digits hide binary rounding noise: a total of 0.1 + 0.2 prints as 0.3,
    // not 0.30000000000000004.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", total_);
    return {buf};
}

std::vector<std::string> TQrMemo::TextLines(const TQrRenderContext&) const {
    return Lines;
}

namespace {
// Stands in the text for the page total, which is unknown until the last page is laid out; Prepare
// then replaces it with the number.
constexpr char kPageCountMark = '\x01';
}

bool TQrSysData::Render(const TQrRenderContext& ctx, TQrItem& item) const {
    TQrControl::Render(ctx, item);
    // The flag tells Prepare which items to search for the mark, so other texts are left
    // untouched.
    item.pageCountPending = Data == TQrSysDataType::qrsPageNumberOfCount;
    return true;
}

std::vector<std::string> TQrSysData::TextLines(const TQrRenderContext& ctx) const {
    std::string value;
    switch (Data) {
    case TQrSysDataType::qrsPageNumber:
        value = std::to_string(ctx.pageNumber);
        break;
    case TQrSysDataType::qrsPageNumberOfCount:
        // With Text "Page " on page 2 this gives "Page 2 of " and the mark, which becomes "Page 2
        // of 7" in a report of seven pages.
        value = std::to_string(ctx.pageNumber) + " of " + kPageCountMark;
        break;
    case TQrSysDataType::qrsReportTitle:
        value = ctx.report.ReportTitle;
        break;
    case TQrSysDataType::qrsDate:
        // PrintTime is taken once at the start of Prepare, so the pages of one run agree even if
        // the layout passes a minute or midnight.
        value = DateToStr(ctx.report.PrintTime());
        break;
    case TQrSysDataType::qrsTime:
        value = TimeToStr(ctx.report.PrintTime());
        break;
    case TQrSysDataType::qrsDateTime:
        value = DateToStr(ctx.report.PrintTime()) + " " + TimeToStr(ctx.report.PrintTime());
        break;
    }
    return {Text + value};
}

bool TQrShape::Render(const TQrRenderContext&, TQrItem& item) const {
    item.kind = TQrItem::Kind::Shape;
    item.controlName = Name();
    item.left = Left, item.top = Top, item.width = Width, item.height = Height;
    item.shape = Shape;
    item.penWidth = PenWidth;
    return true;
}

bool TQrImage::Render(const TQrRenderContext&, TQrItem& item) const {
    // Returning false makes Place drop the item, so a control without a picture leaves nothing in
    // the document.
    if (Picture.isNull())
        return false;
    item.kind = TQrItem::Kind::Image;
    item.controlName = Name();
    item.left = Left, item.top = Top, item.width = Width, item.height = Height;
    item.image = Picture;
    item.stretch = Stretch;
    return true;
}

bool TQrPaintBox::Render(const TQrRenderContext&, TQrItem& item) const {
    if (!OnPaint)
        return false;
    item.kind = TQrItem::Kind::Paint;
    item.controlName = Name();
    item.left = Left, item.top = Top, item.width = Width, item.height = Height;
    item.paint = OnPaint;
    return true;
}

// ---- bands ----

TQrBand::TQrBand(TQrReport& report, TQrBandKind kind, std::string name)
    : report_(report), kind_(kind), name_(std::move(name)) {}

TQrLabel* TQrBand::AddLabel(const std::string& name, const std::string& caption, double left, double top) {
    TQrLabel* label = Add<TQrLabel>(name);
    label->Caption = caption;
    label->Left = left;
    label->Top = top;
    return label;
}

TQrDBText* TQrBand::AddDBText(const std::string& name, const std::string& field, double left, double top) {
    TQrDBText* text = Add<TQrDBText>(name);
    text->DataField = field;
    text->Left = left;
    text->Top = top;
    return text;
}

// The search goes on down the chain of child bands, and the first match wins, so names should be
// unique.
TQrControl* TQrBand::FindControl(const std::string& name) const {
    for (const auto& c : controls_)
        if (c->Name() == name)
            return c.get();
    return child_ ? child_->FindControl(name) : nullptr;
}

// A band holds one child. A second call destroys the earlier child with its controls, and pointers
// to them become invalid; to print several in a row, add the next one to the returned child.
TQrBand* TQrBand::AddChildBand(const std::string& name) {
    child_ = std::make_unique<TQrBand>(report_, TQrBandKind::Child, name);
    return child_.get();
}

// ---- report ----

TQrReport::TQrReport(std::string name) : name_(std::move(name)) {}
TQrReport::~TQrReport() = default;

// Bands are allocated one by one, so returned pointers, FooterBand among them, stay valid while
// the list grows.
TQrBand* TQrReport::AddBand(TQrBandKind kind, const std::string& name) {
    bands_.push_back(std::make_unique<TQrBand>(*this, kind, name));
    return bands_.back().get();
}

// The order of the calls is the nesting: the group added first is the outermost, and a change in
// it also restarts the groups added after it.
TQrBand* TQrReport::AddGroup(const std::string& name, const std::string& expressionField,
                             const std::string& footerName) {
    TQrBand* group = AddBand(TQrBandKind::GroupHeader, name);
    group->Expression = expressionField;
    if (!footerName.empty())
        group->FooterBand = AddBand(TQrBandKind::GroupFooter, footerName);
    return group;
}

std::vector<TQrBand*> TQrReport::Bands() const {
    std::vector<TQrBand*> out;
    for (const auto& b : bands_)
        for (TQrBand* band = b.get(); band; band = band->ChildBand())
            out.push_back(band);
    return out;
}

TQrBand* TQrReport::FindBand(const std::string& name) const {
    for (TQrBand* band : Bands())
        if (band->Name() == name)
            return band;
    return nullptr;
}

TQrControl* TQrReport::FindControl(const std::string& name) const {
    for (TQrBand* band : Bands())
        for (const auto& c : band->Controls())
            if (c->Name() == name)
                return c.get();
    return nullptr;
}

// Child bands are included, so a sum may sit on any band and still be reset and fed with the
// others.
void TQrReport::ForEachSum(const std::function<void(TQrSum&)>& fn) {
    for (TQrBand* band : Bands())
        for (const auto& c : band->Controls())
            if (auto* sum = dynamic_cast<TQrSum*>(c.get()))
                fn(*sum);
}

// ExpressionFn takes precedence over the field. With neither, the key is constant, so the group
// opens on the first row and closes after the last.
std::string TQrReport::GroupKey(const TQrBand& group) const {
    if (group.ExpressionFn)
        return group.ExpressionFn();
    return DataSet && !group.Expression.empty() ? DataSet->FieldText(group.Expression) : std::string();
}

// PrintBand ends the body at the height kept free here and EndPage starts the footers at the same
// place, so both must use this one sum.
double TQrReport::FooterHeight() const {
    double h = 0;
    for (const auto& b : bands_)
        if (b->Kind() == TQrBandKind::PageFooter && b->Enabled)
            h += b->Height;
    return h;
}

// The band's own Height is the minimum. A band 40 high with a stretching control at Top 10 that
// needs 50 becomes 60 high. Call this after BeforePrint, since the handler may change texts and
// sizes.
double TQrReport::BandHeight(TQrBand& band) {
    TQrRenderContext ctx{*this, pageNumber_};
    double h = band.Height;
    for (const auto& c : band.Controls())
        if (c->Enabled && c->AutoStretch)
            h = std::max(h, c->Top + c->NeededHeight(ctx));
    return h;
}

// Turns positions within the band into positions on the paper. Only the left margin is added here,
// because top comes from y_, which already starts at the top margin. A page must have been
// started, as the band goes onto the last one.
void TQrReport::Place(TQrBand& band, double top, double height) {
    TQrRenderContext ctx{*this, pageNumber_};
    TQrPlacedBand placed;
    placed.name = band.Name();
    placed.kind = band.Kind();
    placed.top = top;
    placed.height = height;
    for (const auto& c : band.Controls()) {
        if (!c->Enabled)
            continue;
        TQrItem item;
        if (!c->Render(ctx, item))
            continue;
        item.left += Page.LeftMargin;
        item.top += top;
        placed.items.push_back(std::move(item));
    }
    doc_.pages.back().bands.push_back(std::move(placed));
}

void TQrReport::PrintBand(TQrBand& band) {
    band.printed_ = false;
    if (band.Enabled) {
        bool print = true;
        if (band.BeforePrint)
            band.BeforePrint(band, print);
        // Enabled is tested again because the handler may have switched the band off instead of
        // clearing the flag.
        if (print && band.Enabled) {
            // Sums are fed before the band is placed, so a running total on the detail band
            // includes the current row. Child and sub-detail bands have other kinds and add
            // nothing.
            if (band.Kind() == TQrBandKind::Detail)
                ForEachSum([this](TQrSum& sum) { sum.Accumulate(*this); });
            double h = BandHeight(band);
            // StartPage and EndPage print their bands through this same method; without this test
            // a page header or footer could start a page break from within one.
            if (!inPageBands_) {
                // A band at the top of the body never breaks, so one taller than the page is
                // placed there instead of producing empty pages without end. The small tolerance
                // absorbs rounding in the added heights.
                bool atTop = y_ <= bodyTop_ + 1e-6;
                // With paper 1100 high, a bottom margin of 50 and footers of 40, the limit is
                // 1010: a band of 40 at 970 just fits, while at 980 it moves to the next page.
                double limit = Page.PaperHeight() - Page.BottomMargin - FooterHeight();
                if (!atTop && (band.ForceNewPage || y_ + h > limit + 1e-6)) {
                    EndPage(false);
                    StartPage();
                }
            }
            Place(band, y_, h);
            y_ += h;
            band.printed_ = true;
            // Resetting has to follow Place, which has by then copied the total into the item's
            // text.
            for (const auto& c : band.Controls())
                if (auto* sum = dynamic_cast<TQrSum*>(c.get()); sum && sum->ResetAfterPrint)
                    sum->Reset();
        }
        // Also runs when the handler refused the band, then with false; a band disabled from the
        // start gets neither handler.
        if (band.AfterPrint)
            band.AfterPrint(band, band.printed_);
    }
    if (band.ChildBand())
        PrintBand(*band.ChildBand());
}

void TQrReport::PrintKind(TQrBandKind kind) {
    for (const auto& b : bands_)
        if (b->Kind() == kind)
            PrintBand(*b);
}

// The title follows the page header on the first page and comes before the column header. bodyTop_
// is taken last, so it marks the place below all of them, against which PrintBand judges whether a
// page is still fresh.
void TQrReport::StartPage() {
    ++pageNumber_;
    doc_.pages.emplace_back();
    y_ = Page.TopMargin;
    inPageBands_ = true;
    if (pageNumber_ > 1 || FirstPageHeader)
        PrintKind(TQrBandKind::PageHeader);
    if (pageNumber_ == 1)
        PrintKind(TQrBandKind::Title);
    PrintKind(TQrBandKind::ColumnHeader);
    inPageBands_ = false;
    bodyTop_ = y_;
}

void TQrReport::EndPage(bool last) {
    // A report of one page has its last page as its only one, so without LastPageFooter it shows
    // no footer at all.
    if (last && !LastPageFooter)
        return;
    double saved = y_;
    inPageBands_ = true;
    y_ = Page.PaperHeight() - Page.BottomMargin - FooterHeight();
    PrintKind(TQrBandKind::PageFooter);
    inPageBands_ = false;
    y_ = saved;
}

// Returns a reference to the report's own document, which the next run overwrites; a caller that
// needs the pages longer must copy them. Totals and page number start afresh, so repeated runs
// don't add up.
const TQrDocument& TQrReport::Prepare() {
    doc_ = TQrDocument{};
    doc_.page = Page;
    doc_.title = ReportTitle;
    pageNumber_ = 0;
    printTime_ = Now();
    ForEachSum([](TQrSum& sum) { sum.Reset(); });
    for (TQrBand* band : Bands())
        band->printed_ = false;

    bool print = true;
    if (BeforePrint)
        BeforePrint(*this, print);
    // Leaving here or at the row test below gives a document without pages, which the output
    // methods report as false; AfterPrint isn't called then.
    if (!print)
        return doc_;
    // A report without a data set counts as having no rows, so it needs PrintIfEmpty to print its
    // headers and summary.
    bool hasRows = false;
    if (DataSet) {
        DataSet->First();
        hasRows = !DataSet->Eof();
    }
    if (!hasRows && !PrintIfEmpty)
        return doc_;

    StartPage();
    std::vector<TQrBand*> groups;
    for (const auto& b : bands_)
        if (b->Kind() == TQrBandKind::GroupHeader)
            groups.push_back(b.get());
    std::vector<std::string> keys(groups.size());
    bool firstRow = true;
    while (hasRows && !DataSet->Eof()) {
        // Finds the outermost group whose key changed; the number of groups means none did. Going
        // from keys A, 1 to B, 1 gives 0, so the inner header prints again although its own key is
        // the same.
        size_t changed = groups.size();
        for (size_t i = 0; i < groups.size(); ++i) {
            std::string key = GroupKey(*groups[i]);
            if (changed == groups.size() && (firstRow || key != keys[i]))
                changed = i;
            keys[i] = key;
        }
        firstRow = false;
        for (size_t i = changed; i < groups.size(); ++i)
            PrintBand(*groups[i]);
        PrintKind(TQrBandKind::Detail);
        for (const auto& b : bands_) {
            if (b->Kind() != TQrBandKind::SubDetail)
                continue;
            // The sub-detail's rows are walked from the first again for each master row, so its
            // data set must by then show the rows belonging to that master row.
            if (b->DataSet) {
                for (b->DataSet->First(); !b->DataSet->Eof(); b->DataSet->Next())
                    PrintBand(*b);
            } else {
                PrintBand(*b);
            }
        }
        // Moves ahead to see whether the next row still belongs to the same groups. At the end of
        // the data all groups end, and no keys are read there.
        DataSet->Next();
        if (groups.empty())
            continue;
        bool eof = DataSet->Eof();
        size_t ended = eof ? 0 : groups.size();
        for (size_t i = 0; !eof && i < groups.size(); ++i)
            if (GroupKey(*groups[i]) != keys[i]) {
                ended = i;
                break;
            }
        if (ended == groups.size())
            continue;
        // Footers see the last row of their group.
        if (!eof)
            DataSet->Prior();
        // Footers print from the innermost group outwards, the reverse of the headers, so an inner
        // subtotal comes before the outer one.
        for (size_t i = groups.size(); i-- > ended;)
            if (groups[i]->FooterBand)
                PrintBand(*groups[i]->FooterBand);
        // Returns to the row already looked at, undoing the step back; without it the loop would
        // print the last row of the group again.
        if (!eof)
            DataSet->Next();
    }
    PrintKind(TQrBandKind::Summary);
    EndPage(true);

    const std::string count = std::to_string(doc_.PageCount());
    for (TQrPage& page : doc_.pages)
        for (TQrPlacedBand& band : page.bands)
            for (TQrItem& item : band.items)
                if (item.pageCountPending) {
                    // The inserted count consists of digits and can't contain the mark, so the
                    // search comes to an end.
                    for (std::string& line : item.lines) {
                        size_t at;
                        while ((at = line.find(kPageCountMark)) != std::string::npos)
                            line.replace(at, 1, count);
                    }
                    item.pageCountPending = false;
                }
    if (AfterPrint)
        AfterPrint(*this);
    return doc_;
}

std::vector<std::string> TQrReport::TextLines() {
    return Prepare().TextLines();
}

bool TQrReport::Preview(QWidget* parent) {
    if (Prepare().Empty())
        return false;
    if (PreviewWithoutWaiting()) {
        // This window outlives the call and so works on its own copy of the pages, while the
        // waiting preview below can refer to doc_ directly.
        TQrPreview::OpenWindow(doc_, parent);
        return true;
    }
    TQrPreview preview(doc_, parent);
    preview.exec();
    return true;
}

// False means either an empty report or a cancelled dialog.
bool TQrReport::Print(QWidget* parent) {
    if (Prepare().Empty())
        return false;
    return QrPrintDocument(doc_, parent);
}

bool TQrReport::SaveToPdf(const std::string& path) {
    if (Prepare().Empty())
        return false;
    QrWritePdf(doc_, path);
    return true;
}

bool TQrReport::ExportToFile(const std::string& path) {
    if (Prepare().Empty())
        return false;
    QrSaveDocument(doc_, path);
    return true;
}

} // namespace ecr
