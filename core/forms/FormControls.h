#pragma once
// Makers of the controls of the record forms built in code: labels, labelled
// data-aware edits and drop-down lists, check boxes and radio groups. Each
// form family keeps its own metrics as a constant and passes them in; a width
// of 0 takes the metrics' default.
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QLabel>

#include <string>
#include <vector>

namespace ecr {

class TRadioGroup;

struct TFormMetrics {
    int labelWidth = 100; // a label before its control
    int labelGap = 0;     // between the label and its control
    int labelDrop = 3;    // the label's top below its control's
    int labelHeight = 20;
    int controlHeight = 22; // edits and lists
    int checkHeight = 22;
    int editWidth = 80;
    int listWidth = 140;
    int checkWidth = 150;
    bool buddies = false; // a label gets its control as buddy
};

// A labelled control: the control at `labelWidth + labelGap` right of its label.
template <class C> struct TLabelled {
    QLabel* label;
    C* control;
    operator C*() const { return control; }
};

QLabel* FormLabel(QWidget* parent, const TFormMetrics& m, const std::string& caption, int left, int top,
                  int width = 0);
// A data-aware edit of at most `maxLength` characters (0: the field's size),
// kept over the size its data link sets from the field.
TLabelled<ui::TDBEdit> LabelledEdit(QWidget* parent, const TFormMetrics& m, const std::string& name,
                                    const std::string& caption, const std::string& field, int maxLength,
                                    int left, int top, int width = 0, int labelWidth = 0);
ui::TDBCheckBox* FormCheck(QWidget* parent, const TFormMetrics& m, const std::string& name,
                           const std::string& caption, const std::string& field, int left, int top,
                           int width = 0);
// A plain drop-down list of the items (not data-aware), without a label.
QComboBox* FormList(QWidget* parent, const TFormMetrics& m, const std::string& name,
                    const std::vector<std::string>& items, int left, int top, int width = 0);
TLabelled<QComboBox> LabelledList(QWidget* parent, const TFormMetrics& m, const std::string& name,
                                  const std::string& caption, const std::vector<std::string>& items, int left,
                                  int top, int width = 0, int labelWidth = 0);
// A data-aware drop-down list that chooses only among its items.
TLabelled<ui::TDBComboBox> LabelledDBList(QWidget* parent, const TFormMetrics& m, const std::string& name,
                                          const std::string& caption, const std::string& field,
                                          const std::vector<std::string>& items, int left, int top,
                                          int width = 0, int labelWidth = 0);
// A captioned radio group of the items in `columns` columns, tall enough for
// its rows (24 for the caption, 22 a row).
TRadioGroup* FormGroup(QWidget* parent, const std::string& name, const std::string& caption,
                       const std::vector<std::string>& items, int left, int top, int width, int columns = 1);

} // namespace ecr
