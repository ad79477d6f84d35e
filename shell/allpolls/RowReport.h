#pragma once
#include <memory>
#include <string>

namespace ecr {

class TDataSet;
class tEcr;
class tEcrRpt;
class tMachine;

// The report object of a row of the table of all polls: the machine's own
// report of the row's "EcrRptClass" when the machine exists and lists it, else
// a new report of that class owned by the machine's model, or, without the
// machine, by a new model of the row's "EcrClass". Whatever was constructed
// here (and the machine copy) is freed with this object; a report of the
// machine's model is not. A class the registry does not know raises.
class TRowReport {
public:
    TRowReport(const std::string& machineId, const std::string& rptClass, const std::string& ecrClass);
    // From a row's "Machine Id", "EcrRptClass" and "EcrClass".
    explicit TRowReport(const TDataSet& row);
    ~TRowReport();
    TRowReport(const TRowReport&) = delete;
    TRowReport& operator=(const TRowReport&) = delete;

    tEcrRpt& Rpt() const { return *rpt_; }
    bool Constructed() const { return ownRpt_ != nullptr; }
    tMachine* Machine() const { return machine_.get(); }

private:
    std::unique_ptr<tMachine> machine_;
    std::unique_ptr<tEcr> ownEcr_;
    std::unique_ptr<tEcrRpt> ownRpt_;
    tEcrRpt* rpt_ = nullptr;
};

// A bare instance of a registered report class (no owner).
std::unique_ptr<tEcrRpt> CreateBareReport(const std::string& rptClass);

} // namespace ecr
