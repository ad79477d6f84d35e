/*
 * Gives programming tables a shared way to turn records into register text images and back, with
 * bytes written as hex characters. A record layout does the walking and calls back into the
 * table's virtual codecs through an adapter. Section sizes come from the field widths in the file
 * header, which are filled either by a received header or from the model's file-allocation table.
 * Record sizes, block capacity and field limits all follow from those widths, so they must be
 * loaded before records with allocated sections are sized or encoded.
 */
#include "core/framework/sharp/EcrPrgSharp.h"

#include "core/framework/sharp/EcrSharp.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpErrors.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "core/framework/sharp/SharpSendBlocks.h"

#include <algorithm>
#include <cstdio>

namespace ecr {

bool tEcrPrgSharp::SendAppends() const {
    const std::string name = PrgName();
    return name.find("Append") != std::string::npos || name.find("Changes Only") != std::string::npos;
}

namespace {

// The layout's view of a table's codecs: the table's own virtual operations.
class TPrgSharpCodecs : public TImageCodecs {
public:
    // Calls go through the table's virtual methods, so a derived table that overrides one codec
    // changes what its layouts read and write as well.
    explicit TPrgSharpCodecs(tEcrPrgSharp& prg) : prg_(prg) {}
    std::int64_t BcdNumFromBuf(const tEcrBuf& b, int off, int len, bool s) const override {
        return prg_.BcdNumFromBuf(b, off, len, s);
    }
    void BcdNumToBuf(tEcrBuf& b, int off, int len, bool s, std::int64_t v) const override {
        prg_.BcdNumToBuf(b, off, len, s, v);
    }
    std::int64_t BinNumFromBuf(const tEcrBuf& b, int off, int len) const override {
        return prg_.BinNumFromBuf(b, off, len);
    }
    void BinNumToBuf(tEcrBuf& b, int off, int len, std::int64_t v) const override {
        prg_.BinNumToBuf(b, off, len, v);
    }
    int BitsFromBuf(const tEcrBuf& b, int off, int first, int count) const override {
        return prg_.BitsFromBuf(b, off, first, count);
    }
    void BitsToBuf(tEcrBuf& b, int off, int first, int count, int v) const override {
        prg_.BitsToBuf(b, off, first, count, v);
    }
    bool BoolFromBuf(const tEcrBuf& b, int off, int bit) const override {
        return prg_.BoolFromBuf(b, off, bit);
    }
    void BoolToBuf(tEcrBuf& b, int off, int bit, bool v) const override { prg_.BoolToBuf(b, off, bit, v); }
    std::string StrFromBuf(const tEcrBuf& b, int off, int len) const override {
        return prg_.StrFromBuf(b, off, len);
    }
    void StrToBuf(tEcrBuf& b, int off, int len, const std::string& v) const override {
        prg_.StrToBuf(b, off, len, v);
    }
    TDateTime DateFromBuf(const tEcrBuf& b, int off, int len, int order) const override {
        return prg_.DateFromBuf(b, off, len, order);
    }
    void DateToBuf(tEcrBuf& b, int off, int len, int order, TDateTime v) const override {
        prg_.DateToBuf(b, off, len, order, v);
    }
    TDateTime TimeFromBuf(const tEcrBuf& b, int off, int len) const override {
        return prg_.TimeFromBuf(b, off, len);
    }
    void TimeToBuf(tEcrBuf& b, int off, int len, TDateTime v) const override {
        prg_.TimeToBuf(b, off, len, v);
    }

private:
    // Not owned: the table owns this adapter through codecs_, so the reference lasts as long as
    // the adapter is in use.
    tEcrPrgSharp& prg_;
};

} // namespace

// The adapter only stores the reference here; no codec is called while the table is still under
// construction.
tEcrPrgSharp::tEcrPrgSharp() : codecs_(std::make_unique<TPrgSharpCodecs>(*this)) {}

int64_t tEcrPrgSharp::BcdNumFromBuf(const tEcrBuf& buf, int off, int len, bool isSigned) {
    return BcdStrToNum(buf, off, len, isSigned);
}
void tEcrPrgSharp::BcdNumToBuf(tEcrBuf& buf, int off, int len, bool isSigned, int64_t value) {
    NumToBcdStr(buf, off, len, isSigned, value);
}
int tEcrPrgSharp::BitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount) {
    // The bits must lie within one byte: first bit 4 with count 4 ends at bit 7 and passes, while
    // first bit 5 with count 4 would end at bit 8 and raises.
    if (firstBit < 0 || bitCount < 0 || firstBit + bitCount - 1 > 7)
        throw ERangeError("Range check error");
    // One byte is two hex characters, hence the length 2. For A6 with first bit 4 and count 4, the
    // shift gives 0A and the mask 0F leaves 10.
    return static_cast<int>((BinNumFromBuf(buf, off, 2) >> firstBit) & ((1 << bitCount) - 1));
}
void tEcrPrgSharp::BitsToBuf(tEcrBuf& buf, int off, int firstBit, int bitCount, int value) {
    BitsToHexStr(buf, off, firstBit, bitCount, value);
}
bool tEcrPrgSharp::BoolFromBuf(const tEcrBuf& buf, int off, int bit) {
    const int64_t b = BinNumFromBuf(buf, off, 2);
    // A bit number outside 0 to 7 reads as false, where BitsFromBuf raises an error.
    return bit >= 0 && bit <= 7 && ((b >> bit) & 1);
}
void tEcrPrgSharp::BoolToBuf(tEcrBuf& buf, int off, int bit, bool value) {
    BoolToHexStr(buf, off, bit, value);
}
std::string tEcrPrgSharp::StrFromBuf(const tEcrBuf& buf, int off, int len) {
    return HexStrToText(buf, off, len, TTextCodes::Program);
}
void tEcrPrgSharp::StrToBuf(tEcrBuf& buf, int off, int len, const std::string& value) {
    TextToHexStr(buf, off, len, value);
}
int64_t tEcrPrgSharp::BinNumFromBuf(const tEcrBuf& buf, int off, int len) {
    return HexStrToNum(buf, off, len);
}
void tEcrPrgSharp::BinNumToBuf(tEcrBuf& buf, int off, int len, int64_t value) {
    NumToHexStr(buf, off, len, value);
}

