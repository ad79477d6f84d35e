#pragma once
#include <QMainWindow>

#include <exception>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class QWidget;

namespace ecr {

class TdmEffector;

// "Zentry Systems": the home window. Six buttons and the main menu reach every
// command; the form does the start-up work on its first activation, shows the
// application-wide error message, opens help, the data folder and the history
// window, and ends the program when it closes.
class TfrmMainMenu : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate runs here. Commands go to the program's dispatcher (dmEffector()).
    explicit TfrmMainMenu(QWidget* parent = nullptr);
    ~TfrmMainMenu() override;

    QWidget* pnlSpeedButtons;
    QWidget* pnlBitButtons;
    QToolButton* bbtnComm;
    QToolButton* bbtnData;
    QToolButton* bbtnMaint;
    QToolButton* bbtnSetup;
    QToolButton* bbtnHelp;
    QToolButton* BBtnClose;
    QPlainTextEdit* Memo1;
    QTimer* theTimer;

    QMenuBar* mnuMain;
    QMenu* mnuShortCuts; // never shown: carries the six shortcuts
    QMenu* mnuData;

    // The start-up work of the first activation, then the "OndrelOpen" broadcast;
    // nothing once the program is ending.
    void FormActivate();
    // The application-wide handler: "This program has generated an error - " and the text.
    static void ExceptionHandler(std::exception_ptr error);

    void bbtnCommClick();
    void bbtnSetupClick();
    void bbtnHelpClick();
    void OpenDataDirectory();
    void ShowHistory();
    // The "&Data" menu as it opens: its first four items, then one per port of the
    // pending queue, each opening that port's window.
    void UpdatePortItems();
    void ShowAbout();

    // The data folder, ending with the path separator.
    const std::string& DataFolder() const { return dataFolder_; }
    bool FirstActivationPending() const { return firstActivation_; }
    // "OndrelOpen" broadcasts sent so far (no window of this system handles them).
    int OndrelOpenCount() const { return ondrelOpenCount_; }
    // Marks the program as ending: activations do nothing more.
    void SetTerminating() { terminating_ = true; }
    // How many poll sessions are running (the session owner's count); closing while
    // any runs asks first.
    void SetRunningSessions(std::function<int()> count) { runningSessions_ = std::move(count); }
    // How many events the queue holds, the running ones among them; closing while
    // any waits asks first too.
    void SetPendingEvents(std::function<int()> count) { pendingEvents_ = std::move(count); }

    // The item of a menu path ("Co&mmunicate", "Save Programs", "A Program"), or null.
    QAction* MenuItem(const std::vector<std::string>& path) const;

signals:
    // The form closed: the program ends.
    void Closed();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void BuildButtons();
    void BuildMenu();
    void FirstActivation();
    // The program's dispatcher; an error when none was made.
    static TdmEffector& Effector();

    bool firstActivation_ = true;
    bool terminating_ = false;
    int ondrelOpenCount_ = 0;
    std::string dataFolder_;
    std::function<int()> runningSessions_;
    std::function<int()> pendingEvents_;
};

} // namespace ecr
