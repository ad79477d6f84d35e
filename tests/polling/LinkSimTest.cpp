// Transfers end to end against the register simulator over a pseudo-terminal:
// the selection, a command exchange, received blocks and sent data frames, the
// NAK and time-out paths, with the marks and trace texts each leaves.
#include "tests/polling/LinkFixture.h"

#include "core/framework/WorkFile.h"
#include "tests/sim/SharpImage.h"
#include "tests/sim/SharpSim.h"
#include "tests/tools/linkrun/ProbeLink.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>

using namespace ecr;
using namespace ecr::test;
using ecr::sim::SharpSim;

namespace {

class LinkSimTest : public LinkTestBase<TProbeLink> {
protected:
    void SetUp() override {
        LinkTestBase::SetUp();
        // The register's full time for each answer, so that a busy machine cannot turn an
        // answer into a time-out; the silence cases shorten it.
        link->Times().blockMs = 3500;
        sim = std::make_unique<SharpSim>(1);
        sim->setExpectHeader(false);
        sim->setImage("71", "*",
                      {"HEADER", "0000000"
                                 "1DATA"});
        Bind(sim->slavePath());
        // The simulator misbehaves from the moment a trace text appears.
        link->OnTrace = [this](const std::string& t) {
            traces.push_back(t);
            auto it = hooks.find(t);
            if (it != hooks.end()) {
                auto hook = std::move(it->second);
                hooks.erase(it);
                hook();
            }
        };
    }
    void TearDown() override {
        LinkTestBase::TearDown();
        sim.reset();
    }
    bool RunToEnd(int capMs = 15000) {
        return RunUntil([&] { return !sink.posts.empty(); }, capMs);
    }
    int ControlBytesSeen(char c) const {
        int n = 0;
        for (const auto& r : sim->received())
            n += r.kind == sim::SimReceived::Kind::Control && r.bytes == std::string(1, c);
        return n;
    }

    std::unique_ptr<SharpSim> sim;
    std::map<std::string, std::function<void()>> hooks;
};

TProbeCommand Command(const char* text) {
    TProbeCommand c;
    EXPECT_TRUE(ParseProbeCommand(text, c));
    return c;
}

TEST_F(LinkSimTest, SelectionAcknowledgedThenOneCommandExchange) {
    link->StartReceive(Command("99-00"));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmSuccessfull}}));
    EXPECT_EQ(LastLine(), "Ia>aPE");
    ASSERT_GE(sim->frameBodies().size(), 2u);
    EXPECT_EQ(sim->frameBodies()[0], *TdmCommSharp::SelectionBody(1));
    EXPECT_EQ(sim->frameBodies()[1], "0/99-00/");
    for (const char* t :
         {"Probe-PollInit-Msg_InitMsg", "Probe-PollSntIdEnq-Msg_GotAck", "Probe-PollSntCmnd-Msg_GotAck",
          "Probe-PollNextBlk-Msg_GotBlock", "Probe-PollNextBlk-Msg_GotEot", "ProbeCmplt-PollDone"})
        EXPECT_TRUE(Traced(t)) << t;
    // The status block, stored whole in the work file.
    TWorkFile file(WorkFilePath(2));
    ASSERT_EQ(file.Reset(), 1);
    std::string block;
    ASSERT_TRUE(file.ReadBlock(block));
    EXPECT_EQ(block.front(), sharp::STX);
    EXPECT_EQ(block.back(), sharp::CR);
    EXPECT_EQ(block.substr(1, 1), "1"); // the block follows the command's sequence digit
}

TEST_F(LinkSimTest, ReceivedBlocksFollowTheRegistersSequence) {
    link->StartReceive(Command("20-00/71///110000000000/"));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(sink.posts.at(0).second, MpmSuccessfull);
    EXPECT_EQ(LastLine(), "Ia>aPPE");
    ASSERT_EQ(link->Received().size(), 2u);
    EXPECT_EQ(link->Received()[0], TdmCommSharp::Frame("1HEADER"));
    EXPECT_EQ(link->Received()[1], TdmCommSharp::Frame("20000000"
                                                       "1DATA"));
    EXPECT_EQ(sim->commands().at(0).field(4), "110000000000");
}

