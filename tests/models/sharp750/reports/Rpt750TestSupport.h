#pragma once
// The environment of the 750 report tests: a machine holding a real
// tEcrSharp750RAC1A, the table of all polls, stand-ins for the programming
// tables the reports read while their own classes are not registered, and the
// received blocks of a poll as the link stores them.
#include "core/framework/Machine.h"
#include "models/sharp750/EcrPrgSharp750.h"
#include "models/sharp750/EcrRptSharp750.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr::test::rpt750 {

// Stand-ins: the fields the reports read, no records of their own on creation.
class TStandInPrg : public tEcrPrgSharp750 {
public:
    void InitTable(TTable&) override {}
};
class tEcrPrgSharp750Srv : public TStandInPrg {
public:
    TTableDef TableDefinition() const override;
};
class tEcrPrgSharp750GTCurnt : public TStandInPrg {
public:
    TTableDef TableDefinition() const override;
};
class tEcrPrgSharp750GTCnsldt : public tEcrPrgSharp750GTCurnt {};
class tEcrPrgSharp750FunctionText : public TStandInPrg {
public:
    TTableDef TableDefinition() const override;
};
class tEcrPrgSharp750ZCounts : public TStandInPrg {
public:
    TTableDef TableDefinition() const override;
};
class tEcrPrgSharp750PLUHourlyGrp : public TStandInPrg {
public:
    TTableDef TableDefinition() const override;
};

using TFieldValues = std::vector<std::pair<std::string, std::string>>;

// A received header block (widths in bytes) and a received data block.
std::string HeaderBlock(const std::vector<int>& byteWidths, int firstBlock = 1);
std::string DataBlock(int number, const std::string& records, bool last = true);

// Runs once for the executable: the 750 and the table of all polls.
void RegisterRpt750Test();

class Rpt750Test : public Sharp750Test {
protected:
    // The 750 with the stand-ins; the machine holds a tEcrSharp750RAC1A.
    void RegisterModel() override;
    std::unique_ptr<tEcr> NewEcr() override;
    void SetUp() override;

    // The model's program of the class; the stand-in T is added when the model has none.
    template <class T> tEcrPrg& Prg(const std::string& className) {
        if (tEcrPrg* p = model->FindPrgByClass(className))
            return *p;
        auto prg = std::make_unique<T>();
        tEcrPrg& ref = *prg;
        model->AddPrg(std::move(prg));
        return ref;
    }

    template <class R> R& Rpt() {
        auto* r = dynamic_cast<R*>(model->FindRptByClass(ClassOf<R>()->Name()));
        if (!r)
            throw std::runtime_error("the model has no " + ClassOf<R>()->Name());
        return *r;
    }
    // The report table's rows: the fields' texts joined by "|".
    std::vector<std::string> Rows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
        return RptRows(rpt, fields);
    }

    tEcr* model = nullptr;
};

// `n` as two digits ("07").
std::string Two(int n);

} // namespace ecr::test::rpt750
