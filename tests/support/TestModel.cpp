/*
 * Moves test records between register buffers and datasets by walking a list of field
 * descriptions, and supplies a small register family for tests. Incoming blocks pass through
 * BufToTbl, BufToRec and DecodeRecord, outgoing ones through BufFromTbl, BufFromRec and
 * EncodeRecord; a programming table uses the same Layout both ways. The report class reuses the
 * decoder with its own layout. The helpers at the end register the family, number polls and store
 * a machine.
 */
#include "tests/support/TestModel.h"

#include "core/framework/EcrPrg.h"
#include "core/framework/Machine.h"
#include "core/framework/PollStore.h"

#include <cmath>

namespace ecr::test {

namespace {

constexpr int kDateOrder = doMMDDYY;

} // namespace

// Fills the current record from the bytes at off plus each field's own offset. It neither appends
// nor posts; the callers here do that around it.
void DecodeRecord(tEcrFnct& f, const std::vector<TTestField>& layout, TDataSet& ds, const tEcrBuf& buf,
                  int off) {
    for (const TTestField& d : layout) {
        TField& field = ds.FieldByName(d.field);
        const int at = off + d.off;
        switch (d.codec) {
        case TTestField::Bcd:
        case TTestField::SignedBcd:
            field.SetAsLargeInt(f.BcdNumFromBuf(buf, at, d.len, d.codec == TTestField::SignedBcd));
            break;
        case TTestField::Money:
            // The number is signed and counts hundredths: 1250 in the buffer becomes 12.50, and
            // -50 becomes -0.50.
            field.SetAsFloat(static_cast<double>(f.BcdNumFromBuf(buf, at, d.len, true)) / 100.0);
            break;
        case TTestField::Text:
            field.SetAsString(f.StrFromBuf(buf, at, d.len));
            break;
        case TTestField::Date: {
            const TDateTime date = f.DateFromBuf(buf, at, d.len, kDateOrder);
            // A date value of 0 means no date, so the field becomes null; EncodeRecord does the
            // reverse and writes the number 0 for a null field.
            if (date == 0)
                field.Clear();
            else
                field.SetAsDateTime(date);
            break;
        }
        case TTestField::Time:
            field.SetAsDateTime(f.TimeFromBuf(buf, at, d.len));
            break;
        case TTestField::Flag:
            field.SetAsBoolean(f.BoolFromBuf(buf, at, d.bit));
            break;
        }
    }
}

void EncodeRecord(tEcrFnct& f, const std::vector<TTestField>& layout, TDataSet& ds, tEcrBuf& buf, int off) {
    for (const TTestField& d : layout) {
        const TField& field = ds.FieldByName(d.field);
        const int at = off + d.off;
        // A failing codec is rethrown with the field name in front. The field lookup stands
        // outside the try, so its errors pass unchanged.
        try {
            switch (d.codec) {
            case TTestField::Bcd:
            case TTestField::SignedBcd:
                f.BcdNumToBuf(buf, at, d.len, d.codec == TTestField::SignedBcd, field.AsLargeInt());
                break;
            case TTestField::Money:
                // Rounding matters: 19.99 * 100.0 comes out just under 1999 in binary floating
                // point, and a plain cast would send 1998.
                f.BcdNumToBuf(buf, at, d.len, true, std::llround(field.AsFloat() * 100.0));
                break;
            case TTestField::Text:
                f.StrToBuf(buf, at, d.len, field.AsString());
                break;
            case TTestField::Date:
                if (field.IsNull())
                    f.BcdNumToBuf(buf, at, d.len, false, 0);
                else
                    f.DateToBuf(buf, at, d.len, kDateOrder, field.AsDateTime());
                break;
            case TTestField::Time:
                f.TimeToBuf(buf, at, d.len, field.AsDateTime());
                break;
            case TTestField::Flag:
                f.BoolToBuf(buf, at, d.bit, field.AsBoolean());
                break;
            }
        } catch (const std::exception& e) {
            throw EPrgTransferError(std::string("Field \"") + d.field + "\": " + e.what());
        }
    }
}

// The record ends where its furthest field ends, so layout entries may stand in any order and
// leave gaps. Departments gives max(0+2, 2+3, 5+3) = 8 bytes, Texts 14+1 = 15; an empty layout
// gives 0.
int tEcrPrgTest::GetPrgRecSize() const {
    int size = 0;
    for (const TTestField& d : Layout())
        size = std::max(size, d.off + d.len);
    return size;
}

void tEcrPrgTest::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    DecodeRecord(*this, Layout(), ds, buf, off);
    off += PrgRecSize();
}

