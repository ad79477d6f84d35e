/*
 * Turns four tables of key assignments into the register's byte streams and back. A stream record
 * here is only one or two characters, so a table row spreads over several records. On a send,
 * BufFromRec works out from the block number and record index which row, and which part of it, is
 * due. On a receive the parts gather in a member (work_, high_ or firstHalf_) that carries over
 * from block to block, so blocks must arrive in order and without gaps. The stream tables replace
 * their rows at the first complete one, while the keyboard updates its rows by number.
 */
#include "models/sharp550/Sharp550Keys.h"

#include "core/framework/Ecr.h"
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "core/framework/sharp/SharpKeyLooks.h"
#include "models/sharp550/Sharp550Families.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <cstdio>
#include <cstdlib>

namespace ecr {

namespace {

// Gives "Key 7" for 7. The auto key's table definition and its decoding both build their column
// names here, so the two stay in step.
std::string NumberedKey(const char* word, int n) {
    return std::string(word) + " " + std::to_string(n);
}

// The data set emptied: the table file when it is one, else row by row.
void EmptyRows(TDataSet& dataSet) {
    if (auto* table = dynamic_cast<TTable*>(&dataSet)) {
        table->EmptyTable();
        return;
    }
    // Going back to the first row after each deletion makes the loop independent of where Delete
    // leaves the cursor.
    for (dataSet.First(); !dataSet.IsEmpty(); dataSet.First())
        dataSet.Delete();
}

// False when no row holds the value; the keyboard's receive uses that to choose between editing
// and appending.
bool LocateKey(TDataSet& dataSet, const char* field, int value) {
    return dataSet.Locate(field, {TVariant(value)});
}

// Four upper-case hexadecimal digits of a key code; a wider code keeps its first four.
std::string KeyCodeHex(std::int64_t code) {
    // A negative code becomes "0000" and 255 becomes "00FF", so the high byte is at characters 0
    // and 1 and the low byte at 2 and 3.
    char text[24];
    std::snprintf(text, sizeof text, "%04llX", static_cast<unsigned long long>(code < 0 ? 0 : code));
    return std::string(text).substr(0, 4);
}

} // namespace

// ---- stream tables ------------------------------------------------------------------------

void tEcrPrgSharp550StreamTable::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    // The record's place in the whole stream, from 0. With rows of 100 characters, p = 230 is
    // character 30 of the third row. The row is encoded at its first character and again at the
    // start of a block, which may fall in the middle of a row; the data set must stand on that row
    // then.
    const int p = MaxRecsInBlk() * (SendBlockNo() - 1) + index;
    if (p % RowImageSize() == 0 || index == 0)
        EncodeRow(dataSet);
    buf[static_cast<std::size_t>(off)] = work_[static_cast<std::size_t>(p % RowImageSize())];
    off += PrgRecSize();
}

void tEcrPrgSharp550StreamTable::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // The first data block is block 2, so its record 0 has p = 0.
    const int p = MaxRecsInBlk() * (BlkCnt - 2) + index;
    const int size = RowImageSize();
    work_[static_cast<std::size_t>(p % size)] = buf[static_cast<std::size_t>(off)];
    off += PrgRecSize();
    if ((p + 1) % size != 0) {
        dataSet.Cancel(); // the row is not complete yet: nothing of it stays
        return;
    }
    // True for one record of the stream only. The pending row is cancelled before the table is
    // emptied, and a fresh row is appended for the decoding below.
    if (p + 1 == size) {
        // The first complete row replaces whatever the table held.
        dataSet.Cancel();
        EmptyRows(dataSet);
        dataSet.Append();
    }
    // The row image carries no key, so it is derived from the position: with rows of four
    // characters, p = 7 completes row (7 + 1) / 4 = 2.
    dataSet.FieldByName(KeyField()).SetAsInteger((p + 1) / size);
    DecodeRow(dataSet);
}

// ---- auto keys ------------------------------------------------------------------------------

