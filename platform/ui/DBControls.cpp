/*
 * Binds Qt input widgets to one field of a data source through a TFieldDataLink. Each control
 * gives its link three callbacks: one reloads the display from the field, one sets whether the
 * control is usable, and one stores the display in the field. A change by the operator goes
 * through BeginUserChange, which enters edit mode and marks the link modified; leaving the control
 * writes the value through WriteBackControl. Loading changes the widgets too, so the combo box,
 * list and memo hold a loading flag that keeps those signals from counting as input.
 */
#include "platform/ui/DBControls.h"

#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace ecr::ui {
namespace {

// Writes a pending value when a control is left; a refused value keeps the
// focus in the control, after the message.
void LeaveControl(QWidget* control, TFieldDataLink& link) {
    // The focus is set from the event loop, once the running focus change is over. With the
    // control as context, the call is dropped if the control is destroyed first.
    if (!WriteBackControl(link))
        QTimer::singleShot(0, control, [control] { control->setFocus(Qt::OtherFocusReason); });
}

// The operator changed the control: into edit mode first, then the control's
// new value stands (entering edit mode reloads the control). False when the
// field cannot be changed; `restore` then shows the field's value again.
template <class Apply> bool BeginUserChange(TFieldDataLink& link, Apply apply) {
    bool editing = false;
    try {
        editing = link.Edit();
    } catch (...) {
        // The control goes back to the field's value before the error travels on to the caller.
        link.Reset();
        throw;
    }
    if (!editing) {
        link.Reset();
        return false;
    }
    // Edit may have loaded the stored value over the operator's, so the new one is put back before
    // the link is marked modified. Callers therefore take their copy of the input before they
    // call.
    apply();
    link.Modified();
    return true;
}

// Replaces a combo box's or list's items; `loading` keeps the change from
// counting as the operator's.
template <class Box> void ReplaceItems(Box& box, const std::vector<std::string>& items, bool& loading) {
    loading = true;
    box.clear();
    for (const std::string& item : items)
        box.addItem(ToQ(item));
    loading = false;
}

bool FirstOf(const std::string& list, std::string& first) {
    const size_t semi = list.find(';');
    first = list.substr(0, semi);
    return true;
}

// Compares the value with each part between semicolons. The loop also runs with start at the end
// of the list, so "Y;" has the parts "Y" and an empty one, and an empty list has one empty part.
bool InList(const std::string& list, const std::string& value) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        if (SameText(list.substr(start, end - start), value))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

// No error leaves this function while writing; the false result is what makes LeaveControl return
// the focus.
bool WriteBackControl(TFieldDataLink& link) {
    try {
        link.UpdateRecord();
        return true;
    } catch (const EFieldRefused& refused) {
        ShowMessage(refused.what());
    } catch (...) {
        HandleException(std::current_exception());
    }
    return false;
}

TFieldLimitsValidator::TFieldLimitsValidator(const TFieldLimits& limits, QLineEdit* edit)
    : QValidator(edit), limits(limits), edit(edit) {}

QValidator::State TFieldLimitsValidator::validate(QString& input, int&) const {
    if (FieldAcceptsTyping(limits, FromQ(input)))
        return Acceptable;
    // The edit still holds its old text here, so a shorter input counts as a deletion. If the
    // limits take three digits and 12345 is stored, 1234 is Intermediate and can be shortened
    // further, while 123456 is Invalid.
    return input.size() < edit->text().size() ? Intermediate : Invalid;
}

// --- TDBEdit ---

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent) {
    link.OnDataChange = [this] { Load(); };
    link.OnEditingChange = [this] { ApplyReadOnly(); };
    link.OnUpdateData = [this] {
        const std::string value = FromQ(text());
        // The check comes before the field is touched, so a refused value leaves the field as it
        // was.
        const std::string why = FieldRefusal(limits, link.FieldName(), value);
        if (!why.empty())
            throw EFieldRefused(why);
        link.Field()->SetAsString(value);
    };
    ConnectGuarded(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Entering edit mode can reload the text and move the cursor, so the position is taken
        // first. setText does not emit textEdited, so putting the text back does not start this
        // handler again.
        const int cursor = cursorPosition();
        BeginUserChange(link, [&] {
            if (text() != typed) {
                setText(typed);
                setCursorPosition(cursor);
            }
        });
    });
    Load();
}

