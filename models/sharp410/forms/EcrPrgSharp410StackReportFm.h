#pragma once
// The 410 (and 420) stack report: the "Data" column (the register's list of
// reports, two characters a byte, ended by FF and filled with F) as a grid of
// items within the register's 70 bytes; items are added and deleted and the
// grid is written back on OK.
#include "core/forms/EcrPrgMntCtrl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <string>

namespace ecr {

// The report name of a stored code ("Commission Sale" for 50, "" unknown) and
// the code of a name ("Commission Sale" and "Commission Sales" 50, unknown 0).
std::string Sharp410StackReportName(int code);
int Sharp410StackReportCode(const std::string& name);

class TFrmEcrPrgSharp410StackReport : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    static constexpr int kMemory = 70;     // bytes for the items
    static constexpr int kDataChars = 142; // the column: 70 bytes and the end marker
    static constexpr int kRangeDigits = 6; // digits of a range value the form writes

    explicit TFrmEcrPrgSharp410StackReport(QWidget* owner = nullptr);

    QLabel* lblMem;
    QTableWidget* grdItems;
    QComboBox* cbxReport;
    QLabel *lblBegin, *lblEnd;
    QLineEdit *edtBegin, *edtEnd;
    QPushButton *btnAdd, *btnDelete;

    int MemoryLeft() const { return memLeft_; }

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    virtual void cbxReportOnChange();
    virtual void btnAddClick();
    virtual void btnDeleteClick();

private:
    void AddRow(const std::string& name, const std::string& begin, const std::string& end, int cost);
    void ShowMemory();
    bool FirstRowEmpty() const;
    int memLeft_ = kMemory;
};

} // namespace ecr
