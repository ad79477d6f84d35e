#include "platform/ui/DBGrid.h"

#include "platform/base/Ansi.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

namespace ecr::ui {
namespace {

// Offers a column's pick list as an editable combo box; the editor of a
// masked column hides what it holds and what is typed.
class PickListDelegate : public QStyledItemDelegate {
public:
    PickListDelegate(TDBGridModel* model, QObject* parent) : QStyledItemDelegate(parent), model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const auto& columns = model->Columns();
        if (index.column() < int(columns.size()) && !columns[size_t(index.column())].pickList.empty()) {
            auto* combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("PickList"));
            combo->setEditable(true);
            for (const std::string& item : columns[size_t(index.column())].pickList)
                combo->addItem(ToQ(item));
            return combo;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (edit && model->IsMasked(index.column()))
            edit->setEchoMode(QLineEdit::Password);
        if (const TFieldLimits limits = model->ColumnLimits(index.column()); edit && limits.Any())
            edit->setValidator(new TFieldLimitsValidator(limits, edit));
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentText(index.data(Qt::EditRole).toString());
            return;
        }
        // As many characters as the field holds, or the value held if wider
        // (shown whole, refused until corrected).
        const TFieldLimits limits = model->ColumnLimits(index.column());
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && limits.MaxChars() > 0)
            edit->setMaxLength(std::max<int>(limits.MaxChars(), index.data(Qt::EditRole).toString().size()));
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            m->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, m, index);
    }

private:
    TDBGridModel* model;
};

} // namespace

