#pragma once
#include "platform/comm/DeviceList.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace ecr {

// "Device Selection": the configured modems and the serial ports as direct
// lines; OK (or a double click) takes the highlighted entry.
class TfmDeviceSelection : public QDialog {
    Q_OBJECT
public:
    TfmDeviceSelection(QWidget* owner, const std::vector<TDeviceChoice>& choices);

    QLabel* lblDevices;
    QListWidget* lbDevices;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Highlights the entry of this text; false when there is none.
    bool Choose(const std::string& text);
    // The highlighted entry's text, or "" when none is.
    std::string ChosenText() const;

private:
    void btnOKClick();
};

// The port picker: a form that stays hidden and runs the device selection.
// It opens with serial port 3 chosen as a direct line (else the first entry).
class TfmGetCommPort : public QWidget {
    Q_OBJECT
public:
    explicit TfmGetCommPort(QWidget* owner = nullptr);

    // Shows the device selection; when it is confirmed the chosen entry's text
    // (a direct line's "Direct to COM" + number, else the device name) becomes
    // `commPort` and the answer is true. Cancelled: `commPort` is left alone.
    bool Execute(std::string& commPort);

    // Where the choices come from (DeviceChoices unless replaced, as tests do);
    // returns the previous source. An empty function restores DeviceChoices.
    using TChoiceSource = std::function<std::vector<TDeviceChoice>()>;
    static TChoiceSource SetChoiceSource(TChoiceSource source);

    static constexpr int kDefaultComPort = 3;
};

} // namespace ecr
