/*
 * Holds the keys of one or two fields and converts them from and to a flat key list. Placement is
 * worked out from rectangles: Fits, HasRoom and KeyAt compare them instead of keeping a table of
 * occupied cells. The fields own the keys, so a pointer stays valid through Resize and a move
 * between fields, but not after RemoveKey or Clear. Load and WriteBack must use the same walking
 * order for a list, and Load sets the limit that WriteBack uses in its numbering.
 */
#include "core/forms/KeyboardLayout.h"

#include "platform/base/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ecr {

int RoundEven(double value) {
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: halves to even
}

TKeyGeometry TKeyGeometry::FromSizes(double width, double height, double gapH, double gapV, double margin,
                                     bool centimetres) {
    // Cells are taken at two thirds, gaps and margin at full scale: a width of 2 cm gives 2 * 39 *
    // 2 / 3 = 52, a gap of 0.5 cm gives 19.5, rounded to 20.
    const double scale = centimetres ? 39 : 100;
    TKeyGeometry g;
    g.CellW = RoundEven(width * scale * 2 / 3);
    g.CellH = RoundEven(height * scale * 2 / 3);
    g.GapH = RoundEven(gapH * scale);
    g.GapV = RoundEven(gapV * scale);
    g.Margin = RoundEven(margin * scale);
    return g;
}

TButtonProps TPepKey::Description() const {
    TButtonProps d;
    d.Type = Props.Type;
    d.FunctionIndex = Props.FunctionIndex;
    d.Title = Props.Title;
    d.Color = Props.Color;
    d.Font = Props.Font;
    d.Picture = Props.Picture;
    d.HasPicture = Props.HasPicture;
    return d;
}

TKeyboardLayout::TKeyboardLayout(const TKeyGeometry& geometry, int cols, int rows, int cols2, int rows2)
    : geometry(geometry) {
    fields.resize(cols2 > 0 && rows2 > 0 ? 2 : 1);
    fields[0].Cols = cols;
    fields[0].Rows = rows;
    if (fields.size() > 1) {
        fields[1].Cols = cols2;
        fields[1].Rows = rows2;
    }
}

// Wide keys also cover the lines between their cells: with cells of 50 and lines of 1, a dual key
// is 101 wide and a triple 152. An unknown type returns false and leaves width and height
// untouched.
bool TKeyboardLayout::KeySize(int type, int w, int h, int line, int& width, int& height) {
    switch (type) {
    case ktSingle:
        width = w, height = h;
        return true;
    case ktDualHorizontal:
        width = 2 * w + line, height = h;
        return true;
    case ktDualVertical:
        width = w, height = 2 * h + line;
        return true;
    case ktQuad:
        width = 2 * w + line, height = 2 * h + line;
        return true;
    case ktTripleHorizontal:
        width = 3 * w + 2 * line, height = h;
        return true;
    default:
        return false;
    }
}

TKeyRect TKeyboardLayout::CellRect(int col, int row) const {
    return {col * (geometry.CellW + geometry.Line), row * (geometry.CellH + geometry.Line), geometry.CellW,
            geometry.CellH};
}

TKeyRect TKeyboardLayout::KeyRect(int type, int col, int row) const {
    TKeyRect r = CellRect(col, row);
    if (!KeySize(type, geometry.CellW, geometry.CellH, geometry.Line, r.Width, r.Height))
        r.Width = r.Height = 0;
    return r;
}

int TKeyboardLayout::GridWidth(int field) const {
    return Field(field).Cols * (geometry.CellW + geometry.Line);
}

int TKeyboardLayout::GridHeight(int field) const {
    return Field(field).Rows * (geometry.CellH + geometry.Line);
}

bool TKeyboardLayout::Fits(int field, int col, int row, int type) const {
    if (field < 0 || field >= FieldCount() || col < 0 || row < 0)
        return false;
    int w = 0, h = 0;
    if (!KeySize(type, geometry.CellW, geometry.CellH, geometry.Line, w, h))
        return false;
    const TKeyRect r = KeyRect(type, col, row);
    // Each column counts the line after it, so 3 columns of 50 give 153. A dual key at column 1
    // ends at 51 + 101 = 152 and fits; at column 2 it would end at 203.
    return r.Right() <= GridWidth(field) && r.Bottom() <= GridHeight(field);
}