// The column titles as QHeaderView draws them, the selection's marks (a column
// with a selected cell, a column wholly selected, whether its neighbours are)
// worked out from the selection's ranges. QHeaderView asks the selection model
// whether a column is wholly selected, which walks every row through the
// model's flags, for each title it paints and for its neighbours, highlighting
// or not: with every row of a large table selected, each repaint of the titles
// cost a dozen walks of every row. So the titles watch the grid's selection and
// keep a selection model of their own that stays empty: Qt finds nothing to ask.
class TGridTitles : public QHeaderView {
public:
    explicit TGridTitles(QWidget* grid) : QHeaderView(Qt::Horizontal, grid) {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    // The grid took another selection model (and set it on its titles too).
    void Watch(QItemSelectionModel* selection) {
        if (watched)
            disconnect(watched, nullptr, this, nullptr);
        watched = selection;
        if (!model())
            return;
        if (!empty || empty->model() != model()) {
            delete empty;
            empty = new QItemSelectionModel(model(), this);
        }
        setSelectionModel(empty);
        if (watched) {
            const auto repaint = [this] { viewport()->update(); };
            connect(watched, &QItemSelectionModel::selectionChanged, this, repaint);
            connect(watched, &QItemSelectionModel::currentChanged, this, repaint);
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        painting = true;
        marksKnown = false;
        QHeaderView::paintEvent(event);
        painting = false;
    }

    void initStyleOptionForIndex(QStyleOptionHeader* option, int logical) const override {
        QHeaderView::initStyleOptionForIndex(option, logical);
        if (!watched || !watched->hasSelection())
            return;
        if (!painting || !marksKnown) {
            marks = Marks();
            marksKnown = painting;
        }
        const auto whole = [this](int c) {
            return c >= 0 && c < int(marks.whole.size()) && marks.whole[size_t(c)];
        };
        const int visual = visualIndex(logical);
        const bool previous = whole(logicalIndex(visual - 1));
        const bool next = whole(logicalIndex(visual + 1));
        option->selectedPosition = previous && next ? QStyleOptionHeader::NextAndPreviousAreSelected
                                   : previous       ? QStyleOptionHeader::PreviousIsSelected
                                   : next           ? QStyleOptionHeader::NextIsSelected
                                                    : QStyleOptionHeader::NotAdjacent;
        // A pressed title (sunken already, nothing being selected here) stays so.
        if (sectionsClickable() && highlightSections() && !(option->state & QStyle::State_Sunken)) {
            if (logical >= 0 && logical < int(marks.any.size()) && marks.any[size_t(logical)])
                option->state |= QStyle::State_On;
            if (whole(logical))
                option->state |= QStyle::State_Sunken;
        }
    }

private:
    struct TMarks {
        std::vector<char> any, whole;
    };

    // One sweep of the ranges by their first row for each column.
    TMarks Marks() const {
        TMarks m;
        const int columns = count();
        m.any.assign(size_t(columns), 0);
        m.whole.assign(size_t(columns), 0);
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        std::vector<QItemSelectionRange> ranges;
        for (const QItemSelectionRange& r : watched->selection())
            if (r.isValid() && r.parent() == rootIndex())
                ranges.push_back(r);
        std::sort(
            ranges.begin(), ranges.end(),
            [](const QItemSelectionRange& a, const QItemSelectionRange& b) { return a.top() < b.top(); });
        for (int c = 0; c < columns; ++c) {
            int covered = -1; // the rows from the first to this one are selected
            for (const QItemSelectionRange& r : ranges) {
                if (r.left() > c || r.right() < c)
                    continue;
                m.any[size_t(c)] = 1;
                if (r.top() > covered + 1)
                    break; // a row left out
                covered = std::max(covered, r.bottom());
            }
            m.whole[size_t(c)] = rows > 0 && covered >= rows - 1;
        }
        return m;
    }

    QPointer<QItemSelectionModel> watched;
    QItemSelectionModel* empty = nullptr;
    bool painting = false;
    mutable bool marksKnown = false;
    mutable TMarks marks;
};

TDBGrid::TDBGrid(QWidget* parent)
    : QTableView(parent), gridModel(new TDBGridModel(this)), titles(new TGridTitles(this)) {
    setHorizontalHeader(titles);
    setModel(gridModel);
    setItemDelegate(new PickListDelegate(gridModel, this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ConnectGuarded(horizontalHeader(), &QHeaderView::sectionClicked, this,
                   [this](int section) { emit TitleClick(section); });
    connect(gridModel, &TDBGridModel::CurrentRowChanged, this, &TDBGrid::FollowTable);
    connect(gridModel, &QAbstractItemModel::modelReset, this, [this] {
        ApplyWidths();
        FollowTable(gridModel->CurrentRow());
    });
    connect(gridModel, &QAbstractItemModel::layoutChanged, this,
            [this] { FollowTable(gridModel->CurrentRow()); });
}

void TDBGrid::setSelectionModel(QItemSelectionModel* selectionModel) {
    QTableView::setSelectionModel(selectionModel);
    titles->Watch(selectionModel);
}

void TDBGrid::SetDataSource(TDataSource* dataSource) {
    gridModel->SetDataSource(dataSource);
    Guard([this] { gridModel->RestoreDefaultColumns(); });
}

void TDBGrid::SetColumns(std::vector<TGridColumn> columns) {
    Guard([&] { gridModel->SetColumns(std::move(columns)); });
}

void TDBGrid::ApplyWidths() {
    const auto& columns = gridModel->Columns();
    TTable* table = nullptr;
    if (DataSource())
        table = dynamic_cast<TTable*>(DataSource()->DataSet());
    const int charWidth = fontMetrics().averageCharWidth();
    // The current column's title is drawn bold: each title gets room for that.
    QFont headFont = horizontalHeader()->font();
    headFont.setBold(true);
    const QFontMetrics headFm(headFont);
    const int headMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 4;
    // The rows already read (the first window) stand for the content.
    const int rows = std::min(gridModel->rowCount(), kWidthRows);
    for (int c = 0; c < int(columns.size()); ++c) {
        const TGridColumn& col = columns[size_t(c)];
        int width = col.width;
        if (width <= 0) {
            TField* f = table && table->Active() ? table->FindField(col.fieldName) : nullptr;
            const int chars = f ? std::max<int>(f->DisplayWidth(), int(f->DisplayLabel().size())) : 10;
            width = std::min(chars, 64) * charWidth + 8;
        }
        // A width the layout gives grows to the column's title and its values in this font.
        width =
            std::max(width, headFm.horizontalAdvance(gridModel->headerData(c, Qt::Horizontal).toString()) +
                                headMargin);
        for (int r = 0; r < rows; ++r)
            width = std::max(width,
                             fontMetrics().horizontalAdvance(gridModel->index(r, c).data().toString()) + 10);
        setColumnWidth(c, std::min(width, kMaxColumnWidth));
    }
}

int TDBGrid::SelectedIndex() const {
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

void TDBGrid::SetSelectedIndex(int column) {
    int row = gridModel->CurrentRow();
    if (row < 0 || column < 0 || column >= gridModel->columnCount())
        return;
    following = true;
    setCurrentIndex(gridModel->index(row, column));
    following = false;
}

void TDBGrid::FollowTable(int row) {
    following = true;
    if (row < 0) {
        setCurrentIndex(QModelIndex());
    } else {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        if (column < gridModel->columnCount())
            setCurrentIndex(gridModel->index(row, column));
    }
    following = false;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (following || !current.isValid() || current.row() == gridModel->CurrentRow())
        return;
    if (!Guard([&] { gridModel->GotoRow(current.row()); }))
        QMetaObject::invokeMethod(
            this, [this] { FollowTable(gridModel->CurrentRow()); }, Qt::QueuedConnection);
}

} // namespace ecr::ui
