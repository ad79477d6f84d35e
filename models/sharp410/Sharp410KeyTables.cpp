/*
 * Converts the key and logo tables between table rows and the register's blocks. Auto keys and
 * logos share a stream conversion: a send joins the encoded lines of all rows and cuts the result
 * into blocks, and a receive joins the blocks and cuts them back into lines, while the subclasses
 * supply the coding of one line. The progress of a transfer is kept in the object between calls,
 * so blocks must be handled in order, from the first. Direct keys write their three slots by hand,
 * and free keys update existing rows by key position.
 */
#include "models/sharp410/Sharp410KeyTables.h"

#include "core/framework/WorkFile.h"
#include "core/framework/sharp/EcrSharp.h"
#include "core/framework/sharp/RecordLayout.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "core/framework/sharp/SharpKeyLooks.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace ecr {

using namespace ecr::layout;

namespace {

// Four (or `len`) hexadecimal digits of `value`; a value that does not fit is refused.
std::string HexDigits(tEcrPrgSharp410& prg, std::int64_t value, int len) {
    tEcrBuf buf;
    buf.fill('0');
    prg.BinNumToBuf(buf, 0, len, value);
    return std::string(buf.data(), static_cast<std::size_t>(len));
}

// The digits are copied to the start of a zeroed buffer because HexStrToNum reads from a buffer.
// For example, "00FF12" with offset 2 and length 2 gives 255. An offset past the end of the text
// makes substr throw, so callers must stay within the line.
std::int64_t HexValue(const std::string& text, std::size_t off, int len) {
    tEcrBuf buf;
    buf.fill('0');
    PutChars(buf, 0, text.substr(off, static_cast<std::size_t>(len)));
    return HexStrToNum(buf, 0, len);
}

// An empty field counts as 0. An empty "Type" is thus a key bound to nothing, and an empty soft
// key ends its sequence.
std::int64_t KeyFieldInt(const TField& f) {
    return f.IsNull() ? 0 : f.AsLargeInt();
}

} // namespace

// ---- character streams ----------------------------------------------------------------

void tEcrPrgSharp410Stream::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    // blkNo is the number of the last block produced. Anything before the data blocks is left to
    // the base.
    if (blkNo < GetFirstBlkNo() - 1) {
        tEcrPrgSharp410::BufFromTbl(buf, blkNo, blkLen, dataSet);
        return;
    }
    SharpOwner(*this);
    // The first data block is being asked for. The stream is built afresh here, so nothing remains
    // from an earlier send that stopped halfway.
    if (blkNo == GetFirstBlkNo() - 1) {
        stream_.clear();
        sent_ = 0;
        try {
            for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
                std::string line;
                try {
                    line = EncodeLine(dataSet);
                } catch (const std::exception& e) {
                    NoteSendFailure(dataSet, e);
                }
                // Every row must fill exactly one line, or all later rows would shift. A row whose
                // failure was only noted becomes a line of zeros. With lines of 100 characters,
                // the third row starts at character 200.
                line.resize(static_cast<std::size_t>(LineChars()), '0');
                stream_ += line;
            }
        } catch (const std::exception& e) {
            RefuseSend(nullptr, e);
            // A failure that reaches this point drops the whole stream, and the zero length tells
            // the caller that there is no block.
            stream_.clear();
            blkLen = 0;
            return;
        }
    }
    // Reached when all characters are out, and at once for an empty table. blkNo stays as it was.
    if (sent_ >= stream_.size()) {
        blkLen = 0;
        return;
    }
    const int start = 8 + ExtraBytes();
    // A record is one character here, so MaxRecsInBlk counts characters and a line may be split
    // between two blocks. At 1000 a block, a logo of 140 lines has 13440 characters and takes 14
    // blocks, the last with 440. The lower bound of 1 keeps the send moving forward.
    const std::size_t n =
        std::min(stream_.size() - sent_, static_cast<std::size_t>(std::max(MaxRecsInBlk(), 1)));
    buf.fill('0');
    std::copy_n(stream_.begin() + static_cast<std::ptrdiff_t>(sent_), n, buf.begin() + start);
    // Advanced before the header is written, because the header's last argument compares sent_
    // with the stream's size to mark the final block.
    sent_ += n;
    ++blkNo;
    WriteDataBlockHeader(buf, blkNo, static_cast<int>(n), sent_ >= stream_.size());
    blkLen = start + static_cast<int>(n);
}

