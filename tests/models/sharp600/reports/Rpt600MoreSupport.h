#pragma once
// The environment of the 600 report tests: a 600 machine with the table of all
// polls, stand-ins for the 600 tables the reports read while their classes
// are not registered, the blocks of a poll and its decoded rows.
#include "core/framework/AllPolls.h"
#include "models/sharp600/EcrRptSharp600.h"
#include "tests/models/sharp600/Sharp600TestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr::test::rpt600 {

using TFieldValues = std::vector<std::pair<std::string, std::string>>;

// Decimal digits of a record field: `len` digits, or `len` - 1 and the sign ("D" negative).
std::string U(long long v, int len);
std::string S(long long v, int len);
// A text field: two hexadecimal characters a character, padded with "20" to `len` characters.
std::string H(const std::string& text, int len);

// A framed header block with up to 80 byte widths (the first block of a poll).
std::string Header(const std::vector<int>& byteWidths = {}, int firstBlock = 1);
// A framed data block of records.
std::string Data(int number, const std::string& records, bool last = true);

class Rpt600MoreTest : public Sharp600Test {
protected:
    void SetUp() override;

    // The model's program of the class, or a stand-in added to the model.
    tEcrPrg& Prg(const std::string& className);
    using SharpModelTest::SetRows;
    void SetRows(const std::string& className, const std::vector<TFieldValues>& rows) {
        SetRows(Prg(className), rows);
    }
    template <class R> R& Rpt() {
        auto* r = dynamic_cast<R*>(model->FindRptByClass(ClassOf<R>()->Name()));
        if (!r)
            throw std::runtime_error("the model has no " + ClassOf<R>()->Name());
        return *r;
    }
    // The rows of the report table, fields joined with "|".
    std::vector<std::string> Rows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
        return RptRows(rpt, fields);
    }

    tEcr* model = nullptr;
};

} // namespace ecr::test::rpt600
