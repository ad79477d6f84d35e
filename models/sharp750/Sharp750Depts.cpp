/*
 * Defines the tables and record images of the departments, direct keys, employees, printers and
 * servers, and registers their classes. For departments, employees and servers a record layout
 * ties character positions to columns by name, so a column renamed in the table must be renamed in
 * the layout too. Direct keys are coded by hand, because the meaning of their characters depends
 * on the kind of key. Department rows also carry time stamps that the register never sees:
 * receiving sets them, and the changes only program compares them with the last transfers to
 * choose the rows to send.
 */
#include "models/sharp750/Sharp750Depts.h"

#include "core/framework/Ecr.h"
#include "core/framework/PrgChanges.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "models/sharp750/Sharp750Families.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"

#include <algorithm>

namespace ecr {

using namespace ecr::layout;

namespace {

// Builds a table whose primary index is its first column, so the order of the fields matters: the
// key has to come first.
TTableDef Keyed(std::vector<TTableFieldDef> fields) {
    return {{}, std::move(fields), {PrimaryIndex(1)}};
}

} // namespace

// ---- departments -----------------------------------------------------------

tEcrPrgSharp750Dept::tEcrPrgSharp750Dept() {
    Opts[9] = 176; // the department file's receive code
    FieldWidth[kDescriptorWidth] = 32;
}

// NotSendAll keeps the whole table out of a send-all. The append class leaves that flag out of its
// own set, so the same rows travel there once, as an append.
tEcrPrgCapSet tEcrPrgSharp750Dept::PrgCapSet() const {
    return {EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll};
}

// The append and changes only classes inherit this definition together with the table name, so a
// change here affects all three. The last three columns have no place in the record layout.
TTableDef tEcrPrgSharp750Dept::TableDefinition() const {
    return Keyed({{"Dept Num", pxLongInt},
                  {"Descriptor", pxAlpha, 16},
                  {"Price", pxMoney},
                  {"Sign", pxLogical},
                  {"SIF", pxShort},
                  {"Tare Table Num", pxShort},
                  {"Scale Entry", pxShort},
                  {"Dept Type", pxShort},
                  {"Item VP", pxLogical},
                  {"Amt Entry Type", pxShort},
                  {"Enabled Item1", pxLogical},
                  {"Enabled Item2", pxLogical},
                  {"Enabled Item3", pxLogical},
                  {"Enabled Item4", pxLogical},
                  {"Enabled Item5", pxLogical},
                  {"Enabled Item6", pxLogical},
                  {"Enabled Item7", pxLogical},
                  {"Enabled Item8", pxLogical},
                  {"Enabled Item9", pxLogical},
                  {"Enabled Item Percent", pxLogical},
                  {"Modified Output", pxLogical},
                  {"CHIT Receipt", pxLogical},
                  {"Output KP Num 1", pxShort},
                  {"Output KP Num 2", pxShort},
                  {"CVM CTRL CHAR", pxLongInt},
                  {"HALO", pxLongInt},
                  {"LALO", pxLongInt},
                  {"Server Grp Num", pxLongInt},
                  {"Group", pxLongInt},
                  {"Taxable1", pxLogical},
                  {"Taxable2", pxLogical},
                  {"Taxable3", pxLogical},
                  {"Taxable4", pxLogical},
                  {"DtModified", pxTimestamp},
                  {"DtDeleted", pxTimestamp},
                  {"DtAdded", pxTimestamp}});
}

const TRecordLayout* tEcrPrgSharp750Dept::RecordLayout() const {
    // Offsets count characters, two to a byte, while bits are numbered within the byte. At offset
    // 2, an Amt Entry Type of 1, a Dept Type of 2 and Item VP set give 1 + 8 + 128 = 137, hex 89.
    // The # in a name is replaced by the running number, so the repeated flags fill Enabled Item1
    // to Enabled Item9. The descriptor refers to a width slot instead of a fixed length, which
    // lets this one static layout serve whatever width the register reports.
    static const TRecordLayout layout("Department", {
                                                        Bcd(0, 2, "Dept Num"),
                                                        Bits(2, 0, 2, "Amt Entry Type"),
                                                        Bits(2, 2, 2, "Dept Type"),
                                                        ZeroBits(2, 4, 3),
                                                        Flag(2, 7, "Item VP"),
                                                        Bits(4, 0, 4, "Tare Table Num"),
                                                        Bits(4, 4, 2, "Scale Entry"),
                                                        ZeroBits(4, 6, 2),
                                                        // items 1-8 in the byte at 6, item 9 in bit 0 at 8
                                                        Flag(6, 0, "Enabled Item#").Repeat(9),
                                                        Flag(8, 1, "Enabled Item Percent"),
                                                        ZeroBits(8, 2, 6),
                                                        Flag(10, 0, "Taxable#").Repeat(4),
                                                        ZeroBits(10, 4, 3),
                                                        Flag(10, 7, "Sign"),
                                                        Bcd(12, 2, "HALO"),
                                                        Bcd(14, 2, "LALO"),
                                                        Bcd(16, 2, "Server Grp Num"),
                                                        Bcd(18, 2, "Group"),
                                                        Bits(20, 0, 4, "Output KP Num 2"),
                                                        Bits(20, 4, 4, "Output KP Num 1"),
                                                        Flag(22, 0, "CHIT Receipt"),
                                                        Flag(22, 1, "Modified Output"),
                                                        ZeroBits(22, 2, 6),
                                                        Bin(24, 2, "CVM CTRL CHAR"),
                                                        Bcd(26, 6, "Price").Scaled(2),
                                                        Text(32, 0, "Descriptor").Width(kDescriptorWidth),
                                                    });
    return &layout;
}

// Works in whole minutes of the day, which drops the seconds without rounding. For 10:15:42 it
// gets 10 * 60 + 15 - 1 = 614, which is 10:14:00.
TDateTime DeptReceiveStamp(TDateTime now) {
    DateParts p = DecodeDateTime(now);
    int minutes = p.hour * 60 + p.minute - 1;
    TDateTime day = EncodeDate(p.year, p.month, p.day);
    // Only a time within the first minute after midnight gets here. 00:00:30 gives -1, which
    // becomes 1439, and the day steps back, so the stamp is 23:59 of the day before.
    if (minutes < 0) {
        minutes += 24 * 60;
        day -= 1;
    }
    return day + EncodeTime(minutes / 60, minutes % 60, 0, 0);
}

void tEcrPrgSharp750Dept::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // The layout's decoding runs first and moves off past the record; the stamps then go into
    // columns it does not fill.
    tEcrPrgSharp750::BufToRec(dataSet, buf, index, off);
    // Earlier than the receive itself, so that a Changes Only send right after
    // it finds nothing changed.
    const TDateTime stamp = DeptReceiveStamp(Now());
    dataSet.FieldByName("DtModified").SetAsDateTime(stamp);
    dataSet.FieldByName("DtAdded").SetAsDateTime(stamp);
    // Written explicitly so that a row decoded over an earlier one keeps no old deletion moment.
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
}

