/*
 * Runs SQL over table files by attaching each file the statement names to a temporary in-memory
 * SQLite connection. Changing the SQL re-parses the parameters; opening or executing then rewrites
 * the table names, prepares the rewritten text and binds the parameter values. An opened query
 * copies its whole result into cells_ and drops the connection, after which moving, bookmarks and
 * locating work on memory alone through pos_ and load. Results are read-only; changes to tables go
 * through ExecSQL.
 */
#include "platform/db/Query.h"

#include "platform/base/Ansi.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

namespace fs = std::filesystem;

namespace ecr {

using Value = TField::Value;

namespace {

// A piece of the statement with its quotes or colon kept, so that joining the texts of all tokens
// gives the statement back unchanged. prepareConnection depends on this when it copies what it
// doesn't rewrite.
struct Token {
    enum Kind { Space, String, Quoted, Word, Param, Punct } kind;
    std::string text; // as written
};

// The dot belongs to a word, so "orders.db" and "a.Id" are one token each. Bytes from 0x80 up are
// accepted for accented Windows-1252 letters; the casts are needed because isalnum is undefined
// for negative values.
bool wordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Splits the text without loss: j starts one past i, so every round consumes at least one
// character. A quote that is never closed runs to the end of the text.
std::vector<Token> tokenize(const std::string& s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        size_t j = i + 1;
        Token::Kind k;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j])))
                ++j;
            k = Token::Space;
        } else if (c == '\'' || c == '"') {
            while (j < s.size()) {
                if (s[j] == c) {
                    // A doubled quote is part of the content, so 'it''s' stays one token and a
                    // colon inside it is never taken for a parameter.
                    if (j + 1 < s.size() && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            k = c == '\'' ? Token::String : Token::Quoted;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (j < s.size() && s[j] != '\n')
                ++j;
            // A "--" comment counts as space, so names and colons in it are ignored by the
            // parsers. Its line end is left for the next token.
            k = Token::Space;
        } else if (c == ':' && i + 1 < s.size() &&
                   (std::isalpha(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '_')) {
            // The condition above asks for a letter or underscore after the colon; in 12:30 the
            // colon is plain punctuation.
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                ++j;
            k = Token::Param;
        } else if (wordChar(c)) {
            while (j < s.size() && wordChar(s[j]))
                ++j;
            k = Token::Word;
        } else {
            k = Token::Punct;
        }
        out.push_back({k, s.substr(i, j - i)});
        i = j;
    }
    return out;
}

// Strips the outer double quotes and halves doubled ones inside: "a""b" becomes a"b. Other tokens
// come back as written.
std::string unquote(const Token& t) {
    if (t.kind != Token::Quoted)
        return t.text;
    std::string inner = t.text.substr(1, t.text.size() >= 2 ? t.text.size() - 2 : 0);
    std::string out;
    for (size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
    return out;
}

// Words that can't be an unquoted table name or alias where prepareConnection looks for one. In
// "FROM a WHERE" this keeps WHERE from being read as an alias of a. All but AS also end a FROM
// list.
bool isKeyword(const std::string& w) {
    static const char* kw[] = {"WHERE",   "GROUP", "ORDER",  "HAVING",  "UNION", "LIMIT",  "ON",
                               "JOIN",    "LEFT",  "RIGHT",  "INNER",   "OUTER", "CROSS",  "FULL",
                               "NATURAL", "SET",   "VALUES", "AS",      "USING", "EXCEPT", "INTERSECT",
                               "SELECT",  "FROM",  "INTO",   "DEFAULT", "OFFSET"};
    for (const char* k : kw)
        if (SameText(w, k))
            return true;
    return false;
}

// Derives a field from the column type declared in the table, by prefix: "VARCHAR(30)" gives Alpha
// with size 30. Expressions have no declared type and stay ftUnknown for doOpen to settle. Longer
// names must be tested before their own prefixes, as TIMESTAMP is before TIME. Autoincrement turns
// into a plain integer in a result.
TFieldDef defFromDecl(const std::string& name, const char* decl) {
    TFieldDef d{name, ftUnknown, 0, false};
    if (!decl)
        return d;
    std::string t = AnsiUpperCase(decl);
    auto starts = [&](const char* p) { return t.rfind(p, 0) == 0; };
    auto size = [&]() {
        auto b = t.find('(');
        return b == std::string::npos ? 0 : std::atoi(t.c_str() + b + 1);
    };
    if (starts("CHAR") || starts("VARCHAR")) {
        d.DataType = ftString;
        // A missing or zero length falls back to 255, because size 0 would switch off the cutting
        // of text in TField.
        d.Size = size() > 0 ? size() : 255;
    } else if (starts("FLOAT"))
        d.DataType = ftFloat;
    else if (starts("MONEY"))
        d.DataType = ftCurrency;
    else if (starts("SMALLINT"))
        d.DataType = ftSmallint;
    else if (starts("INTEGER"))
        d.DataType = ftInteger;
    else if (starts("AUTOINC"))
        d.DataType = ftInteger;
    else if (starts("BOOLEAN"))
        d.DataType = ftBoolean;
    else if (starts("DATE"))
        d.DataType = ftDate;
    else if (starts("TIMESTAMP"))
        d.DataType = ftDateTime;
    else if (starts("TIME"))
        d.DataType = ftTime;
    else if (starts("MEMO"))
        d.DataType = ftMemo;
    else if (starts("FMTMEMO"))
        d.DataType = ftFmtMemo;
    else if (starts("GRAPHIC"))
        d.DataType = ftGraphic;
    else if (starts("BYTES")) {
        d.DataType = ftBytes;
        d.Size = size();
    } else if (starts("BLOB"))
        d.DataType = ftBlob;
    return d;
}

// Reads by the type of this one cell, since SQLite lets it differ from row to row. The pointer is
// fetched before the byte count, as the count belongs to the form last asked for. Lengths are
// passed explicitly, so zero bytes inside a value survive.
Value rawCell(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return Value{};
    case SQLITE_INTEGER:
        return Value{std::int64_t(sqlite3_column_int64(st, col))};
    case SQLITE_FLOAT:
        return Value{sqlite3_column_double(st, col)};
    case SQLITE_TEXT: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return Value{Utf8ToAnsi(std::string(p, sqlite3_column_bytes(st, col)))};
    }
    default: {
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, col));
        // SQLite returns a null pointer for an empty BLOB, which std::string may not be given.
        return Value{std::string(p ? p : "", sqlite3_column_bytes(st, col))};
    }
    }
}

