/*
 * Answers restructure requests by checking the table's state and type and then reopening it; the
 * level setter is the option setter with the number as text.
 */
#include "setup/PXVersionRestruct.h"

#include "platform/base/Ansi.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace ecr::setup {
namespace {

bool isParadox(TTable& table) {
    switch (table.TableType()) {
    case ttParadox:
        return true;
    case ttDBase:
    case ttASCII:
        return false;
    default: {
        // For a type that is not set explicitly the extension decides, in either case of letters:
        // "items.dbf" is no Paradox table, while "items.db" or a name without extension is.
        const std::string ext = AnsiUpperCase(table.FilePath().extension().string());
        return ext != ".DBF" && ext != ".TXT";
    }
    }
}

} // namespace

void SetParadoxTableOption(TTable& table, const std::string& option, const std::string& value) {
    // The checks come before Close, so a refused table stays open as it was.
    if (!table.Active())
        throw EDatabaseError("Table must be open to complete restructure operation");
    if (!table.Exclusive())
        throw EDatabaseError("Table must be opened exclusively to complete restructure operation");
    if (!isParadox(table))
        throw EDatabaseError("Table is not a Paradox table type");
    table.Close();
    // The restructure: nothing to change in this engine's table files (see the header).
    (void)option;
    (void)value;
    table.Open();
}

void SetParadoxTableLevel(TTable& table, unsigned char level) {
    SetParadoxTableOption(table, "LEVEL", std::to_string(level));
}

} // namespace ecr::setup