int tEcrPrgSharp::MaxRecsInBlk() const {
    const int size = PrgRecSize();
    // A table without a record size would otherwise divide by zero.
    if (size == 0)
        return 0;
    return SharpOwner(*this).BlkMaxBytes() / size;
}

// The size is worked out on each call, so it changes as soon as FieldWidth does; offsets computed
// before a width load do not hold after it.
int tEcrPrgSharp::GetPrgRecSize() const {
    const TRecordLayout* layout = RecordLayout();
    return layout ? layout->Size(&FieldWidth) : 0;
}

TFieldLimits tEcrPrgSharp::FieldLimits(const std::string& fieldName) const {
    // A single nonzero width is enough to use the file's own widths. The test looks at the values
    // and not at widthsKnown_, so widths loaded without setting that flag count too.
    const bool anyWidth =
        std::any_of(FieldWidth.begin(), FieldWidth.end(), [](std::int16_t w) { return w != 0; });
    const TFieldWidths widest = anyWidth ? TFieldWidths{} : WidestFieldWidths();
    const TFieldWidths& widths = anyWidth ? FieldWidth : widest;
    TFieldLimits limits;
    // Limits from both layouts are combined, so a field declared in each must satisfy the two of
    // them.
    for (const TRecordLayout* layout : {RecordLayout(), HandCodedFields()})
        if (layout)
            limits = limits.Within(LayoutFieldLimits(*layout, fieldName, &widths));
    return limits;
}

bool tEcrPrgSharp::HasAllocatedSections() const {
    for (const TRecordLayout* layout : {RecordLayout(), HandCodedFields()})
        if (layout)
            for (const TLayoutEntry& e : layout->Entries())
                if (e.field.widthIndex >= 0)
                    return true;
    return false;
}

// Fills FieldWidth only; setting widthsKnown_ is left to the callers. The row is located before
// the first width is written, so every false return leaves the old widths in place.
bool tEcrPrgSharp::LoadAllocatedWidths() {
    const tEcr* owner = Owner();
    const auto* model = dynamic_cast<const tEcrSharp*>(owner);
    if (!model)
        return false;
    tEcrPrg* fileAlloc = model->FindPrgByClass(model->GetFileAllocPrgName());
    // The file-allocation table cannot supply its own widths, so finding itself counts as having
    // no source.
    if (!fileAlloc || fileAlloc == this)
        return false;
    TTable& t = fileAlloc->OpenPrgTable();
    if (!t.Locate("File Number", {static_cast<int>(PrgCode())}))
        return false;
    for (int k = 0; k < 48; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "Field %02d", k);
        const TField* f = t.FindField(name);
        // The allocation row holds bytes while the image uses two characters a byte, so a stored 5
        // becomes a width of 10. A column that is absent gives 0.
        FieldWidth[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(f ? 2 * f->AsInteger() : 0);
    }
    return true;
}

