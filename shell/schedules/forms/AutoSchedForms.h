#pragma once
#include "shell/schedules/AutoSets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <array>
#include <string>
#include <vector>

namespace ecr {

class TAHListBox;

// "Auto Schedule options": the editor of one recurring set.
class TfrmAutoSchedule : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoSchedule(QWidget* owner = nullptr);
    ~TfrmAutoSchedule() override;

    TAHListBox* lstAllSchedules;
    TAHListBox* lstSchedulesInSet;
    QMenu* mnuSchedInSetPopup;
    QAction* mnuSchedInSetDelete;
    QPushButton* btnAddSchedule;
    QPushButton* btnRemoveSchedule;
    QPushButton* btnClearSchedules;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    QDateEdit* cbxStartDate;
    QDateEdit* cbxEndDate;
    QRadioButton* rgpDaily;
    QRadioButton* rgpWeekly;
    QRadioButton* rgpMonthly;
    QWidget* pnlOptions;
    QRadioButton* rgpEveryday;
    QRadioButton* rgpWeekdays;
    QRadioButton* rgpEveryNDays;
    QSpinBox* spnNumDays;
    QLabel* lblDays;
    QLabel* lblEvery;
    QSpinBox* spnNumWeeks;
    QLabel* lblWeeks;
    QLabel* lblDate;
    QSpinBox* spnDayOfMonth;
    std::array<QCheckBox*, 7> DayBoxes; // cbxSunday .. cbxSaturday

    // The lines OK appends to (the calendar editor's auto-set list).
    std::vector<std::string>* AutoSetLines = nullptr;

    // Fills the form: every schedule available, the set and its recurrence.
    void Load(const std::vector<std::string>& allSchedules, const TAutoSetChoice& choice);
    TAutoSetChoice Choice() const;
    std::vector<std::string> SetIds() const;

    void AddSelected();
    void RemoveSelected();
    void btnOKClick();
    void DailyClick();
    void WeeklyClick();
    void MonthlyClick();
    void OptionClick();
};

// "Auto scheduled sets browser": every set with its description.
class TAutoBrowser : public QDialog {
    Q_OBJECT
public:
    TAutoBrowser(QWidget* owner, TfrmAutoSchedule* editor);
    ~TAutoBrowser() override;

    QLineEdit* edtCurrentSet;
    TAHListBox* lstSchedulesInSet;
    QPlainTextEdit* mmoDescription;
    TAHListBox* lstAllSchedules;
    QPushButton* btnPrev;
    QPushButton* btnNext;
    QPushButton* btnNew;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnClose;
    QPushButton* btnHelp;
    QLabel* lblInstruct;

    std::vector<std::string>* AutoSetLines = nullptr;

    // Fills the hidden schedule list and shows the first set.
    void Load(const std::vector<std::string>& allSchedules);
    void ShowSet(int n, int m);
    int Shown() const { return n_; }

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();

private:
    std::vector<std::string> AllIds() const;
    TfrmAutoSchedule* editor_;
    int n_ = 0;
    int m_ = 0;
};

} // namespace ecr