// Looks up the three department programs of the owning model by class name, once for each object.
// The flag is set before the owner is tested, so a first call without an owner leaves the pointers
// null for good.
void tEcrPrgSharp750DeptCO::FindPrograms() {
    if (looked_)
        return;
    looked_ = true;
    if (!Owner())
        return;
    dept_ = Owner()->FindPrgByClass("tEcrPrgSharp750Dept");
    co_ = Owner()->FindPrgByClass("tEcrPrgSharp750DeptCO");
    append_ = Owner()->FindPrgByClass("tEcrPrgSharp750DeptAppend");
}

// Uses the pointers as they are and does no lookup itself, being const; FindPrograms must have run
// first for the other programs' transfers to count.
TDateTime tEcrPrgSharp750DeptCO::ChangedSince() const {
    return ChangesOnlySince(LastSnt(), dept_, co_, append_);
}

// Called again and again for one send, with blkNo carrying the state between calls. Block 0 yields
// the header and sets blkNo just below the first data block; each later call packs the next
// changed rows. A blkLen of 0 tells the caller there is no block, either because the rows have run
// out or because the send was refused.
void tEcrPrgSharp750DeptCO::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    FindPrograms();
    if (blkNo == 0) {
        blkLen = WriteHeaderBlock(buf);
        blkNo = GetFirstBlkNo() - 1;
        return;
    }
    // Rewinds just before the first data block. Later calls must find the cursor where the
    // previous block left it, so nothing else may move it during a send.
    if (blkNo == GetFirstBlkNo() - 1)
        dataSet.First();
    if (dataSet.Eof()) {
        blkLen = 0;
        return;
    }
    const int recSize = PrgRecSize();
    // With the default 32 character descriptor a record is 64 characters, so 992 / 64 gives 15
    // records, less if MaxRecsInBlk is smaller. The zero test avoids a division by zero.
    int cap = recSize > 0 ? 992 / recSize : 0;
    cap = std::min(cap, MaxRecsInBlk());
    // A block always makes progress, even for a record longer than a block.
    cap = std::max(cap, 1);
    const TDateTime since = ChangedSince();
    // The first 8 characters are the block's own head, filled in after the rows because the count
    // is not known until then.
    int length = 8;
    try {
        int count = 0;
        while (!dataSet.Eof() && count < cap) {
            // The comparison is strict. After a receive at 10:15:42 the rows are stamped 10:14:00
            // and stay behind, while a row stamped 10:20 is sent.
            if (dataSet.FieldByName("DtModified").AsDateTime() > since) {
                // The place follows from the number of rows packed, not rows read, so skipped rows
                // leave no gap. With 64 character records the second one sent starts at 8 + 64 =
                // 72.
                int off = length + recSize * count;
                EncodeSendRecord(buf, dataSet, count, off);
                ++count;
            }
            dataSet.Next();
        }
        // The helper is given the same test as the loop, so it judges just the rows this send
        // would include. When it answers true the block is dropped, and blkNo is left as it was.
        if (RefuseRestOfSend(dataSet, [since](TDataSet& ds) {
                return ds.FieldByName("DtModified").AsDateTime() > since;
            })) {
            blkLen = 0;
            return;
        }
        ++blkNo;
        length += recSize * count;
        BinNumToBuf(buf, 0, 4, 0);
        BinNumToBuf(buf, 4, 2, count);
        // The last-block mark depends on the cursor, not on whether changed rows remain. If a
        // block fills up and just unchanged rows follow, it is marked 0, and the next call scans
        // to the end and returns a closing block with a count of 0 and a length of 8.
        BinNumToBuf(buf, 6, 2, dataSet.Eof() ? 1 : 0);
    } catch (const std::exception& e) {
        // A row that cannot be encoded stops the whole send: the block is given up, including the
        // rows already packed into it.
        RefuseSend(&dataSet, e);
        blkLen = 0;
        return;
    }
    blkLen = length;
}

