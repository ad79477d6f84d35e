#pragma once
// The 600's PLU and Dynamic UPC grid (typed search, item-code verification,
// filling blanks, listing export) and the sale-list forms of both.
#include "core/framework/sharp/forms/SharpPLUSaleFm.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "models/sharp600/forms/Sharp600RecordForm.h"

#include <QComboBox>

#include <functional>

namespace ecr {

class TfrmEcrPrgSharp600PluGrd : public TFrmEcrPrgSharpPluGrd {
    Q_OBJECT
public:
    static constexpr const char* kTypes[] = {"PLU", "EAN_13", "EAN_8", "UPC_A", "UPC_E"};
    explicit TfrmEcrPrgSharp600PluGrd(QWidget* owner = nullptr);

    QComboBox* cbxType;

    void FormActivate() override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    void btnCopyClick() override;
    void btnSearchClick() override;
    // Item codes by type (range, duplicates) in "PLU Num" order, then blank fields.
    void btnVerifyClick() override;
    void btnFillBlanksClick() override;

    // The highest "PLU Num" + 1 of its type, i.e. the first number out of range; 0 for an unknown type.
    static double TypeLimit(const std::string& type);
    // "PL" and the number zero-filled to five digits, cut to seven characters.
    static std::string DefaultText(const TField& pluNum);

protected:
    std::string VerifyRecord(TDataSet& record) override;
    bool FillRecord(TDataSet& record, int position) override;
    std::string VerifiedMessage() const override { return "All fields are verified."; }
    std::string FilledMessage() const override { return "Fill Blanks operation complete."; }
    TSharpListingFields ListingFields() const override;
};

// The sale lists of the PLU table, and of the Dynamic UPC table.
class TfrmEcrPrgSharp600PLUSale : public TFrmEcrPrgSharpPLUSale {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp600PLUSale(QWidget* owner = nullptr);

protected:
    TfrmEcrPrgSharp600PLUSale(QWidget* owner, const char* pluClass);
    std::vector<std::string> ListLines(const std::string& items) const override;
    std::string PriceText(double amount) const override;
};

class TfrmEcrPrgSharp600DynUPCSale : public TfrmEcrPrgSharp600PLUSale {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp600DynUPCSale(QWidget* owner = nullptr);
};

// One item of the PLU or Dynamic UPC table: the item number is chosen in its
// own edit (an unknown number adds a row), the type limits its length, and OK
// needs a type.
class TFrmEcrPrgSharp600Plu : public TSharp600RecordForm {
    Q_OBJECT
public:
    static constexpr const char* kNoType = "You must have a Type";
    explicit TFrmEcrPrgSharp600Plu(QWidget* owner = nullptr);
    ~TFrmEcrPrgSharp600Plu() override;

    TZentryEdit* edtPluNumber;
    QComboBox* cbxType;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    void btnCancelClick() override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    virtual void cbxTypeChange();
    virtual void cbxTypeExit();
    virtual void edtPluNumberExit();
    virtual void dtsToUseDataChange();

    // The digits an item number of the type may have; 0 for an unknown type.
    static int TypeDigits(const std::string& type);

private:
    void ShowRecord();
    // edtPluNumber holds what the item number of the type holds.
    void LimitNumberToType(const std::string& type);
    std::function<void(TDataSource&, TField*)> previousDataChange_;
    bool hooked_ = false;
    bool numberChanged_ = false;
    bool moving_ = false;
};

void RegisterSharp600PluFormClasses();

} // namespace ecr
