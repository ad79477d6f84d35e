/*
 * Maps two command names to functions that open this folder's windows, one blocking in exec and
 * the other shown modelessly, and passes start-up on to the export hook.
 */
#include "shell/allpolls/AllPollsShell.h"

#include "shell/allpolls/AllPollsExport.h"
#include "shell/allpolls/FrmAllPolls.h"
#include "shell/allpolls/FrmInvtUpdt.h"

#include <QPointer>

namespace ecr {

const std::map<std::string, TAllPollsCommand>& AllPollsCommands() {
    static const std::map<std::string, TAllPollsCommand> commands{
        {"DoReports",
         [](QWidget* owner) {
             TfrmAllPolls form(owner);
             form.exec();
         }},
        {"DoExports",
         [](QWidget* owner) {
             // Shown without waiting; the window frees itself when it closes.
             QPointer<TfrmInvtUpdt> form = new TfrmInvtUpdt(owner);
             // An unshown window never gets the close that would free it.
             if (form->NoFile())
                 delete form.data();
             else
                 form->show();
         }},
    };
    return commands;
}

void RegisterAllPollsShell() {
    InstallAllPollsExportHook();
}

} // namespace ecr
