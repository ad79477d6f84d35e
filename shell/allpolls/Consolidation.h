#pragma once
#include "platform/base/DateTime.h"

#include <functional>
#include <string>
#include <vector>

namespace ecr {

class TQuery;
class TTable;
class tEcrRpt;

// What the operator chose in "Consolidation Ranges".
struct TConsolidationRanges {
    TDateTime startDay = 0; // whole days; the times are ignored
    TDateTime endDay = 0;
    int firstStore = 0, lastStore = 0;
    int firstMachine = 0, lastMachine = 0;
    std::string pollType = "ALL"; // "ALL", "X", "Z"
    std::string pollArea = "ALL"; // "ALL", "AREA 1" ... "AREA 5"
    bool exportToFile = false;
};

// Whether a report of these classes and name can be summed: Sharp reports of
// the listed kinds and "T-Log" cannot.
bool CanConsolidate(const std::string& ecrClass, const std::string& rptClass, const std::string& reportName);

// The qualifying polls of the report class: poll date within the days, store
// and machine within their ranges, type and area when chosen. Values are bound
// parameters; the result's one column is "Poll Id".
void BuildPollQuery(TQuery& query, const std::string& allPollsTable, const TConsolidationRanges& ranges,
                    const std::string& rptClass);

// One poll in the consolidation's ranges.
struct TConsolidatedPoll {
    int pollId = 0;
    std::string machineId, reportName, ecrClass;
};

// The polls in the ranges, in poll id order, with their machine, report name and
// model: those of the report class, or (`otherReports`) those of other classes.
void BuildPollListQuery(TQuery& query, const std::string& allPollsTable, const TConsolidationRanges& ranges,
                        const std::string& rptClass, bool otherReports);

// "Summed 3 polls of machines REG1 (2 polls), REG2 (1 poll)." and, when polls in
// the ranges were left out, each of them (the first 20) with its machine and report.
std::string ConsolidatedPollsText(const std::vector<TConsolidatedPoll>& summed,
                                  const std::vector<TConsolidatedPoll>& leftOut);

// The summing query over the open report table for the qualifying polls (the
// poll query's condition, as a sub-query with the same bound parameters).
// Summed columns are named "SUM OF <field>", the others after their field.
void BuildSumQuery(TQuery& query, TTable& reportTable, tEcrRpt& rpt, const std::string& allPollsTable,
                   const TConsolidationRanges& ranges, const std::string& rptClass);

// A consolidation on the current row of dmAllPolls().tblAllPolls: the
// temporary poll ("Misc Info 3" = -1, the ranges in its machine fields) and
// its summed report rows exist only inside Run; they are removed afterwards,
// whatever happens.
class TConsolidation {
public:
    // Names the current step ("Retrieving Report Object..." ...).
    std::function<void(const std::string&)> OnStatus;
    // One processed field or row.
    std::function<void()> OnProgress;
    // The export of the temporary poll (tblAllPolls on it), when asked for.
    std::function<void()> OnExport;
    // Copied into PrintZeroSkip before the printout.
    bool zeroSkip = true;

    // Answers false (after "No reports of selected type in these ranges.") when
    // no poll qualifies.
    bool Run(const TConsolidationRanges& ranges);

    // The temporary poll's id of the last run (0 before one).
    int TempPollId() const { return tempPollId_; }
    // The polls the last run summed, and those in its ranges it left out because
    // their report class differs (another model's report cannot be summed with it).
    const std::vector<TConsolidatedPoll>& SummedPolls() const { return summed_; }
    const std::vector<TConsolidatedPoll>& LeftOutPolls() const { return leftOut_; }

private:
    void Status(const std::string& text);
    int tempPollId_ = 0;
    std::vector<TConsolidatedPoll> summed_, leftOut_;
};

} // namespace ecr
