/*
 * Converts two kinds of register data between table rows and character buffers: one record holding
 * the settings of 31 keys, and a receipt logo that travels one image character a record. The key
 * record is cut into slices by a table of key kinds, which sending, receiving and the field limits
 * all walk, so its order and lengths decide where a key lies. The logo passes through a staging
 * buffer that has to last from block to block, with its records handled in order from the first.
 * The function at the end registers both classes with the framework.
 */
#include "models/sharp550/Sharp550Presets.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "models/sharp550/Sharp550Families.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {

constexpr TRounding kCut = TRounding::Truncate;

// Percent keys: rate and limit in hundredths, then the flag byte.
const TRecordLayout kPercent("Percent Key",
                             {Bcd(0, 6, "Rate").Scaled(2, kCut), Bcd(6, 6, "Halo").Scaled(2, kCut),
                              Filler(12, 2), Flag(12, 0, "Tax #").Repeat(4), Flag(12, 4, "FStamp"),
                              Flag(12, 6, "ItemSBTL"), Flag(12, 7, "Is Neg")});
// Minus keys: rate in hundredths, a two-digit limit, the flag byte.
const TRecordLayout kMinus("Minus Key", {Bcd(0, 6, "Rate").Scaled(2, kCut), Bcd(6, 2, "Halo").Scaled(0, kCut),
                                         Filler(8, 2), Flag(8, 0, "Tax #").Repeat(4), Flag(8, 4, "FStamp"),
                                         Flag(8, 6, "ItemSBTL"), Flag(8, 7, "Is Neg")});
// Four of the eight digits are decimals, so a rate reaches 9999.9999.
const TRecordLayout kConversion("Conversion Key", {Bcd(0, 8, "Rate").Scaled(4, kCut)});
const TRecordLayout kShortLimit("Tax, RA and PO Key", {Bcd(0, 2, "Halo").Scaled(0, kCut)});
// The filler spans both flag bytes, characters 2 to 5. Bits 2 and 7 of the first byte and bits 4
// to 7 of the second have no column.
const TRecordLayout kTender("Tender Key",
                            {Bcd(0, 2, "Halo").Scaled(0, kCut), Filler(2, 4), Flag(2, 0, "Tend Compuls"),
                             Flag(2, 1, "Drawer Not Open"), Flag(2, 3, "VP Compuls"),
                             Flag(2, 4, "Change Disable"), Flag(2, 5, "Non Add Compuls"),
                             Flag(2, 6, "Footer Compuls"), Flag(4, 0, "Tax #").Repeat(4)});
const TRecordLayout kDrawerLimit("Cash In Drawer", {Bcd(0, 10, "Halo").Scaled(0, kCut)});
const TRecordLayout kChangeLimit("Change Limit", {Bcd(0, 8, "Halo").Scaled(0, kCut)});
const TRecordLayout kCurrency("Check Currency", {Text(0, 8, "Desc")});

} // namespace

const std::vector<TSharp550TransKeyKind>& Sharp550TransKeyKinds() {
    // Both directions find a key by adding up sliceLen, so a changed length moves all later keys:
    // key 5 starts at 4 x 14 = 56 and key 9 at 56 + 4 x 10 = 96. The ranges must follow on without
    // gaps and end at kKeys.
    static const std::vector<TSharp550TransKeyKind> kinds = {
        {1, 4, 1, 14, &kPercent},      {5, 8, 2, 10, &kMinus},     {9, 11, 3, 8, &kConversion},
        {12, 16, 4, 2, &kShortLimit},  {17, 27, 5, 6, &kTender},   {28, 28, 6, 10, &kDrawerLimit},
        {29, 30, 7, 8, &kChangeLimit}, {31, 31, 8, 8, &kCurrency},
    };
    return kinds;
}

// ---- transaction preset ----------------------------------------------------------------------

TTableDef tEcrPrgSharp550TransactnPrst::TableDefinition() const {
    TTableDef def;
    // One set of columns serves all kinds. Besides its number and pattern, a row gets only the
    // columns its kind's layout names, which for the currency key is just "Desc".
    def.fields = {{"Key Number", pxShort}, {"Key Pattern", pxShort}, {"Rate", pxNumber}, {"Halo", pxNumber}};
    for (const char* name :
         {"Tax 1", "Tax 2", "Tax 3", "Tax 4", "FStamp", "ItemSBTL", "Is Neg", "Tend Compuls",
          "Drawer Not Open", "VP Compuls", "Change Disable", "Non Add Compuls", "Footer Compuls"})
        def.fields.push_back({name, pxLogical});
    def.fields.push_back({"Desc", pxAlpha, 16});
    def.indexes.push_back(PrimaryIndex(1));
    return def;
}

// Looks up each key itself, so a single call writes the whole record whatever row the table stands
// on and whatever order its rows are in.
void tEcrPrgSharp550TransactnPrst::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    int at = off;
    for (const TSharp550TransKeyKind& kind : Sharp550TransKeyKinds()) {
        for (int key = kind.firstKey; key <= kind.lastKey; ++key, at += kind.sliceLen) {
            if (dataSet.Locate("Key Number", {TVariant(key)}))
                kind.layout->Encode(buf, at, dataSet, LayoutContext());
            else
                PutChars(buf, at, std::string(static_cast<std::size_t>(kind.sliceLen), '0'));
        }
    }
    dataSet.Last(); // the base's step to the next row ends the send
    off += PrgRecSize();
}

