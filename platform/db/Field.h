#pragma once
#include "platform/base/DateTime.h"
#include "platform/db/DbTypes.h"

#include <cstdint>
#include <string>
#include <variant>

namespace ecr {

class TDataSet;

// One column of the current record of a data set. Values are held in the column's
// storage type; the As... accessors convert the way the platform's fields do.
// Text values: Alpha as is, numbers in the shortest general notation ("1.5"),
// Logical "True"/"False", Date m/d/yyyy, Time h:nn:ss AM/PM, Timestamp both.
class TField {
public:
    // Storage: null, integer (integers, logical), double (numbers, dates), text/bytes.
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

    TField(TDataSet* dataSet, const TFieldDef& def, int fieldNo);

    const std::string& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    int Size() const { return size_; }
    int FieldNo() const { return fieldNo_; } // from 1
    int Index() const { return fieldNo_ - 1; }
    TDataSet* DataSet() const { return dataSet_; }
    bool IsBlob() const { return IsBlobType(type_); }
    bool Required() const { return required_; }

    // Display properties for data-aware controls and grids.
    std::string DisplayLabel() const { return displayLabel_.empty() ? name_ : displayLabel_; }
    void SetDisplayLabel(const std::string& s) { displayLabel_ = s; }
    int DisplayWidth() const;
    void SetDisplayWidth(int w) { displayWidth_ = w; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }

    bool IsNull() const {
        settle();
        return value_.index() == 0;
    }
    void Clear();

    std::string AsString() const;
    void SetAsString(const std::string& text); // empty text makes the field null
    int AsInteger() const;
    void SetAsInteger(int v);
    std::int64_t AsLargeInt() const;
    void SetAsLargeInt(std::int64_t v);
    double AsFloat() const;
    void SetAsFloat(double v);
    bool AsBoolean() const;
    void SetAsBoolean(bool v);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime v);
    // The exact bytes of a BLOB or Bytes field (other fields: their text value).
    std::string AsBytes() const;
    void SetAsBytes(const std::string& bytes);
    TVariant AsVariant() const;
    void SetAsVariant(const TVariant& v);
    std::string Text() const { return AsString(); }
    void SetText(const std::string& s) { SetAsString(s); }

    // Engine side: the stored value without state checks or notifications.
    const Value& RawValue() const {
        settle();
        return value_;
    }
    void LoadRaw(Value v) { value_ = std::move(v); }
    // Converts a loose value into this field's storage (truncating Alpha and Bytes).
    Value Coerce(const TVariant& v) const;

private:
    // Reads the record a move of the data set left to be read (DataSet.h), before a value is taken.
    void settle() const {
        if (unread_ && *unread_)
            readRecord();
    }
    void readRecord() const;
    void assign(Value v);
    Value fromText(const std::string& text) const;
    Value fitted(Value v) const;

    TDataSet* dataSet_;
    const bool* unread_; // the data set's record not read yet
    std::string name_;
    TFieldType type_;
    int size_;
    int fieldNo_;
    bool required_;
    std::string displayLabel_;
    int displayWidth_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    Value value_;
};

// Text conversions of the platform's fields (US formats, locale-free).
std::string FloatToStr(double v);                 // 15 significant digits, "1.5", "1E20"
double StrToFloat(const std::string& text);       // EConvertError
std::int64_t StrToInt64(const std::string& text); // EConvertError
bool StrToBool(const std::string& text);          // "True"/"False" (any case, T/F, Y/N, 1/0)
TDateTime StrToDate(const std::string& text);     // m/d/yyyy (yy: 50..99 → 19yy)
TDateTime StrToTime(const std::string& text);     // h:nn[:ss] [AM|PM]
TDateTime StrToDateTime(const std::string& text); // date, then optionally time

} // namespace ecr
