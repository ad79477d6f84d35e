/*
 * Feeds a view with a table's records as rows of text, without moving the table itself: a second,
 * read-only table, the reader, scans the records. Rows are held as a list of record ids in index
 * order, with a map back from id to row and a bounded cache of cell texts. The list grows window
 * by window as the view asks for more. Data source events arrive in Event, which compares the file
 * with the known rows, sends the narrowest model notification it can find and ends by noting the
 * current row. A record being inserted has no id and stands as a pending row after the known ones.
 */
#include "platform/ui/DBGridModel.h"

#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSubscription.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QSize>

#include <algorithm>
#include <unordered_map>

namespace ecr::ui {

TDBGridModel::TDBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

TDBGridModel::~TDBGridModel() {
    // The subscribed callback captures this, so it must end before the object goes.
    EndSubscription(source, subscription);
}

void TDBGridModel::SetDataSource(TDataSource* dataSource) {
    // Binding the same source again keeps the rows, the cache and the subscription as they are.
    if (dataSource == source)
        return;
    MoveSubscription(source, subscription, dataSource,
                     [this](TDataEvent e, TField* f) { Guard([&] { Event(e, f); }); });
    // Events come through the callback; the first fill has to be asked for here, after the source
    // has been switched.
    Guard([this] { Reload(); });
}

void TDBGridModel::SetColumns(std::vector<TGridColumn> cols) {
    // While changing is set, fetchMore returns at once, so a view that asks for rows in answer to
    // a notification can't start a second change inside the first.
    Changing change(changing);
    // The same fields with other marks (read-only, alignment, choices) are no
    // change of rows: the rows known and their cells stay.
    const auto sameFields = [&] {
        // An empty list asks for the default columns, and a grid on default columns has to turn
        // custom, so both take the full reset below.
        if (cols.empty() || !custom || cols.size() != columns.size())
            return false;
        for (size_t c = 0; c < cols.size(); ++c)
            if (cols[c].fieldName != columns[c].fieldName || cols[c].title != columns[c].title ||
                cols[c].width != columns[c].width)
                return false;
        return true;
    };
    if (sameFields()) {
        // Cached cells are stored by column position. They still fit, because the field names and
        // their order are the same.
        columns = std::move(cols);
        // Without rows the last index would be row -1, so there is nothing to announce.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, int(columns.size()) - 1));
        return;
    }
    beginResetModel();
    custom = !cols.empty();
    columns = std::move(cols);
    if (!custom)
        DefaultColumns();
    FillRows();
    endResetModel();
    // This has to wait for the end of the reset: it may fetch rows, which sends an insert
    // notification of its own, and its signal reaches receivers that read the model.
    NoteCurrent();
}

void TDBGridModel::SetPickList(int column, std::vector<std::string> items) {
    // A column out of range is ignored. No notification is sent, since the list changes no cell
    // text.
    if (column >= 0 && column < int(columns.size()))
        columns[size_t(column)].pickList = std::move(items);
}

void TDBGridModel::SetSecretFields(std::vector<std::string> fieldNames) {
    secretFields = std::move(fieldNames);
    // The cached texts stay; what changes is the display text that data gives for them, so the
    // view is told to draw all cells again.
    if (rowCount() > 0 && !columns.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(columns.size()) - 1));
}

bool TDBGridModel::IsMasked(int column) const {
    if (column < 0 || column >= int(columns.size()))
        return false;
    const std::string& name = columns[size_t(column)].fieldName;
    // Masking goes by field name, not by column position, so it survives a change of columns.
    return std::any_of(secretFields.begin(), secretFields.end(),
                       [&](const std::string& f) { return SameText(f, name); });
}

TTable* TDBGridModel::Table() const {
    // Gives null both without a source and for a data set that is not a TTable; callers test for
    // it or call Active first.
    return source ? dynamic_cast<TTable*>(source->DataSet()) : nullptr;
}

bool TDBGridModel::Active() const {
    TTable* t = Table();
    // A disabled source counts as closed, so the grid empties although its table may still be
    // open.
    return t && source->Enabled() && t->Active();
}

bool TDBGridModel::Inserting() const {
    return Active() && Table()->State() == dsInsert;
}

void TDBGridModel::DefaultColumns() {
    // With no open table the list stays empty, and the grid has no columns until a later change
    // event builds them.
    columns.clear();
    TTable* t = Table();
    if (!t || !t->Active())
        return;
    for (int i = 0; i < t->FieldCount(); ++i) {
        TField& f = t->Fields(i);
        if (!f.Visible())
            continue;
        TGridColumn c;
        c.fieldName = f.FieldName();
        c.title = f.DisplayLabel();
        const TFieldType type = f.DataType();
        c.alignment = (IsIntegerType(type) || IsFloatType(type)) ? TAlignment::taRightJustify
                                                                 : TAlignment::taLeftJustify;
        columns.push_back(std::move(c));
    }
}

