/*
 * Lays out the transaction report in its constructor and decides at print time what appears. The
 * title reads the polled registers from AllPollsRow, while the detail line reads the report's own
 * table. Two hooks run during printing: one switches the consolidation label, the other drops
 * empty lines under zero skip.
 */
#include "models/sharp600/forms/EcrRptSharp600TransQr.h"

#include "core/framework/EcrRpt.h"
#include "platform/db/Field.h"

namespace ecr {

namespace {
constexpr const char* kAmountMask = "$###,###,###.00";
}

TQrEcrRptSharp600Trans::TQrEcrRptSharp600Trans(tEcrRpt* owner) : TQrEcrRpt(owner) {
    ReportTitle = "Transaction Report";
    TitleBand1->Height = QrPx(120);
    TQrBand& title = *TitleBand1;
    QRLabelPolledRegister = title.AddLabel("QRLabelPolledRegister", "Polled Register:", QrPx(8), QrPx(96));
    QRLabelPolledRegister->Width = QrPx(100);
    auto misc = [&](const char* name, const char* field, double left) {
        TQrDBText* t = title.AddDBText(name, field, QrPx(left), QrPx(96));
        // Bound to the poll row, as these fields do not belong to the totaliser table behind the
        // detail band.
        t->DataSet = &AllPollsRow;
        t->Width = QrPx(200);
        return t;
    };
    QRDBTextMisc1 = misc("QRDBTextMisc1", "Misc Data 1", 110);
    QRDBTextMisc2 = misc("QRDBTextMisc2", "Misc Data 2", 310);
    QRDBTextMisc3 = misc("QRDBTextMisc3", "Misc Data 3", 510);
    QRLabelConsolidation = title.AddLabel("QRLabelConsolidation", "CONSOLIDATION", QrPx(110), QrPx(96));
    QRLabelConsolidation->Width = QrPx(200);
    // Shares its position with the first misc text and stays off until the title hook has looked
    // at the poll.
    QRLabelConsolidation->Enabled = false;

    TQrBand& heads = *ColumnHeaderBand1;
    struct Column {
        const char* head;
        const char* field;
        double left;
        const char* mask;
    };
    static const Column kColumns[] = {
        {"Function", "Label", 8, ""},
        {"Description", "Desc", 110, ""},
        {"Quantity", "Quantity", 400, ""},
        {"Amount", "Amount", 540, kAmountMask},
    };
    int n = 0;
    for (const Column& c : kColumns) {
        ++n;
        TQrLabel* head = heads.AddLabel("QRLabelHead" + std::to_string(n), c.head, QrPx(c.left), QrPx(20));
        head->Width = QrPx(120);
        TQrDBText* text =
            DetailBand1->AddDBText("QRDBTextRow" + std::to_string(n), c.field, QrPx(c.left), QrPx(4));
        // Description starts at 110 and gets 280, ending at 390 before Quantity at 400; Quantity
        // gets 130 and ends at 530 before Amount at 540.
        text->Width = QrPx(c.left < 400 ? 280 : 130);
        text->Mask = c.mask;
    }
    DetailBand1->Height = QrPx(22);
    DetailBand1->BeforePrint = [this](TQrBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
}

void TQrEcrRptSharp600Trans::TitleBand1BeforePrint(TQrBand& band, bool& printBand) {
    TQrEcrRpt::TitleBand1BeforePrint(band, printBand);
    // Set both ways on each title, so a consolidated run does not leave the label on for the next
    // one.
    QRLabelConsolidation->Enabled = AllPollsRow.FieldText("Misc Info 3") == "-1";
}

// Null counts as zero. A quantity of 0 with an amount of -2.50 still prints, as the test is for
// unequal to zero and not for greater.
bool TQrEcrRptSharp600Trans::RowPrints(bool zeroSkip, const TField& quantity, const TField& amount) {
    if (!zeroSkip)
        return true;
    if (!quantity.IsNull() && quantity.AsFloat() != 0)
        return true;
    return !amount.IsNull() && amount.AsFloat() != 0;
}

void TQrEcrRptSharp600Trans::DetailBand1BeforePrint(TQrBand&, bool& printBand) {
    // With the table closed there are no fields to read, and printBand keeps the value it came
    // with.
    if (!TheTable.Active())
        return;
    printBand = RowPrints(PrintZeroSkip, TheTable.FieldByName("Quantity"), TheTable.FieldByName("Amount"));
}

} // namespace ecr
