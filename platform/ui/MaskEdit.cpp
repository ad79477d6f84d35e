/*
 * Runs a line edit under a "mask;save;blank" edit mask by translating it into Qt's input mask.
 * SetEditMask also fills three tables, literal, literalChars and optional, with one entry per
 * shown character; reading, writing and the space key all index them by position, so they must
 * stay equally long. Empty tables mean no mask, and the control then acts as a plain line edit.
 * Input is checked on leaving the control, where a failure is reported through Guard and the focus
 * comes back.
 */
#include "platform/ui/MaskEdit.h"

#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace ecr::ui {
namespace {

// Splits "mask;save;blank" at its unescaped semicolons.
std::vector<std::string> MaskFields(const std::string& mask) {
    // Starts with one field, so fields[0] exists even for an empty mask.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '\\' && i + 1 < mask.size() && fields.size() == 1) {
            // The backslash is kept, because SetEditMask still has to see which character is
            // escaped. Escapes count only in the first field: "00\;0;1;_" gives "00\;0", "1" and
            // "_".
            fields.back() += mask.substr(i, 2);
            ++i;
        } else if (mask[i] == ';') {
            fields.emplace_back();
        } else {
            fields.back() += mask[i];
        }
    }
    return fields;
}

// The Qt input-mask character of an input place, or 0 for a literal.
char QtPlaceChar(char c) {
    // The two notations use '0' and '9' the opposite way round: here '0' is a required digit and
    // '9' an optional one, while in Qt '9' is the required one.
    switch (c) {
    case '0':
        return '9';
    case '9':
        return '0';
    case '#':
        return '#';
    case 'L':
        return 'A';
    case 'l':
        return 'a';
    case 'A':
        return 'N';
    case 'a':
        return 'n';
    case 'C':
        return 'X';
    case 'c':
        return 'x';
    default:
        return 0;
    }
}

} // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {}

void TMaskEdit::SetEditMask(const std::string& mask) {
    editMask = mask;
    literal.clear();
    literalChars.clear();
    optional.clear();
    saveLiterals = true;
    blank = QLatin1Char('_');
    if (mask.empty()) {
        setInputMask(QString());
        return;
    }
    const std::vector<std::string> fields = MaskFields(mask);
    // Only a save field starting with '0' drops the literals; a missing or empty one keeps them.
    if (fields.size() > 1 && !fields[1].empty())
        saveLiterals = fields[1][0] != '0';
    if (fields.size() > 2 && !fields[2].empty())
        blank = ToQ(fields[2].substr(0, 1)).front();

    const std::string& m = fields[0];
    QString qt;
    auto addLiteral = [&](char c) {
        const QString ch = ToQ(std::string(1, c));
        // Every literal is escaped, since characters such as '0' or 'A' would otherwise be input
        // places to Qt.
        qt += QLatin1Char('\\');
        qt += ch;
        literal.push_back(true);
        literalChars += ch;
        optional.push_back(false);
    };
    for (size_t i = 0; i < m.size(); ++i) {
        const char c = m[i];
        if (c == '\\') {
            if (i + 1 < m.size())
                addLiteral(m[++i]);
        } else if (c == '!') {
            // leading blanks: nothing to do for the shown text
        } else if (c == '<' && i + 1 < m.size() && m[i + 1] == '>') {
            // "<>" ends case conversion, which Qt writes as '!'. Case marks take no position on
            // screen, so they add nothing to the tables.
            qt += QLatin1Char('!');
            ++i;
        } else if (c == '>' || c == '<') {
            qt += QLatin1Char(c);
        } else if (c == '_') {
            addLiteral(' ');
        } else if (char place = QtPlaceChar(c)) {
            qt += QLatin1Char(place);
            literal.push_back(false);
            literalChars += blank;
            // These are the places that may stay blank; the space key relies on this.
            optional.push_back(c == '9' || c == '#' || c == 'l' || c == 'a' || c == 'c');
        } else {
            addLiteral(c);
        }
    }
    // Qt takes the character after the semicolon as the blank. For example, "!99/99/00;1;_"
    // becomes "00\/00\/99;_" with eight table entries, of which 2 and 5 are literals.
    qt += QLatin1Char(';');
    qt += blank;
    setInputMask(qt);
}

