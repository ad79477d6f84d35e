/*
 * Carries four key tables between database and register: attribute texts, direct keys by screen,
 * the keyboard, and the function keys with their options. The generic one-row-one-record transfer
 * does not fit them, so these classes cut their own blocks and keep their place in members between
 * calls: an entry and position, a screen number, or which half of a key comes next. Blocks
 * therefore have to be handled in order from the header on, as that is where most of this state
 * starts afresh. A failed encoding while sending ends the send with an empty block. Small lookups
 * for titles, button types and colours stand beside the tables they serve.
 */
#include "models/sharp3300/Sharp3300Keys.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "core/objects/Streamable.h"
#include "models/sharp3300/EcrSharp3300.h"
#include "models/sharp3300/Sharp3300Families.h"
#include "models/sharp750/EcrPrgSharp750.h"
#include "models/sharp750/EcrPrgSharp750FuncKeysDm.h"
#include "models/sharp750/EcrPrgSharp750Preset.h"
#include "platform/base/Ansi.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ecr {

using namespace ecr::layout;

namespace {

// Where a RAM program's data start in a received block.
constexpr int kRamDataReceived = 12;

// The names have to match the direct key table's columns and the "Level#" fields of the limit
// layouts.
std::string Level(int n) {
    return "Level" + std::to_string(n);
}

} // namespace

std::string Sharp3300ScreenName(int screen) {
    static const char* const names[] = {
        "Home",        "Main 2",      "Main 3",      "Sub",         "Sub 2",       "Sub 3",
        "Cond/Menu",   "Cond/Menu 2", "Cond/Menu 3", "Func Menu 1", "Func Menu 2", "Func Menu 3",
        "Func Menu 4", "Func Menu 5", "Func Menu 6", "Func Menu 7", "Payment",     "Drive Thru",
    };
    // A number outside 1 to 18 gives an empty name. Receiving relies on this, as its screen number
    // comes from counting keys: it is 0 if the data do not start with key 1.
    return screen >= 1 && screen <= 18 ? names[screen - 1] : std::string();
}

// ---- key attributes --------------------------------------------------------

namespace {
// One entry is 36 characters: 2 for the key attribute and 34 for the text, which is two for each
// of the column's 17 characters.
const TRecordLayout& AttributeEntry() {
    static const TRecordLayout layout("SKSN Attribute Table",
                                      {Bin(0, 2, "Key Attribute"), Text(2, 34, "Text")});
    return layout;
}
} // namespace

// Second link of the keyboard's send chain: the keyboard names this class as its successor and
// raises the flag, and this one hands on to the combo meals while the flag is up.
TClassRef tEcrPrgSharp3300AttributeTbl::GetNextSendClass() const {
    const tEcrSharp3300* model = Sharp3300Owner(*this);
    if (!model || !model->SendChainActive)
        return nullptr;
    return FindStreamableClass("tEcrPrgSharp3300ComboMealTbl");
}