TTableDef tEcrPrgSharp550AutoKey::TableDefinition() const {
    TTableDef def;
    def.fields.push_back({"Number", pxLongInt});
    for (int k = 1; k <= kKeys; ++k)
        def.fields.push_back({NumberedKey("Key", k), pxLongInt});
    def.indexes.push_back(PrimaryIndex(1));
    return def;
}

// The repeat covers the columns "Key 1" to "Key 25", four characters apart, so "Key 3" takes
// characters 8 to 11. DecodeRow works out the same offsets by hand, so a change of width has to be
// made in both.
const TRecordLayout* tEcrPrgSharp550AutoKey::HandCodedFields() const {
    static const TRecordLayout keys("Auto Key", {layout::Bcd(0, 4, "Key #").Repeat(kKeys)});
    return &keys;
}

void tEcrPrgSharp550AutoKey::EncodeRow(TDataSet& dataSet) {
    HandCodedFields()->Encode(work_, 0, dataSet, LayoutContext());
}

void tEcrPrgSharp550AutoKey::DecodeRow(TDataSet& dataSet) {
    for (int k = 1; k <= kKeys; ++k)
        dataSet.FieldByName(NumberedKey("Key", k)).SetAsLargeInt(BcdNumFromBuf(work_, 4 * (k - 1), 4, false));
}

// ---- direct keys ----------------------------------------------------------------------------

TTableDef tEcrPrgSharp550DirectKey::TableDefinition() const {
    return {{},
            {{"Key Number", pxLongInt}, {"Code", pxLongInt}, {"Is PLU", pxLogical}, {"Inhibit", pxLogical}},
            {PrimaryIndex(1)}};
}

namespace {
// What a direct key's kind writes of its code: four digits for a PLU, two for a
// department (after "FE"), nothing for an inhibited key.
const TRecordLayout& DirectKeyPlu() {
    static const TRecordLayout layout("Direct Key", {layout::Bcd(0, 4, "Code")});
    return layout;
}
const TRecordLayout& DirectKeyDept() {
    static const TRecordLayout layout("Direct Key", {layout::Bcd(2, 2, "Code")});
    return layout;
}
// A missing column or a null counts as false, so a row that is not filled in yet can be asked too.
bool FlagOf(const TDataSet& row, const char* name) {
    const TField* f = row.FindField(name);
    return f && !f->IsNull() && f->AsBoolean();
}
} // namespace

// Without a row the key's kind is unknown, so the limits of the PLU form and the department form
// are combined.
TFieldLimits tEcrPrgSharp550DirectKey::FieldLimits(const std::string& fieldName) const {
    return EitherLimits(LayoutFieldLimits(DirectKeyPlu(), fieldName),
                        LayoutFieldLimits(DirectKeyDept(), fieldName));
}

TFieldLimits tEcrPrgSharp550DirectKey::RowFieldLimits(const std::string& fieldName,
                                                      const TDataSet& row) const {
    // A closed data set has no row to read the kind from.
    if (!row.Active())
        return FieldLimits(fieldName);
    // The send's order: a PLU flag wins over the inhibit flag.
    if (FlagOf(row, "Is PLU"))
        return LayoutFieldLimits(DirectKeyPlu(), fieldName);
    // An inhibited key sends the fixed text "FF00" and nothing of its code, so no limits apply to
    // it.
    if (FlagOf(row, "Inhibit"))
        return {};
    return LayoutFieldLimits(DirectKeyDept(), fieldName);
}

// Each branch fills all four characters, because work_ still holds the image of the row before.
// PLU 123 becomes "0123" and department 12 becomes "FE12".
void tEcrPrgSharp550DirectKey::EncodeRow(TDataSet& dataSet) {
    if (dataSet.FieldByName("Is PLU").AsBoolean()) {
        DirectKeyPlu().Encode(work_, 0, dataSet, LayoutContext());
    } else if (dataSet.FieldByName("Inhibit").AsBoolean()) {
        PutChars(work_, 0, "FF00");
    } else {
        PutChars(work_, 0, "FE");
        DirectKeyDept().Encode(work_, 0, dataSet, LayoutContext());
    }
}

