#pragma once
// The table-definition library's own logic, behind its two C entry points: it
// collects one table's definition records and brings the table file in line.
#include "platform/db/DbTypes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ecr::tblscn {

// One column of a definition; `formerNames` are the names it may carry in an
// older file ("CommType;Comm Type" → "CommType", {"Comm Type"}).
struct ColumnDef {
    TFieldDef field;
    std::vector<std::string> formerNames;
};

struct TableDefinition {
    std::string fileName;
    std::string formerFileName; // after ";" in the header's file name
    std::vector<ColumnDef> columns;
    TIndexDefs indexes;
};

// Makes the table of `folder` match `def`: creates it when missing; when its
// fields or indexes differ, rebuilds it with the new structure and copies the
// rows, each column from the column of the same (or a former) name; values a
// column cannot take become empty, and rows the new keys reject are dropped.
// Raises the engine's errors.
void CheckTable(const std::filesystem::path& folder, const TableDefinition& def);

// Whether a table's stored structure equals the wanted one: the same fields in
// the same order (name, type, size) and the same indexes (in any order).
bool SameStructure(const TFieldDefs& have, const TIndexDefs& haveIx, const TFieldDefs& want,
                   const TIndexDefs& wantIx);
bool SameStructure(const TFieldDefs& have, const TIndexDefs& haveIx, const TableDefinition& def);

} // namespace ecr::tblscn
