/*
 * Lays out the register's grand-total and Z-counter records and carries consolidated totals into a
 * transaction report already stored. Table definitions and record layouts take their field names
 * from the same arrays, so decoded values land in the columns defined here. A consolidation block
 * is stored as an ordinary totals record first; its four amounts then replace those in the
 * grand-total rows of the waiting poll.
 */
#include "models/sharp550/Sharp550Totals.h"

#include "core/framework/Ecr.h"
#include "core/framework/Globals.h"
#include "core/framework/sharp/SharpConsolidation.h"
#include "models/sharp550/Sharp550Families.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <optional>

namespace ecr {

using namespace ecr::layout;

namespace {

// The order matters: entries 0 to 3 match the layout offsets 0, 14, 28 and 42, and transaction
// label n reads entry n - 1.
constexpr const char* kTotals[] = {"GT 1", "GT 2", "GT 3", "Train GT"};
constexpr const char* kZCounters[] = {"General Z1", "Consol Z1",  "Hourly Z1", "PLU Z1",
                                      "Cashier Z1", "General Z2", "Consol Z2", "Daily Net Z2"};
constexpr const char* kTransReport = "tEcrRptSharp550TranactnTotal";

} // namespace

TTableDef tEcrPrgSharp550CurrentGT::TableDefinition() const {
    TTableDef def;
    for (const char* name : kTotals)
        def.fields.push_back({name, pxMoney});
    return def; // no index
}

const TRecordLayout* tEcrPrgSharp550CurrentGT::RecordLayout() const {
    // The four 14-character fields follow each other without gaps, 56 characters in all. With two
    // decimals, the digits 12345 become 123.45.
    static const TRecordLayout layout("Grand Totals", {Bcd(0, 14, kTotals[0]).Signed().Scaled(2),
                                                       Bcd(14, 14, kTotals[1]).Signed().Scaled(2),
                                                       Bcd(28, 14, kTotals[2]).Signed().Scaled(2),
                                                       Bcd(42, 14, kTotals[3]).Signed().Scaled(2)});
    return &layout;
}

TTableDef tEcrPrgSharp550CurrentZ::TableDefinition() const {
    TTableDef def;
    for (const char* name : kZCounters)
        def.fields.push_back({name, pxLongInt});
    return def; // no index
}

const TRecordLayout* tEcrPrgSharp550CurrentZ::RecordLayout() const {
    static const TRecordLayout layout("Z Counters", {Bcd(0, 4, kZCounters[0]), Bcd(4, 4, kZCounters[1]),
                                                     Bcd(8, 4, kZCounters[2]), Bcd(12, 4, kZCounters[3]),
                                                     Bcd(16, 4, kZCounters[4]), Bcd(20, 4, kZCounters[5]),
                                                     Bcd(24, 4, kZCounters[6]), Bcd(28, 4, kZCounters[7])});
    return &layout;
}

void tEcrPrgSharp550ConsolidationGT::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    // This has to run first, because CompleteConsolidatedPoll reads the totals from dataSet, not
    // from buf.
    tEcrPrgSharp550CurrentGT::BufToTbl(dataSet, buf);
    // Block 1 does not complete a poll, even if the first block number is 1.
    if (BlkCnt > 1 && BlkCnt >= GetFirstBlkNo() && BlkCnt <= GetLastBlkNo())
        CompleteConsolidatedPoll(dataSet);
}

void tEcrPrgSharp550ConsolidationGT::CompleteConsolidatedPoll(TDataSet& totals) {
    // The report is opened with the table type of the totals; a dataset that is no TTable falls
    // back to this program's own type.
    const auto* totalsTable = dynamic_cast<TTable*>(&totals);
    const TTableType type = totalsTable ? totalsTable->TableType() : TableType();
    const std::optional<std::int64_t> pollId =
        TakeMarkedPoll(kTransReport, kWaitingMark, kRowsSearched, type);
    if (!pollId)
        return;

    TTable report;
    report.SetDatabaseName(kSharpDataDatabase);
    report.SetTableName(std::string(kTransReport) + ".DB");
    report.SetTableType(type);
    if (!report.Exists())
        return;
    report.Open();
    // The poll's grand-total rows carry the transaction labels 1 to 4.
    for (int label = 1; label <= 4; ++label) {
        // Existing rows are updated and none are added: a missing label is skipped and the rest
        // still get their amounts. Label 4 takes kTotals[3], "Train GT".
        if (!report.Locate("Poll Id;Trans Label", {TVariant(*pollId), TVariant(label)}))
            continue;
        report.Edit();
        report.FieldByName("Amount").SetAsFloat(totals.FieldByName(kTotals[label - 1]).AsFloat());
        report.Post();
    }
    report.Close();
}

void RegisterSharp550Totals() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp550CurrentGT, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550CurrentZ, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550ConsolidationGT, tEcrPrgSharp550CurrentGT>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
