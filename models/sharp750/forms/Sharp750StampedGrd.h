#pragma once
// The change stamps of the 750 family's grids: "DtModified", "DtDeleted" and
// "DtAdded", which the operator cannot type into and the grid writes itself.
#include "core/forms/EcrPrgMntGrd.h"

#include <functional>

namespace ecr {

class TDataSet;

// A new row's stamps: "DtModified" now, then `defaults`, then "DtDeleted" 0
// and "DtAdded" now.
void StampSharpNewRow(TDataSet& row, const std::function<void(TDataSet&)>& defaults);

// The read-only mark of a grid's three stamp columns from `firstColumn`. A
// mark follows once the event loop has run, never inside a post or a new
// record; it changes the columns' marks only, not the rows the grid knows.
class TSharp750StampColumns {
public:
    static constexpr int kCount = 3;

    TSharp750StampColumns(ui::TDBGrid& grid, int firstColumn);

    // Whether the operator can type into the stamp columns now.
    bool ReadOnly() const;
    void Mark(bool readOnly);

private:
    ui::TDBGrid& grid_;
    int firstColumn_;
    bool wantReadOnly_ = true;
};

// A grid whose change stamps (three columns from `firstStampColumn`) cannot be
// typed into: every post stamps "DtModified", a new row also "DtAdded" (and
// "DtDeleted" 0). With `unlockOnPost` the stamp columns stay editable after a
// post until the form is activated again.
class TSharp750StampedGrd : public TFrmEcrPrgMntGrd {
    Q_OBJECT
public:
    static constexpr int kStampColumns = TSharp750StampColumns::kCount;

    TSharp750StampedGrd(QWidget* owner, const char* objectName, int firstStampColumn, bool unlockOnPost);
    ~TSharp750StampedGrd() override;

    void FormActivate() override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    virtual void tblToUseBeforePost(TDataSet& dataSet);

    // Whether the operator can type into the stamp columns now (the mark
    // follows once the event loop has run: the grid is not rebuilt inside a post).
    bool StampColumnsReadOnly() const { return stamps_.ReadOnly(); }

private:
    TSharp750StampColumns stamps_;
    bool unlockOnPost_;
};

} // namespace ecr
