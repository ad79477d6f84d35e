/*
 * Describes and converts the records of four tables: linked PLUs, linked UPC/EAN codes, mix and
 * match, and the non PLU formats. The inherited encoder and decoder do the plain fields from
 * RecordLayout; fields that need more than a fixed position are left as fillers there. The
 * overrides run the inherited step first and then write or read those fillers themselves, counted
 * from the offset saved on entry. That order matters on sending, because the layout covers the
 * filler positions too. The limits functions describe the same hand-made fields for checking
 * values.
 */
#include "models/sharp450/Sharp450Links.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "models/sharp450/Sharp450Families.h"
#include "models/sharp450/Sharp450Items.h"
#include "platform/base/Ansi.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <cmath>
#include <cstdlib>

namespace ecr {

using namespace ecr::layout;

namespace {
TTableDef Typed(std::initializer_list<TTableFieldDef> fields, bool primary) {
    TTableDef def;
    def.fields = fields;
    if (primary)
        def.indexes = {PrimaryIndex(1)};
    return def;
}
} // namespace

// ---- Link PLU ------------------------------------------------------------------------------

const TRecordLayout* tEcrPrgSharp450LinkPLU::RecordLayout() const {
    // The code takes positions 0 to 5 and the five links follow in steps of six, at 6, 12, 18, 24
    // and 30, so the record ends at 36.
    static const TRecordLayout layout("Link PLU",
                                      {Bcd(0, 6, "PLU Code"), Bcd(6, 6, "Link PLU #").Repeat(5, 6)});
    return &layout;
}

TTableDef tEcrPrgSharp450LinkPLU::TableDefinition() const {
    return Typed({{"PLU Code", pxLongInt},
                  {"Link PLU 1", pxLongInt},
                  {"Link PLU 2", pxLongInt},
                  {"Link PLU 3", pxLongInt},
                  {"Link PLU 4", pxLongInt},
                  {"Link PLU 5", pxLongInt}},
                 true);
}

// ---- UPC/EAN Link --------------------------------------------------------------------------

namespace {
// Holds the first 14 positions in the record layout without a field, because the form of the code
// there depends on the row's type.
const TRecordLayout& UpcLinkFiller() {
    static const TRecordLayout layout("UPC/EAN Link", {Filler(0, 14)});
    return layout;
}
const TRecordLayout& UpcLinkPlus() {
    static const TRecordLayout layout("UPC/EAN Link", {Bcd(14, 6, "Link PLU #").Repeat(5, 6)});
    return layout;
}
// The code's digits in the format of each type, 0 to 3 (the prefix takes the rest of the 14).
const TRecordLayout& UpcLinkCode(int type) {
    // These layouts serve the limits and are not used to encode. The index is not checked, so a
    // caller has to keep type within 0 to 3.
    static const TRecordLayout codes[] = {
        {"UPC/EAN Link", {Bcd(0, 6, "UPC Code")}},
        {"UPC/EAN Link", {Bcd(0, 12, "UPC Code")}},
        {"UPC/EAN Link", {Bcd(0, 8, "UPC Code")}},
        {"UPC/EAN Link", {Bcd(0, 13, "UPC Code")}},
    };
    return codes[type];
}
const TKindLimits& UpcLinkKinds() {
    // The link layout is given once for all kinds, as the five links look the same under every
    // type; only "UPC Code" differs.
    static const TKindLimits kinds(
        "Type", &UpcLinkPlus(),
        {{0, &UpcLinkCode(0)}, {1, &UpcLinkCode(1)}, {2, &UpcLinkCode(2)}, {3, &UpcLinkCode(3)}});
    return kinds;
}
} // namespace

TFieldLimits Sharp450UpcLinkCodeLimits(int type) {
    if (type < 0 || type > 3)
        return UpcLinkKinds().Widest("UPC Code");
    return LayoutFieldLimits(UpcLinkCode(type), "UPC Code");
}

const TRecordLayout* tEcrPrgSharp450UPCEANLink::RecordLayout() const {
    static const TRecordLayout layout =
        TRecordLayout::Joined("UPC/EAN Link", {&UpcLinkFiller(), &UpcLinkPlus()});
    return &layout;
}

TTableDef tEcrPrgSharp450UPCEANLink::TableDefinition() const {
    return Typed({{"UPC Code", pxNumber},
                  {"Type", pxLongInt},
                  {"Link PLU 1", pxLongInt},
                  {"Link PLU 2", pxLongInt},
                  {"Link PLU 3", pxLongInt},
                  {"Link PLU 4", pxLongInt},
                  {"Link PLU 5", pxLongInt}},
                 true);
}

TFieldLimits tEcrPrgSharp450UPCEANLink::FieldLimits(const std::string& fieldName) const {
    return UpcLinkKinds().Widest(fieldName);
}

TFieldLimits tEcrPrgSharp450UPCEANLink::RowFieldLimits(const std::string& fieldName,
                                                       const TDataSet& row) const {
    return UpcLinkKinds().ForRow(fieldName, row);
}

void tEcrPrgSharp450UPCEANLink::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    const int base = off;
    TRecordFaults faults;
    // An error of the inherited encoding is held back here, so the code below is checked as well
    // and Check can refuse the record for both. It runs first because its filler covers the
    // positions the code is then written to.
    faults.Layout([&] { tEcrPrgSharp450::BufFromRec(buf, dataSet, index, off); });
    const TField& codeField = dataSet.FieldByName("UPC Code");
    const TField& typeField = dataSet.FieldByName("Type");
    // A null type becomes -1, which takes the branch for types outside 0 to 3 and sends the code
    // as 14 plain digits.
    const int type = typeField.IsNull() ? -1 : static_cast<int>(typeField.AsInteger());
    faults.Field("UPC Code", codeField.AsString(), [&] {
        const double code = codeField.AsFloat();
        // Tested before the casts to integer, which are only defined for values that fit. A NaN is
        // refused as well, since it differs from its own floor. Whole numbers below 1e14 are exact
        // in a double, so no digit is lost.
        if (code < 0 || code != std::floor(code) || code >= 1e14)
            throw ERangeError("UPC/EAN code " + FloatToStr(code) +
                              " is not a whole number of 14 digits at most");
        if (type >= 0 && type <= 3)
            PutChars(buf, base, Sharp450UpcDigits(type, static_cast<long long>(code)));
        else
            BcdNumToBuf(buf, base, 14, false, static_cast<std::int64_t>(code));
    });
    faults.Check("UPC/EAN Link");
    // Set from base because off may not have moved if the inherited encoding failed or stopped
    // early.
    off = base + PrgRecSize();
}

