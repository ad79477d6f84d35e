/*
 * Moves the keyboard table and the two graphic logos between table rows and the register's blocks.
 * Keyboard records carry no key number, so BufToTbl derives the position from the block and record
 * number and updates that row in place, which keeps the look fields stored beside the code. Logo
 * rows are turned into fixed 96-character line images by GroupImage, joined in line order by
 * StreamImage and taken apart again by GroupToRec.
 */
#include "models/sharp450/Sharp450KeyboardLogo.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpKeyLooks.h"
#include "models/sharp450/Sharp450Families.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace ecr {

using namespace ecr::layout;

// ---- Free Key (Keyboard) -------------------------------------------------------------------

TTableDef tEcrPrgSharp450FreeKey::TableDefinition() const {
    return SharpKeyLooksTable({{"Number", pxShort}, {"Code", pxLongInt}});
}

const TRecordLayout* tEcrPrgSharp450FreeKey::RecordLayout() const {
    // The code is the whole record; "Number" is not sent, so the order of the records alone says
    // which key is meant.
    static const TRecordLayout layout("Free Key (Keyboard)", {Bin(0, 4, "Code")});
    return &layout;
}

void tEcrPrgSharp450FreeKey::InitTable(TTable& table) {
    InitSharpFreeKeyRows(table, kSharp450FreeKeys, kSharp450KeyColor, kSharp450KeyFontSize);
}

void tEcrPrgSharp450FreeKey::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadHeaderBlock(buf, BlkLen);
        return;
    }
    // Blocks outside the data range are ignored without an error.
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int extra = ExtraBytes();
    const int recSize = PrgRecSize();
    const int n = tEcrFnct::RecsInThisBlock(BlkLen - kReceivedOverhead - extra, recSize, MaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        // Editing the row found keeps its title, font and colours. With 250 records a block,
        // record 0 of block 3 is position 251.
        if (dataSet.Locate("Number", {TVariant(KeyPosition(i))}))
            dataSet.Edit();
        else
            dataSet.Append();
        // Post is inside the try as well, so a row that fails to decode or to save is cancelled
        // before the error goes on to the caller.
        try {
            int off = 10 + extra + i * recSize;
            BufToRec(dataSet, buf, i, off);
            dataSet.Post();
        } catch (...) {
            dataSet.Cancel();
            throw;
        }
    }
}

void tEcrPrgSharp450FreeKey::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // Needed for appended rows, which have no number yet. It depends on BlkCnt, so this method
    // works just during a block receive.
    dataSet.FieldByName("Number").SetAsInteger(KeyPosition(index));
    tEcrPrgSharp450::BufToRec(dataSet, buf, index, off);
    DefaultSharpKeyLooks(dataSet, kSharp450KeyColor, kSharp450KeyFontSize);
}

void tEcrPrgSharp450FreeKey::WorkFileToTbl(TWorkFile& workFile) {
    // Emptying the table first would leave BufToTbl no rows to find, and the looks would be lost.
    WorkFileToTblKeepingRows(workFile);
}

// ---- Graphic logos -------------------------------------------------------------------------

TTableDef tEcrPrgSharp450GraphicLogo1::TableDefinition() const {
    return {{}, {{"Line", pxLongInt}, {"Data", pxBytes, kLineBytes}}, {PrimaryIndex(1)}};
}

std::string tEcrPrgSharp450GraphicLogo1::GroupImage(TDataSet& dataSet) {
    const TField& f = dataSet.FieldByName("Data");
    std::string data = f.IsNull() ? std::string() : f.AsBytes();
    // A null or short line is filled up with zero bytes, which are white, and a longer one is cut
    // to 36.
    data.resize(kLineBytes, '\0');
    tEcrBuf image;
    image.fill('0');
    // Byte 0 lands at 22 and byte 35 at 92, leaving the last two characters '0'. The unsigned cast
    // keeps bytes above 127 from turning negative.
    for (int k = 0; k < kLineBytes; ++k)
        BinNumToBuf(image, kDataOffset + 2 * k, 2,
                    static_cast<unsigned char>(data[static_cast<std::size_t>(k)]));
    return GetChars(image, 0, kLineChars);
}

std::string tEcrPrgSharp450GraphicLogo1::StreamImage(TDataSet& dataSet) {
    // Each line goes by its number, so a line without a row cannot shift the
    // lines below it; it is sent white.
    const int lines = dataSet.RecordCount();
    const std::string white(kLineChars, '0');
    std::string stream;
    stream.reserve(static_cast<std::size_t>(lines) * kLineChars);
    // Locate moves the data set, and SentGroupImage then reads the row it landed on.
    for (int line = 1; line <= lines; ++line)
        stream += dataSet.Locate("Line", {TVariant(line)}) ? SentGroupImage(dataSet) : white;
    return stream;
}

// Reverses GroupImage and ignores the characters around the pixels. It just sets fields; opening
// and posting the row is left to the caller.
void tEcrPrgSharp450GraphicLogo1::GroupToRec(TDataSet& dataSet, const std::string& image, int number) {
    const tEcrBuf buf = MakeEcrBuf(image, '0');
    std::string data(kLineBytes, '\0');
    for (int k = 0; k < kLineBytes; ++k)
        data[static_cast<std::size_t>(k)] = static_cast<char>(BinNumFromBuf(buf, kDataOffset + 2 * k, 2));
    dataSet.FieldByName("Line").SetAsInteger(number);
    dataSet.FieldByName("Data").SetAsBytes(data);
}

void RegisterSharp450KeyboardLogo() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp450FreeKey, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450GraphicLogo1, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450GraphicLogo2, tEcrPrgSharp450GraphicLogo1>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