bool TKeyboardLayout::HasRoom(int field, int col, int row, int type, const TPepKey* ignore) const {
    if (!Fits(field, col, row, type))
        return false;
    // Single keys are not tested against others, so one can lie on an occupied cell; KeyAt then
    // returns the one added last.
    if (type == ktSingle)
        return true;
    const TKeyRect r = KeyRect(type, col, row);
    // The points lie near the four corners and the top middle. In a triple key 152 wide the last
    // one is at 76 - 5 = 71, in the middle cell, which no corner point reaches.
    const int probes[5][2] = {{r.Left + r.Width - 5, r.Top + 5},
                              {r.Left + 5, r.Top + r.Height - 5},
                              {r.Left + r.Width - 5, r.Top + r.Height - 5},
                              {r.Left + 5, r.Top + 5},
                              {r.Left + r.Width / 2 - 5, r.Top + 5}};
    for (const auto& key : Field(field).Keys) {
        // A key being resized or moved must not block itself.
        if (key.get() == ignore)
            continue;
        const TKeyRect other = KeyRect(*key);
        for (const auto& p : probes)
            if (other.Contains(p[0], p[1]))
                return false;
    }
    return true;
}

void TKeyboardLayout::ReportNoRoom() {
    MessageBox("No room for this button here", "ERROR!", MB_OK);
}

TPepKey* TKeyboardLayout::CreateKey(int field, int col, int row, const TButtonProps& props, bool silent) {
    if (!HasRoom(field, col, row, props.Type)) {
        if (!silent)
            ReportNoRoom();
        return nullptr;
    }
    auto key = std::make_unique<TPepKey>();
    key->Col = col;
    key->Row = row;
    key->Props = props;
    // The key keeps its function as a 16-bit signed number (65535 is -1).
    key->Props.FunctionIndex = static_cast<std::int16_t>(props.FunctionIndex);
    // WriteBack works out position numbers and links for the list itself and does not read these
    // two.
    key->Props.PositionNumber = 0;
    key->Props.LinkedFunction = -1;
    TPepKey* made = key.get();
    fields[field].Keys.push_back(std::move(key));
    return made;
}

TPepKey* TKeyboardLayout::KeyAt(int field, int col, int row) const {
    if (field < 0 || field >= FieldCount())
        return nullptr;
    const TKeyRect cell = CellRect(col, row);
    const auto& keys = Field(field).Keys;
    // The search runs from the back because the last key is the front one. A point just inside the
    // cell finds a wide key from whichever of its cells is asked for.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        if (KeyRect(**it).Contains(cell.Left + 2, cell.Top + 2))
            return it->get();
    return nullptr;
}

int TKeyboardLayout::FieldOf(const TPepKey* key) const {
    for (int f = 0; f < FieldCount(); ++f)
        for (const auto& k : Field(f).Keys)
            if (k.get() == key)
                return f;
    return -1;
}

void TKeyboardLayout::RemoveKey(TPepKey* key) {
    for (auto& field : fields)
        std::erase_if(field.Keys, [key](const std::unique_ptr<TPepKey>& k) { return k.get() == key; });
}

void TKeyboardLayout::Clear() {
    for (auto& field : fields)
        field.Keys.clear();
}

bool TKeyboardLayout::Resize(TPepKey* key, int type, bool silent) {
    const int field = FieldOf(key);
    // A key that is not in the layout has field -1, which Fits refuses.
    if (!HasRoom(field, key->Col, key->Row, type, key)) {
        if (!silent)
            ReportNoRoom();
        return false;
    }
    key->Props.Type = type;
    return true;
}

bool TKeyboardLayout::CanDrop(const TPepKey* key, int field, int col, int row) const {
    if (!Fits(field, col, row, key->Type()))
        return false;
    // Ignoring the key itself lets a wide key shift by one cell over its own old place.
    return key->Type() == ktSingle || HasRoom(field, col, row, key->Type(), key);
}

// Makes no room check of its own; CanDrop answers that beforehand.
void TKeyboardLayout::Move(TPepKey* key, int field, int col, int row) {
    const int from = FieldOf(key);
    if (from < 0)
        return;
    auto& src = fields[from].Keys;
    auto it = std::find_if(src.begin(), src.end(), [key](const auto& k) { return k.get() == key; });
    // The key is taken out first, as the erase would otherwise destroy it.
    std::unique_ptr<TPepKey> moved = std::move(*it);
    src.erase(it);
    moved->Col = col;
    moved->Row = row;
    fields[field].Keys.push_back(std::move(moved)); // a moved key comes to the front
}

std::vector<TPepKey*> TKeyboardLayout::AllKeys() const {
    std::vector<TPepKey*> all;
    for (const auto& field : fields)
        for (const auto& k : field.Keys)
            all.push_back(k.get());
    return all;
}

