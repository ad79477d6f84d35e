/*
 * Moves the options of the 40 function keys between one packed register record and a table with a
 * row per key, and converts a key's option characters to and from editable values.
 * Sharp450FunctionKeyWidth is the basis of the packing: sending and receiving both use it to find
 * where one key ends and the next begins. The send streams single characters, with charIndex_ and
 * keyCounter_ holding the position between calls, while the receive takes the whole record from
 * one block. Sharp450ReadKeyOptions and Sharp450WriteKeyOptions mirror each other, so positions,
 * scales and inverted bits must stay equal in both.
 */
#include "models/sharp450/Sharp450FunctionKeys.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp450/EcrSharp450FieldUtils.h"
#include "models/sharp450/Sharp450Families.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

#include <cmath>
#include <string>

namespace ecr {

namespace fu = EcrSharp450FieldUtils;

int Sharp450FunctionKeyWidth(int key) {
    struct Run {
        int first, last, width;
    };
    // The runs cover keys 1 to 40 without gap or overlap and add up to 56 + 40 + 24 + 10 + 136 +
    // 10 + 24 + 18 = 318 characters. Changing one width moves all keys behind it.
    static const Run runs[] = {{1, 4, 14},  {5, 8, 10},   {9, 11, 8},  {12, 16, 2},
                               {17, 33, 8}, {34, 34, 10}, {35, 37, 8}, {38, 40, 6}};
    for (const Run& r : runs)
        if (key >= r.first && key <= r.last)
            return r.width;
    return 0;
}

int Sharp450FunctionKeyOffset(int key) {
    int off = 0;
    // Sums the widths of the keys before this one: key 1 starts at 0, key 9 at 4 * 14 + 4 * 10 =
    // 96.
    for (int k = 1; k < key; ++k)
        off += Sharp450FunctionKeyWidth(k);
    return off;
}

TSharp450KeyKind Sharp450KeyKind(int key) {
    if (key >= 1 && key <= 4)
        return TSharp450KeyKind::Percent;
    if (key >= 5 && key <= 8)
        return TSharp450KeyKind::Discount;
    if (key >= 9 && key <= 11)
        return TSharp450KeyKind::Conversion;
    if (key >= 12 && key <= 16)
        return TSharp450KeyKind::RaPo;
    if ((key >= 17 && key <= 20) || (key >= 23 && key <= 27))
        return TSharp450KeyKind::Tender;
    if (key >= 31 && key <= 33)
        return TSharp450KeyKind::TenderNoHalo;
    if (key == 34)
        return TSharp450KeyKind::CID;
    if (key == 35 || key == 36)
        return TSharp450KeyKind::CaChk;
    // Keys 21, 22, 28 to 30 and 37 to 40 end up here although they have a width in the record.
    // Reading their options gives defaults, and writing returns the characters that were read.
    return TSharp450KeyKind::None;
}

// ---- The table -----------------------------------------------------------------------------

TTableDef tEcrPrgSharp450FunctionKey::TableDefinition() const {
    return {{}, {{"Key Number", pxShort}, {"Options", pxBytes, kOptionChars}}, {PrimaryIndex(1)}};
}

void tEcrPrgSharp450FunctionKey::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    const std::string options = dataSet.FieldByName("Options").AsBytes();
    // Reached by a row past key 40. Its width is 0, which the counter never equals after its first
    // increment, so the row runs on to 14 characters and is then refused.
    if (charIndex_ >= kOptionChars)
        throw ERangeError("Key " + std::to_string(keyCounter_) + " has no place in the function-key record");
    // Options stored shorter than the key's width are filled up with "0".
    const char c =
        charIndex_ < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(charIndex_)] : '0';
    PutChars(buf, off, std::string(1, c));
    ++off;
    ++charIndex_;
}

