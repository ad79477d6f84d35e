/*
 * Lays out, encodes and decodes the key and text tables of the Sharp 450. Auto keys and
 * transaction texts are joined into one character stream: BufFromTbl builds it once and hands out
 * a slice a block, while BufToTbl collects slices and appends a row whenever a group is complete.
 * Direct keys and logo lines are handled record by record instead. The streamed path keeps state
 * between calls, so its blocks have to come in order from the first data block on.
 * RegisterSharp450Keys makes the classes known to the model registry.
 */
#include "models/sharp450/Sharp450Keys.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "models/sharp450/Sharp450Families.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

#include <algorithm>

namespace ecr {

using namespace ecr::layout;

// ---- Streamed tables -----------------------------------------------------------------------

void tEcrPrgSharp450Streamed::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo == 0)
        blkLen = WriteHeaderBlock(buf);
    // If the first data block is number 2, the call with blkNo 0 finds 1 > 0, returns the header
    // just written and leaves blkNo at 1. The next call gets past this test and starts on the
    // data.
    if (GetFirstBlkNo() - 1 > blkNo) {
        ++blkNo;
        return;
    }
    try {
        // The stream is built on the call for the first data block and kept in sendStream_, so the
        // later blocks are cut from the same text without walking the table again.
        if (blkNo == GetFirstBlkNo() - 1)
            sendStream_ = StreamImage(dataSet);
        // blkNo is still the number of the block before. With a first data block of 2, blkNo 1
        // starts at character 0, blkNo 2 at 990 and blkNo 3 at 1980.
        const std::size_t from = static_cast<std::size_t>(blkNo - (GetFirstBlkNo() - 1)) * MaxRecsInBlk();
        // An empty table ends here at once: its stream has length 0, so the first data call
        // already gives blkLen 0.
        if (from >= sendStream_.size()) {
            blkLen = 0;
            return;
        }
        const std::string part = sendStream_.substr(from, static_cast<std::size_t>(MaxRecsInBlk()));
        buf.fill('0');
        PutChars(buf, DataHeaderChars(), part);
        // FinishDataBlock takes the number of the block being sent, so the increment comes first.
        // Its last argument is true once the slice reaches the end: 1600 characters go out as 990
        // and 610, and the second block is the last.
        ++blkNo;
        blkLen = FinishDataBlock(buf, blkNo, static_cast<int>(part.size()),
                                 from + part.size() >= sendStream_.size());
    } catch (const std::exception& e) {
        RefuseSend(&dataSet, e);
        blkLen = 0;
    }
}

std::string tEcrPrgSharp450Streamed::StreamImage(TDataSet& dataSet) {
    std::string stream;
    // A group image carries no row number and the receiving side counts groups, so the order of
    // the rows here decides which number each group gets.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        stream += SentGroupImage(dataSet);
    return stream;
}

std::string tEcrPrgSharp450Streamed::SentGroupImage(TDataSet& dataSet) {
    try {
        return GroupImage(dataSet);
    } catch (const std::exception& e) {
        NoteSendFailure(dataSet, e);
        // The substitute has the full group length, so the groups behind it keep their place and
        // the remaining rows are still tried. The max keeps a negative size from becoming a huge
        // unsigned length.
        return std::string(static_cast<std::size_t>(std::max(GroupSize(), 0)), '0');
    }
}

void tEcrPrgSharp450Streamed::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadHeaderBlock(buf, BlkLen);
        return;
    }
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    // Leftovers of an earlier receive are dropped here, so a receive has to begin with the first
    // data block or its groups would be cut at the wrong places.
    if (BlkCnt == GetFirstBlkNo()) {
        received_.clear();
        groupsDone_ = 0;
    }
    const int extra = ExtraBytes();
    // A record size of 1 makes this a count of characters, with 990 as the upper bound.
    const int n = tEcrFnct::RecsInThisBlock(BlkLen - kReceivedOverhead - extra, 1, MaxRecsInBlk());
    received_ += GetChars(buf, 10 + extra, n);
    const int g = GroupSize();
    // Groups need not end where blocks do. With groups of 100, the first block of 990 characters
    // yields nine rows and leaves 90 characters, which the next block completes to the tenth.
    while (static_cast<int>(received_.size()) >= (groupsDone_ + 1) * g) {
        const std::string image = received_.substr(static_cast<std::size_t>(groupsDone_) * g, g);
        ++groupsDone_;
        dataSet.Append();
        try {
            GroupToRec(dataSet, image, groupsDone_);
            dataSet.Post();
        } catch (...) {
            // Takes back the half-filled row before the exception goes on, so the data set is not
            // left in the middle of an append.
            dataSet.Cancel();
            throw;
        }
    }
}

