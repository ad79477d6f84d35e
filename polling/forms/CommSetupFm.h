#pragma once
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QPushButton>

#include <filesystem>
#include <functional>

namespace ecr {

class TZentryEdit;

// The modem-properties operation of "Preferences" and "Communications Setup".
// The configured modems have no configuration dialog of their own here; the
// program may install one. Returns the previous operation.
using TModemPropertiesHook = std::function<void(QWidget* parent)>;
TModemPropertiesHook SetModemPropertiesHook(TModemPropertiesHook hook);
void RunModemProperties(QWidget* parent);

// The three retry edits of both settings dialogs: "00" (0 to 99) and "000" (0 to 999).
void ConfigureRetryEdits(TZentryEdit* initRetry, TZentryEdit* defRetry, TZentryEdit* time);

// Writes "History.txt" in `folder`: the three texts, then "100", "0" and "2",
// each on its own line. Raises on an output error.
void WriteHistoryTxt(const std::filesystem::path& folder, const std::string& initRetry,
                     const std::string& defRetry, const std::string& waitTime);

// "Communications Setup": the event queue's retry values for this run, and
// "History.txt" in the data folder. Frees itself when closed.
class TfmCommSetup : public QDialog {
    Q_OBJECT
public:
    TfmCommSetup(QWidget* owner, ui::FormContext* context);

    TZentryEdit* edtInitRetry;
    TZentryEdit* edtDefRetry;
    TZentryEdit* edtTime;
    QPushButton* btnModemSetup;
    QPushButton* btnAccept;
    QPushButton* btnCancel;

    void btnAcceptClick();
};

} // namespace ecr