void tEcrPrgSharp450FunctionKey::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo == 0) {
        blkLen = WriteHeaderBlock(buf);
        ++blkNo;
        return;
    }
    // The first data block rewinds the table and both counters. Later blocks must not, because
    // they continue in the middle of the stream.
    if (blkNo == 1) {
        dataSet.First();
        charIndex_ = 0;
        keyCounter_ = 1;
    }
    if (dataSet.Eof()) {
        blkLen = 0;
        return;
    }
    try {
        buf.fill('0');
        int pos = DataHeaderChars();
        // A block may end inside a key; the counters then resume at the next character. Key Number
        // is not consulted, since keyCounter_ just counts rows, so the table must hold its keys
        // complete and in order.
        while (!dataSet.Eof() && pos < 1000) {
            BufFromRec(buf, dataSet, 0, pos);
            // Tested after the character is written: once the count reaches the key's width, the
            // next character comes from the next row.
            if (charIndex_ == Sharp450FunctionKeyWidth(keyCounter_)) {
                dataSet.Next();
                charIndex_ = 0;
                ++keyCounter_;
            }
        }
        ++blkNo;
        const int extra = ExtraBytes();
        // blkNo has already been advanced, so the first data block is 2 and starts at offset 0.
        // Sizes are halved because two characters make one byte: 318 characters count as 159.
        BinNumToBuf(buf, 0, 4, static_cast<std::int64_t>(blkNo - 2) * MaxRecsInBlk() * PrgRecSize() / 2);
        BinNumToBuf(buf, 4, extra + 2, PrgRecSize() / 2);
        BinNumToBuf(buf, extra + 6, 2, dataSet.Eof() ? 1 : 0);
        blkLen = pos;
    } catch (const std::exception& e) {
        RefuseSend(&dataSet, e);
        blkLen = 0;
    }
}

void tEcrPrgSharp450FunctionKey::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int width = Sharp450FunctionKeyWidth(index + 1);
    // The column is 14 characters wide for the widest keys, so narrower ones are padded. Key 12
    // stores its 2 characters followed by twelve "0".
    std::string options(kOptionChars, '0');
    options.replace(0, static_cast<std::size_t>(width), GetChars(buf, off, width));
    dataSet.FieldByName("Key Number").SetAsInteger(index + 1);
    dataSet.FieldByName("Options").SetAsBytes(options);
    // Moves on by the key's width, not by the 14 stored characters, because the next key follows
    // directly in the record.
    off += width;
}

void tEcrPrgSharp450FunctionKey::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadHeaderBlock(buf, BlkLen);
        return;
    }
    if (BlkCnt < GetFirstBlkNo())
        return;
    // The least length is 12 + 318 + 3 = 333; longer blocks are accepted. Checking before the
    // first Append means a short block adds no rows.
    if (BlkLen < 12 + PrgRecSize() + 3)
        throw ERecMismatch("Block Size Mismatch, got: " + std::to_string(BlkLen) +
                           "\r  expecting: " + std::to_string(12 + PrgRecSize() + 3));
    int pos = 12;
    for (int i = 0; i < kKeys; ++i) {
        dataSet.Append();
        try {
            BufToRec(dataSet, buf, i, pos);
            dataSet.Post();
        } catch (...) {
            // Drops the half-filled row before the error goes on to the caller. Rows already
            // posted stay in the table.
            dataSet.Cancel();
            throw;
        }
    }
}

// ---- The options of a key ------------------------------------------------------------------

namespace {

tEcrBuf OptionBuf(const std::string& options) {
    // Always yields 14 characters: a shorter string is laid over zeros, a longer one is cut. The
    // fixed offsets used by the reader and writer therefore exist for any input.
    tEcrBuf buf = MakeEcrBuf(std::string(14, '0'), '0');
    if (!options.empty())
        PutChars(buf, 0, options.substr(0, 14));
    return buf;
}

bool Bit(double byte, int bit) {
    return (static_cast<int>(byte) >> bit & 1) != 0;
}

// The absolute value in units of 10^-decimals, truncated toward zero; refused
// when it has more digits than the field.
void PutNumber(tEcrBuf& buf, int off, int len, double value, int decimals, const char* what) {
    std::int64_t units = 0;
    try {
        // A failure to scale becomes -1, so it ends in the same error as an excess of digits, and
        // that error names the option. For 6 digits and 2 decimals, 9999.99 gives 999999 and fits,
        // while 10000 gives 1000000 and is refused.
        units = ToScaled(std::fabs(value), decimals, TRounding::Truncate);
    } catch (const std::exception&) {
        units = -1;
    }
    if (units < 0 || static_cast<double>(units) >= std::pow(10.0, len))
        throw EConvertError(std::string(what) + " is too large for the register's " + std::to_string(len) +
                            " digits");
    fu::NumToBcdStr(buf, off, len, false, units);
}

// Flag byte A over the byte read: the bits no control shows stay.
std::uint8_t FlagByteA(const TSharp450KeyOptions& o, std::uint8_t read) {
    std::uint8_t b = read;
    // Each call takes the bit's mask and its complement. Bit 5 has no option and keeps the value
    // that was read.
    for (int k = 0; k < 4; ++k)
        fu::SetBufBits(b, static_cast<std::uint8_t>(1 << k), static_cast<std::uint8_t>(~(1 << k)),
                       o.taxDelete[static_cast<std::size_t>(k)]);
    fu::SetBufBits(b, 0x10, 0xEF, o.foodStamp);
    fu::SetBufBits(b, 0x40, 0xBF, o.itemEntry);
    fu::SetBufBits(b, 0x80, 0x7F, o.minus);
    return b;
}

void ReadFlagByteA(TSharp450KeyOptions& o, double b) {
    // Same bits as FlagByteA. A byte of 0x91 sets the first tax flag, foodStamp and minus.
    for (int k = 0; k < 4; ++k)
        o.taxDelete[static_cast<std::size_t>(k)] = Bit(b, k);
    o.foodStamp = Bit(b, 4);
    o.itemEntry = Bit(b, 6);
    o.minus = Bit(b, 7);
}

} // namespace