bool TDBGridModel::DefaultColumnsCurrent() const {
    // The caller must have checked that there is a table. Visible fields are matched with the
    // columns by name and in order; labels and types are not compared.
    TTable* t = Table();
    size_t c = 0;
    for (int i = 0; i < t->FieldCount(); ++i) {
        TField& f = t->Fields(i);
        if (!f.Visible())
            continue;
        if (c >= columns.size() || columns[c].fieldName != f.FieldName())
            return false;
        ++c;
    }
    // Catches columns left over: with columns A, B, C and visible fields A, B the loop passes, but
    // c is 2 and not 3.
    return c == columns.size();
}

void TDBGridModel::OpenReader() {
    // The reader has its own position, so scanning for rows leaves the current record and any edit
    // of the grid's table alone. Needs an active table, which FillRows checks before the call.
    TTable* t = Table();
    reader = std::make_unique<TTable>();
    reader->SetDatabaseName(t->DatabaseName());
    reader->SetTableName(t->TableName());
    // An index name takes precedence over index field names, here and in SyncReader, so both set
    // the same order.
    if (!t->IndexName().empty())
        reader->SetIndexName(t->IndexName());
    else if (!t->IndexFieldNames().empty())
        reader->SetIndexFieldNames(t->IndexFieldNames());
    reader->SetReadOnly(true);
    reader->Open();
}

// The reader takes the grid table's order and, for a detail table, the master's
// records only: it ranges itself on the master's values, whatever order the
// table and the reader hear of the master's move in.
bool TDBGridModel::SyncReader() {
    TTable* t = Table();
    if (!reader || !t)
        return false;
    // Tells the caller whether the order or the range differs from the last call; if so, the known
    // rows can't be matched by their neighbours.
    bool changed = false;
    if (reader->IndexName() != t->IndexName() || reader->IndexFieldNames() != t->IndexFieldNames()) {
        if (!t->IndexName().empty())
            reader->SetIndexName(t->IndexName());
        else
            reader->SetIndexFieldNames(t->IndexFieldNames());
        changed = true;
    }
    if (TDataSource* ms = t->MasterSource(); ms && !t->MasterFields().empty()) {
        std::vector<TVariant> values;
        TDataSet* master = ms->DataSet();
        // Bof and Eof together mean an empty master. A master that is inserting counts as having a
        // record, because its fields already hold values.
        const bool hasRecord =
            master && master->Active() && (!(master->Bof() && master->Eof()) || master->State() == dsInsert);
        // The added separator lets the loop end each name the same way: "A;B" becomes "A;B;" and
        // gives A, then B. Empty pieces are skipped.
        const std::string names = t->MasterFields() + ";";
        for (size_t start = 0, semi; (semi = names.find(';', start)) != std::string::npos; start = semi + 1) {
            const std::string name = names.substr(start, semi - start);
            if (!name.empty())
                values.push_back(hasRecord ? master->FieldByName(name).AsVariant() : TVariant());
        }
        // The comparison must come before readerMaster takes the new values. The range itself is
        // set on every call, changed or not.
        changed = changed || !reader->HasRange() || values != readerMaster;
        reader->SetRange(values, values);
        readerMaster = std::move(values);
    } else if (reader->HasRange()) {
        // The table is no longer a detail table, so the reader goes back to all records, which
        // counts as a change.
        reader->CancelRange();
        readerMaster.clear();
        changed = true;
    }
    // One entry a column, null where the table has no such field, so that the cells read line up
    // with the columns. Found again on each call, as the columns may have changed since.
    readerFields.clear();
    for (const TGridColumn& c : columns)
        readerFields.push_back(reader->FindField(c.fieldName));
    return changed;
}

TDBGridModel::Cells TDBGridModel::ReaderCells() const {
    Cells cells;
    cells.reserve(readerFields.size());
    // Reads the record the reader stands on, so it belongs inside a Scan visitor. The scans that
    // use it leave out the fourth argument, which those that need ids alone set to true.
    for (TField* f : readerFields)
        cells.push_back(f ? f->AsString() : std::string());
    return cells;
}

std::vector<TDBGridModel::Row> TDBGridModel::ReadAfter(int count) {
    std::vector<Row> result;
    if (!reader || count <= 0)
        return result;
    // Returning false ends the scan, here as soon as count rows are held. Fewer rows than asked
    // for mean the file has ended, and callers set complete from that.
    auto visit = [&](const TBookmark& b) {
        result.push_back({b.id, ReaderCells()});
        return int(result.size()) < count;
    };
    if (ids.empty()) {
        reader->Scan(false, visit);
    } else {
        // The scan starts behind the marked record, so the last known one is not read twice.
        const TBookmark last{ids.back(), true};
        reader->Scan(false, visit, &last);
    }
    return result;
}