void tEcrPrgSharp550TransactnPrst::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    int at = off;
    for (const TSharp550TransKeyKind& kind : Sharp550TransKeyKinds()) {
        for (int key = kind.firstKey; key <= kind.lastKey; ++key, at += kind.sliceLen) {
            dataSet.FieldByName("Key Number").SetAsInteger(key);
            dataSet.FieldByName("Key Pattern").SetAsInteger(kind.pattern);
            kind.layout->Decode(buf, at, dataSet, LayoutContext());
            // A row must already be open on entry. Each finished row but the last is posted and
            // the next one opened; row 31 stays open, because another Append here would start a
            // row without a key.
            if (key < kKeys) {
                dataSet.Post();
                dataSet.Append();
            }
        }
    }
    off += PrgRecSize();
}

TFieldLimits tEcrPrgSharp550TransactnPrst::FieldLimits(const std::string& fieldName) const {
    TFieldLimits widest;
    // For "Halo", percent keys reach 9999.99, minus keys 99 and the drawer limit ten whole digits,
    // so the drawer limit decides the result.
    for (const TSharp550TransKeyKind& kind : Sharp550TransKeyKinds())
        widest = EitherLimits(widest, LayoutFieldLimits(*kind.layout, fieldName));
    return widest;
}

TFieldLimits tEcrPrgSharp550TransactnPrst::RowFieldLimits(const std::string& fieldName,
                                                          const TDataSet& row) const {
    // A closed table, a missing or empty key number, or a number outside 1 to 31 gets the widest
    // limits. Key 6 falls in the range 5 to 8 and gets the two-digit "Halo" of the minus keys.
    const TField* key = row.Active() ? row.FindField("Key Number") : nullptr;
    if (!key || key->IsNull())
        return FieldLimits(fieldName);
    for (const TSharp550TransKeyKind& kind : Sharp550TransKeyKinds())
        if (key->AsInteger() >= kind.firstKey && key->AsInteger() <= kind.lastKey)
            return LayoutFieldLimits(*kind.layout, fieldName);
    return FieldLimits(fieldName);
}

// ---- logo ------------------------------------------------------------------------------------

TTableDef tEcrPrgSharp550Logo::TableDefinition() const {
    TTableDef def;
    for (int n = 1; n <= kLines; ++n)
        def.fields.push_back({"Logo " + std::to_string(n), pxAlpha, 21});
    return def; // no index
}

const TRecordLayout* tEcrPrgSharp550Logo::RecordLayout() const {
    // A line of 21 characters fills 42 buffer characters, and 6 x 42 gives the 252 of kImageSize,
    // so these numbers change together.
    static const TRecordLayout layout("Logo Text", {Text(0, 42, "Logo #").Repeat(kLines)});
    return &layout;
}

void tEcrPrgSharp550Logo::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    Sending = true;
    if (blkNo == 0) {
        dataSet.First();
        blkLen = WriteRamFileHeader(buf); // before the table is looked at
        ++blkNo;
        return;
    }
    // An empty table ends here with length 0 on the call after its header.
    if (dataSet.Eof()) {
        blkLen = 0;
        return;
    }
    FillDataBlock(buf, blkNo, blkLen, dataSet, nullptr);
}

void tEcrPrgSharp550Logo::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    // The character's place in the whole image; data blocks count from 1. If a block took 100
    // records, index 5 of block 2 would be character 105. The row is encoded only at place 0, and
    // later blocks read on from staging_.
    const int p = MaxRecsInBlk() * (SendBlockNo() - 1) + index;
    if (p == 0)
        RecordLayout()->Encode(staging_, 0, dataSet, LayoutContext());
    buf[static_cast<std::size_t>(off)] = staging_[static_cast<std::size_t>(p)];
    off += PrgRecSize();
    if (p == kImageSize - 1)
        dataSet.Last(); // one row is one logo: later rows are not sent
}

void tEcrPrgSharp550Logo::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // BlkCnt is already 2 in the first data block, so 2 is taken off here where sending takes off
    // 1.
    const int p = MaxRecsInBlk() * (BlkCnt - 2) + index;
    if (p < 0) // no data block counted: the record has no place in the image
        throw ERecMismatch("Logo record " + std::to_string(index) + " read outside a received data block");
    // Records past the image are stepped over without being stored.
    if (p < kImageSize)
        staging_[static_cast<std::size_t>(p)] = buf[static_cast<std::size_t>(off)];
    off += PrgRecSize();
    dataSet.Cancel(); // no row until the image is complete
    if (p != kImageSize - 1)
        return;
    // The old logo goes only now that all 252 characters have been gathered, so a reading that
    // breaks off earlier leaves it in place. The new row is left open, not posted here.
    if (auto* table = dynamic_cast<TTable*>(&dataSet))
        table->EmptyTable();
    else
        for (dataSet.First(); !dataSet.IsEmpty(); dataSet.First())
            dataSet.Delete();
    dataSet.Append();
    RecordLayout()->Decode(staging_, 0, dataSet, LayoutContext());
}

void RegisterSharp550Presets() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp550TransactnPrst, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550Logo, tEcrPrgSharp550>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