// Brings a cell to the alternative its column type uses. A Number column may deliver the integer
// 3, which must become 3.0, or doLocate would find it unequal to a searched 3.0. Nulls and text
// pass unchanged.
Value toStorage(Value v, TFieldType t) {
    if (v.index() == 1 && (IsFloatType(t) || IsDateTimeType(t)))
        return Value{static_cast<double>(std::get<1>(v))};
    if (v.index() == 2 && (IsIntegerType(t) || t == ftBoolean))
        return Value{static_cast<std::int64_t>(std::nearbyint(std::get<2>(v)))};
    if (v.index() == 1 && (IsStringType(t) || IsBlobType(t)))
        return Value{std::to_string(std::get<1>(v))};
    if (v.index() == 2 && (IsStringType(t) || IsBlobType(t)))
        return Value{FloatToStr(std::get<2>(v))};
    return v;
}

} // namespace

TQuery::TQuery() = default;

// Close runs here because this class's overrides can no longer be reached from the base
// destructor. Exceptions are swallowed, since one leaving a destructor ends the program. The
// release also covers a connection left behind when prepareConnection threw.
TQuery::~TQuery() {
    try {
        Close();
    } catch (...) {
    }
    releaseConnection();
}

// Takes effect at the next prepareConnection. An open query refuses the change, whereas changing
// the SQL closes it.
void TQuery::SetDatabaseName(const std::string& name) {
    if (Active())
        throw EDatabaseError("Cannot perform this operation on an open dataset");
    databaseName_ = name;
}

