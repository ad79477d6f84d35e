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
    void SetSQLGroupList() override { sqlGroupList_ = SharpFieldList("Below"); }
};

inline constexpr TSharpSqlLists kLists{"Clerk;Func No", "Clerk;Func No;Amount", "Amount"};
inline constexpr TSharpRptSpec kFull("Full", 49, "30", "800000000000", "tFullTable", "TfmFull", "TQrFull", 20,
                                     &kLists);
inline constexpr TSharpRptSpec kNameOnly("Named", kBaseCode, kBase);

template <const TSharpRptSpec& Spec> class TSpecRpt : public TSharpRpt<TBelow, Spec> {
public:
    std::vector<std::string> Lists() {
        std::vector<std::string> out;
        this->SetSQLGroupList();
        this->SetSQLFieldsList();
        this->SetSQLSumFieldsList();
        for (const auto* list : {&this->sqlGroupList_, &this->sqlFieldsList_, &this->sqlSumFieldsList_}) {
            std::string text = *list ? "" : "-";
            for (const std::string& name : *list ? **list : std::vector<std::string>{})
                text += "[" + name + "]";
            out.push_back(text);
        }
        return out;
    }
};

TEST(SharpRptSpec, SetEntriesAnswerForTheClass) {
    TSpecRpt<kFull> rpt;
    EXPECT_EQ(rpt.GetRptName(), "Full");
    EXPECT_EQ(rpt.RptCode(), 49);
    EXPECT_EQ(rpt.GetRjeCode(), "30");
    EXPECT_EQ(rpt.GetCode3(), "800000000000");
    EXPECT_EQ(rpt.TableName(), "tFullTable");
    EXPECT_EQ(rpt.GetOptFrmClass(), "TfmFull");
    EXPECT_EQ(rpt.GetQrClass(), "TQrFull");
    EXPECT_EQ(rpt.PrgRecSize(), 20);
    EXPECT_EQ(rpt.Lists(),
              (std::vector<std::string>{"[Clerk][Func No]", "[Clerk][Func No][Amount]", "[Amount]"}));
}

TEST(SharpRptSpec, UnsetEntriesKeepTheAnswersOfTheClassBelow) {
    TSpecRpt<kNameOnly> rpt;
    EXPECT_EQ(rpt.GetRptName(), "Named");
    EXPECT_EQ(rpt.RptCode(), 7);
    EXPECT_EQ(rpt.GetRjeCode(), "11");
    EXPECT_EQ(rpt.GetCode3(), "");
    EXPECT_EQ(rpt.GetOptFrmClass(), "TfmEcrRptOptSharp");
    EXPECT_EQ(rpt.GetQrClass(), "TQrBelow");
    EXPECT_EQ(rpt.PrgRecSize(), 0);
    EXPECT_EQ(rpt.Lists(), (std::vector<std::string>{"[Below]", "-", "-"}));
}

} // namespace
} // namespace ecr
