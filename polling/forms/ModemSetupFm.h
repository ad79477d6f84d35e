#pragma once
#include "platform/comm/Modem.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <vector>

namespace ecr {

// "Modem Selection": the configured modems and, last, "(New Modem)".
class TfmModemSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfmModemSelect(QWidget* owner);

    // The row chosen: the index of a configured modem, or -1 for a new one.
    int chosen() const;

    QListWidget* lstModems;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// "Modem Properties": one configured modem. OK checks the entries and saves the
// configuration (the edited modem in place of `index`, or added when `index` is -1);
// a refused entry or a failed save keeps the dialog open.
class TfmModemProperties : public QDialog {
    Q_OBJECT
public:
    TfmModemProperties(QWidget* owner, std::vector<TModemInfo> modems, int index);

    // The modem as the controls hold it.
    TModemInfo modem() const;
    void btnOKClick();

    QLineEdit* edtName;
    QComboBox* cbxDevice; // serial devices; a path may be typed, or "COM<n>"
    QComboBox* cbxBaud;
    QLineEdit* edtInit;
    QLineEdit* edtDial;
    QSpinBox* edtAnswer; // seconds from dialling to the connection
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    std::vector<TModemInfo> modems_;
    int index_;
};

// The modem-properties operation: the operator picks a configured modem or a new one
// ("Modem Selection"; Cancel ends quietly), edits it in "Modem Properties" and OK
// saves the modem configuration.
void ModemPropertiesOperation(QWidget* parent);
// Installs that operation as the settings dialogs' "Properties" (SetModemPropertiesHook).
void InstallModemProperties();

} // namespace ecr
