/*
 * Shows a form, runs pending events so that its layout settles, and can save a picture of it.
 */
#include "platform/ui/testing/Shots.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <system_error>

namespace ecr::ui::test {

std::filesystem::path ShowAndShoot(QWidget* form, const std::string& name) {
    if (!form)
        return {};
    form->show();
    QApplication::processEvents();
    const char* folder = std::getenv("ECRPOLL_SHOTS");
    if (!folder || !*folder)
        return {};
    // A folder that can't be created isn't reported here; the save then fails and the path comes
    // back empty.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = std::filesystem::path(folder) / (name + ".png");
    if (!form->grab().save(QString::fromStdString(file.string()), "PNG"))
        return {};
    return file;
}

} // namespace ecr::ui::test