std::string TQuery::SQLText() const {
    std::string s;
    for (const auto& l : sql_) {
        // The space keeps the last word of one line apart from the first word of the next.
        if (!s.empty())
            s += " ";
        s += l;
    }
    return s;
}

// Closes first, because the loaded rows belong to the old statement; the parameters are then
// rebuilt from the new text.
void TQuery::SetSQL(const std::string& text) {
    if (Active())
        Close();
    sql_ = {text};
    parseParams();
}

void TQuery::ClearSQL() {
    if (Active())
        Close();
    sql_.clear();
    parseParams();
}

void TQuery::AddSQL(const std::string& line) {
    if (Active())
        Close();
    sql_.push_back(line);
    // Parses the whole text again, not just the new line. Parameter values already set survive, so
    // lines and values may be supplied in turn.
    parseParams();
}

// Rebuilds the list in order of first appearance, one entry per name regardless of case. Pointers
// and references obtained from FindParam or ParamByName don't survive this.
void TQuery::parseParams() {
    std::vector<TParam> next;
    for (const auto& t : tokenize(SQLText())) {
        if (t.kind != Token::Param)
            continue;
        std::string name = t.text.substr(1);
        if (std::any_of(next.begin(), next.end(), [&](const TParam& p) { return SameText(p.Name(), name); }))
            continue;
        TParam p(name);
        // FindParam still searches the old list, which is why the new one is built aside and moved
        // in only at the end. A name gone from the text loses its value.
        if (TParam* old = FindParam(name))
            p.SetValue(old->Value());
        next.push_back(p);
    }
    params_ = std::move(next);
}

TParam* TQuery::FindParam(const std::string& name) {
    for (auto& p : params_)
        if (SameText(p.Name(), name))
            return &p;
    return nullptr;
}

TParam& TQuery::ParamByName(const std::string& name) {
    TParam* p = FindParam(name);
    if (!p)
        throw EDatabaseError("Parameter '" + name + "' not found");
    return *p;
}

// Harmless to repeat, as the pointer is cleared. sqlite3_close_v2 also copes with a statement that
// is still open by delaying the real close.
void TQuery::releaseConnection() {
    if (conn_)
        sqlite3_close_v2(conn_);
    conn_ = nullptr;
}

