#pragma once
#include "platform/comm/DeviceList.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace ecr {

// "Device Selection": the configured modems and the serial ports as direct lines,
// each with the Linux device it opens; the serial devices of this computer with
// their descriptions; and the device each "Direct to COM n" opens, which the
// operator may change (stored beside "modems.cfg"). OK (or a double click) takes
// the highlighted entry.
class TfmDeviceSelection : public QDialog {
    Q_OBJECT
public:
    using TChoiceSource = std::function<std::vector<TDeviceChoice>()>;
    using TSerialSource = std::function<std::vector<TSerialDevice>()>;

    TfmDeviceSelection(QWidget* owner, TChoiceSource choices, TSerialSource serialDevices);

    QLabel* lblDevices;
    QTreeWidget* lbDevices; // columns: entry text, device, what stands in the way
    QGroupBox* grpSerial;
    QTreeWidget* lvSerial; // columns: device (stable name where there is one), description
    QLabel* lblComNumber;
    QSpinBox* spnComNumber;
    QComboBox* cbDevice; // editable: any device path
    QPushButton* btnAssign;
    QLabel* lblProblem; // why the highlighted entry's device cannot be opened
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Highlights the entry of this text; false when there is none.
    bool Choose(const std::string& text);
    // The highlighted entry's text, or "" when none is.
    std::string ChosenText() const;
    // The entries' texts in order.
    std::vector<std::string> EntryTexts() const;

    // Gives COM spnComNumber the device in cbDevice (empty: its own /dev/ttyS) and
    // lists the entries again with that port highlighted.
    void btnAssignClick();

private:
    void btnOKClick();
    void FillChoices();
    void FillSerialDevices();
    void EntryChanged();

    TChoiceSource choices_;
    TSerialSource serialDevices_;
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

    // Where the choices and the serial devices come from (DeviceChoices and
    // SerialDevices unless replaced, as tests do); each returns the previous source.
    // An empty function restores the default.
    using TChoiceSource = TfmDeviceSelection::TChoiceSource;
    using TSerialSource = TfmDeviceSelection::TSerialSource;
    static TChoiceSource SetChoiceSource(TChoiceSource source);
    static TSerialSource SetSerialSource(TSerialSource source);

    static constexpr int kDefaultComPort = 3;
};

} // namespace ecr
