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
    int comNumber = 0;  // direct lines
    std::string device; // the device path
};

// "Direct to COM" + number.
std::string DirectPortText(int comNumber);
// The port number of a direct line's port text (the text after "Direct to COM"); none
// for a modem's name or a text without a number.
std::optional<int> DirectPortNumber(const std::string &portText);

// The devices to choose from: the configured modems in their order, then the serial
// ports present on this machine by port number. A present device that the port table
// does not name yet (a USB adapter) gets the next free number, entered in the table.
std::vector<TDeviceChoice> DeviceChoices();

} // namespace ecr
