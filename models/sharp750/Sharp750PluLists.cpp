/*
 * Describes six list tables twice over: TableDefinition gives the workstation's table and
 * RecordLayout gives the character positions of the record. The two halves meet through field
 * names, so the names built by the small helper functions must agree with the "#" patterns in the
 * layouts. Encoding and decoding are left to the base class, except that the PLU menu checks its
 * title width before a send and the auto keys translate their empty key in both directions.
 * Registration at the end makes the classes known to the framework.
 */
#include "models/sharp750/Sharp750PluLists.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "models/sharp750/Sharp750Families.h"
#include "platform/db/DataSet.h"

#include <cstdio>

namespace ecr {

using namespace ecr::layout;

namespace {

// Pads to two digits, so 7 gives "PLU 07" and 12 gives "PLU 12"; this is the form the "##" layouts
// use.
std::string TwoDigitName(const char* word, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%s %02d", word, n);
    return name;
}

// The key field first, then `count` long-integer fields named by `name`.
TTableDef KeyedList(std::vector<TTableFieldDef> head, int count, std::string (*name)(int)) {
    // The list goes behind the head, which keeps the head's first field as field 1, the one the
    // primary index is built on.
    for (int n = 1; n <= count; ++n)
        head.push_back({name(n), pxLongInt});
    return {{}, std::move(head), {PrimaryIndex(1)}};
}

// Unpadded, to match the single "#" of the menu layout: "PLU 1" up to "PLU 30".
std::string PlainPlu(int n) {
    return "PLU " + std::to_string(n);
}
std::string LinkedPlu(int n) {
    return "Linked PLU " + std::to_string(n);
}

} // namespace

std::string CondPluFieldName(int n) {
    return TwoDigitName("PLU", n);
}

std::string AutoKeyFieldName(int n) {
    return TwoDigitName("SKSN", n);
}

// ---- condiment tables ------------------------------------------------------

TTableDef tEcrPrgSharp750CondTbl::TableDefinition() const {
    // "Next Tbl Num" is the second column here but the last field of the record; the layout refers
    // to fields by name, so the two orders may differ.
    return KeyedList({{"Cond Tbl Num", pxLongInt}, {"Next Tbl Num", pxLongInt}}, kPluCount, CondPluFieldName);
}

const TRecordLayout* tEcrPrgSharp750CondTbl::RecordLayout() const {
    // 51 PLUs of six digits fill offsets 2 to 307, hence the next table number at 308 (2 + 51 * 6)
    // and a record of 310 characters. A change of kPluCount has to move that offset too.
    static const TRecordLayout layout(
        "Condiment Table",
        {Bcd(0, 2, "Cond Tbl Num"), Bcd(2, 6, "PLU ##").Repeat(kPluCount), Bcd(308, 2, "Next Tbl Num")});
    return &layout;
}

// ---- linked PLU tables -----------------------------------------------------

TTableDef tEcrPrgSharp750LnkPLUTbl::TableDefinition() const {
    // The 5 has to equal the repeat count in the layout below, or record fields and columns no
    // longer pair up.
    return KeyedList({{"Link Tbl Num", pxLongInt}}, 5, LinkedPlu);
}

const TRecordLayout* tEcrPrgSharp750LnkPLUTbl::RecordLayout() const {
    static const TRecordLayout layout("Link PLU Table",
                                      {Bcd(0, 2, "Link Tbl Num"), Bcd(2, 6, "Linked PLU #").Repeat(5)});
    return &layout;
}

// ---- set PLU tables --------------------------------------------------------

TTableDef tEcrPrgSharp750SetPLUtbl::TableDefinition() const {
    return KeyedList({{"Table Number", pxLongInt}}, 25, CondPluFieldName);
}

const TRecordLayout* tEcrPrgSharp750SetPLUtbl::RecordLayout() const {
    // The record ends at 2 + 25 * 6 = 152 characters; the 25 is also the column count in
    // TableDefinition.
    static const TRecordLayout layout("Set PLU Table",
                                      {Bcd(0, 2, "Table Number"), Bcd(2, 6, "PLU ##").Repeat(25)});
    return &layout;
}

// ---- mix and match ---------------------------------------------------------

TTableDef tEcrPrgSharp750MixandMtchTbl::TableDefinition() const {
    return {{}, {{"Tbl Num", pxLongInt}, {"Base Qty", pxLongInt}, {"Price", pxMoney}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp750MixandMtchTbl::RecordLayout() const {
    // A price of 1.25 travels as 00000125. The two fillers have no column in the table but hold
    // offsets 12 to 21, which makes the record 22 characters long.
    static const TRecordLayout layout("Mix and Match Table",
                                      {Bcd(0, 2, "Tbl Num"), Bcd(2, 2, "Base Qty"),
                                       Bcd(4, 8, "Price").Scaled(2), Filler(12, 5), Filler(17, 5)});
    return &layout;
}

// ---- PLU menus -------------------------------------------------------------

TTableDef tEcrPrgSharp750PLUMenu::TableDefinition() const {
    return KeyedList({{"Number", pxLongInt}, {"Text", pxAlpha, 16}}, 30, PlainPlu);
}

const TRecordLayout* tEcrPrgSharp750PLUMenu::RecordLayout() const {
    // The 30 PLUs end at 2 + 30 * 6 = 182, where the title starts. Its own width is 0 because the
    // real one comes from width slot 4.
    static const TRecordLayout layout(
        "PLU Menu", {Bcd(0, 2, "Number"), Bcd(2, 6, "PLU #").Repeat(30), Text(182, 0, "Text").Width(4)});
    return &layout;
}

TFieldWidths tEcrPrgSharp750PLUMenu::WidestFieldWidths() const {
    return TextSlotWidths(kTitleSlot, 16);
}

void tEcrPrgSharp750PLUMenu::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    // Checked before the base class writes, so a refused record leaves nothing in the buffer.
    RefuseUnknownWidths(": its menu titles have no width");
    tEcrPrgSharp750::BufFromRec(buf, dataSet, index, off);
}

// ---- auto keys -------------------------------------------------------------

TTableDef tEcrPrgSharp750AutoKey::TableDefinition() const {
    return KeyedList({{"Auto Num", pxLongInt}}, kKeyCount, AutoKeyFieldName);
}

const TRecordLayout* tEcrPrgSharp750AutoKey::RecordLayout() const {
    // The table number takes four characters and each key four more: 4 + 25 * 4 = 104 in all.
    static const TRecordLayout layout("Auto Key",
                                      {Bcd(0, 4, "Auto Num"), Bin(4, 4, "SKSN ##").Repeat(kKeyCount)});
    return &layout;
}

TFieldLimits tEcrPrgSharp750AutoKey::FieldLimits(const std::string& fieldName) const {
    return AutoKeyLimits(fieldName, tEcrPrgSharp750::FieldLimits(fieldName));
}

void tEcrPrgSharp750AutoKey::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    RefuseAutoKeyEnds(dataSet, kKeyCount, PrgName());
    // The base call receives `off` by reference and may advance it, so the start of the record is
    // kept for the patching below.
    const int recOff = off;
    tEcrPrgSharp750::BufFromRec(buf, dataSet, index, off);
    // Replaces the zeros just encoded for empty keys. Key n lies at 4 * n because the table number
    // fills the first four characters: key 1 at 4, key 25 at 100.
    for (int n = 1; n <= kKeyCount; ++n)
        if (dataSet.FieldByName(AutoKeyFieldName(n)).AsInteger() == 0)
            BinNumToBuf(buf, recOff + 4 * n, 4, kNoKey);
}

// Decodes first and then turns 65535 into 0, so a row that was received and is sent again produces
// the same FFFF.
void tEcrPrgSharp750AutoKey::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp750::BufToRec(dataSet, buf, index, off);
    for (int n = 1; n <= kKeyCount; ++n) {
        TField& key = dataSet.FieldByName(AutoKeyFieldName(n));
        if (key.AsInteger() == kNoKey)
            key.SetAsInteger(0);
    }
}

// ---- registration ----------------------------------------------------------

void RegisterSharp750PluLists() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp750CondTbl, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750LnkPLUTbl, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750SetPLUtbl, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750MixandMtchTbl, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750PLUMenu, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750AutoKey, tEcrPrgSharp750>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
