#pragma once
// The record form of one timed sale list of the 3300's PLUs.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/RadioGroup.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>

#include <string>

namespace ecr {

// One sale list: its number, name and period, and its entries (PLU number,
// descriptor, regular and sale price) picked from the model's 3300 PLU table.
// The entries live in grdItems (row 0 the heading) while the form is open and
// are written to "List Items" by OK, Next and Previous. The PLU table is
// searched in the fields of its indexes.
class TfrmEcrPrgSharp3300PLUSale : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp3300PLUSale(QWidget* owner = nullptr);
    ~TfrmEcrPrgSharp3300PLUSale() override;

    ui::TDBEdit *DBEdit1, *DBEdit2;
    QDateEdit *dtpBegin, *dtpEnd;
    QTimeEdit *dtpBeginTime, *dtpEndTime;
    ui::TDBGrid* grdPLU;
    QPushButton *btnAdd, *btnRemove;
    QLineEdit *edtSalePrice, *edtRegPrice;
    QTableWidget* grdItems;
    TRadioGroup* rgpSearchBy;
    QLineEdit* edtSearchValue;
    QPushButton *btnSearch, *btnSearchNext;

    TTable* PluTable() const { return plu_; }

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    void NextButtonClick() override;
    void PrevButtonClick() override;
    void btnAddClick();
    void btnDeleteClick();
    void grdPLUTitleClick(int column);
    void btnSearchClick() { Search(true); }
    void btnSearchNextClick() { Search(false); }

private:
    void WriteList();
    void ShowRegularPrice();
    void Search(bool fromFirst);
    int DataRows() const { return grdItems->rowCount() - 1; }
    std::string Cell(int row, int column) const;
    void SetCell(int row, int column, const std::string& text);

    TTable* plu_ = nullptr; // the model's, not owned
    TDataSource pluSource_;
};

} // namespace ecr
