#include "models/sharp450/Sharp450KeyboardLogo.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp450/Sharp450Families.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace ecr {

using namespace ecr::layout;

namespace {

constexpr const char* kStyles[] = {"FontBold", "FontItalic", "FontUnderline", "FontStrikeOut"};

} // namespace

// ---- Free Key (Keyboard) -------------------------------------------------------------------

TTableDef tEcrPrgSharp450FreeKey::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Number", pxShort},       {"Code", pxLongInt},          {"BtnType", pxLongInt},
                  {"Title", pxAlpha, 50},    {"Color", pxLongInt},         {"FontName", pxAlpha, 50},
                  {"FontColor", pxLongInt},  {"FontSize", pxLongInt},      {"FontBold", pxLogical},
                  {"FontItalic", pxLogical}, {"FontUnderline", pxLogical}, {"FontStrikeOut", pxLogical},
                  {"Picture", pxBinary}};
    def.indexes = {PrimaryIndex(1)};
    return def;
}

const TRecordLayout* tEcrPrgSharp450FreeKey::RecordLayout() const {
    static const TRecordLayout layout("Free Key (Keyboard)", {Bin(0, 4, "Code")});
    return &layout;
}

void tEcrPrgSharp450FreeKey::InitTable(TTable& table) {
    for (int key = 1; key <= kSharp450FreeKeys; ++key) {
        table.Append();
        table.FieldByName("Number").SetAsInteger(key);
        table.FieldByName("Code").SetAsInteger(key);
        table.FieldByName("BtnType").SetAsInteger(0);
        table.FieldByName("Color").SetAsInteger(kSharp450KeyColor);
        table.FieldByName("FontSize").SetAsInteger(kSharp450KeyFontSize);
        table.Post();
    }
    table.First();
}

void tEcrPrgSharp450FreeKey::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadHeaderBlock(buf, BlkLen);
        return;
    }
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int extra = ExtraBytes();
    const int recSize = PrgRecSize();
    const int n = tEcrFnct::RecsInThisBlock(BlkLen - kReceivedOverhead - extra, recSize, MaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        if (dataSet.Locate("Number", {TVariant(KeyPosition(i))}))
            dataSet.Edit();
        else
            dataSet.Append();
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
    dataSet.FieldByName("Number").SetAsInteger(KeyPosition(index));
    tEcrPrgSharp450::BufToRec(dataSet, buf, index, off);
    TField& font = dataSet.FieldByName("FontName");
    if (font.IsNull() || font.AsString().empty())
        font.SetAsString("Arial");
    TField& size = dataSet.FieldByName("FontSize");
    if (size.IsNull() || size.AsInteger() == 0)
        size.SetAsInteger(kSharp450KeyFontSize);
    if (dataSet.FieldByName("FontColor").IsNull())
        dataSet.FieldByName("FontColor").SetAsInteger(0);
    for (const char* style : kStyles)
        if (dataSet.FieldByName(style).IsNull())
            dataSet.FieldByName(style).SetAsBoolean(false);
    if (dataSet.FieldByName("Color").IsNull())
        dataSet.FieldByName("Color").SetAsInteger(kSharp450KeyColor);
    dataSet.FieldByName("BtnType").SetAsInteger(0);
}

void tEcrPrgSharp450FreeKey::WorkFileToTbl(TWorkFile& workFile) {
    WorkFileToTblKeepingRows(workFile);
}

// ---- Graphic logos -------------------------------------------------------------------------

TTableDef tEcrPrgSharp450GraphicLogo1::TableDefinition() const {
    return {{}, {{"Line", pxLongInt}, {"Data", pxBytes, kLineBytes}}, {PrimaryIndex(1)}};
}

std::string tEcrPrgSharp450GraphicLogo1::GroupImage(TDataSet& dataSet) {
    const TField& f = dataSet.FieldByName("Data");
    std::string data = f.IsNull() ? std::string() : f.AsBytes();
    data.resize(kLineBytes, '\0');
    tEcrBuf image;
    image.fill('0');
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
    for (int line = 1; line <= lines; ++line)
        stream += dataSet.Locate("Line", {TVariant(line)}) ? GroupImage(dataSet) : white;
    return stream;
}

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
