#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace ecr::setup {

// A progress window with a caption and a percentage meter.
class TDivideProgress {
public:
    virtual ~TDivideProgress() = default;
    virtual void SetPercent(int percent) = 0;
};
using TDivideProgressFactory = std::function<std::unique_ptr<TDivideProgress>(const std::string& caption)>;

// Divides the old shared data folder of the alias "Ondrel Data" into one data
// folder per manufacturer (OD_CRS_DATA, OD_SHARP_DATA, OD_SAMSUNG_DATA,
// OD_TEC_DATA) plus OD_QB_DATA, with backups, the table-level check, the table
// of all polls filtered per manufacturer and the old export folder distributed.
// Files leave the old folder only after their copies were made; nothing the
// user did not agree to lose is deleted.
class TDataDivider {
public:
    TDivideProgressFactory ProgressFactory; // none: no progress is shown

    // Runs the divide. Answers the last step code: 2 when there was nothing to
    // divide, 18 when done, else the code of the step that failed (its message shown).
    int Run();

    // The pieces, in the terms of the divide.
    void VersionUpgrade(const std::filesystem::path& folder, int fileCount, int qbCount);
    // kind: the QB count, or -2 report backup, -1 export backup. True when copied.
    bool Backup(const std::filesystem::path& base, const std::filesystem::path& folder, int fileCount,
                int qbOrKind);
    bool MovingFiles(const std::string& maker, const std::string& upperName,
                     const std::filesystem::path& entry, bool& yesToAll, bool deleteSource,
                     const std::filesystem::path& base, const std::filesystem::path& source);
    void CheckAllPolls(bool seen, const std::filesystem::path& base);
    bool CheckFolders(const std::string& maker, const std::string& word, const std::filesystem::path& base);
    void MoveExportFiles(const std::filesystem::path& base);
    // Deletes the folder's files except `keep`, then removes it when it holds nothing.
    void CleanUp(const std::filesystem::path& folder, const std::set<std::filesystem::path>& keep = {});

    // Counts the files of a folder (both counts start at 1, as the listing's own
    // entry does) and clears read-only attributes.
    void Scan(const std::filesystem::path& folder, int& fileCount, int& qbCount);

    static std::string FailureMessage(int code, const std::string& drive);

private:
    std::unique_ptr<TDivideProgress> progress(const std::string& caption);
    // Routes one file of `source` by the maker word in its name; false when a copy was refused.
    void route(const std::filesystem::path& entry, bool& yesToAll, const std::filesystem::path& base,
               const std::filesystem::path& source, bool qbRule, bool& seenAllPolls);

    std::set<std::filesystem::path> refusedExports_;
};

} // namespace ecr::setup
