#pragma once
// Printed listings of the 750's departments, direct keys, employees and servers.
#include "core/forms/EcrPrgMntGrdQr.h"

#include <string>

namespace ecr {

// The page header every listing here shares: "Time:" with the date and time
// of printing, the centred bold title, "Page:" with the page number.
TQrBand* AddListingPageHeader(TFrmEcrPrgMntGrdQr& listing, const std::string& title,
                              bool withReportTitle = false);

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
