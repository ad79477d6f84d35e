/*
 * Fills the caller's field maps with the names under which queries find PLU, group and employee
 * data in the Sharp tables and reports. The tEcrSharp overrides ask QueryClasses() first: a model
 * that names its classes gets the shared names through the free functions below, and a null answer
 * leaves the map to tEcr. The free functions clear the entries for which these tables have no
 * field, so a map filled before keeps no stale name there.
 */
#include "core/framework/sharp/SharpQueryFields.h"

#include "core/framework/sharp/EcrSharp.h"

namespace ecr {

void tEcrSharp::GetPLUPrgFields(TItemPrgFields& map) const {
    if (const TSharpQueryClasses* c = QueryClasses())
        SharpPLUPrgFields(map, c->PluPrg, c->PluDated);
    else
        tEcr::GetPLUPrgFields(map);
}

void tEcrSharp::GetPLURptFields(TItemRptFields& map) const {
    if (const TSharpQueryClasses* c = QueryClasses())
        SharpPLURptFields(map, c->PluRpt);
    else
        tEcr::GetPLURptFields(map);
}

void tEcrSharp::GetGroupPrgFields(TGroupPrgFields& map) const {
    if (const TSharpQueryClasses* c = QueryClasses())
        SharpGroupPrgFields(map, c->GroupPrg);
    else
        tEcr::GetGroupPrgFields(map);
}

void tEcrSharp::GetGroupRptFields(TGroupRptFields& map) const {
    if (const TSharpQueryClasses* c = QueryClasses())
        SharpGroupRptFields(map, c->GroupRpt);
    else
        tEcr::GetGroupRptFields(map);
}

void tEcrSharp::GetEmplPrgFields(TEmplPrgFields& map) const {
    if (const TSharpQueryClasses* c = QueryClasses())
        SharpEmplPrgFields(map, c->EmplPrg, c->EmplJobs);
    else
        tEcr::GetEmplPrgFields(map);
}

void tEcrSharp::GetEmplRptFields(TEmplRptFields& map) const {
    if (const TSharpQueryClasses* c = QueryClasses())
        SharpEmplRptFields(map, c->EmplRpt);
    else
        tEcr::GetEmplRptFields(map);
}

void SharpPLUPrgFields(TItemPrgFields& map, const std::string& prgClass, bool datedRows) {
    map.PrgClass = prgClass;
    map.CodeField = "PLU Num";
    map.NameField = "Price Name 1";
    map.PriceFields = {"Price 1", "Price 2", "Price 3", "Price 4", "Price 5"};
    map.SpareField.clear();
    map.CodeDigits = 6;
    // Both date names go empty together for a table that does not date its rows.
    map.ModifiedField = datedRows ? "DtModified" : "";
    map.AddedField = datedRows ? "DtAdded" : "";
    map.SignField = "Sign";
    map.DeptField = "Department";
    map.DescField = "Description";
    map.ScaleField = "Scale";
    map.CodeType = "Integer";
}

void SharpPLURptFields(TItemRptFields& map, const std::string& rptClass) {
    map.RptClass = rptClass;
    map.CodeField = "PLU Num";
    map.LevelField = "Level";
    map.QuantityField = "Quantity";
    map.AmountField = "Amount";
    map.Extra1Field.clear();
    map.Extra2Field.clear();
}

void SharpGroupPrgFields(TGroupPrgFields& map, const std::string& prgClass) {
    map.PrgClass = prgClass;
    map.CodeField = "Dept Num";
    map.NameField = "Descriptor";
}

void SharpGroupRptFields(TGroupRptFields& map, const std::string& rptClass) {
    map.RptClass = rptClass;
    // The report calls this field "Department" where the group table calls it "Dept Num", so a
    // name from one map does not fit the other.
    map.CodeField = "Department";
    map.AmountField = "Amount";
}

void SharpEmplPrgFields(TEmplPrgFields& map, const std::string& prgClass, int jobs) {
    map.PrgClass = prgClass;
    map.CodeField = "Employee Code";
    map.NameField = "Name";
    // Cleared first because the loop appends: jobs 3 gives "Location 1" to "Location 3", and 0,
    // the default of EmplJobs, leaves the list empty.
    map.JobFields.clear();
    for (int job = 1; job <= jobs; ++job)
        map.JobFields.push_back("Location " + std::to_string(job));
}

void SharpEmplRptFields(TEmplRptFields& map, const std::string& rptClass) {
    map.RptClass = rptClass;
    map.JobsFromField = true;
    map.DecimalHours = false;
    map.NumberField = "Number";
    // One "Location" field here, unlike the employee table's numbered ones.
    map.JobFields = {"Location"};
    map.HoursField = "Edit Time";
    map.OvertimeField.clear();
}

} // namespace ecr
