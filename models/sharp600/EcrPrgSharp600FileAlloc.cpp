/*
 * Turns a received file-allocation block into one table row. BufToTbl checks the block length,
 * appends a row, lets the layout fill it from offset 0 and then looks up the file's name, which
 * the block layout does not hold. The layout, the table definition and the name list must agree on
 * the field names and on the 16 characters of the name.
 */
#include "models/sharp600/EcrPrgSharp600FileAlloc.h"

#include "models/sharp600/EcrPrgSharp600.h"
#include "platform/db/DataSet.h"

#include <utility>

namespace ecr {

namespace {

using namespace layout;

// The block is one entry read from offset 0; the widths stay byte counts.
const TRecordLayout kFileAllocLayout("tEcrPrgSharp600FileAlloc", {
                                                                     Bin(8, 2, "File Number"),
                                                                     Bin(10, 2, "Table Number"),
                                                                     Bin(12, 4, "Records"),
                                                                     Bin(22, 2, "First Block"),
                                                                     Bin(24, 2, "Max Block"),
                                                                     Bin(26, 2, "Field ##").Repeat(80, 2, 0),
                                                                 });

const std::pair<int, const char*> kFileNames[] = {
    {1, "Department"},
    {2, "Department Markdown"},
    {17, "PLU/UPC"},
    {18, "Link PLU"},
    {20, "Condiment Table"},
    {21, "Mix and Match"},
    {49, "Trans"},
    {50, "Dynamic UPC"},
    {52, "PLU PGM Pick Up"},
    {53, "Dynamic UPC PGM Pick Up"},
    {54, "PLU X/Z Pick Up"},
    {55, "Dynamic PLU X/Z Pick Up"},
    {81, "Server Preset"},
    {82, "Server Totalizer"},
    {84, "Total Server"},
    {97, "Hourly"},
    {113, "Daily Net Total"},
    {118, "Online RJE Schedule"},
    {121, "Daily Net Consol."},
    {136, "T-Log Buffer"},
    {145, "GLU"},
    {146, "Closed GLU"},
    {161, "Logo Text"},
    {162, "Function Text"},
    {163, "Dept Group Text"},
    {164, "PLU Group Text"},
    {166, "Currency Descriptor Text"},
    {167, "Capture Key"},
    {168, "Capture Job Preset"},
    {169, "Capture Job Sales"},
    {170, "VP Text"},
    {171, "PLU MENU"},
    {172, "Combo PLU"},
    {174, "Customer Preset"},
    {175, "Customer Sales"},
    {176, "Macro Key Table"},
    {177, "KP"},
    {179, "Direct Key Table"},
    {180, "Scale Table"},
    {181, "Auto Key Table"},
    {182, "Stacked Report Table"},
    {186, "KP Message"},
    {187, "Positive No."},
    {188, "Charge Posting"},
    {191, "Negative No."},
};

} // namespace

// A plain search of the list. The cut matters for long names: file 53, "Dynamic UPC PGM Pick Up",
// is stored as "Dynamic UPC PGM " with the blank at its end.
std::string Sharp600FileName(int fileNumber) {
    for (const auto& [number, name] : kFileNames)
        if (number == fileNumber)
            return std::string(name).substr(0, 16);
    return {};
}

TTableDef tEcrPrgSharp600FileAlloc::TableDefinition() const {
    TTableDef def;
    def.fields = {{"File Number", pxShort}, {"Table Number", pxShort}, {"Table Name", pxAlpha, 16},
                  {"Records", pxLongInt},   {"First Block", pxShort},  {"Max Block", pxShort}};
    // The first 48 widths are short integers and the other 32 are numbers; the loop must make the
    // 80 fields that the layout's repeat fills.
    for (int k = 0; k < 80; ++k)
        def.fields.push_back({Sharp600WidthField(k), k < 48 ? pxShort : pxNumber});
    def.indexes = {PrimaryIndex(1)}; // the primary key on "File Number"
    return def;
}

const TRecordLayout* tEcrPrgSharp600FileAlloc::RecordLayout() const {
    return &kFileAllocLayout;
}

void tEcrPrgSharp600FileAlloc::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    // The entry needs 26 + 2 * 80 = 186 characters, since width 80 sits at 184 and 185; a longer
    // block passes as far as the buffer reaches.
    if (BlkLen < kEntryChars || BlkLen > kEcrBufSize)
        throw ERecMismatch("Block Size Mismatch, got: " + std::to_string(BlkLen) +
                           "\r  expecting: " + std::to_string(kEntryChars));
    dataSet.Append();
    try {
        kFileAllocLayout.Decode(buf, 0, dataSet, LayoutContext(BlkCnt));
        // The name can be looked up only once Decode has set "File Number".
        dataSet.FieldByName("Table Name")
            .SetAsString(Sharp600FileName(dataSet.FieldByName("File Number").AsInteger()));
        dataSet.Post();
    } catch (...) {
        // The half-filled row is dropped before the error goes on to the caller, so none is left
        // pending in the data set.
        dataSet.Cancel();
        throw;
    }
}

} // namespace ecr
