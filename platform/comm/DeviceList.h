#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ecr {

// One entry of the device selection: a configured modem, or a serial port as a direct
// line ("Direct to COM" and its number).
struct TDeviceChoice {
    std::string text; // what the machine's port holds when this entry is chosen
    bool direct = false;
    int comNumber = 0;   // direct lines
    std::string device;  // the device path
    std::string problem; // why the device cannot be opened ("" when it can, as far as is seen)
};

// A serial device of this computer.
struct TSerialDevice {
    std::string path;        // the system's name (/dev/ttyUSB0)
    std::string stableName;  // its /dev/serial/by-id name, when it has one
    std::string description; // what the device says it is (maker, product, serial number)
    std::string problem;     // why this user cannot open it, or ""
    // The name to store: the stable name where there is one.
    const std::string& Preferred() const { return stableName.empty() ? path : stableName; }
};

// Every serial device present (QSerialPortInfo), by system name.
std::vector<TSerialDevice> SerialDevices();
// Whether two names reach the same device (a by-id link and its target).
bool SameDevice(const std::string& a, const std::string& b);

// "Direct to COM" + number.
std::string DirectPortText(int comNumber);
// The port number of a direct line's port text (the text after "Direct to COM"); none
// for a modem's name or a text without a number.
std::optional<int> DirectPortNumber(const std::string& portText);

// The devices to choose from: the configured modems in their order, then the direct
// lines by port number: every port the port table names (this run, the environment or
// the operator's stored choice) and every port whose /dev/ttyS device is present. A
// present device that no port names yet (a USB adapter) gets the next free number for
// this run.
std::vector<TDeviceChoice> DeviceChoices();

} // namespace ecr