// ---- direct keys -----------------------------------------------------------

namespace {

constexpr int kKeyLevels = 5;
constexpr int kDeptMark = 0xFE;
constexpr int kUnusedMark = 0xFF;
// The largest value six decimal digits can hold, used when reading to tell a PLU code from a level
// that holds none.
constexpr int64_t kMaxPluCode = 999999;

std::string LevelField(int k) {
    return "Level" + std::to_string(k);
}

} // namespace

TTableDef tEcrPrgSharp750DirectKey::TableDefinition() const {
    // Number and Key Type are not in the record. On receive the first is worked out from the
    // record's position and the second from the mark of level 1.
    return Keyed({{"Number", pxLongInt},
                  {"Key Pos", pxLongInt},
                  {"Key Type", pxShort},
                  {"Level1", pxLongInt},
                  {"Level2", pxLongInt},
                  {"Level3", pxLongInt},
                  {"Level4", pxLongInt},
                  {"Level5", pxLongInt}});
}

// The record's shape follows the key's kind, so it is coded here rather than
// as one fixed layout: each level is six characters from 2, either six BCD
// digits of a PLU code or a mark and four BCD digits.
void tEcrPrgSharp750DirectKey::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    const int rec = off;
    // Every character starts as zero, so a key of an unknown kind still gives a full record of 32
    // characters: 2 for the position and 5 levels of 6.
    PutChars(buf, rec, std::string(kRecSize, '0'));
    BinNumToBuf(buf, rec, 2, dataSet.FieldByName("Key Pos").AsLargeInt());
    auto level = [&](int k) { return dataSet.FieldByName(LevelField(k)).AsLargeInt(); };
    // Writes one level as a two character mark and four digits. Level 3, for example, starts at 2
    // + 6 * 2 = 14 from the start of the record.
    auto marked = [&](int k, int mark, int64_t value) {
        const int at = rec + 2 + 6 * (k - 1);
        BinNumToBuf(buf, at, 2, mark);
        BcdNumToBuf(buf, at + 2, 4, false, value);
    };
    switch (dataSet.FieldByName("Key Type").AsInteger()) {
    case 0:
        for (int k = 1; k <= kKeyLevels; ++k)
            marked(k, kUnusedMark, level(k));
        break;
    case 1:
        // Department 12 becomes FE0012. The later levels go out behind the unused mark.
        marked(1, kDeptMark, level(1));
        for (int k = 2; k <= kKeyLevels; ++k)
            marked(k, kUnusedMark, level(k));
        break;
    case 2:
        for (int k = 1; k <= kKeyLevels; ++k) {
            // An empty level cannot be sent as 000000, which would read as a code, so it goes out
            // as FF0000.
            if (level(k) != 0)
                BcdNumToBuf(buf, rec + 2 + 6 * (k - 1), 6, false, level(k));
            else
                marked(k, kUnusedMark, 0);
        }
        break;
    default:
        break; // only the key position
    }
    off = rec + kRecSize;
}

