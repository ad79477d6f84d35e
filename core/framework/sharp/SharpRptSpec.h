#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

// A report's consolidation lists: the fields grouped by, the fields selected and
// the fields summed, each list naming its fields separated by ";".
struct TSharpSqlLists {
    const char* group;
    const char* fields;
    const char* sums;
};

// An entry of a TSharpRptSpec the class the report builds on answers.
inline constexpr const char* kBase = nullptr;
inline constexpr int kBaseCode = -1;

// What a Sharp report class answers about itself, as one row of data (declared
// with its entries in order, the trailing ones left out when they keep the
// answer of the class below): name, code, remote-job code, third link code,
// table, option form, printout, record size (0: the class below's) and
// consolidation lists (null: the class below's).
struct TSharpRptSpec {
    const char* rptName = kBase;
    int rptCode = kBaseCode;
    const char* rjeCode = kBase;
    const char* code3 = kBase;
    const char* tableName = kBase;
    const char* optFrmClass = kBase;
    const char* qrClass = kBase;
    int recSize = 0;
    const TSharpSqlLists* sql = nullptr;
};

// The field names of a ";"-separated list.
std::unique_ptr<std::vector<std::string>> SharpFieldList(const char* names);

// A row's consolidation lists, read through a call: they are often a constant's
// address, which the compiler would otherwise call never null in the template's tests.
inline const TSharpSqlLists* SqlListsOf(const TSharpRptSpec& spec) {
    return spec.sql;
}

// A report class `Base` answering from `Spec`: name, code, remote-job code,
// third link code, table, option form, printout, record size and consolidation lists.
template <class Base, const TSharpRptSpec& Spec> class TSharpRpt : public Base {
public:
    std::string GetRptName() const override { return Spec.rptName ? Spec.rptName : Base::GetRptName(); }
    uint8_t RptCode() const override {
        return Spec.rptCode >= 0 ? static_cast<uint8_t>(Spec.rptCode) : Base::RptCode();
    }
    std::string GetRjeCode() const override { return Spec.rjeCode ? Spec.rjeCode : Base::GetRjeCode(); }
    std::string GetCode3() const override { return Spec.code3 ? Spec.code3 : Base::GetCode3(); }
    std::string TableName() const override { return Spec.tableName ? Spec.tableName : Base::TableName(); }
    std::string GetOptFrmClass() const override {
        return Spec.optFrmClass ? Spec.optFrmClass : Base::GetOptFrmClass();
    }
    std::string GetQrClass() const override { return Spec.qrClass ? Spec.qrClass : Base::GetQrClass(); }
    int GetPrgRecSize() const override { return Spec.recSize > 0 ? Spec.recSize : Base::GetPrgRecSize(); }

protected:
    void SetSQLGroupList() override {
        if (const TSharpSqlLists* lists = SqlListsOf(Spec))
            this->sqlGroupList_ = SharpFieldList(lists->group);
        else
            Base::SetSQLGroupList();
    }
    void SetSQLFieldsList() override {
        if (const TSharpSqlLists* lists = SqlListsOf(Spec))
            this->sqlFieldsList_ = SharpFieldList(lists->fields);
        else
            Base::SetSQLFieldsList();
    }
    void SetSQLSumFieldsList() override {
        if (const TSharpSqlLists* lists = SqlListsOf(Spec))
            this->sqlSumFieldsList_ = SharpFieldList(lists->sums);
        else
            Base::SetSQLSumFieldsList();
    }
};

} // namespace ecr