TTableDef tEcrPrgSharp3300AttributeTbl::TableDefinition() const {
    return {
        {}, {{"Number", pxLongInt}, {"Key Attribute", pxLongInt}, {"Text", pxAlpha, 17}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp3300AttributeTbl::HandCodedFields() const {
    return &AttributeEntry();
}

// One row with nothing filled in. Without a row, BufFromTbl would find the table at its end on the
// first data block and send the header alone.
void tEcrPrgSharp3300AttributeTbl::InitTable(TTable& table) {
    table.Append();
    table.Post();
}

// A "record" here is a single character, so one entry takes kEntryChars calls. entry_ is the
// Number being sent, counted from 0, and position_ is the next character in it, counted from 1;
// both live on across blocks.
void tEcrPrgSharp3300AttributeTbl::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    if (position_ > kEntryChars) {
        position_ = 1;
        ++entry_;
    }
    // The entry's row, sought for every character so that the block builder's
    // step to the next row meets the table's end after the last entry. A missing
    // number leaves the cursor where it was; past the end the image stays.
    auto* table = dynamic_cast<TTable*>(&dataSet);
    const bool found = table && table->FindKey({TVariant(static_cast<int64_t>(entry_))});
    // The image is built anew when the entry is found or the cursor still stands on a row. If a
    // row's Number cannot be found, its first character comes from the row itself, the builder's
    // step then reaches the end, and the remaining characters come from the kept image. The test
    // for an empty scratch_ guards the indexing below.
    if (found || !dataSet.Eof() || scratch_.empty()) {
        tEcrBuf image = MakeEcrBuf("", '0');
        AttributeEntry().Encode(image, 0, dataSet, LayoutContext());
        scratch_.assign(image.data(), kEntryChars);
    }
    buf[static_cast<size_t>(off)] = scratch_[static_cast<size_t>(position_ - 1)];
    ++position_;
    ++off;
}

void tEcrPrgSharp3300AttributeTbl::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo == 0) {
        blkLen = WriteHeaderBlock(buf);
        FileNumber = 0;
        Records = 0;
        FirstBlock = 0;
        MaxBlock = 0;
        FieldWidth.fill(0);
        blkNo = 1;
        return;
    }
    // State starts afresh on the first data block and not with the header. An empty table is
    // finished at once.
    if (blkNo == 1) {
        dataSet.First();
        entry_ = 0;
        position_ = 1;
        scratch_.clear();
        done_ = dataSet.Eof();
    }
    // The table's own end cannot serve as the stop sign, because the cursor stands there after the
    // first character of the last entry; done_ records that the last block has gone out.
    if (done_) {
        blkLen = 0;
        return;
    }
    const int first = 8 + ExtraBytes();
    const int perBlock = std::min(kBlockChars, MaxRecsInBlk());
    int off = first;
    bool lastSeen = false;
    try {
        int k = 0;
        while (k < perBlock) {
            EncodeSendRecord(buf, dataSet, k, off);
            ++k;
            dataSet.Next();
            // Kept in a flag, because the search for the next character of the last entry moves
            // the cursor back onto its row.
            if (dataSet.Eof())
                lastSeen = true;
            // The stream ends with the entry of the table's last row.
            if (lastSeen && k % kEntryChars == 0)
                break;
        }
        // Raised before the address is worked out, so the first data block has blkNo 2 and address
        // 0, the next kBlockChars / 2. Address and count are in bytes, half the number of
        // characters. The prefix is written last because the count and the end mark are known only
        // now.
        ++blkNo;
        BinNumToBuf(buf, 0, 4, static_cast<int64_t>(kBlockChars / 2) * (blkNo - 2));
        BinNumToBuf(buf, 4, 4, k / 2);
        BinNumToBuf(buf, 8, 2, lastSeen ? 1 : 0);
    } catch (const std::exception& e) {
        RefuseSend(&dataSet, e);
        blkLen = 0;
        return;
    }
    done_ = lastSeen;
    blkLen = off;
}

// The reverse of the send: characters gather in scratch_, and a full entry becomes a row. An entry
// may begin in one block and end in the next, since scratch_, entry_ and position_ carry over.
void tEcrPrgSharp3300AttributeTbl::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1)
        ReadReceivedHeader(buf, BlkLen);
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int n = RecsInThisBlock(BlkLen - GetBlkAdnlBytes(), 1, MaxRecsInBlk());
    for (int m = 0; m < n; ++m) {
        // The old rows are deleted when the first data character is at hand, so a header by itself
        // leaves the rows alone.
        if (BlkCnt == GetFirstBlkNo() && m == 0) {
            entry_ = 1;
            position_ = 1;
            scratch_.assign(kEntryChars, '0');
            // The placeholder row of a blank table goes with the first entry.
            dataSet.First();
            while (!dataSet.Eof())
                dataSet.Delete();
        }
        if (position_ > kEntryChars) {
            position_ = 1;
            ++entry_;
        }
        scratch_[static_cast<size_t>(position_ - 1)] = buf[static_cast<size_t>(kRamDataReceived + m)];
        if (position_ == kEntryChars) {
            tEcrBuf image = MakeEcrBuf(scratch_, '0');
            dataSet.Append();
            // entry_ counts from 1 while receiving but from 0 while sending, hence the minus one:
            // the first received entry is stored as Number 0, which is the first one BufFromRec
            // looks for.
            dataSet.FieldByName("Number").SetAsInteger(entry_ - 1);
            AttributeEntry().Decode(image, 0, dataSet, LayoutContext());
            dataSet.Post();
        }
        ++position_;
    }
}

// ---- direct keys -----------------------------------------------------------

std::string tEcrPrgSharp3300DirectKey::PrgName() const {
    return ScreenCounter > 0 ? "Direct Key " + std::to_string(ScreenCounter) : "Direct Key";
}