const TDBGridModel::Cells& TDBGridModel::RowCells(int row) const {
    // The row must exist: ids is indexed unchecked below. The result refers into the cache or the
    // pending cells, so use it before anything else changes them.
    if (pendingRow && row == KnownRows())
        return pendingCells;
    const std::int64_t id = ids[size_t(row)];
    auto it = cache.find(id);
    if (it != cache.end())
        return it->second;
    // The record being edited shows its pending values, never the stored ones.
    const std::int64_t edited = Active() && Table()->State() == dsEdit ? CurrentId() : 0;
    // The reader sees the stored record, so the texts of an edited one come from the grid's own
    // table.
    if (edited == id) {
        Remember(id, CurrentCells());
        return cache.find(id)->second;
    }
    // Not kept: read the window of records from this row on.
    Cells cells;
    if (reader) {
        // Scanning starts behind the row before, so the first record visited is the wanted one.
        // For row 10 the mark is the id of row 9 and rows 10 to 73 are read, 64 in all, or fewer
        // if fewer are known. Row 0 has no row before it and starts at the beginning of the file.
        const int before = row > 0 ? row - 1 : -1;
        int r = row;
        auto visit = [&](const TBookmark& b) {
            // The file may have changed since the ids were read. At the first record that differs
            // from the list the scan stops, so no cells are stored under a wrong row.
            if (r >= KnownRows() || ids[size_t(r)] != b.id)
                return false;
            if (b.id != edited) {
                Cells c = ReaderCells();
                // Later records of this window may push the wanted one out of the cache, so a copy
                // is held back.
                if (r == row)
                    cells = c;
                Remember(b.id, std::move(c));
            }
            return ++r < std::min(KnownRows(), row + 64);
        };
        if (before < 0) {
            reader->Scan(false, visit);
        } else {
            const TBookmark after{ids[size_t(before)], true};
            reader->Scan(false, visit, &after);
        }
        it = cache.find(id);
        if (it != cache.end())
            return it->second;
    }
    // Gone from the file since (the next notification removes the row), or the
    // window outgrew the bound.
    Remember(id, cells.size() == columns.size() ? cells : Cells(columns.size()));
    // This find can't miss: Remember stores the cells under this id as its last step, blank ones
    // if none were read. The blanks also spare a new scan at each paint.
    return cache.find(id)->second;
}

// Keeps the cells of a record; past the bound the others go, but for the current
// record's.
void TDBGridModel::Remember(std::int64_t id, Cells cells) const {
    // Replacing the cells of a record already kept needs no room, so it clears nothing.
    if (int(cache.size()) >= CachedRecords && !cache.count(id)) {
        const std::int64_t current = CurrentId();
        auto kept = cache.find(current);
        Cells currentCells;
        const bool keep = kept != cache.end();
        // Taken out before the clear. A full cache thus shrinks to the current record, if it was
        // kept, and the new one.
        if (keep)
            currentCells = std::move(kept->second);
        cache.clear();
        if (keep)
            cache.emplace(current, std::move(currentCells));
    }
    cache[id] = std::move(cells);
}

TDBGridModel::Cells TDBGridModel::CurrentCells() const {
    Cells cells;
    // Reads the grid's own table, so values typed but not yet posted are included. A column
    // without a field gives an empty text, which keeps one cell a column.
    TTable* t = Table();
    for (const TGridColumn& c : columns) {
        TField* f = t ? t->FindField(c.fieldName) : nullptr;
        cells.push_back(f ? f->AsString() : std::string());
    }
    return cells;
}

std::int64_t TDBGridModel::CurrentId() const {
    TTable* t = Table();
    // 0 stands for no record throughout this model. A record being inserted has no id yet, so it
    // gives 0 too.
    if (!t || !Active() || t->State() == dsInsert)
        return 0;
    return t->GetBookmark().id;
}

int TDBGridModel::CurrentRow() const {
    // -1 means that no known row is current; the table may still stand on a record not fetched
    // yet, which NoteCurrent then fetches.
    if (!Active() || rowCount() == 0)
        return -1;
    if (Inserting())
        return pendingRow ? KnownRows() : -1;
    return rowOf.Find(CurrentId());
}

std::int64_t TDBGridModel::RowRecord(int row) const {
    // The pending row gives 0 like a row out of range.
    return row >= 0 && row < KnownRows() ? ids[size_t(row)] : 0;
}

int TDBGridModel::RecordRow(std::int64_t id) const {
    return rowOf.Find(id);
}

void TDBGridModel::NoteCurrent() {
    // The table moved to a record not fetched yet: fetch the rows up to it.
    if (Active() && !complete && !Inserting() && CurrentRow() < 0) {
        TTable* t = Table();
        // An empty table has no record to look for, and the search would run through the reader
        // for nothing.
        if (!(t->Bof() && t->Eof()))
            FetchUpTo(CurrentId());
    }
    const int row = CurrentRow();
    // Kept for DeletedInPlace: after a delete the table stands elsewhere and can't tell which
    // record went.
    shown = row >= 0 && row < KnownRows() ? ids[size_t(row)] : 0;
    // The signal goes out when the row number changes, so a repeated event does not set off
    // receivers again.
    if (row != lastCurrent) {
        lastCurrent = row;
        emit CurrentRowChanged(row);
    }
}

