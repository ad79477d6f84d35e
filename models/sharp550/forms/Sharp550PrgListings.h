#pragma once
// The printed listings of the 550 programming tables: a page header with the
// print date and time, the title (20 pt) and the page number, then either a
// column header and one line a row, or a block of labelled values a row.
#include "core/forms/EcrPrgMntGrdQr.h"

#include <string>
#include <vector>

namespace ecr {

// A caption and the column it names.
struct TSharp550ListingItem {
    std::string caption;
    std::string field; // "" a heading without value
    int slot = -1;     // horizontal place on a record line; -1 the item's position
};
// One listing: its class, title and orientation, and either its columns or
// the lines of labelled values of a record (an item with no field is a heading).
struct TSharp550ListingSpec {
    const char* className;
    const char* title;
    bool landscape;
    std::vector<TSharp550ListingItem> columns;
    std::vector<std::vector<TSharp550ListingItem>> lines;
    bool titleOnFirstPageOnly = false;
    double titleSize = 20;
    std::vector<TSharp550ListingItem> columnHeader; // of a record listing
    int places = 0;                                 // places on a record line; 0 the longest line
};
// Every 550 listing.
const std::vector<TSharp550ListingSpec>& Sharp550Listings();

class TSharp550ListingQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TSharp550ListingQr(const TSharp550ListingSpec& spec);

    TQrBand* PageHeaderBand1;
    TQrBand* TitleBand1 = nullptr; // the first page's title, when the title is printed once
    TQrBand* ColumnHeaderBand1 = nullptr;
    TQrBand* DetailBand1;
};

// Registers every listing under its class name.
void RegisterSharp550Listings();

} // namespace ecr
