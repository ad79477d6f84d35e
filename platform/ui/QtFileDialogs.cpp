/*
 * Turns a file dialog request into a QFileDialog, runs it modally and returns the first chosen
 * path, or nothing when it is cancelled. NameFilters translates the bar-separated filter string
 * into the list Qt expects, and Choose relies on its order to preselect an entry.
 */
#include "platform/ui/QtFileDialogs.h"

#include "platform/ui/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>

namespace ecr::ui {

QStringList QtFileDialogHandler::NameFilters(const std::string& filter) {
    QStringList result;
    const QStringList parts = ToQ(filter).split('|');
    // Parts are taken in pairs of description and patterns. An unpaired last part is dropped, so
    // "Text|*.txt|" gives one filter and an empty string gives none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // A description that already shows its patterns in brackets loses them:
        // Qt reads the patterns from the trailing brackets we add.
        static const QRegularExpression trailing(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        QString bare = description;
        bare.remove(trailing);
        // A description that is nothing but brackets, such as "(*.txt)", would end up empty, so it
        // is kept whole.
        if (bare.isEmpty())
            bare = description;
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        result << bare + QStringLiteral(" (") + patterns.join(' ') + QStringLiteral(")");
    }
    return result;
}

std::optional<std::filesystem::path> QtFileDialogHandler::Choose(const FileDialogRequest& r) {
    QFileDialog dialog(QApplication::activeWindow(), ToQ(r.title));
    dialog.setObjectName(QStringLiteral("FileDialog"));
    if (!r.initialDir.empty())
        dialog.setDirectory(QString::fromStdString(r.initialDir.string()));
    switch (r.kind) {
    case FileDialogKind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        break;
    case FileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The option is a negative one, so the request's flag is inverted.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
        break;
    case FileDialogKind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    // Filters, default suffix and file name have no meaning when a folder is picked.
    if (r.kind != FileDialogKind::Folder) {
        const QStringList filters = NameFilters(r.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex counts from 1. Zero or a number past the list selects nothing and leaves
            // the dialog's own initial choice.
            const int index = r.filterIndex - 1;
            if (index >= 0 && index < filters.size())
                dialog.selectNameFilter(filters[index]);
        }
        if (!r.defaultExt.empty())
            dialog.setDefaultSuffix(ToQ(r.defaultExt));
        if (!r.fileName.empty())
            dialog.selectFile(ToQ(r.fileName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

} // namespace ecr::ui
