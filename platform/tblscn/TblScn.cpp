// Entry points of the table-definition library: "DEF" takes one list of typed
// values at a time (folder, definition procedure, check), "GET" hands out the
// text of the last error.
#include "TableScan.h"
#include "TblScnApi.h"

#include "platform/base/Ansi.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>

namespace {

using ecr::tblscn::ColumnDef;
using ecr::tblscn::TableDefinition;

constexpr const char* kInvalidParameter = "CheckTables invalid parameter";

// Paradox index option bits as the definition records give them.
constexpr int kOptionCaseInsensitive = 64;

// What is kept between calls of DEF. A folder comes first, then a procedure that fills the table,
// then the check that uses both.
struct State {
    std::string folder;
    bool haveFolder = false;
    // True only while the caller's procedure runs; it tells DEF whether a list is a definition
    // record or a top-level request.
    bool defining = false;
    std::optional<TableDefinition> table; // the definition collected by the last procedure
    int declaredFields = 0;
    bool haveHeader = false;
    // Empty means success. It outlives the call so that GET can fetch it.
    std::string error;
};

// One object for the process, built on first use. A DEF call made from inside the definition
// procedure reaches the same state as the outer call, which is how its records end up in the
// table.
State& state() {
    static State s;
    return s;
}

// Reads a value list from front to back. A missing value or one of another type raises
// invalid_argument, which DEF turns into the error text; values left over at the end are not
// looked at.
struct Args {
    const TsValue* v;
    int32_t n;
    int32_t at = 0;

