/*
 * Stores each received block of the file-allocation table as one row and adds a readable file name
 * to it. BufToTbl first decodes the block into a throwaway header as a length check, then appends
 * a row and lets BufToRec fill it.
 */
#include "models/sharp450/EcrPrgSharp450FileAlloc.h"

#include "core/framework/EcrForms.h"
#include "platform/db/DataSet.h"

#include <utility>

namespace ecr {

namespace {
const std::pair<int, const char*> kFileNames[] = {
    {1, "Department"},
    {17, "PLU"},
    {18, "Link PLU"},
    {21, "Mix and Match"},
    {33, "Trans. Totalizer"},
    {49, "UPC/EAN"},
    {51, "EAN XZ PICK Up"},
    {52, "EAN PGM Pick Up"},
    {54, "EAN Link"},
    {65, "Cashier"},
    {66, "Cashier Totalizer"},
    {68, "Total Cashier"},
    {97, "Hourly Totalizer"},
    {113, "Daily Net"},
    {149, "PBLU"},
};
} // namespace

std::string Sharp450FileNumberName(int fileNumber) {
    for (const auto& [number, name] : kFileNames)
        if (number == fileNumber)
            return name;
    // A number not in the list leaves "Table Name" empty and is no error.
    return {};
}

void tEcrPrgSharp450FileAlloc::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    RecordLayout()->Decode(buf, off, dataSet, LayoutContext(index));
    // Must follow the decoding, since the name is looked up from the "File Number" just written to
    // the row.
    dataSet.FieldByName("Table Name")
        .SetAsString(Sharp450FileNumberName(dataSet.FieldByName("File Number").AsInteger()));
}

void tEcrPrgSharp450FileAlloc::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    ProcessMessages();
    // A block too short for the record is refused before anything is stored.
    TSharpFileHeader checked;
    DecodeReceivedHeader(buf, BlkLen, checked, Codecs());
    dataSet.Append();
    try {
        // The whole block is the record, so decoding starts at its first character.
        int off = 0;
        BufToRec(dataSet, buf, BlkCnt, off);
        dataSet.Post();
    } catch (...) {
        dataSet.Cancel();
        throw;
    }
}

} // namespace ecr
