#pragma once
#include "platform/ui/FileDialogs.h"

#include <QString>
#include <QStringList>

namespace ecr::ui {

// The file-dialog handler of the running program: Qt's file dialogs.
class QtFileDialogHandler : public FileDialogHandler {
public:
    // "Text files (*.txt)|*.txt|All|*.*" -> {"Text files (*.txt)", "All (*.*)"}.
    static QStringList NameFilters(const std::string& filter);

    std::optional<std::filesystem::path> Choose(const FileDialogRequest& request) override;
};

} // namespace ecr::ui
