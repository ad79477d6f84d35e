// The Sharp framing: check characters, command and selection bodies, sequence
// digits, data frames from the work file, received blocks and negative
// acknowledgement, on a pseudo-terminal of the test's own.
#include "tests/polling/LinkFixture.h"

#include "core/framework/WorkFile.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

using sharp::CR;
using sharp::STX;

// One expected pair: the bytes to be summed and the two hex characters that must come out. The
// body is a std::string so that it can hold control bytes and bytes above 7F.
struct CheckCase {
    std::string body;
    const char* check;
};

class CheckDigitsTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckDigitsTest, Vector) {
    EXPECT_EQ(TdmCommSharp::CheckDigits(GetParam().body), GetParam().check);
}

// The vectors fit one rule: take the smallest power of two above the byte sum, subtract the sum
// and write the low byte as two upper-case hex digits. "1/10-01/" sums to 382, and 512 - 382 = 130
// = 82. From a sum of 128 up this equals the two's complement; below that it differs, so "5" gives
// 64 - 53 = 11 = 0B. The byte 80 must count as 128, not as a negative char.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CheckDigitsTest,
    ::testing::Values(CheckCase{"0/99-00/", "73"},                                // status request
                      CheckCase{"1/10-01/", "82"},                                // program send
                      CheckCase{HexBytes("04 04 04 30 30 30 30 30 31 05"), "CE"}, // selection of 1
                      CheckCase{"5", "0B"}, // sum 53: not the two's complement CB
                      CheckCase{"0/20-00/71///110000000000/", "1D"},
                      CheckCase{std::string(1, '\x80'), "80"},  // sum 128: 256 - 128
                      CheckCase{std::string(300, 'Z'), "88"})); // sum 27000: (32768 - 27000) mod 256

// Input for one command body. Fields missing from an initialiser are empty strings, so {"", "B4"}
// stands for five fields with only the second filled.
struct CommandCase {
    int digit;
    const char* command;
    const char* sub;
    std::array<std::string, 5> fields;
    const char* body;
};

// Empty fields before the last filled one still get their slash, which keeps later fields in
// position; trailing empty ones vanish. With no field filled, the body ends after the
// sub-command's slash.
TEST(CommandBodyTest, FieldsUpToTheLastNonEmptyOneEachClosedBySlash) {
    const CommandCase cases[] = {
        {0, "20", "00", {"71", "", "", "110000000000", ""}, "0/20-00/71///110000000000/"},
        {0, "99", "00", {}, "0/99-00/"},
        {1, "10", "01", {}, "1/10-01/"},
        {7, "32", "30", {"111", "", "000001-999999", "", ""}, "7/32-30/111//000001-999999/"},
        {3, "20", "02", {"", "B4"}, "3/20-02//B4/"},
        {9, "90", "00", {"", "", "", "", "X"}, "9/90-00/////X/"},
    };
    for (const CommandCase& c : cases)
        EXPECT_EQ(TdmCommSharp::CommandBody(c.digit, c.command, c.sub, c.fields), c.body);
    EXPECT_EQ(std::string("0/20-00/71///110000000000/").size(), 26u);
}

// The number is zero-padded to six digits between 04 04 04 and 05. Zero is accepted, while 1000000
// and -1 give no body, so a caller has to test the result before dereferencing it.
TEST(SelectionBodyTest, SixDigitsOrNone) {
    EXPECT_EQ(ToHex(TdmCommSharp::Frame(*TdmCommSharp::SelectionBody(1))),
              "02 04 04 04 30 30 30 30 30 31 05 43 45 0D");
    EXPECT_EQ(*TdmCommSharp::SelectionBody(999999), HexBytes("04 04 04") + "999999" + HexBytes("05"));
    EXPECT_EQ(*TdmCommSharp::SelectionBody(0), HexBytes("04 04 04") + "000000" + HexBytes("05"));
    EXPECT_FALSE(TdmCommSharp::SelectionBody(1000000));
    EXPECT_FALSE(TdmCommSharp::SelectionBody(-1));
}

