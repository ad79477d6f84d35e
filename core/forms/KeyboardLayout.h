#pragma once
#include "core/forms/ButtonProps.h"

#include <memory>
#include <vector>

namespace ecr {

// Pixel sizes of the layout editor at zoom level 1, from the key sizes the
// model forms pass (inches with scale 100, centimetres with scale 39): a cell is
// two thirds of the key position, gaps and margin are not reduced.
struct TKeyGeometry {
    int CellW = 0, CellH = 0;
    int Line = 1; // grid line width
    int GapH = 0, GapV = 0, Margin = 0;

    static TKeyGeometry FromSizes(double width, double height, double gapH, double gapV, double margin,
                                  bool centimetres);
};

// Rounds to the nearest integer, halves to the even neighbour.
int RoundEven(double value);

struct TKeyRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool Contains(int x, int y) const {
        return x >= Left && x < Left + Width && y >= Top && y < Top + Height;
    }
    bool operator==(const TKeyRect&) const = default;
};

// A key laid on a field: its top left position and its description (the
// font size as at zoom level 1).
struct TPepKey {
    int Col = 0, Row = 0;
    TButtonProps Props;
    bool Visited = false; // used while the layout is written back

    int Type() const { return Props.Type; }
    // What the copy tools keep of a key: legend, type, function, colour, font, picture.
    TButtonProps Description() const;
};

struct TKeyField {
    int Cols = 0, Rows = 0;
    std::vector<std::unique_ptr<TPepKey>> Keys; // back to front
};

// The keys of one or two key fields on a grid of positions, with the checks
// every placement goes through. Works in editor pixels at zoom level 1.
class TKeyboardLayout {
public:
    TKeyboardLayout(const TKeyGeometry& geometry, int cols, int rows, int cols2 = 0, int rows2 = 0);

    const TKeyGeometry& Geometry() const { return geometry; }
    int FieldCount() const { return static_cast<int>(fields.size()); }
    TKeyField& Field(int index) { return fields.at(index); }
    const TKeyField& Field(int index) const { return fields.at(index); }

    // Key size by type (false for a type outside 0 to 4).
    static bool KeySize(int type, int cellW, int cellH, int line, int& width, int& height);
    TKeyRect CellRect(int col, int row) const;
    TKeyRect KeyRect(int type, int col, int row) const;
    TKeyRect KeyRect(const TPepKey& key) const { return KeyRect(key.Type(), key.Col, key.Row); }
    int GridWidth(int field) const;
    int GridHeight(int field) const;
    // Field column and row of a point of the field's grid.
    int ColAt(int x) const { return x / (geometry.CellW + geometry.Line); }
    int RowAt(int y) const { return y / (geometry.CellH + geometry.Line); }

    // The room check (every type but Single: no probe point of the new key inside
    // another key, `ignore` aside) and the fit check (inside the grid).
    bool HasRoom(int field, int col, int row, int type, const TPepKey* ignore = nullptr) const;
    bool Fits(int field, int col, int row, int type) const;
    // Makes a key at the position, in front of the others; without room it says
    // "No room for this button here" (unless silent) and makes none.
    TPepKey* CreateKey(int field, int col, int row, const TButtonProps& props, bool silent = false);
    // The front-most key covering a position (its cell's top left corner plus 2 pixels).
    TPepKey* KeyAt(int field, int col, int row) const;
    int FieldOf(const TPepKey* key) const;
    void RemoveKey(TPepKey* key);
    void Clear();
    // Changes a key's type at its place (room check ignoring itself).
    bool Resize(TPepKey* key, int type, bool silent = false);
    // Whether a dragged key may be dropped at a cell, and the move itself.
    bool CanDrop(const TPepKey* key, int field, int col, int row) const;
    void Move(TPepKey* key, int field, int col, int row);
    // Every key, field by field, back to front.
    std::vector<TPepKey*> AllKeys() const;

    // Lays the key list on the fields (column by column or row by row, main field
    // then second field).
    void Load(const TKeyList& keys, bool columnOrder, const TFunctionList& functions);
    // Rewrites every entry of the key list from the keys, in the same order.
    void WriteBack(TKeyList& keys, bool columnOrder, const TFunctionList& functions);

    static void ReportNoRoom();

private:
    template <class F> void Walk(bool columnOrder, int field, F&& f) const;

    TKeyGeometry geometry;
    std::vector<TKeyField> fields;
    // Numbering limit of row-by-row lists (a "Can Not Input Key" entry).
    bool limitSet = false;
    int limitNumber = 0;
};

} // namespace ecr
