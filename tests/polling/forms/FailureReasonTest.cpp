// A session that fails says why where the operator looks: the event's
// "Properties" and its communication-log row carry the progress line that gives
// the reason, and a direct line whose far end closes mid-transfer ends the
// transfer at once with a line saying the line was lost.
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "tests/polling/forms/CommAppFixture.h"

#include "platform/ui/QtText.h"
#include "polling/forms/HistoryMaintFm.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

struct ReasonCase {
    const char* name;
    // Sets the line up for machine "REG1" on "Direct to COM 7".
    std::function<void(CommAppTest&, const std::filesystem::path& root)> setUp;
    const char* reason; // what the reason line says
    friend void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }
};

class FailureReasonTest : public CommAppTest, public ::testing::WithParamInterface<ReasonCase> {
public:
    sim::SharpSim& Sim(int com) { return AddSim(com); }

protected:
    // The one finished event, read back from "History".
    std::unique_ptr<tHistoryEvent> FinishedEvent() {
        tHistoryFile& file = History().HistoryFile();
        if (file.IsEmpty() || !file.First())
            return nullptr;
        return History().GetHistoryEvent(file.CurObject<tHistoryEvent>().HisEvId);
    }
    std::string LastLogReason() {
        TTable t;
        OpenCommLogTable(t, GetDataAlias());
        t.Last();
        const std::string reason = t.FieldByName("Reason").AsString();
        t.Close();
        return reason;
    }
};

TEST_P(FailureReasonTest, PropertiesAndTheLogRowNameTheReason) {
    // One try: the session that fails is the last.
    History().SetInitRetry(0);
    History().SetDefRetry(0);
    GetParam().setUp(*this, root);
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_TRUE(RunToEnd(30000));

    const std::unique_ptr<tHistoryEvent> e = FinishedEvent();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Status, kFailed);
    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::string> lines = SplitLogLines(rows[0].at("LogEntry"));
    EXPECT_NE(e->Reason.find(GetParam().reason), std::string::npos) << e->Reason << "\n"
                                                                    << rows[0].at("LogEntry");
    // The reason is one of the session's own progress lines, and the log row carries it too.
    EXPECT_NE(std::find(lines.begin(), lines.end(), e->Reason), lines.end()) << rows[0].at("LogEntry");
    EXPECT_EQ(rows[0].at("Result"), "Failed");
    EXPECT_EQ(LastLogReason(), e->Reason);
    // The closing sequence is the same: the reason's window is gone once the session ends.
    EXPECT_TRUE(Windows().empty());

    TfmHistoryEventMaint properties(nullptr, *e);
    properties.show();
    EXPECT_EQ(FromQ(properties.mmoReason->toPlainText()), e->Reason);
    ui::test::ShowAndShoot(&properties, std::string("EventProperties_") + GetParam().name);
    ui::test::ExpectTextFits(&properties, std::string("EventProperties_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, FailureReasonTest,
    ::testing::Values(ReasonCase{"PortMissing",
                                 [](CommAppTest&, const std::filesystem::path& root) {
                                     TComPort::SetComDevice(7, (root / "no-such-device").string());
                                 },
                                 "no-such-device"},
                      ReasonCase{"RegisterRefusesTheLogOn",
                                 [](CommAppTest& t, const std::filesystem::path&) {
                                     static_cast<FailureReasonTest&>(t).Sim(7).nakNextFrames(100000);
                                 },
                                 "Logon"},
                      ReasonCase{"LineLostMidTransfer",
                                 [](CommAppTest& t, const std::filesystem::path&) {
                                     static_cast<FailureReasonTest&>(t).Sim(7).dropLineAfterBlocks(1);
                                 },
                                 "Line Lost"}),
    [](const auto& info) { return std::string(info.param.name); });

// The far end of the line closes after the first block of a report: the
// transfer fails at once with the lost line named, not on the no-activity
// watchdog; the retry finds the device gone and fails on its own words.
TEST_F(CommAppTest, LineLostMidTransferEndsTheTransferAtOnce) {
    sim::SharpSim& sim = AddSim(7);
    sim.dropLineAfterBlocks(1);
    const std::string device = sim.slavePath();
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_TRUE(RunToEnd(30000));
    EXPECT_EQ(Finished().size(), 1u);
    EXPECT_EQ(Finished()[0].substr(0, 7), "REG1/" + std::to_string(kFailed) + "/");
    EXPECT_TRUE(ReportRows().empty());
    const auto rows = LogRows();
    ASSERT_FALSE(rows.empty());
    const std::vector<std::string> first = SplitLogLines(rows[0].at("LogEntry"));
    EXPECT_TRUE(HasLine(first, "Line Lost: " + device)) << rows[0].at("LogEntry");
    EXPECT_TRUE(HasLine(first, "Failed"));
    for (const auto& row : rows)
        EXPECT_FALSE(HasLine(SplitLogLines(row.at("LogEntry")), "No Activity")) << row.at("LogEntry");
}

} // namespace
} // namespace ecr::test