void TDBEdit::Load() {
    TField* f = link.Field();
    // The edit's own limit goes before the size of a string field, and the field limits can only
    // lower the result: an own limit of 20 with MaxChars 8 gives 8. A stored value of 11
    // characters then raises it to 11.
    int most = 32767;
    if (ownMaxLength > 0)
        most = ownMaxLength;
    else if (f && f->DataType() == ftString && f->Size() > 0)
        most = f->Size();
    if (limits.MaxChars() > 0)
        most = std::min(most, limits.MaxChars());
    // A stored value wider than the limits is shown whole, never cut: it is
    // refused when left until it is corrected.
    const QString value = f ? ToQ(f->AsString()) : QString();
    // The length must be set before the text, which would otherwise be cut to the previous
    // record's limit.
    setMaxLength(std::max(most, static_cast<int>(value.size())));
    setText(value);
    setModified(false);
    ApplyReadOnly();
}

void TDBEdit::ApplyReadOnly() {
    setReadOnly(ownReadOnly || !link.CanModify());
}

void TDBEdit::SetOwnMaxLength(int maxLength) {
    ownMaxLength = maxLength > 0 ? maxLength : 0;
    Load();
}

void TDBEdit::SetFieldLimits(const TFieldLimits& fieldLimits) {
    limits = fieldLimits;
    // A validator of the form's own is kept; ours is replaced.
    if (auto* own = dynamic_cast<const TFieldLimitsValidator*>(validator())) {
        setValidator(nullptr);
        delete own;
    }
    // Where the form's own validator stays, the limits still apply when the value is written,
    // through FieldRefusal.
    if (limits.Any() && !validator())
        setValidator(new TFieldLimitsValidator(limits, this));
    Load();
}

void TDBEdit::SetOwnReadOnly(bool readOnly) {
    ownReadOnly = readOnly;
    ApplyReadOnly();
}

void TDBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    LeaveControl(this, link);
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
    // Escape first takes back a pending change; with none pending it is an ordinary key for the
    // edit.
    if (event->key() == Qt::Key_Escape && link.IsModified()) {
        link.Reset();
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- TDBCheckBox ---

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent) {
    link.OnDataChange = [this] { Load(); };
    // The box stays enabled for a field that cannot be changed; a click there is taken back by
    // BeginUserChange.
    link.OnEditingChange = [this] { setEnabled(link.Field() != nullptr); };
    link.OnUpdateData = [this] {
        TField* f = link.Field();
        if (f->DataType() == ftBoolean) {
            f->SetAsBoolean(isChecked());
        } else {
            std::string value;
            // With "Yes;Y" as the checked texts, both show as checked but only "Yes" is ever
            // written.
            FirstOf(isChecked() ? valueChecked : valueUnchecked, value);
            f->SetAsString(value);
        }
    };
    // setChecked does not emit clicked, so loading cannot be mistaken for input and no loading
    // flag is needed.
    ConnectGuarded(this, &QCheckBox::clicked, this,
                   [this](bool checked) { BeginUserChange(link, [&] { setChecked(checked); }); });
    Load();
}

void TDBCheckBox::SetValueChecked(const std::string& v) {
    valueChecked = v;
    Load();
}

void TDBCheckBox::SetValueUnchecked(const std::string& v) {
    valueUnchecked = v;
    Load();
}

void TDBCheckBox::Load() {
    TField* f = link.Field();
    bool on = false;
    // A null field shows as unchecked, and so does a text that is not among the checked ones;
    // valueUnchecked plays no part in reading.
    if (f && !f->IsNull())
        on = f->DataType() == ftBoolean ? f->AsBoolean() : InList(valueChecked, f->AsString());
    setChecked(on);
    setEnabled(f != nullptr);
}

void TDBCheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    LeaveControl(this, link);
}