TSharp450KeyOptions Sharp450ReadKeyOptions(int key, const std::string& options) {
    const tEcrBuf buf = OptionBuf(options);
    TSharp450KeyOptions o;
    switch (Sharp450KeyKind(key)) {
    case TSharp450KeyKind::Percent:
        // Two implied decimals: the characters "001250" are read as 12.5.
        o.rate = fu::BcdStrToNum(buf, 0, 6, false) / 100;
        o.halo = fu::BcdStrToNum(buf, 6, 6, false) / 100;
        ReadFlagByteA(o, fu::HexStrToNum(buf, 12, 2));
        break;
    case TSharp450KeyKind::Discount:
        // The amount has three decimals, not two as the percent rate has: "001500" is read as 1.5.
        o.amount = fu::BcdStrToNum(buf, 0, 6, false) / 1000;
        o.haloWhole = static_cast<long long>(fu::BcdStrToNum(buf, 6, 2, false));
        ReadFlagByteA(o, fu::HexStrToNum(buf, 8, 2));
        break;
    case TSharp450KeyKind::Conversion:
        o.rate = fu::BcdStrToNum(buf, 0, 8, false) / 10000;
        break;
    case TSharp450KeyKind::RaPo:
        o.haloWhole = static_cast<long long>(fu::BcdStrToNum(buf, 0, 2, false));
        break;
    case TSharp450KeyKind::Tender:
    case TSharp450KeyKind::TenderNoHalo: {
        o.haloWhole = static_cast<long long>(fu::BcdStrToNum(buf, 0, 2, false));
        const double t = fu::HexStrToNum(buf, 2, 2);
        o.amountCompulsory = Bit(t, 0);
        // openDrawer and changeDue are stored inverted. A key of all zeros therefore reads both as
        // true, although the struct starts them as false.
        o.openDrawer = !Bit(t, 1);
        o.vpCompulsory = Bit(t, 3);
        o.changeDue = !Bit(t, 4);
        o.nonAddCompulsory = Bit(t, 5);
        o.footerCompulsory = Bit(t, 6);
        o.slipCompulsory = Bit(t, 7);
        const double tax = fu::HexStrToNum(buf, 4, 2);
        for (int k = 0; k < 4; ++k)
            o.taxDelete[static_cast<std::size_t>(k)] = Bit(tax, k);
        break;
    }
    case TSharp450KeyKind::CID:
        o.halo = fu::BcdStrToNum(buf, 0, 10, false) / 100;
        break;
    case TSharp450KeyKind::CaChk:
        o.halo = fu::BcdStrToNum(buf, 0, 8, false) / 100;
        break;
    case TSharp450KeyKind::None:
        break;
    }
    return o;
}

TFieldLimits Sharp450KeyOptionLimits(TSharp450KeyKind kind, const std::string& option) {
    // Digits and decimals, as Sharp450WriteKeyOptions puts each option.
    struct TOption {
        TSharp450KeyKind kind;
        const char* option;
        int digits, decimals;
    };
    using K = TSharp450KeyKind;
    // Has to follow the lengths and decimals in Sharp450WriteKeyOptions. TenderNoHalo has no entry
    // because the writer leaves its first two characters alone.
    static const TOption options[] = {
        {K::Percent, "Rate", 6, 2},  {K::Percent, "Halo", 6, 2},    {K::Discount, "Amount", 6, 3},
        {K::Discount, "Halo", 2, 0}, {K::Conversion, "Rate", 8, 4}, {K::RaPo, "Halo", 2, 0},
        {K::Tender, "Halo", 2, 0},   {K::CID, "Halo", 10, 2},       {K::CaChk, "Halo", 8, 2},
    };
    for (const TOption& o : options)
        if (o.kind == kind && option == o.option) {
            // Builds a row of nines in units of the last decimal: 6 digits give 999999, which with
            // 2 decimals stands for 9999.99.
            std::int64_t high = 0;
            for (int i = 0; i < o.digits; ++i)
                high = high * 10 + 9;
            return TFieldLimits::Number(0, high, o.decimals);
        }
    return {};
}