    bool more() const { return at < n; }
    const TsValue& next() {
        if (at >= n)
            throw std::invalid_argument(kInvalidParameter);
        return v[at++];
    }
    int integer() {
        const TsValue& x = next();
        if (x.type != tsInteger)
            throw std::invalid_argument(kInvalidParameter);
        return x.number;
    }
    std::string text() {
        const TsValue& x = next();
        if (x.type != tsText)
            throw std::invalid_argument(kInvalidParameter);
        // A null text pointer reads as an empty text.
        return x.text ? x.text : "";
    }
};

// The result has at least one element, so callers may use names[0] unchecked: "" gives {""}, and
// "A;B" gives {"A", "B"}.
std::vector<std::string> splitNames(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = s.find(';', start);
        out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// Starts the definition afresh: a second header discards the columns and indexes collected so far.
// The table is replaced only after the whole record has been read.
void headerRecord(State& s, Args& a) {
    std::vector<std::string> names = splitNames(a.text());
    TableDefinition def;
    def.fileName = names[0];
    if (names.size() > 1)
        def.formerFileName = names[1];
    a.text(); // empty text
    a.text(); // language driver
    s.declaredFields = a.integer();
    a.integer(); // declared indexes: the index records decide
    s.table = std::move(def);
    s.haveHeader = true;
}

void fieldRecord(State& s, Args& a) {
    // The header is what fills s.table, so without it the push below would have no table to go to.
    if (!s.haveHeader)
        throw std::invalid_argument(kInvalidParameter);
    std::vector<std::string> names = splitNames(a.text());
    int code = a.integer();
    a.integer();
    int size = a.integer();
    // The record's code is 256 above the number looked up: 257 asks for type 1.
    ecr::TFieldType type = ecr::FieldTypeFromParadox(code - 256);
    if (names[0].empty() || type == ecr::ftUnknown)
        throw std::invalid_argument("Invalid field definition: " + names[0] + " type " +
                                    std::to_string(code));
    ColumnDef c;
    c.field.Name = names[0];
    c.field.DataType = type;
    // Only text and byte fields keep their size; for other types it is set to 0, so a size given
    // in the record plays no part when structures are compared.
    c.field.Size = (type == ecr::ftString || type == ecr::ftBytes) ? size : 0;
    c.formerNames.assign(names.begin() + 1, names.end());
    s.table->columns.push_back(std::move(c));
}

void indexRecord(State& s, Args& a) {
    if (!s.haveHeader)
        throw std::invalid_argument(kInvalidParameter);
    std::string name = a.text();
    a.text();
    a.text();
    a.text();
    std::vector<int> keys;
    // The key is a list of field numbers closed by -1: 1, 3, -1 gives {1, 3}. If the -1 is
    // missing, reading past the end raises the error.
    for (int k = a.integer(); k != -1; k = a.integer())
        keys.push_back(k);
    int number = a.integer();
    a.integer(); // key count (the list above is the key)
    a.integer();
    a.integer(); // block size
    int options = a.integer();

    const auto& cols = s.table->columns;
    std::string fields;
    for (int k : keys) {
        // Numbers count from 1 and refer to the columns collected so far, so an index record must
        // follow its fields. With columns Id, Name, Date the key {1, 3} becomes "Id;Date".
        if (k < 1 || k > static_cast<int>(cols.size()))
            throw std::invalid_argument("Invalid index field number " + std::to_string(k));
        if (!fields.empty())
            fields += ';';
        fields += cols[k - 1].field.Name;
    }
    if (keys.empty())
        throw std::invalid_argument(kInvalidParameter);
    // Only the first index of a table can be the primary one, and it must have number 0 and no
    // name. Any later index is added as a secondary one, without the unique option.
    const bool primary = number == 0 && name.empty() && s.table->indexes.Count() == 0;
    ecr::TIndexOptions opts = 0;
    if (primary)
        opts = ecr::ixPrimary | ecr::ixUnique;
    if (options & kOptionCaseInsensitive)
        opts |= ecr::ixCaseInsensitive;
    if (!primary && name.empty())
        name = cols[keys[0] - 1].field.Name; // a single-field index is named after its field
    s.table->indexes.Add(primary ? std::string() : name, fields, opts);
}

void definitionRecord(State& s, Args& a) {
    switch (a.integer()) {
    case 1:
        headerRecord(s, a);
        break;
    case 2:
        fieldRecord(s, a);
        break;
    case 3:
        indexRecord(s, a);
        break;
    default:
        throw std::invalid_argument(kInvalidParameter);
    }
}

void topLevel(State& s, Args& a) {
    // Read without a check because DEF has already refused an empty list. Its type selects the
    // request.
    const TsValue& first = a.v[0];
    if (!s.haveFolder && first.type != tsBoolean)
        throw std::invalid_argument(kInvalidParameter);
    switch (first.type) {
    case tsBoolean:
        a.next();
        s.folder = a.text();
        s.haveFolder = true;
        // A definition belongs to the folder it was given under; after a new folder the check is
        // refused until a procedure has run again.
        s.table.reset();
        break;
    case tsProcedure: {
        a.next();
        std::string fileName = a.text();
        if (!first.proc)
            throw std::invalid_argument(kInvalidParameter);
        s.table.reset();
        s.haveHeader = false;
        // The procedure calls DEF once per record, and this flag sends those calls to
        // definitionRecord. It must be cleared on both ways out, or the next top-level request
        // would be read as a record.
        s.defining = true;
        try {
            first.proc(first.context);
        } catch (...) {
            s.defining = false;
            throw;
        }
        s.defining = false;
        // A failing record does not throw through the procedure: the nested DEF stores the text
        // and returns 1. This is where the outer call notices it, and returning keeps that first
        // message.
        if (!s.error.empty())
            return;
        if (!s.table)
            throw std::invalid_argument("No definition given for " + fileName);
        // A header that declares 5 fields followed by 4 field records is refused, and the table is
        // dropped so that a later check cannot use it.
        if (static_cast<int>(s.table->columns.size()) != s.declaredFields) {
            s.table.reset();
            throw std::invalid_argument("Field count does not match the definition of " + fileName);
        }
        break;
    }
    case tsInteger:
        // The definition stays after a check, so the same check can be asked for again.
        if (first.number != 0 || !s.table)
            throw std::invalid_argument(kInvalidParameter);
        ecr::tblscn::CheckTable(s.folder, *s.table);
        break;
    default:
        throw std::invalid_argument(kInvalidParameter);
    }
}

} // namespace

extern "C" {

// Returns 0 on success and 1 on failure. Exceptions are caught here and kept as text, because the
// caller is on the other side of a C interface.
__attribute__((visibility("default"))) int32_t DEF(const TsValue* values, int32_t count) {
    State& s = state();
    // Only a top-level call clears the error; clearing it in a nested call would hide a failed
    // record from the outer one.
    if (!s.defining)
        s.error.clear();
    else if (!s.error.empty())
        return 1; // the definition already failed; later records change nothing
    try {
        if (!values || count <= 0)
            throw std::invalid_argument(kInvalidParameter);
        Args a{values, count};
        if (s.defining)
            definitionRecord(s, a);
        else
            topLevel(s, a);
    } catch (const std::exception& e) {
        s.error = e.what();
    } catch (...) {
        s.error = "Table definition failed";
    }
    return s.error.empty() ? 0 : 1;
}

__attribute__((visibility("default"))) int32_t GET(char* buffer, int32_t size) {
    if (!buffer || size <= 0)
        return 0;
    const std::string& e = state().error;
    // One byte is kept for the terminator and a longer text is cut: with size 8, "CheckTables
    // invalid parameter" gives "CheckTa" and the result 7. The error is not cleared, so it can be
    // fetched again with a larger buffer.
    int32_t n = std::min<int32_t>(static_cast<int32_t>(e.size()), size - 1);
    std::memcpy(buffer, e.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

} // extern "C"
