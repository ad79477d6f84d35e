/*
 * Turns the 20-character lines of the cashier and transaction readings into report rows. Both
 * reports read the line's code first, then let DecodeLine fill the common fields, look up the text
 * and move the offset to the next line. The cashier report also keeps a running section count
 * between calls, since a line does not say which cashier it belongs to. The transaction report
 * puts four grand-total rows ahead of its first line, taken from the model's stored totals and not
 * from the received buffer.
 */
#include "models/sharp550/Sharp550TransRpts.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp550/Sharp550Families.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <memory>

namespace ecr {

const std::vector<std::uint16_t>& Sharp550TransCodes() {
    // Position is meaning here: inserting or moving a code shifts the text of those after it.
    // 0x1201 is entry 1, 0x1001 entry 5 and 0x2101 entry 13.
    static const std::vector<std::uint16_t> codes = {
        0x1201, 0x1202, 0x1203, 0x1204, 0x1001, 0x1002, 0x1003, 0x1004, 0x3001, 0x2001, 0x2201, 0x2301,
        0x2101, 0x2002, 0x2202, 0x2302, 0x2102, 0x2003, 0x2203, 0x2303, 0x2103, 0x2004, 0x2204, 0x2304,
        0x2104, 0x2500, 0x2600, 0x2400, 0x2900, 0x2A00, 0x2B00, 0x2801, 0x2802, 0x2803, 0x2700, 0x3002,
        0x1400, 0x4100, 0x4400, 0x4300, 0x4200, 0x4000, 0x4600, 0x4500, 0x5100, 0x5300, 0x5400, 0x5000,
        0x3003, 0x7001, 0x7002, 0xC000, 0xD001, 0xD002, 0xD101, 0xD102, 0x8300, 0x8200, 0xC200, 0xB001,
        0xB002, 0xB003, 0xB004, 0xC100, 0x9101, 0x9201, 0x9102, 0x9202, 0x9103, 0x9203, 0x9104, 0x9204,
        0x9105, 0x9205, 0x9106, 0x9206, 0x9107, 0x9207, 0x9108, 0x9208, 0x8001, 0x7200, 0x7100,
    };
    return codes;
}

int Sharp550TransTextNumber(std::int64_t code) {
    const auto& codes = Sharp550TransCodes();
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code)
            return static_cast<int>(i) + 1;
    return 0;
}

// ---- shared ------------------------------------------------------------------------------

TTable* tEcrRptSharp550TextedRpt::ModelTable(const char* className, tEcrPrg*& prg, TTable*& table) {
    // The caller's two pointers are the cache. While either is null the search is repeated, so a
    // program that was not found is looked for again on the next call.
    if ((!prg || !table) && Owner()) {
        prg = FindPrgByClass(Owner(), className);
        table = prg ? &prg->OpenPrgTable() : nullptr;
    }
    // A cached table that has since been closed is reported as null and not reopened here.
    return table && table->Active() ? table : nullptr;
}

std::string tEcrRptSharp550TextedRpt::TransText(std::int64_t code) {
    TTable* texts = ModelTable("tEcrPrgSharp550TransText", TransTextPrg, TransTextTbl);
    const int number = Sharp550TransTextNumber(code);
    // Number 0 means the code is not in the list, so it is turned away before the key search. The
    // descriptor is then empty, but the line is still stored with its code and amounts.
    if (!texts || number == 0 || !texts->FindKey({number}))
        return {};
    return texts->FieldByName("Text").AsString();
}

void tEcrRptSharp550TextedRpt::DecodeLine(TDataSet& ds, const tEcrBuf& buf, int& off, std::int64_t code) {
    // The line is 4 characters of code, 10 of signed amount and 6 of signed quantity, at offsets
    // 0, 4 and 14. The amount has two decimals, so 12345 becomes 123.45; the quantity is a whole
    // number.
    const int rec = off;
    ds.FieldByName("Trans Label").SetAsLargeInt(code);
    ds.FieldByName("Descriptor").SetAsString(TransText(code));
    ds.FieldByName("Amount").SetAsFloat(FromScaled(BcdNumFromBuf(buf, rec + 4, 10, true), 2));
    ds.FieldByName("Quantity").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, rec + 14, 6, true)));
    off = rec + 20;
}

// ---- cashier ------------------------------------------------------------------------------

int tEcrRptSharp550CashrTotal::GetPrgRecSize() const {
    return FieldWidth[15] + 20;
}

// The key is "Poll Id" with "Rec Num", because a transaction label comes back in the section of
// each cashier and could not identify a row within a poll.
TTableDef tEcrRptSharp550CashrTotal::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Rec Num", pxAutoInc},
             {"Cashier", pxLongInt},
             {"Trans Label", pxLongInt},
             {"Cashier Name", pxAlpha, 16},
             {"Descriptor", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

void tEcrRptSharp550CashrTotal::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // The count lives in the object and must survive from one record to the next, so it is cleared
    // just at the first record of a reading.
    if (RecordOrdinal(index) == 1)
        CashierCount = 0;
    TTable* cashiers = ModelTable("tEcrPrgSharp550CshrPreset", CshrPresetPrg, CshrPresetTbl);
    const std::int64_t code = BinNumFromBuf(buf, off, 4);
    // The opening line belongs to the new section, so the count rises before the row is filled.
    // Codes 0x1201, 0x1202, 0x1201 give cashiers 1, 1 and 2; a line ahead of any opening code
    // would get 0.
    if (code == kSectionCode)
        ++CashierCount;
    SetPollId(ds);
    ds.FieldByName("Cashier").SetAsInteger(CashierCount);
    // Without the cashier table or a row for this number the name stays empty and the line is
    // kept.
    const bool named = cashiers && cashiers->FindKey({CashierCount});
    ds.FieldByName("Cashier Name").SetAsString(named ? cashiers->FieldByName("Descriptor").AsString() : "");
    DecodeLine(ds, buf, off, code);
}

