#include "core/framework/sharp/SharpQueryFields.h"

namespace ecr {

void SharpPLUPrgFields(TItemPrgFields& map, const std::string& prgClass, bool datedRows) {
    map.PrgClass = prgClass;
    map.CodeField = "PLU Num";
    map.NameField = "Price Name 1";
    map.PriceFields = {"Price 1", "Price 2", "Price 3", "Price 4", "Price 5"};
    map.SpareField.clear();
    map.CodeDigits = 6;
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
    map.CodeField = "Department";
    map.AmountField = "Amount";
}

void SharpEmplPrgFields(TEmplPrgFields& map, const std::string& prgClass, int jobs) {
    map.PrgClass = prgClass;
    map.CodeField = "Employee Code";
    map.NameField = "Name";
    map.JobFields.clear();
    for (int job = 1; job <= jobs; ++job)
        map.JobFields.push_back("Location " + std::to_string(job));
}

void SharpEmplRptFields(TEmplRptFields& map, const std::string& rptClass) {
    map.RptClass = rptClass;
    map.JobsFromField = true;
    map.DecimalHours = false;
    map.NumberField = "Number";
    map.JobFields = {"Location"};
    map.HoursField = "Edit Time";
    map.OvertimeField.clear();
}

} // namespace ecr
