/*
 * Lays out the common page of the report printouts and presents one poll on it. The constructor
 * builds the bands and fits the header to the real text widths, so derived printouts start from a
 * finished header. Two sources feed the page: AllPollsRow gives the header the current row of all
 * polls, and Rows gives the report rows in TheTable. PresentPoll binds both, opens the report's
 * table, moves to the poll and then previews or prints. The bindings last only for that call.
 */
#include "core/forms/QrEcrRpt.h"

#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "platform/base/Messages.h"

#include <algorithm>
#include <utility>

namespace ecr {

namespace {

// Design-time geometry of the page header, in the band's pixels.
constexpr double kCol1Label = 8, kCol1Text = 110, kCol2Label = 250, kCol2Text = 400, kCol3Label = 560,
                 kCol3Text = 630, kConsolidatedText = 370;
constexpr double kRowTop = 4, kRow1 = 40, kRow2 = 58, kRow3 = 76;

} // namespace

// A closed data set, a missing one and an unknown field all read as empty text, so the header can
// be evaluated before SetAllPolls has bound anything.
std::string TQrCurrentRow::FieldText(const std::string& name) const {
    if (!DataSet || !DataSet->Active())
        return {};
    TField* field = DataSet->FindField(name);
    return field ? field->AsString() : std::string();
}

bool TQrCurrentRow::FieldIsNull(const std::string& name) const {
    if (!DataSet || !DataSet->Active())
        return true;
    TField* field = DataSet->FindField(name);
    return !field || field->IsNull();
}

TQrEcrRpt::TQrEcrRpt(tEcrRpt* owner) : TQrReport("QuickRep"), Rows(TheTable), owner_(owner) {
    Page.PaperSize = TQrPaperSize::Letter;
    Page.Orientation = TQrOrientation::poPortrait;
    Page.SetMargins(QrMm(10));
    Font.Name = "Arial";
    Font.Size = 10;
    FirstPageHeader = true;
    PrintIfEmpty = false;
    // The report steps through TheTable's rows; the header texts below name AllPollsRow as their
    // own source instead.
    DataSet = &Rows;
    if (owner_)
        ReportTitle = owner_->RptName();

    // These fields take effect as a link once SetAllPolls supplies a master source: TheTable then
    // shows just the rows whose "Poll Id" equals that of the current All Polls row.
    TheTable.SetIndexFieldNames("Poll Id");
    TheTable.SetMasterFields("Poll Id");

    TitleBand1 = AddBand(TQrBandKind::PageHeader, "TitleBand1");
    TitleBand1->Height = QrPx(99);
    // The call goes through the virtual method, so an override in a derived printout runs in its
    // place.
    TitleBand1->BeforePrint = [this](TQrBand& band, bool& print) { TitleBand1BeforePrint(band, print); };
    ColumnHeaderBand1 = AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    ColumnHeaderBand1->Height = QrPx(43);
    DetailBand1 = AddBand(TQrBandKind::Detail, "DetailBand1");
    DetailBand1->Height = QrPx(50);

    TQrBand& b = *TitleBand1;
    auto label = [&](const char* name, const char* caption, double left, double top) {
        TQrLabel* l = b.AddLabel(name, caption, QrPx(left), QrPx(top));
        l->Width = QrPx(left < kCol2Label ? 100 : 110);
        return l;
    };
    auto text = [&](const char* name, const char* field, double left, double top, double width) {
        TQrDBText* t = b.AddDBText(name, field, QrPx(left), QrPx(top));
        t->DataSet = &AllPollsRow;
        t->Width = QrPx(width);
        return t;
    };
    QRLabel10 = label("QRLabel10", "Date Printed:", kCol1Label, kRowTop);
    QRLabel11 = label("QRLabel11", "", kCol1Label, kRowTop);
    QRSysData2 = b.Add<TQrSysData>("QRSysData2");
    QRSysData2->Data = TQrSysDataType::qrsDateTime;
    QRSysData2->SetBounds(QrPx(90), QrPx(kRowTop), QrPx(140), QrPx(17));
    QRSysData1 = b.Add<TQrSysData>("QRSysData1");
    QRSysData1->Data = TQrSysDataType::qrsReportTitle;
    QRSysData1->Alignment = TQrAlignment::taCenter;
    QRSysData1->Font.Size = 18;
    // Centred on the band: the band is the printable width of Letter paper.
    const double titleWidth = QrPx(280);
    QRSysData1->SetBounds((AvailableWidth() - titleWidth) / 2, QrPx(kRowTop), titleWidth, QrPx(28));
    QRLabel12 = label("QRLabel12", "Page:", 600, kRowTop);
    QRLabel12->Width = QrPx(40);
    QRSysData4 = b.Add<TQrSysData>("QRSysData4");
    QRSysData4->Data = TQrSysDataType::qrsPageNumber;
    QRSysData4->SetBounds(QrPx(640), QrPx(kRowTop), QrPx(60), QrPx(17));

    QRLabel1 = label("QRLabel1", "Machine ID:", kCol1Label, kRow1);
    QRDBText3 = text("QRDBText3", "Machine Id", kCol1Text, kRow1, 130);
    QRLabel2 = label("QRLabel2", "Store Number:", kCol1Label, kRow2);
    QRDBText1 = text("QRDBText1", "Store Number", kCol1Text, kRow2, 130);
    QRLabel5 = label("QRLabel5", "Machine Number:", kCol1Label, kRow3);
    QRDBText2 = text("QRDBText2", "Machine Number", kCol1Text, kRow3, 130);
    QRLabel3 = label("QRLabel3", "Polled Date:", kCol2Label, kRow1);
    QRDBText6 = text("QRDBText6", "Poll Date", kCol2Text, kRow1, 150);
    QRLabel4 = label("QRLabel4", "ECR Date:", kCol2Label, kRow2);
    QRDBText4 = text("QRDBText4", "Ecr Date", kCol2Text, kRow2, 150);
    QRLabel6 = label("QRLabel6", "Z Counter:", kCol2Label, kRow3);
    QRDBText5 = text("QRDBText5", "Z Counter", kCol2Text, kRow3, 150);
    QRLabel7 = label("QRLabel7", "Totalizer:", kCol3Label, kRow1);
    QRLabel7->Width = QrPx(70);
    QRDBText9 = text("QRDBText9", "Data Type", kCol3Text, kRow1, 105);
    QRLabel8 = label("QRLabel8", "Type:", kCol3Label, kRow2);
    QRLabel8->Width = QrPx(70);
    QRDBText7 = text("QRDBText7", "Poll Type", kCol3Text, kRow2, 105);
    QRLabel9 = label("QRLabel9", "Area:", kCol3Label, kRow3);
    QRLabel9->Width = QrPx(70);
    QRDBText8 = text("QRDBText8", "Polled Area", kCol3Text, kRow3, 105);

    // A caption wider than its design box in the printout's font pushes its value
    // right, so that "Machine Number:" never runs into the number.
    const std::pair<TQrLabel*, TQrControl*> rows[] = {
        {QRLabel10, QRSysData2}, {QRLabel1, QRDBText3}, {QRLabel2, QRDBText1}, {QRLabel5, QRDBText2},
        {QRLabel3, QRDBText6},   {QRLabel4, QRDBText4}, {QRLabel6, QRDBText5}, {QRLabel7, QRDBText9},
        {QRLabel8, QRDBText7},   {QRLabel9, QRDBText8}};
    // Done before the column checks below, because moving a value also moves the point where its
    // column ends.
    for (const auto& [caption, value] : rows)
        ShiftPastCaption(*caption, {value});
    // The date printed as wide as its longest text; the title centred in what
    // is left between it and "Page:".
    const double dateWidth = QrTextWidth(QRSysData2->Font, "12/31/2026 12:59:59 PM");
    QRSysData2->Width = std::max(QRSysData2->Width, dateWidth);
    for (TQrDBText* date : {QRDBText6, QRDBText4})
        date->Width = std::max(date->Width, dateWidth);
    // The third column starts clear of the widest date ("10:00:00 PM" and later).
    const double dateEnd = std::max(QRDBText6->Left, QRDBText4->Left) + dateWidth + QrPx(8);
    // The distance is taken once and applied to captions and values alike, which keeps their
    // spacing. In design pixels, a date at 400 that is 170 wide ends at 578 with its gap, so a
    // column at 560 moves right by 18.
    if (const double lack = dateEnd - QRLabel7->Left; lack > 0) {
        for (TQrControl* c : std::initializer_list<TQrControl*>{QRLabel7, QRLabel8, QRLabel9, QRDBText9,
                                                                QRDBText7, QRDBText8}) {
            c->Left += lack;
            if (c->Left + c->Width > AvailableWidth())
                c->Width = std::max(QrPx(8), AvailableWidth() - c->Left);
        }
    }
    const double clear = QRSysData2->Left + QRSysData2->Width + QrPx(8);
    // With the date at 90 and 160 wide, clear is 258; a title starting left of that moves there
    // and gets 600 - 8 - 258 = 334 pixels, ending 8 short of "Page:".
    if (QRSysData1->Left < clear) {
        QRSysData1->Left = clear;
        QRSysData1->Width = QRLabel12->Left - QrPx(8) - clear;
    }
}

void TQrEcrRpt::PlaceAfterTexts(TQrLabel& label, const std::vector<TQrDBText*>& texts) const {
    if (texts.empty())
        return;
    double left = texts.front()->Left;
    // Empty values take no room. With texts at 100 and 200, the first 40 wide and the second
    // empty, the label goes to 100 + 40 + 8 = 148 in design pixels. The widths depend on the
    // current row, so the place has to be worked out again for each row.
    for (const TQrDBText* text : texts)
        if (const std::string value = text->Text(*this); !value.empty())
            left = std::max(left, text->Left + QrTextWidth(text->Font, value) + QrPx(8));
    label.Left = left;
}

void TQrEcrRpt::ShiftPastCaption(TQrLabel& caption, const std::vector<TQrControl*>& values) const {
    if (values.empty())
        return;
    // A caption at 8 whose text is 120 wide needs 124 with its gap and so reaches 132; a first
    // value at 110 lacks 22, and each value on the line moves right by 22.
    const double needs = QrTextWidth(caption.Font, caption.Caption) + QrPx(4);
    caption.Width = std::max(caption.Width, needs);
    const double lack = caption.Left + needs - values.front()->Left;
    if (lack <= 0)
        return;
    for (TQrControl* value : values)
        value->Left += lack;
    // Only the last value is trimmed at the page edge, to no less than 8 pixels, so values must be
    // given from left to right.
    TQrControl* last = values.back();
    if (last->Left + last->Width > AvailableWidth())
        last->Width = std::max(QrPx(8), AvailableWidth() - last->Left);
}

TQrEcrRpt::~TQrEcrRpt() {
    // The master source is not owned here, so the link to it is cut before TheTable is destroyed.
    TheTable.SetMasterSource(nullptr);
}

void TQrEcrRpt::SetAllPolls(TDataSource* allPolls) {
    // Rebinding leaves TheTable closed, so the caller opens it afterwards, as PresentPoll does. A
    // null argument unbinds both the header and the table.
    if (TheTable.Active())
        TheTable.Close();
    AllPollsRow.DataSet = allPolls ? allPolls->DataSet() : nullptr;
    TheTable.SetMasterSource(allPolls);
}

void TQrEcrRpt::TitleBand1BeforePrint(TQrBand&, bool&) {
    // A missing or empty field differs from "-1" too, so such a poll keeps the ordinary captions.
    if (AllPollsRow.FieldText("Misc Info 3") != "-1")
        return;
    QRLabel1->Caption = "First Store:";
    QRLabel2->Caption = "Last Store:";
    QRLabel5->Caption = "First Machine:";
    QRLabel6->Caption = "Last Machine:";
    QRLabel3->Caption = "First Date:";
    QRLabel4->Caption = "Last Date:";
    for (TQrDBText* t : {QRDBText6, QRDBText4, QRDBText5})
        t->Left = QrPx(kConsolidatedText);
}

bool TQrEcrRpt::PresentPoll(int pollId, bool preview) {
    if (!owner_)
        return false;
    OpenAllPolls(*owner_);
    TdmAllPolls& dm = dmAllPolls();
    SetAllPolls(&dm.dsAllPolls);
    TTable& allPolls = dm.tblAllPolls;
    // Undoes the binding on every way out, early returns and exceptions included, so it is
    // declared before the report's table is opened. Errors are swallowed because one leaving a
    // destructor would end the program.
    struct Unbind {
        TQrEcrRpt& qr;
        ~Unbind() {
            try {
                qr.TheTable.Close();
                qr.SetAllPolls(nullptr);
            } catch (...) {
            }
        }
    } unbind{*this};
    owner_->OpenRptTable(TheTable);
    if (!TheTable.Active())
        return false;
    // Moving the master row also moves the detail: TheTable now holds this poll's rows only, which
    // is what the emptiness test below relies on.
    if (!allPolls.Locate("Poll Id", {TVariant(pollId)}))
        return false;
    // A first row without a "Poll Id" counts as no data as well.
    if (TheTable.IsEmpty() || TheTable.FieldByName("Poll Id").IsNull()) {
        ShowMessage("No Data Available");
        return false;
    }
    // A column caption wider than its column ("Employee Number") wraps within it, clear of the next
    // column: the header band holds two lines.
    for (const std::unique_ptr<TQrControl>& c : ColumnHeaderBand1->Controls())
        if (auto* caption = dynamic_cast<TQrLabel*>(c.get());
            caption && !caption->WordWrap && QrTextWidth(caption->Font, caption->Caption) > caption->Width) {
            // Setting WordWrap also marks the caption as done, so presenting the same printout
            // again does not narrow it by another 6 pixels.
            caption->WordWrap = true;
            caption->AutoStretch = true;
            caption->Width -= QrPx(6);
        }
    return preview ? Preview() : Print();
}

int TQrEcrRptHandle::ShowModal() {
    // mrCancel covers every case where PresentPoll returns false, such as a poll that was not
    // found or has no rows.
    return printout_->PresentPoll(context_.PollId, context_.Preview) ? mrOk : mrCancel;
}

} // namespace ecr