// One send carries one screen, so the class names itself as its own successor until kScreens
// screens have gone. The counter is raised by the header block in BufFromTbl; setting it back to 0
// here lets the next round start with screen 1.
TClassRef tEcrPrgSharp3300DirectKey::GetNextSendClass() const {
    if (ScreenCounter < kScreens)
        return FindStreamableClass(ClassName());
    ScreenCounter = 0;
    return nullptr;
}

TTableDef tEcrPrgSharp3300DirectKey::TableDefinition() const {
    std::vector<TTableFieldDef> f = {
        {"Screen Num", pxLongInt}, {"Key Num", pxLongInt}, {"Screen", pxAlpha, 15}, {"Key Type", pxShort}};
    for (int n = 1; n <= kLevels; ++n)
        f.push_back({Level(n), pxLongInt});
    return {{}, std::move(f), {PrimaryIndex(2)}};
}

// The header block moves on to the next screen and places the cursor at its first key. The data
// blocks then read on from there, which needs the rows in the order of the primary index, screen
// first and key second.
void tEcrPrgSharp3300DirectKey::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo == 0) {
        ++ScreenCounter;
        blkLen = WriteHeaderBlock(buf);
        FirstBlock = static_cast<int16_t>(ScreenCounter);
        // Put into the finished header at characters 20 and 21, so it has to come after
        // WriteHeaderBlock.
        BinNumToBuf(buf, 20, 2, ScreenCounter);
        blkNo = 1;
        dataSet.First();
        // Stops at the wanted screen or, if it has no rows, at a later one; the test ahead of the
        // data blocks then ends this screen's send after its header.
        while (!dataSet.Eof() && dataSet.FieldByName("Screen Num").AsInteger() < ScreenCounter)
            dataSet.Next();
        return;
    }
    if (dataSet.Eof() || dataSet.FieldByName("Screen Num").AsInteger() != ScreenCounter) {
        blkLen = 0;
        return;
    }
    // The block's first key decides its size. With keys numbered from 1, blocks of 16 end at 16,
    // 32, 48 and 64, and a lone key that follows such a boundary travels by itself.
    const int wanted = dataSet.FieldByName("Key Num").AsInteger() == kLoneKey ? 1 : 16;
    const int perBlock = std::min(wanted, MaxRecsInBlk());
    int off = 8;
    try {
        int k = 0;
        // A block never carries keys of the next screen.
        while (k < perBlock && !dataSet.Eof() &&
               dataSet.FieldByName("Screen Num").AsInteger() == ScreenCounter) {
            EncodeSendRecord(buf, dataSet, k, off);
            ++k;
            dataSet.Next();
        }
        ++blkNo;
        BinNumToBuf(buf, 0, 4, 0);
        BinNumToBuf(buf, 4, 2, k);
        // The end mark refers to the whole table, not to the screen, so a screen with others
        // behind it finishes with 0 here.
        BinNumToBuf(buf, 6, 2, dataSet.Eof() ? 1 : 0);
    } catch (const std::exception& e) {
        RefuseSend(&dataSet, e);
        blkLen = 0;
        return;
    }
    blkLen = off;
}

// Screens come with headers of their own. A header after the first block is dropped, since its
// characters would otherwise be decoded as keys. The length is tested first so that just received
// characters are compared.
void tEcrPrgSharp3300DirectKey::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt != 1 && BlkLen >= 7 && std::string(buf.data() + 2, 5) == "/HDR1")
        return;
    tEcrPrgSharp3300::BufToTbl(dataSet, buf);
}

