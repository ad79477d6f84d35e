/*
 * Turns the blocks of a polled Sharp report into table rows and stores the poll's row in the table
 * of all polls. RptBufToTbl directs each block by BlkCnt and its contents: the header goes to
 * ReadHeaderBlock, data goes to RecordsToTbl, which takes offsets from DataBlockRecords and has
 * BufToRec decode each record through the report's layout. Block 1 has to come first, because it
 * sets the PollId and makes the row that block 2 may complete. The All Polls writer and adder are
 * shared by all reports and are installed through SetAllPollsRowWriter.
 */
#include "core/framework/sharp/EcrRptSharp.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/EcrSharp.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpErrors.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace ecr {

namespace {

// The layout's view of a report's decoders.
class TRptSharpCodecs : public TImageCodecs {
public:
    // Each decoder below forwards to the report's virtual method, so a report class that overrides
    // a decoder also changes how its layout reads fields.
    explicit TRptSharpCodecs(tEcrRptSharp& rpt) : TImageCodecs(TTextCodes::Report), rpt_(rpt) {}
    std::int64_t BcdNumFromBuf(const tEcrBuf& b, int off, int len, bool s) const override {
        return rpt_.BcdNumFromBuf(b, off, len, s);
    }
    std::int64_t BinNumFromBuf(const tEcrBuf& b, int off, int len) const override {
        return rpt_.BinNumFromBuf(b, off, len);
    }
    int BitsFromBuf(const tEcrBuf& b, int off, int first, int count) const override {
        return rpt_.BitsFromBuf(b, off, first, count);
    }
    bool BoolFromBuf(const tEcrBuf& b, int off, int bit) const override {
        return rpt_.BoolFromBuf(b, off, bit);
    }
    std::string StrFromBuf(const tEcrBuf& b, int off, int len) const override {
        return rpt_.StrFromBuf(b, off, len);
    }
    TDateTime DateFromBuf(const tEcrBuf& b, int off, int len, int order) const override {
        return rpt_.DateFromBuf(b, off, len, order);
    }
    TDateTime TimeFromBuf(const tEcrBuf& b, int off, int len) const override {
        return rpt_.TimeFromBuf(b, off, len);
    }

private:
    // Not owned: the report owns this object through codecs_, so the reference lives as long as it
    // is needed.
    tEcrRptSharp& rpt_;
};

// A function-local static is built on first use, so the writer can be installed from start-up code
// in any order.
TAllPollsRowWriter& rowWriter() {
    static TAllPollsRowWriter writer;
    return writer;
}

TAllPollsRowAdder& rowAdder() {
    static TAllPollsRowAdder adder;
    return adder;
}

// Length of the fixed prefix ahead of a data block's own header characters; record offsets start
// from it.
constexpr int kBlockPrefix = 10;

} // namespace

// Replaces the value of a field already present, ignoring letter case, so derived reports can
// refine base values without making duplicates. The entry keeps its place and its first spelling.
void TAllPollsRowValues::Set(const std::string& field, TVariant value) {
    for (auto& [name, v] : Fields)
        if (SameText(name, field)) {
            v = std::move(value);
            return;
        }
    Fields.emplace_back(field, std::move(value));
}

// The pointer refers into Fields, so a later Set that adds a field may invalidate it.
const TVariant* TAllPollsRowValues::Find(const std::string& field) const {
    for (const auto& [name, v] : Fields)
        if (SameText(name, field))
            return &v;
    return nullptr;
}

// After the swap the parameter holds the previous writer, which is returned. The previous adder is
// not handed back: reinstalling an old writer alone leaves no adder, and rows are then appended
// and written in two steps.
TAllPollsRowWriter SetAllPollsRowWriter(TAllPollsRowWriter writer, TAllPollsRowAdder adder) {
    std::swap(rowWriter(), writer);
    rowAdder() = std::move(adder);
    return writer;
}

// Passing the unfinished object is fine here, since the codecs store the reference and call
// nothing on it yet.
tEcrRptSharp::tEcrRptSharp() : codecs_(std::make_unique<TRptSharpCodecs>(*this)) {}

