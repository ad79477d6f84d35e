#pragma once
// The printed listings of the 600 tables: list layouts (a line a record under
// column headings) and card layouts (labelled values and numbered grids), each
// declared as data and built by one builder.
#include "core/forms/EcrPrgMntGrdQr.h"

#include <string>
#include <vector>

namespace ecr {

// One printed value: its label, its field ("" for a label alone) and its
// place: the block (a share of the page's width) and the line of the band.
struct TSharp600Cell {
    std::string label;
    std::string field;
    double left;         // share of the width, 0 to 1
    int line;            // from 0
    double width;        // share of the width for label and value
    bool masked = false; // the value is never printed: a mask stands in its place
    bool small = false;  // a number label of a grid
};

struct TSharp600ListingSpec {
    const char* objectName;
    std::string title;
    bool landscape = false;
    bool rules = true; // a line above and below each record
    // A list layout: headings and fields left to right.
    std::vector<std::pair<std::string, std::string>> columns;
    // A card layout: the cells, and the headings over its grids (text, left
    // share) in a column header band, or in the detail band on their lines.
    std::vector<TSharp600Cell> cells;
    std::vector<std::pair<std::string, double>> gridHeadings;
    struct TBandHeading {
        std::string text;
        double left;
        int line;
    };
    std::vector<TBandHeading> bandHeadings;
    bool pageNumLabel = false; // "Page Num:" before the page number
};

// A listing built from its declaration.
class TSharp600Listing : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    static constexpr const char* kMask = "****";
    TSharp600Listing(QObject* owner, const TSharp600ListingSpec& spec);
    TQrBand *PageHeaderBand1, *ColumnHeaderBand1 = nullptr, *DetailBand1;
};

class TFrmEcrPrgSharp600AutoKeyQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600AutoKeyQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600CaptureJobQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600CaptureJobQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600CaptureKeyQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600CaptureKeyQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600CondTblQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600CondTblQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600CustomerQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600CustomerQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600DeptQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600DeptQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600DirectKeyQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600DirectKeyQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600KPMessageQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600KPMessageQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600LnkPLUTblQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600LnkPLUTblQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600NegativeQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600NegativeQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600PLUMenuQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600PLUMenuQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600PLUQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600PLUQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600PositiveQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600PositiveQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600ServerQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600ServerQr(QObject* owner = nullptr);
};
class TFrmEcrPrgSharp600VPTextQr : public TSharp600Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp600VPTextQr(QObject* owner = nullptr);
};

void RegisterSharp600Listings();

} // namespace ecr