void tEcrPrgSharp3300DirectKey::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    const TImageCodecs& codecs = Codecs();
    const int rec = off;
    // Moved on before any write, so the place for the next record is right even when an unknown
    // key type returns early.
    off += PrgRecSize();
    // A key or level outside what the key's kind writes (a negative level
    // included) is refused, every such field named, before anything is written.
    TRecordFaults faults;
    auto check = [&](const std::string& name) {
        const std::string value = dataSet.FieldByName(name).AsString();
        faults.Field(name, value, [&] { RefuseUnfit(RowFieldLimits(name, dataSet), value); });
    };
    check("Key Num");
    for (int n = 1; n <= kLevels; ++n)
        check(Level(n));
    faults.Check(PrgName());
    codecs.BinNumToBuf(buf, rec, 2, dataSet.FieldByName("Key Num").AsInteger());
    auto level = [&](int n) {
        TField& f = dataSet.FieldByName(Level(n));
        return f.IsNull() ? int64_t{0} : f.AsLargeInt();
    };
    // Level n has six characters starting at rec + 2 + 6 * (n - 1), so level 2 begins at rec + 8.
    // With a marker, two characters of it precede four digits: combo meal 12 goes out as FC0012
    // and an empty slot as FF0000. A negative marker means that the six digits fill the slot
    // themselves.
    auto slot = [&](int n, int marker, int64_t value) {
        const int at = rec + 2 + 6 * (n - 1);
        if (marker < 0) {
            codecs.BcdNumToBuf(buf, at, 6, false, value);
            return;
        }
        codecs.BinNumToBuf(buf, at, 2, marker);
        codecs.BcdNumToBuf(buf, at + 2, 4, false, value);
    };
    const int type = dataSet.FieldByName("Key Type").AsInteger();
    for (int n = 1; n <= kLevels; ++n) {
        switch (type) {
        case Unused:
            slot(n, 0xFF, 0);
            break;
        case Dept:
            n == 1 ? slot(n, 0xFE, level(1)) : slot(n, 0xFF, 0);
            break;
        case Plu:
            level(n) != 0 ? slot(n, -1, level(n)) : slot(n, 0xFF, 0);
            break;
        case ComboPlu:
            // Level 1 keeps its FC even when it is zero, because receiving takes the kind of the
            // whole key from the first slot.
            n == 1 || level(n) != 0 ? slot(n, 0xFC, level(n)) : slot(n, 0xFF, 0);
            break;
        default:
            // The key number is already written at this point; the level slots keep what the
            // buffer held.
            return; // an unknown type leaves the record as it is
        }
    }
}

namespace {
// What a key's levels hold by its kind: an unused key writes none of them,
// a department key its code (the two digits that come back), a PLU key six
// digits a level, a combo-meal key four behind their mark.
const TKindLimits& Sharp3300DirectKeyKinds() {
    // The layouts serve as limits and not for encoding: they allow 99 for a department, 999999 for
    // a PLU and 9999 for a combo meal. They are static because the kinds table keeps pointers to
    // them.
    constexpr int levels = tEcrPrgSharp3300DirectKey::kLevels;
    static const TRecordLayout position("Direct Key", {Bin(0, 2, "Key Num")});
    static const TRecordLayout department("Direct Key", {Bcd(0, 2, "Level1")});
    static const TRecordLayout plus("Direct Key", {Bcd(0, 6, "Level#").Repeat(levels)});
    static const TRecordLayout combos("Direct Key", {Bcd(0, 4, "Level#").Repeat(levels)});
    static const TKindLimits kinds("Key Type", &position,
                                   {{tEcrPrgSharp3300DirectKey::Unused, nullptr},
                                    {tEcrPrgSharp3300DirectKey::Dept, &department},
                                    {tEcrPrgSharp3300DirectKey::Plu, &plus},
                                    {tEcrPrgSharp3300DirectKey::ComboPlu, &combos}});
    return kinds;
}
} // namespace

// Without a row the key's kind is unknown, so the widest limit of the kinds applies: Level1 may
// have the six digits of a PLU.
TFieldLimits tEcrPrgSharp3300DirectKey::FieldLimits(const std::string& fieldName) const {
    // The screen chooses the send that carries the key: the register has 18.
    if (SameText(fieldName, "Screen Num"))
        return TFieldLimits::Number(1, kScreens);
    return Sharp3300DirectKeyKinds().Widest(fieldName);
}

// The row's "Key Type" narrows the limit. A Level1 of 1234 is accepted for a PLU or a combo meal
// and refused for a department. BufFromRec checks against this before it writes.
TFieldLimits tEcrPrgSharp3300DirectKey::RowFieldLimits(const std::string& fieldName,
                                                       const TDataSet& row) const {
    if (SameText(fieldName, "Screen Num"))
        return FieldLimits(fieldName);
    return Sharp3300DirectKeyKinds().ForRow(fieldName, row);
}

