/*
 * Defines a group of small tables and the records they travel in: PLU links and sets, kitchen
 * printer and system presets, tare weights and texts. Most of them are described by a layout
 * alone. The printer flags are converted by hand, the tare weights get their numbers from their
 * place in the reading, and the texts are split into records of one character and put together
 * again in a staging buffer. That last step needs the records in order, because a text is finished
 * only by its sixteenth record.
 */
#include "models/sharp550/Sharp550Tables.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp550/Sharp550Families.h"
#include "models/sharp550/Sharp550Plu.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {

std::vector<TTableFieldDef> LongInts(std::initializer_list<const char*> names) {
    std::vector<TTableFieldDef> fields;
    for (const char* n : names)
        fields.push_back({n, pxLongInt});
    return fields;
}

// The names made here have to match "Linked PLU #" as the layouts repeat it, so a table's count
// and its layout's repeat count change together.
std::vector<TTableFieldDef> LinkedFields(int linked) {
    std::vector<TTableFieldDef> fields = {{"PLU Code", pxLongInt}};
    for (int i = 1; i <= linked; ++i)
        fields.push_back({"Linked PLU " + std::to_string(i), pxLongInt});
    return fields;
}

constexpr const char* kKPFlags[] = {"Exists", "Skip Code", "Skip Price", "Skip Amount"};

} // namespace

// ---- link and set PLU -------------------------------------------------------------

