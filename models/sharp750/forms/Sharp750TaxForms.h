#pragma once
// The tax table's record form and printed listing, shared by the tax tables of
// several models (the 750's, the 600's, the 450's listing).
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include <array>
#include <string>

namespace ecr {

// One tax table record: its type, the rate and limits in data-aware edits and
// the break table in a two-column grid ("Tax", "Break"), one row per cent of
// tax above the initial tax. Break amounts are checked against their
// neighbours as they are entered and kept in a store until OK writes them.
class TfrmEcrPrgSharp600TaxTable : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    static constexpr int kBreakPoints = 73;
    static constexpr int kRowsType2 = 72;
    static constexpr int kRowsType3 = 36;

    explicit TfrmEcrPrgSharp600TaxTable(QWidget* owner = nullptr);

    QLabel *lblType, *lblRate, *lblLower, *lblCycle, *lblInitTax;
    QComboBox* cbxType;
    ui::TDBEdit *edtRate, *edtLower, *edtCycle, *edtInitTax;
    // Row r of the break table (1-based) is the grid's row r - 1.
    QTableWidget* grdBreaks;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    // Shows the controls of the chosen type and fills the grid.
    void cbxTypeChange();
    // Recomputes the "Tax" column from the initial tax.
    void edtInitTaxChange();
    // A cell's text as the grid reports it (row 1-based, column 0 tax, 1 break).
    void grdBreaksSetEditText(int row, int col, const QString& text);
    // Clears the pending flag and reports the last cell's current text.
    void ApplyPendingEdit();

    // The store of break amounts (1 to 73), shared by every instance.
    static std::array<double, kBreakPoints + 1> Breaks;
    static bool EditPending;

private:
    double InitialTax() const;
    QString BreakText(int row) const;
    // Why an amount for a break does not fit the steps the register holds,
    // from the break before it and to the break after it; empty when it does.
    std::string StepRefusal(int row, const std::string& typed, double amount) const;
    void SetCell(int row, int col, const QString& text);
    int lastRow_ = 0, lastCol_ = 0;
    bool filling_ = false;
};

// "$1,234.50": the currency format of the break table.
std::string TaxCurrencyText(double value);

// The tax table listing, landscape: the title "Tax Table", the date, time and
// page number; per record the labelled values and the 73 break points under
// "Pitch #" (the 450's "Pitch n" fields, the 750's and 600's "Break Point n").
class TFrmEcrPrgSharp450TaxTableQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    TFrmEcrPrgSharp450TaxTableQr();
    TQrBand *PageHeaderBand1, *ColumnHeaderBand1, *DetailBand1;

private:
    std::string FieldText(const std::string& field) const;
};

} // namespace ecr
