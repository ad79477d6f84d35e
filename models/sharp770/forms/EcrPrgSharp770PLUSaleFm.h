#pragma once
// The record form of one timed sale list of the 770's PLUs.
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

// "PLU Sale List": a list's number, name and period, and its items (PLU
// number, descriptor, regular and sale price) picked from the model's 770 PLU
// table. The items live in grdItems (row 0 the heading) while the form is open
// and go to "List Items" on OK and on Next.
class TfrmEcrPrgSharp770PLUSale : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp770PLUSale(QWidget* owner = nullptr);
    ~TfrmEcrPrgSharp770PLUSale() override;

    ui::TDBEdit *edtListNum, *edtListName;
    QDateEdit *dtpBegin, *dtpEnd;
    QTimeEdit *dtpBeginTime, *dtpEndTime;
    ui::TDBGrid* grdPLU;
    QPushButton *btnAdd, *btnRemove;
    QLineEdit *edtSalePrice, *edtRegPrice;
    QTableWidget* grdItems;
    TRadioGroup* rgpSearchBy;
    QLineEdit* edtSearchValue;
    QPushButton *btnSearch, *btnSearchNext;

    // The PLU table shown in grdPLU (null before activation or without one).
    TTable* PluTable() const { return plu_; }

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    void NextButtonClick() override;
    virtual void btnAddClick();
    virtual void btnDeleteClick();
    virtual void grdPLUCellClick();
    virtual void grdPLUTitleClick(int column);
    virtual void btnSearchClick();
    virtual void btnSearchNextClick();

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
