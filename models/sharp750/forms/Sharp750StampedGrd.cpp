/*
 * Writes the change stamps of new and posted rows and keeps the three stamp columns read-only
 * through a deferred column update. Activating the form hooks the table's BeforePost and asks for
 * the lock; a new record is stamped around the base defaults, and each post refreshes
 * "DtModified". Column changes pass through Mark, which only notes the wish and lets the event
 * loop apply it.
 */
#include "models/sharp750/forms/Sharp750StampedGrd.h"

#include "platform/base/DateTime.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <QTimer>

#include <utility>
#include <vector>

namespace ecr {

// The order decides who wins: `defaults` may replace "DtModified", but whatever it puts in
// "DtDeleted" or "DtAdded" is overwritten afterwards.
void StampSharpNewRow(TDataSet& row, const std::function<void(TDataSet&)>& defaults) {
    row.FieldByName("DtModified").SetAsDateTime(Now());
    defaults(row);
    row.FieldByName("DtDeleted").SetAsDateTime(0);
    row.FieldByName("DtAdded").SetAsDateTime(Now());
}

// ---- stamp columns ---------------------------------------------------------

TSharp750StampColumns::TSharp750StampColumns(ui::TDBGrid& grid, int firstColumn)
    : grid_(grid), firstColumn_(firstColumn) {}

bool TSharp750StampColumns::ReadOnly() const {
    const auto& columns = grid_.Columns();
    if (static_cast<int>(columns.size()) < firstColumn_ + kCount)
        return false;
    for (int i = firstColumn_; i < firstColumn_ + kCount; ++i)
        if (!columns[static_cast<size_t>(i)].readOnly)
            return false;
    return true;
}

void TSharp750StampColumns::Mark(bool readOnly) {
    wantReadOnly_ = readOnly;
    // With the grid as context, the call is dropped if the grid is destroyed first. The lambda
    // reads wantReadOnly_ when it runs, so of several marks in one pass the last one counts.
    QTimer::singleShot(0, &grid_, [this] {
        std::vector<ui::TGridColumn> columns = grid_.Columns();
        if (static_cast<int>(columns.size()) < firstColumn_ + kCount || ReadOnly() == wantReadOnly_)
            return;
        for (int i = firstColumn_; i < firstColumn_ + kCount; ++i)
            columns[static_cast<size_t>(i)].readOnly = wantReadOnly_;
        grid_.SetColumns(std::move(columns));
    });
}

// ---- stamped grid ----------------------------------------------------------

TSharp750StampedGrd::TSharp750StampedGrd(QWidget* owner, const char* objectName, int firstStampColumn,
                                         bool unlockOnPost)
    : TFrmEcrPrgMntGrd(owner), stamps_(*DBGrid1, firstStampColumn), unlockOnPost_(unlockOnPost) {
    setObjectName(objectName);
}

TSharp750StampedGrd::~TSharp750StampedGrd() {
    // The handler captures `this`, so it must not stay on the table once the form is gone.
    if (tblToUse)
        tblToUse->BeforePost = nullptr;
}

void TSharp750StampedGrd::FormActivate() {
    TFrmEcrPrgMntGrd::FormActivate();
    if (!tblToUse)
        return;
    tblToUse->BeforePost = [this](TDataSet& ds) { tblToUseBeforePost(ds); };
    stamps_.Mark(true);
}

void TSharp750StampedGrd::tblToUseNewRecord(TDataSet& dataSet) {
    StampSharpNewRow(dataSet, [this](TDataSet& row) { TFrmEcrPrgMntGrd::tblToUseNewRecord(row); });
    stamps_.Mark(true);
}

void TSharp750StampedGrd::tblToUseBeforePost(TDataSet& dataSet) {
    if (unlockOnPost_)
        stamps_.Mark(false);
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
}

} // namespace ecr
