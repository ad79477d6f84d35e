/*
 * Supplies printouts with rows and reads fields as text or numbers. The in-memory source keeps a
 * row index and a separate end flag, so reaching the end leaves the last row readable. First must
 * be called after rows are added, since adding them does not clear the end flag.
 */
#include "platform/print/QrData.h"

#include "platform/base/Ansi.h"

#include <charconv>

namespace ecr {

bool TQrDataSource::FieldIsNull(const std::string& name) const {
    return FieldText(name).empty();
}

double TQrDataSource::FieldFloat(const std::string& name) const {
    // Display texts may carry a currency sign and thousands separators.
    std::string digits;
    for (char c : FieldText(name))
        if (c != '$' && c != ',' && c != ' ')
            digits += c;
    double value = 0.0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole remaining text must be a number: "$1,234.50" gives 1234.5, while "12 pcs" gives 0.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return 0.0;
    return value;
}

TQrMemoryData::TQrMemoryData(std::vector<std::string> columns) : columns_(std::move(columns)) {}

void TQrMemoryData::SetColumns(std::vector<std::string> columns) {
    columns_ = std::move(columns);
    Clear();
}

void TQrMemoryData::AddRow(std::vector<std::string> values) {
    // Short rows are padded with empty texts and long ones cut, so a known column index is valid
    // in every row.
    values.resize(columns_.size());
    rows_.push_back(std::move(values));
}

void TQrMemoryData::Clear() {
    rows_.clear();
    pos_ = 0;
    eof_ = true;
}

void TQrMemoryData::First() {
    pos_ = 0;
    eof_ = rows_.empty();
}

void TQrMemoryData::Next() {
    if (pos_ + 1 < RowCount())
        ++pos_;
    else
        eof_ = true;
}

// With three rows, Next on index 2 keeps the index and sets the end flag; Prior then moves to
// index 1.
void TQrMemoryData::Prior() {
    if (rows_.empty())
        return;
    eof_ = false;
    if (pos_ > 0)
        --pos_;
}

bool TQrMemoryData::Eof() const {
    return eof_;
}

int TQrMemoryData::ColumnIndex(const std::string& name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (SameText(columns_[i], name))
            return static_cast<int>(i);
    return -1;
}

std::string TQrMemoryData::FieldText(const std::string& name) const {
    int col = ColumnIndex(name);
    if (col < 0 || rows_.empty())
        return {};
    return rows_[pos_][col];
}

bool TQrMemoryData::FieldIsNull(const std::string& name) const {
    return FieldText(name).empty();
}

} // namespace ecr
