// The break amounts of every model's tax table hold what the register's steps
// hold: a break lies from the one before it (the lower limit for the first) to
// the widest step above it, or is 0, which ends the list; a break the type or
// an earlier 0 leaves unsent has no limits. A received record lies within them
// and goes back unchanged.
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/objects/Streamable.h"
#include "platform/db/Table.h"
#include "tests/models/SharpModelTest.h"
#include "tests/models/allmodels/ModelVersions.h"
#include "tests/tools/linkrun/BuiltModels.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ecr::test {
namespace {

struct TTaxCase {
    const char* name;
    const char* modelClass;
    const char* prgClass;
    const char* stem; // the break fields, "<stem>1" to "<stem>73"
};

void PrintTo(const TTaxCase& c, std::ostream* os) {
    *os << c.modelClass << " " << c.prgClass;
}

const TTaxCase kTaxCases[] = {
    {"S410", "tEcrSharp410", "tEcrPrgSharp410TaxTable", "Pitch "},
    {"S420", "tEcrSharp420", "tEcrPrgSharp420TaxTable", "Pitch "},
    {"S450", "tEcrSharp450", "tEcrPrgSharp450TaxTable", "Pitch "},
    {"S600", "tEcrSharp600", "tEcrPrgSharp600TaxTbl", "Break Point "},
    {"S700", "tEcrSharp700", "tEcrPrgSharp600TaxTbl", "Break Point "},
};

class TaxBreakLimitsTest : public SharpModelTest, public ::testing::WithParamInterface<TTaxCase> {
protected:
    void RegisterModel() override { RegisterBuiltModels(); }
    std::unique_ptr<tEcr> NewEcr() override { return NewModelOfClass(GetParam().modelClass); }
    std::string Break(int n) const { return GetParam().stem + std::to_string(n); }
    // One row: the type, the lower limit and the first breaks.
    TTable& OneRow(const char* type, const char* lower, const std::vector<const char*>& breaks) {
        tEcrPrg& prg = Prg(GetParam().prgClass);
        TFieldValues row = {{"Number", "1"}, {"Type", type}, {"Lower Limit", lower}};
        for (std::size_t i = 0; i < breaks.size(); ++i)
            row.push_back({Break(static_cast<int>(i) + 1), breaks[i]});
        SetRows(prg, {row});
        TTable& t = prg.OpenPrgTable();
        t.First();
        return t;
    }
};

TEST_P(TaxBreakLimitsTest, ABreakHoldsAStepAboveTheOneBeforeOrZero) {
    ASSERT_TRUE(machine.FEcr()) << GetParam().modelClass << " is not built";
    tEcrPrg& prg = Prg(GetParam().prgClass);
    struct TCheck {
        const char* type;
        int n;
        TFieldLimits limits;
    };
    const TFieldLimits none;
    const TCheck checks[] = {
        {"2", 1, TFieldLimits::NumberOrZero(10, 109, 2)}, // above the lower limit
        {"2", 2, TFieldLimits::NumberOrZero(15, 114, 2)},
        {"2", 3, TFieldLimits::NumberOrZero(29, 128, 2)},
        {"2", 4, none}, // break 3 is 0: the list has ended
        {"2", 73, none},
        {"3", 2, TFieldLimits::NumberOrZero(15, 10014, 2)}, // four-digit steps
        {"3", 36, none},
        {"3", 37, none}, // type 3 sends 36 breaks
        {"1", 1, none},  // a rate sends no breaks
        {"0", 1, none},
    };
    for (const TCheck& c : checks) {
        TTable& t = OneRow(c.type, "0.10", {"0.15", "0.29", "0", "0.50"});
        EXPECT_EQ(prg.RowFieldLimits(Break(c.n), t), c.limits) << "type " << c.type << ", " << Break(c.n);
    }
    // Without a row: from 0 to the widest lower limit and steps.
    EXPECT_EQ(prg.FieldLimits(Break(1)), TFieldLimits::Number(0, 99999999 + 9999, 2));
    EXPECT_EQ(prg.FieldLimits(Break(73)), TFieldLimits::Number(0, 99999999 + 73 * 99, 2));
}

TEST_P(TaxBreakLimitsTest, ARowWithABreakBelowTheOneBeforeIsRefusedByName) {
    ASSERT_TRUE(machine.FEcr()) << GetParam().modelClass << " is not built";
    tEcrPrg& prg = Prg(GetParam().prgClass);
    EXPECT_EQ(prg.RowRefusal(OneRow("2", "0.10", {"0.15", "0.29", "0"})), "");
    EXPECT_EQ(prg.RowRefusal(OneRow("2", "0.10", {"0.15", "0.12"})),
              Break(2) + ": The number must be 0 or between 0.15 and 1.14.");
    EXPECT_EQ(prg.RowRefusal(OneRow("2", "0.10", {"1.10"})),
              Break(1) + ": The number must be 0 or between 0.10 and 1.09.");
}

TEST_P(TaxBreakLimitsTest, AReceivedRecordLiesWithinItsLimitsAndGoesBackUnchanged) {
    ASSERT_TRUE(machine.FEcr()) << GetParam().modelClass << " is not built";
    auto& prg = dynamic_cast<tEcrPrgSharp&>(Prg(GetParam().prgClass));
    const std::string head2 = "02"
                              "00082500"
                              "0100"
                              "00000010"
                              "0000"
                              "000000";
    const std::string head3 = "03" + head2.substr(2);
    // The widest steps of each type, then the end of the list.
    const std::string records[] = {
        head2 + "05" + "99" + "00" + std::string(2 * 70, 'F'),
        head3 + "0005" + "9999" + std::string(4 * 34, 'F') + "00",
    };
    for (const std::string& record : records) {
        TTable& t = OneRow("0", "0", {});
        t.Edit();
        int off = 0;
        prg.BufToRec(t, MakeEcrBuf(record, '0'), 0, off);
        t.FieldByName("Number").SetAsInteger(1);
        t.Post();
        EXPECT_EQ(prg.RowRefusal(t), "") << record.substr(0, 2);
        tEcrBuf sent = MakeEcrBuf("", '0');
        off = 0;
        prg.BufFromRec(sent, t, 0, off);
        EXPECT_EQ(GetChars(sent, 0, 178), record);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, TaxBreakLimitsTest, ::testing::ValuesIn(kTaxCases),
                         [](const ::testing::TestParamInfo<TTaxCase>& info) { return info.param.name; });

} // namespace
} // namespace ecr::test
