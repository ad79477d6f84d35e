#include "platform/ui/DBGridModel.h"

#include "platform/base/Ansi.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSubscription.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QSize>

#include <algorithm>
#include <unordered_map>

namespace ecr::ui {

TDBGridModel::TDBGridModel(QObject *parent) : QAbstractTableModel(parent) {}

TDBGridModel::~TDBGridModel() {
    EndSubscription(source, subscription);
}

void TDBGridModel::SetDataSource(TDataSource *dataSource) {
    if (dataSource == source)
        return;
    MoveSubscription(source, subscription, dataSource,
                     [this](TDataEvent e, TField *f) { Guard([&] { Event(e, f); }); });
    Guard([this] { Reload(); });
}

void TDBGridModel::SetColumns(std::vector<TGridColumn> cols) {
    beginResetModel();
    custom = !cols.empty();
    columns = std::move(cols);
    if (!custom)
        DefaultColumns();
    FillRows();
    endResetModel();
    NoteCurrent();
}

void TDBGridModel::SetPickList(int column, std::vector<std::string> items) {
    if (column >= 0 && column < int(columns.size()))
        columns[size_t(column)].pickList = std::move(items);
}

void TDBGridModel::SetSecretFields(std::vector<std::string> fieldNames) {
    secretFields = std::move(fieldNames);
    if (!rows.empty() && !columns.empty())
        emit dataChanged(index(0, 0), index(int(rows.size()) - 1, int(columns.size()) - 1));
}

bool TDBGridModel::IsMasked(int column) const {
    if (column < 0 || column >= int(columns.size()))
        return false;
    const std::string &name = columns[size_t(column)].fieldName;
    return std::any_of(secretFields.begin(), secretFields.end(),
                       [&](const std::string &f) { return SameText(f, name); });
}

TTable *TDBGridModel::Table() const {
    return source ? dynamic_cast<TTable *>(source->DataSet()) : nullptr;
}

bool TDBGridModel::Active() const {
    TTable *t = Table();
    return t && source->Enabled() && t->Active();
}

bool TDBGridModel::Inserting() const {
    return Active() && Table()->State() == dsInsert;
}

void TDBGridModel::DefaultColumns() {
    columns.clear();
    TTable *t = Table();
    if (!t || !t->Active())
        return;
    for (int i = 0; i < t->FieldCount(); ++i) {
        TField &f = t->Fields(i);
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
    TTable *t = Table();
    size_t c = 0;
    for (int i = 0; i < t->FieldCount(); ++i) {
        TField &f = t->Fields(i);
        if (!f.Visible())
            continue;
        if (c >= columns.size() || columns[c].fieldName != f.FieldName())
            return false;
        ++c;
    }
    return c == columns.size();
}

void TDBGridModel::OpenReader() {
    TTable *t = Table();
    reader = std::make_unique<TTable>();
    reader->SetDatabaseName(t->DatabaseName());
    reader->SetTableName(t->TableName());
    if (!t->IndexName().empty())
        reader->SetIndexName(t->IndexName());
    else if (!t->IndexFieldNames().empty())
        reader->SetIndexFieldNames(t->IndexFieldNames());
    reader->SetReadOnly(true);
    reader->Open();
}

std::vector<TDBGridModel::Row> TDBGridModel::ReadRows() {
    std::vector<Row> result;
    TTable *t = Table();
    if (!reader || !t)
        return result;
    // Follow the grid table's order.
    if (reader->IndexName() != t->IndexName() || reader->IndexFieldNames() != t->IndexFieldNames()) {
        if (!t->IndexName().empty())
            reader->SetIndexName(t->IndexName());
        else
            reader->SetIndexFieldNames(t->IndexFieldNames());
    }
    // A detail table shows the master's records only: range the reader on the
    // master's values itself, whatever order the table and the reader hear of
    // the master's move in.
    if (TDataSource *ms = t->MasterSource(); ms && !t->MasterFields().empty()) {
        std::vector<TVariant> values;
        TDataSet *master = ms->DataSet();
        const bool hasRecord =
            master && master->Active() && (!(master->Bof() && master->Eof()) || master->State() == dsInsert);
        const std::string names = t->MasterFields() + ";";
        for (size_t start = 0, semi; (semi = names.find(';', start)) != std::string::npos; start = semi + 1) {
            const std::string name = names.substr(start, semi - start);
            if (!name.empty())
                values.push_back(hasRecord ? master->FieldByName(name).AsVariant() : TVariant());
        }
        reader->SetRange(values, values);
    } else if (reader->HasRange()) {
        reader->CancelRange();
    }
    std::vector<TField *> fields;
    reader->First();
    for (const TGridColumn &c : columns)
        fields.push_back(reader->FindField(c.fieldName));
    for (; !reader->Eof(); reader->Next()) {
        Row r;
        r.id = reader->GetBookmark().id;
        r.cells.reserve(fields.size());
        for (TField *f : fields)
            r.cells.push_back(f ? f->AsString() : std::string());
        result.push_back(std::move(r));
    }
    return result;
}

std::vector<std::string> TDBGridModel::CurrentCells() const {
    std::vector<std::string> cells;
    TTable *t = Table();
    for (const TGridColumn &c : columns) {
        TField *f = t ? t->FindField(c.fieldName) : nullptr;
        cells.push_back(f ? f->AsString() : std::string());
    }
    return cells;
}

std::int64_t TDBGridModel::CurrentId() const {
    TTable *t = Table();
    if (!t || !Active() || t->State() == dsInsert)
        return 0;
    return t->GetBookmark().id;
}

int TDBGridModel::CurrentRow() const {
    if (!Active() || rows.empty())
        return -1;
    if (Inserting())
        return pendingRow ? int(rows.size()) - 1 : -1;
    const std::int64_t id = CurrentId();
    const int real = int(rows.size()) - (pendingRow ? 1 : 0);
    for (int i = 0; i < real; ++i)
        if (rows[size_t(i)].id == id)
            return i;
    return -1;
}

void TDBGridModel::NoteCurrent() {
    const int row = CurrentRow();
    if (row != lastCurrent) {
        lastCurrent = row;
        emit CurrentRowChanged(row);
    }
}

void TDBGridModel::GotoRow(int row) {
    TTable *t = Table();
    if (!Active() || row < 0 || row >= int(rows.size()) || row == CurrentRow())
        return;
    if (pendingRow && row == int(rows.size()) - 1)
        return;
    TBookmark b;
    b.id = rows[size_t(row)].id;
    b.valid = true;
    t->GotoBookmark(b);
}

void TDBGridModel::Reload() {
    beginResetModel();
    reader.reset();
    if (!custom)
        DefaultColumns();
    FillRows();
    endResetModel();
    NoteCurrent();
}

// Inside a model reset: all rows afresh, and the record being inserted last.
void TDBGridModel::FillRows() {
    rows.clear();
    pendingRow = false;
    if (!Active())
        return;
    if (!reader)
        OpenReader();
    rows = ReadRows();
    if (Inserting()) {
        rows.push_back({0, CurrentCells()});
        pendingRow = true;
    }
}

void TDBGridModel::Event(TDataEvent event, TField *field) {
    switch (event) {
    case deDataSetChange: {
        TTable *t = Table();
        const bool active = Active();
        const bool sameTable = reader && t && reader->TableName() == t->TableName() &&
                               reader->DatabaseName() == t->DatabaseName();
        if (!active) {
            reader.reset();
            if (!rows.empty() || !columns.empty() || pendingRow) {
                beginResetModel();
                rows.clear();
                pendingRow = false;
                if (!custom)
                    columns.clear();
                endResetModel();
            }
        } else if (!sameTable || (!custom && !DefaultColumnsCurrent())) {
            Reload();
            return;
        } else {
            std::vector<Row> fresh = ReadRows();
            if (pendingRow)
                fresh.push_back({0, CurrentCells()});
            SyncRows(std::move(fresh));
        }
        break;
    }
    case deDataSetScroll:
        break;
    case deRecordChange:
        RefreshCurrent();
        break;
    case deFieldChange: {
        const int row = CurrentRow();
        if (row < 0 || !field)
            break;
        int first = -1, last = -1;
        for (int c = 0; c < int(columns.size()); ++c) {
            if (SameText(columns[size_t(c)].fieldName, field->FieldName())) {
                rows[size_t(row)].cells[size_t(c)] = field->AsString();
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
    case deUpdateRecord:
        break;
    }
    NoteCurrent();
}

void TDBGridModel::UpdatePending() {
    const bool inserting = Inserting();
    if (inserting && !pendingRow) {
        const int at = int(rows.size());
        beginInsertRows(QModelIndex(), at, at);
        rows.push_back({0, CurrentCells()});
        pendingRow = true;
        endInsertRows();
    } else if (!inserting && pendingRow) {
        const int at = int(rows.size()) - 1;
        beginRemoveRows(QModelIndex(), at, at);
        rows.pop_back();
        pendingRow = false;
        endRemoveRows();
    }
}

void TDBGridModel::RefreshCurrent() {
    const int row = CurrentRow();
    if (row < 0 || columns.empty())
        return;
    std::vector<std::string> cells = CurrentCells();
    if (cells == rows[size_t(row)].cells)
        return;
    rows[size_t(row)].cells = std::move(cells);
    emit dataChanged(index(row, 0), index(row, int(columns.size()) - 1));
}

// Turns the difference between the rows shown and the rows read into one
// notification: changed cells, one row inserted, one row removed, rows that
// changed places, or else a reset.
void TDBGridModel::SyncRows(std::vector<Row> fresh) {
    auto sameIds = [](const std::vector<Row> &a, const std::vector<Row> &b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].id != b[i].id)
                return false;
        return true;
    };
    if (sameIds(rows, fresh)) {
        int first = -1, last = -1;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].cells != fresh[i].cells) {
                if (first < 0)
                    first = int(i);
                last = int(i);
            }
        }
        rows = std::move(fresh);
        if (first >= 0 && !columns.empty())
            emit dataChanged(index(first, 0), index(last, int(columns.size()) - 1));
        return;
    }
    // One row more or less, the others unchanged in order and content.
    auto oneApart = [](const std::vector<Row> &longer, const std::vector<Row> &shorter) -> int {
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
    if (int at = oneApart(fresh, rows); at >= 0) {
        beginInsertRows(QModelIndex(), at, at);
        rows = std::move(fresh);
        endInsertRows();
        return;
    }
    if (int at = oneApart(rows, fresh); at >= 0) {
        beginRemoveRows(QModelIndex(), at, at);
        rows = std::move(fresh);
        endRemoveRows();
        return;
    }
    // The same records in another order (a key edited, another index).
    std::unordered_map<std::int64_t, int> newRow;
    for (size_t i = 0; i < fresh.size(); ++i)
        newRow[fresh[i].id] = int(i);
    bool sameSet = fresh.size() == rows.size() && newRow.size() == fresh.size();
    for (size_t i = 0; sameSet && i < rows.size(); ++i)
        sameSet = newRow.count(rows[i].id) == 1;
    if (sameSet) {
        emit layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        for (const QModelIndex &idx : before)
            after << index(newRow[rows[size_t(idx.row())].id], idx.column());
        rows = std::move(fresh);
        changePersistentIndexList(before, after);
        emit layoutChanged();
        return;
    }
    beginResetModel();
    rows = std::move(fresh);
    endResetModel();
}

int TDBGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows.size());
}

int TDBGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(columns.size());
}

QVariant TDBGridModel::data(const QModelIndex &idx, int role) const {
    if (!idx.isValid() || idx.row() >= int(rows.size()) || idx.column() >= int(columns.size()))
        return QVariant();
    const TGridColumn &c = columns[size_t(idx.column())];
    switch (role) {
    case Qt::DisplayRole:
        if (IsMasked(idx.column()))
            return QString::fromLatin1(SecretMask);
        return ToQ(rows[size_t(idx.row())].cells[size_t(idx.column())]);
    case Qt::EditRole:
        return ToQ(rows[size_t(idx.row())].cells[size_t(idx.column())]);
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

bool TDBGridModel::setData(const QModelIndex &idx, const QVariant &value, int role) {
    if (role != Qt::EditRole || !(flags(idx) & Qt::ItemIsEditable))
        return false;
    const std::string fieldName = columns[size_t(idx.column())].fieldName;
    const std::string text = FromQ(value.toString());
    const int row = idx.row();
    return Guard([&] {
        GotoRow(row);
        TTable *t = Table();
        if (t->State() == dsBrowse)
            t->Edit();
        TField *f = t->FindField(fieldName);
        if (f && f->AsString() != text)
            f->SetAsString(text);
    });
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < int(columns.size())) {
        const TGridColumn &c = columns[size_t(section)];
        if (role == Qt::DisplayRole) {
            if (!c.title.empty())
                return ToQ(c.title);
            TTable *t = Table();
            TField *f = t && t->Active() ? t->FindField(c.fieldName) : nullptr;
            return ToQ(f ? f->DisplayLabel() : c.fieldName);
        }
        if (role == Qt::SizeHintRole && c.width > 0)
            return QSize(c.width, 0);
        return QVariant();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex &idx) const {
    if (!idx.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    TTable *t = Table();
    if (Active() && t->CanModify() && idx.column() < int(columns.size())) {
        const TGridColumn &c = columns[size_t(idx.column())];
        TField *field = t->FindField(c.fieldName);
        if (!c.readOnly && field && !field->ReadOnly())
            f |= Qt::ItemIsEditable;
    }
    return f;
}

} // namespace ecr::ui
