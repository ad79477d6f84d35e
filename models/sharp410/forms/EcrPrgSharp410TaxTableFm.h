#pragma once
// One 410 (or 420) tax: its type shows the fields it uses; a break-point type
// shows its break amounts in a grid whose entries are checked against their
// neighbours; saving zeroes what the type does not use. The grid's first row
// holds the titles, so grid row r is break r.
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include <array>
#include <string>

namespace ecr {

// The break amounts of rows 1 to 73 (index 0 unused), kept for every tax form.
std::array<double, 74>& Sharp410TaxBreaks();
// A currency value as the grid shows it: "$1,234.50", negative "($0.10)".
std::string Sharp410CurrencyText(double value);

class TfrmEcrPrgSharp410TaxTable : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp410TaxTable(QWidget* owner = nullptr);

    QComboBox* cbxType;
    ui::TDBEdit *edtRate, *edtLower, *edtCycle, *edtInitTax;
    QLabel *lblRate, *lblLower, *lblCycle, *lblInitTax;
    QTableWidget* grdBreaks;

    bool Editing() const { return editing_; }

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    // Shows the fields and break rows of the chosen type.
    virtual void cbxTypeChange();
    virtual void edtInitTaxChange();
    // The key filter of the grid: digits, "." and control characters pass
    // (and mark a pending edit, Enter clears it); any other key becomes "0".
    virtual QChar grdBreaksKeyPress(QChar key);
    // A cell's text: the Tax column is recomputed; a Break is checked against
    // its neighbours unless an edit is pending.
    virtual void grdBreaksSetEditText(int col, int row, const std::string& text);
    // Commits a pending cell edit.
    virtual void grdBreaksClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRows();
    double InitialTax() const;
    std::string CellText(int row, int col) const;
    // Why an amount for a break does not fit the steps the register holds,
    // from the break before it and to the break after it; empty when it does.
    std::string StepRefusal(int row, const std::string& typed, double amount) const;
    void SetCell(int row, int col, const std::string& text);
    bool editing_ = false;
    int lastRow_ = 1, lastCol_ = 1;
};

} // namespace ecr