void tEcrPrgTest::BufFromRec(tEcrBuf& buf, TDataSet& ds, int, int& off) {
    EncodeRecord(*this, Layout(), ds, buf, off);
    off += PrgRecSize();
}

// Fills one block per call and relies on the dataset cursor to remember where the last call
// stopped, so the caller must not move it in between. Block number 0 rewinds to the first record.
// Five departments, three to a block at 8 bytes, give lengths 24, 16 and then 0.
void tEcrPrgTest::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& ds) {
    if (blkNo == 0)
        ds.First();
    int count = 0, off = 0;
    while (!ds.Eof() && count < MaxRecsInBlk()) {
        BufFromRec(buf, ds, count, off);
        ds.Next();
        ++count;
    }
    // Length 0 signals the end of the data; blkNo is not advanced for it.
    if (count == 0) {
        blkLen = 0;
        return;
    }
    ++blkNo;
    blkLen = count * PrgRecSize();
}

void tEcrPrgTest::BufToTbl(TDataSet& ds, const tEcrBuf& buf) {
    ++BufToTblCalls;
    const int n = RecsInThisBlock(BlkLen, PrgRecSize(), MaxRecsInBlk());
    int off = 0;
    for (int m = 0; m < n; ++m) {
        ds.Append();
        BufToRec(ds, buf, m, off);
        ds.Post();
    }
}

// Numbers the first layout field from 1, which gives Departments the distinct keys 1 and 2; other
// fields are not assigned. The layout needs at least one entry for front().
void tEcrPrgTest::InitTable(TTable& table) {
    ++InitTableCalls;
    for (int i = 1; i <= GetDfltNumRecs(); ++i) {
        table.Append();
        table.FieldByName(Layout().front().field).SetAsInteger(i);
        table.Post();
    }
}

TTableDef tEcrPrgTestDept::TableDefinition() const {
    return {{}, {{"Dept Num", pxLongInt}, {"Price", pxMoney}, {"Descriptor", pxAlpha, 3}}, {PrimaryIndex(1)}};
}

const std::vector<TTestField>& tEcrPrgTestDept::Layout() const {
    static const std::vector<TTestField> layout{
        {TTestField::Bcd, 0, 2, "Dept Num"},
        {TTestField::Money, 2, 3, "Price"},
        {TTestField::Text, 5, 3, "Descriptor"},
    };
    return layout;
}

TTableDef tEcrPrgTestText::TableDefinition() const {
    return {
        {},
        {{"Line", pxShort}, {"Text", pxAlpha, 8}, {"Date", pxDate}, {"Time", pxTime}, {"Bold", pxLogical}},
        {PrimaryIndex(1)}};
}

const std::vector<TTestField>& tEcrPrgTestText::Layout() const {
    static const std::vector<TTestField> layout{
        {TTestField::Bcd, 0, 1, "Line"},      {TTestField::Text, 1, 8, "Text"},
        {TTestField::Date, 9, 3, "Date"},     {TTestField::Time, 12, 2, "Time"},
        {TTestField::Flag, 14, 1, "Bold", 3},
    };
    return layout;
}

TTableDef tEcrRptTestDaily::TableDefinition() const {
    return {{}, {{"Poll Id", pxLongInt}, {"Line", pxShort}, {"Amount", pxMoney}}, {PrimaryIndex(2)}};
}

// Block 1 leads to AddAllPollsRec and its bytes are not decoded. In later blocks the poll number
// is not part of the transmitted record, so it is set from PollId before the row is posted.
void tEcrRptTestDaily::RptBufToTbl(TTable& table, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        AddAllPollsRec();
        return;
    }
    const int n = RecsInThisBlock(BlkLen, PrgRecSize(), 10);
    int off = 0;
    for (int m = 0; m < n; ++m) {
        table.Append();
        table.FieldByName("Poll Id").SetAsInteger(PollId);
        BufToRec(table, buf, m, off);
        table.Post();
    }
}