void tEcrPrgSharp3300DirectKey::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    off += PrgRecSize();
    const int keyNum = static_cast<int>(BinNumFromBuf(buf, rec, 2));
    dataSet.FieldByName("Key Num").SetAsInteger(keyNum);
    // The record names no screen, so the screen is counted: it starts at 0 with the first record
    // of the first data block and goes up at each key 1. Records must therefore arrive in order.
    if (BlkCnt == GetFirstBlkNo() && index == 0)
        rxScreen_ = 0;
    if (keyNum == 1)
        ++rxScreen_;
    dataSet.FieldByName("Screen Num").SetAsInteger(rxScreen_);
    dataSet.FieldByName("Screen").SetAsString(Sharp3300ScreenName(rxScreen_));
    // The first slot's marker decides how all levels are read. A PLU cannot be mistaken for a
    // marker, because its first two characters are decimal digits and so at most 0x99.
    const int marker = static_cast<int>(BinNumFromBuf(buf, rec + 2, 2));
    int type = Plu;
    for (int n = 1; n <= kLevels; ++n) {
        const int at = rec + 2 + 6 * (n - 1);
        int64_t value = 0;
        switch (marker) {
        case 0xFC:
            type = ComboPlu;
            value = BcdNumFromBuf(buf, at + 2, 4, false);
            break;
        case 0xFE:
            type = Dept;
            // Slot 1 starts at rec + 2 with the marker and four digits follow from rec + 4; the
            // department code is the last two of them, so FE0012 gives 12.
            value = n == 1 ? BcdNumFromBuf(buf, rec + 6, 2, false) : 0;
            break;
        case 0xFF:
            type = Unused;
            break;
        default:
            value = BcdNumFromBuf(buf, at, 6, false);
            if (value > 999999)
                value = 0; // an empty slot (FF0000)
        }
        dataSet.FieldByName(Level(n)).SetAsLargeInt(value);
    }
    dataSet.FieldByName("Key Type").SetAsInteger(type);
}

// ---- keyboard --------------------------------------------------------------

namespace {
// A key travels as two records of 10 characters, five fields of 2 here and 2 + 4 + 4 in the second
// half. Both halves have to stay the same length, as the transfer steps by one record size.
const TRecordLayout& KeyFirstHalf() {
    static const TRecordLayout layout("Keyboard",
                                      {Bin(0, 2, "X Pos"), Bin(2, 2, "Y Pos"), Bin(4, 2, "Height"),
                                       Bin(6, 2, "Width"), Bin(8, 2, "Disp Height")});
    return layout;
}
const TRecordLayout& KeySecondHalf() {
    static const TRecordLayout layout(
        "Keyboard", {Bin(0, 2, "Disp Width"), Bin(2, 4, "Soft Key Num"), Bin(6, 4, "Attribute Num")});
    return layout;
}
} // namespace

// Finds how many cells the shown key covers by whole-number division: a cell of 10 by 20 shown as
// 20 by 40 gives 2 and 2, which is type 3. A ratio not in the table counts as a plain key, type 0.
int Sharp3300ButtonType(int height, int width, int dispHeight, int dispWidth) {
    if (dispHeight == 255 && dispWidth == 255)
        return -1;
    // Keeps the divisions below from dividing by zero.
    if (height == 0 || width == 0)
        return 0;
    struct Ratio {
        int h, w, type;
    };
    static constexpr Ratio ratios[] = {{1, 1, 0}, {1, 2, 1}, {2, 1, 2}, {2, 2, 3}, {1, 3, 4}};
    for (const Ratio& r : ratios)
        if (dispHeight / height == r.h && dispWidth / width == r.w)
            return r.type;
    return 0;
}

const TRecordLayout* tEcrPrgSharp3300Keyboard::HandCodedFields() const {
    static const TRecordLayout key = TRecordLayout::Joined("Keyboard", {&KeyFirstHalf(), &KeySecondHalf()});
    return &key;
}

// Starts the chain: the flag is raised here, and the attribute table, sent next, looks at it
// before naming its own successor. The flag is not lowered here.
TClassRef tEcrPrgSharp3300Keyboard::GetNextSendClass() const {
    if (tEcrSharp3300* model = Sharp3300Owner(*this))
        model->SendChainActive = true;
    return FindStreamableClass("tEcrPrgSharp3300AttributeTbl");
}

TTableDef tEcrPrgSharp3300Keyboard::TableDefinition() const {
    return {{},
            {{"Screen", pxLongInt},        {"Key Num", pxLongInt},       {"Soft Key Num", pxLongInt},
             {"X Pos", pxLongInt},         {"Y Pos", pxLongInt},         {"Height", pxLongInt},
             {"Width", pxLongInt},         {"Disp Height", pxLongInt},   {"Disp Width", pxLongInt},
             {"Attribute Num", pxLongInt}, {"BtnType", pxLongInt},       {"Title", pxAlpha, 50},
             {"Color", pxLongInt},         {"FontName", pxAlpha, 50},    {"FontColor", pxLongInt},
             {"FontSize", pxLongInt},      {"FontBold", pxLogical},      {"FontItalic", pxLogical},
             {"FontUnderline", pxLogical}, {"FontStrikeOut", pxLogical}, {"Picture", pxBinary, 1}},
            {PrimaryIndex(2)}};
}

