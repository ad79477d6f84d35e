#pragma once
// The printed listings of the 410 (and 420) programming tables: a page header
// (the title on the left, the print date and time, the page number) and one
// detail band a record, laid out from data: columns under a column header,
// blocks of labelled fields, or numbered values in columns.
#include "core/forms/EcrPrgMntGrdQr.h"

#include <string>
#include <vector>

namespace ecr {

class TQrBand;

// A listing laid out from its description.
class TSharp410Listing : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    // One labelled field of a block line: its label ("" the field) and field.
    struct TLabelled {
        std::string label;
        std::string field;
    };
    // Numbered values: "<stem> n" under the number n, columns of the given ranges.
    struct TNumbered {
        std::string caption; // over the columns
        std::string stem;
        std::vector<std::pair<int, int>> columns;
    };
    struct TLayout {
        const char* name;
        std::string title;
        bool landscape = false;
        std::vector<std::pair<std::string, std::string>> columns; // header caption, field
        std::vector<std::vector<TLabelled>> block;                // lines of labelled fields
        std::vector<TLabelled> side;                              // a stack left of the numbered values
        TNumbered numbered;
        std::string columnHeader;        // a column header of one caption
        std::vector<std::string> secret; // column fields printed as "****"
    };

    TSharp410Listing(QObject* owner, const TLayout& layout);

    TQrBand* PageHeaderBand1 = nullptr;
    TQrBand* ColumnHeaderBand1 = nullptr;
    TQrBand* DetailBand1 = nullptr;
};

class TFrmEcrPrgSharp410AutoKeyQr : public TSharp410Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410AutoKeyQr(QObject* owner = nullptr);
};

class TFrmEcrPrgSharp410CashierQr : public TSharp410Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410CashierQr(QObject* owner = nullptr);
};

class TFrmEcrPrgSharp410DeptQr : public TSharp410Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410DeptQr(QObject* owner = nullptr);
};

class TFrmEcrPrgSharp410DirectKeyQr : public TSharp410Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410DirectKeyQr(QObject* owner = nullptr);
};

class TFrmEcrPrgSharp410LinkPLUQr : public TSharp410Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410LinkPLUQr(QObject* owner = nullptr);
};

class TFrmEcrPrgSharp410PLUQr : public TSharp410Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410PLUQr(QObject* owner = nullptr);
};

class TFrmEcrPrgSharp410TaxTableQr : public TSharp410Listing {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410TaxTableQr(QObject* owner = nullptr);
};

// Registers the seven listings by class name.
void RegisterSharp410Listings();

} // namespace ecr
