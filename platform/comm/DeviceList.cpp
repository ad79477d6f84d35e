/*
 * Builds the list of devices to choose from for a line, and converts between a direct line's port
 * text and its port number. DeviceChoices joins the configured modems, the ports that TComPort
 * already names and the devices that SerialDevices finds present, using SameDevice so that a link
 * and its target count as one. It is more than a query: a device left without a number is given
 * one through TComPort::SetComDevice.
 */
#include "platform/comm/DeviceList.h"

#include "platform/comm/ComPort.h"
#include "platform/comm/Modem.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace ecr {

namespace {
constexpr const char* kDirect = "Direct to COM";
constexpr int kHighestScanned = 64; // port numbers looked at for a present device
} // namespace

std::string DirectPortText(int comNumber) {
    return kDirect + std::to_string(comNumber);
}

std::optional<int> DirectPortNumber(const std::string& portText) {
    const std::size_t at = portText.find(kDirect);
    if (at == std::string::npos)
        return std::nullopt;
    const std::string rest = portText.substr(at + std::char_traits<char>::length(kDirect));
    std::size_t i = 0;
    while (i < rest.size() && rest[i] == ' ')
        ++i;
    std::size_t end = i;
    while (end < rest.size() && std::isdigit(static_cast<unsigned char>(rest[end])))
        ++end;
    // The limit of six digits keeps std::stoi within int. "Direct to COM 12x" gives 12; seven
    // digits in a row give none.
    if (end == i || end - i > 6)
        return std::nullopt;
    return std::stoi(rest.substr(i, end - i));
}

std::vector<TSerialDevice> SerialDevices() {
    // The stable names: /dev/serial/by-id links by the device they lead to.
    std::map<std::string, std::string> stable;
    std::error_code ec;
    // When the directory cannot be opened, ec takes the error, the loop runs zero times and the
    // map stays empty.
    for (const auto& entry : fs::directory_iterator("/dev/serial/by-id", ec)) {
        const fs::path target = fs::canonical(entry.path(), ec);
        // A link that does not resolve is skipped; of two links to one device the first one met is
        // kept.
        if (!ec)
            stable.emplace(target.string(), entry.path().string());
    }
    std::vector<TSerialDevice> out;
    for (const auto& info : QSerialPortInfo::availablePorts()) {
        TSerialDevice d;
        d.path = info.systemLocation().toStdString();
        if (auto it = stable.find(d.path); it != stable.end())
            d.stableName = it->second;
        std::string text = info.description().toStdString();
        const std::string maker = info.manufacturer().toStdString();
        if (!maker.empty() && text.find(maker) == std::string::npos)
            text = text.empty() ? maker : maker + " " + text;
        if (!info.serialNumber().isEmpty())
            text += (text.empty() ? "" : ", ") + std::string("serial ") + info.serialNumber().toStdString();
        d.description = text.empty() ? std::string("Serial port") : text;
        d.problem = TComPort::AccessProblem(d.path);
        out.push_back(std::move(d));
    }
    // Plain text order, so /dev/ttyUSB10 comes before /dev/ttyUSB2. DeviceChoices hands out new
    // numbers in this order.
    std::sort(out.begin(), out.end(),
              [](const TSerialDevice& a, const TSerialDevice& b) { return a.path < b.path; });
    return out;
}

bool SameDevice(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    std::error_code ea, eb;
    const fs::path ca = fs::canonical(a, ea);
    const fs::path cb = fs::canonical(b, eb);
    // Both paths must resolve: two different names of absent devices are not the same device.
    return !ea && !eb && ca == cb;
}

std::vector<TDeviceChoice> DeviceChoices() {
    std::vector<TDeviceChoice> out;
    for (const auto& m : TModem::Modems()) {
        const std::string device = m.device.empty() ? TComPort::ComDevice(m.comNumber) : m.device;
        out.push_back({m.name, false, 0, device, TComPort::AccessProblem(device)});
    }

    std::map<int, std::string> ports; // port number -> device path
    for (int n = 1; n <= kHighestScanned; ++n)
        if (TComPort::IsComNamed(n))
            ports[n] = TComPort::ComDevice(n);
    int highest = ports.empty() ? 0 : ports.rbegin()->first;
    std::vector<std::string> unnamed;
    for (const TSerialDevice& d : SerialDevices()) {
        bool named = false;
        for (const auto& [n, path] : ports)
            named = named || SameDevice(path, d.path);
        if (named)
            continue;
        // /dev/ttyS<k> is COM<k+1> unless that number is given to another device.
        int n = 0;
        for (int k = 1; k <= kHighestScanned && !n; ++k)
            if (!TComPort::IsComNamed(k) && TComPort::ComDevice(k) == d.path)
                n = k;
        if (n) {
            ports[n] = d.path;
            highest = std::max(highest, n);
        } else {
            // Numbered only after this loop, when highest covers every /dev/ttyS port, so an
            // adapter cannot take a number that a later device brings with it.
            unnamed.push_back(d.path);
        }
    }
    for (const auto& path : unnamed) {
        // Counts on from the highest number and leaves gaps alone: with ports 1 and 3 taken, two
        // adapters get 4 and 5. IsComNamed also catches names above kHighestScanned, which the
        // scan did not put in the map.
        int n = highest + 1;
        while (ports.count(n) || TComPort::IsComNamed(n))
            ++n;
        TComPort::SetComDevice(n, path);
        ports[n] = path;
        highest = n;
    }
    for (const auto& [n, path] : ports)
        out.push_back({DirectPortText(n), true, n, path, TComPort::AccessProblem(path)});
    return out;
}

} // namespace ecr