// BufFromTbl raises phase_ before the call, so an odd value means the first half of the current
// row and an even one the second.
void tEcrPrgSharp3300Keyboard::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    const TRecordLayout& half = phase_ % 2 != 0 ? KeyFirstHalf() : KeySecondHalf();
    half.Encode(buf, off, dataSet, LayoutContext());
    off += PrgRecSize();
}

void tEcrPrgSharp3300Keyboard::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo == 0) {
        blkLen = WriteHeaderBlock(buf);
        phase_ = 0;
        blkNo = 1;
        return;
    }
    if (blkNo == 1)
        dataSet.First();
    if (dataSet.Eof()) {
        blkLen = 0;
        return;
    }
    int off = 8 + ExtraBytes();
    const int perBlock = std::min(kDataArea / PrgRecSize(), MaxRecsInBlk());
    try {
        int k = 0;
        while (k < perBlock && !dataSet.Eof()) {
            ++phase_;
            EncodeSendRecord(buf, dataSet, k, off);
            ++k;
            // The row is left after its second half. A full block of 99 halves ends in the middle
            // of a key, so phase_ and the cursor must survive until the next call.
            if (phase_ % 2 == 0)
                dataSet.Next();
        }
        ++blkNo;
        // 495 bytes are 99 halves of 5 bytes each. The first data block has address 0, the second
        // 495; the fixed step supposes that the blocks before were full.
        BinNumToBuf(buf, 0, 4, 495 * (blkNo - 2));
        BinNumToBuf(buf, 4, 4, 5 * k);
        BinNumToBuf(buf, 8, 2, dataSet.Eof() ? 1 : 0);
    } catch (const std::exception& e) {
        RefuseSend(&dataSet, e);
        blkLen = 0;
        return;
    }
    blkLen = off;
}

void tEcrPrgSharp3300Keyboard::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadReceivedHeader(buf, BlkLen);
        phase_ = 0;
        rxScreen_ = 1;
        rxKey_ = 1;
        return;
    }
    // A header may turn up again between data blocks. It is read, but phase_ and the counters
    // stay, so a key cut in two by the block boundary still goes on.
    if (BlkLen > 2 && buf[2] == '/') {
        ReadReceivedHeader(buf, BlkLen);
        return;
    }
    const int n = RecsInThisBlock(BlkLen - GetBlkAdnlBytes(), PrgRecSize(), MaxRecsInBlk());
    for (int m = 0; m < n; ++m) {
        ++phase_;
        // The row is opened with the first half and posted with the second. If a block ends
        // between them, the row stays open for the next block to complete.
        if (phase_ % 2 != 0)
            dataSet.Append();
        int off = kRamDataReceived + m * PrgRecSize();
        BufToRec(dataSet, buf, m, off);
        if (phase_ % 2 == 0)
            dataSet.Post();
    }
}

void tEcrPrgSharp3300Keyboard::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    if (phase_ % 2 != 0) {
        dataSet.FieldByName("Screen").SetAsInteger(rxScreen_);
        dataSet.FieldByName("Key Num").SetAsInteger(rxKey_);
        KeyFirstHalf().Decode(buf, off, dataSet, LayoutContext());
        ++rxKey_;
        // X and Y of 255 close a screen. The entry is kept as a row of the screen it ends, with
        // kScreenEnd as its key number, and counting goes on with key 1 of the next screen.
        if (dataSet.FieldByName("X Pos").AsInteger() == 255 &&
            dataSet.FieldByName("Y Pos").AsInteger() == 255) {
            dataSet.FieldByName("Key Num").SetAsInteger(kScreenEnd);
            ++rxScreen_;
            rxKey_ = 1;
        }
    } else {
        KeySecondHalf().Decode(buf, off, dataSet, LayoutContext());
        // Needs both halves: height, width and shown height are already in the open row from the
        // first, and the shown width was decoded just above.
        auto v = [&](const char* name) { return dataSet.FieldByName(name).AsInteger(); };
        dataSet.FieldByName("BtnType").SetAsInteger(
            Sharp3300ButtonType(v("Height"), v("Width"), v("Disp Height"), v("Disp Width")));
        // The record has no fields for a key's look, so a received key gets these fixed values.
        dataSet.FieldByName("Color").SetAsInteger(kButtonFace);
        dataSet.FieldByName("FontName").SetAsString("Terminal");
        dataSet.FieldByName("FontSize").SetAsInteger(9);
    }
    off += PrgRecSize();
}

