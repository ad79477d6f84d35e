#include "models/sharp700/EcrPrgSharp700KeyboardDm.h"

#include "core/framework/EcrForms.h"
#include "core/framework/WorkFile.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {

constexpr const char* kStyles[] = {"FontBold", "FontItalic", "FontUnderline", "FontStrikeOut"};

void DefaultInt(TDataSet& ds, const char* name, int value) {
    TField& f = ds.FieldByName(name);
    if (f.IsNull())
        f.SetAsInteger(value);
}

} // namespace

const TRecordLayout* tEcrPrgSharp700Keyboard::RecordLayout() const {
    static const TRecordLayout layout("tEcrPrgSharp700Keyboard", {Bin(0, 4, "Key Code 1")});
    return &layout;
}

TTableDef tEcrPrgSharp700Keyboard::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Key Num", pxLongInt},    {"Key Code 1", pxLongInt},    {"BtnType", pxLongInt},
                  {"Title", pxAlpha, 50},    {"Color", pxLongInt},         {"FontName", pxAlpha, 50},
                  {"FontColor", pxLongInt},  {"FontSize", pxLongInt},      {"FontBold", pxLogical},
                  {"FontItalic", pxLogical}, {"FontUnderline", pxLogical}, {"FontStrikeOut", pxLogical},
                  {"Picture", pxBinary}};
    def.indexes = {PrimaryIndex(1)};
    return def;
}

void tEcrPrgSharp700Keyboard::InitTable(TTable& table) {
    TDatabase& db = table.Database();
    const bool ownTransaction = !db.InTransaction();
    if (ownTransaction)
        db.StartTransaction();
    try {
        for (int key = 1; key <= kSharp700KeyCount; ++key) {
            table.Append();
            table.FieldByName("Key Num").SetAsInteger(key);
            table.FieldByName("Key Code 1").SetAsInteger(0);
            table.FieldByName("FontName").SetAsString("Arial");
            table.FieldByName("FontSize").SetAsInteger(8);
            table.FieldByName("FontColor").SetAsInteger(0);
            for (const char* style : kStyles)
                table.FieldByName(style).SetAsBoolean(false);
            table.FieldByName("BtnType").SetAsInteger(0);
            table.FieldByName("Color").SetAsInteger(kSharp700KeyColor);
            table.Post();
        }
        if (ownTransaction)
            db.Commit();
    } catch (...) {
        if (table.State() == dsInsert || table.State() == dsEdit)
            table.Cancel();
        if (ownTransaction)
            db.Rollback();
        throw;
    }
}

void tEcrPrgSharp700Keyboard::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1)
        ReadHeaderBlock(buf, BlkLen);
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int perBlock = MaxRecsInBlk();
    const int n = RecsInThisBlock(BlkLen, PrgRecSize(), perBlock);
    // Ten characters of block header and the model's RAM-file extra.
    const int first = 10 + ExtraBytes();
    for (int m = 0; m < n; ++m) {
        const int key = perBlock * (BlkCnt - 2) + m + 1;
        if (dataSet.Locate("Key Num", {TVariant(key)}))
            dataSet.Edit();
        else
            dataSet.Append();
        try {
            int off = first + m * PrgRecSize();
            BufToRec(dataSet, buf, m, off);
            dataSet.Post();
        } catch (...) {
            dataSet.Cancel();
            throw;
        }
    }
}

void tEcrPrgSharp700Keyboard::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    dataSet.FieldByName("Key Num").SetAsInteger(MaxRecsInBlk() * (BlkCnt - 2) + index + 1);
    tEcrPrgSharp::BufToRec(dataSet, buf, index, off);
    if (dataSet.FieldByName("FontName").AsString().empty())
        dataSet.FieldByName("FontName").SetAsString("Arial");
    TField& size = dataSet.FieldByName("FontSize");
    if (size.IsNull() || size.AsInteger() == 0)
        size.SetAsInteger(8);
    DefaultInt(dataSet, "FontColor", 0);
    for (const char* style : kStyles)
        if (dataSet.FieldByName(style).IsNull())
            dataSet.FieldByName(style).SetAsBoolean(false);
    DefaultInt(dataSet, "Color", kSharp700KeyColor);
    dataSet.FieldByName("BtnType").SetAsInteger(0);
}

void tEcrPrgSharp700Keyboard::WorkFileToTbl(TWorkFile& workFile) {
    const int32_t count = workFile.Reset();
    TTable& table = OpenPrgTable();
    BlkCnt = 0;
    TDatabase& db = table.Database();
    // The received codes take effect only when every block decoded.
    const bool ownTransaction = !db.InTransaction();
    if (ownTransaction)
        db.StartTransaction();
    try {
        DecodeWorkFile(workFile, table, count);
        if (table.State() == dsEdit || table.State() == dsInsert)
            table.Post();
        if (ownTransaction)
            db.Commit();
    } catch (...) {
        try {
            if (table.State() == dsEdit || table.State() == dsInsert)
                table.Cancel();
            if (ownTransaction)
                db.Rollback();
            table.First();
        } catch (...) {
        }
        workFile.CloseRead();
        BlkLen = 0;
        throw;
    }
    workFile.CloseRead();
    SetLastSvd(Now());
    table.Close();
    AfterWorkFileToTbl(workFile);
}

void RegisterSharp700Keyboard() {
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp700Keyboard, tEcrPrgSharp700>()};
    RegisterEcrModels(table);
}

} // namespace ecr
