#pragma once
#include <QLineEdit>

#include <cstdint>
#include <string>

namespace ecr {

enum class TDataType { DTDouble, DTInteger };

// Single-line edit for numbers. It accepts only digits, a minus sign at the
// start and, for decimal numbers, one point; keeps the number within the digit
// pattern of its mask ("0" per digit place, at most one ".", optionally a
// leading "$" for money); checks the range when left, fills the decimals with
// zeros and, for money, shows a leading "$" while it has no focus.
//
// Forms set the properties in this order: EditMask, RangeHigh, RangeLow,
// PopulateZeros, DataType, LeaveBlank (the mask sets a range of its own that
// the explicit range replaces).
class TZentryEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TZentryEdit(QWidget* parent = nullptr);

    const std::string& EditMask() const { return editMask; }
    void SetEditMask(const std::string& mask);
    const std::string& RangeHigh() const { return rangeHigh; }
    void SetRangeHigh(const std::string& value) { rangeHigh = value; }
    const std::string& RangeLow() const { return rangeLow; }
    void SetRangeLow(const std::string& value) { rangeLow = value; }
    bool PopulateZeros() const { return populateZeros; }
    void SetPopulateZeros(bool value) { populateZeros = value; }
    TDataType DataType() const { return dataType; }
    void SetDataType(TDataType value);
    bool LeaveBlank() const { return leaveBlank; }
    void SetLeaveBlank(bool value) { leaveBlank = value; }

    // Sets the properties in their stored order.
    void Configure(const std::string& mask, const std::string& high, const std::string& low,
                   TDataType type = TDataType::DTDouble, bool zeros = true, bool blank = false);

    bool IsMoney() const { return money; }
    bool HasPoint() const { return point; }
    const std::string& LastText() const { return lastText; }

    // The value as a number; a text that does not convert shows an error box and gives 0.
    std::int64_t GetIntValue();
    void SetIntValue(std::int64_t value);
    double GetFloatValue();
    void SetFloatValue(double value);

    // Derived from the mask: the mask without "$", its places before and after the point.
    std::string DigitMask() const;
    int IntegerPlaces() const;
    int DecimalPlaces() const;

    // Whether a typed character is taken (before it reaches the text).
    bool AcceptsKey(QChar key) const;
    // The steps of entering and leaving the control (focus events run them).
    void DoEnter();
    // False when the range check refused the text (the control takes the focus back).
    bool DoExit();

signals:
    void Change(); // an accepted change of the text
    void Exit();   // the control was left with an accepted value

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextChanged(const QString& text);
    bool InRange(const std::string& text) const;
    std::string ZeroFilled(std::string text) const;

    std::string editMask = "0";
    std::string rangeHigh = "32767";
    std::string rangeLow = "-32768";
    bool populateZeros = true;
    TDataType dataType = TDataType::DTDouble;
    bool leaveBlank = false;

    bool money = false;
    bool point = false;
    std::string lastText = "0";
    bool undoing = false;
    bool windowLeft = false; // focus went with the window, not to another control
};

// The class library's general floating-point text (at most 15 significant
// digits, exponent as "1E20").
std::string FloatToStrGeneral(double value);

} // namespace ecr
