#pragma once
#include "core/forms/QrEcrRpt.h"

namespace ecr {

class TField;

// "Transaction Report": one line a totaliser (its code under "Function", its
// description, quantity and amount) and the registers polled in the title.
// Under zero skip a line without quantity and amount is left out.
class TQrEcrRptSharp600Trans : public TQrEcrRpt {
public:
    explicit TQrEcrRptSharp600Trans(tEcrRpt* owner = nullptr);

    TQrLabel *QRLabelPolledRegister, *QRLabelConsolidation;
    TQrDBText *QRDBTextMisc1, *QRDBTextMisc2, *QRDBTextMisc3;

    // "CONSOLIDATION" only for a consolidated poll.
    void TitleBand1BeforePrint(TQrBand& band, bool& printBand) override;
    void DetailBand1BeforePrint(TQrBand& band, bool& printBand);

    // Whether a row prints: always without zero skip, else when its quantity
    // or, failing that, its amount is neither null nor 0.
    static bool RowPrints(bool zeroSkip, const TField& quantity, const TField& amount);
};

} // namespace ecr