void tEcrPrgSharp410Stream::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    // Block 1 carries no lines for this class: it resets the gathering and goes to the base.
    if (BlkCnt == 1) {
        received_.clear();
        linesStored_ = 0;
        tEcrPrgSharp410::BufToTbl(dataSet, buf);
        return;
    }
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int extra = ExtraBytes();
    // With a record size of 1, the count of records is the count of characters that arrived.
    const int n = RecsInThisBlock(BlkLen - kReceivedOverhead - extra, 1, MaxRecsInBlk());
    // Cleared here as well, so that leftovers of an unfinished receive cannot run into the first
    // line.
    if (BlkCnt == GetFirstBlkNo()) {
        received_.clear();
        linesStored_ = 0;
    }
    received_.append(buf.data() + 10 + extra, static_cast<std::size_t>(n));
    const auto line = static_cast<std::size_t>(LineChars());
    // Only whole lines become rows; the rest waits for the next block. A block of 1000 characters
    // holds ten logo lines of 96 and leaves 40 behind. linesStored_ keeps the numbering going from
    // block to block.
    while (received_.size() >= line) {
        dataSet.Append();
        DecodeLine(dataSet, received_.substr(0, line), ++linesStored_);
        dataSet.Post();
        received_.erase(0, line);
    }
}

// ---- auto keys --------------------------------------------------------------------------

TTableDef tEcrPrgSharp410AutoKey::TableDefinition() const {
    std::vector<TTableFieldDef> fields = {{"Auto Key Num", pxLongInt}};
    for (int k = 1; k <= kKeyColumns; ++k)
        fields.push_back({"Soft Key " + std::to_string(k), pxLongInt});
    return {{}, std::move(fields), {PrimaryIndex(1)}};
}

// Describes the line that EncodeLine and DecodeLine handle by hand, four characters a key, so
// "Soft Key 3" lies at 8. Neither of them reads this layout, so a change of width has to be made
// in all three.
const TRecordLayout* tEcrPrgSharp410AutoKey::HandCodedFields() const {
    static const TRecordLayout keys("Auto Key", {Bin(0, 4, "Soft Key #").Repeat(kKeyColumns)});
    return &keys;
}

// The highest code allowed is FFFE, or 65534, since FFFF would be taken for the end of the
// sequence. A field without limits in the base stays without.
TFieldLimits tEcrPrgSharp410AutoKey::FieldLimits(const std::string& fieldName) const {
    TFieldLimits limits = tEcrPrgSharp410Stream::FieldLimits(fieldName);
    if (limits.Any())
        limits.highUnits = kEndOfKeys - 1;
    return limits;
}

std::string tEcrPrgSharp410AutoKey::EncodeLine(TDataSet& dataSet) {
    std::string line;
    bool ended = false;
    TRecordFaults faults;
    for (int k = 1; k <= kKeyColumns; ++k) {
        const TField& key = dataSet.FieldByName("Soft Key " + std::to_string(k));
        const std::int64_t code = KeyFieldInt(key);
        // Once set, the flag stays set, so keys after a gap are not sent. The codes 12, 0, 7 give
        // 000C and then FFFF to the end of the line.
        if (code == 0)
            ended = true;
        std::string digits = "FFFF";
        // Faults are gathered key by key and raised together by Check after the loop. Keys after
        // the end of the sequence are not examined, so they cannot refuse the row.
        if (!ended)
            faults.Field(key.FieldName(), key.AsString(), [&] {
                if (code == kEndOfKeys)
                    throw ERangeError("FFFF ends the sequence");
                digits = HexDigits(*this, code, 4);
            });
        line += digits;
    }
    faults.Check(PrgName());
    line.resize(kLineChars); // keys 26 to 50 never reach the register
    return line;
}

// Turns the line back into columns: FFFF and everything after it become 0, the value EncodeLine
// takes as the end.
void tEcrPrgSharp410AutoKey::DecodeLine(TDataSet& dataSet, const std::string& line, int number) {
    dataSet.FieldByName("Auto Key Num").SetAsInteger(number);
    bool ended = false;
    for (int k = 1; k <= kKeyColumns; ++k) {
        std::int64_t code = 0;
        // The line holds 25 keys. Without this bound HexValue would be asked for characters past
        // its end; columns 26 to 50 are set to 0 instead.
        if (k <= kLineChars / 4 && !ended) {
            code = HexValue(line, static_cast<std::size_t>(4 * (k - 1)), 4);
            if (code == kEndOfKeys) {
                ended = true;
                code = 0;
            }
        }
        dataSet.FieldByName("Soft Key " + std::to_string(k)).SetAsLargeInt(code);
    }
}

// ---- graphic logos -------------------------------------------------------------------------

