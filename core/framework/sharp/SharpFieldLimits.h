#pragma once
#include "core/framework/sharp/RecordLayout.h"
#include "platform/base/FieldLimits.h"

#include <string>
#include <vector>

namespace ecr {

// What the table field `fieldName` can hold in the record image `layout`
// declares: the digits, sign, decimals and bias of a decimal or hexadecimal
// number, the values of a bit group, the characters of a text. A field the
// layout writes in several places holds what all of them hold; a field it
// does not write (or whose width the file's widths do not give yet) has no
// limits. Flags, dates and times have none.
TFieldLimits LayoutFieldLimits(const TRecordLayout& layout, const std::string& fieldName,
                               const TFieldWidths* widths = nullptr);
// The limits of one field of a layout (one repeat; its length given).
TFieldLimits LayoutEntryLimits(const TLayoutField& field, int length);
// The limits of a record whose fields follow one field of the row, its kind
// (a direct key: inhibited, a department or PLUs): the fields every kind
// writes, and each kind's own. The kind field holds the kinds' values; where
// the row is not known the other fields hold the widest of the kinds.
class TKindLimits {
public:
    struct TKind {
        std::int64_t value;
        const TRecordLayout* layout; // null: the kind writes no field of its own
    };
    TKindLimits(std::string kindField, const TRecordLayout* common, std::vector<TKind> kinds);

    TFieldLimits Widest(const std::string& fieldName) const;
    TFieldLimits ForRow(const std::string& fieldName, const class TDataSet& row) const;

private:
    std::string kindField_;
    const TRecordLayout* common_;
    std::vector<TKind> kinds_;
};

// What either of two limits accepts: a field whose register field depends
// on its row (the row's kind), limited where the row is not known by the
// widest of its kinds.
TFieldLimits EitherLimits(const TFieldLimits& a, const TFieldLimits& b);

// Auto keys of the "SKSN 01".. fields: a key's code takes four hexadecimal
// digits, but FFFF ends the register's sequence (a key of that code would end
// it and come back as no key), so a key holds at most FFFE.
TFieldLimits AutoKeyLimits(const std::string& fieldName, TFieldLimits limits);
// Refuses a row whose key of the first `keys` holds FFFF, naming each such key.
void RefuseAutoKeyEnds(const TDataSet& row, int keys, const std::string& where);

} // namespace ecr
