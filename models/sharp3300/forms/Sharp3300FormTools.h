#pragma once
// What the 3300's record forms and grids share: the sixteen key colours with
// their swatches, and the change-stamp columns kept read-only in a grid.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QWidget;

namespace ecr {

namespace ui {
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
} // namespace ui

// Control rows of the record forms: a label at (left, top) with the control
// `labelWidth` to its right, each control named as given.
QLabel* AddFormLabel(QWidget& parent, const std::string& caption, int left, int top, int width);
// A data-aware edit of at most `maxLength` characters (0: the field's size).
ui::TDBEdit* AddLabelledEdit(QWidget& parent, const std::string& name, const std::string& caption,
                             const std::string& field, int maxLength, int left, int top, int labelWidth,
                             int width);
// A plain drop-down list of the items (not data-aware).
QComboBox* AddLabelledList(QWidget& parent, const std::string& name, const std::string& caption,
                           const std::vector<std::string>& items, int left, int top, int labelWidth,
                           int width);
ui::TDBCheckBox* AddFormCheck(QWidget& parent, const std::string& name, const std::string& caption,
                              const std::string& field, int left, int top, int width);

struct TSharp3300KeyColour {
    const char* name;
    std::uint32_t swatch; // 0xRRGGBB
};
// "Black" (0) to "White" (15), by key attribute.
const std::array<TSharp3300KeyColour, 16>& Sharp3300KeyColours();
// Appends the sixteen colour names to the list, in attribute order.
void AddSharp3300KeyColours(QComboBox& list);
// Paints the swatch in the colour of attribute `index`; an index outside 0 to
// 15 leaves it as it was.
void PaintSharp3300KeySwatch(QWidget& swatch, int index);

// Makes the grid's columns of "DtModified", "DtDeleted" and "DtAdded" read-only
// to the operator (the program still writes the fields); does nothing when
// they already are, so the grid is not rebuilt.
void SetStampColumnsReadOnly(ui::TDBGrid& grid);
// Whether the grid has the three stamp columns and all are read-only.
bool StampColumnsReadOnly(const ui::TDBGrid& grid);

} // namespace ecr
