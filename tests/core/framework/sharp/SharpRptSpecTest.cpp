/*
 * Checks how a report class takes its answers from a constant spec given as a template argument.
 * TSharpRpt sits above an ordinary report class and answers from the spec where an entry is set,
 * otherwise from the class below. TSpecRpt collects the answers as strings, so that a full spec
 * and a nearly empty one can each be compared in one step.
 */
#include "core/framework/sharp/SharpRptSpec.h"

#include "core/framework/sharp/EcrRptSharp.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

// A report class below the spec with answers of its own.
class TBelow : public tEcrRptSharp {
public:
    std::string GetRptName() const override { return "Below"; }
    uint8_t RptCode() const override { return 7; }
    std::string GetRjeCode() const override { return "11"; }
    std::string GetQrClass() const override { return "TQrBelow"; }

protected:
    // Only the group list is set here. The other two stay unset, which makes inherited and missing
    // lists distinguishable.
    void SetSQLGroupList() override { sqlGroupList_ = SharpFieldList("Below"); }
};

// Names are separated by semicolons, so a name may contain a space: "Clerk;Func No" gives two
// names. The order is group, fields, sums.
inline constexpr TSharpSqlLists kLists{"Clerk;Func No", "Clerk;Func No;Amount", "Amount"};
// The spec is a template argument and holds the address of the lists, so both need static storage.
inline constexpr TSharpRptSpec kFull("Full", 49, "30", "800000000000", "tFullTable", "TfmFull", "TQrFull", 20,
                                     &kLists);
// kBaseCode and kBase mark entries left to the class below, and the omitted ones count as unset
// too.
inline constexpr TSharpRptSpec kNameOnly("Named", kBaseCode, kBase);

template <const TSharpRptSpec& Spec> class TSpecRpt : public TSharpRpt<TBelow, Spec> {
public:
    // Name, code, remote-job code, third code, table, option form, printout,
    // record size, then the three consolidation lists ("-" for none).
    std::vector<std::string> Answers() {
        std::vector<std::string> out = {this->GetRptName(), std::to_string(this->RptCode()),
                                        this->GetRjeCode(), this->GetCode3(),
                                        this->TableName(),  this->GetOptFrmClass(),
                                        this->GetQrClass(), std::to_string(this->PrgRecSize())};
        // The setters must run before the lists are read, since they are what fills them.
        this->SetSQLGroupList();
        this->SetSQLFieldsList();
        this->SetSQLSumFieldsList();
        for (const auto* list : {&this->sqlGroupList_, &this->sqlFieldsList_, &this->sqlSumFieldsList_}) {
            // An unset list gives "-" and a set but empty one gives "", so the two cannot be
            // confused.
            std::string text = *list ? "" : "-";
            for (const std::string& name : *list ? **list : std::vector<std::string>{})
                text += "[" + name + "]";
            out.push_back(text);
        }
        return out;
    }
};

TEST(SharpRptSpec, SetEntriesAnswerForTheClass) {
    EXPECT_EQ(
        TSpecRpt<kFull>().Answers(),
        (std::vector<std::string>{"Full", "49", "30", "800000000000", "tFullTable", "TfmFull", "TQrFull",
                                  "20", "[Clerk][Func No]", "[Clerk][Func No][Amount]", "[Amount]"}));
}

// The 7, "11", "TQrBelow" and [Below] come from TBelow, and the remaining defaults from further
// down. The table name falls back to the class name.
TEST(SharpRptSpec, UnsetEntriesKeepTheAnswersOfTheClassBelow) {
    TSpecRpt<kNameOnly> rpt;
    EXPECT_EQ(rpt.Answers(),
              (std::vector<std::string>{"Named", "7", "11", "", rpt.ClassName(), "TfmEcrRptOptSharp",
                                        "TQrBelow", "0", "[Below]", "-", "-"}));
}

} // namespace
} // namespace ecr