void TDBGridModel::GotoRow(int row) {
    TTable* t = Table();
    // Stopping at the current row keeps a grid that follows the table from sending it back to
    // where it already stands.
    if (!Active() || row < 0 || row >= rowCount() || row == CurrentRow())
        return;
    // The pending row has no id to make a bookmark from.
    if (pendingRow && row == KnownRows())
        return;
    TBookmark b;
    b.id = ids[size_t(row)];
    b.valid = true;
    t->GotoBookmark(b);
}

void TDBGridModel::Reload() {
    Changing change(changing);
    beginResetModel();
    // The source or table may be another one, so the old reader is dropped and FillRows opens a
    // new one. The columns come before the rows, because cells are read by column.
    reader.reset();
    if (!custom)
        DefaultColumns();
    FillRows();
    endResetModel();
    NoteCurrent();
}

void TDBGridModel::Reindex() {
    // Rebuilt as a whole: taking out one row shifts the number of each row after it.
    rowOf.Clear();
    rowOf.Reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        rowOf.Set(ids[i], int(i));
}

// Inside a model reset: the first window afresh, and the record being inserted last.
void TDBGridModel::FillRows() {
    ids.clear();
    rowOf.Clear();
    cache.clear();
    complete = false;
    pendingRow = false;
    pendingCells.clear();
    posting = 0;
    if (!Active())
        return;
    if (!reader)
        OpenReader();
    SyncReader();
    std::vector<Row> first = ReadAfter(FetchWindow);
    // A full window leaves the end open. If the file held exactly that many records, the next
    // fetch reads none and sets complete then.
    complete = int(first.size()) < FetchWindow;
    for (Row& r : first) {
        ids.push_back(r.id);
        Remember(r.id, std::move(r.cells));
    }
    Reindex();
    // Added after the fetched records, so the pending row's number is the count of known rows.
    if (Inserting()) {
        pendingCells = CurrentCells();
        pendingRow = true;
    }
}

// Adds fetched records after the last one known, before the pending row.
void TDBGridModel::Append(std::vector<Row> more) {
    // An empty batch would announce a range that ends before it starts, which Qt does not allow.
    if (more.empty())
        return;
    const int at = KnownRows();
    // The new rows push the pending one down: with 100 known and 100 more, rows 100 to 199 are
    // inserted and the pending row goes from 100 to 200.
    beginInsertRows(QModelIndex(), at, at + int(more.size()) - 1);
    rowOf.Reserve(ids.size() + more.size());
    for (Row& r : more) {
        rowOf.Set(r.id, int(ids.size()));
        ids.push_back(r.id);
        // FetchUpTo brings ids without cells. Storing those would show blank rows, so they are
        // left for RowCells to read when shown.
        if (!r.cells.empty() || columns.empty())
            Remember(r.id, std::move(r.cells));
    }
    endInsertRows();
}

bool TDBGridModel::canFetchMore(const QModelIndex& parent) const {
    // The model is flat, so a valid parent has nothing to fetch.
    return !parent.isValid() && Active() && reader && !complete;
}

void TDBGridModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent) || changing)
        return;
    Changing change(changing);
    Guard([this] {
        SyncReader();
        std::vector<Row> more = ReadAfter(FetchWindow);
        if (int(more.size()) < FetchWindow)
            complete = true;
        Append(std::move(more));
    });
}

// Fetches the records up to the one of `id` (their cells as they are shown).
bool TDBGridModel::FetchUpTo(std::int64_t id) {
    if (!reader)
        return false;
    // The reader must be in the table's present order and range before it goes on from the last
    // known id.
    SyncReader();
    std::vector<Row> more;
    bool found = false;
    auto visit = [&](const TBookmark& b) {
        more.push_back({b.id, {}});
        found = b.id == id;
        // There is no limit on the number of rows: the scan runs until the record is found or the
        // file ends, and all rows passed arrive in one notification.
        return !found;
    };
    if (ids.empty()) {
        reader->Scan(false, visit, nullptr, true);
    } else {
        const TBookmark last{ids.back(), true};
        reader->Scan(false, visit, &last, true);
    }
    // The scan reached the end without meeting the id, so every record behind the last known one
    // is now in the list.
    if (!found)
        complete = true;
    Append(std::move(more));
    return found;
}

