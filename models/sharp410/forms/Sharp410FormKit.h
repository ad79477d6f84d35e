#pragma once
// The building blocks of the 410 table forms: labelled data-bound boxes and
// check boxes, unbound lists that stand for an integer (or boolean) column,
// and a handler run when a box is left, after the box has written its column.
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QLabel>

#include <functional>
#include <string>
#include <vector>

namespace ecr {

class TDataSet;
class TTable;

namespace sharp410 {

constexpr int kRowHeight = 24;

QLabel* AddLabel(QWidget* parent, const std::string& caption, int left, int top, int width = 110);
// A label and a bound box beside it (maxLength 0: the column's size).
ui::TDBEdit* AddEdit(QWidget* parent, const std::string& name, const std::string& caption,
                     const std::string& field, int maxLength, int left, int top, int width = 80,
                     int labelWidth = 110);
ui::TDBCheckBox* AddCheck(QWidget* parent, const std::string& name, const std::string& caption,
                          const std::string& field, int left, int top, int width = 160);
// A label and a drop-down list that chooses only among its entries.
QComboBox* AddCombo(QWidget* parent, const std::string& name, const std::string& caption,
                    const std::vector<std::string>& entries, int left, int top, int width = 150,
                    int labelWidth = 110);

// Selects the entry at the integer column's value (none when out of range); a
// boolean column selects the second entry when true.
void ShowCombo(QComboBox* combo, const TDataSet& table, const std::string& field);
// The chosen position into the column (a boolean: the second entry chosen);
// the record goes into edit state first. Nothing chosen leaves the column.
void StoreCombo(QComboBox* combo, TTable& table, const std::string& field);

// Runs `handler` whenever `edit` loses the focus, after it has written its
// column (a write that fails leaves the handler out).
void OnExit(ui::TDBEdit* edit, std::function<void()> handler);

// A column as a currency value (four decimals; null 0).
double CurrencyOf(const TDataSet& table, const std::string& field);
// Puts the table into edit state unless it is editing or inserting.
void EnsureEditing(TTable& table);

} // namespace sharp410
} // namespace ecr
