/*
 * Stores the register's file-allocation blocks as table rows, one row per block, and renders those
 * rows as text. A received block is first decoded into a throwaway header as a check, then through
 * the layout into a new row, which gets a readable name looked up from its file number. The widths
 * are stored as byte counts under numbered column names, and the programming tables' base class
 * looks them up by those same names.
 */
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"

#include "core/framework/EcrForms.h"

#include <cstdio>
#include <utility>

namespace ecr {

namespace {

using namespace layout;

// The block is one record read from offset 0; the widths stay byte counts.
const TRecordLayout kFileAllocLayout("tEcrPrgSharpFileAlloc", {
                                                                  Bin(8, 2, "File Number"),
                                                                  Bin(10, 2, "Table Number"),
                                                                  Bin(12, 4, "Records"),
                                                                  Bin(22, 2, "First Block"),
                                                                  Bin(24, 2, "Max Block"),
                                                                  Bin(26, 2, "Field ##").Repeat(48, 2, 0),
                                                              });

// The numbers have gaps, so the table is searched and not indexed. The longest names have 16
// characters, the full size of the "Table Name" column, and a longer one would not fit it.
const std::pair<int, const char*> kFileNames[] = {
    {1, "Depart. Preset"},
    {2, "Depart. Markdown"},
    {17, "PLU"},
    {18, "Link PLU"},
    {19, "Set PLU"},
    {20, "Condiment Table"},
    {21, "Mix and Match"},
    {22, "Receipe"},
    {23, "Ingredient Table"},
    {49, "Trans. Label"},
    {81, "Server"},
    {82, "Server Trans. Lb"},
    {84, "Total Server Buf"},
    {86, "Sgn Off Srvr TL"},
    {90, "Manager"},
    {91, "Employee Label"},
    {92, "Employee Name"},
    {93, "Employee Sales"},
    {94, "Employee Time"},
    {97, "Hourly"},
    {98, "PLU Group"},
    {113, "Daily Net Label"},
    {121, "Daily Net Consol"},
    {122, "Daily Net Rec Lb"},
    {129, "Reg Buffer"},
    {130, "Reg Edit Buffer"},
    {131, "GLU/PBLU Buffer"},
    {132, "BT Buffer"},
    {133, "KP Buffer"},
    {134, "GLU/PBLU Rec Buf"},
    {135, "GLU/PBLU Sav Buf"},
    {136, "TLOG Buffer"},
    {137, "TLOG Rec Buffer"},
    {138, "Sorted Top 20"},
    {139, "JLog Buffer"},
    {140, "Recpt Wndo Buf"},
    {145, "GLU/PBLU"},
    {146, "Closed GLU"},
    {147, "Drive Thru"},
    {148, "Closed Drv Thru"},
    {149, "Auto GLU Gen."},
    {150, "DT Auto Gen."},
    {161, "Logo Text"},
    {162, "Function Text"},
    {163, "Dept Grp Txt"},
    {164, "PLU Grp Txt"},
    {165, "Hourly Gtp Txt"},
    {166, "Curncy Con Txt"},
    {171, "Unknown"},
    {177, "KP Preset"},
    {178, "Job Loc Table"},
    {179, "Direct Key Table"},
    {180, "Scale Table"},
    {181, "Auto Key Table"},
    {182, "Stack Rpt Table"},
    {184, "Bill Buffer"},
    {185, "Copy Buffer"},
};

// Two digits with a leading zero, so 7 gives "Field 07". The base class formats the same names
// when it reads widths, so a change here must be made there too.
std::string WidthName(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "Field %02d", k);
    return name;
}

} // namespace

std::string SharpFileName(int fileNumber) {
    for (const auto& [number, name] : kFileNames)
        if (number == fileNumber)
            return name;
    // A number that is not listed, such as 3, gets an empty name, and its row is still stored.
    return {};
}

TTableDef tEcrPrgSharpFileAlloc::TableDefinition() const {
    TTableDef def;
    def.fields = {{"File Number", pxShort}, {"Table Number", pxShort}, {"Table Name", pxAlpha, 16},
                  {"Records", pxShort},     {"First Block", pxShort},  {"Max Block", pxShort}};
    // The 48 width columns follow the six fixed ones, numbered from 00 to 47, for 54 columns in
    // all.
    for (int k = 0; k < 48; ++k)
        def.fields.push_back({WidthName(k), pxShort});
    def.indexes = {PrimaryIndex(1)}; // the primary key on "File Number"
    return def;
}

const TRecordLayout* tEcrPrgSharpFileAlloc::RecordLayout() const {
    // The layout serves BufToTbl, which decodes from offset 0. The class reports a record size of
    // 0 all the same, so the inherited MaxRecsInBlk answers 0 and code that steps by record size
    // does not advance.
    return &kFileAllocLayout;
}

void tEcrPrgSharpFileAlloc::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    ProcessMessages();
    // The header checks refuse a short block and a record count beyond a Short
    // before anything is stored.
    TSharpFileHeader checked;
    // Decoding into a local header leaves this table's own header fields untouched. An exception
    // here leaves before Append, so there is no half-made row to undo.
    DecodeReceivedHeader(buf, BlkLen, checked, Codecs());
    dataSet.Append();
    try {
        kFileAllocLayout.Decode(buf, 0, dataSet, LayoutContext(BlkCnt));
        // The name is not part of the block; it is derived from the file number that the header
        // check has just decoded.
        dataSet.FieldByName("Table Name").SetAsString(SharpFileName(checked.FileNumber));
        dataSet.Post();
    } catch (...) {
        // A failure in decoding, naming or posting drops the pending row, and the rethrow still
        // tells the caller that the block was not stored.
        dataSet.Cancel();
        throw;
    }
}

// Each file gives five text rows: one with its header values, then four with 12 widths each. The
// walk moves the caller's cursor and leaves it at the end of the table.
std::vector<std::string> FileAllocListing(TDataSet& table) {
    std::vector<std::string> rows;
    table.First();
    while (!table.Eof()) {
        auto value = [&](const std::string& name) { return table.FieldByName(name).AsString(); };
        std::string row = "File Number " + value("File Number") + "  Table Number " + value("Table Number") +
                          "  Records " + value("Records") + "  First Block " + value("First Block") +
                          "  Max Block " + value("Max Block") + "  Table Name " + value("Table Name");
        rows.push_back(row);
        std::string widths;
        for (int k = 0; k < 48; ++k) {
            char cell[16];
            std::snprintf(cell, sizeof cell, "%02d:%s", k, value(WidthName(k)).c_str());
            // The separator is left out at 0, 12, 24 and 36, where a new text row starts. A width
            // of 5 in column 3 appears as 03:5.
            widths += (k % 12 ? " " : "") + std::string(cell);
            // Flushing at 11, 23, 35 and 47 means the last group goes out inside the loop and
            // nothing remains to be added after it.
            if (k % 12 == 11) {
                rows.push_back("  " + widths);
                widths.clear();
            }
        }
        table.Next();
    }
    return rows;
}

} // namespace ecr