void TDBGridModel::Event(TDataEvent event, TField* field) {
    Changing change(changing);
    switch (event) {
    case deDataSetChange: {
        TTable* t = Table();
        const bool active = Active();
        const bool sameTable = reader && t && reader->TableName() == t->TableName() &&
                               reader->DatabaseName() == t->DatabaseName();
        // Set by deUpdateRecord and used up by the next data set change. For an edit of record 7,
        // posting becomes 7 and the change after it is tried as a post of 7 in place; with 0 it is
        // tried as a delete.
        const std::int64_t posted = posting;
        posting = 0;
        if (!active) {
            reader.reset();
            // A grid that is already empty gets no reset.
            if (rowCount() > 0 || !columns.empty() || pendingRow) {
                beginResetModel();
                ids.clear();
                rowOf.Clear();
                cache.clear();
                complete = false;
                pendingRow = false;
                // Columns set by the program outlive the closing of the table; default ones are
                // built again when it opens.
                if (!custom)
                    columns.clear();
                endResetModel();
            }
        } else if (!sameTable || (!custom && !DefaultColumnsCurrent())) {
            // Reload notes the current row itself, hence the return past the call at the end.
            Reload();
            return;
        } else {
            // Another order or master range: no row keeps its place.
            const bool reordered = SyncReader();
            if (reordered || !(posted ? PostInPlace(posted) : DeletedInPlace()))
                ReadKnownAgain(reordered);
        }
        break;
    }
    case deDataSetScroll:
        // A move between the update and the data set change means that the change is no longer
        // taken for that post.
        posting = 0;
        break;
    case deRecordChange:
        posting = 0;
        RefreshCurrent();
        break;
    case deFieldChange: {
        const int row = CurrentRow();
        if (row < 0 || !field)
            break;
        Cells& cells = pendingRow && row == KnownRows() ? pendingCells : cache[ids[size_t(row)]];
        // Looking up a record not kept makes an empty entry, which is filled whole here before one
        // cell of it is replaced.
        if (cells.size() != columns.size())
            cells = CurrentCells();
        // Several columns may show the same field. With fields A, B, A a change of A gives first 0
        // and last 2, and one notification covers the span.
        int first = -1, last = -1;
        for (int c = 0; c < int(columns.size()); ++c) {
            if (SameText(columns[size_t(c)].fieldName, field->FieldName())) {
                cells[size_t(c)] = field->AsString();
                if (first < 0)
                    first = c;
                last = c;
            }
        }
        if (first >= 0)
            emit dataChanged(index(row, first), index(row, last));
        break;
    }
    case deUpdateState:
        UpdatePending();
        break;
    case deUpdateRecord: {
        TTable* t = Table();
        // An insert leaves 0: its record has no row among the known ids yet, so it can't be taken
        // in place.
        posting = t && t->State() == dsEdit ? CurrentId() : 0;
        break;
    }
    }
    NoteCurrent();
}

// A post of an edited record that kept its place among the records known (the
// same neighbours, no record more or less): its one row takes the posted values.
bool TDBGridModel::PostInPlace(std::int64_t id) {
    const int row = rowOf.Find(id);
    // With any test here or below failing, nothing has been changed or announced and the caller
    // reads the known rows again.
    if (row < 0 || pendingRow || !reader || CurrentId() != id)
        return false;
    SyncReader();
    const TBookmark mark{id, true};
    // 0 stays where there is no neighbour. Each visitor notes one id and stops; a negative result
    // of Scan means the marked record was not found.
    std::int64_t before = 0, after = 0;
    if (reader->Scan(
            true, [&](const TBookmark& b) { return before = b.id, false; }, &mark, true) < 0)
        return false;
    reader->Scan(
        false, [&](const TBookmark& b) { return after = b.id, false; }, &mark, true);
    // With ids 5, 7, 9 a post of 7 must still find 5 before and 9 after. If its new key puts it
    // last, 9 comes before it and the test fails.
    if (before != (row > 0 ? ids[size_t(row) - 1] : 0))
        return false;
    // Behind the last known row nothing may follow when the list is complete. When it is not, the
    // next record is unknown and can't be compared.
    if (row + 1 < KnownRows() ? after != ids[size_t(row) + 1] : (complete && after != 0))
        return false;
    // Equal neighbours don't show a record added or removed further away; the count does.
    if (complete && reader->RecordCount() != KnownRows())
        return false;
    Cells cells = CurrentCells();
    auto kept = cache.find(id);
    // A post that changed no shown text needs no notification.
    if (kept != cache.end() && kept->second == cells)
        return true;
    Remember(id, std::move(cells));
    if (!columns.empty())
        emit dataChanged(index(row, 0), index(row, int(columns.size()) - 1));
    return true;
}

