#pragma once
#include "core/framework/TableScan.h"

#include <optional>
#include <string>
#include <vector>

namespace ecr {

class TDataSet;
class TTable;

// The keyboard tables that keep the workstation's picture of each key beside
// the codes the register holds: the key's number, its code fields, then its
// looks. A receive updates the codes and keeps the looks.

// The table: keyAndCodes (the key's number first, the primary key), then
// BtnType, Title, Color, FontName, FontColor, FontSize, FontBold, FontItalic,
// FontUnderline, FontStrikeOut and Picture.
TTableDef SharpKeyLooksTable(std::vector<TTableFieldDef> keyAndCodes);

// The first rows of a keyboard numbered by "Key Num" from 1 to keys: each code
// field 0, the looks plain (Arial 8, black, no styles, BtnType 0, Color
// color). One transaction, unless the caller already runs one.
void InitSharpKeyboardRows(TTable& table, int keys, const std::vector<std::string>& codeFields, int color);

// The first rows of a free-key table numbered by "Number" from 1 to keys: Code
// `code` (the key's number when none), BtnType 0, Color color, FontSize
// fontSize. The cursor ends on the first row.
void InitSharpFreeKeyRows(TTable& table, int keys, int color, int fontSize, std::optional<int> code = {});

// The looks of a received key where it has none: FontName Arial, FontSize
// fontSize (also in place of 0), FontColor black, the styles off, Color color;
// BtnType is always 0.
void DefaultSharpKeyLooks(TDataSet& dataSet, int color, int fontSize = 8);

} // namespace ecr
