#pragma once
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QFrame;
class QTimer;

namespace ecr {

class tHistoryEvent;
class THistoryRows;

// Row colours of the event windows, as Windows colour numbers (0x00BBGGRR).
constexpr long HisColorActive = 128;           // maroon
constexpr long HisColorPending = 8388608;      // navy
constexpr long HisColorRetry = 8421376;        // teal
constexpr long HisColorUserCancel = 32896;     // olive
constexpr long HisColorFailed = 8421504;       // gray
constexpr long HisColorRetrySuccess = 8388736; // purple
constexpr long HisColorOther = 16777215;       // white

// The colour number of an event status.
long HistoryStatusColor(int status);
// "Report", "Program Send" or "Program Receive" by the class of the event's action.
std::string HistoryEventType(const tHistoryEvent& event);

// The event history ("History") or one port's pending events (the port name):
// rows coloured by status; retry, delete, properties, cancel.
class TfmHistoryMaint : public QWidget {
    Q_OBJECT
public:
    // context: a THistoryMaintContext with the mode.
    TfmHistoryMaint(QWidget* owner, ui::FormContext* context);
    ~TfmHistoryMaint() override;

    const std::string& Mode() const { return mode_; }
    bool IsHistoryMode() const;

    QTableView* grdHistory;
    QWidget* pnlHistory;
    QPushButton* btnHistoryRetry;
    QPushButton* btnHistoryDelete;
    QPushButton* bntHistoryView;
    QPushButton* btnHistoryClose;
    QWidget* pnlComPort;
    QPushButton* btnCancelEvent;
    QPushButton* btnCancelAll;
    QPushButton* btnComPortClose;
    QPushButton* btnComPortView;
    QPushButton* btnComPortRetry;
    QPushButton* btnComPortDelete;
    QPushButton* btnFirst;
    QPushButton* btnPrev;
    QPushButton* btnNext;
    QPushButton* btnLast;

    // The column holding each row's colour number.
    static constexpr int ColorColumn = 8;
    // The grid's rows ("History" read as shown, or the port's events).
    THistoryRows& Rows() const { return *rows_; }

    void RetryClick();
    void DeleteClick();
    void ViewClick();
    void CancelEventClick();
    void CancelAllClick();
    void FirstClick();
    void PrevClick();
    void NextClick();
    void LastClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using RowTexts = std::array<QString, 9>;
    void FormCreate();
    void LoadHistory();
    void LoadPortEvents();
    int CurrentRow() const;
    std::vector<int> SelectedRows() const;
    std::string RowId(int row) const;
    void SelectRow(int row);
    void CancelEvents(const std::vector<int>& rows);
    // The legend's box and label at x; the x of the next one.
    int AddLegend(QWidget* parent, const char* name, long color, const char* text, int x);
    // Fits the columns to these rows' texts: from the form's widths, or `widen`ing
    // the widths fitted before.
    void FitColumns(const std::vector<RowTexts>& texts, bool widen);
    // Fits the columns to the rows read since the last fit.
    void FitRowsRead();

    // Port mode: reads the port's events again when the queue has changed.
    void FollowQueue();
    // Of the records "History" took since the last read, the one of an event that left the queue.
    std::unique_ptr<tHistoryEvent> TakenByHistory(const tHistoryEvent& event,
                                                  const std::vector<std::string>& newIds);
    std::vector<std::string> NewHistoryIds();

    std::string mode_;
    std::vector<std::unique_ptr<tHistoryEvent>> events_; // port mode: the port's pending events
    // Port mode: the events that left the queue while the window was open, as "History" holds them.
    std::vector<std::unique_ptr<tHistoryEvent>> finished_;
    THistoryRows* rows_ = nullptr;
    QTimer* queueTimer_ = nullptr; // port mode: the queue; "History": its records
    std::string queueSeen_;        // the port's pending events as last read
    std::string historyMark_;      // the last "History" id when they were read
    std::vector<RowTexts> toFit_;  // rows read and not fitted yet
    // "History": the current row and its event's id when the rows were reset.
    int resetRow_ = -1;
    std::string resetId_;
    bool closed_ = false;
    std::array<int, 8> fitted_{};    // the columns' widths as last fitted
    QHash<QString, int> textWidths_; // cell texts laid out, by text (most repeat)
    QFont textWidthsFont_;           // the font they were laid out in
};

// "Properties": every field of one event, read-only.
class TfmHistoryEventMaint : public QDialog {
    Q_OBJECT
public:
    TfmHistoryEventMaint(QWidget* owner, const tHistoryEvent& event);

    // In the order of their labels.
    std::vector<QLineEdit*> Edits;
    // "Reason": why the event failed or waits for a retry.
    QPlainTextEdit* mmoReason;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillEdits();
    const tHistoryEvent& event_;
};

// Registers "TfmHistoryMaint".
void RegisterHistoryMaintForms();

} // namespace ecr
