/*
 * Builds the About dialog and the texts it shows. The constructor gathers everything once: kernel
 * name and version, total memory from the meminfo file and the pre-release mark attached to the
 * program file. Formatting and parsing are free functions that take their input as arguments, and
 * the block reader can be replaced, but that has to happen before a dialog is constructed to
 * affect its label.
 */
#include "shell/app/AboutBox.h"

#include "platform/attach/AttachedData.h"
#include "platform/base/Paths.h"
#include "platform/ui/QtText.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QSysInfo>
#include <QVBoxLayout>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

namespace ecr {

namespace {

// The program reads the blocks appended to its own file.
TAttachedDataReader& attachedDataReader() {
    // A local static is initialised on first use, so the reader is ready even when called during
    // static initialisation. Returning a reference lets SetAttachedDataReader replace it.
    static TAttachedDataReader reader = &ReadAttachedBlock;
    return reader;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

bool PreReleaseMarked() {
    try {
        const TAttachedDataReader& reader = attachedDataReader();
        // An empty std::function would throw when called; a caller may install one to switch the
        // lookup off.
        if (!reader)
            return false;
        std::optional<std::string> block = reader(ProgramPath(), "PreReleaseData");
        return block && IsPreReleaseData(*block);
    } catch (...) {
        // An unreadable block only hides the label.
        return false;
    }
}

} // namespace

// Hands back the previous reader so that the caller can restore it afterwards.
TAttachedDataReader SetAttachedDataReader(TAttachedDataReader reader) {
    return std::exchange(attachedDataReader(), std::move(reader));
}

std::string FormatOsText(const std::string& name, int major, int minor, int build, const std::string& extra) {
    // snprintf cuts longer text to 511 characters and still ends it with a zero.
    char text[512];
    if (extra.empty())
        std::snprintf(text, sizeof text, "%s %d.%d (Build %d)", name.c_str(), major, minor, build);
    else
        std::snprintf(text, sizeof text, "%s %d.%d (Build %d: %s)", name.c_str(), major, minor, build,
                      extra.c_str());
    return text;
}

std::string SystemOsText() {
    QString kernel = QSysInfo::kernelType();
    if (!kernel.isEmpty())
        kernel[0] = kernel[0].toUpper();
    // "6.1.0-18-amd64": major, minor, then the build (patch level).
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    // Takes the leading digits of one part: "0-18-amd64" gives 0 and "10-rc1" gives 10. A missing
    // part, or one without leading digits, counts as 0.
    auto number = [&parts](int i) {
        if (i >= parts.size())
            return 0;
        QString digits;
        for (QChar c : parts[i]) {
            if (!c.isDigit())
                break;
            digits += c;
        }
        return digits.toInt();
    };
    // Neither Windows family: the name with the major and minor version.
    char text[256];
    std::snprintf(text, sizeof text, "%s %d.%d", FromQ(kernel).c_str(), number(0), number(1));
    return text;
}

// Rounds down to whole kilobytes, so anything below 1024 bytes shows "0 KB". A comma goes in
// wherever the digits left are a multiple of three: 16318484 has eight digits, so commas come
// before indexes 2 and 5, giving 16,318,484. The test i > 0 prevents a leading comma for lengths
// such as 6.
std::string FormatPhysMem(std::uint64_t bytes) {
    std::string digits = std::to_string(bytes / 1024);
    std::string grouped;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped + " KB";
}

std::uint64_t PhysicalMemoryBytes(const std::filesystem::path& meminfo) {
    std::ifstream in(meminfo);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemTotal:", 0) != 0)
            continue;
        // Skips the nine characters of "MemTotal:"; the stream extraction passes over the padding
        // before the number.
        std::istringstream fields(line.substr(9));
        std::uint64_t kb = 0;
        if (fields >> kb)
            return kb * 1024;
        return 0;
    }
    return 0;
}

bool IsPreReleaseData(const std::string& block) {
    // Without a line break `end` is npos and substr takes the whole block. "PRERELEASE" followed
    // by CR LF matches, while "PRERELEASE 2" does not.
    const size_t end = block.find_first_of("\r\n");
    return block.substr(0, end) == "PRERELEASE";
}

// The widgets are created with the dialog as parent, which deletes them, so the public pointers
// are valid as long as the dialog.
TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
    setObjectName("AboutBox");
    setWindowTitle("About Polling");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label7 = MakeLabel(this, "Label7", QCoreApplication::applicationName());
    Label8 = MakeLabel(this, "Label8", "VERSION:");
    Label9 = MakeLabel(this, "Label9", QCoreApplication::applicationVersion());
    Label3 = MakeLabel(this, "Label3", "Memory Available to Windows:");
    PhysMem = MakeLabel(this, "PhysMem", ToQ(FormatPhysMem(PhysicalMemoryBytes())));
    PhysMem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    OS = MakeLabel(this, "OS", ToQ(SystemOsText()));
    lblPreRelease = MakeLabel(this, "lblPreRelease", "Pre-Release Version");
    lblPreRelease->setStyleSheet("background-color: yellow;");
    // Decided once here; PreReleaseMarked catches its own errors, so a failed lookup cannot keep
    // the dialog from opening.
    lblPreRelease->setVisible(PreReleaseMarked());
    auto* notice = MakeLabel(this, "Label1", "Zentry Systems");
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(Label7, 0, 0, 1, 2);
    grid->addWidget(Label8, 1, 0);
    grid->addWidget(Label9, 1, 1);
    grid->addWidget(OS, 2, 0, 1, 2);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(PhysMem, 3, 1);
    grid->addWidget(lblPreRelease, 4, 0, 1, 2);
    grid->addWidget(notice, 5, 0, 1, 2);
    // Passing `this` installs the layout on the dialog, and addLayout gives it ownership of the
    // grid.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace ecr
