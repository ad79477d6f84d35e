#pragma once
// The listings of the 450's item, key, text and link tables as data: a page
// header (title, date and time, page number), then either a line a record
// under column captions or a block of labelled values a record.
#include "core/forms/EcrPrgMntGrdQr.h"

#include <string>
#include <vector>

namespace ecr {

struct TSharp450ListingColumn {
    const char* caption;
    const char* field;
};

struct TSharp450ListingLayout {
    const char* className;
    const char* title;
    bool landscape = false;
    // A line a record: the captions over the fields.
    std::vector<TSharp450ListingColumn> columns = {};
    // Or a block a record: columns of lines, each a caption beside its field.
    std::vector<std::vector<TSharp450ListingColumn>> blocks = {};
    // Captions of the column header band over the block columns ("" none).
    std::vector<const char*> blockHeaders = {};
    // A line a record under one heading: the column header band holds only
    // this heading, over the columns after the first, and each record prints
    // the captions above its values.
    const char* heading = nullptr;
};
const std::vector<TSharp450ListingLayout>& Sharp450ListingLayouts();

class TFrmEcrPrgSharp450Listing : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450Listing(const TSharp450ListingLayout& layout, QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *ColumnHeaderBand1, *DetailBand1;
};

void RegisterSharp450Listings();

} // namespace ecr