// With 2 columns and 2 rows, column order gives (0,0), (0,1), (1,0), (1,1); row order swaps the
// middle two.
template <class F> void TKeyboardLayout::Walk(bool columnOrder, int field, F&& f) const {
    const TKeyField& fd = Field(field);
    if (columnOrder) {
        for (int c = 0; c < fd.Cols; ++c)
            for (int r = 0; r < fd.Rows; ++r)
                f(c, r);
    } else {
        for (int r = 0; r < fd.Rows; ++r)
            for (int c = 0; c < fd.Cols; ++c)
                f(c, r);
    }
}

void TKeyboardLayout::Load(const TKeyList& keys, bool columnOrder, const TFunctionList& functions) {
    if (keys.empty())
        return;
    size_t index = 0;
    for (int f = 0; f < 2; ++f) {
        limitSet = false; // cleared before each field, a second one or not
        if (f >= FieldCount())
            break;
        Walk(columnOrder, f, [&](int col, int row) {
            const TButtonProps* entry = keys[index].Object;
            // The index runs on through both fields and stops at the last entry, so a list that is
            // too short repeats that entry for the remaining positions.
            if (index + 1 < keys.size())
                ++index;
            // Entries without a key are passed over, among them the "second key" ones that
            // WriteBack stores for the other cells of a wide key.
            if (!entry || entry->Type == ktNone)
                return;
            const int fn = entry->FunctionIndex;
            if (!columnOrder && fn >= 0 && fn < static_cast<int>(functions.size()) && functions[fn].Object &&
                functions[fn].Object->Title == "Can Not Input Key") {
                limitSet = true;
                limitNumber = entry->PositionNumber;
            }
            CreateKey(f, col, row, *entry);
        });
    }
}

void TKeyboardLayout::WriteBack(TKeyList& keys, bool columnOrder, const TFunctionList& functions) {
    if (keys.empty())
        return;
    // Visited tells the first cell of a wide key from its others, so it must be cleared before the
    // walk.
    for (TPepKey* k : AllKeys())
        k->Visited = false;
    auto functionTag = [&](int index) {
        if (index < 0 || index >= static_cast<int>(functions.size()) || !functions[index].Object)
            return 0;
        return functions[index].Object->Tag;
    };
    size_t index = 0;
    int skipped = 0;
    for (int f = 0; f < FieldCount(); ++f) {
        const int cols = Field(f).Cols;
        Walk(columnOrder, f, [&](int col, int row) {
            TButtonProps* entry = keys[index].Object;
            if (index + 1 < keys.size())
                ++index;
            if (!entry)
                return;
            TPepKey* key = KeyAt(f, col, row);
            // Both orders meet a wide key's top left cell before its others, so the full entry
            // lands where Load has to create the key again.
            if (key && !key->Visited) {
                key->Visited = true;
                entry->Title = key->Props.Title;
                entry->Type = key->Props.Type;
                entry->FunctionIndex = key->Props.FunctionIndex;
                entry->Color = key->Props.Color;
                entry->Font = key->Props.Font;
                entry->Picture = key->Props.Picture;
                entry->HasPicture = key->Props.HasPicture;
                if (!columnOrder) {
                    // With 10 columns, row 1, column 3 and nothing skipped, the number is 10 + 3 +
                    // 1 = 14.
                    entry->PositionNumber = cols * row + col - skipped + 1;
                    // Counted after the number is set, so only later positions shift.
                    if (limitSet && col < 5 && row < limitNumber)
                        ++skipped;
                }
            } else if (key) {
                entry->Title = "second key";
                entry->Type = ktNone;
                entry->FunctionIndex = key->Props.FunctionIndex;
                entry->LinkedFunction = key->Props.FunctionIndex;
                entry->Color = clGray;
                entry->Picture.clear();
                entry->HasPicture = false;
                if (!columnOrder) {
                    const int tag = functionTag(key->Props.FunctionIndex);
                    // Counted before the number is set: a dual key at columns 2 and 3 of row 0
                    // then gets 2 + 1 = 3 and 3 - 1 + 1 = 3, one number for both cells.
                    if (tag >= 1 && tag <= 4)
                        ++skipped;
                    entry->PositionNumber = cols * row + col - skipped + 1;
                }
            } else {
                // The font and position number of an unused entry keep their former values.
                entry->Title = "Unused";
                entry->Type = ktNone;
                entry->FunctionIndex = -1;
                entry->Color = clGray;
                entry->Picture.clear();
                entry->HasPicture = false;
                if (!columnOrder)
                    entry->LinkedFunction = -2;
            }
        });
    }
}

} // namespace ecr
