#pragma once
// The record forms of the 450 PLU and UPC/EAN tables. The code edit goes to
// the item of that code or makes a new one (named from its code); the lists
// show and store their fields as item indexes (Sign and Record Delete: 0
// false, 1 true).
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/ZentryEdit.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>

#include <vector>

namespace ecr {

// A list of an item form and the field it stands for.
struct TSharp450ItemList {
    QComboBox* box;
    const char* field;
    bool logical;
};

class TfrmEcrPrgSharp450ItemForm : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    TfrmEcrPrgSharp450ItemForm(QWidget* owner, const char* codeField, const char* prefix);
    ~TfrmEcrPrgSharp450ItemForm() override;

    std::vector<ui::TDBEdit*> Edits;
    std::vector<ui::TDBCheckBox*> CheckBoxes;
    TZentryEdit* edtCode = nullptr; // "edtPLUCode" or "edtUPCEANCode"

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    virtual void dtsToUseDataChange();
    // Posts (code above 0) or cancels the row in hand, then goes to the item of
    // the typed code, or adds it.
    virtual void edtCodeExit();

protected:
    QComboBox* AddList(const char* name, const char* label, const char* field, bool logical,
                       std::initializer_list<const char*> items, int y);
    void AddCheck(const char* name, const char* caption, const char* field, int x, int y);
    // Stores the lists into their fields.
    void StoreLists();
    std::vector<TSharp450ItemList> lists_;
    const char* codeField_;
    const char* prefix_;
};

class TfrmEcrPrgSharp450PLU : public TfrmEcrPrgSharp450ItemForm {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450PLU(QWidget* owner = nullptr);
    QComboBox *cbxAmtEntry, *cbxSign, *cbxScale;
    TZentryEdit* edtPLUCode;

    void tblToUseNewRecord(TDataSet& dataSet) override;
    // The lists, "DtModified" now, then the base's OK.
    void btnOKClick(QObject* sender) override;
};

class TfrmEcrPrgSharp450UPCEAN : public TfrmEcrPrgSharp450ItemForm {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450UPCEAN(QWidget* owner = nullptr);
    QComboBox *cbxEAN, *cbxRecDel, *cbxSign, *cbxScale, *cbxPriceShift;
    TZentryEdit* edtUPCEANCode;
};

void RegisterSharp450ItemForms();

} // namespace ecr
