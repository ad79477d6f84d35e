/*
 * Receives the register's grand totals into a table and, for the consolidated ones, copies them on
 * into the financial report. BufToRec turns the three 14-character totals into money fields.
 * tEcrPrgSharp750GTCnsldt::BufToTbl lets the base class store a block first and then hands the
 * data set to WriteConsolidatedTotals, which finds the marked poll and overwrites the Amount of
 * its total rows. The Z counters at the end only need a table and a layout.
 */
#include "models/sharp750/EcrPrgSharp750GT.h"

#include "core/framework/Ecr.h"
#include "core/framework/Globals.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpConsolidation.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <optional>

namespace ecr {

using namespace ecr::layout;

namespace {

constexpr const char* kTotals[] = {"GT 1", "GT 2", "GT 3"};
constexpr int kSignMinus = 13; // the sign character "D" read as a digit

} // namespace

// ---- grand totals -----------------------------------------------------------

TTableDef tEcrPrgSharp750GT::TableDefinition() const {
    TTableDef def;
    for (const char* name : kTotals)
        def.fields.push_back({name, pxMoney});
    return def; // no index
}

const TRecordLayout* tEcrPrgSharp750GT::RecordLayout() const {
    // Characters 42 to 69 are neither read nor written.
    static const TRecordLayout layout("tEcrPrgSharp750GT", {Bcd(0, 14, "GT 1").Signed().Scaled(2),
                                                            Bcd(14, 14, "GT 2").Signed().Scaled(2),
                                                            Bcd(28, 14, "GT 3").Signed().Scaled(2)});
    return &layout;
}

// The last character of a total is its sign, so the number is read from one character less than
// the field length. Digits 0000000012345 with sign D give -12345 units, stored as -123.45; with
// another sign character the total stays positive.
void tEcrPrgSharp750GT::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    for (const TLayoutEntry& e : RecordLayout()->Entries()) {
        const int at = off + e.field.offset;
        const int digits = e.field.length - 1;
        std::int64_t units = BcdNumFromBuf(buf, at, digits, false);
        if (BcdNumFromBuf(buf, at + digits, 1, false) == kSignMinus)
            units = -units;
        dataSet.FieldByName(e.name).SetAsFloat(FromScaled(units, e.field.decimals));
    }
    off += PrgRecSize();
}

void tEcrPrgSharp750GT::InitTable(TTable& table) {
    table.Append();
    for (const char* name : kTotals)
        table.FieldByName(name).SetAsFloat(0);
    table.Post();
}

// The base call comes first because the report takes its numbers from the fields that call has
// just filled in dataSet.
void tEcrPrgSharp750GTCnsldt::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    tEcrPrgSharp750GT::BufToTbl(dataSet, buf);
    if (BlkCnt >= GetFirstBlkNo() && BlkCnt <= GetLastBlkNo())
        WriteTotalsToReport(dataSet);
}

void WriteConsolidatedTotals(TDataSet& totals, const std::string& rptClass, int rowsSkipped,
                             const std::vector<std::string>& totalFields) {
    // The poll search and the report use the table type of the totals; a data set that is no
    // TTable has none to give, so ttDefault stands in.
    const auto* totalsTable = dynamic_cast<TTable*>(&totals);
    const TTableType type = totalsTable ? totalsTable->TableType() : ttDefault;
    // The mark is gone once this returns, so a missing report or poll further down is not tried
    // again with the next block.
    const std::optional<std::int64_t> pollId = TakeMarkedPoll(
        rptClass, tEcrPrgSharp750GTCnsldt::kConsolidatedMark, tEcrPrgSharp750GTCnsldt::kRowsSearched, type);
    if (!pollId)
        return;

    TTable report;
    report.SetDatabaseName(kSharpDataDatabase);
    report.SetTableName(rptClass);
    report.SetTableType(type);
    if (!report.Exists())
        return;
    report.Open();
    // FindNearest can stop on a later poll when this one has no rows, hence the comparison of
    // "Poll Id" before anything is written.
    report.FindNearest({*pollId});
    if (!report.Eof() && report.FieldByName("Poll Id").AsLargeInt() == *pollId) {
        for (int k = 0; k < rowsSkipped; ++k)
            report.Next();
        // Totals left over when the report ends are dropped. With rowsSkipped 1, "GT 1" goes to
        // the poll's second row and "GT 3" to its fourth.
        for (size_t k = 0; k < totalFields.size() && !report.Eof(); ++k) {
            if (k > 0)
                report.Next();
            // Next may just have run past the last row, and Edit needs a current one.
            if (report.Eof())
                break;
            report.Edit();
            report.FieldByName("Amount").SetAsFloat(totals.FieldByName(totalFields[k]).AsFloat());
            report.Post();
        }
    }
    report.Close();
}

void tEcrPrgSharp750GTCnsldt::WriteTotalsToReport(TDataSet& totals) {
    // The 3300's financial report holds one row ahead of its grand totals.
    const tEcr* model = Owner();
    // Without an owner the 750's report is used and no row is skipped.
    const bool is3300 = model && model->ClassName().find("3300") != std::string::npos;
    WriteConsolidatedTotals(totals, is3300 ? "tEcrRptSharp3300Trans" : "tEcrRptSharp750Trans", is3300 ? 1 : 0,
                            {std::begin(kTotals), std::end(kTotals)});
}

// ---- Z counters -------------------------------------------------------------

namespace {
constexpr const char* kZCounters[] = {
    "Transaction Z1", "Cons Trans Z1",  "Server",        "Hourly", "PLU",           "GLU",
    "Drive Thru",     "Transaction Z2", "Cons Trans Z2", "Daily",  "Department Z1", "Department Z2"};
} // namespace

TTableDef tEcrPrgSharp750ZCounts::TableDefinition() const {
    TTableDef def;
    for (const char* name : kZCounters)
        def.fields.push_back({name, pxLongInt});
    return def; // no index
}

const TRecordLayout* tEcrPrgSharp750ZCounts::RecordLayout() const {
    // kZCounters names both the columns and these entries, so its order decides which four digits
    // of characters 0 to 47 a counter gets.
    static const TRecordLayout layout(
        "tEcrPrgSharp750ZCounts",
        {Bcd(0, 4, kZCounters[0]), Bcd(4, 4, kZCounters[1]), Bcd(8, 4, kZCounters[2]),
         Bcd(12, 4, kZCounters[3]), Bcd(16, 4, kZCounters[4]), Bcd(20, 4, kZCounters[5]),
         Bcd(24, 4, kZCounters[6]), Bcd(28, 4, kZCounters[7]), Bcd(32, 4, kZCounters[8]),
         Bcd(36, 4, kZCounters[9]), Bcd(40, 4, kZCounters[10]), Bcd(44, 4, kZCounters[11])});
    return &layout;
}

void tEcrPrgSharp750ZCounts::InitTable(TTable& table) {
    table.Append();
    table.Post();
}

} // namespace ecr
