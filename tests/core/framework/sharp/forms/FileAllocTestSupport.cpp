/*
 * Turns one row description into both sides of a comparison: the table record the listing reads
 * and the text lines it is expected to print. Both sides take the name from SharpFileName and
 * compute the widths as widthBase + k, so a change to either rule belongs in both functions. The
 * expected lines are built from the description and not read back from the table.
 */
#include "tests/core/framework/sharp/forms/FileAllocTestSupport.h"

#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"

namespace ecr::test {
namespace {

// "00".."47".
std::string Two(int k) {
    return (k < 10 ? "0" : "") + std::to_string(k);
}

// The separator goes in once the line has text, so a single item stands without one.
std::string Joined(const std::vector<std::string>& items) {
    std::string line;
    for (const auto& item : items)
        line += (line.empty() ? "" : " | ") + item;
    return line;
}

} // namespace

void AppendFileAllocRows(TTable& t, const std::vector<TFileAllocRow>& rows) {
    for (const TFileAllocRow& r : rows) {
        t.Append();
        t.FieldByName("File Number").SetAsInteger(r.fileNumber);
        t.FieldByName("Table Number").SetAsInteger(r.tableNumber);
        t.FieldByName("Table Name").SetAsString(SharpFileName(r.fileNumber));
        t.FieldByName("Records").SetAsInteger(r.records);
        t.FieldByName("First Block").SetAsInteger(r.firstBlock);
        t.FieldByName("Max Block").SetAsInteger(r.maxBlock);
        for (int k = 0; k < 48; ++k)
            t.FieldByName("Field " + Two(k)).SetAsInteger(r.widthBase + k);
        t.Post();
    }
    t.First();
}

std::vector<std::string> FileAllocBandLines(const TFileAllocRow& r) {
    std::vector<std::string> head = {
        "File Number", std::to_string(r.fileNumber), "Table Number", std::to_string(r.tableNumber),
        "Records",     std::to_string(r.records),    "First Block",  std::to_string(r.firstBlock),
        "Max Block",   std::to_string(r.maxBlock),   "Table Name"};
    const std::string name = SharpFileName(r.fileNumber);
    if (!name.empty()) // an empty text leaves no item in the line
        head.push_back(name);
    std::vector<std::string> labels[2], values[2];
    for (int k = 0; k < 48; ++k) {
        // k / 24 picks the half: 0 to 23 go to the first pair of lines, 24 to 47 to the second.
        labels[k / 24].push_back(Two(k));
        values[k / 24].push_back(std::to_string(r.widthBase + k));
    }
    return {Joined(head), Joined(labels[0]), Joined(values[0]), Joined(labels[1]), Joined(values[1])};
}

} // namespace ecr::test
