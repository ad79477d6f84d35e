#pragma once
// What the file-allocation listing tests share: a register file's row of the
// file-allocation table and the five text lines its band prints.
#include "platform/db/Table.h"

#include <string>
#include <vector>

namespace ecr::test {

// A register file; its 48 widths are widthBase + k.
struct TFileAllocRow {
    int fileNumber, tableNumber, records, firstBlock, maxBlock;
    int widthBase;
};

// Appends the rows to the file-allocation table `t` ("Table Name" the file's
// Sharp name, "Field 00".."Field 47" the widths); leaves `t` on its first row.
void AppendFileAllocRows(TTable& t, const std::vector<TFileAllocRow>& rows);
// The five lines of a file's band: the labelled values, then the widths
// "00".."23" over their values and "24".."47" over theirs.
std::vector<std::string> FileAllocBandLines(const TFileAllocRow& r);

} // namespace ecr::test
