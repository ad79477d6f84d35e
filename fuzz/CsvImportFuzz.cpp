// libFuzzer target: the comma-separated reader of text backups and imports on
// any text. Whatever it reads must write back (each row as BackupLineText
// gives it, as a backup writes it) and read again to the same rows.
#include "core/framework/KDBBackupText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::vector<std::string>> rows = ecr::ReadBackupRecords(text);
    std::string again;
    for (const auto& row : rows)
        again += ecr::BackupLineText(row) + "\r\n";
    if (ecr::ReadBackupRecords(again) != rows)
        __builtin_trap();
    return 0;
}