void tEcrPrgSharp450UPCEANLink::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int base = off;
    tEcrPrgSharp450::BufToRec(dataSet, buf, index, off);
    int type = 0;
    long long code = 0;
    // If the digits are not recognised, this method sets neither field, so code and type are
    // stored as a pair or not at all.
    if (Sharp450UpcFromDigits(GetChars(buf, base, 14), type, code)) {
        dataSet.FieldByName("UPC Code").SetAsFloat(static_cast<double>(code));
        dataSet.FieldByName("Type").SetAsInteger(type);
    }
}

// ---- Mix And Match -------------------------------------------------------------------------

const TRecordLayout* tEcrPrgSharp450MixMatch::RecordLayout() const {
    // "Adjust Amount" is absent here: its six positions at 6 are a filler, as the table's value
    // differs from the register's by a factor of 100.
    static const TRecordLayout layout("Mix And Match",
                                      {Bcd(0, 2, "Table Num"), Bcd(2, 2, "Match Count"), Filler(4, 2),
                                       Filler(6, 6), Filler(12, 2), Filler(14, 8)});
    return &layout;
}

TTableDef tEcrPrgSharp450MixMatch::TableDefinition() const {
    return Typed({{"Table Num", pxLongInt}, {"Match Count", pxShort}, {"Adjust Amount", pxLongInt}}, true);
}

namespace {
// The register's value of "Adjust Amount": six digits at 6; the table holds it times 100.
constexpr TLayoutField kAdjustAmount = Bcd(6, 6, "Adjust Amount");
constexpr std::int64_t kAdjustScale = 100;
} // namespace

TFieldLimits tEcrPrgSharp450MixMatch::FieldLimits(const std::string& fieldName) const {
    if (!SameText(fieldName, kAdjustAmount.name))
        return tEcrPrgSharp450::FieldLimits(fieldName);
    // Six digits hold 0 to 999999, so the table may hold 0 to 99999900.
    const TFieldLimits held = LayoutEntryLimits(kAdjustAmount, kAdjustAmount.length);
    return TFieldLimits::Number(held.lowUnits * kAdjustScale, held.highUnits * kAdjustScale);
}

