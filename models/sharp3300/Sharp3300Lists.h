#pragma once
// The 3300's fixed-record tables: auto keys, condiments, recipes, employees,
// GLU ranges, key size, combo meals, presets, PLU menus and the sale lists
// kept on the workstation. Each declares its record image and its Paradox
// table; the constants come from its row of the 3300 catalogue.
#include "models/sharp3300/EcrPrgSharp3300.h"

#include <string>

namespace ecr {

// 25 key codes in hexadecimal and 50 "0" after them; no key (0) travels as
// FFFF, and FFFF comes back as 0.
class tEcrPrgSharp3300AutoKey : public tEcrPrgSharp3300 {
public:
    static constexpr int kKeyCount = 25;
    static constexpr int kNoKey = 0xFFFF;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// 51 PLUs, the table that follows and a repeat count.
class tEcrPrgSharp3300CondTbl : public tEcrPrgSharp3300 {
public:
    static constexpr int kPluCount = 51;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// Moves the non-zero PLUs of the current condiment row to the front, in
// order, so that no 0 stands between two PLUs; posts the row when anything
// moved and answers whether it did.
bool CloseCondimentGaps(TDataSet& dataSet);
inline constexpr const char* kCondimentGapMessage =
    "You had 0 as a PLU number between 2 non-zero PLU numbers. The data will be rearranged so that this "
    "gap does not exist.";

// A table number and twenty ingredients with quantities in thousandths (the
// 750's record).
class tEcrPrgSharp3300RecipeTbl : public tEcrPrgSharp3300 {
public:
    static constexpr int kIngredients = 20;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// Employee code, sign-on codes, standard hours, seven job locations, a sales
// limit and an eight-character name.
class tEcrPrgSharp3300Employee : public tEcrPrgSharp3300 {
public:
    std::vector<std::string> SecretFields() const override { return {"Secret Code"}; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// The number ranges of guest look-up and drive-thru checks. "GLU Time"
// travels as its date-time value rounded to whole days (a time of day is 0
// before noon, 1 after) and comes back as that many days.
class tEcrPrgSharp3300GLUCode : public tEcrPrgSharp3300 {
public:
    static constexpr int kGluTimeOffset = 16;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// The keyboard's key size (true "4 x 8", false "3 x 8") and window size.
class tEcrPrgSharp3300KeySizeTable : public tEcrPrgSharp3300 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// Up to nine PLUs with their prices under one key, with its colour, kitchen
// printers and two fixed 16-character texts. Numbers keep their low digits.
class tEcrPrgSharp3300ComboMealTbl : public tEcrPrgSharp3300 {
public:
    static constexpr int kPluCount = 9;
    bool HasKeyText() const override { return true; }
    // The keyboard chain's combo meals are followed by the department append.
    TClassRef GetNextSendClass() const override;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};

// The second block of option switches: REG-mode prohibitions (inverted
// flags), function selections, print selections, report zero skips, the till
// timer, the screen-save code and the hourly report's start time, in one
// record of 28 characters. Numbers keep their low digits.
class tEcrPrgSharp3300Preset : public tEcrPrgSharp3300 {
public:
    std::vector<std::string> SecretFields() const override { return {"Save Secret Code"}; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};

// Numbered menus of 30 entries, each a PLU (six digits) or a reference to
// another menu ("FC" and four digits), and a title over FieldWidth[4]
// characters: until a header has been written or read the record is 182
// characters without a title.
class tEcrPrgSharp3300PLUMenu : public tEcrPrgSharp3300 {
public:
    static constexpr int kEntries = 30;
    static constexpr int kMenuMark = 162; // "FC" read as two decimal digits
    static constexpr int kTitleSlot = 4;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    const TRecordLayout* HandCodedFields() const override;
    // Before the allocation is known: a title of the 16 characters the table keeps.
    TFieldWidths WidestFieldWidths() const override;
    // Refused before the allocation is known: the register's records would not
    // be 182 characters unless its titles have no width.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};
// Whether a menu entry may hold the number: a menu reference has two digits.
// Answers the number to keep (its first two digits when it is longer).
int MenuEntryNumber(int number, bool isMenu);
inline constexpr const char* kMenuNumberMessage = "Menu Name can only be 2 digits";

// Timed sale lists: a list in force when a PLU row is sent replaces the row's
// first price. Kept here only: no record image, never sent or received.
class tEcrPrgSharp3300PLUSale : public tEcrPrgSharp3300 {
public:
    TTableDef TableDefinition() const override;
    // A new sale-list table is empty.
    void InitTable(TTable&) override {}
};

} // namespace ecr