// A delete of the record last shown as current: it is gone from the file, the
// table stands on a neighbour of its row (or on none), and no other record came
// or went: its one row goes.
bool TDBGridModel::DeletedInPlace() {
    // The row NoteCurrent last saw as current, the one a delete would have taken.
    const int row = shown ? rowOf.Find(shown) : -1;
    if (row < 0 || pendingRow || !reader)
        return false;
    TTable* t = Table();
    const std::int64_t now = (t->Bof() && t->Eof()) ? 0 : CurrentId();
    // With ids 5, 7, 9 and 7 deleted, the table must stand on 9 or 5. The last case is the end of
    // an incomplete list, where the table moves on to a record not fetched yet.
    const bool neighbour = (row + 1 < KnownRows() && now == ids[size_t(row) + 1]) ||
                           (row > 0 && now == ids[size_t(row) - 1]) || (now == 0 && KnownRows() == 1) ||
                           (row + 1 == KnownRows() && !complete && !rowOf.Contains(now) && now != 0);
    // The comparison of ids comes first, as it needs no scan. A new order or range rules out a
    // single removed row.
    if (!neighbour || SyncReader())
        return false;
    const TBookmark mark{shown, true};
    if (reader->Scan(
            false, [](const TBookmark&) { return false; }, &mark, true) >= 0)
        return false; // still there
    // Exactly one record fewer; otherwise others came or went as well.
    if (complete && reader->RecordCount() != KnownRows() - 1)
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    cache.erase(shown);
    ids.erase(ids.begin() + row);
    // The rows below the removed one have moved up by one, and the map must say so before the view
    // reads again.
    Reindex();
    endRemoveRows();
    shown = 0;
    return true;
}

// Reads the records known so far (and one more, at least a window) again and
// turns the difference into one notification. In another order or range the
// records' values are the same: only their ids are read, and the cells kept
// stay with their records.
void TDBGridModel::ReadKnownAgain(bool reordered) {
    SyncReader();
    // The extra record tells whether the file goes on. With 500 rows known and a smaller window
    // 501 are asked for; if no more than 500 come back, the list is complete.
    const int limit = std::max(KnownRows() + 1, FetchWindow);
    if (reordered) {
        // As many rows as were known, now in the new order: the same records
        // when all were known (they move), else others (read afresh as shown).
        std::vector<std::int64_t> order = ReadIds(limit);
        bool freshComplete = int(order.size()) < limit;
        const int rows = std::max(KnownRows(), FetchWindow);
        // The extra record has served its purpose and is cut off, which leaves the list
        // incomplete.
        if (int(order.size()) > rows) {
            order.resize(size_t(rows));
            freshComplete = false;
        }
        // The same ids in the same order: no row changes, and no notification is sent.
        if (order == ids) {
            complete = freshComplete;
            return;
        }
        std::vector<Row> fresh;
        fresh.reserve(order.size() + 1);
        for (std::int64_t id : order)
            fresh.push_back({id, {}});
        if (pendingRow)
            fresh.push_back({0, pendingCells});
        SyncRows(std::move(fresh), freshComplete, false);
        return;
    }
    // ReadAfter goes on behind the last id in the list, so the list is emptied to make it start at
    // the first record. It is put back at once, because SyncRows compares against it.
    const std::vector<std::int64_t> keep = std::move(ids);
    ids.clear();
    std::vector<Row> fresh = ReadAfter(limit);
    ids = keep;
    bool freshComplete = int(fresh.size()) < limit;
    if (!complete && !ids.empty()) {
        // Only the records up to the last one known compare: what follows it was
        // not shown.
        auto last =
            std::find_if(fresh.begin(), fresh.end(), [&](const Row& r) { return r.id == ids.back(); });
        // With 5, 7, 9 known and 5, 7, 9, 11 read, 11 is dropped again; otherwise it would look
        // like an inserted row. If 9 itself is gone, all rows read are kept.
        if (last != fresh.end() && last + 1 != fresh.end()) {
            fresh.erase(last + 1, fresh.end());
            freshComplete = false;
        }
    }
    // Id 0 marks the pending row, which SyncRows expects last on both sides.
    if (pendingRow)
        fresh.push_back({0, pendingCells});
    SyncRows(std::move(fresh), freshComplete);
}

std::vector<std::int64_t> TDBGridModel::ReadIds(int count) {
    std::vector<std::int64_t> read;
    if (!reader || count <= 0)
        return read;
    // Room is reserved for what is likely to come, not for whatever count the caller names.
    read.reserve(size_t(std::min(count, KnownRows() + FetchWindow)));
    reader->Scan(
        false,
        [&](const TBookmark& b) {
            read.push_back(b.id);
            return int(read.size()) < count;
        },
        nullptr, true);
    return read;
}

void TDBGridModel::UpdatePending() {
    // Compares the table's state with the row shown, so a state event that neither starts nor ends
    // an insert does nothing.
    const bool inserting = Inserting();
    if (inserting && !pendingRow) {
        const int at = KnownRows();
        beginInsertRows(QModelIndex(), at, at);
        pendingCells = CurrentCells();
        pendingRow = true;
        endInsertRows();
    } else if (!inserting && pendingRow) {
        // The pending row is the last one, so no other row changes its number.
        const int at = KnownRows();
        beginRemoveRows(QModelIndex(), at, at);
        pendingRow = false;
        pendingCells.clear();
        endRemoveRows();
    }
}