// A PLU code consists of decimal digits, so a leading "F" marks another kind. "FE12" gives code 12
// with both flags false, which is how the table shows a department. "F" followed by anything but
// "E" gives an inhibited key with code 0, and "0123" gives PLU 123.
void tEcrPrgSharp550DirectKey::DecodeRow(TDataSet& dataSet) {
    const bool department = work_[0] == 'F' && work_[1] == 'E';
    const bool inhibited = work_[0] == 'F' && !department;
    dataSet.FieldByName("Is PLU").SetAsBoolean(!department && !inhibited);
    dataSet.FieldByName("Inhibit").SetAsBoolean(inhibited);
    std::int64_t code = 0;
    if (department)
        code = BcdNumFromBuf(work_, 2, 2, false);
    else if (!inhibited)
        code = BcdNumFromBuf(work_, 0, 4, false);
    dataSet.FieldByName("Code").SetAsLargeInt(code);
}

// ---- free key layout ------------------------------------------------------------------------

TTableDef tEcrPrgSharp550FreeKeyLayout::TableDefinition() const {
    return {
        {}, {{"Pos Number", pxLongInt}, {"Key Number", pxLongInt}, {"hex", pxAlpha, 5}}, {PrimaryIndex(1)}};
}

void tEcrPrgSharp550FreeKeyLayout::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    // Two records share a position: p = 4 and p = 5 both belong to position 3, the high byte
    // first.
    const int p = MaxRecsInBlk() * (SendBlockNo() - 1) + index;
    LocateKey(dataSet, "Pos Number", p / 2 + 1);
    const std::string hex = KeyCodeHex(dataSet.FieldByName("Key Number").AsLargeInt());
    PutChars(buf, off, hex.substr(p % 2 == 0 ? 0 : 2, 2));
    off += PrgRecSize();
    // As the keyboard: the last position still needs its low byte.
    if (p % 2 == 0 && dataSet.RecNo() == dataSet.RecordCount())
        dataSet.Prior();
}

void tEcrPrgSharp550FreeKeyLayout::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int p = MaxRecsInBlk() * (BlkCnt - 2) + index;
    const std::string chars(buf.data() + off, 2);
    off += PrgRecSize();
    if (p % 2 == 0) {
        // Kept in a member because the low byte may come with the next block.
        high_ = chars;
        dataSet.FieldByName("Pos Number").SetAsInteger(0); // completed by the low byte
        return;
    }
    // Gives up the row pending for this record and goes to the place holder, which its position 0
    // sorts to the front.
    dataSet.Cancel();
    dataSet.First();
    dataSet.Edit();
    const std::string hex = high_ + chars;
    dataSet.FieldByName("hex").SetAsString("$" + hex);
    dataSet.FieldByName("Key Number")
        .SetAsLargeInt(static_cast<std::int64_t>(std::strtoll(hex.c_str(), nullptr, 16)));
    // The place holder is counted as well: after two finished rows the count is 3, so it becomes
    // position 3. That also frees position 0 for the next high byte.
    dataSet.FieldByName("Pos Number").SetAsInteger(dataSet.RecordCount());
}

// ---- keyboard ----------------------------------------------------------------------------------

TTableDef tEcrPrgSharp550Keyboard::TableDefinition() const {
    return SharpKeyLooksTable({{"Number", pxShort}, {"Code", pxLongInt}});
}

void tEcrPrgSharp550Keyboard::InitTable(TTable& table) {
    InitSharpFreeKeyRows(table, kKeys, kGrey, 8, 65535);
}

const TRecordLayout* tEcrPrgSharp550Keyboard::HandCodedFields() const {
    static const TRecordLayout code("Keyboard", {layout::Bin(0, 4, "Code")});
    return &code;
}

