/*
 * Six buttons in a dialog lead to the rest of the shell: five clicks go straight to the
 * dispatcher, while the calendar click is handled here with two functions fetched from the shell
 * hooks. That click is one round trip through a local set of lists: read from text files, pruned
 * against the stored schedule ids, edited in place, then saved. Nothing is kept between clicks, so
 * each one starts from the files on disk.
 */
#include "shell/app/SetupMenu.h"

#include "platform/base/TextLines.h"

#include "core/framework/Globals.h"
#include "platform/base/FileErrors.h"
#include "platform/ui/Guard.h"
#include "shell/app/CommMenu.h"
#include "shell/app/Effector.h"
#include "shell/app/ShellHooks.h"

#include <QGridLayout>
#include <QStyle>
#include <QToolButton>

#include <fstream>

namespace ecr {

namespace {

// Enables a button again when the scope ends, also after an error.
class DisabledWhileRunning {
public:
    // Keeps the bare pointer and uses it again at the end, so the button must not be null and must
    // outlive the scope.
    explicit DisabledWhileRunning(QToolButton* button) : button_(button) { button_->setEnabled(false); }
    ~DisabledWhileRunning() { button_->setEnabled(true); }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    QToolButton* button_;
};

} // namespace

std::vector<std::string> LoadTextLines(const std::filesystem::path& file) {
    return ReadTextLines(file);
}

void SaveTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    WriteTextLines(file, lines);
}

void DropStaleAutoSets(std::vector<std::string>& autoSets, const std::vector<std::string>& scheduleIds) {
    // Goes from the back because an erase shifts only the entries behind it, which are already
    // checked. The test comes before the decrement: three entries give i = 2, 1, 0, and an empty
    // list ends at once.
    for (size_t i = autoSets.size(); i-- > 0;) {
        bool named = false;
        // With the id "12", the lines "Mon 12" and "A112" both stay and "Mon 13" goes. With no ids
        // at all every line goes.
        for (const std::string& id : scheduleIds)
            if (autoSets[i].find(id) != std::string::npos) {
                named = true;
                break;
            }
        if (!named)
            autoSets.erase(autoSets.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Only a reference to the dispatcher is kept, so it must outlive the dialog.
TfmSetup::TfmSetup(QWidget* owner, TdmEffector& effector) : QDialog(owner), effector_(effector) {
    setObjectName("fmSetup");
    setWindowTitle("Setup Menu");

    btnSched = MakeGlyphButton(this, "btnSched", "Schedules");
    btnSched->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnCal = MakeGlyphButton(this, "btnCal", "Calendar");
    btnCal->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    btnMachMaint = MakeGlyphButton(this, "btnMachMaint", "Machines");
    btnMachMaint->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    btnFlNames = MakeGlyphButton(this, "btnFlNames", "Preferences");
    btnFlNames->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    BtnScrpt = MakeGlyphButton(this, "BtnScrpt", "Scripts");
    BtnScrpt->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnExprts = MakeGlyphButton(this, "btnExprts", "Exports");
    btnExprts->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));

    auto* grid = new QGridLayout(this);
    // The order here sets the place on the grid, three to a row: index 4, BtnScrpt, lands in row
    // 1, column 1. The loop's 6 must match this list.
    QToolButton* buttons[] = {btnSched, btnCal, btnMachMaint, btnFlNames, BtnScrpt, btnExprts};
    for (int i = 0; i < 6; ++i)
        grid->addWidget(buttons[i], i / 3, i % 3);

    ui::ConnectGuarded(btnSched, &QToolButton::clicked, this, &TfmSetup::btnSchedClick);
    ui::ConnectGuarded(btnCal, &QToolButton::clicked, this, &TfmSetup::btnCalClick);
    ui::ConnectGuarded(btnMachMaint, &QToolButton::clicked, this, [this] { effector_.DoMachineMaint(); });
    ui::ConnectGuarded(btnFlNames, &QToolButton::clicked, this, [this] { effector_.DoFileNames(); });
    ui::ConnectGuarded(BtnScrpt, &QToolButton::clicked, this, [this] { effector_.ScriptMaint(); });
    ui::ConnectGuarded(btnExprts, &QToolButton::clicked, this, [this] { effector_.DoExports(); });
}

void TfmSetup::btnSchedClick() {
    DisabledWhileRunning disabled(btnSched);
    effector_.DoSchedMaint();
}

void TfmSetup::btnCalClick() {
    DisabledWhileRunning disabled(btnCal);
    const TScheduleListHook& scheduleList = ScheduleListHook();
    const TCalendarEditorHook& editor = CalendarEditorHook();
    // Both functions are needed: without the schedule ids, the pruning below would empty the
    // auto-sets and the save would make that permanent.
    if (!scheduleList || !editor) {
        // Without the calendar editor nothing is read or rewritten.
        RunShellCommand("Calendar", this);
        return;
    }
    const std::filesystem::path folder = GetAliasDirectory(GetDataAlias());
    TCalendarLists lists;
    lists.ScheduleIds = scheduleList();
    lists.Calendar = LoadTextLines(folder / "calendar.txt");
    lists.Colors = LoadTextLines(folder / "colors.txt");
    lists.AutoSets = LoadTextLines(folder / "autosets.txt");
    // Done before the editor runs, so it sees only the remaining lines, and the dropped ones leave
    // the file even when nothing is edited.
    DropStaleAutoSets(lists.AutoSets, lists.ScheduleIds);
    // An exception from here skips the saves, and the three files stay as they were.
    editor(this, lists);
    // Written back whatever the editor's result.
    SaveTextLines(folder / "calendar.txt", lists.Calendar);
    SaveTextLines(folder / "colors.txt", lists.Colors);
    SaveTextLines(folder / "autosets.txt", lists.AutoSets);
}

} // namespace ecr
