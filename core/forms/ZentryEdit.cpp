/*
 * Implements a numeric line edit whose mask limits typing and supplies a default range. Keys are
 * filtered before they reach the text, each text change is then recorded in lastText or undone,
 * and the range is checked when focus leaves. Entering strips the "$" of a money field and leaving
 * puts it back, so the checks in between see a bare number. Focus that goes with the window or to
 * a pop-up counts as neither entering nor leaving.
 */
#include "core/forms/ZentryEdit.h"

#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ecr {

namespace {

// Succeeds only if the whole text is a number that fits; empty text, trailing characters and
// overflow all fail. from_chars takes no leading plus sign, so it is skipped first.
bool ParseInt(const std::string& text, std::int64_t& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last;
}

// Reads a point as the decimal sign whatever the locale, and takes exponents with leading zeros
// such as "1.7E+0308", the form the default range uses.
bool ParseFloat(const std::string& text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last;
}

// For range bounds, which the setters store unchecked: a malformed bound throws, while malformed
// user input merely fails the check in InRange.
std::int64_t RangeInt(const std::string& text) {
    std::int64_t v = 0;
    if (!ParseInt(text, v))
        throw EConvertError("'" + text + "' is not a valid integer value");
    return v;
}

double RangeFloat(const std::string& text) {
    double v = 0;
    if (!ParseFloat(text, v))
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return v;
}

} // namespace

std::string FloatToStrGeneral(double value) {
    char buf[64];
    const double a = std::fabs(value);
    // In this range the first significant digit is the fifth decimal, so 19 decimals give 15
    // significant digits: 0.00001234 prints as 0.0000123400000000000 and is trimmed to 0.00001234.
    if (a >= 1e-5 && a < 1e-4) {
        // Still fixed notation in the general format; printf would switch to an exponent.
        std::snprintf(buf, sizeof buf, "%.19f", value);
        std::string s = buf;
        s.erase(s.find_last_not_of('0') + 1);
        return s;
    }
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    const size_t e = s.find('e');
    if (e == std::string::npos)
        return s;
    std::string mantissa = s.substr(0, e);
    std::string exponent = s.substr(e + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+'))
        exponent.erase(0, 1);
    // Drops leading zeros but keeps at least one digit: "1e+20" becomes "1E20" and "1e-07" becomes
    // "1E-7".
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return mantissa + "E" + (negative ? "-" : "") + exponent;
}

TZentryEdit::TZentryEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TZentryEdit::TextChanged);
}

void TZentryEdit::Configure(const std::string& mask, const std::string& high, const std::string& low,
                            TDataType type, bool zeros, bool blank) {
    // The mask overwrites both range bounds, so it has to come before them. It is still read under
    // the previous data type; SetDataType cuts off its decimals later if the new type is integer.
    SetEditMask(mask);
    SetRangeHigh(high);
    SetRangeLow(low);
    SetPopulateZeros(zeros);
    SetDataType(type);
    SetLeaveBlank(blank);
}

std::string TZentryEdit::DigitMask() const {
    std::string m = editMask;
    if (!m.empty() && m[0] == '$')
        m.erase(0, 1);
    return m;
}

// For the mask "$000.00" this gives 3 and DecimalPlaces gives 2; without a point all places are
// integer places.
int TZentryEdit::IntegerPlaces() const {
    const std::string m = DigitMask();
    const size_t p = m.find('.');
    return static_cast<int>(p == std::string::npos ? m.size() : p);
}

int TZentryEdit::DecimalPlaces() const {
    const std::string m = DigitMask();
    const size_t p = m.find('.');
    return p == std::string::npos ? 0 : static_cast<int>(m.size() - p - 1);
}

