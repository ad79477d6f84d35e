#pragma once
// The editors of the 450's PLU and UPC/EAN sale lists: a list's number, name
// and dates, its items (code, descriptor, regular and sale price) beside the
// model's item table to pick from, and a search in that table.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/RadioGroup.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>

#include <memory>
#include <string>

namespace ecr {

class TTable;

// What tells the two editors apart.
struct TSharp450SaleFormSpec {
    const char* itemClass;   // the model's item program
    const char* codeField;   // of its table
    const char* codeHeading; // first column of the items
    const char* alreadyListed;
    const char* beginLabel;
    const char* endLabel;
    bool codeAndType; // the search by "UPCEAN Code;Type" takes "code;type"
};

class TfrmEcrPrgSharp450SaleList : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    TfrmEcrPrgSharp450SaleList(QWidget* owner, const TSharp450SaleFormSpec& spec, const char* gridName);
    ~TfrmEcrPrgSharp450SaleList() override;

    ui::TDBEdit *edtListNum, *edtListName;
    QDateEdit *dtpBegin, *dtpEnd;
    QTimeEdit *dtpBeginTime, *dtpEndTime;
    QTableWidget* grdItems;
    ui::TDBGrid* grdActual; // "grdPLU" or "grdUPC"
    QPushButton *btnAdd, *btnRemove, *btnSearch, *btnSearchNext;
    QLineEdit *edtSalePrice, *edtRegPrice, *edtSearchValue;
    TRadioGroup* rgpSearchBy;

    // The model's item table (null without the item program).
    TTable* ItemTable() const { return items_; }

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    void NextButtonClick() override;
    virtual void btnAddClick();
    virtual void btnDeleteClick();
    virtual void btnSearchClick();
    virtual void btnSearchNextClick();
    virtual void grdActualCellClick();

private:
    void StoreList();
    void ShowRegPrice();
    bool RowEmpty(int row) const;
    void SetRow(int row, const std::string& code, const std::string& descriptor, const std::string& reg,
                const std::string& sale);
    // Walks the item table from the current row (or its first) to the first
    // row matching the search; messages as the editors show them.
    void Search(bool fromFirst);
    bool Matches(const std::string& value) const;

    const TSharp450SaleFormSpec& spec_;
    TTable* items_ = nullptr;
    std::unique_ptr<TDataSource> itemSource_;
    std::vector<std::string> searchFields_;
    TFieldLimits saleLimits_; // of the item's price a sale price stands in for
};

class TfrmEcrPrgSharp450PLUSale : public TfrmEcrPrgSharp450SaleList {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450PLUSale(QWidget* owner = nullptr);
};

class TfrmEcrPrgSharp450UPCSale : public TfrmEcrPrgSharp450SaleList {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450UPCSale(QWidget* owner = nullptr);
};

void RegisterSharp450SaleForms();

} // namespace ecr
