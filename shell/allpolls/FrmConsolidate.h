#pragma once
#include "shell/allpolls/Consolidation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace ecr {

// "Consolidation Ranges": the days, stores, machines, poll type and area of a
// consolidation, and whether to export it.
class TfrmConsolidate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsolidate(QWidget* owner = nullptr);

    QDateEdit* BeginDate;
    QDateEdit* StopDate;
    QLineEdit* edtFirstStore;
    QLineEdit* edtLastStore;
    QLineEdit* edtFirstMachine;
    QLineEdit* edtLastMachine;
    QComboBox* cbxType;
    QComboBox* cbxArea;
    QCheckBox* cbxExport;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // What was accepted with OK.
    const TConsolidationRanges& Ranges() const { return ranges_; }

    void btnOKClick();

private:
    TConsolidationRanges ranges_;
};

// "Consolidation Status": the current step and a progress bar that starts
// again at 0 after reaching 100.
class TfrmStatus : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStatus(QWidget* owner = nullptr);

    QLabel* lblStatus;
    QProgressBar* brProgress;

    void SetStatus(const std::string& text);
    void Advance();

protected:
    // Centred over the window that owns it, not at the screen's corner.
    void showEvent(QShowEvent* e) override;
};

} // namespace ecr
