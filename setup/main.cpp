// ecrsetup: installs and configures the polling package.
#include "platform/base/FileModes.h"
#include "platform/ui/QtUi.h"
#include "setup/InstallProject.h"
#include "setup/ODInstall.h"

int main(int argc, char** argv) {
    ecr::UsePrivateFileModes();
    ecr::ui::GuardedApplication app(argc, argv);
    ecr::ui::InstallQtUi();
    ecr::setup::TfrmODInstall form(ecr::setup::DefaultKitFolder());
    QObject::connect(&form, &ecr::setup::TfrmODInstall::Finished, &app,
                     [&app](int result) { app.exit(result == 1 ? 0 : 1); });
    form.show();
    form.Start();
    return app.exec();
}