class CommSharpTest : public LinkTestBase<TdmCommSharp> {
protected:
    // The base fixture is set up first, then the link is bound to the slave side of the
    // pseudo-terminal. The tests play the register by reading and writing through pty.
    void SetUp() override {
        LinkTestBase::SetUp();
        Bind(pty.slavePath());
    }
    // The frames the link wrote so far, STX to CR.
    std::vector<std::string> WrittenFrames(std::size_t count) {
        // Splits the stream at each CR without checking the STX. All complete frames already read
        // are returned, so there can be more than count; if the wait runs out there are fewer, and
        // callers must check the size or use at(). Bytes after the last CR are dropped on return
        // because pending is local.
        std::vector<std::string> frames;
        std::string pending;
        RunUntil([&] {
            pending += pty.ReadAvailable();
            for (std::size_t at; (at = pending.find(CR)) != std::string::npos;) {
                frames.push_back(pending.substr(0, at + 1));
                pending.erase(0, at + 1);
            }
            return frames.size() >= count;
        });
        return frames;
    }
    TestPty pty;
};

TEST_F(CommSharpTest, SelectionGoesOutMarkedAndWaitsForTheAnswer) {
    // The link appends its progress marks to the last memo line, so an empty line is added first
    // and LastLine() then shows the mark alone.
    memo.Add("");
    link->SendSelection();
    // 14 bytes: STX, the ten-byte selection body, two check characters and CR.
    EXPECT_EQ(ToHex(pty.ReadCount(14)), "02 04 04 04 30 30 30 30 30 31 05 43 45 0D");
    EXPECT_EQ(LastLine(), "I");
    EXPECT_EQ(link->State(), PollSntIdEnq);
    EXPECT_TRUE(link->TmrBlock->isActive());
    EXPECT_TRUE(link->adpAck->enabled());
    EXPECT_TRUE(link->adpNak->enabled());
    EXPECT_EQ(link->SeqDigit, 0); // no sequence digit in the selection
}

// Seven digits give no selection body, so the transfer fails with a message before anything is
// written. The short run at the end would let a stray byte show up.
TEST_F(CommSharpTest, AMachineNumberWiderThanSixDigitsFailsWithoutSending) {
    machine.MachineNumber = 1234567;
    link->SendSelection();
    EXPECT_EQ(link->State(), PollFailed);
    ASSERT_FALSE(memo.Lines().empty());
    EXPECT_NE(memo.Text().find("Machine number 1234567 is too long for the register selection"),
              std::string::npos);
    RunFor(50);
    EXPECT_EQ(pty.ReadAvailable(), "");
}

