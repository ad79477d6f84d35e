#pragma once
// Printed listings of the 750's departments, direct keys, employees and servers.
#include "core/forms/EcrPrgMntGrdQr.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr {

// The page header every listing here shares: "Time:" with the date and time
// of printing, the centred bold title, "Page:" with the page number.
TQrBand* AddListingPageHeader(TFrmEcrPrgMntGrdQr& listing, const std::string& title,
                              bool withReportTitle = false);

// A bold caption and the values printed after it; a value of a numbered list
// has its number printed before it.
struct TListingGroup {
    std::string caption;
    std::vector<std::pair<std::string, std::string>> values; // number ("" none), field
    double valueWidth = 52;
};
// One value under its caption.
TListingGroup ListingValue(const std::string& caption, const std::string& field, double valueWidth = 52);
// "<stem>from" to "<stem>to", each after its number.
TListingGroup ListingNumbered(const std::string& caption, const std::string& stem, int from, int to);
// Lays the rows of groups out on the band, a line a row from its top, each
// caption named "QRLabel" + its letters and digits + the row number, each
// value "QRDBText" + its field's letters and digits; a rule under the last
// line; the band takes the height.
void AddListingGroups(TFrmEcrPrgMntGrdQr& listing, TQrBand& band,
                      const std::vector<std::vector<TListingGroup>>& rows);

// The departments on landscape pages: one band a department of labelled
// values, ruled below.
class TfrmEcrPrgSharp750DeptQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750DeptQr(QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *DetailBand1;
};

// The direct keys on landscape pages, a line a key; "Level 6" to "Level 10"
// are headed but the table has no such levels.
class TfrmEcrPrgSharp750DirectKeyQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750DirectKeyQr(QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *ColumnHeaderBand1, *DetailBand1;
};

// The employees on portrait pages, a line an employee.
class TfrmEcrPrgSharp750EmployeeQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750EmployeeQr(QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *ColumnHeaderBand1, *DetailBand1;
};

// The servers on landscape pages, a line a server (also the append's listing).
class TFrmEcrPrgSharp750ServerQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750ServerQr(QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *ColumnHeaderBand1, *DetailBand1;
};

} // namespace ecr
