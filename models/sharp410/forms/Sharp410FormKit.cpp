/*
 * Helpers shared by the table forms: they build labelled controls with one set of measures, move
 * values between lists and columns, and run a handler when a box is left. ShowCombo and StoreCombo
 * are a pair around a list that is not bound to its column, so a form has to call both itself.
 * Writes go through EnsureEditing first.
 */
#include "models/sharp410/forms/Sharp410FormKit.h"

#include "core/forms/FormControls.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QFocusEvent>

#include <cmath>

namespace ecr::sharp410 {

namespace {

class TExitFilter : public QObject {
public:
    // The box is the filter's parent, so the filter lives as long as the box and edit_ stays
    // valid.
    TExitFilter(ui::TDBEdit* edit, std::function<void()> handler)
        : QObject(edit), edit_(edit), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Leaving the box, not the window: a window that goes inactive or
        // closes (also while it is being destroyed) runs no check.
        if (watched == edit_ && event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            ui::Guard([this] {
                // Writes the box to its column first, so the handler reads the new value there.
                edit_->DataLink().UpdateRecord();
                handler_();
            });
        // The event is passed on, so the box still does its own focus handling.
        return false;
    }

private:
    ui::TDBEdit* edit_;
    std::function<void()> handler_;
};

} // namespace

// Derived from the 24-pixel row: labels are 20 high, boxes and check boxes 22, which leaves a gap
// between rows.
constexpr TFormMetrics kMetrics{.labelWidth = 110,
                                .labelDrop = 3,
                                .labelHeight = kRowHeight - 4,
                                .controlHeight = kRowHeight - 2,
                                .checkHeight = kRowHeight - 2};

QLabel* AddLabel(QWidget* parent, const std::string& caption, int left, int top, int width) {
    return FormLabel(parent, kMetrics, caption, left, top, width);
}

ui::TDBEdit* AddEdit(QWidget* parent, const std::string& name, const std::string& caption,
                     const std::string& field, int maxLength, int left, int top, int width, int labelWidth) {
    return LabelledEdit(parent, kMetrics, name, caption, field, maxLength, left, top, width, labelWidth);
}

ui::TDBCheckBox* AddCheck(QWidget* parent, const std::string& name, const std::string& caption,
                          const std::string& field, int left, int top, int width) {
    return FormCheck(parent, kMetrics, name, caption, field, left, top, width);
}

QComboBox* AddCombo(QWidget* parent, const std::string& name, const std::string& caption,
                    const std::vector<std::string>& entries, int left, int top, int width, int labelWidth) {
    // Without a caption no label is made, and labelWidth has no effect.
    if (caption.empty())
        return FormList(parent, kMetrics, name, entries, left, top, width);
    return LabelledList(parent, kMetrics, name, caption, entries, left, top, width, labelWidth);
}

void ShowCombo(QComboBox* combo, const TDataSet& table, const std::string& field) {
    const TField& f = table.FieldByName(field);
    int index = -1;
    if (f.DataType() == ftBoolean)
        index = f.AsBoolean() ? 1 : 0;
    else if (!f.IsNull())
        index = f.AsInteger();
    // A list of four entries accepts 0 to 3; a column holding 4, or a null integer, shows no
    // selection.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void StoreCombo(QComboBox* combo, TTable& table, const std::string& field) {
    const int index = combo->currentIndex();
    // Returns before the table enters edit state, so a value ShowCombo could not show is kept.
    if (index < 0)
        return;
    EnsureEditing(table);
    TField& f = table.FieldByName(field);
    if (f.DataType() == ftBoolean)
        f.SetAsBoolean(index == 1);
    else
        f.SetAsInteger(index);
}

void OnExit(ui::TDBEdit* edit, std::function<void()> handler) {
    edit->installEventFilter(new TExitFilter(edit, std::move(handler)));
}

double CurrencyOf(const TDataSet& table, const std::string& field) {
    const TField& f = table.FieldByName(field);
    // Four decimals, the same rounding as typed break amounts get: 1.23456 reads as 1.2346.
    return f.IsNull() ? 0.0 : std::round(f.AsFloat() * 10000.0) / 10000.0;
}

void EnsureEditing(TTable& table) {
    // A record being inserted is left in that state; calling Edit is needed only outside both
    // states.
    if (table.State() != dsEdit && table.State() != dsInsert)
        table.Edit();
}

} // namespace ecr::sharp410
