#pragma once
#include "core/framework/Ecr.h"

#include <string>
#include <vector>

namespace ecr {

// The query-server field maps of the Sharp models whose tables and reports
// carry the same field names (the 750, the 3300, the 770): a model names its
// classes, how many job fields its employee table has, whether its PLU table
// dates its rows, and its financial codes.

// A model's classes and counts for the maps below; tEcrSharp answers its field
// maps from them when the model names them (tEcrSharp::QueryClasses).
struct TSharpQueryClasses {
    std::string PluPrg;
    bool PluDated = true; // the PLU table has "DtModified" and "DtAdded"
    std::string PluRpt;
    std::string GroupPrg;
    std::string GroupRpt;
    std::string EmplPrg;
    int EmplJobs = 0;
    std::string EmplRpt;
};

void SharpPLUPrgFields(TItemPrgFields& map, const std::string& prgClass, bool datedRows);
void SharpPLURptFields(TItemRptFields& map, const std::string& rptClass);
void SharpGroupPrgFields(TGroupPrgFields& map, const std::string& prgClass);
void SharpGroupRptFields(TGroupRptFields& map, const std::string& rptClass);
// The employee table with the job fields "Location 1" to "Location <jobs>".
void SharpEmplPrgFields(TEmplPrgFields& map, const std::string& prgClass, int jobs);
void SharpEmplRptFields(TEmplRptFields& map, const std::string& rptClass);

// A coded financial report: the code and amount fields, then each code's
// number and label, in the order of the model's list.
template <class Codes>
void SharpFnclRptFields(TFnclRptFields& map, const std::string& rptClass, const Codes& codes) {
    map.RptClass = rptClass;
    map.Coded = true;
    map.CodeCount = static_cast<int>(codes.size());
    map.List = {"Label", "Amount"};
    for (const auto& c : codes) {
        map.List.push_back(std::to_string(c.code));
        map.List.push_back(c.label);
    }
}

} // namespace ecr
