#pragma once
// The record forms of the 750's PLU list tables: condiment, linked PLU, set
// PLU, mix-and-match and PLU menu. Each edit is bound to one field of the
// caller's table; the lists lie in columns of labelled edits.
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/DBControls.h"

#include <QLabel>

#include <vector>

namespace ecr {

// OK closes up the PLU list: the non-zero PLUs move to "PLU 01" onward in
// their order, each move posted, and a message tells that a gap was closed.
class TFrmEcrPrgSharp750CondTbl : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750CondTbl(QWidget* owner = nullptr);
    ui::TDBEdit *edtCondTblNum, *edtNextTblNum;
    std::vector<ui::TDBEdit*> edtPLU; // edtPLU01 .. edtPLU51

    void btnOKClick(QObject* sender) override;
};

class TFrmEcrPrgSharp750LnkPLUTbl : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750LnkPLUTbl(QWidget* owner = nullptr);
    ui::TDBEdit* edtLinkTblNum;
    std::vector<ui::TDBEdit*> edtLinkedPLU; // edtLinkedPLU01 .. edtLinkedPLU05
};

class TFrmEcrPrgSharp750SetPluTbl : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750SetPluTbl(QWidget* owner = nullptr);
    ui::TDBEdit* edtTableNumber;
    std::vector<ui::TDBEdit*> edtTiedPLU; // edtTiedPLU01 .. edtTiedPLU25
};

class TFrmEcrPrgSharp750MixandMtchTbl : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750MixandMtchTbl(QWidget* owner = nullptr);
    ui::TDBEdit *edtTableNumber, *edtBaseQty, *edtPrice;
};

class TFrmEcrPrgSharpPLUMenuFm : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharpPLUMenuFm(QWidget* owner = nullptr);
    ui::TDBEdit *edtMenuNumber, *edtMenuTitle;
    std::vector<ui::TDBEdit*> edtPLU; // edtPLU01 .. edtPLU30
};

} // namespace ecr