// Opens an empty connection, attaches every table file the statement names and
// rewrites those names to the attached tables.
void TQuery::prepareConnection() {
    releaseConnection();
    fs::path dir = Session().DatabaseDirectory(databaseName_);
    int rc = sqlite3_open_v2(":memory:", &conn_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        db::RaiseSqlite(conn_, rc, "Local SQL");
    // Waits up to 15 seconds for another connection's lock before reporting the database as busy.
    sqlite3_busy_timeout(conn_, 15000);
    sqlite3_extended_result_codes(conn_, 1);
    auto tokens = tokenize(SQLText());
    bool isSelect = false;
    for (const auto& t : tokens)
        if (t.kind != Token::Space) {
            // Only the first token that isn't space counts, so a leading comment doesn't hide the
            // SELECT.
            isSelect = SameText(t.text, "SELECT") || SameText(t.text, "WITH");
            break;
        }
    std::vector<std::string> attached; // canonical paths, schema tN = index + 1
    std::string out;
    // expectTable means the next name is a table; inFrom means a comma brings another one.
    bool expectTable = false, inFrom = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Space) {
            out += t.text;
            continue;
        }
        // Only an unquoted word is checked as a keyword, so a table called "Order" works when
        // written in quotes.
        if (expectTable && (t.kind == Token::Word || t.kind == Token::Quoted) &&
            !(t.kind == Token::Word && isKeyword(t.text))) {
            expectTable = false;
            std::string name = unquote(t);
            fs::path p = ResolveTableFile(dir, name);
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) {
                // The canonical path makes two spellings of one file share a schema: "FROM a x, a
                // y" attaches once and uses t1 twice.
                std::string key = fs::weakly_canonical(p, ec).string();
                auto it = std::find(attached.begin(), attached.end(), key);
                // Taken before push_back, which invalidates the iterator. For a new file it equals
                // the old size, so the first table has n = 0 and schema t1.
                size_t n = it - attached.begin();
                if (it == attached.end()) {
                    attached.push_back(key);
                    std::string schema = "t" + std::to_string(attached.size());
                    sqlite3_stmt* st = nullptr;
                    std::string sql = "ATTACH DATABASE ? AS " + schema;
                    sqlite3_prepare_v2(conn_, sql.c_str(), -1, &st, nullptr);
                    // Binding the path avoids any quoting of it. The schema name can't be bound,
                    // but it is made here from a number.
                    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                    rc = sqlite3_step(st);
                    sqlite3_finalize(st);
                    if (rc != SQLITE_DONE)
                        db::RaiseSqlite(conn_, rc, "File: " + key);
                }
                out += "t" + std::to_string(n + 1) + "." + db::kDataTable;
                // Keep the written name usable as a qualifier unless an alias follows.
                size_t j = i + 1;
                while (j < tokens.size() && tokens[j].kind == Token::Space)
                    ++j;
                bool aliasFollows =
                    j < tokens.size() && ((tokens[j].kind == Token::Word &&
                                           (!isKeyword(tokens[j].text) || SameText(tokens[j].text, "AS"))) ||
                                          tokens[j].kind == Token::Quoted);
                if (isSelect && !aliasFollows)
                    out += " AS " + db::TableFile::Quote(name);
                continue;
            }
            // A quoted name or one with a dot must be a file. A bare word may instead be a name
            // defined by a WITH clause, so it is copied and left for SQLite to resolve.
            if (t.kind == Token::Quoted || name.find('.') != std::string::npos)
                throw EDBEngineError("Table does not exist.\nFile: " + p.string(), {dbierr::NoSuchTable});
            out += t.text;
            continue;
        }
        // Anything else in the place of a table, such as the parenthesis of a subquery, cancels
        // the expectation; the inner FROM sets it again.
        expectTable = false;
        if (t.kind == Token::Word) {
            if (SameText(t.text, "FROM") || SameText(t.text, "JOIN") || SameText(t.text, "INTO") ||
                SameText(t.text, "UPDATE")) {
                expectTable = true;
                // Only FROM opens a comma list. In "UPDATE t SET a = 1, b = 2" the b must stay a
                // column.
                inFrom = SameText(t.text, "FROM");
            } else if (isKeyword(t.text) && !SameText(t.text, "AS")) {
                inFrom = false;
            }
        } else if (t.kind == Token::Punct) {
            if (t.text == "," && inFrom)
                expectTable = true;
            else if (t.text == ")" || t.text == "(" || t.text == ";")
                inFrom = false;
        }
        out += t.text;
    }
    rewritten_ = out;
}

// Does the full attach to get the text, so it throws for a missing file just as opening would.
// Rows already loaded are unaffected.
std::string TQuery::RewrittenSQL() {
    prepareConnection();
    releaseConnection();
    return rewritten_;
}

namespace {

// Fills the statement's parameters from the query by name. SQLite treats :a and :A as two
// parameters, but the lookup ignores case and gives both the same value. Must run before the first
// step.
void bindParams(sqlite3_stmt* st, TQuery& q, std::vector<std::string>& keep) {
    int n = sqlite3_bind_parameter_count(st);
    keep.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const char* nm = sqlite3_bind_parameter_name(st, i);
        if (!nm)
            throw EDatabaseError("Unnamed parameters are not supported");
        // The name SQLite returns includes its prefix character, hence the + 1.
        TParam& p = q.ParamByName(nm + 1);
        const auto& v = p.Value().storage();
        switch (v.index()) {
        case 0:
            sqlite3_bind_null(st, i);
            break;
        case 1:
            sqlite3_bind_int64(st, i, std::get<1>(v));
            break;
        case 2:
            sqlite3_bind_double(st, i, std::get<2>(v));
            break;
        case 3:
            // Table text is UTF-8 while parameter values are Windows-1252; without the conversion
            // accented letters wouldn't match.
            keep.push_back(AnsiToUtf8(std::get<3>(v)));
            sqlite3_bind_text(st, i, keep.back().c_str(), static_cast<int>(keep.back().size()),
                              SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_int(st, i, std::get<4>(v) ? 1 : 0);
        }
    }
}

} // namespace