void tEcrRptTestDaily::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    // The entries add up to 1+4 = 5 bytes, the figure GetPrgRecSize returns as a constant; change
    // both together.
    static const std::vector<TTestField> layout{
        {TTestField::Bcd, 0, 1, "Line"},
        {TTestField::Money, 1, 4, "Amount"},
    };
    DecodeRecord(*this, layout, ds, buf, off);
    off += PrgRecSize();
}

void tEcrRptTestDaily::SetSQLGroupList() {
    sqlGroupList_ = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"Line"});
}

void tEcrRptTestDaily::SetSQLFieldsList() {
    sqlFieldsList_ = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"Line", "Amount"});
}

void tEcrRptTestDaily::SetSQLSumFieldsList() {
    sqlSumFieldsList_ = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"Amount"});
}

tEcrTest100::tEcrTest100() {
    CreateDeclaredFunctions(ClassOf<tEcrTest100>());
}

tEcrTest200A::tEcrTest200A() {
    CreateDeclaredFunctions(ClassOf<tEcrTest200A>());
}

// The base tEcrTest200A has already run CreateDeclaredFunctions for its own class when this call
// names tEcrTest200B.
tEcrTest200B::tEcrTest200B() {
    CreateDeclaredFunctions(ClassOf<tEcrTest200B>());
}

// Built on the first call and then kept. subClasses names models as text, so a renamed class must
// be changed there by hand. tEcrTest200B derives from tEcrTest200A, yet both are offered side by
// side under tEcrTest200.
const TEcrModelTable& TestModelTable() {
    static const TEcrModelTable table{
        .prgs = {EcrClass<tEcrPrgTest, tEcrPrg>(), EcrClass<tEcrPrgTestDept, tEcrPrgTest>(),
                 EcrClass<tEcrPrgTestText, tEcrPrgTest>()},
        .rpts = {EcrClass<tEcrRptTestDaily, tEcrRpt>(), EcrClass<tEcrRptTestDailyCopy, tEcrRptTestDaily>()},
        .models =
            {
                {.model = EcrClass<tEcrTestMfg, tEcr>(),
                 .subClasses = {"tEcrTest100", "tEcrTest200"},
                 .selectLevel = 1},
                {.model = EcrClass<tEcrTest100, tEcrTestMfg>(),
                 .prgs = {ClassOf<tEcrPrgTestDept>(), ClassOf<tEcrPrgTestText>()},
                 .rpts = {ClassOf<tEcrRptTestDaily>()}},
                {.model = EcrClass<tEcrTest200, tEcrTestMfg>(),
                 .subClasses = {"tEcrTest200A", "tEcrTest200B"},
                 .selectLevel = 2},
                {.model = EcrClass<tEcrTest200A, tEcrTest200>(),
                 .prgs = {ClassOf<tEcrPrgTestDept>(), ClassOf<tEcrPrgTestText>()},
                 .rpts = {ClassOf<tEcrRptTestDaily>(), ClassOf<tEcrRptTestDailyCopy>()}},
                {.model = EcrClass<tEcrTest200B, tEcrTest200A>(),
                 .prgs = {ClassOf<tEcrPrgTestDept>()},
                 .rpts = {ClassOf<tEcrRptTestDaily>()}},
            },
    };
    return table;
}

void RegisterTestModels() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterEcrModels(TestModelTable());
}

// Copies the hooks in force and replaces one of them. The lambda holds this, so the object must
// stay in place while installed. NextId++ returns the old value: the first poll gets 1, the next
// 2.
FakeAllPolls::FakeAllPolls() {
    TEcrRptHooks hooks = EcrRptHooks();
    hooks.AddAllPollsRec = [this](tEcrRpt& rpt) {
        Added.push_back(rpt.ClassName());
        return NextId++;
    };
    previous_ = SetEcrRptHooks(hooks);
    SetPollStoreHooks({}); // no table of all polls behind the fake
}

// Puts back the hooks found at construction, so nested fakes must go in reverse order of creation.
FakeAllPolls::~FakeAllPolls() {
    SetEcrRptHooks(previous_);
}

void StoreTestMachine(const std::string& id, const std::string& port) {
    tMachine m;
    m.MachineId = id;
    m.CommPort = port;
    m.SetEcr(std::make_unique<tEcrTest100>());
    tMachineFile& file = OpenMachineFile();
    file.SetCurObject(&m);
    file.Insert();
}

} // namespace ecr::test
