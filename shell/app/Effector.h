#pragma once
#include <QObject>

#include <memory>
#include <vector>

namespace ecr {

class tMachine;
namespace ui {
class FormHandle;
}

// The command dispatcher: every button and menu item of the main form and of
// the two button menus ends in one of these operations. Each picks a machine,
// script or schedule, hands the work to the event queue or to a schedule run,
// or opens a window. One instance, made by the main program after the session
// owner, lives until the program ends.
class TdmEffector : public QObject {
public:
    explicit TdmEffector(QObject* owner = nullptr);
    ~TdmEffector() override;

    void PromptedPoll();
    void PollAScript();
    void PollASchedule();
    void SaveAPrg();
    void SaveSelectedPrgs();
    void SaveAllPrg();
    void SendAPrg();
    void SendSelectedPrgs();
    void SendAllPrg();
    // Maintain programs: a machine, then its programs one after another until
    // the program selection is cancelled.
    void TestFm();
    void DoMachineMaint();
    void ScriptMaint();
    void DoSchedMaint();
    void DoReports();
    void DoFileNames();
    void DoExports();
    void ShowLog();
    // "Communications Setup", shown without waiting.
    void SetupCommPort();

    // The machine the last selection answered while its operation runs; the
    // maintenance use keeps its answer here until the next one.
    tMachine* CurrentMachine() const { return machine_.get(); }

    // Windows opened without waiting are owned by this widget when set (the main form).
    void SetWindowOwner(QObject* owner) { windowOwner_ = owner; }

private:
    // Shows a registered form without waiting and keeps its handle while the window lives.
    void ShowModeless(const char* formClass);
    QObject* WindowOwner() const { return windowOwner_ ? windowOwner_ : const_cast<TdmEffector*>(this); }

    std::unique_ptr<tMachine> machine_;
    // Windows shown without waiting; a window that frees itself leaves an empty handle.
    std::vector<std::unique_ptr<ui::FormHandle>> modeless_;
    QObject* windowOwner_ = nullptr;
};

// The dispatcher the main program made (null before and after).
TdmEffector* dmEffector();
void SetEffector(TdmEffector* effector);

} // namespace ecr