namespace {
// What a key's levels hold by its kind: an unused key's five levels and a
// department key's later ones four digits behind their mark, a department
// code the two digits that come back, a PLU code six digits.
const TKindLimits& Sharp750DirectKeyKinds() {
    // These layouts serve as a source of field widths and do not encode anything, so their offsets
    // need not match the real record. The position layout covers the column that is the same for
    // all kinds.
    static const TRecordLayout position("Direct Key", {Bin(0, 2, "Key Pos")});
    static const TRecordLayout unused("Direct Key", {Bcd(0, 4, "Level#").Repeat(kKeyLevels)});
    static const TRecordLayout department(
        "Direct Key", {Bcd(0, 2, "Level1"), Bcd(0, 4, "Level#").Repeat(kKeyLevels - 1, 0, 2)});
    static const TRecordLayout plus("Direct Key", {Bcd(0, 6, "Level#").Repeat(kKeyLevels)});
    // The numbers 0, 1 and 2 are the Key Type values that BufFromRec switches on and BufToRec
    // stores; a new kind has to be added in all three places.
    static const TKindLimits kinds("Key Type", &position, {{0, &unused}, {1, &department}, {2, &plus}});
    return kinds;
}
} // namespace

// Without a row, Level1 gets the six digits of a PLU code, the widest of the three kinds.
TFieldLimits tEcrPrgSharp750DirectKey::FieldLimits(const std::string& fieldName) const {
    return Sharp750DirectKeyKinds().Widest(fieldName);
}

TFieldLimits tEcrPrgSharp750DirectKey::RowFieldLimits(const std::string& fieldName,
                                                      const TDataSet& row) const {
    // Here the row's own Key Type decides, so Level1 of a department key is held to two digits, at
    // most 99.
    return Sharp750DirectKeyKinds().ForRow(fieldName, row);
}

void tEcrPrgSharp750DirectKey::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    // Numbers the keys by their place in the transfer: data blocks start at 2 and index at 0. With
    // 31 records to a block, index 2 of block 3 gets 31 * 1 + 2 + 1 = 34. This holds as long as
    // each block before the last is full.
    dataSet.FieldByName("Number").SetAsInteger(MaxRecsInBlk() * (BlkCnt - 2) + index + 1);
    dataSet.FieldByName("Key Pos").SetAsLargeInt(BinNumFromBuf(buf, rec, 2));
    // The first two characters of level 1 decide the kind. In a PLU code they are decimal digits,
    // at most 99, so they cannot be mistaken for FE or FF.
    const int64_t mark = BinNumFromBuf(buf, rec + 2, 2);
    int type = 2;
    // Starts at zero, so an unused key stores five zeros and a department key stores zeros after
    // its first level, whatever digits followed the marks.
    int64_t levels[kKeyLevels] = {};
    if (mark == kDeptMark) {
        type = 1;
        // Skips the mark and the two leading digits: from FE0012 it takes the 12 at offset 6.
        levels[0] = BcdNumFromBuf(buf, rec + 6, 2, false);
    } else if (mark == kUnusedMark) {
        type = 0;
    } else {
        for (int k = 0; k < kKeyLevels; ++k) {
            const int64_t code = BcdNumFromBuf(buf, rec + 2 + 6 * k, 6, false);
            // A value above six decimal digits is no PLU code, so the level is stored as 0, which
            // BufFromRec writes back behind the unused mark.
            levels[k] = code <= kMaxPluCode ? code : 0;
        }
    }
    dataSet.FieldByName("Key Type").SetAsInteger(type);
    for (int k = 1; k <= kKeyLevels; ++k)
        dataSet.FieldByName(LevelField(k)).SetAsLargeInt(levels[k - 1]);
    off = rec + kRecSize;
}

// ---- employees -------------------------------------------------------------

TTableDef tEcrPrgSharp750Employee::TableDefinition() const {
    // The code has ten digits, up to 9999999999, which is more than a pxLongInt holds, hence
    // pxNumber. The secondary index names its column by position counted from 1, so moving Name
    // would index another column.
    return {{},
            {{"Employee Code", pxNumber},
             {"Name", pxAlpha, 8},
             {"Secret Code", pxLongInt},
             {"Server Code", pxLongInt},
             {"Manager Code", pxShort},
             {"STD Hours", pxShort},
             {"Location 1", pxShort},
             {"Location 2", pxShort},
             {"Location 3", pxShort},
             {"Location 4", pxShort}},
            {PrimaryIndex(1), SecondaryIndex("Name", {2}, 256, 64)}};
}

