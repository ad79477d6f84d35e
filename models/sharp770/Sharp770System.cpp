/*
 * Defines the grand-total and Z-counter tables, each without an index and starting as one row, and
 * the fixed-position records that fill them. Name lists drive the table definitions, and the grand
 * totals use theirs for the starting row too. The consolidated grand totals add a second step:
 * once a data block is stored in the table, its totals are passed on to the transaction report.
 */
#include "models/sharp770/Sharp770System.h"

#include "core/framework/Ecr.h"
#include "core/framework/Globals.h"
#include "models/sharp750/EcrPrgSharp750GT.h"
#include "models/sharp770/Sharp770Families.h"
#include "platform/base/Ansi.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {

// Column names for the table definition, the starting row and the transfer to the report. The
// record layout spells them out again, so both places change together.
constexpr const char* kTotals[] = {"GT 1", "GT 2", "GT 3", "GT 4"};
constexpr const char* kTransClass = "tEcrRptSharp770Trans";

} // namespace

// ---- grand totals -----------------------------------------------------------

TTableDef tEcrPrgSharp770GT::TableDefinition() const {
    TTableDef def;
    for (const char* name : kTotals)
        def.fields.push_back({name, pxMoney});
    return def; // no index
}

// A total takes fourteen characters, one of them the sign, so the largest is 99,999,999,999.99.
// The four together fill characters 0 to 55.
const TRecordLayout* tEcrPrgSharp770GT::RecordLayout() const {
    // Characters 56 to 69 carry nothing the workstation reads.
    static const TRecordLayout layout("tEcrPrgSharp770GT", {
                                                               Bcd(0, 14, "GT 1").Signed().Scaled(2),
                                                               Bcd(14, 14, "GT 2").Signed().Scaled(2),
                                                               Bcd(28, 14, "GT 3").Signed().Scaled(2),
                                                               Bcd(42, 14, "GT 4").Signed().Scaled(2),
                                                           });
    return &layout;
}

void tEcrPrgSharp770GT::InitTable(TTable& table) {
    table.Append();
    for (const char* name : kTotals)
        table.FieldByName(name).SetAsFloat(0);
    table.Post();
}

// The base stores the block first because the totals are then taken from dataSet, not from buf.
// The first and last block numbers both count as data; a block outside them gets only the base's
// handling.
void tEcrPrgSharp770GTCnsldt::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    tEcrPrgSharp770GT::BufToTbl(dataSet, buf);
    if (BlkCnt >= GetFirstBlkNo() && BlkCnt <= GetLastBlkNo())
        WriteTotalsToReport(dataSet);
}

void tEcrPrgSharp770GTCnsldt::WriteTotalsToReport(TDataSet& totals) {
    WriteConsolidatedTotals(totals, kTransClass, 0, {std::begin(kTotals), std::end(kTotals)});
}

// ---- Z counters -------------------------------------------------------------

namespace {
// This is also the record's order: counter n sits at character 4 * n, so "Daily", index 10, is at
// 40. A name inserted midway would put the later names on the wrong counters.
constexpr const char* kZCounters[] = {
    "Transaction Z1", "Cons Trans Z1",  "Server",        "Manager", "Hourly",        "PLU",          "GLU",
    "Drive Thru",     "Transaction Z2", "Cons Trans Z2", "Daily",   "Department Z1", "Department Z2"};
} // namespace

TTableDef tEcrPrgSharp770ZCounts::TableDefinition() const {
    TTableDef def;
    for (const char* name : kZCounters)
        def.fields.push_back({name, pxLongInt});
    return def; // no index
}

const TRecordLayout* tEcrPrgSharp770ZCounts::RecordLayout() const {
    static const TRecordLayout layout(
        "tEcrPrgSharp770ZCounts",
        {Bcd(0, 4, kZCounters[0]), Bcd(4, 4, kZCounters[1]), Bcd(8, 4, kZCounters[2]),
         Bcd(12, 4, kZCounters[3]), Bcd(16, 4, kZCounters[4]), Bcd(20, 4, kZCounters[5]),
         Bcd(24, 4, kZCounters[6]), Bcd(28, 4, kZCounters[7]), Bcd(32, 4, kZCounters[8]),
         Bcd(36, 4, kZCounters[9]), Bcd(40, 4, kZCounters[10]), Bcd(44, 4, kZCounters[11]),
         Bcd(48, 4, kZCounters[12])});
    return &layout;
}

// Posts the row without setting a value, so the counters start empty, unlike the grand totals,
// which start at 0.
void tEcrPrgSharp770ZCounts::InitTable(TTable& table) {
    table.Append();
    table.Post();
}

// ---- registration -----------------------------------------------------------

void RegisterSharp770System() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp770GT, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770GTCurnt, tEcrPrgSharp770GT>(),
        EcrClass<tEcrPrgSharp770GTCnsldt, tEcrPrgSharp770GT>(),
        EcrClass<tEcrPrgSharp770ZCounts, tEcrPrgSharp770>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
