#pragma once
#include "platform/base/Exception.h"

#include <QLineEdit>

#include <string>
#include <vector>

namespace ecr::ui {

// The masked edit's refusal of an incomplete entry.
ECR_DECLARE_EXCEPTION(EDBEditError, Exception);

// A single-line edit with an edit mask in the system's notation:
//   "mask;save;blank", e.g. "!\(999\)000-0000;1;_" or "00000;1;_".
// Mask characters: 0 digit required, 9 digit optional, # digit or sign
// optional, L letter required, l letter optional, A letter or digit required,
// a letter or digit optional, C any character required, c any optional,
// > upper case, < lower case, <> no case change, \ the next character is a
// literal, _ a blank literal, ! ignored (leading blanks); every other character
// is a literal. "save" 0 leaves the literals out of Text(); "blank" is the
// character shown in empty places (default "_").
class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    // Sets the mask (empty: no mask, a plain edit).
    void SetEditMask(const std::string& mask);
    const std::string& EditMask() const { return editMask; }
    // The equivalent Qt input mask.
    QString QtInputMask() const { return inputMask(); }
    bool SaveLiterals() const { return saveLiterals; }
    QChar BlankChar() const { return blank; }

    // The value: with the literals when the mask saves them, empty places as
    // blanks; "" when nothing at all is entered. Windows-1252.
    std::string Text() const;
    // Sets the value: a text with literals lies over the whole mask, one
    // without fills the input places in order.
    void SetText(const std::string& text);
    // The text as shown, literals and blank characters included.
    std::string EditText() const;

    // Whether every required place holds a character.
    bool IsComplete() const;
    // Raises EDBEditError when the operator changed the text and it leaves a
    // required place empty; run when the control is left.
    void ValidateEdit() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string editMask;
    bool saveLiterals = true;
    QChar blank = QLatin1Char('_');
    std::vector<bool> literal;  // per shown place: literal (true) or input place
    QString literalChars;       // per shown place: the literal, or the blank
    std::vector<bool> optional; // per shown place: an input place that may stay empty
    QString textOnEntry;
};

} // namespace ecr::ui