std::string TMaskEdit::EditText() const {
    return FromQ(displayText());
}

std::string TMaskEdit::Text() const {
    if (literal.empty())
        return FromQ(text());
    // displayText keeps the blanks, so positions match the tables; text() would leave them out.
    const QString shown = displayText();
    QString value;
    bool any = false;
    for (size_t i = 0; i < literal.size(); ++i) {
        const QChar c = i < size_t(shown.size()) ? shown[qsizetype(i)] : blank;
        if (literal[i]) {
            if (saveLiterals)
                value += c;
        } else if (c == blank) {
            value += QLatin1Char(' ');
        } else {
            value += c;
            any = true;
        }
    }
    // With "99/99/00", a shown "12/_3/__" reads as "12/ 3/  ", or as "12 3  " when literals are
    // not saved. If no place is filled the answer is empty, not a row of spaces and slashes.
    return any ? FromQ(value) : std::string();
}

void TMaskEdit::SetText(const std::string& text) {
    if (literal.empty()) {
        setText(ToQ(text));
        return;
    }
    const QString value = ToQ(text);
    QString shown;
    // A value as long as the mask is taken to include its literals, and spaces in input places
    // become blanks.
    if (value.size() == qsizetype(literal.size())) {
        for (qsizetype i = 0; i < value.size(); ++i)
            shown += (!literal[size_t(i)] && value[i] == QLatin1Char(' ')) ? blank : value[i];
    } else {
        // Only the input places, in order; literals come from the mask.
        qsizetype next = 0;
        for (size_t i = 0; i < literal.size(); ++i) {
            if (literal[i]) {
                shown += literalChars[qsizetype(i)];
            } else if (next < value.size()) {
                // With "99/99", the value "0105" is shown as "01/05". Places beyond the end of the
                // value stay blank, and surplus characters are ignored.
                const QChar c = value[next++];
                shown += c == QLatin1Char(' ') ? blank : c;
            } else {
                shown += blank;
            }
        }
    }
    setText(shown);
}

bool TMaskEdit::IsComplete() const {
    return literal.empty() || hasAcceptableInput();
}

void TMaskEdit::ValidateEdit() const {
    // Only text changed by the operator is checked: setText resets the modified flag, so a loaded
    // value does not raise.
    if (!literal.empty() && isModified() && !hasAcceptableInput())
        throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
    textOnEntry = text();
    QLineEdit::focusInEvent(event);
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!Guard([this] { ValidateEdit(); })) {
        // Back into the control, after the focus change that is under way.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    // Without changes Escape goes on to QLineEdit, so a surrounding dialog can still act on it.
    if (event->key() == Qt::Key_Escape && isModified()) {
        setText(textOnEntry);
        setModified(false);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && !literal.empty() && !hasSelectedText() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A blank typed into an optional place leaves it empty and moves on.
        size_t pos = size_t(cursorPosition());
        while (pos < literal.size() && literal[pos])
            ++pos;
        // A required place falls through to Qt's own handling of the space.
        if (pos < literal.size() && optional[pos]) {
            if (displayText().mid(qsizetype(pos), 1) != QString(blank)) {
                setSelection(int(pos), 1);
                del(); // clears the place to the blank
            }
            // Literals after the place are skipped too: with "99/99" and the cursor at 1, the
            // space blanks place 1 and moves to 3.
            size_t next = pos + 1;
            while (next < literal.size() && literal[next])
                ++next;
            setCursorPosition(int(next));
            // Set even if the place was already blank, so that leaving the control checks the
            // input.
            setModified(true);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ecr::ui