void TDBGridModel::RefreshCurrent() {
    const int row = CurrentRow();
    if (row < 0 || columns.empty())
        return;
    Cells cells = CurrentCells();
    if (pendingRow && row == KnownRows()) {
        // Nothing is sent when the texts are equal, which spares a redraw when an unchanged record
        // is read again.
        if (cells == pendingCells)
            return;
        pendingCells = std::move(cells);
    } else {
        auto it = cache.find(ids[size_t(row)]);
        if (it != cache.end() && it->second == cells)
            return;
        Remember(ids[size_t(row)], std::move(cells));
    }
    emit dataChanged(index(row, 0), index(row, int(columns.size()) - 1));
}

// Turns the difference between the rows known and the rows read into one
// notification: changed cells, one row inserted, one row removed, rows that
// changed places, or else a reset. `fresh` ends with the pending row when there
// is one; the cells of rows not kept count as changed.
void TDBGridModel::SyncRows(std::vector<Row> fresh, bool freshComplete, bool withCells) {
    std::vector<Row> old;
    old.reserve(ids.size() + 1);
    for (std::int64_t id : ids) {
        // Without cells both sides hold empty ones, so rows compare by id alone.
        auto it = withCells ? cache.find(id) : cache.end();
        old.push_back({id, it != cache.end() ? it->second : Cells{}});
    }
    if (pendingRow)
        old.push_back({0, pendingCells});
    // Puts the rows read in place of the known ones. It moves the cells out of fresh, so all
    // comparisons must be done before, and a change of rows needs it between the begin and end
    // calls.
    auto take = [&] {
        ids.clear();
        for (Row& r : fresh) {
            // The pending row has no record: it lives in pendingCells and must not get into ids.
            if (pendingRow && &r == &fresh.back())
                break;
            ids.push_back(r.id);
            if (withCells)
                Remember(r.id, std::move(r.cells));
        }
        Reindex();
        complete = freshComplete;
    };
    auto sameIds = [](const std::vector<Row>& a, const std::vector<Row>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].id != b[i].id)
                return false;
        return true;
    };
    if (sameIds(old, fresh)) {
        int first = -1, last = -1;
        for (size_t i = 0; i < old.size(); ++i) {
            if (old[i].cells != fresh[i].cells) {
                if (first < 0)
                    first = int(i);
                last = int(i);
            }
        }
        // The new cells must be in place before the signal, because views read them in answer to
        // it. Changes in rows 2 and 5 are announced as rows 2 to 5.
        take();
        if (first >= 0 && !columns.empty())
            emit dataChanged(index(first, 0), index(last, int(columns.size()) - 1));
        return;
    }
    // One row more or less, the others unchanged in order and content.
    auto oneApart = [](const std::vector<Row>& longer, const std::vector<Row>& shorter) -> int {
        // Gives the place of the extra row in the longer list, or -1. For 5, 6, 7 against 5, 7 the
        // first loop stops at 1, the rest matches shifted by one, and the result is 1. If the
        // shorter list runs out first, the extra row is the last.
        if (longer.size() != shorter.size() + 1)
            return -1;
        size_t i = 0;
        while (i < shorter.size() && longer[i].id == shorter[i].id && longer[i].cells == shorter[i].cells)
            ++i;
        for (size_t j = i; j < shorter.size(); ++j)
            if (longer[j + 1].id != shorter[j].id || longer[j + 1].cells != shorter[j].cells)
                return -1;
        return int(i);
    };
    if (int at = oneApart(fresh, old); at >= 0) {
        beginInsertRows(QModelIndex(), at, at);
        take();
        endInsertRows();
        return;
    }
    if (int at = oneApart(old, fresh); at >= 0) {
        beginRemoveRows(QModelIndex(), at, at);
        take();
        endRemoveRows();
        return;
    }
    // The same records in another order (a key edited, another index).
    std::vector<std::int64_t> order;
    order.reserve(fresh.size());
    // The pending row is left out, as it has no id and MoveRows keeps it last itself.
    for (size_t i = 0; i + (pendingRow ? 1 : 0) < fresh.size(); ++i)
        order.push_back(fresh[i].id);
    // If the ids are not the same set, MoveRows returns before it runs the callback, so the cells
    // in fresh are still there for the reset below.
    if (MoveRows(order, [&] {
            if (withCells)
                for (size_t i = 0; i < order.size(); ++i)
                    Remember(order[i], std::move(fresh[i].cells));
        })) {
        complete = freshComplete;
        return;
    }
    beginResetModel();
    take();
    endResetModel();
}