// Reduces the mask to valid characters, with a message for what it drops, then derives the money
// flag, the maximum length and the range from the result. For decimal numbers "$000.00" gives a
// range of -999.99 to 999.99.
void TZentryEdit::SetEditMask(const std::string& mask) {
    money = false;
    std::string m;
    bool removed = false, misplacedDollar = false;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == '0' || c == '.' || (c == '$' && i == 0)) {
            m += c;
            continue;
        }
        removed = true;
        if (c == '$')
            misplacedDollar = true;
    }
    if (misplacedDollar)
        ShowMessage("A $ can only be used at the beginning of the mask.");
    if (removed)
        ShowMessage("Only values allowed for mask are 0,$, and .");
    if (!m.empty() && m[0] == '$') {
        money = true;
        if (text().isEmpty() || text() == "0")
            setText("$0");
    }
    const size_t firstPoint = m.find('.');
    if (firstPoint != std::string::npos && m.find('.', firstPoint + 1) != std::string::npos) {
        // Keeps the first point and drops later ones, so "0.0.0" becomes "0.00".
        std::string kept = m.substr(0, firstPoint + 1);
        for (size_t i = firstPoint + 1; i < m.size(); ++i)
            if (m[i] != '.')
                kept += m[i];
        m = kept;
        ShowMessage("Only one period allowed in the mask!!!");
    }
    if (dataType == TDataType::DTInteger && m.find('.') != std::string::npos)
        m.erase(m.find('.'));
    editMask = m;
    // The extra character leaves room for a minus sign: "$000.00" has 7 characters and "$-999.99"
    // needs 8.
    setMaxLength(static_cast<int>(editMask.size()) + 1);

    // A mask of a single "0" takes the fixed limits of the data type below; other masks take a
    // nine for each place.
    if (editMask != "0") {
        rangeHigh = std::string(IntegerPlaces(), '9');
        if (dataType == TDataType::DTDouble)
            rangeHigh += "." + std::string(DecimalPlaces(), '9');
        rangeLow = "-" + rangeHigh;
    } else if (dataType == TDataType::DTInteger) {
        rangeHigh = "32767";
        rangeLow = "-32768";
    } else {
        rangeHigh = "1.7E+0308";
        rangeLow = "-1.7E+0308";
    }
}

void TZentryEdit::SetDataType(TDataType value) {
    if (value == dataType)
        return;
    // The range stays untouched, since Configure has already set the explicit bounds by this time.
    dataType = value;
    if (dataType == TDataType::DTInteger && editMask.find('.') != std::string::npos) {
        editMask.erase(editMask.find('.'));
        ShowMessage("Floating numbers not allowed for integer!");
    }
}

// Judges a key against the text, caret and selection as they are before it is inserted. Digits
// before and after the point are limited separately, and a minus sign does not use up an integer
// place.
bool TZentryEdit::AcceptsKey(QChar key) const {
    if (key == QChar('\b') || key == QChar('\r'))
        return true;
    if (dataType == TDataType::DTInteger && key == '.')
        return false;
    if (key != '-' && key != '.' && !(key >= '0' && key <= '9'))
        return false;
    const QString current = text();
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    if (key == '-' && selStart != 0)
        return false;
    // A second point is taken only when it replaces the selected first one.
    if (key == '.' && current.contains('.'))
        return hasSelectedText() && selectedText().contains('.');
    if (hasSelectedText())
        return true;

    // The key is appended only to find the new length and whether there is a point; p is the
    // point's position counted from 1, or 0 for none.
    const QString s = current + key;
    const int length = static_cast<int>(s.size());
    const int p = static_cast<int>(s.indexOf('.')) + 1;
    const int sign = s.startsWith('-') ? 1 : 0;
    const int pointInText = static_cast<int>(current.indexOf('.'));
    const int intText = pointInText < 0 ? static_cast<int>(current.size()) : pointInText;
    const int caret = cursorPosition();
    if (p == 0)
        return sign + IntegerPlaces() >= length;
    // The digits right of the caret would become decimals. With mask "000.00" and text "123", a
    // point after the 1 leaves 2 decimals and is taken, while one before the 1 would leave 3 and
    // is refused.
    if (key == '.')
        return intText - caret <= DecimalPlaces();
    if (caret < p)
        return intText < sign + IntegerPlaces();
    // With the same mask, "12.3" takes a 4 because 3 + 2 >= 5, but "12.34" refuses a 5 because 3 +
    // 2 < 6.
    return p + DecimalPlaces() >= length;
}

void TZentryEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Only single printable characters are filtered; editing keys and Ctrl shortcuts go on to the
    // base class, so pasted text is not tested by AcceptsKey.
    if (typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & Qt::ControlModifier) &&
        !AcceptsKey(typed[0])) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TZentryEdit::TextChanged(const QString& now) {
    if (undoing)
        return;
    const std::string t = FromQ(now);
    // Deleting the point joins both halves of the number, which can exceed the integer places.
    // With mask "000.00", "123.45" would become "12345", 5 characters against 3 + 1, so the old
    // text is restored; "12.3" may become "123". The undoing flag stops the nested signal, and no
    // Change is sent.
    if (lastText.find('.') != std::string::npos && t.find('.') == std::string::npos &&
        static_cast<int>(t.size()) > IntegerPlaces() + 1) {
        undoing = true;
        setText(ToQ(lastText));
        undoing = false;
        return;
    }
    lastText = t;
    point = t.find('.') != std::string::npos;
    emit Change();
}

