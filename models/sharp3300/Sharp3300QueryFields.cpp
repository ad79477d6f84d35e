#include "models/sharp3300/EcrSharp3300.h"

#include <cstring>

namespace ecr {

namespace {

constexpr TSharp750FnclCode kCombos[] = {
    {39681, "COMBO1"},  {39682, "COMBO2"},  {39683, "COMBO3"},  {39684, "COMBO4"},  {39685, "COMBO5"},
    {39686, "COMBO6"},  {39687, "COMBO7"},  {39688, "COMBO8"},  {39689, "COMBO9"},  {39690, "COMBO10"},
    {39691, "COMBO11"}, {39692, "COMBO12"}, {39693, "COMBO13"}, {39694, "COMBO14"}, {39695, "COMBO15"},
    {39696, "COMBO16"}, {39697, "COMBO17"}, {39698, "COMBO18"}, {39699, "COMBO19"}, {39700, "COMBO20"},
};
constexpr TSharp750FnclCode kHashTotal[] = {{13056, "HASH TOTAL"}};
constexpr TSharp750FnclCode kEmployeeCharges[] = {{38657, "EMPLOYEE GROSS CHARGE"},
                                                  {38913, "EMPLOYEE REFUND CHARGE"}};

} // namespace

const std::vector<TSharp750FnclCode>& Sharp3300FnclCodes() {
    // The 750's rows, each group of 3300 rows after the 750 row it follows.
    static const std::vector<TSharp750FnclCode> codes = [] {
        std::vector<TSharp750FnclCode> list;
        for (const TSharp750FnclCode& row : Sharp750FnclCodes()) {
            list.push_back(row);
            if (std::strcmp(row.label, "NET2") == 0)
                list.insert(list.end(), std::begin(kCombos), std::end(kCombos));
            else if (std::strcmp(row.label, "NET3 (SALES)") == 0)
                list.insert(list.end(), std::begin(kHashTotal), std::end(kHashTotal));
            else if (std::strcmp(row.label, "REFUND CHARGE8") == 0)
                list.insert(list.end(), std::begin(kEmployeeCharges), std::end(kEmployeeCharges));
        }
        return list;
    }();
    return codes;
}

void tEcrSharp3300::GetPLUPrgFields(TItemPrgFields& map) const {
    map.PrgClass = "tEcrPrgSharp3300PLU";
    map.CodeField = "PLU Num";
    map.NameField = "Price Name 1";
    map.PriceFields = {"Price 1", "Price 2", "Price 3", "Price 4", "Price 5"};
    map.SpareField.clear();
    map.CodeDigits = 6;
    map.ModifiedField.clear();
    map.AddedField.clear();
    map.SignField = "Sign";
    map.DeptField = "Department";
    map.DescField = "Description";
    map.ScaleField = "Scale";
    map.CodeType = "Integer";
}

void tEcrSharp3300::GetPLURptFields(TItemRptFields& map) const {
    map.RptClass = "tEcrRptSharp3300Plu";
    map.CodeField = "PLU Num";
    map.LevelField = "Level";
    map.QuantityField = "Quantity";
    map.AmountField = "Amount";
    map.Extra1Field.clear();
    map.Extra2Field.clear();
}

void tEcrSharp3300::GetFnclRptFields(TFnclRptFields& map) const {
    map.RptClass = "tEcrRptSharp3300Trans";
    map.Coded = true;
    const auto& codes = Sharp3300FnclCodes();
    map.CodeCount = static_cast<int>(codes.size());
    map.List = {"Label", "Amount"};
    for (const TSharp750FnclCode& c : codes) {
        map.List.push_back(std::to_string(c.code));
        map.List.push_back(c.label);
    }
}

void tEcrSharp3300::GetGroupPrgFields(TGroupPrgFields& map) const {
    map.PrgClass = "tEcrPrgSharp3300Dept";
    map.CodeField = "Dept Num";
    map.NameField = "Descriptor";
}

void tEcrSharp3300::GetGroupRptFields(TGroupRptFields& map) const {
    map.RptClass = "tEcrRptSharp3300Dept";
    map.CodeField = "Department";
    map.AmountField = "Amount";
}

void tEcrSharp3300::GetEmplPrgFields(TEmplPrgFields& map) const {
    map.PrgClass = "tEcrPrgSharp3300Employee";
    map.CodeField = "Employee Code";
    map.NameField = "Name";
    map.JobFields = {"Location 1", "Location 2", "Location 3", "Location 4",
                     "Location 5", "Location 6", "Location 7"};
}

void tEcrSharp3300::GetEmplRptFields(TEmplRptFields& map) const {
    map.RptClass = "tEcrRptSharp3300EmplTim";
    map.JobsFromField = true;
    map.DecimalHours = false;
    map.NumberField = "Number";
    map.JobFields = {"Location"};
    map.HoursField = "Edit Time";
    map.OvertimeField.clear();
}

} // namespace ecr