TTableDef tEcrPrgSharp410GraphicLogo1::TableDefinition() const {
    return {{}, {{"Line", pxLongInt}, {"Data", pxBytes, kDataBytes}}, {PrimaryIndex(1)}};
}

TFieldLimits tEcrPrgSharp410GraphicLogo1::FieldLimits(const std::string& fieldName) const {
    if (SameText(fieldName, "Line"))
        return TFieldLimits::Number(1, kLines);
    return tEcrPrgSharp410Stream::FieldLimits(fieldName);
}

std::string tEcrPrgSharp410GraphicLogo1::EncodeLine(TDataSet& dataSet) {
    static const char* const kHex = "0123456789ABCDEF";
    const std::string number = dataSet.FieldByName("Line").AsString();
    // The number is checked but not written into the line. DecodeLine numbers the rows by their
    // position in the stream.
    if (const std::string why = FieldRefusal(FieldLimits("Line"), number); !why.empty())
        throw ELayoutFieldError(PrgName() + ": field \"Line\": " + why, {{"Line", number, why}});
    const TField& f = dataSet.FieldByName("Data");
    const std::string data = f.IsNull() ? std::string() : f.AsBytes();
    // The zeros put in beforehand supply the 22 characters before the bitmap and the 2 after it:
    // 22 + 72 + 2 = 96.
    std::string line(kLineChars, '0');
    for (int j = 0; j < kDataBytes; ++j) {
        // Missing data and bytes beyond a short value are sent as zero. The cast to unsigned keeps
        // bytes from 0x80 up from giving a negative index into kHex. A second byte of 0xA5 puts
        // 'A' at 24 and '5' at 25.
        const auto b = static_cast<unsigned char>(
            j < static_cast<int>(data.size()) ? data[static_cast<std::size_t>(j)] : 0);
        line[static_cast<std::size_t>(kDataOffset + 2 * j)] = kHex[b >> 4];
        line[static_cast<std::size_t>(kDataOffset + 2 * j + 1)] = kHex[b & 15];
    }
    return line;
}

void tEcrPrgSharp410GraphicLogo1::DecodeLine(TDataSet& dataSet, const std::string& line, int number) {
    dataSet.FieldByName("Line").SetAsInteger(number);
    std::string data(kDataBytes, '\0');
    for (int j = 0; j < kDataBytes; ++j)
        data[static_cast<std::size_t>(j)] =
            static_cast<char>(HexValue(line, static_cast<std::size_t>(kDataOffset + 2 * j), 2));
    dataSet.FieldByName("Data").SetAsBytes(data);
}

// ---- direct keys ----------------------------------------------------------------------------

TTableDef tEcrPrgSharp410DirectKey::TableDefinition() const {
    return {{},
            {{"Number", pxShort},
             {"Type", pxShort},
             {"Code1", pxLongInt},
             {"Code2", pxLongInt},
             {"Code3", pxLongInt}},
            {PrimaryIndex(1)}};
}

// The record has three slots of six characters, and "Type" decides what they hold. "Number" is not
// written, as the record's position stands for it.
void tEcrPrgSharp410DirectKey::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    const int rec = off;
    // A slot starting with FF is empty; BufToRec looks for the same mark.
    auto none = [&](int slot) { PutChars(buf, rec + 6 * slot, "FF0000"); };
    switch (KeyFieldInt(dataSet.FieldByName("Type"))) {
    case 0:
        for (int slot = 0; slot < 3; ++slot)
            none(slot);
        break;
    case 1:
        // A code of 7 gives FE0007. "Code2" and "Code3" are ignored for this type.
        PutChars(buf, rec, "FE00");
        BcdNumToBuf(buf, rec + 4, 2, false, KeyFieldInt(dataSet.FieldByName("Code1")));
        none(1);
        none(2);
        break;
    case 2: {
        // The first slot is written even when its code is 0, as 000000, while a 0 in the other two
        // marks them empty. A code of 1234 becomes 001234.
        BcdNumToBuf(buf, rec, 6, false, KeyFieldInt(dataSet.FieldByName("Code1")));
        for (int slot = 1; slot < 3; ++slot) {
            const std::int64_t code = KeyFieldInt(dataSet.FieldByName("Code" + std::to_string(slot + 1)));
            if (code == 0)
                none(slot);
            else
                BcdNumToBuf(buf, rec + 6 * slot, 6, false, code);
        }
        break;
    }
    default:
        break; // an unknown type leaves the record as it is
    }
    // Counted from the start of the record, so the step is the same whichever branch ran.
    off = rec + PrgRecSize();
}