TEST_F(CommSharpTest, SequenceDigitsRunThroughCommandAndDataFramesAndWrapNineToZero) {
    // The work file is filled in a fixed order: Rewrite, the blocks, WriteCount, then Reset, which
    // returns the block count and readies the file for reading.
    TWorkFile& file = link->WorkFile();
    file.Rewrite();
    for (const char* b : {"AB", "CD", "EF"})
        file.AppendBlock(b);
    file.WriteCount();
    ASSERT_EQ(file.Reset(), 3);

    for (int i = 0; i < 8; ++i)
        link->SendCommand("99", "00");
    std::vector<std::string> frames = WrittenFrames(8);
    ASSERT_EQ(frames.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(frames[static_cast<std::size_t>(i)], TdmCommSharp::Frame(std::to_string(i) + "/99-00/"));
    EXPECT_EQ(link->SeqDigit, 8);

    // Data frames take the digit on: 8, 9, then 0; then the work file is done.
    const char* expected[] = {"8AB", "9CD", "0EF"};
    // NextDataBlock builds the frame in CurrentFrame but does not send it, which is why the next
    // frame read from the terminal is the 10-01 command.
    for (const char* body : expected) {
        ASSERT_TRUE(link->NextDataBlock());
        EXPECT_EQ(link->CurrentFrame, TdmCommSharp::Frame(body));
    }
    // The call that finds no more blocks uses up no digit: the last block took 0, so the following
    // command carries 1.
    EXPECT_FALSE(link->NextDataBlock());
    link->SendCommand("10", "01");
    EXPECT_EQ(WrittenFrames(1).at(0), TdmCommSharp::Frame("1/10-01/"));

    // A fixed body is sent as it is and leaves the digit alone.
    link->SendFixedCommand("0/20-00/88/");
    EXPECT_EQ(WrittenFrames(1).at(0), TdmCommSharp::Frame("0/20-00/88/"));
    EXPECT_EQ(link->SeqDigit, 2);
}

TEST_F(CommSharpTest, ReceivedFramesAreCheckedAndOverlongOnesRefused) {
    // "1AB": sum 180, 256 - 180 = 4C.
    const std::string good = HexBytes("02 31 41 42 34 43 0D");
    ASSERT_EQ(good, TdmCommSharp::Frame("1AB"));
    // Framing adds four bytes (STX, two check characters, CR), so a body of 4092 fills the
    // 4096-byte limit exactly and 4093 goes one over.
    const std::string good4096 = TdmCommSharp::Frame(std::string(4092, 'D'));
    ASSERT_EQ(good4096.size(), 4096u);
    struct {
        const char* what;
        std::string bytes;
        PollMsg msg;
        // The expected length counts the whole frame from STX to CR. A frame with wrong check
        // characters keeps its length of 7, whereas an overlong one or one too short to hold a
        // check reports 0.
        int length;
    } cases[] = {
        {"good", good, GotBlock, 7},
        {"lower-case check characters", HexBytes("02 31 41 42 34 63 0D"), BadCrc, 7},
        {"wrong check characters", HexBytes("02 31 41 42 34 44 0D"), BadCrc, 7},
        {"as long as the buffer", good4096, GotBlock, 4096},
        {"longer than the buffer", TdmCommSharp::Frame(std::string(4093, 'D')), BadCrc, 0},
        {"no room for check characters", HexBytes("02 0D"), BadCrc, 0},
    };
    std::vector<PollMsg> seen;
    // The step routine records the message at the moment it is called, so the test sees both which
    // message came and how many times.
    link->SetSteps(TStepRoutine("rec", "GetPrg-", [&] { seen.push_back(link->Msg()); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        memo.Clear();
        memo.Add("");
        link->adpBlk->Enable();
        pty.Write(c.bytes);
        ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }));
        // Waits a little longer after the first message, so that a second one for the same frame
        // would be caught by the size check.
        RunFor(20);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.msg);
        EXPECT_EQ(link->BlockLength(), c.length);
        if (c.msg == GotBlock) {
            EXPECT_EQ(link->Block(), c.bytes);
        }
        EXPECT_EQ(LastLine(), c.msg == BadCrc ? "C" : "");
        link->adpBlk->Disable();
    }
}

// SendNak counts the tries: four go out after their wait, and the fifth fails at once without a
// byte.
TEST_F(CommSharpTest, TheFifthNakForOneBlockSendsNothingAndFails) {
    link->SetState(PollNextBlk);
    for (int n = 1; n <= 4; ++n) {
        link->SendNak();
        ASSERT_TRUE(RunUntil([&] { return link->Msg() == SentNak; }, 2000)) << n; // after the NAK wait
        // Puts the message back so that the next pass cannot be satisfied by the SentNak of this
        // one.
        link->SetMsg(InitMsg);
        EXPECT_EQ(link->State(), PollNextBlk);
        // After each NAK the block packet and the timer are running again, ready for the block to
        // be repeated.
        EXPECT_TRUE(link->adpBlk->enabled());
        EXPECT_TRUE(link->TmrBlock->isActive());
        EXPECT_EQ(ToHex(pty.ReadCount(1)), "15") << n;
        EXPECT_EQ(traces.back(), "NAK_" + std::to_string(n));
    }
    link->SendNak();
    EXPECT_EQ(link->State(), PollFailed);
    EXPECT_EQ(traces.back(), "NAK_5");
    RunFor(50);
    EXPECT_EQ(pty.ReadAvailable(), "");
}

// At 10 ms a tick, 18 ticks make the 180 ms lower bound. SendNak itself must return in under 100
// ms, which shows that the wait runs from the event loop.
TEST_F(CommSharpTest, TheNakWaitIsEighteenTicksAndHoldsNothingElse) {
    TDataPacket::SetTickMs(10);
    QElapsedTimer t;
    t.start();
    link->SendNak();
    EXPECT_LT(t.elapsed(), 100); // the thread goes on at once
    ASSERT_TRUE(RunUntil([&] { return !pty.ReadAvailable().empty(); }, 2000));
    EXPECT_GE(t.elapsed(), 180);
    EXPECT_LT(t.elapsed(), 1000);
}