// --- TDBComboBox ---

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    link.OnDataChange = [this] { Load(); };
    link.OnEditingChange = [this] { setEnabled(link.Field() != nullptr); };
    link.OnUpdateData = [this] { link.Field()->SetAsString(FromQ(currentText())); };
    // A box that is not editable has no line edit to report text, so its choices arrive through
    // activated.
    ConnectGuarded(this, qOverload<int>(&QComboBox::activated), this,
                   [this](int index) { UserChanged(itemText(index)); });
    ConnectGuarded(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!loading)
            UserChanged(text);
    });
    Load();
}

void TDBComboBox::SetItems(const std::vector<std::string>& items) {
    ReplaceItems(*this, items, loading);
    // Replacing the items loses the shown value, so it is loaded again from the field.
    Load();
}

void TDBComboBox::UserChanged(const QString& text) {
    if (loading)
        return;
    BeginUserChange(link, [&] {
        loading = true;
        if (isEditable()) {
            // Setting an equal text again would move the cursor while the operator types.
            if (currentText() != text)
                setEditText(text);
        } else {
            setCurrentIndex(findText(text));
        }
        loading = false;
    });
}

void TDBComboBox::Load() {
    loading = true;
    TField* f = link.Field();
    const QString value = f ? ToQ(f->AsString()) : QString();
    if (isEditable()) {
        const int index = findText(value);
        // Setting the index can replace the edit text, so the text follows it; a value that is not
        // among the items is still shown.
        setCurrentIndex(index);
        setEditText(value);
    } else {
        setCurrentIndex(findText(value));
    }
    setEnabled(f != nullptr);
    loading = false;
}

void TDBComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    LeaveControl(this, link);
}

// --- TDBListBox ---

TDBListBox::TDBListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    link.OnDataChange = [this] { Load(); };
    link.OnEditingChange = [this] { setEnabled(link.Field() != nullptr); };
    link.OnUpdateData = [this] {
        QListWidgetItem* item = currentItem();
        // An item can be current without being selected; the field then gets an empty text.
        link.Field()->SetAsString(item && item->isSelected() ? FromQ(item->text()) : std::string());
    };
    ConnectGuarded(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (loading)
            return;
        BeginUserChange(link, [&] {
            loading = true;
            setCurrentRow(row);
            loading = false;
        });
    });
    Load();
}

void TDBListBox::SetItems(const std::vector<std::string>& items) {
    ReplaceItems(*this, items, loading);
    Load();
}

void TDBListBox::Load() {
    loading = true;
    TField* f = link.Field();
    int row = -1;
    if (f) {
        // MatchFixedString ignores case, so a stored "yes" selects the item "Yes"; of several
        // matches the first is taken.
        const QList<QListWidgetItem*> found = findItems(ToQ(f->AsString()), Qt::MatchFixedString);
        if (!found.isEmpty())
            row = this->row(found.front());
    }
    setCurrentRow(row);
    if (row < 0)
        clearSelection();
    setEnabled(f != nullptr);
    loading = false;
}

void TDBListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    LeaveControl(this, link);
}

// --- TDBMemo ---

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    link.OnDataChange = [this] { Load(); };
    link.OnEditingChange = [this] { setReadOnly(!link.CanModify()); };
    link.OnUpdateData = [this] { link.Field()->SetAsString(Text()); };
    ConnectGuarded(this, &QPlainTextEdit::textChanged, this, [this] {
        if (loading)
            return;
        // Text and cursor are taken before edit mode can reload the memo. setPlainText puts the
        // cursor at the start, so the position has to be restored after it.
        const QString typed = toPlainText();
        const int cursor = textCursor().position();
        BeginUserChange(link, [&] {
            if (toPlainText() != typed) {
                loading = true;
                setPlainText(typed);
                QTextCursor c = textCursor();
                c.setPosition(cursor);
                setTextCursor(c);
                loading = false;
            }
        });
    });
    Load();
}

std::string TDBMemo::Text() const {
    QString text = toPlainText();
    // toPlainText ends lines with LF alone. This is the reverse of the replacement in Load: a
    // stored "a\r\nb" is shown as "a\nb" and written as "a\r\nb" again.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQ(text);
}

void TDBMemo::Load() {
    loading = true;
    TField* f = link.Field();
    QString text = f ? ToQ(f->AsString()) : QString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(text);
    setReadOnly(!link.CanModify());
    loading = false;
}

void TDBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    LeaveControl(this, link);
}

} // namespace ecr::ui