std::string Sharp450WriteKeyOptions(int key, const TSharp450KeyOptions& o, const std::string& read) {
    tEcrBuf buf = OptionBuf(read);
    // The byte of two option characters as read (0 without an image).
    const auto byteAt = [&](int off) { return static_cast<std::uint8_t>(fu::HexStrToNum(buf, off, 2)); };
    switch (Sharp450KeyKind(key)) {
    case TSharp450KeyKind::Percent:
        PutNumber(buf, 0, 6, o.rate, 2, "Rate %");
        PutNumber(buf, 6, 6, o.halo, 2, "HALO %");
        fu::NumToHexStr(buf, 12, 2, FlagByteA(o, byteAt(12)));
        break;
    case TSharp450KeyKind::Discount:
        PutNumber(buf, 0, 6, o.amount, 3, "Amount");
        PutNumber(buf, 6, 2, static_cast<double>(o.haloWhole), 0, "HALO");
        fu::NumToHexStr(buf, 8, 2, FlagByteA(o, byteAt(8)));
        break;
    case TSharp450KeyKind::Conversion:
        PutNumber(buf, 0, 8, o.rate, 4, "Rate");
        break;
    case TSharp450KeyKind::RaPo:
        PutNumber(buf, 0, 2, static_cast<double>(o.haloWhole), 0, "Halo");
        break;
    case TSharp450KeyKind::Tender:
    case TSharp450KeyKind::TenderNoHalo: {
        // Characters 8 to 13 are never sent: the tender keys send 8. Without
        // an image the characters no control shows are written as zeros.
        if (read.empty()) {
            buf.fill('\0');
            PutChars(buf, 0, "00000000");
        }
        // For TenderNoHalo the two leading characters stay as they were read, even though the
        // reader does fill haloWhole from them.
        if (Sharp450KeyKind(key) == TSharp450KeyKind::Tender)
            PutNumber(buf, 0, 2, static_cast<double>(o.haloWhole), 0, "HALO");
        // Starts from the byte as read, so bit 2, which has no option, survives the edit.
        std::uint8_t t = byteAt(2);
        fu::SetBufBits(t, 0x01, 0xFE, o.amountCompulsory);
        // Written inverted, as is changeDue below, to match the reader.
        fu::SetBufBits(t, 0x02, 0xFD, !o.openDrawer);
        fu::SetBufBits(t, 0x08, 0xF7, o.vpCompulsory);
        fu::SetBufBits(t, 0x10, 0xEF, !o.changeDue);
        fu::SetBufBits(t, 0x20, 0xDF, o.nonAddCompulsory);
        fu::SetBufBits(t, 0x40, 0xBF, o.footerCompulsory);
        fu::SetBufBits(t, 0x80, 0x7F, o.slipCompulsory);
        fu::NumToHexStr(buf, 2, 2, t);
        // Just the low four bits are replaced; the upper four keep their value.
        std::uint8_t tax = byteAt(4);
        for (int k = 0; k < 4; ++k)
            fu::SetBufBits(tax, static_cast<std::uint8_t>(1 << k), static_cast<std::uint8_t>(~(1 << k)),
                           o.taxDelete[static_cast<std::size_t>(k)]);
        fu::NumToHexStr(buf, 4, 2, tax);
        break;
    }
    case TSharp450KeyKind::CID:
        PutNumber(buf, 0, 10, o.halo, 2, "Halo");
        break;
    case TSharp450KeyKind::CaChk:
        PutNumber(buf, 0, 8, o.halo, 2, "Halo");
        break;
    case TSharp450KeyKind::None:
        break;
    }
    // Returns 14 characters whatever the key's width. BufFromRec later sends the leading ones up
    // to that width.
    return GetChars(buf, 0, 14);
}

void RegisterSharp450FunctionKeys() {
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp450FunctionKey, tEcrPrgSharp450>()};
    RegisterEcrModels(table);
}

} // namespace ecr
