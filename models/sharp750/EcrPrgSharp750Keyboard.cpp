#include "models/sharp750/EcrPrgSharp750Keyboard.h"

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

// Sets `name` to `value` only when it is empty.
void DefaultInt(TDataSet& ds, const char* name, int value) {
    TField& f = ds.FieldByName(name);
    if (f.IsNull())
        f.SetAsInteger(value);
}

} // namespace

const TRecordLayout* tEcrPrgSharp750Keyboard::RecordLayout() const {
    static const TRecordLayout layout("tEcrPrgSharp750Keyboard",
                                      {Bin(0, 2, "Key Code 1"), Bin(2, 2, "Key Code 2")});
    return &layout;
}

TTableDef tEcrPrgSharp750Keyboard::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Key Num", pxLongInt},       {"Key Code 1", pxLongInt}, {"Key Code 2", pxLongInt},
                  {"BtnType", pxLongInt},       {"Title", pxAlpha, 50},    {"Color", pxLongInt},
                  {"FontName", pxAlpha, 50},    {"FontColor", pxLongInt},  {"FontSize", pxLongInt},
                  {"FontBold", pxLogical},      {"FontItalic", pxLogical}, {"FontUnderline", pxLogical},
                  {"FontStrikeOut", pxLogical}, {"Picture", pxBinary}};
    def.indexes = {PrimaryIndex(1)};
    return def;
}

void tEcrPrgSharp750Keyboard::InitTable(TTable& table) {
    TDatabase& db = table.Database();
    const bool ownTransaction = !db.InTransaction();
    if (ownTransaction)
        db.StartTransaction();
    try {
        for (int key = 1; key <= kSharp750KeyCount; ++key) {
            table.Append();
            table.FieldByName("Key Num").SetAsInteger(key);
            table.FieldByName("Key Code 1").SetAsInteger(0);
            table.FieldByName("Key Code 2").SetAsInteger(0);
            table.FieldByName("FontName").SetAsString("Arial");
            table.FieldByName("FontSize").SetAsInteger(8);
            table.FieldByName("FontColor").SetAsInteger(0);
            for (const char* style : kStyles)
                table.FieldByName(style).SetAsBoolean(false);
            table.FieldByName("BtnType").SetAsInteger(0);
            table.FieldByName("Color").SetAsInteger(kSharp750KeyColor);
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

void tEcrPrgSharp750Keyboard::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1)
        ReadReceivedHeader(buf, BlkLen);
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int n = RecsInThisBlock(BlkLen - GetBlkAdnlBytes(), PrgRecSize(), MaxRecsInBlk());
    const int first = 10 + ExtraBytes();
    for (int m = 0; m < n; ++m) {
        if (dataSet.Locate("Key Num", {TVariant(KeyNumOf(BlkCnt, m))}))
            dataSet.Edit();
        else
            dataSet.Insert();
        int off = first + m * PrgRecSize();
        BufToRec(dataSet, buf, m, off);
        dataSet.Post();
    }
}

void tEcrPrgSharp750Keyboard::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    dataSet.FieldByName("Key Num").SetAsInteger(KeyNumOf(BlkCnt, index));
    tEcrPrgSharp::BufToRec(dataSet, buf, index, off);
    dataSet.FieldByName("BtnType").SetAsInteger(0);
    if (dataSet.FieldByName("FontName").IsNull())
        dataSet.FieldByName("FontName").SetAsString("Arial");
    TField& size = dataSet.FieldByName("FontSize");
    if (size.IsNull() || size.AsInteger() == 0)
        size.SetAsInteger(8);
    DefaultInt(dataSet, "FontColor", 0);
    for (const char* style : kStyles)
        if (dataSet.FieldByName(style).IsNull())
            dataSet.FieldByName(style).SetAsBoolean(false);
    DefaultInt(dataSet, "Color", kSharp750KeyColor);
}

void tEcrPrgSharp750Keyboard::WorkFileToTbl(TWorkFile& workFile) {
    const int32_t count = workFile.Reset();
    TTable& table = OpenPrgTable();
    BlkCnt = 0;
    TDatabase& db = table.Database();
    const bool ownTransaction = !db.InTransaction();
    if (ownTransaction)
        db.StartTransaction();
    try {
        std::unique_ptr<TProgressView> progress = count > 1 ? ShowSaveProgress(*this) : nullptr;
        tEcrBuf buf{};
        std::string block;
        while (workFile.ReadBlock(block)) {
            ProcessMessages();
            buf.fill('\0');
            std::copy(block.begin(), block.begin() + std::min<size_t>(block.size(), buf.size()), buf.begin());
            BlkLen = static_cast<int32_t>(block.size());
            ++BlkCnt;
            if (progress)
                progress->SetPercent(BlkCnt * 100 / count);
            BufToTbl(table, buf);
        }
        BlkLen = 0;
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

} // namespace ecr
