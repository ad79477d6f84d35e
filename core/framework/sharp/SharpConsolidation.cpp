/*
 * Finds the last row of the all-polls table that carries a given report class and mark, removes
 * the mark and returns the row's poll id. TakeMarkedPoll first makes sure the table file exists,
 * then walks backwards from the end for a limited number of rows. A missing alias, folder, file or
 * matching row gives an empty optional, not an exception.
 */
#include "core/framework/sharp/SharpConsolidation.h"

#include "core/framework/Globals.h"
#include "platform/base/Ansi.h"
#include "platform/db/DataSet.h"

#include <filesystem>
#include <system_error>

namespace ecr {

namespace {

// Whether the folder holds a file of that name, compared without regard to case.
bool HasFileNoCase(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return false;
    // The error code turns a folder that cannot be opened into an empty listing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (SameText(entry.path().filename().string(), name))
            return true;
    return false;
}

std::filesystem::path DataFolder() {
    try {
        return GetAliasDirectory(kSharpDataDatabase);
    } catch (const std::exception&) {
        return {}; // no such alias: nothing is found there
    }
}

} // namespace

std::optional<std::int64_t> TakeMarkedPoll(const std::string& rptClass, int mark, int rowsSearched,
                                           TTableType type) {
    if (!HasFileNoCase(DataFolder(), "AllPolls.db"))
        return std::nullopt;
    TTable allPolls;
    allPolls.SetDatabaseName(kSharpDataDatabase);
    allPolls.SetTableName("AllPolls.DB");
    allPolls.SetTableType(type);
    allPolls.Open();
    bool found = false;
    allPolls.Last();
    // The limit counts rows looked at, matching or not, so 0 or less finds nothing.
    for (int looked = 0; looked < rowsSearched && !allPolls.IsEmpty(); ++looked) {
        const TField& marked = allPolls.FieldByName("Misc Info 2");
        if (allPolls.FieldByName("EcrRptClass").AsString() == rptClass && !marked.IsNull() &&
            marked.AsInteger() == mark) {
            // Leaving the loop here keeps the cursor on the matching row, which the read and edit
            // below rely on.
            found = true;
            break;
        }
        allPolls.Prior();
        if (allPolls.Bof())
            break;
    }
    if (!found) {
        allPolls.Close();
        return std::nullopt;
    }
    const std::int64_t pollId = allPolls.FieldByName("Poll Id").AsLargeInt();
    allPolls.Edit();
    allPolls.FieldByName("Misc Info 2").Clear();
    allPolls.Post();
    allPolls.Close();
    return pollId;
}

} // namespace ecr
