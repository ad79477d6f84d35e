// ecrsetup: installs and configures the polling package. "--first-start" writes
// only the configuration an installation leaves (scripts/run uses it before it
// starts the polling program from its build) and ends.
#include "platform/base/FileModes.h"
#include "platform/base/Paths.h"
#include "platform/ui/QtUi.h"
#include "setup/FirstStart.h"
#include "setup/InstallProject.h"
#include "setup/ODInstall.h"

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    ecr::UsePrivateFileModes();
    if (argc > 1 && std::strcmp(argv[1], "--first-start") == 0) {
        try {
            const auto data = ecr::setup::WriteFirstStartConfiguration(ecr::setup::DefaultKitFolder());
            std::printf("ecrpoll: data folder %s (engine configuration %s)\n", data.c_str(),
                        ecr::EngineConfigPath().c_str());
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ecrsetup: %s\n", e.what());
            return 1;
        }
    }
    ecr::ui::GuardedApplication app(argc, argv);
    ecr::ui::InstallQtUi();
    ecr::setup::TfrmODInstall form(ecr::setup::DefaultKitFolder());
    QObject::connect(&form, &ecr::setup::TfrmODInstall::Finished, &app,
                     [&app](int result) { app.exit(result == 1 ? 0 : 1); });
    form.show();
    form.Start();
    return app.exec();
}
