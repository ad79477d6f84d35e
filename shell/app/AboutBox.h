#pragma once
#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace ecr {

// "About Polling": product name and file version, the operating system with
// its version and build, the physical memory, and the "Pre-Release Version"
// label when the program file carries the pre-release block.
class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* owner = nullptr);

    QLabel* Label7;  // product name
    QLabel* Label8;  // "VERSION:"
    QLabel* Label9;  // file version
    QLabel* Label3;  // "Memory Available to Windows:"
    QLabel* PhysMem; // physical memory in KB
    QLabel* OS;
    QLabel* lblPreRelease;
    QPushButton* OKButton;

    // OK is also the cancel button: Escape closes with the result OK.
    void reject() override { accept(); }
};

// The operating system text: "%s %d.%d (Build %d: %s)" with the service text,
// "%s %d.%d (Build %d)" without it.
std::string FormatOsText(const std::string& name, int major, int minor, int build, const std::string& extra);
// This system's text, as for a platform of neither Windows family: "%s %d.%d"
// with the kernel's name and its major and minor version ("Linux 6.1").
std::string SystemOsText();
// Bytes as whole kilobytes with thousands separators and " KB" ("16,318,484 KB").
std::string FormatPhysMem(std::uint64_t bytes);
// The total physical memory from a meminfo file ("MemTotal: n kB"); 0 when unreadable.
std::uint64_t PhysicalMemoryBytes(const std::filesystem::path& meminfo = "/proc/meminfo");
// Whether an attached "PreReleaseData" block marks a pre-release: its first
// text line is exactly "PRERELEASE".
bool IsPreReleaseData(const std::string& block);

// Reads a named data block appended to a program file; none when the file
// carries no such block. The program's reader is ReadAttachedBlock
// (platform/attach); tests put their own in its place.
using TAttachedDataReader =
    std::function<std::optional<std::string>(const std::filesystem::path& program, const std::string& name)>;
TAttachedDataReader SetAttachedDataReader(TAttachedDataReader reader);

} // namespace ecr