TEST_F(LinkSimTest, ADataFrameNakedOnceIsResentWithItsOwnDigit) {
    hooks["ProbeSnd-PollSntCmnd-Msg_GotAck"] = [this] { sim->nakNextFrames(1); };
    link->StartSend("01", {"ABC", "DEF"});
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(sink.posts.at(0).second, MpmSuccessfull);
    EXPECT_EQ(LastLine(), "Ia>aNAAE");
    EXPECT_TRUE(Traced("ProbeSnd-PollSndNxtBlk-Msg_GotNak"));
    const std::vector<std::string> bodies = sim->frameBodies();
    ASSERT_EQ(bodies.size(), 5u); // selection, command, the first frame twice, the second
    EXPECT_EQ(bodies[1], "0/10-01/");
    EXPECT_EQ(bodies[2], "1ABC");
    EXPECT_EQ(bodies[3], "1ABC");
    EXPECT_EQ(bodies[4], "2DEF");
    ASSERT_EQ(sim->downloads().size(), 1u);
    EXPECT_EQ(sim->downloads()[0].blocks, (std::vector<std::string>{"ABC", "DEF"}));
    EXPECT_TRUE(sim->downloads()[0].complete);
    EXPECT_EQ(sim->sequenceErrors(), 0);
}

struct FailCase {
    const char* name;
    std::function<void(LinkSimTest&)> arrange;
    const char* marks;
    std::vector<std::string> traces; // each written at least once
    int naksToRegister;
    int selections;
    int blockMs = 3500;
};

class LinkFailTest : public LinkSimTest, public ::testing::WithParamInterface<FailCase> {
public:
    SharpSim& Sim() { return *sim; }
    void Hook(const std::string& trace, std::function<void()> fn) { hooks[trace] = std::move(fn); }
    void ShortenBlockTimer(int ms) { link->TmrBlock->setInterval(ms); }
};

TEST_P(LinkFailTest, EndsFailedWithItsMarksAndTraces) {
    const FailCase& c = GetParam();
    link->Times().blockMs = c.blockMs;
    c.arrange(*this);
    link->StartReceive(Command("20-00/71///110000000000/"));
    ASSERT_TRUE(RunToEnd(20000));
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmFailed}}));
    EXPECT_EQ(LastLine(), c.marks);
    for (const std::string& t : c.traces)
        EXPECT_TRUE(Traced(t)) << t;
    EXPECT_TRUE(Traced("ProbeCmplt-PollFailed"));
    EXPECT_EQ(ControlBytesSeen(sharp::NAK), c.naksToRegister);
    int selections = 0;
    for (const std::string& b : sim->frameBodies())
        selections += b == *TdmCommSharp::SelectionBody(1);
    EXPECT_EQ(selections, c.selections);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LinkFailTest,
    ::testing::Values(
        // Five bad blocks in a row: four NAKs go out, the fifth is not sent.
        FailCase{"FifthNakFails",
                 [](LinkSimTest& t) { static_cast<LinkFailTest&>(t).Sim().corruptNextBlocks(5); },
                 "Ia>aCCCCCF",
                 {"Probe-PollNextBlk-Msg_BadCrc", "NAK_1", "NAK_2", "NAK_3", "NAK_4", "NAK_5"},
                 4,
                 1},
        // A register that never answers: the selection is tried four times, 3.5 s (here
        // shortened) apart, then the time-out path fails the transfer.
        FailCase{"SilentRegister",
                 [](LinkSimTest& t) { static_cast<LinkFailTest&>(t).Sim().setSilent(true); },
                 "IIIIF",
                 {"Probe-PollSntIdEnq-Msg_TimeOut"},
                 0,
                 4,
                 300},
        // Silence where the blocks should come: "T" and a NAK each time, failed at the fifth.
        FailCase{"SilenceInsteadOfBlocks",
                 [](LinkSimTest& t) {
                     auto& f = static_cast<LinkFailTest&>(t);
                     f.Hook("Probe-PollSntCmnd-Msg_GotAck", [&f] {
                         f.Sim().setSilent(true);
                         f.ShortenBlockTimer(300);
                     });
                 },
                 "Ia>aTTTTTF",
                 {"Probe-PollNextBlk-Msg_TimeOut", "NAK_4", "NAK_5"},
                 4,
                 1},
        // The command refused with EOT.
        FailCase{"RefusedCommand",
                 [](LinkSimTest& t) { static_cast<LinkFailTest&>(t).Sim().eotToNextCommand(); },
                 "Ia> BAD COMMAND F",
                 {"Probe-PollSntCmnd-Msg_GotEot"},
                 0,
                 1}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

} // namespace
