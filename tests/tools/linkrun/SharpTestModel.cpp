#include "tests/tools/linkrun/SharpTestModel.h"

#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"
#include "platform/db/DataSet.h"

#include <cstdio>

namespace ecr::test {

using namespace ecr::layout;

namespace {
constexpr int kPrefix = 8; // block number (4), "000", last-block mark
} // namespace

tEcrSharpLinkModel::tEcrSharpLinkModel() {
    CreateDeclaredFunctions(ClassOf<tEcrSharpLinkModel>());
}

void tEcrPrgSharpLinkTbl::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& ds) {
    if (blkNo == 0) {
        ds.First();
        if (ds.Eof()) {
            blkLen = 0; // nothing to send
            return;
        }
        blkLen = WriteDownloadHeader(buf);
        ++blkNo;
        return;
    }
    int count = 0;
    int off = kPrefix;
    while (!ds.Eof() && count < MaxRecsInBlk()) {
        BufFromRec(buf, ds, count, off);
        ds.Next();
        ++count;
    }
    if (count == 0) {
        blkLen = 0;
        return;
    }
    char prefix[kPrefix + 1];
    std::snprintf(prefix, sizeof prefix, "%04X000%c", blkNo & 0xFFFF, ds.Eof() ? '1' : '0');
    std::copy(prefix, prefix + kPrefix, buf.begin());
    ++blkNo;
    blkLen = off;
}

void tEcrPrgSharpLinkTbl::BufToTbl(TDataSet& ds, const tEcrBuf& buf) {
    // A received block: STX, sequence digit, data, two check characters, CR.
    if (BlkCnt == 1) {
        ReadReceivedHeader(buf, BlkLen);
        return;
    }
    const int first = 2 + kPrefix;
    const int n = PrgRecSize() > 0 ? (BlkLen - first - 3) / PrgRecSize() : 0;
    int off = first;
    for (int m = 0; m < n; ++m) {
        ds.Append();
        BufToRec(ds, buf, m, off);
        ds.Post();
    }
}

TClassRef tEcrPrgSharpLinkDept::GetNextSendClass() const {
    return ClassOf<tEcrPrgSharpLinkText>();
}

TTableDef tEcrPrgSharpLinkDept::TableDefinition() const {
    return {{}, {{"Dept Num", pxLongInt}, {"Price", pxMoney}, {"Descriptor", pxAlpha, 4}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharpLinkDept::RecordLayout() const {
    static const TRecordLayout layout(
        "LinkDept",
        {Bcd(0, 4, "Dept Num"), Bcd(4, 6, "Price").Signed().Scaled(2), Text(10, 8, "Descriptor")});
    return &layout;
}

TClassRef tEcrPrgSharpLinkText::GetNextSendClass() const {
    return ClassOf<tEcrPrgSharpLinkUnlisted>();
}

TTableDef tEcrPrgSharpLinkText::TableDefinition() const {
    return {{}, {{"Line", pxLongInt}, {"Text", pxAlpha, 8}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharpLinkText::RecordLayout() const {
    static const TRecordLayout layout("LinkText", {Bcd(0, 2, "Line"), Text(2, 16, "Text")});
    return &layout;
}

TTableDef tEcrPrgSharp750Srv::TableDefinition() const {
    return {{},
            {{"Number", pxLongInt}, {"InLine System", pxLogical}, {"Broadcast Comm", pxShort}},
            {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp750Srv::RecordLayout() const {
    static const TRecordLayout layout(
        "LinkSrv", {Bcd(0, 2, "Number"), Flag(2, 0, "InLine System"), Bcd(4, 2, "Broadcast Comm")});
    return &layout;
}

TTableDef tEcrPrgSharp3300DirectKey::TableDefinition() const {
    return {{}, {{"Key", pxLongInt}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp3300DirectKey::RecordLayout() const {
    static const TRecordLayout layout("LinkDirectKey", {Bcd(0, 4, "Key")});
    return &layout;
}

void RegisterSharpLinkTestModel() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSharpFramework();
    static const TEcrModelTable table{
        .prgs = {EcrClass<tEcrPrgSharpLinkTbl, tEcrPrgSharp>(),
                 EcrClass<tEcrPrgSharpLinkDept, tEcrPrgSharpLinkTbl>(),
                 EcrClass<tEcrPrgSharpLinkDeptAppend, tEcrPrgSharpLinkDept>(),
                 EcrClass<tEcrPrgSharpLinkText, tEcrPrgSharpLinkTbl>(),
                 EcrClass<tEcrPrgSharpLinkUnlisted, tEcrPrgSharpLinkText>(),
                 EcrClass<tEcrPrgSharp750Srv, tEcrPrgSharpLinkTbl>(),
                 EcrClass<tEcrPrgSharp3300DirectKey, tEcrPrgSharpLinkTbl>()},
        .rpts = {},
        .models = {{.model = EcrClass<tEcrSharpLinkModel, tEcrSharp>(),
                    .prgs = {ClassOf<tEcrPrgSharpLinkDept>(), ClassOf<tEcrPrgSharpLinkDeptAppend>(),
                             ClassOf<tEcrPrgSharpLinkText>(), ClassOf<tEcrPrgSharp750Srv>(),
                             ClassOf<tEcrPrgSharp3300DirectKey>(), ClassOf<tEcrPrgSharpFileAlloc>()}}},
    };
    RegisterEcrModels(table);
}

} // namespace ecr::test
