#pragma once
// The printed listings of the 750's PLU list tables, in the 750 listing frame.
// The long lists print as numbered entries, a row of captions over a row of
// values, thirteen a row.
#include "models/sharp750/forms/Sharp750TextsListings.h"

namespace ecr {

// Per record: "Number" and "SKSN#" captions, then the 25 key codes.
class TfrmEcrPrgSharp750AutoKeyQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750AutoKeyQr();
};
// Per record: the table and next-table numbers, then the 51 PLUs.
class TfrmEcrPrgSharp750CondTblQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750CondTblQr();
};
// No page number.
class TfrmEcrPrgSharp750LnkPLUQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750LnkPLUQr();
};
// The table number beside its 25 PLUs.
class TfrmEcrPrgSharp750SetPluQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750SetPluQr();
};
class TfrmEcrPrgSharp750MixMatchQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp750MixMatchQr();
};

} // namespace ecr
