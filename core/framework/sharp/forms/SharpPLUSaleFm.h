#pragma once
// The record form of one timed sale list of a Sharp model's PLUs.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/RadioGroup.h"
#include "platform/base/FieldLimits.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>

#include <string>
#include <vector>

namespace ecr {

// What differs between the models' sale-list forms.
struct TSharpPluSaleLook {
    std::vector<std::string> pluClasses; // the PLU tables to list, the first the model has
    std::string codeField = "PLU Code";
    std::string nameField = "Descriptor";
    std::string priceField = "Price";
    // "Search By": these fields, or (empty) the key fields of each index of the PLU table.
    std::vector<std::string> searchFields;
    // objectName of the date pickers: "%1" is "Begin" or "End".
    const char* datePickerName = "dtp%1";
    // objectNames of the list's number and name edits.
    const char* listNumName = "edtListNum";
    const char* listNameName = "edtListName";
    int top = 50;            // of the first row of controls
    int searchByHeight = 60; // of rgpSearchBy
    // "List Items" ends every value with CR LF (else CR LF only separates them).
    bool itemsLineEnded = false;
};

// One sale list: its number, name and period, and its entries (PLU number,
// descriptor, regular and sale price) picked from the model's PLU table. The
// entries live in grdItems (row 0 the heading) while the form is open and are
// written to "List Items" on OK (which Next and Previous click first).
class TFrmEcrPrgSharpPLUSale : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    TFrmEcrPrgSharpPLUSale(QWidget* owner, TSharpPluSaleLook look);
    ~TFrmEcrPrgSharpPLUSale() override;

    ui::TDBEdit *edtListNum, *edtListName;
    QDateEdit *dtpBeginDate, *dtpEndDate;
    QTimeEdit *dtpBeginTime, *dtpEndTime;
    ui::TDBGrid* grdPLU;
    QPushButton *btnAdd, *btnRemove;
    QLineEdit *edtSalePrice, *edtRegPrice;
    QTableWidget* grdItems;
    TRadioGroup* rgpSearchBy;
    QLineEdit* edtSearchValue;
    QPushButton *btnSearch, *btnSearchNext;

    // The PLU table shown in grdPLU (null before activation).
    TTable* PluTable() const { return plu_; }

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    virtual void btnAddClick();
    virtual void btnDeleteClick();
    virtual void grdPLUCellClick();
    virtual void grdPLUTitleClick(int column);
    virtual void btnSearchClick();
    virtual void btnSearchNextClick();

protected:
    // The lines of a "List Items" value as the model reads them (line 0 the count).
    virtual std::vector<std::string> ListLines(const std::string& items) const = 0;
    // A price as the list holds it: "$" and two decimals.
    virtual std::string PriceText(double amount) const;
    // The typed sale price kept to four decimals (halves away from zero in the base).
    virtual double RoundedSalePrice(double typed) const;
    // The PLU row just added to the list (current in PluTable()); nothing in the base.
    virtual void PluAdded(TTable& plu);

private:
    void WriteList();
    void FillSearchBy();
    void ShowRegularPrice();
    void Search(bool fromFirst);
    int DataRows() const { return grdItems->rowCount() - 1; }
    std::string Cell(int row, int column) const;
    void SetCell(int row, int column, const std::string& text);

    TSharpPluSaleLook look_;
    TTable* plu_ = nullptr; // the model's, not owned
    TDataSource pluSource_;
    std::vector<std::string> searchFields_; // the fields of each "Search By" item
    TFieldLimits saleLimits_;               // of the PLU price a sale price stands in for
};

} // namespace ecr