// Loads the complete result and builds the fields from it. doClose comes before the loop because
// rows are appended to cells_.
void TQuery::doOpen() {
    prepareConnection();
    doClose();
    sqlite3_stmt* st = nullptr;
    try {
        int rc = sqlite3_prepare_v2(conn_, rewritten_.c_str(), -1, &st, nullptr);
        if (rc != SQLITE_OK)
            db::RaiseSqlite(conn_, rc, "Local SQL: " + SQLText());
        int cols = sqlite3_column_count(st);
        // Tested before the first step, so an UPDATE opened by mistake is refused without changing
        // data.
        if (cols == 0)
            throw EDatabaseError("The statement returns no result set; use ExecSQL");
        std::vector<std::string> keep;
        bindParams(st, *this, keep);
        std::vector<TFieldDef> defs;
        for (int c = 0; c < cols; ++c) {
            std::string name = Utf8ToAnsi(sqlite3_column_name(st, c));
            std::string unique = name;
            // Field names must differ regardless of case: three columns named Id become Id, Id_1
            // and Id_2.
            for (int k = 1; std::any_of(defs.begin(), defs.end(),
                                        [&](const TFieldDef& d) { return SameText(d.Name, unique); });
                 ++k)
                unique = name + "_" + std::to_string(k);
            defs.push_back(defFromDecl(unique, sqlite3_column_decltype(st, c)));
        }
        columns_ = cols;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // Cells are stored row after row, so the value of row r and column c lies at r * cols
            // + c.
            for (int c = 0; c < cols; ++c)
                cells_.push_back(rawCell(st, c));
            ++rowCount_;
        }
        if (rc != SQLITE_DONE)
            db::RaiseSqlite(conn_, rc, "Local SQL: " + SQLText());
        sqlite3_finalize(st);
        // Cleared so that the handler below doesn't finalize it a second time if a later step
        // throws.
        st = nullptr;
        // From here on only memory is used, so an open query holds no lock on the table files.
        releaseConnection();
        // Computed columns take their type from their values.
        for (int c = 0; c < cols; ++c) {
            auto& d = defs[c];
            if (d.DataType == ftUnknown) {
                d.DataType = ftString;
                // The first value that isn't null decides the type; a column with nothing but
                // nulls stays Alpha.
                for (int r = 0; r < rowCount_; ++r) {
                    const Value& v = cell(r, c);
                    if (v.index() == 1) {
                        d.DataType = ftInteger;
                        break;
                    }
                    if (v.index() == 2) {
                        d.DataType = ftFloat;
                        break;
                    }
                    if (v.index() == 3) {
                        d.DataType = ftString;
                        break;
                    }
                }
                if (d.DataType == ftString) {
                    // Size must cover the longest text, since Coerce cuts locate values to it. The
                    // minimum of 1 serves columns without text.
                    size_t w = 1;
                    for (int r = 0; r < rowCount_; ++r)
                        if (const Value& v = cell(r, c); v.index() == 3)
                            w = std::max(w, std::get<3>(v).size());
                    d.Size = static_cast<int>(w);
                }
            }
            for (int r = 0; r < rowCount_; ++r)
                cell(r, c) = toStorage(std::move(cell(r, c)), d.DataType);
        }
        // Comes last, when types and sizes are final.
        buildFields(defs);
    } catch (...) {
        // The statement is finalized before its connection is closed. The error text was already
        // read from the connection when the exception was raised.
        if (st)
            sqlite3_finalize(st);
        releaseConnection();
        throw;
    }
}