void tEcrPrgSharp450MixMatch::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    const int base = off;
    TRecordFaults faults;
    faults.Layout([&] { tEcrPrgSharp450::BufFromRec(buf, dataSet, index, off); });
    const TField& amount = dataSet.FieldByName(kAdjustAmount.name);
    faults.Field(kAdjustAmount.name, amount.AsString(), [&] {
        // What the field cannot hold is refused, not rounded into the register's digits.
        if (const std::string why = FieldRefusal(FieldLimits(kAdjustAmount.name), amount.AsString());
            !why.empty())
            throw ERangeError(why);
        // The division leaves a fraction when the amount is not a multiple of 100, and ToScaled
        // rounds it to a whole number: 1250 gives 12.5 and is sent as 12, 1350 gives 13.5 and is
        // sent as 14.
        BcdNumToBuf(buf, base + kAdjustAmount.offset, kAdjustAmount.length, false,
                    ToScaled(amount.AsFloat() / static_cast<double>(kAdjustScale), 0));
    });
    faults.Check("Mix And Match");
    off = base + PrgRecSize();
}

void tEcrPrgSharp450MixMatch::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int base = off;
    tEcrPrgSharp450::BufToRec(dataSet, buf, index, off);
    // The reverse of the division in BufFromRec: 000012 is stored as 1200. The inherited decoding
    // has no field for these positions, so they are read here.
    dataSet.FieldByName("Adjust Amount").SetAsLargeInt(BcdNumFromBuf(buf, base + 6, 6, false) * 100);
}

// ---- Non PLU Format ------------------------------------------------------------------------

const TRecordLayout* tEcrPrgSharp450NonPLU::RecordLayout() const {
    static const TRecordLayout layout(
        "Non PLU Format", {Bcd(0, 2, "Data Type"), Filler(2, 2), Bcd(4, 2, "Length Field 1"),
                           Bcd(6, 2, "Length Field 2"), Filler(8, 2), Bcd(10, 2, "Meaning Field 2"),
                           Flag(12, 0, "Check Digit Used"), Bcd(14, 2, "Tab Field 2")});
    return &layout;
}

const TRecordLayout* tEcrPrgSharp450NonPLU::HandCodedFields() const {
    static const TRecordLayout layout("Non PLU Format", {Bcd(2, 2, "System Sign")});
    return &layout;
}

TTableDef tEcrPrgSharp450NonPLU::TableDefinition() const {
    return Typed({{"Number", pxLongInt},
                  {"Data Type", pxShort},
                  {"System Sign", pxAlpha, 2},
                  {"Length Field 1", pxShort},
                  {"Length Field 2", pxShort},
                  {"Meaning Field 2", pxShort},
                  {"Check Digit Used", pxLogical},
                  {"Tab Field 2", pxShort}},
                 true);
}

void tEcrPrgSharp450NonPLU::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    const int base = off;
    tEcrPrgSharp450::BufFromRec(buf, dataSet, index, off);
    const std::string sign = dataSet.FieldByName("System Sign").AsString();
    char* end = nullptr;
    // An empty sign is sent as 0 and never reaches strtol, which leaves end null; the test below
    // therefore checks for empty before it reads *end. Base 10 keeps a leading zero from meaning
    // octal, so "08" is 8. Anything left behind the number, as in "2x", is refused.
    const long value = sign.empty() ? 0 : std::strtol(sign.c_str(), &end, 10);
    if (!sign.empty() && *end != '\0')
        throw EConvertError("'" + sign + "' is not a valid integer value");
    BcdNumToBuf(buf, base + 2, 2, false, value);
}

void tEcrPrgSharp450NonPLU::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int base = off;
    tEcrPrgSharp450::BufToRec(dataSet, buf, index, off);
    const std::int64_t sign = BcdNumFromBuf(buf, base + 2, 2, false);
    const bool ean13 = BcdNumFromBuf(buf, base, 2, false) == 2;
    // "02" and "2" are both sent as the digits 02, so the text cannot be told from the sign alone.
    // Data type 2 decides: with it a sign of 2 becomes "02", with any other type "2". Other signs
    // lose their leading zero, 05 becoming "5".
    dataSet.FieldByName("System Sign")
        .SetAsString(sign == 2 && ean13 ? std::string("02") : std::to_string(sign));
    dataSet.FieldByName("Number").SetAsInteger(index + 1);
}

void RegisterSharp450Links() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp450LinkPLU, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450UPCEANLink, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450MixMatch, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450NonPLU, tEcrPrgSharp450>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
