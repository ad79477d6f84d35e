#include "platform/comm/DeviceList.h"

#include "platform/comm/ComPort.h"
#include "platform/comm/Modem.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <cctype>
#include <map>

namespace ecr {

namespace {
constexpr const char *kDirect = "Direct to COM";
constexpr int kHighestScanned = 64; // port numbers looked at for a present device
} // namespace

std::string DirectPortText(int comNumber) {
    return kDirect + std::to_string(comNumber);
}

std::optional<int> DirectPortNumber(const std::string &portText) {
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
    if (end == i || end - i > 6)
        return std::nullopt;
    return std::stoi(rest.substr(i, end - i));
}

std::vector<TDeviceChoice> DeviceChoices() {
    std::vector<TDeviceChoice> out;
    for (const auto &m : TModem::Modems())
        out.push_back({m.name, false, 0, m.device.empty() ? TComPort::ComDevice(m.comNumber) : m.device});

    std::map<std::string, int> numberOf; // device path -> port number
    for (int n = kHighestScanned; n >= 1; --n)
        numberOf[TComPort::ComDevice(n)] = n;
    int highest = 0;
    std::vector<std::string> unnamed;
    std::map<int, std::string> present;
    for (const auto &info : QSerialPortInfo::availablePorts()) {
        const std::string path = info.systemLocation().toStdString();
        if (auto it = numberOf.find(path); it != numberOf.end()) {
            present[it->second] = path;
            highest = std::max(highest, it->second);
        } else {
            unnamed.push_back(path);
        }
    }
    std::sort(unnamed.begin(), unnamed.end());
    for (const auto &path : unnamed) {
        int n = highest + 1;
        while (present.count(n))
            ++n;
        TComPort::SetComDevice(n, path);
        present[n] = path;
        highest = n;
    }
    for (const auto &[n, path] : present)
        out.push_back({DirectPortText(n), true, n, path});
    return out;
}

} // namespace ecr