// The wait would end after 18 x 5 = 90 ms, so running for 200 ms goes well past the point where
// the NAK would have been written.
TEST_F(CommSharpTest, ADetachedLinkSendsNoLateNak) {
    TDataPacket::SetTickMs(5);
    link->SendNak();
    link->DetachSteps();
    RunFor(200);
    EXPECT_EQ(pty.ReadAvailable(), "");
}

// Zeros are added on the right up to 12 characters: "0001234" has seven and gets five. Longer
// patterns are not cut.
TEST_F(CommSharpTest, PatternsArePaddedToTheModelsLength) {
    EXPECT_EQ(link->PadPattern("11"), "110000000000");
    EXPECT_EQ(link->PadPattern("0001234"), "000123400000");
    EXPECT_EQ(link->PadPattern("1234567890123"), "1234567890123"); // longer: kept whole
    machine.SetEcr(std::make_unique<tEcr>());
    EXPECT_EQ(link->PadPattern("11"), "11"); // no Sharp model: no length
}

TEST_F(CommSharpTest, ABlockTimeOutOfThePacketOnlyLeavesItsLineAndTrace) {
    TDataPacket::SetTickMs(1);
    link->adpBlk->setTimeOut(5);
    int runs = 0;
    link->SetSteps(TStepRoutine("rec", "GetPrg-", [&] { ++runs; }));
    link->SetState(PollNextBlk);
    link->adpBlk->Enable();
    // STX opens the block, but no CR follows, so only the time-out can end it.
    pty.Write(HexBytes("02 31 41"));
    ASSERT_TRUE(RunUntil([&] { return !memo.Lines().empty(); }, 2000));
    EXPECT_NE(memo.Lines().back().find("Timed out waiting for block to finish."), std::string::npos);
    EXPECT_TRUE(Traced("Block_Time_Out"));
    // The step routine is not called and the state stays as it was; the packet's time-out does not
    // fail the transfer by itself.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(link->State(), PollNextBlk);
}

TEST_F(CommSharpTest, AnErrorWhileSendingFailsTheTransfer) {
    port.Close();
    // The state is set anew before each send, so every PollFailed comes from the call just made
    // and not from the one before.
    link->SetState(PollSntIdEnq);
    EXPECT_FALSE(link->SendAck());
    EXPECT_EQ(link->State(), PollFailed);
    link->SetState(PollInit);
    link->SendSelection();
    EXPECT_EQ(link->State(), PollFailed);
    link->SetState(PollNextBlk);
    link->SendNak();
    EXPECT_EQ(link->State(), PollFailed);
}

} // namespace

namespace {

TEST(SharpLinkModuleTest, SharpModelsGetTheSharpLinkWithItsPackets) {
    RegisterPollingLibrary();
    tEcrSharpLinkTest model;
    // The module becomes a child of owner, which deletes it at the end of the test. The model is
    // declared earlier and therefore outlives both.
    QObject owner;
    TdmCommBase* module = NewSharpCommModule(model, &owner);
    auto* link = dynamic_cast<TdmCommSharp*>(module);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->parent(), &owner);
    struct {
        TDataPacket* packet;
        const char* start;
        const char* end;
        int timeOut;
    } packets[] = {{link->adpEot, "04", "", 100},
                   {link->adpAck, "06", "", 100},
                   {link->adpNak, "15", "", 100},
                   {link->adpEnq, "05", "", 100},
                   {link->adpBlk, "02", "0D", 32000}};
    for (const auto& p : packets) {
        SCOPED_TRACE(p.packet->objectName().toStdString());
        EXPECT_EQ(ToHex(p.packet->startString()), p.start);
        EXPECT_EQ(ToHex(p.packet->endString()), p.end);
        EXPECT_EQ(p.packet->timeOut(), p.timeOut);
        EXPECT_FALSE(p.packet->enabled());
        // No packet starts enabled or enables itself, so whoever expects an answer must enable the
        // packet first, as the block tests above do.
        EXPECT_FALSE(p.packet->autoEnable());
        EXPECT_FALSE(p.packet->ignoreCase());
    }
    EXPECT_EQ(link->StatusEntryState, -1);
    EXPECT_FALSE(link->TmrBlock->isActive());
}

} // namespace