void tEcrPrgSharp550Keyboard::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    // Each record finds its key by position, so a failing key cannot be noted
    // as the send goes on: all of them are checked before anything is written.
    if (blkNo == 0) {
        // The encoded text is thrown away; the pass is made only for the exceptions it raises.
        tEcrBuf scratch{};
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            try {
                HandCodedFields()->Encode(scratch, 0, dataSet, LayoutContext());
            } catch (const std::exception& e) {
                NoteSendFailure(dataSet, e);
            }
        // The check has run to the end of the table, so the cursor goes back before the send
        // begins.
        dataSet.First();
        if (RefuseIfFailed()) {
            blkLen = 0;
            return;
        }
    }
    tEcrPrgSharp550::BufFromTbl(buf, blkNo, blkLen, dataSet);
}

void tEcrPrgSharp550Keyboard::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    // Records 0 and 1 belong to key 1, records 318 and 319 to key 160. The code is encoded whole
    // for both halves, and two of its four characters are copied.
    const int g = MaxRecsInBlk() * (SendBlockNo() - 1) + index;
    LocateKey(dataSet, "Number", g / 2 + 1);
    tEcrBuf code{};
    HandCodedFields()->Encode(code, 0, dataSet, LayoutContext());
    PutChars(buf, off, GetChars(code, g % 2 == 0 ? 0 : 2, 2));
    off += PrgRecSize();
    // The send moves on after every record: on the last key's first half step
    // back a row, so that the step lands on the last key again for its second.
    if (g % 2 == 0 && dataSet.RecNo() == dataSet.RecordCount())
        dataSet.Prior();
}

// The caller has the row in edit or append state, has KeyCounter at the key's number, and posts
// afterwards. "01A4" is read as hexadecimal and gives code 420.
void tEcrPrgSharp550Keyboard::DecodeKey(TDataSet& dataSet, const std::string& hex4) {
    dataSet.FieldByName("Number").SetAsInteger(KeyCounter);
    dataSet.FieldByName("Code").SetAsLargeInt(
        static_cast<std::int64_t>(std::strtoll(hex4.c_str(), nullptr, 16)));
    DefaultSharpKeyLooks(dataSet, kGrey);
}

void tEcrPrgSharp550Keyboard::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    Sending = false;
    if (BlkCnt == 1) {
        // Block 1 resets the pairing and the count. Without it a new receive would go on from the
        // number and half where the last one stopped.
        ReadFileHeader(buf);
        KeyCounter = 1;
        secondHalf_ = false;
        return;
    }
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    // A block may be partly filled, so the count comes from its length less the characters that
    // are not data.
    const int n = RecsInThisBlock(BlkLen - kBlkAdnlBytes, PrgRecSize(), MaxRecsInBlk());
    for (int t = 0; t < n; ++t) {
        // The records start at character 10 of the block.
        const std::string chars(buf.data() + 10 + t * PrgRecSize(), 2);
        if (!secondHalf_) {
            firstHalf_ = chars;
            secondHalf_ = true;
            continue;
        }
        // Editing an existing row leaves its look columns in place; the counter moves on only
        // after a complete pair.
        if (LocateKey(dataSet, "Number", KeyCounter))
            dataSet.Edit();
        else
            dataSet.Append();
        DecodeKey(dataSet, firstHalf_ + chars);
        dataSet.Post();
        secondHalf_ = false;
        ++KeyCounter;
    }
}

// BufToTbl looks for existing rows by number. In an emptied table it would append each key anew,
// with default looks.
void tEcrPrgSharp550Keyboard::WorkFileToTbl(TWorkFile& workFile) {
    WorkFileToTblKeepingRows(workFile);
}

// The auto and direct keys name tEcrPrgSharp550 as their parent here; the stream table between
// them is abstract and is not registered.
void RegisterSharp550Keys() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp550AutoKey, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550DirectKey, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550FreeKeyLayout, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550Keyboard, tEcrPrgSharp550>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
