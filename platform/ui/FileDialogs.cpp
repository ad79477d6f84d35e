/*
 * Turns the open, save and folder helpers into one request and passes it to the installed handler
 * through ChooseFile. That function fills in the starting folder beforehand and the default
 * extension afterwards, so handlers need do neither. An empty result means nothing was chosen,
 * which is also what the built-in handler answers.
 */
#include "platform/ui/FileDialogs.h"

#include "platform/base/DefaultFileFolder.h"

namespace ecr::ui {
namespace {

class CancellingHandler : public FileDialogHandler {
public:
    std::optional<std::filesystem::path> Choose(const FileDialogRequest&) override { return std::nullopt; }
};

CancellingHandler gCancelling;
// Never null, so ChooseFile calls it without a check. The handler is not owned and must live as
// long as it is installed.
FileDialogHandler* gHandler = &gCancelling;

} // namespace

FileDialogHandler* SetFileDialogHandler(FileDialogHandler* handler) {
    FileDialogHandler* old = gHandler;
    gHandler = handler ? handler : &gCancelling;
    // The built-in handler is reported as null; passing that null back later restores it.
    return old == &gCancelling ? nullptr : old;
}

FileDialogHandler* CurrentFileDialogHandler() {
    return gHandler;
}

std::optional<std::filesystem::path> ChooseFile(const FileDialogRequest& given) {
    FileDialogRequest request = given;
    if (request.initialDir.empty())
        request.initialDir = DefaultFileFolder();
    std::optional<std::filesystem::path> chosen = gHandler->Choose(request);
    // Folders keep their name as chosen, since an extension would point to another folder.
    if (chosen && request.kind != FileDialogKind::Folder)
        chosen = WithDefaultExt(*chosen, request.defaultExt);
    return chosen;
}

std::optional<std::filesystem::path> OpenFileName(const std::string& title, const std::string& filter,
                                                  const std::filesystem::path& initialDir) {
    FileDialogRequest r;
    r.kind = FileDialogKind::Open;
    r.title = title;
    r.filter = filter;
    r.initialDir = initialDir;
    return ChooseFile(r);
}

std::optional<std::filesystem::path> SaveFileName(const std::string& title, const std::string& filter,
                                                  const std::string& fileName,
                                                  const std::filesystem::path& initialDir,
                                                  const std::string& defaultExt) {
    FileDialogRequest r;
    r.kind = FileDialogKind::Save;
    r.title = title;
    r.filter = filter;
    r.fileName = fileName;
    r.initialDir = initialDir;
    r.defaultExt = defaultExt;
    return ChooseFile(r);
}

std::optional<std::filesystem::path> ChooseFolder(const std::string& title,
                                                  const std::filesystem::path& initialDir) {
    FileDialogRequest r;
    r.kind = FileDialogKind::Folder;
    r.title = title;
    r.initialDir = initialDir;
    return ChooseFile(r);
}

std::filesystem::path WithDefaultExt(const std::filesystem::path& chosen, const std::string& defaultExt) {
    // A name that already has an extension is kept, even an unintended one: "v1.2" counts as
    // having ".2".
    if (defaultExt.empty() || chosen.empty() || chosen.has_extension())
        return chosen;
    std::string ext = defaultExt;
    // The extension may come with or without its dot: "report" becomes "report.csv" for both "csv"
    // and ".csv".
    if (ext.front() == '.')
        ext.erase(0, 1);
    std::filesystem::path withExt = chosen;
    withExt += "." + ext;
    return withExt;
}

} // namespace ecr::ui