void TZentryEdit::DoEnter() {
    if (money && text().contains('$'))
        setText(text().mid(1));
    // With everything selected, the first key typed replaces the old value.
    selectAll();
}

bool TZentryEdit::InRange(const std::string& t) const {
    if (dataType == TDataType::DTInteger) {
        const std::int64_t high = RangeInt(rangeHigh), low = RangeInt(rangeLow);
        std::int64_t v = 0;
        return ParseInt(t, v) && v >= low && v <= high;
    }
    const double high = RangeFloat(rangeHigh), low = RangeFloat(rangeLow);
    double v = 0;
    return ParseFloat(t, v) && v >= low && v <= high;
}

// Pads the decimals to the mask without cutting extra ones: with two places, ".5" becomes "0.50"
// and "7" becomes "7.00".
std::string TZentryEdit::ZeroFilled(std::string t) const {
    if (t.empty())
        t = "0";
    if (t[0] == '.')
        t = "0" + t;
    const size_t p = t.find('.');
    const int decimals = p == std::string::npos ? 0 : static_cast<int>(t.size() - p - 1);
    if (decimals < DecimalPlaces()) {
        if (p == std::string::npos)
            t += '.';
        t += std::string(DecimalPlaces() - decimals, '0');
    }
    return t;
}

// Expects the text without "$", as DoEnter leaves it. Blank text that is allowed returns true
// before the range check and without the Exit signal.
bool TZentryEdit::DoExit() {
    std::string t = FromQ(text());
    if (t.empty()) {
        if (leaveBlank)
            return true;
        setText("0");
        t = "0";
    }
    // A text that is no number at all ("-", ".") is refused like one out of range.
    if (!InRange(t)) {
        ShowMessage("The number must be between " + rangeLow + " and " + rangeHigh + ".");
        // Waits for the event loop, because focus is still moving to another control while this
        // runs.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        return false;
    }
    if (populateZeros)
        setText(ToQ(ZeroFilled(FromQ(text()))));
    // lastText already holds the zero-filled text, because setText above ran TextChanged: "5"
    // became "5.00" and is now shown as "$5.00".
    if (money)
        setText(ToQ("$" + lastText));
    deselect();
    setCursorPosition(0);
    emit Exit();
    return true;
}

void TZentryEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back to the window (after a message box or a pop-up) is no entering of the control.
    const bool returning = windowLeft;
    windowLeft = false;
    if (returning || event->reason() == Qt::PopupFocusReason)
        return;
    ui::Guard([this] { DoEnter(); });
}

void TZentryEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A message box taking the focus must not trigger the range check; the flag then makes
    // focusInEvent skip DoEnter on return, so the selection and caret stay as they were.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        windowLeft = true;
        return;
    }
    ui::Guard([this] { DoExit(); });
}

std::int64_t TZentryEdit::GetIntValue() {
    std::string t = FromQ(text());
    // An empty text or a lone minus sign is an entry just begun and counts as 0 without an error
    // box, whereas "12.5" shows the box.
    if (t.empty() || t == "-")
        return 0;
    if (money && t.find('$') != std::string::npos)
        t.erase(0, 1);
    std::int64_t v = 0;
    if (!ParseInt(t, v)) {
        MessageDlg("Error Occured trying to convert String: '" + t + " to Integer.", TMsgDlgType::mtError,
                   mbOK);
        return 0;
    }
    return v;
}

// The range is not checked here; that happens in DoExit.
void TZentryEdit::SetIntValue(std::int64_t value) {
    setText(ToQ((money ? "$" : "") + std::to_string(value)));
}

double TZentryEdit::GetFloatValue() {
    std::string t = FromQ(text());
    if (t.empty() || t == "-" || t == "$")
        return 0;
    if (money && t.find('$') != std::string::npos)
        t.erase(0, 1);
    double v = 0;
    if (!ParseFloat(t, v)) {
        MessageDlg("Error Occured trying to convert string: '" + t + " to Float.", TMsgDlgType::mtError,
                   mbOK);
        return 0;
    }
    return v;
}

void TZentryEdit::SetFloatValue(double value) {
    // Infinity and NaN have no text the edit could hold, so the present text stays.
    if (!std::isfinite(value)) {
        MessageDlg("An Error occurred trying to convert the number to a string.", TMsgDlgType::mtError, mbOK);
        return;
    }
    std::string s = (money ? "$" : "") + FloatToStrGeneral(value);
    // ZeroFilled looks only at what follows the point, so the "$" may already be there: 2.5 with
    // two places gives "$2.50".
    if (populateZeros)
        s = ZeroFilled(s);
    setText(ToQ(s));
}

} // namespace ecr
