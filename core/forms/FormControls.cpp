/*
 * Builds form controls at fixed positions on a parent widget, which owns them and frees them as Qt
 * parents do. Apart from FormGroup, which works out its height from its items, the builders take
 * sizes from TFormMetrics, and a width of zero or less selects the default there. The labelled
 * builders share Beside, which creates and places both label and control; the builder then names,
 * fills and sizes the control and returns the pair.
 */
#include "core/forms/FormControls.h"

#include "core/forms/RadioGroup.h"
#include "platform/ui/QtText.h"

namespace ecr {

namespace {

int Or(int value, int fallback) {
    return value > 0 ? value : fallback;
}

// The label of a control at (left, top); the control goes at the answer.
template <class C>
C* Beside(QWidget* parent, const TFormMetrics& m, const std::string& caption, int left, int top,
          int labelWidth, QLabel*& label) {
    // Resolved before use because the control's position depends on it: with left 10, a resulting
    // label width of 80 and a gap of 4, the control starts at 94. Only the position is set here;
    // the caller sizes the control.
    labelWidth = Or(labelWidth, m.labelWidth);
    label = FormLabel(parent, m, caption, left, top, labelWidth);
    auto* control = new C(parent);
    control->move(left + labelWidth + m.labelGap, top);
    // With a buddy, an "&" in the caption becomes a shortcut that moves the focus to the control;
    // without one, QLabel shows the character as it is.
    if (m.buddies)
        label->setBuddy(control);
    return control;
}

} // namespace

QLabel* FormLabel(QWidget* parent, const TFormMetrics& m, const std::string& caption, int left, int top,
                  int width) {
    auto* label = new QLabel(ToQ(caption), parent);
    // labelDrop shifts the label alone; a control placed by Beside stays at top.
    label->setGeometry(left, top + m.labelDrop, Or(width, m.labelWidth), m.labelHeight);
    return label;
}

TLabelled<ui::TDBEdit> LabelledEdit(QWidget* parent, const TFormMetrics& m, const std::string& name,
                                    const std::string& caption, const std::string& field, int maxLength,
                                    int left, int top, int width, int labelWidth) {
    QLabel* label = nullptr;
    auto* edit = Beside<ui::TDBEdit>(parent, m, caption, left, top, labelWidth, label);
    edit->setObjectName(ToQ(name));
    edit->SetDataField(field);
    edit->SetOwnMaxLength(maxLength);
    edit->resize(Or(width, m.editWidth), m.controlHeight);
    return {label, edit};
}

ui::TDBCheckBox* FormCheck(QWidget* parent, const TFormMetrics& m, const std::string& name,
                           const std::string& caption, const std::string& field, int left, int top,
                           int width) {
    auto* check = new ui::TDBCheckBox(parent);
    check->setObjectName(ToQ(name));
    check->setText(ToQ(caption));
    check->SetDataField(field);
    check->setGeometry(left, top, Or(width, m.checkWidth), m.checkHeight);
    return check;
}

// A plain combo box tied to no data field, so the form itself must set and read the selection.
// LabelledDBList is the one that binds a field.
QComboBox* FormList(QWidget* parent, const TFormMetrics& m, const std::string& name,
                    const std::vector<std::string>& items, int left, int top, int width) {
    auto* list = new QComboBox(parent);
    list->setObjectName(ToQ(name));
    for (const std::string& item : items)
        list->addItem(ToQ(item));
    list->setGeometry(left, top, Or(width, m.listWidth), m.controlHeight);
    return list;
}

TLabelled<QComboBox> LabelledList(QWidget* parent, const TFormMetrics& m, const std::string& name,
                                  const std::string& caption, const std::vector<std::string>& items, int left,
                                  int top, int width, int labelWidth) {
    QLabel* label = nullptr;
    auto* list = Beside<QComboBox>(parent, m, caption, left, top, labelWidth, label);
    list->setObjectName(ToQ(name));
    for (const std::string& item : items)
        list->addItem(ToQ(item));
    list->resize(Or(width, m.listWidth), m.controlHeight);
    return {label, list};
}

TLabelled<ui::TDBComboBox> LabelledDBList(QWidget* parent, const TFormMetrics& m, const std::string& name,
                                          const std::string& caption, const std::string& field,
                                          const std::vector<std::string>& items, int left, int top, int width,
                                          int labelWidth) {
    QLabel* label = nullptr;
    auto* list = Beside<ui::TDBComboBox>(parent, m, caption, left, top, labelWidth, label);
    list->setObjectName(ToQ(name));
    list->SetDataField(field);
    // The user can pick only from items and cannot type other text.
    list->setEditable(false);
    list->SetItems(items);
    list->resize(Or(width, m.listWidth), m.controlHeight);
    return {label, list};
}

// The width is used as given, with no default behind it, and columns must be at least 1 because
// the row count divides by it.
TRadioGroup* FormGroup(QWidget* parent, const std::string& name, const std::string& caption,
                       const std::vector<std::string>& items, int left, int top, int width, int columns) {
    auto* group = new TRadioGroup(parent);
    group->setObjectName(ToQ(name));
    group->setTitle(ToQ(caption));
    group->SetItems(items);
    group->SetColumns(columns);
    // Rounds up so that a partly filled last row still gets its space: 5 items in 2 columns make 3
    // rows and a height of 24 + 66 = 90.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    group->setGeometry(left, top, width, 24 + rows * 22);
    return group;
}

} // namespace ecr
