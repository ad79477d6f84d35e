#pragma once
// The printed listings of the 3300's tables, in the 750 listing frame: a page
// header with the time, the title and the page number, column captions and a
// line a record.
#include "models/sharp750/forms/Sharp750TextsListings.h"

namespace ecr {

// The secret code prints masked, never in the clear.
class TfrmEcrPrgSharp3300EmployeeQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp3300EmployeeQr();
};
// The GLU ranges only; the drive-thru fields and "GLU Time" are not printed.
class TfrmEcrPrgSharp3300GluCodeQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp3300GluCodeQr();
};
class TFrmEcrPrgSharp3300AttributeTblQr : public TSharp750ListingQr {
public:
    TFrmEcrPrgSharp3300AttributeTblQr();
};
// A band a combo: its settings, the nine PLUs and prices, the texts.
// The 600 and 770 tables print through it too: a column whose field the table
// names otherwise prints the table's own, one the table lacks is left out, and
// the table's fields no column shows print in rows below.
class TFrmEcrPrgSharp3300ComboMealTblQr : public TSharp750ListingQr {
public:
    TFrmEcrPrgSharp3300ComboMealTblQr();

private:
    void FitToTable();
    bool fitted_ = false;
};
class TfrmEcrPrgSharp3300DirectKeyQr : public TSharp750ListingQr {
public:
    TfrmEcrPrgSharp3300DirectKeyQr();
};

} // namespace ecr
