#pragma once
#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QToolButton;

namespace ecr {

class TdmEffector;

// "Setup Menu": schedules, the calendar, machines, preferences, scripts and exports.
class TfmSetup : public QDialog {
public:
    TfmSetup(QWidget* owner, TdmEffector& effector);

    QToolButton* btnSched;
    QToolButton* btnCal;
    QToolButton* btnMachMaint;
    QToolButton* btnFlNames;
    QToolButton* BtnScrpt;
    QToolButton* btnExprts;

    void btnSchedClick();
    // Calendar editing: loads the three calendar files of the data folder, drops
    // the auto-sets that name no stored schedule, runs the calendar editor over
    // the lists and writes the three files back, whatever the editor's result.
    void btnCalClick();

private:
    TdmEffector& effector_;
};

// The lines of a text file (LF or CR LF); empty when the file does not exist.
std::vector<std::string> LoadTextLines(const std::filesystem::path& file);
// Writes the lines, each ended by a line feed; EFCreateError when the file cannot be written.
void SaveTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
// Keeps an auto-set line when at least one schedule id occurs in it anywhere
// (case-sensitive substring), drops it otherwise.
void DropStaleAutoSets(std::vector<std::string>& autoSets, const std::vector<std::string>& scheduleIds);

} // namespace ecr