TTableDef tEcrPrgSharp550LinkPLU::TableDefinition() const {
    return {{}, LinkedFields(5), {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp550LinkPLU::RecordLayout() const {
    // Codes have four digits, so the record is 4 + 5 x 4 = 24 characters long and a PLU above 9999
    // does not fit.
    static const TRecordLayout layout("Link PLU",
                                      {Bcd(0, 4, "PLU Code"), Bcd(4, 4, "Linked PLU #").Repeat(5)});
    return &layout;
}

TTableDef tEcrPrgSharp550SetPLU::TableDefinition() const {
    return {{}, LinkedFields(10), {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp550SetPLU::RecordLayout() const {
    // The same form as the link record with ten codes: 4 + 10 x 4 = 44 characters.
    static const TRecordLayout layout("Set PLU",
                                      {Bcd(0, 4, "PLU Code"), Bcd(4, 4, "Linked PLU #").Repeat(10)});
    return &layout;
}

// ---- kitchen printer preset ----------------------------------------------------------

TTableDef tEcrPrgSharp550KPPreset::TableDefinition() const {
    TTableDef def;
    def.fields.push_back({"Baud Rate", pxLongInt});
    for (const char* name : kKPFlags)
        def.fields.push_back({name, pxLogical});
    return def; // no index
}

const TRecordLayout* tEcrPrgSharp550KPPreset::HandCodedFields() const {
    // Only the rate is listed, with two digits and so at most 99. The four flags are written and
    // read by hand.
    static const TRecordLayout layout("Kitchen Printer Preset", {Bcd(0, 2, "Baud Rate")});
    return &layout;
}

void tEcrPrgSharp550KPPreset::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    BcdNumToBuf(buf, off, 2, false, dataSet.FieldByName("Baud Rate").AsLargeInt());
    // Flag i lies at 2 + 2i in the order of kKPFlags, so "Skip Price", at index 2, is at character
    // 6. Reordering the names would move the flags on the record.
    for (int i = 0; i < 4; ++i)
        BcdNumToBuf(buf, off + 2 + 2 * i, 2, false, dataSet.FieldByName(kKPFlags[i]).AsBoolean() ? 1 : 0);
    off += PrgRecSize();
}

void tEcrPrgSharp550KPPreset::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    dataSet.FieldByName("Baud Rate").SetAsLargeInt(BcdNumFromBuf(buf, off, 2, false));
    // A flag received as 02 is stored as no and would go back as 00.
    for (int i = 0; i < 4; ++i)
        dataSet.FieldByName(kKPFlags[i]).SetAsBoolean(BcdNumFromBuf(buf, off + 2 + 2 * i, 2, false) == 1);
    off += PrgRecSize();
}

// ---- PRGM 2 code and preset 1 ------------------------------------------------------------

TTableDef tEcrPrgSharp550PGM2Code::TableDefinition() const {
    return {{}, LongInts({"Code"}), {}};
}

const TRecordLayout* tEcrPrgSharp550PGM2Code::RecordLayout() const {
    // The column is a number, so a code of 0042 is held as 42 and its leading zeros exist only on
    // the record.
    static const TRecordLayout layout("PRGM 2 Secret Code", {Bcd(0, 4, "Code")});
    return &layout;
}

TTableDef tEcrPrgSharp550Preset1::TableDefinition() const {
    TTableDef def;
    for (int i = 1; i <= 7; ++i)
        def.fields.push_back({"Option " + std::to_string(i), pxShort});
    // The vector is a temporary, but the range-based loop keeps it alive to its end, so taking its
    // elements by reference holds.
    for (TTableFieldDef& f : LongInts({"VP Print", "Feed Line", "PGM1 Code", "X1Z1 Code", "X2Z2 Code",
                                       "Till Timer", "Hourly Start Type", "Hourly Start Hour"}))
        def.fields.push_back(f);
    return def; // no index
}

const TRecordLayout* tEcrPrgSharp550Preset1::RecordLayout() const {
    // Characters 14 to 17, between the seven options and "VP Print", have no column in the table.
    // The last field ends the record at 42.
    static const TRecordLayout layout("Preset 1", {
                                                      Bcd(0, 2, "Option #").Repeat(7),
                                                      Filler(14, 4),
                                                      Bcd(18, 2, "VP Print"),
                                                      Bcd(20, 2, "Feed Line"),
                                                      Bcd(22, 4, "PGM1 Code"),
                                                      Bcd(26, 4, "X1Z1 Code"),
                                                      Bcd(30, 4, "X2Z2 Code"),
                                                      Bcd(34, 4, "Till Timer"),
                                                      Bcd(38, 2, "Hourly Start Type"),
                                                      Bcd(40, 2, "Hourly Start Hour"),
                                                  });
    return &layout;
}

// ---- scale table -----------------------------------------------------------------------

TTableDef tEcrPrgSharp550ScaleTable::TableDefinition() const {
    return {{}, LongInts({"Number", "Tare Weight"}), {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp550ScaleTable::RecordLayout() const {
    // The record carries the weight alone, so the order of the records tells which number a weight
    // belongs to.
    static const TRecordLayout layout("Scale Table", {Bcd(0, 4, "Tare Weight")});
    return &layout;
}

void tEcrPrgSharp550ScaleTable::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp550::BufToRec(dataSet, buf, index, off);
    // Set after the base has read the record into the open row. The number runs on over the blocks
    // of a reading and does not start again with each.
    dataSet.FieldByName("Number").SetAsInteger(Sharp550RecordNumber(*this, index));
}

// ---- transaction texts ---------------------------------------------------------------------

TTableDef tEcrPrgSharp550TransText::TableDefinition() const {
    return {{}, {{"Number", pxLongInt}, {"Text", pxAlpha, 8}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp550TransText::HandCodedFields() const {
    // Each of the eight characters takes two buffer characters, which makes the sixteen of
    // kRecsPerRow.
    static const TRecordLayout layout("Transaction Text", {Text(0, kRecsPerRow, "Text")});
    return &layout;
}

void tEcrPrgSharp550TransText::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    // Counts the records over all data blocks, from 0. If a block took 100 records, index 5 of
    // block 2 would be record 105: 105 / 16 is 6, the seventh row, and 105 % 16 is 9, its tenth
    // buffer character. The table must stand on that row.
    const int g = MaxRecsInBlk() * (SendBlockNo() - 1) + index;
    // The text is staged afresh for each record, so a row split between two blocks needs nothing
    // kept from an earlier call.
    StrToBuf(staging_, 0, kRecsPerRow, dataSet.FieldByName("Text").AsString());
    buf[static_cast<std::size_t>(off)] = staging_[static_cast<std::size_t>(g % kRecsPerRow)];
    off += PrgRecSize();
}

void tEcrPrgSharp550TransText::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // The first data block has BlkCnt 2, so its first record gets 0.
    const int g = MaxRecsInBlk() * (BlkCnt - 2) + index;
    if (g < 0) // no data block counted: the record has no place in the text
        throw ERecMismatch("Text record " + std::to_string(index) + " read outside a received data block");
    // On receive the buffer must keep its content between calls, since a text's characters come in
    // one at a time and may lie in two blocks.
    staging_[static_cast<std::size_t>(g % kRecsPerRow)] = buf[static_cast<std::size_t>(off)];
    // Moved on before the early return below, so a record that completes no text is still
    // consumed.
    off += PrgRecSize();
    // Record 15 completes the first text and record 31 the second.
    if ((g + 1) % kRecsPerRow != 0) {
        dataSet.Cancel(); // the text is not complete yet
        return;
    }
    const int number = (g + 1) / kRecsPerRow;
    if (number == 1) {
        // The first complete text replaces whatever the table held.
        dataSet.Cancel();
        // Rows from before stay until the first sixteen records are in, so a reading that breaks
        // off earlier leaves the table as it was.
        if (auto* table = dynamic_cast<TTable*>(&dataSet))
            table->EmptyTable();
        else
            for (dataSet.First(); !dataSet.IsEmpty(); dataSet.First())
                dataSet.Delete();
        // Replaces the row cancelled above, as the fields below are set in an open row. Later
        // texts use the row that was open on entry.
        dataSet.Append();
    }
    dataSet.FieldByName("Number").SetAsInteger(number);
    // What follows the first NUL is cut off, so a short text is stored without its padding.
    dataSet.FieldByName("Text").SetAsString(TextBeforeNul(StrFromBuf(staging_, 0, kRecsPerRow)));
}

// All seven classes derive directly from the common base, and each is registered with it.
void RegisterSharp550Tables() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp550KPPreset, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550LinkPLU, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550PGM2Code, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550Preset1, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550ScaleTable, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550SetPLU, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550TransText, tEcrPrgSharp550>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
