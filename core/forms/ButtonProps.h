#pragma once
#include "core/forms/FuncKeys.h"

#include <string>
#include <vector>

namespace ecr {

// Key types of the keyboard layout editor.
enum TKeyType : int {
    ktNone = -1,
    ktSingle = 0,
    ktDualHorizontal = 1,
    ktDualVertical = 2,
    ktQuad = 3,
    ktTripleHorizontal = 4,
};

// Colours are the platform's colour values: 0x00BBGGRR, or a system colour
// with the top bit set.
constexpr int clBlack = 0x000000;
constexpr int clWhite = 0xFFFFFF;
constexpr int clGray = 0x808080;
constexpr int clBtnFace = static_cast<int>(0x8000000Fu);

// A legend font: name, size in points (at the editor's zoom level 1), colour and styles.
struct TFontProps {
    std::string Name = "Arial";
    int Size = 8;
    int Color = clBlack;
    int Charset = 1; // the default character set
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;

    bool operator==(const TFontProps&) const = default;
};

// One key position of a keyboard layout, as the model forms hand it to the
// editor and get it back.
struct TButtonProps {
    int Type = ktNone;
    int FunctionIndex = -1; // index into the function list; -1 none
    std::string Title;      // the legend (Windows-1252)
    int Color = clGray;
    TFontProps Font;
    std::string Picture; // image file bytes (a bitmap when written back by the editor)
    bool HasPicture = false;
    int PositionNumber = 0;  // row-by-row order: the register's number of the position
    int LinkedFunction = -1; // a later position of a larger key: that key's function; -2 empty (row order)

    bool operator==(const TButtonProps&) const = default;
};

// An entry of a string list with an object the caller owns.
template <class T> struct TListItem {
    std::string Text;
    T* Object = nullptr;
};
// The assignable functions: title and function.
using TFunctionList = std::vector<TListItem<TFunctionKey>>;
// The key positions in the editor's order (column by column or row by row, main
// field then second field); the editor rewrites the objects in place.
using TKeyList = std::vector<TListItem<TButtonProps>>;

// Title of a copy-buffer entry that stands for an empty position.
constexpr const char* kNoKeyTitle = "There is No Key";

} // namespace ecr
