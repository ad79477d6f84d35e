#pragma once
// The record form of one 410 (or 420) PLU: bound boxes with the price and
// stock checks, three lists standing for their columns, and the code box that
// goes to the typed PLU (appending it when it is new).
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/ZentryEdit.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>

#include <array>

namespace ecr {

class TfrmEcrPrgSharp410Plu : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp410Plu(QWidget* owner = nullptr);
    ~TfrmEcrPrgSharp410Plu() override;

    TZentryEdit* edtPLUCode;
    ui::TDBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9,
        *DBEdit10;
    ui::TDBCheckBox *chkLinkPLU, *chkSetPLU, *chkFoodStamp;
    std::array<ui::TDBCheckBox*, 4> chkTaxable{};
    QComboBox *cbxAmtEntry, *cbxSign, *cbxScale;

    void FormActivate() override;
    virtual void tblToUseBeforePost(TDataSet& dataSet);
    // Posts the shown record and goes to the typed code on the primary index,
    // appending a record of that code when there is none.
    virtual void edtPLUCodeExit();
    // "Price 1" (then "Price 2") above 9999.99 is refused and set to 0.
    virtual void Validate();
    // A "Stock Quantity" of 10000 or more either way is refused and set to 0.
    virtual void DBEdit8Exit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListChanged(QComboBox* list, const char* field);
};

} // namespace ecr
