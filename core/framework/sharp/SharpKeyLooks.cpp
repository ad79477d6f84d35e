/*
 * Defines the table that stores how keyboard keys look and fills it with default rows.
 * SharpKeyLooksTable gives the structure, the two Init functions append one row per key numbered
 * from 1, and DefaultSharpKeyLooks completes the current row of a dataset. The Init functions post
 * their own rows; DefaultSharpKeyLooks leaves editing and posting to its caller.
 */
#include "core/framework/sharp/SharpKeyLooks.h"

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

namespace ecr {

namespace {

// These names must match the logical fields declared in SharpKeyLooksTable, because the loops
// below look the fields up by them.
constexpr const char* kStyles[] = {"FontBold", "FontItalic", "FontUnderline", "FontStrikeOut"};

} // namespace

// The caller's fields come ahead of the looks fields, so the caller's list decides which field is
// first in the table.
TTableDef SharpKeyLooksTable(std::vector<TTableFieldDef> keyAndCodes) {
    TTableDef def;
    def.fields = std::move(keyAndCodes);
    def.fields.insert(def.fields.end(), {{"BtnType", pxLongInt},
                                         {"Title", pxAlpha, 50},
                                         {"Color", pxLongInt},
                                         {"FontName", pxAlpha, 50},
                                         {"FontColor", pxLongInt},
                                         {"FontSize", pxLongInt},
                                         {"FontBold", pxLogical},
                                         {"FontItalic", pxLogical},
                                         {"FontUnderline", pxLogical},
                                         {"FontStrikeOut", pxLogical},
                                         {"Picture", pxBinary}});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

void InitSharpKeyboardRows(TTable& table, int keys, const std::vector<std::string>& codeFields, int color) {
    TDatabase& db = table.Database();
    // If a transaction is already running, its owner decides on commit or rollback, and rows
    // posted before a failure stay pending in it. Otherwise all rows are kept or none.
    const bool ownTransaction = !db.InTransaction();
    if (ownTransaction)
        db.StartTransaction();
    try {
        for (int key = 1; key <= keys; ++key) {
            table.Append();
            table.FieldByName("Key Num").SetAsInteger(key);
            for (const std::string& code : codeFields)
                table.FieldByName(code).SetAsInteger(0);
            table.FieldByName("FontName").SetAsString("Arial");
            table.FieldByName("FontSize").SetAsInteger(8);
            table.FieldByName("FontColor").SetAsInteger(0);
            for (const char* style : kStyles)
                table.FieldByName(style).SetAsBoolean(false);
            table.FieldByName("BtnType").SetAsInteger(0);
            table.FieldByName("Color").SetAsInteger(color);
            table.Post();
        }
        if (ownTransaction)
            db.Commit();
    } catch (...) {
        // A failure between Append and Post leaves an unfinished row, which is dropped before the
        // rollback. The exception then goes on to the caller.
        if (table.State() == dsInsert || table.State() == dsEdit)
            table.Cancel();
        if (ownTransaction)
            db.Rollback();
        throw;
    }
}

// Without `code` each key gets its own number, so key 5 has code 5; a given code, 0 included, goes
// into every row. Opens no transaction, so rows posted before an error are not undone here. The
// cursor ends on the first row.
void InitSharpFreeKeyRows(TTable& table, int keys, int color, int fontSize, std::optional<int> code) {
    for (int key = 1; key <= keys; ++key) {
        table.Append();
        table.FieldByName("Number").SetAsInteger(key);
        table.FieldByName("Code").SetAsInteger(code.value_or(key));
        table.FieldByName("BtnType").SetAsInteger(0);
        table.FieldByName("Color").SetAsInteger(color);
        table.FieldByName("FontSize").SetAsInteger(fontSize);
        table.Post();
    }
    table.First();
}

// Fills gaps and keeps what is set, except BtnType, which is reset to 0 each time. An empty font
// name and a font size of 0 count as gaps, but a color of 0 is a real value and is kept, so colors
// are tested for null alone.
void DefaultSharpKeyLooks(TDataSet& dataSet, int color, int fontSize) {
    TField& font = dataSet.FieldByName("FontName");
    if (font.AsString().empty())
        font.SetAsString("Arial");
    TField& size = dataSet.FieldByName("FontSize");
    if (size.IsNull() || size.AsInteger() == 0)
        size.SetAsInteger(fontSize);
    if (dataSet.FieldByName("FontColor").IsNull())
        dataSet.FieldByName("FontColor").SetAsInteger(0);
    for (const char* style : kStyles)
        if (dataSet.FieldByName(style).IsNull())
            dataSet.FieldByName(style).SetAsBoolean(false);
    if (dataSet.FieldByName("Color").IsNull())
        dataSet.FieldByName("Color").SetAsInteger(color);
    dataSet.FieldByName("BtnType").SetAsInteger(0);
}

} // namespace ecr