std::string tEcrPrgSharp::PrepareFieldLimits() {
    // RAM programs, records without allocated sections and widths already known need no lookup;
    // the empty answer means there is nothing to report.
    if (IsRamPrg() || !HasAllocatedSections() || widthsKnown_)
        return {};
    try {
        if (LoadAllocatedWidths()) {
            widthsKnown_ = true;
            return {};
        }
    } catch (const std::exception&) {
        // A missing or unreadable file-allocation table is an unknown allocation.
    }
    return WidthsUnknownText(": its fields are limited by the widest the model allows");
}

// Unlike PrepareFieldLimits, this lets an error from reading the allocation table reach the
// caller, so a send does not continue on widths that could not be read.
void tEcrPrgSharp::RefuseUnknownWidths(const std::string& consequence) {
    if (WidthsKnown())
        return;
    if (!LoadAllocatedWidths())
        throw ESendTableFault(WidthsUnknownText(consequence));
    SetWidthsKnown(true);
}

std::string tEcrPrgSharp::WidthsUnknownText(const std::string& consequence) const {
    return "The register's allocation of file " + std::to_string(PrgCode()) + " is not known" + consequence +
           ". Receive the file allocations or the table from the register first";
}

// The context points at this table's codecs and live widths instead of holding copies, so it must
// not outlive the table.
TLayoutContext tEcrPrgSharp::LayoutContext(int recordNo) const {
    TLayoutContext ctx;
    ctx.codecs = codecs_.get();
    ctx.widths = &FieldWidth;
    ctx.recordNo = recordNo;
    return ctx;
}

// Without a layout nothing is decoded and the offset stays where it was.
void tEcrPrgSharp::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    if (const TRecordLayout* layout = RecordLayout()) {
        layout->Decode(buf, off, dataSet, LayoutContext());
        off += PrgRecSize();
    }
}

void tEcrPrgSharp::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    const TRecordLayout* layout = RecordLayout();
    if (!layout) {
        tEcrPrg::BufFromRec(buf, dataSet, index, off);
        return;
    }
    // The offset moves only after the encode succeeds; when it throws, the offset still marks the
    // start of the failed record.
    layout->Encode(buf, off, dataSet, LayoutContext());
    off += PrgRecSize();
}

bool tEcrPrgSharp::IsRamPrg() const {
    return IsRamPrgCode(PrgCode());
}

int tEcrPrgSharp::ExtraBytes() const {
    return IsRamPrg() ? SharpOwner(*this).RAMFileExtraBytes() : 0;
}

void tEcrPrgSharp::ReadReceivedHeader(const tEcrBuf& buf, int blockLen) {
    DecodeReceivedHeader(buf, blockLen, *this, *codecs_);
    // Set after the decode, so a header that is refused with an exception does not mark the widths
    // as known. Once set, it keeps PrepareFieldLimits and RefuseUnknownWidths from loading the
    // allocation row over the received widths.
    widthsKnown_ = true;
}

void tEcrPrgSharp::FillDownloadHeader() {
    // This reference names only the header part of the table, so the assignments below replace the
    // header values and leave the codecs, flags and failure notes alone.
    TSharpFileHeader& header = *this;
    if (IsRamPrg()) {
        header = DownloadHeader(PrgCode(), header);
        return;
    }
    const tEcrSharp& model = SharpOwner(*this);
    // Without an allocation table, or without a row for this file, the header keeps its present
    // values and still goes through DownloadHeader at the end.
    if (tEcrPrg* fileAlloc = model.FindPrgByClass(model.GetFileAllocPrgName());
        fileAlloc && fileAlloc != this) {
        TTable& t = fileAlloc->OpenPrgTable();
        if (t.Locate("File Number", {static_cast<int>(PrgCode())})) {
            auto shortOf = [&](const char* name) {
                return static_cast<std::int16_t>(t.FieldByName(name).AsInteger());
            };
            FileNumber = shortOf("File Number");
            TableNumber = shortOf("Table Number");
            Records = shortOf("Records");
            // These widths replace whatever FieldWidth held, received ones included, and are
            // doubled from bytes to characters as in LoadAllocatedWidths.
            for (int k = 0; k < 48; ++k) {
                char name[16];
                std::snprintf(name, sizeof name, "Field %02d", k);
                FieldWidth[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(2 * shortOf(name));
            }
        }
    }
    header = DownloadHeader(PrgCode(), header);
}

int tEcrPrgSharp::WriteDownloadHeader(tEcrBuf& buf, int widthCount, bool extraWidth20) {
    // The block is written from this table's own header, so the header has to be filled first.
    FillDownloadHeader();
    return WriteHdr1Block(buf, SharpOwner(*this).GetNumOfHeaderBytes(), PrgCode(), *this, widthCount,
                          extraWidth20, *codecs_);
}

} // namespace ecr
