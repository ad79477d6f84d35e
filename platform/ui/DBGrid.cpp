#include "platform/ui/DBGrid.h"

#include "platform/base/Ansi.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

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

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), gridModel(new TDBGridModel(this)) {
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