bool TDBGridModel::MoveRows(const std::vector<std::int64_t>& order, const std::function<void()>& moving) {
    if (order.size() != ids.size())
        return false;
    // Each row's old place comes from rowOf, whose entries then take their new rows.
    const size_t rows = ids.size() + (pendingRow ? 1 : 0);
    // With ids 5, 7, 9 and the new order 7, 9, 5 this becomes 2, 0, 1.
    std::vector<int> moved(rows, -1); // old row -> new row
    std::vector<int*> place(order.size(), nullptr);
    for (size_t i = 0; i < order.size(); ++i) {
        place[i] = rowOf.Slot(order[i]);
        // An id not known, or one met twice, means this is no mere reordering. Nothing has been
        // written yet, so the model is as it was.
        if (!place[i] || moved[size_t(*place[i])] >= 0)
            return false;
        moved[size_t(*place[i])] = int(i);
    }
    if (pendingRow)
        moved.back() = int(rows) - 1;
    // Rows move whole: the selection keeps one index a row.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal, because views may create persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& idx : before)
        after << index(moved[size_t(idx.row())], idx.column());
    ids = order;
    // The slots were found in the check above, so no second lookup is needed. This relies on no id
    // being added to or taken from rowOf in between.
    for (size_t i = 0; i < order.size(); ++i)
        *place[i] = int(i);
    // Cells are stored before layoutChanged, at which views read the rows again.
    if (moving)
        moving();
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

int TDBGridModel::rowCount(const QModelIndex& parent) const {
    // Counts the rows fetched so far, not the records in the file, so it grows as the view
    // scrolls.
    return parent.isValid() ? 0 : KnownRows() + (pendingRow ? 1 : 0);
}

int TDBGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns.size());
}

QVariant TDBGridModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || idx.row() >= rowCount() || idx.column() >= int(columns.size()))
        return QVariant();
    const TGridColumn& c = columns[size_t(idx.column())];
    switch (role) {
    case Qt::DisplayRole:
        // The mask replaces the display text; the edit role passes this by and gives the field's
        // text.
        if (IsMasked(idx.column()))
            return QString::fromLatin1(SecretMask);
        [[fallthrough]];
    case Qt::EditRole: {
        const Cells& cells = RowCells(idx.row());
        return size_t(idx.column()) < cells.size() ? ToQ(cells[size_t(idx.column())]) : QString();
    }
    case Qt::TextAlignmentRole:
        switch (c.alignment) {
        case TAlignment::taRightJustify:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case TAlignment::taCenter:
            return int(Qt::AlignCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return QVariant();
    }
}

bool TDBGridModel::setData(const QModelIndex& idx, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(idx) & Qt::ItemIsEditable))
        return false;
    // Copied, because moving the table below can bring events that rebuild the columns.
    const std::string fieldName = columns[size_t(idx.column())].fieldName;
    const std::string text = FromQ(value.toString());
    const int row = idx.row();
    // Checked before the table moves, so a refused text neither changes the current record nor
    // starts an edit.
    if (const std::string why = FieldRefusal(ColumnLimits(idx.column()), fieldName, text); !why.empty()) {
        ShowMessage(why);
        return false;
    }
    return Guard([&] {
        // The fields belong to the current record, so the edited row must become current first.
        // For the row already current, the pending one included, this does nothing.
        GotoRow(row);
        TTable* t = Table();
        // An edit or insert already under way goes on.
        if (t->State() == dsBrowse)
            t->Edit();
        TField* f = t->FindField(fieldName);
        // Writing an equal text is skipped. The cached cell is not touched here; the deFieldChange
        // case of Event takes care of it.
        if (f && f->AsString() != text)
            f->SetAsString(text);
    });
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < int(columns.size())) {
        const TGridColumn& c = columns[size_t(section)];
        if (role == Qt::DisplayRole) {
            // The column's own title comes first, then the label of the field in an open table,
            // then the bare field name.
            if (!c.title.empty())
                return ToQ(c.title);
            TTable* t = Table();
            TField* f = t && t->Active() ? t->FindField(c.fieldName) : nullptr;
            return ToQ(f ? f->DisplayLabel() : c.fieldName);
        }
        // A width of 0 means none was given, and the view gets no hint from here.
        if (role == Qt::SizeHintRole && c.width > 0)
            return QSize(c.width, 0);
        return QVariant();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TDBGridModel::SetFieldLimits(std::function<TFieldLimits(const std::string&)> limitsOf) {
    fieldLimits = std::move(limitsOf);
}

TFieldLimits TDBGridModel::ColumnLimits(int column) const {
    // Default limits are the answer wherever no rule applies: no function set, no such column, a
    // closed table, or a boolean or blob field.
    if (!fieldLimits || column < 0 || column >= int(columns.size()))
        return {};
    TTable* t = Table();
    const TField* f = t && t->Active() ? t->FindField(columns[size_t(column)].fieldName) : nullptr;
    if (!f || f->DataType() == ftBoolean || f->IsBlob())
        return {};
    // Asked with the table's own field name, not the way the column writes it.
    return fieldLimits(f->FieldName());
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& idx) const {
    if (!idx.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    TTable* t = Table();
    // Active makes sure that there is a table, so t can be used after it. setData relies on this
    // same test, so a cell shown as not editable can't be written through the model either.
    if (Active() && t->CanModify() && idx.column() < int(columns.size())) {
        const TGridColumn& c = columns[size_t(idx.column())];
        TField* field = t->FindField(c.fieldName);
        if (!c.readOnly && field && !field->ReadOnly())
            f |= Qt::ItemIsEditable;
    }
    return f;
}

} // namespace ecr::ui