std::string tEcrRptSharp550CashrTotal::GetCode3() const {
    const int set = Opts[7];
    // Bit 0 is the stand-alone choice and overrides the register bits; an empty selection counts
    // as the same.
    if (set == 0 || (set & 1))
        return {};
    // The comparison is with the whole mask, so register 01 together with another one, such as 4 +
    // 8 = 12, falls through to "0008".
    if (set == (1 << 2)) // register 01 alone
        return "0101";
    return "0008";
}

void tEcrRptSharp550CashrTotal::SetSQLGroupList() {
    // "Poll Id" and "Rec Num" are left out, so lines of the same cashier and label can be added up
    // across polls. The fields selected below are either in this list or summed.
    sqlGroupList_ = std::make_unique<std::vector<std::string>>(
        std::vector<std::string>{"Cashier", "Cashier Name", "Trans Label", "Descriptor"});
}

void tEcrRptSharp550CashrTotal::SetSQLFieldsList() {
    sqlFieldsList_ = std::make_unique<std::vector<std::string>>(std::vector<std::string>{
        "Cashier", "Trans Label", "Descriptor", "Cashier Name", "Amount", "Quantity"});
}

void tEcrRptSharp550CashrTotal::SetSQLSumFieldsList() {
    sqlSumFieldsList_ =
        std::make_unique<std::vector<std::string>>(std::vector<std::string>{"Amount", "Quantity"});
}

// ---- transaction ----------------------------------------------------------------------------

TTableDef tEcrRptSharp550TranactnTotal::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Trans Label", pxLongInt},
             {"Descriptor", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

void tEcrRptSharp550TranactnTotal::WriteGrandTotals(TDataSet& ds) {
    bool consolidated = false;
    // Without the S-mode program, an open table, the setting's row or a value in "Param 4", the
    // current totals are used.
    if (tEcrPrg* smode = FindPrgByClass(Owner(), "tEcrPrgSharp550SModeOptions")) {
        TTable& t = smode->OpenPrgTable();
        if (t.Active() && t.FindKey({kConsolidationSetting})) {
            const TField& p4 = t.FieldByName("Param 4");
            consolidated = !p4.IsNull() && p4.AsInteger() != 0;
        }
    }
    const char* sourceClass = consolidated ? "tEcrPrgSharp550ConsolidationGT" : "tEcrPrgSharp550CurrentGT";
    const std::string label = consolidated ? "Consolidated" : "Current";
    TTable* source = nullptr;
    if (tEcrPrg* prg = FindPrgByClass(Owner(), sourceClass)) {
        source = &prg->OpenPrgTable();
        if (source->Active())
            source->First();
        else
            source = nullptr;
    }
    struct Total {
        const char* ending;
        const char* field;
    };
    static const Total totals[] = {
        {" GT 1", "GT 1"}, {" GT 2", "GT 2"}, {" GT 3", "GT 3"}, {" Training GT", "Train GT"}};
    // The four rows are written even when there is no source, with amounts of 0.
    // tEcrPrgSharp550ConsolidationGT later finds them by labels 1 to 4, which do not clash with
    // the transaction codes, the lowest being 0x1001.
    for (int i = 0; i < 4; ++i) {
        SetPollId(ds);
        ds.FieldByName("Trans Label").SetAsInteger(i + 1);
        ds.FieldByName("Descriptor").SetAsString(label + totals[i].ending);
        double amount = 0;
        if (source && !source->IsEmpty()) {
            const TField& f = source->FieldByName(totals[i].field);
            amount = f.IsNull() ? 0 : f.AsFloat();
        }
        ds.FieldByName("Amount").SetAsFloat(amount);
        ds.Post();
        // Appending after each post leaves a new record open, so after the fourth row the caller
        // can fill in the first transaction line.
        ds.Append();
    }
    if (source)
        source->Close();
}

void tEcrRptSharp550TranactnTotal::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    ModelTable("tEcrPrgSharp550TransText", TransTextPrg, TransTextTbl);
    // This must come before the fields of the current line are set, since WriteGrandTotals uses
    // and posts the record that is open on entry.
    if (BlkCnt == 2 && index == 0)
        WriteGrandTotals(ds);
    SetPollId(ds);
    // The code is read as an argument, before DecodeLine moves off past the line.
    DecodeLine(ds, buf, off, BinNumFromBuf(buf, off, 4));
}

void RegisterSharp550TransRpts() {
    TEcrModelTable table;
    table.rpts = {
        EcrClass<tEcrRptSharp550CashrTotal, tEcrRptSharp550>(),
        EcrClass<tEcrRptSharp550TranactnTotal, tEcrRptSharp550>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