int64_t tEcrRptSharp::BcdNumFromBuf(const tEcrBuf& buf, int off, int len, bool isSigned) {
    return BcdStrToNum(buf, off, len, isSigned);
}
int tEcrRptSharp::BitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount) {
    // The bits must lie within one byte: first bit 5 with 3 bits ends at bit 7 and passes, with 4
    // bits it throws. A count of 0 gives 0.
    if (firstBit < 0 || bitCount < 0 || firstBit + bitCount - 1 > 7)
        throw ERangeError("Range check error");
    // Two characters make the byte. For the value 0x6C, first bit 2 and 3 bits, the shift gives
    // 0x1B and the mask 7 leaves 3.
    return static_cast<int>((BinNumFromBuf(buf, off, 2) >> firstBit) & ((1 << bitCount) - 1));
}
bool tEcrRptSharp::BoolFromBuf(const tEcrBuf& buf, int off, int bit) {
    const int64_t b = BinNumFromBuf(buf, off, 2);
    // A bit outside 0 to 7 reads as false, where BitsFromBuf would throw.
    return bit >= 0 && bit <= 7 && ((b >> bit) & 1);
}
std::string tEcrRptSharp::StrFromBuf(const tEcrBuf& buf, int off, int len) {
    return HexStrToText(buf, off, len, TTextCodes::Report);
}
int64_t tEcrRptSharp::BinNumFromBuf(const tEcrBuf& buf, int off, int len) {
    return HexStrToNum(buf, off, len);
}

int tEcrRptSharp::GetMaxRecsInBlk() const {
    // A record size of 0 must be caught before the division below.
    const int size = PrgRecSize();
    if (size == 0)
        return 0;
    return SharpOwner(*this).BlkMaxBytes() / size;
}

int tEcrRptSharp::GetPrgRecSize() const {
    const TRecordLayout* layout = RecordLayout();
    return layout ? layout->Size(&FieldWidth) : 0;
}

TLayoutContext tEcrRptSharp::LayoutContext(int recordNo) const {
    TLayoutContext ctx;
    ctx.codecs = codecs_.get();
    ctx.widths = &FieldWidth;
    ctx.recordNo = recordNo;
    return ctx;
}

void tEcrRptSharp::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    if (const TRecordLayout* layout = RecordLayout()) {
        // The layout gets a record number counted from 1, while index counts from 0.
        layout->Decode(buf, off, dataSet, LayoutContext(index + 1));
        // Moves the caller's offset past the record. Without a layout neither the row nor the
        // offset changes.
        off += PrgRecSize();
    }
}

void tEcrRptSharp::ReadHeader(const tEcrBuf& buf, int blockLen) {
    DecodeReceivedHeader(buf, blockLen, *this, *codecs_);
}

// Checks the received length before computing anything from it, then the end of the last record.
// With no header characters, 3 records of 40 end at 10 + 120 = 130, so a block of 129 is refused
// and one of 130 gives the offsets 10, 50 and 90.
std::vector<int> tEcrRptSharp::DataBlockRecords(int blockLen) {
    const int recSize = PrgRecSize();
    const int hdr = GetRptHdrBytes();
    if (blockLen < 0 || blockLen > kEcrBufSize || recSize < 0 || hdr < 0)
        throw ERecMismatch("Block Size Mismatch, got: " + std::to_string(blockLen) +
                           "\r  expecting: " + std::to_string(recSize));
    const int n = RecsInThisBlock(blockLen - GetRptBlkAdnlBytes(), recSize, GetMaxRecsInBlk());
    // The records must lie within the block as received.
    const long long end = kBlockPrefix + static_cast<long long>(hdr) + static_cast<long long>(n) * recSize;
    if (n > 0 && end > blockLen)
        throw ERecMismatch("Records run past the block, got: " + std::to_string(blockLen) +
                           "\r  expecting: " + std::to_string(end));
    std::vector<int> offsets;
    offsets.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        offsets.push_back(kBlockPrefix + hdr + i * recSize);
    return offsets;
}

void tEcrRptSharp::ReadHeaderBlock(const tEcrBuf& buf, int blockLen) {
    ReadHeader(buf, blockLen);
}

bool tEcrRptSharp::DropsDuplicateRow(const TDataSet&) {
    return false;
}

// The table must still stand on the row posted for block 1 when block 2 arrives, because
// RecordsToTbl edits the current row.
void tEcrRptSharp::RptBufToTbl(TTable& table, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadHeaderBlock(buf, BlkLen);
        // Must run before the row is appended: it establishes the PollId stored there.
        BufToAllPoll();
        table.Append();
        table.FieldByName("Poll Id").SetAsInteger(PollId);
        table.Post();
        return;
    }
    // The length test comes first so that a short block is not judged by a character it did not
    // receive.
    if (BlkLen > 2 && buf[2] == '/') {
        ReadHeaderBlock(buf, BlkLen);
        return;
    }
    RecordsToTbl(table, buf);
}

