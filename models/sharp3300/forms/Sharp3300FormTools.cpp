/*
 * Builds the labelled controls of the record forms, holds the key colour table and locks the stamp
 * columns of a grid. The control helpers are thin wrappers that pass one shared set of metrics to
 * the general form functions. The colour table serves both the list entries and the swatch, so a
 * list index and its colour agree as long as the table's order is kept.
 */
#include "models/sharp3300/forms/Sharp3300FormTools.h"

#include "core/forms/FormControls.h"
#include "platform/base/Ansi.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/QtText.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <utility>
#include <vector>

namespace ecr {

namespace {

constexpr const char* kStampFields[] = {"DtModified", "DtDeleted", "DtAdded"};

// SameText ignores case, so a column bound to "DTMODIFIED" counts as well.
bool IsStampColumn(const ui::TGridColumn& column) {
    for (const char* name : kStampFields)
        if (SameText(column.fieldName, name))
            return true;
    return false;
}

} // namespace

// One set for all helpers keeps rows level; the department form places some controls itself with
// the same height of 22.
constexpr TFormMetrics kToolMetrics{
    .labelDrop = 2, .labelHeight = 20, .controlHeight = 22, .checkHeight = 22, .buddies = true};

QLabel* AddFormLabel(QWidget& parent, const std::string& caption, int left, int top, int width) {
    return FormLabel(&parent, kToolMetrics, caption, left, top, width);
}

ui::TDBEdit* AddLabelledEdit(QWidget& parent, const std::string& name, const std::string& caption,
                             const std::string& field, int maxLength, int left, int top, int labelWidth,
                             int width) {
    // The two widths change places here: this function takes labelWidth before width, LabelledEdit
    // the other way round. Both are int, so the compiler would not notice a mix-up.
    // AddLabelledList does the same.
    return LabelledEdit(&parent, kToolMetrics, name, caption, field, maxLength, left, top, width, labelWidth);
}

QComboBox* AddLabelledList(QWidget& parent, const std::string& name, const std::string& caption,
                           const std::vector<std::string>& items, int left, int top, int labelWidth,
                           int width) {
    return LabelledList(&parent, kToolMetrics, name, caption, items, left, top, width, labelWidth);
}

ui::TDBCheckBox* AddFormCheck(QWidget& parent, const std::string& name, const std::string& caption,
                              const std::string& field, int left, int top, int width) {
    return FormCheck(&parent, kToolMetrics, name, caption, field, left, top, width);
}

const std::array<TSharp3300KeyColour, 16>& Sharp3300KeyColours() {
    // The position is the key attribute, so entries must not be reordered: 14, the default of a
    // new PLU, is "Yellow".
    static const std::array<TSharp3300KeyColour, 16> colours = {{
        {"Black", 0x000000},
        {"Blue", 0x0000FF},
        {"Green", 0x008000},
        {"Light Blue", 0x01B9C2},
        {"Red", 0xFF0000},
        {"Magenta", 0xFF00FF},
        {"Brown", 0x800040},
        {"Light Gray", 0xC0C0C0},
        {"Gray", 0x808080},
        {"Cyan", 0x1C59FD},
        {"Light Green", 0x00FF00},
        {"Light Cyan", 0x00FFFF},
        {"Light Red", 0xFF8080},
        {"Light Magenta", 0xFF80FF},
        {"Yellow", 0xFFFF00},
        {"White", 0xFFFFFF},
    }};
    return colours;
}

void AddSharp3300KeyColours(QComboBox& list) {
    for (const TSharp3300KeyColour& colour : Sharp3300KeyColours())
        list.addItem(QString::fromUtf8(colour.name));
}

void PaintSharp3300KeySwatch(QWidget& swatch, int index) {
    if (index < 0 || index >= static_cast<int>(Sharp3300KeyColours().size()))
        return;
    // Without this a plain child widget would not fill itself with the palette's Window colour.
    // QColor(QRgb) ignores the alpha byte, so 0x0000FF comes out as opaque blue.
    swatch.setAutoFillBackground(true);
    QPalette palette = swatch.palette();
    palette.setColor(QPalette::Window,
                     QColor(QRgb(Sharp3300KeyColours()[static_cast<size_t>(index)].swatch)));
    swatch.setPalette(palette);
}

// A grid that lacks a stamp column answers false even if the others are locked: two found is not
// three.
bool StampColumnsReadOnly(const ui::TDBGrid& grid) {
    int found = 0;
    for (const ui::TGridColumn& column : grid.Columns())
        if (IsStampColumn(column)) {
            if (!column.readOnly)
                return false;
            ++found;
        }
    return found == static_cast<int>(std::size(kStampFields));
}

void SetStampColumnsReadOnly(ui::TDBGrid& grid) {
    // Works on a copy, which is handed back only if a flag really changed.
    std::vector<ui::TGridColumn> columns = grid.Columns();
    bool changed = false;
    for (ui::TGridColumn& column : columns)
        if (IsStampColumn(column) && !column.readOnly) {
            column.readOnly = true;
            changed = true;
        }
    if (changed)
        grid.SetColumns(std::move(columns));
}

} // namespace ecr
