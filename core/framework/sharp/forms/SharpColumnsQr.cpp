/*
 * Lays out a report as equal columns under a title band that names the polled register. The
 * constructor builds the title line once, and TitleBand1BeforePrint decides at printing time
 * whether the consolidation label shows. PlaceColumns puts captions and detail fields side by side
 * and returns where they went; that result goes to AddSums, which lines its totals up with them.
 * Empty is a test on the current table row.
 */
#include "core/framework/sharp/forms/SharpColumnsQr.h"

#include "platform/db/Field.h"

namespace ecr {

namespace {
constexpr int kTitleHeight = 110;
constexpr int kPolledRegisterTop = 88;
// The caption starts at 8 and is 100 wide, so the texts begin 4 past its end at 108.
constexpr int kPolledRegisterText = 112;
} // namespace

TQrEcrRptSharpColumns::TQrEcrRptSharpColumns(tEcrRpt* owner, const char* title, int registerTexts,
                                             int textWidth)
    : TQrEcrRpt(owner) {
    ReportTitle = title;
    TitleBand1->Height = QrPx(kTitleHeight);
    lblPolledRegister =
        TitleBand1->AddLabel("lblPolledRegister", "Polled Register:", QrPx(8), QrPx(kPolledRegisterTop));
    lblPolledRegister->Width = QrPx(100);
    for (int i = 0; i < registerTexts; ++i) {
        const std::string id = std::to_string(i + 1);
        // Texts follow one another without a gap: with a width of 150 the third starts at 112 +
        // 300 = 412.
        TQrDBText* text =
            TitleBand1->AddDBText("edtMiscData" + id, "Misc Data " + id,
                                  QrPx(kPolledRegisterText + textWidth * i), QrPx(kPolledRegisterTop));
        text->DataSet = &AllPollsRow;
        text->Width = QrPx(textWidth);
        registerTexts_.push_back(text);
    }
    lblConsol2 = TitleBand1->AddLabel("lblConsol2", "CONSOLIDATION", QrPx(kPolledRegisterText),
                                      QrPx(kPolledRegisterTop));
    lblConsol2->Width = QrPx(textWidth);
    // Shares the first register text's position, so it stays off until the title is about to print
    // for a consolidated poll.
    lblConsol2->Enabled = false;
    // "Polled Register:" never runs into the register's name.
    std::vector<TQrControl*> line(registerTexts_.begin(), registerTexts_.end());
    // Joins the line so that the label is shifted along with the register texts.
    line.push_back(lblConsol2);
    ShiftPastCaption(*lblPolledRegister, line);
}

void TQrEcrRptSharpColumns::TitleBand1BeforePrint(TQrBand& band, bool& printBand) {
    TQrEcrRpt::TitleBand1BeforePrint(band, printBand);
    // Set anew at each title, so a consolidated poll does not leave the label on for the next one.
    lblConsol2->Enabled = AllPollsRow.FieldText("Misc Info 3") == "-1";
    if (lblConsol2->Enabled)
        PlaceAfterTexts(*lblConsol2, registerTexts_);
}

double TQrEcrRptSharpColumns::ColumnWidth(std::size_t n) const {
    // No columns count as one, which avoids dividing by zero and gives the full width.
    return AvailableWidth() / static_cast<double>(n ? n : 1);
}

std::vector<TQrEcrRptSharpColumns::TPlacedColumn>
TQrEcrRptSharpColumns::PlaceColumns(const std::vector<TSharpQrColumn>& columns,
                                    const std::function<void(double left)>& withoutField) {
    const double width = ColumnWidth(columns.size());
    std::vector<TPlacedColumn> placed;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TSharpQrColumn& c = columns[i];
        const double left = width * static_cast<double>(i);
        const std::string id = std::to_string(i + 1);
        TQrLabel* caption = ColumnHeaderBand1->AddLabel("lblColumn" + id, c.caption, left, 0);
        caption->Width = width;
        caption->Font.Bold = true;
        TQrDBText* text = nullptr;
        // Looks at the first character, so a column without a field must carry "" and not a null
        // pointer. Its caption is placed all the same.
        if (*c.field) {
            text = DetailBand1->AddDBText("edtColumn" + id, c.field, left, 0);
            text->Mask = c.mask;
            text->Width = width;
        } else if (withoutField) {
            withoutField(left);
        }
        // Columns without a field are recorded too, so the result keeps the order and indexes of
        // `columns`.
        placed.push_back({c.field, left, c.mask, text});
    }
    return placed;
}

void TQrEcrRptSharpColumns::AddSums(TQrBand& band, const std::vector<TPlacedColumn>& placed,
                                    const std::vector<const char*>& sums, double width) {
    // A field that was not placed gets no sum, and one placed in two columns gets a sum under
    // each.
    for (const char* field : sums)
        for (const TPlacedColumn& p : placed)
            if (p.text && p.field == field) {
                auto* sum = band.Add<TQrSum>(std::string("sum") + field);
                sum->DataField = field;
                sum->Mask = p.mask;
                sum->Left = p.left;
                sum->Width = width;
            }
}

bool TQrEcrRptSharpColumns::Empty(const char* field, bool asInteger) const {
    TField* f = TheTable.Active() ? TheTable.FindField(field) : nullptr;
    if (!f || f->IsNull())
        return true;
    // The cast drops the fraction, so 0.75 and -0.75 count as empty with `asInteger` but not
    // without it.
    return asInteger ? static_cast<long long>(f->AsFloat()) == 0 : f->AsFloat() == 0;
}

} // namespace ecr