void tEcrPrgSharp410DirectKey::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    dataSet.FieldByName("Number").SetAsInteger(UploadPosition(index));
    // The first two characters tell the type. A six-digit decimal code begins with 99 at most, so
    // it cannot be mistaken for the marks FE and FF.
    const std::int64_t first = BinNumFromBuf(buf, rec, 2);
    std::int64_t type = 2, codes[3] = {0, 0, 0};
    if (first == 0xFF) {
        type = 0;
    } else if (first == 0xFE) {
        type = 1;
        codes[0] = BcdNumFromBuf(buf, rec + 4, 2, false);
    } else {
        codes[0] = BcdNumFromBuf(buf, rec, 6, false);
        for (int slot = 1; slot < 3; ++slot)
            if (BinNumFromBuf(buf, rec + 6 * slot, 2) != 0xFF)
                codes[slot] = BcdNumFromBuf(buf, rec + 6 * slot, 6, false);
    }
    // All three codes are stored, unused ones as 0, which BufFromRec turns back into empty slots
    // for type 2.
    dataSet.FieldByName("Type").SetAsLargeInt(type);
    for (int slot = 0; slot < 3; ++slot)
        dataSet.FieldByName("Code" + std::to_string(slot + 1)).SetAsLargeInt(codes[slot]);
    off = rec + PrgRecSize();
}

// ---- free keys ------------------------------------------------------------------------------

TTableDef tEcrPrgSharp410FreeKey::TableDefinition() const {
    return SharpKeyLooksTable({{"Number", pxShort}, {"Code", pxLongInt}});
}

// The record holds only the code. The key's number is taken from the record's position, and the
// looks are not sent.
const TRecordLayout* tEcrPrgSharp410FreeKey::RecordLayout() const {
    static const TRecordLayout layout("Free Key", {Bin(0, 4, "Code")});
    return &layout;
}

// KeyPositions is virtual, so the 420 table passes 119 positions here and the 410 table 82.
void tEcrPrgSharp410FreeKey::InitTable(TTable& table) {
    InitSharpFreeKeyRows(table, KeyPositions(), kWhite, 8);
}

void tEcrPrgSharp410FreeKey::WorkFileToTbl(TWorkFile& workFile) {
    WorkFileToTblKeepingRows(workFile);
}

void tEcrPrgSharp410FreeKey::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1 || BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo()) {
        tEcrPrgSharp410::BufToTbl(dataSet, buf);
        return;
    }
    const int extra = ExtraBytes();
    const int recSize = PrgRecSize();
    const int n = RecsInThisBlock(BlkLen - kReceivedOverhead - extra, recSize, MaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        // An existing row is edited in place, which leaves its looks untouched by the new code.
        // Only a position the table lacks gets a new row.
        if (dataSet.Locate("Number", {UploadPosition(i)}))
            dataSet.Edit();
        else
            dataSet.Append();
        // Worked out anew for each record, so the advance made by BufToRec is not carried over.
        int off = 10 + extra + i * recSize;
        BufToRec(dataSet, buf, i, off);
        dataSet.Post();
    }
}

void tEcrPrgSharp410FreeKey::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // Set before the base decodes, because a newly appended row has no key yet.
    dataSet.FieldByName("Number").SetAsInteger(UploadPosition(index));
    tEcrPrgSharp410::BufToRec(dataSet, buf, index, off);
    DefaultSharpKeyLooks(dataSet, kWhite);
}

// ---- limits ---------------------------------------------------------------------------------

namespace {
const TKindLimits& tEcrPrgSharp410DirectKeyKinds() {
    // These layouts serve only the limits, so their offsets need not match the record, where
    // BufFromRec puts the two-digit code at 4. They are static because the kinds keep pointers to
    // them.
    static const TRecordLayout department("Direct Key", {layout::Bcd(0, 2, "Code1")});
    static const TRecordLayout plus("Direct Key", {layout::Bcd(0, 6, "Code#").Repeat(3)});
    // Inhibited, a department, up to three PLUs.
    static const TKindLimits kinds("Type", nullptr, {{0, nullptr}, {1, &department}, {2, &plus}});
    return kinds;
}
} // namespace

TFieldLimits tEcrPrgSharp410DirectKey::FieldLimits(const std::string& fieldName) const {
    return tEcrPrgSharp410DirectKeyKinds().Widest(fieldName);
}

// In a row of type 1, "Code1" is limited to two digits; in a row of type 2, each code may have
// six.
TFieldLimits tEcrPrgSharp410DirectKey::RowFieldLimits(const std::string& fieldName,
                                                      const TDataSet& row) const {
    return tEcrPrgSharp410DirectKeyKinds().ForRow(fieldName, row);
}

} // namespace ecr