// ---- Auto Key ------------------------------------------------------------------------------

TTableDef tEcrPrgSharp450AutoKey::TableDefinition() const {
    TTableDef def;
    def.fields.push_back({"Auto Key Num", pxLongInt});
    for (int k = 1; k <= 25; ++k)
        def.fields.push_back({"Soft Key " + std::to_string(k), pxLongInt});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

const TRecordLayout* tEcrPrgSharp450AutoKey::HandCodedFields() const {
    // Describes the 100 characters GroupImage and GroupToRec handle by hand, 25 codes of four, and
    // has to follow any change made there.
    static const TRecordLayout keys("Auto Key", {Bin(0, 4, "Soft Key #").Repeat(25)});
    return &keys;
}

TFieldLimits tEcrPrgSharp450AutoKey::FieldLimits(const std::string& fieldName) const {
    TFieldLimits limits = tEcrPrgSharp450Streamed::FieldLimits(fieldName);
    // A field without limits stays without them. Otherwise the top becomes 0xFFFE (65534).
    if (limits.Any())
        limits.highUnits = kEndOfKeys - 1;
    return limits;
}

std::string tEcrPrgSharp450AutoKey::GroupImage(TDataSet& dataSet) {
    tEcrBuf image{};
    bool ended = false;
    TRecordFaults faults;
    for (int k = 1; k <= 25; ++k) {
        const TField& f = dataSet.FieldByName("Soft Key " + std::to_string(k));
        const std::int64_t code = f.IsNull() ? 0 : f.AsLargeInt();
        // A null or zero key ends the sequence for good, since ended never returns to false; keys
        // after a gap are sent as FFFF too. Keys 256, 0 and 5 give 0100, FFFF, FFFF and so on to
        // the 25th.
        ended = ended || code == 0;
        if (ended) {
            BinNumToBuf(image, 4 * (k - 1), 4, kEndOfKeys);
            continue;
        }
        // A bad code is noted against its own field and the loop goes on, so the Check after the
        // loop covers all 25 keys.
        faults.Field(f.FieldName(), f.AsString(), [&] {
            if (code == kEndOfKeys)
                throw ERangeError("FFFF ends the sequence");
            BinNumToBuf(image, 4 * (k - 1), 4, code);
        });
    }
    faults.Check(PrgName());
    return GetChars(image, 0, 100);
}

void tEcrPrgSharp450AutoKey::GroupToRec(TDataSet& dataSet, const std::string& image, int number) {
    const tEcrBuf buf = MakeEcrBuf(image, '0');
    dataSet.FieldByName("Auto Key Num").SetAsInteger(number);
    bool ended = false;
    for (int k = 1; k <= 25; ++k) {
        const std::int64_t code = BinNumFromBuf(buf, 4 * (k - 1), 4);
        // FFFF and what follows it are stored as 0, which GroupImage takes as the end, so a short
        // sequence is sent again as it was received.
        ended = ended || code == kEndOfKeys;
        dataSet.FieldByName("Soft Key " + std::to_string(k)).SetAsLargeInt(ended ? 0 : code);
    }
}

// ---- Transaction Text ----------------------------------------------------------------------

TTableDef tEcrPrgSharp450TransactionText::TableDefinition() const {
    return {{}, {{"Number", pxShort}, {"Descriptor", pxAlpha, 8}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp450TransactionText::HandCodedFields() const {
    static const TRecordLayout layout("Transaction Text", {Text(0, 16, "Descriptor")});
    return &layout;
}

std::string tEcrPrgSharp450TransactionText::GroupImage(TDataSet& dataSet) {
    std::string text = dataSet.FieldByName("Descriptor").AsString();
    // Pads with spaces or cuts to exactly eight characters, each of which takes two of the 16
    // positions.
    text.resize(8, ' ');
    tEcrBuf image{};
    StrToBuf(image, 0, 16, text);
    return GetChars(image, 0, 16);
}

void tEcrPrgSharp450TransactionText::GroupToRec(TDataSet& dataSet, const std::string& image, int number) {
    const tEcrBuf buf = MakeEcrBuf(image, '0');
    // Undoes the padding of GroupImage. Spaces at the end of a descriptor are therefore not kept
    // over a send and a receive.
    std::string text = TextBeforeNul(StrFromBuf(buf, 0, 16));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    dataSet.FieldByName("Number").SetAsInteger(number);
    dataSet.FieldByName("Descriptor").SetAsString(text);
}

// ---- Direct Key ----------------------------------------------------------------------------

TTableDef tEcrPrgSharp450DirectKey::TableDefinition() const {
    return {{}, {{"Number", pxShort}, {"Type", pxShort}, {"Code", pxLongInt}}, {PrimaryIndex(1)}};
}

void tEcrPrgSharp450DirectKey::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    const int type = static_cast<int>(dataSet.FieldByName("Type").AsInteger());
    const std::int64_t code = dataSet.FieldByName("Code").AsLargeInt();
    // Department 12 becomes FE0012 and PLU 345 becomes 000345. An unknown type throws before off
    // moves on.
    switch (type) {
    case 0:
        PutChars(buf, off, "FF0000");
        break;
    case 1:
        PutChars(buf, off, "FE00");
        BcdNumToBuf(buf, off + 4, 2, false, code);
        break;
    case 2:
        BcdNumToBuf(buf, off, 6, false, code);
        break;
    default:
        throw ERangeError("Direct key type " + std::to_string(type) +
                          " is none of inhibited, department or PLU");
    }
    off += PrgRecSize();
}

void tEcrPrgSharp450DirectKey::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // The first two characters tell the kinds apart. A PLU is written in decimal digits, so it
    // cannot begin with F and look like one of the markers.
    const std::string first = GetChars(buf, off, 2);
    int type = 2;
    std::int64_t code = 0;
    if (first == "FF") {
        type = 0;
    } else if (first == "FE") {
        type = 1;
        code = BcdNumFromBuf(buf, off + 4, 2, false);
    } else {
        code = BcdNumFromBuf(buf, off, 6, false);
    }
    // Data blocks count from 2 here. If a block held 50 records, index 4 of block 3 would be
    // number 55.
    dataSet.FieldByName("Number").SetAsInteger((BlkCnt - 2) * MaxRecsInBlk() + index + 1);
    dataSet.FieldByName("Type").SetAsInteger(type);
    dataSet.FieldByName("Code").SetAsLargeInt(code);
    off += PrgRecSize();
}

// ---- limits ---------------------------------------------------------------------------------

namespace {
// Maps each "Type" to the layout its code is written in; an inhibited key has none because its
// code is not sent. The layouts are static as well, since the kinds keep pointers to them.
const TKindLimits& tEcrPrgSharp450DirectKeyKinds() {
    static const TRecordLayout department("Direct Key", {layout::Bcd(0, 2, "Code")});
    static const TRecordLayout plu("Direct Key", {layout::Bcd(0, 6, "Code")});
    // Inhibited, a department, a PLU.
    static const TKindLimits kinds("Type", nullptr, {{0, nullptr}, {1, &department}, {2, &plu}});
    return kinds;
}
} // namespace

TFieldLimits tEcrPrgSharp450DirectKey::FieldLimits(const std::string& fieldName) const {
    return tEcrPrgSharp450DirectKeyKinds().Widest(fieldName);
}

TFieldLimits tEcrPrgSharp450DirectKey::RowFieldLimits(const std::string& fieldName,
                                                      const TDataSet& row) const {
    return tEcrPrgSharp450DirectKeyKinds().ForRow(fieldName, row);
}

// ---- Logo texts ----------------------------------------------------------------------------

const TRecordLayout* tEcrPrgSharp450LogoText::RecordLayout() const {
    static const TRecordLayout layout("Logo Text", {Text(0, 48, "Logo")});
    return &layout;
}

TTableDef tEcrPrgSharp450LogoText::TableDefinition() const {
    return {{}, {{"Number", pxShort}, {"Logo", pxAlpha, 24}}, {PrimaryIndex(1)}};
}

void tEcrPrgSharp450LogoText::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp450::BufToRec(dataSet, buf, index, off);
    // The layout has no number, so it is set after the inherited decoding. It starts again from 1
    // in every block, unlike the number of a direct key.
    dataSet.FieldByName("Number").SetAsInteger(index + 1);
}

const TRecordLayout* tEcrPrgSharp450SlipLogoText::RecordLayout() const {
    static const TRecordLayout layout(
        "Slip Logo Text", {Text(0, 48, "Logo 1"), Text(48, 48, "Logo 2"), Text(96, 48, "Logo 3")});
    return &layout;
}

TTableDef tEcrPrgSharp450SlipLogoText::TableDefinition() const {
    return {{}, {{"Logo 1", pxAlpha, 24}, {"Logo 2", pxAlpha, 24}, {"Logo 3", pxAlpha, 24}}, {}};
}

const std::vector<TSharp450KeyCode>& Sharp450AutoKeyCodes() {
    // The list is in the order of the editor and not sorted by code: "MDSE SBTL" (0x501) stands
    // behind "CA/AT" (0x601).
    static const std::vector<TSharp450KeyCode> codes = [] {
        std::vector<TSharp450KeyCode> k;
        // Adds keys whose names and codes both count up by one: the prefix "", suffix "%", 1 to 4
        // and 0x1201 give "1%" = 0x1201 up to "4%" = 0x1204.
        auto run = [&k](const std::string& prefix, const std::string& suffix, int from, int to, int code) {
            for (int n = from; n <= to; ++n)
                k.push_back({prefix + std::to_string(n) + suffix, code + n - from});
        };
        run("", " Key", 0, 9, 0x100);
        k.insert(k.end(), {{"00 Key", 0x10A},
                           {"000 Key", 0xED},
                           {"DECIMAL POINT", 0x200},
                           {"CLEAR", 0x300},
                           {"@/FOR", 0x400},
                           {"SUB TOTAL", 0x500},
                           {"CA/AT", 0x601},
                           {"MDSE SBTL", 0x501},
                           {"#", 0x700},
                           {"NO SALE", 0x800},
                           {"PLU/SUB", 0xA00},
                           {"REFUND SALES", 0x1100}});
        run("TAX", " SHIFT", 1, 4, 0xD00);
        k.insert(
            k.end(),
            {{"FS SHIFT", 0xD04}, {"PRINT", 0xE00}, {"RCPT", 0xE02}, {"VOID", 0xF00}, {"REFUND", 0x1000}});
        run("", "%", 1, 4, 0x1201);
        run("(-)", "", 1, 4, 0x1301);
        k.push_back({"TAX", 0x1400});
        k.push_back({"AUTO", 0x1B01});
        // The first key of this family has no number in its name, so the run starts at 2 and
        // "AUTO10" gets 0x1B0A.
        run("AUTO", "", 2, 10, 0x1B02);
        k.insert(k.end(), {{"CASH2", 0x602}, {"CHECK", 0x1501}, {"CHECK2", 0x1502}});
        run("CH", "", 1, 5, 0x1601);
        run("CONV", "", 1, 4, 0x1701);
        k.insert(k.end(), {{"FS TEND", 0x1800},
                           {"RA", 0x1901},
                           {"RA2", 0x1902},
                           {"PO", 0x1A01},
                           {"PO2", 0x1A02},
                           {"CASHIER NO.", 0x2800},
                           {"BIRTHDAY", 0x2000},
                           {"UPC", 0x2B00},
                           {"AMT", 0xB00},
                           {"DEPT#", 0x2A00},
                           {"REPEAT", 0x2900},
                           {"INQUIRE", 0x2E00},
                           {"NO DELETE", 0x2D01},
                           {"PRICE CHANGE", 0x2C00}});
        run("PRICE ", "", 1, 3, 0x1F00);
        k.insert(k.end(), {{"SLIP", 0xE01},
                           {"PBLU", 0x1C00},
                           {"N.C.", 0x1C01},
                           {"SERVICE", 0x1D00},
                           {"FINAL", 0x1D01},
                           {"DEPOSIT", 0x2200},
                           {"DEPOSIT RFND", 0x2201},
                           {"SCALE", 0x900},
                           {"OPEN TARE", 0x2F00}});
        run("Direct Key ", "", 1, 68, 1);
        k.push_back({"INHIBIT", 0});
        return k;
    }();
    return codes;
}

// The second class of each entry is the parent it is registered under. The streamed tables name
// tEcrPrgSharp450 there, as their abstract base has no entry of its own.
void RegisterSharp450Keys() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp450AutoKey, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450TransactionText, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450DirectKey, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450LogoText, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450SlipLogoText, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450SlipVPText, tEcrPrgSharp450SlipLogoText>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
