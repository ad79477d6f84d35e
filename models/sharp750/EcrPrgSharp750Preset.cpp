/*
 * Describes the preset record and derives the table from it. RecordLayout gives each setting its
 * bit or digits, and TableDefinition picks the flag columns out of that layout, so a flag added at
 * offset 14 or below gets its column by itself. The codes, the timer and the flag at 58 are listed
 * by hand and need an entry in both methods.
 */
#include "models/sharp750/EcrPrgSharp750Preset.h"

#include "platform/db/DataSet.h"

#include <cstdlib>

namespace ecr {

using namespace ecr::layout;

namespace {

// The names repeat those of the Bcd entries at 16 to 48 and of SecretFields, so renaming a code
// means changing all three places.
constexpr const char* kLongCodes[] = {"Reg Code",   "PGM 1 Code", "Auto Key PGM Code",
                                      "OP XZ Code", "X1 Code",    "Z1 Code",
                                      "X2 Code",    "Z2 Code",    "Start Up Code"};

} // namespace

const TRecordLayout* tEcrPrgSharp750Preset::RecordLayout() const {
    // Offsets count characters, two to a byte, so the flags stand at even offsets with bits 0 to
    // 7. With a byte of 00 at 10, "Time Print", "Print GLU On Roll" and "Share Print Int Dept"
    // read true, being inverted, and the other four flags there read false.
    static const TRecordLayout layout(
        "tEcrPrgSharp750Preset",
        {// REG-mode prohibitions: a set bit allows the function.
         Flag(0, 0, "Disc Entry In REG").Inverted(), Flag(0, 1, "No Sale In REG").Inverted(),
         Flag(0, 2, "Final In REG Zero Subttl").Inverted(), Flag(0, 3, "Tip Paid In REG").Inverted(),
         Flag(0, 4, "Trans In Out In REG").Inverted(), Flag(2, 0, "OP XZ Report").Inverted(),
         Flag(2, 1, "PO Operation In REG").Inverted(), Flag(2, 2, "Refund Return In REG").Inverted(),
         Flag(2, 3, "First Last Item Void").Inverted(), Flag(2, 4, "Direct Void In REG").Inverted(),
         Flag(2, 5, "Indirect Void In REG").Inverted(), Flag(2, 6, "Subtotal Void In REG").Inverted(),
         Flag(2, 7, "Void Mode In REG").Inverted(),
         // Function selections.
         Flag(4, 0, "Table Number Entry"), Flag(4, 1, "Tip Entry Method"),
         Flag(4, 2, "Server Drawer Assignment"), Flag(4, 3, "Shift Key Action"), Flag(4, 4, "Employee Sales"),
         Flag(4, 5, "Auto Hourly Report"), Flag(4, 6, "Drive Screen"), Flag(4, 7, "Compuls Condmt Cancel"),
         Flag(6, 0, "PLU Level Shift Type"), Flag(6, 1, "PLU Level Shift Mode"),
         Flag(6, 2, "PLU Price Shift Type"), Flag(6, 3, "PLU Price Shift Mode"),
         Flag(6, 4, "Level Returns To One"), Flag(6, 5, "Return Timing"), Flag(6, 6, "Person Number Entry"),
         Flag(6, 7, "Cover Count Entry"), Filler(8, 2),
         // Print options.
         Flag(10, 0, "Print Num Of Purchases"), Flag(10, 1, "Time Print").Inverted(),
         Flag(10, 2, "Journal Select"), Flag(10, 3, "Journal Letters"),
         Flag(10, 4, "Print GLU On Roll").Inverted(), Flag(10, 5, "Share Print Int Dept").Inverted(),
         Flag(10, 6, "Print At Time In Out"), Filler(12, 2),
         // Report zero skips: a set bit prints the zero lines.
         Flag(14, 0, "Zero Skip Server").Inverted(), Flag(14, 1, "Zero Skip Trans").Inverted(),
         Flag(14, 2, "Zero Skip Dept").Inverted(), Flag(14, 3, "Zero Skip PLU").Inverted(),
         Flag(14, 4, "Zero Skip Hourly").Inverted(), Flag(14, 5, "Zero Skip Daily").Inverted(),
         // Mode codes and the rest.
         Bcd(16, 4, "Reg Code"), Bcd(20, 4, "PGM 1 Code"), Bcd(24, 4, "Auto Key PGM Code"),
         Bcd(28, 4, "OP XZ Code"), Bcd(32, 4, "X1 Code"), Bcd(36, 4, "Z1 Code"), Bcd(40, 4, "X2 Code"),
         Bcd(44, 4, "Z2 Code"), Bcd(48, 4, "Start Up Code"), Bcd(52, 4, "Till Timer"),
         Bcd(56, 2, "Save Secret Code"), Flag(58, 2, "Hourly Rept Memory Type"),
         Bcd(60, 4, "Hourly Report Start Time")});
    return &layout;
}

TTableDef tEcrPrgSharp750Preset::TableDefinition() const {
    // The offset test keeps out "Hourly Rept Memory Type", the flag at 58, which is added by name
    // further down so that its column follows the codes. The fillers drop out by their codec.
    TTableDef def;
    // The Boolean fields in layout order, then the codes with their own types.
    for (const TLayoutEntry& e : RecordLayout()->Entries())
        if (e.field.codec == TImageCodec::Flag && e.field.offset <= 14)
            def.fields.push_back({e.name, pxLogical});
    for (const char* name : kLongCodes)
        def.fields.push_back({name, pxLongInt});
    // Four digits reach 9999 at most, which still fits the 16 bits of a Short.
    def.fields.push_back({"Till Timer", pxShort});
    def.fields.push_back({"Save Secret Code", pxShort});
    def.fields.push_back({"Hourly Rept Memory Type", pxLogical});
    def.fields.push_back({"Hourly Report Start Time", pxLongInt});
    return def; // no index
}

} // namespace ecr
