/*
 * Translates the grand totals and the inline preset between register characters and table rows.
 * The totals are decoded by position, and the consolidated program also passes each received row
 * on to the transaction report. The inline preset is one record spread over three blocks, so
 * BufToTbl gathers them in image_ across calls and decodes once, on the third. Its register and
 * terminal lists are kept as fixed-width text, which RegisterEntry later cuts by position.
 */
#include "models/sharp600/EcrPrgSharp600Dm.h"

#include "core/framework/Globals.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp750/EcrPrgSharp750GT.h"
#include "platform/base/Ansi.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <QCoreApplication>

#include <cstdio>

namespace ecr {

namespace {

constexpr const char* kTransReport = "tEcrRptSharp600Trans";
constexpr int kSignMinus = 13; // the sign character "D" read as a digit
// A received total is 13 digits and a sign character; a sent one uses all 14 places for digits.
constexpr int kTotalChars = 14;

std::string Padded(std::int64_t value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

} // namespace

// ---- Grand totals -----------------------------------------------------------------------

const std::vector<std::string>& tEcrPrgSharp600GT::TotalFields() {
    // The order is that of the record: a name's index gives its offset, so "GT 3" is at 28. The
    // table definition and both conversions use this list, which keeps them in step.
    static const std::vector<std::string> names = {"GT 1", "GT 2", "GT 3", "Training GT", "Balance GT"};
    return names;
}

TTableDef tEcrPrgSharp600GT::TableDefinition() const {
    TTableDef def;
    def.fields.push_back({"MachineID", pxShort});
    for (const std::string& name : TotalFields())
        def.fields.push_back({name, pxMoney});
    def.fields.push_back({"GT Title", pxAlpha, 24});
    return def; // no key: one row
}

void tEcrPrgSharp600GT::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    for (std::size_t i = 0; i < TotalFields().size(); ++i) {
        const int at = rec + kTotalChars * static_cast<int>(i);
        // "0000000012345D" gives 12345 units, turned to -12345 by the D, and is stored as -123.45.
        // Any other last character leaves the total positive.
        std::int64_t units = BcdNumFromBuf(buf, at, kTotalChars - 1, false);
        if (BcdNumFromBuf(buf, at + kTotalChars - 1, 1, false) == kSignMinus)
            units = -units;
        ds.FieldByName(TotalFields()[i]).SetAsFloat(FromScaled(units, 2));
    }
    off = rec + PrgRecSize();
}

void tEcrPrgSharp600GT::BufFromRec(tEcrBuf& buf, TDataSet& ds, int, int& off) {
    const int rec = off;
    for (std::size_t i = 0; i < TotalFields().size(); ++i) {
        const TField& f = ds.FieldByName(TotalFields()[i]);
        const std::int64_t units = f.IsNull() ? 0 : ToScaled(f.AsFloat(), 3);
        BcdNumToBuf(buf, rec + kTotalChars * static_cast<int>(i), kTotalChars, false,
                    units < 0 ? -units : units);
    }
    off = rec + PrgRecSize();
}

// The base makes its blank row through BufToTbl, and the flag keeps that row out of the report. It
// is cleared on failure too, or later receives would not reach the report.
void tEcrPrgSharp600GTCnsldt::InitTable(TTable& table) {
    initialising_ = true;
    try {
        tEcrPrgSharp600GT::InitTable(table);
    } catch (...) {
        initialising_ = false;
        throw;
    }
    initialising_ = false;
}

void tEcrPrgSharp600GTCnsldt::BufToTbl(TDataSet& ds, const tEcrBuf& buf) {
    tEcrPrgSharp600GT::BufToTbl(ds, buf);
    // The header block adds no row, so there are no totals to pass on then.
    if (!initialising_ && BlkCnt >= GetFirstBlkNo() && BlkCnt <= GetLastBlkNo())
        WriteTotalsToReport(ds);
}

void tEcrPrgSharp600GTCnsldt::WriteTotalsToReport(TDataSet& totals) {
    // "Balance GT" is not among the totals passed on.
    WriteConsolidatedTotals(totals, kTransReport, 0, {"GT 1", "GT 2", "GT 3", "Training GT"});
}

// ---- Inline preset --------------------------------------------------------------------------

TTableDef tEcrPrgSharp600InlinePreset::TableDefinition() const {
    TTableDef def;
    def.fields = {{"IP Address High", pxLongInt}, {"Self Terminal Num", pxShort},
                  {"Mstr Terminal Num", pxShort}, {"Bckp Mstr Term Num", pxShort},
                  {"Retry", pxLogical},           {"Look Up", pxLogical},
                  {"Positive", pxLogical},        {"Negative", pxLogical}};
    // A register field holds ten entries of six digits, a terminal field ten of three; BufToRec
    // puts only four in the last field of each list.
    for (int n = 1; n <= kListFields; ++n)
        def.fields.push_back({"Register " + std::to_string(n), pxAlpha, 60});
    for (int n = 1; n <= kListFields; ++n)
        def.fields.push_back({"Terminal " + std::to_string(n), pxAlpha, 30});
    def.fields.push_back({"Exec End Flag", pxLogical});
    def.fields.push_back({"IP Mask Address", pxShort});
    return def; // no key
}

void tEcrPrgSharp600InlinePreset::BufToTbl(TDataSet& ds, const tEcrBuf& buf) {
    const int b = BlkCnt;
    // Each receive starts on an image of "0". A later block that finds no image also gets a fresh
    // one, so places whose block did not come read as "0".
    if (b == GetFirstBlkNo() || !image_) {
        image_ = std::make_unique<tEcrBuf>();
        image_->fill('0');
    }
    if (b < GetFirstBlkNo() || b > GetLastBlkNo() || b > GetFirstBlkNo() + 2)
        return;
    const int at = kBlockChars * (b - GetFirstBlkNo());
    // A short block leaves "0" in the places it does not reach.
    const int avail = std::max(0, std::min(kBlockChars, BlkLen - 12));
    std::copy_n(buf.begin() + 12, avail, image_->begin() + at);
    // The row is made on the third block alone; a receive that ends sooner adds none.
    if (b == GetFirstBlkNo() + 2) {
        // Runs pending Qt events, so their handlers can act before the row is appended.
        QCoreApplication::processEvents();
        ds.Append();
        try {
            int off = 0;
            BufToRec(ds, *image_, 0, off);
            ds.Post();
        } catch (...) {
            ds.Cancel();
            image_.reset();
            throw;
        }
        image_.reset();
    }
}

void tEcrPrgSharp600InlinePreset::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    ds.FieldByName("IP Address High").SetAsLargeInt(BcdNumFromBuf(buf, rec, 6, false));
    ds.FieldByName("Self Terminal Num").SetAsInteger(static_cast<int>(BinNumFromBuf(buf, rec + 6, 2)));
    ds.FieldByName("Mstr Terminal Num").SetAsInteger(static_cast<int>(BinNumFromBuf(buf, rec + 8, 2)));
    ds.FieldByName("Bckp Mstr Term Num").SetAsInteger(static_cast<int>(BinNumFromBuf(buf, rec + 10, 2)));
    const char* const flags[] = {"Retry", "Look Up", "Positive", "Negative"};
    // A name's index is its bit number, so the order of the flags must not change.
    for (int bit = 0; bit < 4; ++bit)
        ds.FieldByName(flags[bit]).SetAsBoolean(BoolFromBuf(buf, rec + 12, bit));
    // One offset runs through both lists without gaps between fields, and the end flag is read
    // where it stops. The order of the loops is therefore the order of the record.
    int at = rec + 16;
    for (int n = 1; n <= kListFields; ++n) {
        std::string text;
        for (int k = 0; k < (n == kListFields ? 4 : 10); ++k, at += 6)
            text += Padded(BcdNumFromBuf(buf, at, 6, false), 6);
        ds.FieldByName("Register " + std::to_string(n)).SetAsString(text);
    }
    for (int n = 1; n <= kListFields; ++n) {
        std::string text;
        // Two characters are read but three digits stored: "07" becomes "007".
        for (int k = 0; k < (n == kListFields ? 4 : 10); ++k, at += 2)
            text += Padded(BcdNumFromBuf(buf, at, 2, false), 3);
        ds.FieldByName("Terminal " + std::to_string(n)).SetAsString(text);
    }
    ds.FieldByName("Exec End Flag").SetAsBoolean(BoolFromBuf(buf, at, 0));
    off = at + 2;
}

// Appends the single row directly, without the base's blocks of "0". The lists and flags are not
// set here.
void tEcrPrgSharp600InlinePreset::InitTable(TTable& table) {
    table.Append();
    for (const char* f : {"IP Address High", "Self Terminal Num", "Mstr Terminal Num", "Bckp Mstr Term Num",
                          "IP Mask Address"})
        table.FieldByName(f).SetAsInteger(0);
    table.Post();
}

std::string tEcrPrgSharp600InlinePreset::RegisterEntry(TDataSet& row, int k) {
    if (k < 1 || k > kRegisters)
        return "000000";
    // Entry 13 is in "Register 2" at character 12, as (13 - 1) / 10 + 1 is 2 and (13 - 1) % 10 * 6
    // is 12. An empty or short text answers "000000", as does a number out of range.
    const std::string text = row.FieldByName("Register " + std::to_string((k - 1) / 10 + 1)).AsString();
    const std::size_t at = static_cast<std::size_t>((k - 1) % 10) * 6;
    if (text.size() < at + 6)
        return "000000";
    return text.substr(at, 6);
}

} // namespace ecr