void TQuery::ExecSQL() {
    if (Active())
        Close();
    prepareConnection();
    sqlite3_stmt* st = nullptr;
    try {
        int rc = sqlite3_prepare_v2(conn_, rewritten_.c_str(), -1, &st, nullptr);
        if (rc != SQLITE_OK)
            db::RaiseSqlite(conn_, rc, "Local SQL: " + SQLText());
        std::vector<std::string> keep;
        bindParams(st, *this, keep);
        // Rows the statement may return are discarded, but it must be stepped to the end for its
        // work to complete.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            db::RaiseSqlite(conn_, rc, "Local SQL: " + SQLText());
        // Must be read while the connection is open, as the count belongs to it.
        rowsAffected_ = sqlite3_changes(conn_);
        sqlite3_finalize(st);
        releaseConnection();
    } catch (...) {
        if (st)
            sqlite3_finalize(st);
        releaseConnection();
        throw;
    }
}

// Position -1 stands before the first row, so fetchNext then moves to row 0.
void TQuery::doClose() {
    cells_.clear();
    columns_ = 0;
    rowCount_ = 0;
    pos_ = -1;
}

// The caller guarantees that row is in range. LoadRaw skips the checks and notifications of an
// assignment.
void TQuery::load(int row) {
    pos_ = row;
    for (int i = 0; i < FieldCount(); ++i)
        fields_[i]->LoadRaw(cell(row, i));
}

bool TQuery::fetchFirst() {
    if (rowCount_ == 0)
        return false;
    load(0);
    return true;
}

bool TQuery::fetchLast() {
    if (rowCount_ == 0)
        return false;
    load(rowCount_ - 1);
    return true;
}

// At the last row it returns false and keeps the position and field values; the other fetch
// methods also leave them alone on failure.
bool TQuery::fetchNext() {
    if (pos_ + 1 >= rowCount_)
        return false;
    load(pos_ + 1);
    return true;
}

bool TQuery::fetchPrior() {
    if (pos_ <= 0)
        return false;
    load(pos_ - 1);
    return true;
}

bool TQuery::fetchRecNo(int recNo) {
    // Record numbers start at 1, rows at 0.
    if (recNo < 1 || recNo > rowCount_)
        return false;
    load(recNo - 1);
    return true;
}

bool TQuery::fetchCurrent() {
    if (pos_ < 0 || pos_ >= rowCount_)
        return false;
    // Loads the same row again, overwriting whatever the fields hold.
    load(pos_);
    return true;
}

void TQuery::doInsertRecord() {
    throw EDatabaseError("Cannot modify a read-only dataset");
}
void TQuery::doUpdateRecord() {
    throw EDatabaseError("Cannot modify a read-only dataset");
}
void TQuery::doDeleteRecord() {
    throw EDatabaseError("Cannot modify a read-only dataset");
}

// The bookmark is just the row number, so it has meaning only for the result it was taken from.
TBookmark TQuery::doGetBookmark() {
    return {pos_, pos_ >= 0};
}

bool TQuery::doGotoBookmark(const TBookmark& b) {
    if (b.id < 0 || b.id >= rowCount_)
        return false;
    load(static_cast<int>(b.id));
    return true;
}

// Searches from the first row, wherever the current one is, and moves only on a match. All given
// fields must match; values needs an entry for each of them.
bool TQuery::doLocate(const std::vector<int>& fields, const std::vector<TVariant>& values,
                      TLocateOptions options) {
    for (int r = 0; r < rowCount_; ++r) {
        bool match = true;
        for (size_t i = 0; i < fields.size() && match; ++i) {
            const TField& f = *fields_[fields[i]];
            // Converts to the column's type first, so "12" finds the integer 12; text that can't
            // be converted throws.
            Value want = f.Coerce(values[i]);
            const Value& have = cell(r, fields[i]);
            if (want.index() == 3 && have.index() == 3 && IsStringType(f.DataType())) {
                std::string h = std::get<3>(have), w = std::get<3>(want);
                // Cuts the stored text to the length of the wanted one, so "Smi" finds "Smith".
                if (options & loPartialKey)
                    h = h.substr(0, w.size());
                match = (options & loCaseInsensitive) ? SameText(h, w) : h == w;
            } else {
                // Variants are equal only when both type and value agree; two nulls match. The
                // partial and case options have no effect here.
                match = want == have;
            }
        }
        if (match) {
            load(static_cast<int>(r));
            return true;
        }
    }
    return false;
}

} // namespace ecr
