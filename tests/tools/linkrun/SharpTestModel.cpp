/*
 * Turns table rows into Sharp link blocks, and received blocks back into rows, for a small
 * register model. On a send, BufFromTbl makes one block a call: the block number and the dataset's
 * cursor carry the progress between calls, and a block length of 0 means there is nothing more. On
 * a receive, BufToTbl gets one block a call and uses BlkCnt to tell the header from data. Offsets
 * come from the RecordLayout methods, whose field names have to match those in TableDefinition.
 * RegisterSharpLinkTestModel must run before the classes are looked up by name.
 */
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

// Three departments at two records a block take four calls: the header (blkNo goes from 0 to 1),
// "00010000" with two records (8 + 2 * 18 = 44 characters), "00020001" with one record (26), then
// length 0.
void tEcrPrgSharpLinkTbl::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& ds) {
    if (blkNo == 0) {
        ds.First();
        // An empty table sends no header either, and blkNo stays 0.
        if (ds.Eof()) {
            blkLen = 0; // nothing to send
            return;
        }
        blkLen = WriteDownloadHeader(buf);
        ++blkNo;
        return;
    }
    int count = 0;
    // Records go in behind the space for the prefix. The prefix is written last, because its mark
    // depends on whether ds.Next() has reached the end.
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
    // The extra character takes snprintf's closing zero. Only eight are copied, so the first
    // record is not overwritten. The mask holds the number to four hex digits, which the fixed
    // prefix width needs.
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
    // Two departments arrive as 2 + 8 + 36 + 3 = 49 characters, so (49 - 10 - 3) / 18 = 2. The
    // division drops an incomplete last record, and a block too short for one gives no rows.
    const int n = PrgRecSize() > 0 ? (BlkLen - first - 3) / PrgRecSize() : 0;
    int off = first;
    for (int m = 0; m < n; ++m) {
        ds.Append();
        BufToRec(ds, buf, m, off);
        ds.Post();
    }
}

// Departments lead to Texts, and Texts to the unlisted class. Derived classes inherit this link
// unless they override it, as the append table does with null.
TClassRef tEcrPrgSharpLinkDept::GetNextSendClass() const {
    return ClassOf<tEcrPrgSharpLinkText>();
}

TTableDef tEcrPrgSharpLinkDept::TableDefinition() const {
    return {{}, {{"Dept Num", pxLongInt}, {"Price", pxMoney}, {"Descriptor", pxAlpha, 4}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharpLinkDept::RecordLayout() const {
    // Built on the first call and kept, so the returned pointer stays valid. Text takes two
    // positions a character: the 4-character Descriptor fills 10 to 17, which makes the record 18
    // long.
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
    // The flag starts at 2 and the next field at 4, so two positions are set aside for it.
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

TTableDef tEcrPrgSharp750InlinePreset::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Number", pxLongInt}};
    // These names must match the layout's, where register n starts at 2 + 12 * (n - 1): 2 for the
    // first, 182 for the sixteenth.
    for (int n = 1; n <= 16; ++n)
        def.fields.push_back({"Register " + std::to_string(n), pxAlpha, 6});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

const TRecordLayout* tEcrPrgSharp750InlinePreset::RecordLayout() const {
    static const TRecordLayout layout(
        "LinkInlinePreset",
        {Bcd(0, 2, "Number"), Text(2, 12, "Register 1"), Text(14, 12, "Register 2"),
         Text(26, 12, "Register 3"), Text(38, 12, "Register 4"), Text(50, 12, "Register 5"),
         Text(62, 12, "Register 6"), Text(74, 12, "Register 7"), Text(86, 12, "Register 8"),
         Text(98, 12, "Register 9"), Text(110, 12, "Register 10"), Text(122, 12, "Register 11"),
         Text(134, 12, "Register 12"), Text(146, 12, "Register 13"), Text(158, 12, "Register 14"),
         Text(170, 12, "Register 15"), Text(182, 12, "Register 16")});
    return &layout;
}

TTableDef tEcrPrgSharp750ZCounts::TableDefinition() const {
    return {{}, {{"Counter", pxLongInt}, {"Count", pxLongInt}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp750ZCounts::RecordLayout() const {
    static const TRecordLayout layout("LinkZCounts", {Bcd(0, 2, "Counter"), Bcd(2, 4, "Count")});
    return &layout;
}

TTableDef tEcrRptSharpLinkDaily::TableDefinition() const {
    TTableDef def;
    // "Poll Id" has no place in the record layout, since the register does not send it; BufToRec
    // fills it in.
    def.fields = {{"Poll Id", pxLongInt}, {"Line", pxShort}, {"Amount", pxMoney}};
    return def;
}

const TRecordLayout* tEcrRptSharpLinkDaily::RecordLayout() const {
    static const TRecordLayout layout("LinkDaily",
                                      {Bcd(0, 2, "Line"), Bcd(2, 9, "Amount").Signed().Scaled(2)});
    return &layout;
}

// The inherited method fills the fields of the layout, then the row is stamped with the current
// poll, so that rows of several polls can share the table.
void tEcrRptSharpLinkDaily::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    tEcrRptSharp::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
}

void RegisterSharpLinkTestModel() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The framework comes first: the classes below derive from its classes. In the list, each base
    // class stands before those derived from it.
    RegisterSharpFramework();
    static const TEcrModelTable table{
        .prgs = {EcrClass<tEcrPrgSharpLinkTbl, tEcrPrgSharp>(),
                 EcrClass<tEcrPrgSharpLinkDept, tEcrPrgSharpLinkTbl>(),
                 EcrClass<tEcrPrgSharpLinkDeptAppend, tEcrPrgSharpLinkDept>(),
                 EcrClass<tEcrPrgSharpLinkText, tEcrPrgSharpLinkTbl>(),
                 EcrClass<tEcrPrgSharpLinkUnlisted, tEcrPrgSharpLinkText>(),
                 EcrClass<tEcrPrgSharp750Srv, tEcrPrgSharpLinkTbl>(),
                 EcrClass<tEcrPrgSharp3300DirectKey, tEcrPrgSharpLinkTbl>(),
                 EcrClass<tEcrPrgSharp750InlinePreset, tEcrPrgSharpLinkTbl>(),
                 EcrClass<tEcrPrgSharp750ZCounts, tEcrPrgSharpLinkTbl>()},
        .rpts = {EcrClass<tEcrRptSharpLinkDaily, tEcrRptSharp>()},
        .models = {{.model = EcrClass<tEcrSharpLinkModel, tEcrSharp>(),
                    .prgs = {ClassOf<tEcrPrgSharpLinkDept>(), ClassOf<tEcrPrgSharpLinkDeptAppend>(),
                             ClassOf<tEcrPrgSharpLinkText>(), ClassOf<tEcrPrgSharp750Srv>(),
                             ClassOf<tEcrPrgSharp3300DirectKey>(), ClassOf<tEcrPrgSharpFileAlloc>(),
                             ClassOf<tEcrPrgSharp750InlinePreset>(), ClassOf<tEcrPrgSharp750ZCounts>()},
                    .rpts = {ClassOf<tEcrRptSharpLinkDaily>()}}},
    };
    RegisterEcrModels(table);
}

} // namespace ecr::test