const TRecordLayout* tEcrPrgSharp750Employee::RecordLayout() const {
    // The four locations take two characters each from 24 to 31, and the name starts right after
    // them at 32. Its 16 characters hold the 8 letters of the column, two characters to a letter,
    // which makes a record of 48.
    static const TRecordLayout layout("Employee", {
                                                      Bcd(0, 10, "Employee Code"),
                                                      Bcd(10, 4, "Secret Code"),
                                                      Bcd(14, 4, "Server Code"),
                                                      Bcd(18, 2, "Manager Code"),
                                                      Bcd(20, 4, "STD Hours"),
                                                      Bcd(24, 2, "Location #").Repeat(4),
                                                      Text(32, 16, "Name"),
                                                  });
    return &layout;
}

// ---- printers --------------------------------------------------------------

TTableDef tEcrPrgSharp750Prntr::TableDefinition() const {
    // There is no record layout to agree with here, so the # in the last column is part of its
    // name and not a running number.
    return Keyed({{"Printer Name", pxAlpha, 20},
                  {"Printer Type", pxAlpha, 20},
                  {"Auto Cutter", pxAlpha, 6},
                  {"Paper Sheet", pxAlpha, 15},
                  {"Tray ST Feed#", pxShort}});
}

// ---- servers ---------------------------------------------------------------

tEcrPrgCapSet tEcrPrgSharp750Server::PrgCapSet() const {
    // As with departments, the whole table stays out of a send-all and the append class goes in
    // its place.
    return {EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll};
}

TTableDef tEcrPrgSharp750Server::TableDefinition() const {
    return {{},
            {{"Server Code", pxLongInt},
             {"Secret Code", pxLongInt},
             {"Server Name", pxAlpha, 8},
             {"Drawer Num", pxShort},
             {"Compulsory", pxShort},
             {"GLU Start", pxLongInt},
             {"GLU End", pxLongInt},
             {"Drive Start", pxLongInt},
             {"Drive End", pxLongInt},
             {"Net Sales", pxMoney},
             {"Reg", pxLogical},
             {"Ind Clk Z1", pxLogical},
             {"IRC", pxLongInt},
             {"Terminal Num", pxLongInt}},
            {PrimaryIndex(1), SecondaryIndex("Server Name", {3}, 256, 64)}};
}

const TRecordLayout* tEcrPrgSharp750Server::RecordLayout() const {
    // The record holds both starts before both ends, while the table pairs each start with its
    // end; matching by name bridges the difference. The last field ends at 56 + 16 = 72, the
    // record's length.
    static const TRecordLayout layout("Server", {
                                                    Bcd(0, 4, "Server Code"),
                                                    Bcd(4, 4, "Secret Code"),
                                                    Bits(8, 0, 3, "Drawer Num"),
                                                    Bits(10, 5, 2, "Compulsory"),
                                                    Bcd(12, 8, "GLU Start"),
                                                    Bcd(20, 8, "Drive Start"),
                                                    Bcd(28, 8, "GLU End"),
                                                    Bcd(36, 8, "Drive End"),
                                                    Bcd(44, 6, "Net Sales").Scaled(2),
                                                    Flag(50, 1, "Reg"),
                                                    Flag(50, 2, "Ind Clk Z1"),
                                                    Bin(52, 2, "IRC"),
                                                    Bin(54, 2, "Terminal Num"),
                                                    Text(56, 16, "Server Name"),
                                                });
    return &layout;
}

// ---- registration ----------------------------------------------------------

void RegisterSharp750Depts() {
    TEcrModelTable table;
    // Each entry pairs a class with its parent, and a parent defined here comes before its
    // children. The pairs must follow the C++ inheritance. This has to run before a model is
    // built, because unregistered names in the class lists are skipped.
    table.prgs = {
        EcrClass<tEcrPrgSharp750Dept, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750DeptAppend, tEcrPrgSharp750Dept>(),
        EcrClass<tEcrPrgSharp750DeptCO, tEcrPrgSharp750DeptAppend>(),
        EcrClass<tEcrPrgSharp750DirectKey, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750Employee, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750Prntr, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750Server, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750ServerAppend, tEcrPrgSharp750Server>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
