#pragma once
// The printed listings of the 750's text and code tables and of its ingredient
// table: a page header with the time, the title and the page number, a column
// header band with the captions and one detail line per record.
#include "core/forms/EcrPrgMntGrdQr.h"

#include <string>
#include <vector>

namespace ecr {

// A column: its caption and field; a masked column prints "****" in place of
// the field's value (a secret code is never printed).
struct TListingColumn {
    const char* caption;
    const char* field;
    bool masked = false;
};

// The listing frame the 750 tables share.
class TSharp750ListingQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    TSharp750ListingQr(const std::string& title, const std::vector<TListingColumn>& columns,
                       bool pageNumber = true);

    TQrBand* PageHeaderBand1;
    TQrBand* ColumnHeaderBand1;
    TQrBand* DetailBand1;
};

class TfrmEcrPrgSharp750CurrencyTextQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750CurrencyTextQr();
};
class TfrmEcrPrgSharp750DeptGrpQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750DeptGrpQr();
};
class TfrmEcrPrgSharp750FuncTextQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750FuncTextQr();
};
class TfrmEcrPrgSharp750LogoTextQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750LogoTextQr();
};
class TfrmEcrPrgSharp750PluGrpQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750PluGrpQr();
};
class TfrmEcrPrgSharp750PluHrlyGrpQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750PluHrlyGrpQr();
};
class TfrmEcrPrgSharp750MngrQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750MngrQr();
};
class TfrmEcrPrgSharp750SspQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750SspQr();
};
class TfrmEcrPrgSharp750ScaleQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750ScaleQr();
};
// Only the GLU range; the drive-thru range is not printed.
class TfrmEcrPrgSharp750GluCodeQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750GluCodeQr();
};
// Time and title but no page number.
class TfrmEcrPrgSharp750JobLocQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750JobLocQr();
};
class TfrmEcrPrgSharp750IngrdntQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750IngrdntQr();
};

} // namespace ecr