void tEcrRptSharp::RecordsToTbl(TTable& table, const tEcrBuf& buf) {
    // All offsets are checked before the first row is touched, so a malformed block leaves the
    // table as it was.
    const std::vector<int> records = DataBlockRecords(BlkLen);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (BlkCnt == 2 && i == 0 && FirstRecordCompletesHeaderRow())
            table.Edit();
        else
            table.Append();
        try {
            // BufToRec advances this copy; the next record starts from its own entry in the list.
            int off = records[i];
            BufToRec(table, buf, static_cast<int>(i), off);
            table.Post();
        } catch (const EDBKeyViolation&) {
            // Asked before Cancel, which discards the values the decision may depend on.
            const bool dropped = DropsDuplicateRow(table);
            table.Cancel();
            if (!dropped)
                throw;
        } catch (...) {
            // Leaves edit mode before passing the error on, so no half-filled row stays pending.
            table.Cancel();
            throw;
        }
    }
}

TAllPollsRowValues tEcrRptSharp::AllPollsValues() {
    TAllPollsRowValues values;
    // Read once so that both dates are identical.
    const TDateTime now = Now();
    values.Set("Poll Date", now);
    values.Set("Ecr Date", now);
    values.Set("Poll Type", Opts[5] == 0 ? "X" : "Z");
    values.Set("Polled Area", Opts[1] == 0 ? "AREA 1" : "AREA 2");
    values.Set("Z Counter", 0);
    return values;
}

// The first match wins, so a row for a particular area must stand ahead of a row with area -1 for
// the same report. Names are compared with letter case.
std::string tEcrRptSharp::ZCounterFieldIn(std::span<const TZCounterRow> rows) const {
    const std::string name = RptName();
    for (const TZCounterRow& r : rows)
        if (name == r.rptName && (r.area < 0 || r.area == Opts[1]))
            return r.field;
    return {};
}

// The table holds the last count, so a stored 41 gives 42 for the reset being polled.
int tEcrRptSharp::ZCounterIn(const char* prgClass, const std::string& field, bool emptyReadsZero) const {
    if (Opts[5] != 1)
        return 0;
    const tEcr* model = Owner();
    if (field.empty() || !model)
        return 0;
    try {
        tEcrPrg* prg = model->FindPrgByClass(prgClass);
        if (!prg)
            return 0;
        TTable& t = prg->OpenPrgTable();
        if (emptyReadsZero && t.IsEmpty())
            return 0;
        return t.FieldByName(field).AsInteger() + 1;
    } catch (const std::exception&) {
        return 0; // no Z-counter table to read: the counter stays 0
    }
}

bool tEcrRptSharp::StandAlone() const {
    return Opts[7] == 0 || (Opts[7] & 1) != 0;
}

// The stand-alone test takes precedence: Opts[7] = 3 has bits 0 and 1 set and still gives the
// stand-alone text. Opts[7] = 20 has bits 2 and 4 set and gives registers 1 and 3.
std::string tEcrRptSharp::RegisterText() const {
    if (StandAlone())
        return "Stand Alone Register";
    if (Opts[7] & 2)
        return "All Registers";
    std::string text;
    for (int r = 1; r <= 16; ++r)
        if ((Opts[7] >> (r + 1)) & 1)
            text += std::to_string(r) + "   ";
    return text;
}

TAllPollsRowValues tEcrRptSharp::RegisterPollValues(int zCounter) {
    // Calls the base version by name, so an override of AllPollsValues can use this method without
    // endless recursion.
    TAllPollsRowValues values = tEcrRptSharp::AllPollsValues();
    const std::string registerText = RegisterText();
    values.Set("Z Counter", zCounter);
    auto part = [&registerText](std::size_t from) {
        // The test is needed because substr throws when the start lies past the end. All 16
        // numbers listed singly take 9 * 4 + 7 * 5 = 71 characters, giving pieces of 32, 32 and 7.
        return from < registerText.size() ? registerText.substr(from, 32) : std::string();
    };
    const std::string misc1 = part(0);
    values.Set("Misc Data 1", misc1);
    values.Set("Misc Data 2", part(32));
    values.Set("Misc Data 3", part(64));
    // The consolidated grand-total table looks for this mark.
    if (misc1.find("Stand Alone Register") == std::string::npos &&
        RptName().find("Transaction") != std::string::npos)
        values.Set("Misc Info 2", -13);
    return values;
}

void tEcrRptSharp::BufToAllPoll() {
    if (rowAdder()) {
        const TAllPollsRowValues values = AllPollsValues();
        // The adder has appended the row itself, so its answer must become the report's PollId for
        // the report row that follows.
        PollId = rowAdder()(*this, values);
        return;
    }
    // The row must exist before the writer can fill it.
    AddAllPollsRec();
    if (!rowWriter())
        throw ERptTransferError("The table of all polls is not available: the poll of " + RptName() +
                                " cannot be stored");
    rowWriter()(*this, AllPollsValues());
}

} // namespace ecr
