/*
 * Brings one table file in line with a wanted definition, keeping the rows it can. CheckTable
 * drives the work: it first moves a file from its former name, creates the table if there is none,
 * and otherwise compares the stored structure with the wanted one. Only on a difference does it
 * rebuild, copying the rows into a scratch table in the same folder and renaming that over the old
 * file. Until that last step the old table is only read, so a failed copy leaves its rows as they
 * were.
 */
#include "TableScan.h"

#include "platform/base/Ansi.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <system_error>

namespace fs = std::filesystem;

namespace ecr::tblscn {
namespace {

// Keeps the order of the columns, so column c of the definition is also field c of the created
// table; rebuild relies on this when it addresses the new fields by number.
TFieldDefs fieldDefsOf(const TableDefinition& def) {
    TFieldDefs out;
    for (const auto& c : def.columns)
        out.Add(c.field.Name, c.field.DataType, c.field.Size, c.field.Required);
    return out;
}

// Names compare without regard to case, but the options must be equal and the fields must come in
// the same order: "A;B" and "B;A" are different indexes.
bool sameIndex(const TIndexDef& a, const TIndexDef& b) {
    if (!SameText(a.Name, b.Name) || a.Options != b.Options)
        return false;
    auto fa = a.FieldList(), fb = b.FieldList();
    if (fa.size() != fb.size())
        return false;
    for (size_t i = 0; i < fa.size(); ++i)
        if (!SameText(fa[i], fb[i]))
            return false;
    return true;
}

// The old column each new column takes its values from, -1 for none.
std::vector<int> columnSources(const TFieldDefs& old, const TableDefinition& def) {
    std::vector<int> src;
    for (const auto& c : def.columns) {
        int i = old.IndexOf(c.field.Name);
        // The present name wins; former names are tried in their order only while nothing was
        // found. With old fields "Comm Type", "Id" and new columns "Id", "CommType" (formerly
        // "Comm Type") the result is {1, 0}.
        for (size_t k = 0; i < 0 && k < c.formerNames.size(); ++k)
            i = old.IndexOf(c.formerNames[k]);
        src.push_back(i);
    }
    return src;
}

// A sibling file name for the rebuilt table, unused in the folder.
fs::path scratchPath(const fs::path& target) {
    for (int n = 0;; ++n) {
        // For "Items.dat" the first try is "_rs0_Items.dat", then "_rs1_Items.dat". Staying in the
        // target's folder lets the final rename replace the file without copying it.
        fs::path p = target.parent_path() / ("_rs" + std::to_string(n) + "_" + target.filename().string());
        std::error_code ec;
        if (!fs::exists(p, ec))
            return p;
    }
}

void removeTableFile(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
    for (const char* sfx : {"-journal", "-wal", "-shm"})
        fs::remove(fs::path(p.string() + sfx), ec);
}

void rebuild(const fs::path& folder, const fs::path& oldPath, const TableDefinition& def) {
    const std::string dbName = folder.string();
    TTable oldTable;
    oldTable.SetDatabaseName(dbName);
    oldTable.SetTableName(oldPath.filename().string());
    oldTable.Open();
    std::vector<int> src;
    {
        TFieldDefs oldDefs;
        for (int i = 0; i < oldTable.FieldCount(); ++i)
            oldDefs.Add(oldTable.Fields(i).FieldName(), oldTable.Fields(i).DataType(),
                        oldTable.Fields(i).Size());
        src = columnSources(oldDefs, def);
    }

    const fs::path scratch = scratchPath(oldPath);
    try {
        TTable newTable;
        newTable.SetDatabaseName(dbName);
        newTable.SetTableName(scratch.filename().string());
        newTable.FieldDefs() = fieldDefsOf(def);
        newTable.IndexDefs() = def.indexes;
        newTable.CreateTable();
        newTable.Open();
        TDatabase& db = newTable.Database();
        // One transaction spans the whole copy, so an error on any row undoes all of them before
        // the scratch file is removed.
        db.StartTransaction();
        try {
            for (oldTable.First(); !oldTable.Eof(); oldTable.Next()) {
                newTable.Append();
                for (size_t c = 0; c < src.size(); ++c) {
                    if (src[c] < 0)
                        continue;
                    TField& from = oldTable.Fields(src[c]);
                    if (from.IsNull())
                        continue;
                    TField& to = newTable.Fields(static_cast<int>(c));
                    try {
                        // Blobs and byte fields go over as raw bytes; the other types go through a
                        // variant, which leaves the conversion between old and new type to the
                        // field.
                        if (to.IsBlob() || to.DataType() == ftBytes)
                            to.SetAsBytes(from.AsBytes());
                        else
                            to.SetAsVariant(from.AsVariant());
                    } catch (const EConvertError&) {
                        to.Clear(); // a value the new type cannot hold
                    }
                }
                try {
                    newTable.Post();
                } catch (const EDBKeyViolation&) {
                    newTable.Cancel(); // the new key keeps the first of equal rows
                }
            }
            db.Commit();
        } catch (...) {
            // Commit itself may be what failed, so the transaction can already be over here.
            if (db.InTransaction())
                db.Rollback();
            throw;
        }
        newTable.Close();
        oldTable.Close();
    } catch (...) {
        // The new table is a local of the try block and is already destroyed here, so with the old
        // one closed too, the scratch file can be deleted.
        oldTable.Close();
        removeTableFile(scratch);
        throw;
    }
    // Replace the old file in one step; the old spelling of its name stays.
    // A journal or log of the old file would be applied to the new one.
    std::error_code ec;
    for (const char* sfx : {"-journal", "-wal", "-shm"})
        fs::remove(fs::path(oldPath.string() + sfx), ec);
    fs::rename(scratch, oldPath);
}

} // namespace

bool SameStructure(const TFieldDefs& have, const TIndexDefs& haveIx, const TFieldDefs& want,
                   const TIndexDefs& wantIx) {
    if (have.Count() != want.Count())
        return false;
    for (int i = 0; i < have.Count(); ++i) {
        const TFieldDef& a = have[i];
        const TFieldDef& b = want[i];
        // Field names compare exactly here, unlike index names: a change of letter case alone is a
        // difference and leads to a rebuild.
        if (a.Name != b.Name || a.DataType != b.DataType || a.Size != b.Size)
            return false;
    }
    if (haveIx.Count() != wantIx.Count())
        return false;
    for (const auto& w : wantIx) {
        bool found = false;
        for (const auto& ix : haveIx)
            found = found || sameIndex(ix, w);
        if (!found)
            return false;
    }
    return true;
}

bool SameStructure(const TFieldDefs& have, const TIndexDefs& haveIx, const TableDefinition& def) {
    return SameStructure(have, haveIx, fieldDefsOf(def), def.indexes);
}

void CheckTable(const fs::path& folder, const TableDefinition& def) {
    // The rename happens only when the present name is missing; if both files exist, the former
    // one is left alone.
    if (!TableFileExists(folder, def.fileName) && !def.formerFileName.empty() &&
        TableFileExists(folder, def.formerFileName)) {
        fs::path from = ResolveTableFile(folder, def.formerFileName);
        fs::rename(from, ResolveTableFile(folder, def.fileName));
    }

    TTable table;
    table.SetDatabaseName(folder.string());
    table.SetTableName(def.fileName);
    if (!table.Exists()) {
        table.FieldDefs() = fieldDefsOf(def);
        table.IndexDefs() = def.indexes;
        table.CreateTable();
        return;
    }
    table.UpdateFieldDefs();
    if (SameStructure(table.FieldDefs(), table.IndexDefs(), def))
        return;
    fs::path path = table.FilePath();
    rebuild(folder, path, def);
}

} // namespace ecr::tblscn