const std::array<uint32_t, 16>& Sharp3300KeyPalette() {
    static const std::array<uint32_t, 16> colors = {
        0x000000, 0x0000BB, 0x00BB00, 0x00BBBB, 0xBB0000, 0xBB00BB, 0xBB7700, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    return colors;
}

// White lettering for the colour numbers listed, black for the rest, including numbers outside the
// palette.
uint32_t Sharp3300KeyCaptionColor(int n) {
    switch (n) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
        return 0xFFFFFF;
    default:
        return 0x000000;
    }
}

// Compares by the summed differences of the three colour parts and ignores the bits above them. A
// palette colour finds itself with distance 0. 0x0000DD is 34 away from both entry 1 (0x0000BB)
// and entry 9 (0x0000FF), and the result is 9.
int Sharp3300NearestKeyColor(uint32_t rgb) {
    auto part = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    int best = 0;
    int bestDistance = 1 << 30;
    const auto& palette = Sharp3300KeyPalette();
    for (int i = 0; i < 16; ++i) {
        int d = 0;
        for (int shift : {16, 8, 0})
            d += std::abs(part(rgb, shift) - part(palette[static_cast<size_t>(i)], shift));
        if (d <= bestDistance) { // a tie goes to the higher index
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// ---- function keys ---------------------------------------------------------

namespace {

// A run of key numbers, both ends included, whose keys have the same kind and the same number of
// option characters.
struct TFuncKeyRange {
    int first, last, length;
    TSharp3300FuncKeyKind kind;
};
using K = TSharp3300FuncKeyKind;
// The runs cover 1 to 61 without gaps, and their order is that of the option stream. The lengths
// add up to 3054 characters: key 10 starts at 9 * 136 = 1224, key 19 at 1224 + 9 * 132 = 2412. A
// changed length moves the keys behind it.
constexpr TFuncKeyRange kFuncKeyRanges[] = {
    {1, 9, 136, K::Percent},
    {10, 18, 132, K::Discount},
    {19, 22, 8, K::Conversion},
    {23, 24, 2, K::None},
    {25, 29, 2, K::RaPo},
    {30, 31, 26, K::CashTender},
    {32, 43, 26, K::Tender},
    {44, 44, 26, K::EmplChg},
    {45, 46, 26, K::Service},
    {47, 49, 26, K::EatIn},
    {50, 50, 10, K::CashInDrawer},
    {51, 54, 8, K::CheckCashingHalo},
    {55, 58, 2, K::CheckCashingCat},
    {59, 59, 8, K::CheckChangeHalo},
    {60, 60, 8, K::Tip},
    {61, 61, 10, K::Gratuity},
};

} // namespace

int Sharp3300FuncKeyLength(int keyNumber) {
    const TFuncKeyRange* r = FindFuncKeyRun(kFuncKeyRanges, keyNumber);
    return r ? r->length : 0;
}

// None is the answer both for keys 23 and 24 and for numbers outside the runs; the length tells
// them apart, 2 against 0.
TSharp3300FuncKeyKind Sharp3300FuncKeyKind(int keyNumber) {
    const TFuncKeyRange* r = FindFuncKeyRun(kFuncKeyRanges, keyNumber);
    return r ? r->kind : K::None;
}

// Keys 23 and 24 have option characters but no title, so they give an empty string like any number
// outside 1 to 61. Numbering starts again in each group: 10 is "(-)1", 36 is "Charge1".
std::string Sharp3300FuncKeyTitle(int n) {
    auto numbered = [](const char* word, int i) { return word + std::to_string(i); };
    if (n >= 1 && n <= 9)
        return numbered("%", n);
    if (n >= 10 && n <= 18)
        return numbered("(-)", n - 9);
    if (n >= 19 && n <= 22)
        return numbered("Conversion ", n - 18);
    static const char* const singles[] = {"Manual Tax", "RA 1", "RA 2", "PO 1", "PO 2", "Cash1", "Cash2"};
    if (n >= 25 && n <= 31)
        return singles[n - 25];
    if (n >= 32 && n <= 35)
        return numbered("Check", n - 31);
    if (n >= 36 && n <= 43)
        return numbered("Charge", n - 35);
    static const char* const rest[] = {
        "Employee Charge", "Service", "Final", "Eat In 1", "Eat In 2", "Eat In 3", "Cash In Drawer Halo"};
    if (n >= 44 && n <= 50)
        return rest[n - 44];
    if (n >= 51 && n <= 54)
        return "Check Cashing " + std::to_string(n - 50) + " Halo";
    if (n >= 55 && n <= 58)
        return "Check Cashing " + std::to_string(n - 54) + " CAT";
    if (n == 59)
        return "Check Change Halo";
    if (n == 60)
        return "Tip";
    if (n == 61)
        return "Gratuity %";
    return {};
}

TTableDef tEcrPrgSharp3300FuncKeys::TableDefinition() const {
    return SharpFuncKeysTable(kSharp3300FuncKeyOptionsSize);
}

void tEcrPrgSharp3300FuncKeys::InitTable(TTable& table) {
    InitSharpFuncKeyRows(table, kSharp3300FuncKeyCount, kSharp3300FuncKeyOptionsSize);
}

// Sends one option character per call; send_, kept by SendFuncKeyBlock, says which key and which
// character of it is due.
void tEcrPrgSharp3300FuncKeys::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    buf[static_cast<size_t>(off)] = SharpFuncKeyOptionChar(dataSet, send_.charIndex, send_.key);
    ++off;
}

void tEcrPrgSharp3300FuncKeys::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    send_.prefix = 8 + ExtraBytes();
    const auto header = [this](tEcrBuf& b) { return WriteHeaderBlock(b); };
    if (!SendFuncKeyBlock(send_, *this, header, buf, blkNo, blkLen, dataSet))
        AbortSend();
}

// Gathers the blocks in work_ and cuts them into rows once the whole stream is there, because a
// key's options may run across a block boundary.
void tEcrPrgSharp3300FuncKeys::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadReceivedHeader(buf, BlkLen);
        work_.assign(kEcrBufSize, '\0');
        received_ = 0;
        cut_ = false;
        return;
    }
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo() || cut_)
        return;
    if (work_.size() != static_cast<size_t>(kEcrBufSize))
        work_.assign(kEcrBufSize, '\0');
    // The block number gives the place, so a block received twice lands on the same characters.
    // The expected share is a full block, less for the one that reaches the stream's end, and 0
    // beyond it; any other length stops the transfer before it is copied.
    const int at = (BlkCnt - GetFirstBlkNo()) * kBlockChars;
    const int chars = BlkLen - GetBlkAdnlBytes() - kReceivedOverhead - ExtraBytes();
    const int share = std::clamp(kStreamChars - at, 0, kBlockChars);
    if (chars != share)
        throw EPrgTransferError(
            "Function Keys: data block " + std::to_string(BlkCnt - 1) + " carries " + std::to_string(chars) +
            " option characters where the register's stream has " + std::to_string(share));
    std::copy_n(buf.begin() + kRamDataReceived, chars, work_.begin() + at);
    // The furthest end reached and not a sum, so a repeated block does not count twice.
    received_ = std::max(received_, at + chars);
    // Keys are cut only from data that has arrived.
    if (received_ < kStreamChars)
        return;
    int pos = 0;
    for (int n = 1; n <= kSharp3300FuncKeyCount; ++n) {
        ProcessMessages();
        // The length from the run table moves pos on, so key 2 is cut at 136 and key 3 at 272.
        const int length = Sharp3300FuncKeyLength(n);
        dataSet.Append();
        SetSharpFuncKeyRow(dataSet, n, work_, pos, length, kSharp3300FuncKeyOptionsSize, '\0');
        pos += length;
        dataSet.Post();
    }
    // Later blocks of this receive are ignored from here on, and CheckReceived knows that the rows
    // were written.
    cut_ = true;
    work_.clear();
    work_.shrink_to_fit();
}

void tEcrPrgSharp3300FuncKeys::CheckReceived(TDataSet&) {
    // Reads the flag and clears it in one step, so that one complete receive cannot vouch for the
    // next. The message gives the characters that did arrive.
    if (!std::exchange(cut_, false))
        throw EPrgTransferError("Function Keys: " + std::to_string(received_) + " of " +
                                std::to_string(kStreamChars) + " option characters arrived");
}

// ---- registration ----------------------------------------------------------

void RegisterSharp3300Keys() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp3300AttributeTbl, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300DirectKey, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300Keyboard, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300FuncKeys, tEcrPrgSharp3300>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
