#include "models/sharp450/forms/Sharp450Printouts.h"

#include "core/framework/EcrRpt.h"
#include "platform/db/Field.h"
#include "platform/ui/FormRegistry.h"

namespace ecr {

namespace {
constexpr const char* kQty = "###,###,##0.000";
constexpr const char* kAmt = "$###,###,##0.00";
constexpr int kTitleHeight = 110;
constexpr int kPolledRegisterTop = 88;
constexpr int kPolledRegisterText = 112;
} // namespace

const std::vector<TSharp450QrLayout>& Sharp450QrLayouts() {
    static const std::vector<TSharp450QrLayout> layouts = {
        {"TQrEcrRptSharp450Daily",
         "Daily",
         {{"Day", "Day"}, {"Date", "Date"}, {"Quantity", "Quantity", kQty}, {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"}},
        {"TQrEcrRptSharp450Transaction",
         "Transaction",
         {{"Label", "Label"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {},
         false},
        {"TQrEcrRptSharp450Hourly",
         "Hourly",
         {{"Hour", "Hour"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"}},
        {"TQrEcrRptSharp450Department",
         "Department",
         {{"Dept Num", "Department"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"}},
    };
    return layouts;
}

TQrEcrRptSharp450::TQrEcrRptSharp450(tEcrRpt* owner, const TSharp450QrLayout& layout) : TQrEcrRpt(owner) {
    ReportTitle = layout.title;
    TitleBand1->Height = QrPx(kTitleHeight);
    lblPolledRegister =
        TitleBand1->AddLabel("lblPolledRegister", "Polled Register:", QrPx(8), QrPx(kPolledRegisterTop));
    lblPolledRegister->Width = QrPx(100);
    edtMiscData1 = TitleBand1->AddDBText("edtMiscData1", "Misc Data 1", QrPx(kPolledRegisterText),
                                         QrPx(kPolledRegisterTop));
    edtMiscData1->DataSet = &AllPollsRow;
    edtMiscData1->Width = QrPx(250);
    lblConsol2 = TitleBand1->AddLabel("lblConsol2", "CONSOLIDATION", QrPx(kPolledRegisterText),
                                      QrPx(kPolledRegisterTop));
    lblConsol2->Width = QrPx(250);
    lblConsol2->Enabled = false;

    const std::size_t n = layout.columns.size();
    const double width = AvailableWidth() / static_cast<double>(n ? n : 1);
    std::vector<std::pair<std::string, std::pair<double, const char*>>> placed;
    for (std::size_t i = 0; i < n; ++i) {
        const TSharp450QrColumn& c = layout.columns[i];
        const double left = width * static_cast<double>(i);
        const std::string id = std::to_string(i + 1);
        TQrLabel* caption = ColumnHeaderBand1->AddLabel("lblColumn" + id, c.caption, left, 0);
        caption->Width = width;
        caption->Font.Bold = true;
        TQrDBText* text = DetailBand1->AddDBText("edtColumn" + id, c.field, left, 0);
        text->Mask = c.mask;
        text->Width = width;
        placed.push_back({c.field, {left, c.mask}});
    }
    DetailBand1->BeforePrint = [this](TQrBand& band, bool& print) { DetailBand1BeforePrint(band, print); };

    if (!layout.sums.empty() || !layout.summaryEnabled) {
        SummaryBand1 = AddBand(TQrBandKind::Summary, "SummaryBand1");
        SummaryBand1->Height = QrPx(24);
        SummaryBand1->Enabled = layout.summaryEnabled;
        for (const char* field : layout.sums)
            for (const auto& [name, where] : placed)
                if (name == field) {
                    auto* sum = SummaryBand1->Add<TQrSum>(std::string("sum") + field);
                    sum->DataField = field;
                    sum->Mask = where.second;
                    sum->Left = where.first;
                    sum->Width = width;
                }
    }
}

void TQrEcrRptSharp450::TitleBand1BeforePrint(TQrBand& band, bool& printBand) {
    TQrEcrRpt::TitleBand1BeforePrint(band, printBand);
    lblConsol2->Enabled = AllPollsRow.FieldText("Misc Info 3") == "-1";
}

bool TQrEcrRptSharp450::Empty(const char* field) const {
    TField* f = TheTable.Active() ? TheTable.FindField(field) : nullptr;
    return !f || f->IsNull() || f->AsFloat() == 0;
}

void TQrEcrRptSharp450::DetailBand1BeforePrint(TQrBand&, bool& printBand) {
    if (PrintZeroSkip && Empty("Amount") && Empty("Quantity"))
        printBand = false;
}

void RegisterSharp450Printouts() {
    for (const TSharp450QrLayout& layout : Sharp450QrLayouts()) {
        const TSharp450QrLayout* l = &layout;
        ui::FormRegistry::Instance().Register(layout.className, [l](QObject*, ui::FormContext* context) {
            auto& c = ui::ContextAs<TEcrRptPrintContext>(context);
            return std::make_unique<TQrEcrRptHandle>(std::make_unique<TQrEcrRptSharp450>(c.Rpt, *l), c);
        });
    }
}

} // namespace ecr
