#pragma once
#include "platform/base/FieldLimits.h"
#include "platform/ui/DataLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QValidator>

#include <string>

namespace ecr::ui {

// Data-aware controls: each shows one field of the data source's current
// record, follows scrolling and state, puts the data set into edit mode when
// the operator changes it, and writes its value back when the record is posted
// or the control is left. Without an open data set or a field of that name it
// shows nothing and cannot be changed.

// What every such control offers: its data source and field, through its link.
class TDBFieldControl : public TDBControl {
public:
    TDataSource* DataSource() const override { return link.DataSource(); }
    void SetDataSource(TDataSource* dataSource) override { link.SetDataSource(dataSource); }
    const std::string& DataField() const { return link.FieldName(); }
    void SetDataField(const std::string& name) { link.SetFieldName(name); }
    TField* Field() const { return link.Field(); }

protected:
    TFieldDataLink link;
};

class TDBEdit : public QLineEdit, public TDBFieldControl {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    TFieldDataLink& DataLink() { return link; }
    // The edit's own character limit (0: the field's size) and read-only mark,
    // kept over what each record change sets from the field.
    void SetOwnMaxLength(int maxLength);
    void SetOwnReadOnly(bool readOnly);
    // What the field can hold: only what may become a fitting value can be
    // typed (digits, sign, point, length), and a value outside the limits is
    // refused when the control is left or the record posted, with the range.
    void SetFieldLimits(const TFieldLimits& limits);
    const TFieldLimits& FieldLimits() const { return limits; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Load();
    void ApplyReadOnly();
    int ownMaxLength = 0;
    bool ownReadOnly = false;
    TFieldLimits limits;
};

// Lets through what may still become a value the limits accept; a deletion
// always passes, so a stored value wider than the limits can be corrected.
class TFieldLimitsValidator : public QValidator {
public:
    TFieldLimitsValidator(const TFieldLimits& limits, QLineEdit* edit);
    State validate(QString& input, int& pos) const override;

private:
    TFieldLimits limits;
    QLineEdit* edit;
};

// Writes a control's pending value into its field; a value its field cannot
// hold is shown as a message, any other error goes to the application's
// handler. False when the value was not written.
bool WriteBackControl(TFieldDataLink& link);

class TDBCheckBox : public QCheckBox, public TDBFieldControl {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    // For fields that are not Logical: the texts standing for checked and
    // unchecked (several texts separated by ';', the first is written).
    void SetValueChecked(const std::string& v);
    void SetValueUnchecked(const std::string& v);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Load();
    std::string valueChecked = "True";
    std::string valueUnchecked = "False";
};

// A combo box whose text is the field's value: editable, or choosing only
// among its items when not editable.
class TDBComboBox : public QComboBox, public TDBFieldControl {
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget* parent = nullptr);
    // Items in Windows-1252.
    void SetItems(const std::vector<std::string>& items);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Load();
    void UserChanged(const QString& text);
    bool loading = false;
};

// A list whose selected item is the field's value.
class TDBListBox : public QListWidget, public TDBFieldControl {
    Q_OBJECT
public:
    explicit TDBListBox(QWidget* parent = nullptr);
    void SetItems(const std::vector<std::string>& items);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Load();
    bool loading = false;
};

// A multi-line text of a memo or Alpha field.
class TDBMemo : public QPlainTextEdit, public TDBFieldControl {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    // The text in Windows-1252, lines separated by CR LF as the stored memos are.
    std::string Text() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Load();
    bool loading = false;
};

} // namespace ecr::ui
