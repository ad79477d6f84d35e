/*
 * Plays the link's side of the register protocol against a simulated register on a
 * pseudo-terminal, then compares the bytes that came back and the simulator's own records with
 * what was expected. A test scripts the simulator first, opens an exchange with a selection and a
 * command, and then either collects the reply or sends blocks closed by EOT. The simulator answers
 * from the Qt event loop, so nothing happens until a link read or RunUntil lets that loop run. The
 * misbehaviour tests set one fault at a time and check that normal service resumes once it is
 * spent, or that the line stays dead.
 */
#include "tests/sim/SharpSim.h"
#include "tests/sim/TestLink.h"

#include "tests/platform/comm/TestPty.h"
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>

namespace ecr::sim {
namespace {

using test::TestLink;

using test::Ack;
const std::string Nak(1, NAK);
using test::Eot;
const std::string Enq(1, ENQ);

// Body of a received frame (between STX and the check characters); fails the test when its
// check characters are wrong.
std::string CheckedBody(const std::string& frame) {
    EXPECT_GE(frame.size(), 4u) << Printable(frame);
    // EXPECT_GE reports a short frame but does not stop, so this return keeps the unsigned
    // subtractions below from wrapping and front() from reading an empty string.
    if (frame.size() < 4)
        return {};
    // Four bytes surround the body: STX, two check characters and CR. The body "1HEADER" (7
    // characters) therefore travels as an 11-byte frame.
    const std::string body = frame.substr(1, frame.size() - 4);
    EXPECT_EQ(frame.front(), STX);
    EXPECT_EQ(frame.back(), CR);
    EXPECT_EQ(frame.substr(frame.size() - 3, 2), CheckDigits(body)) << Printable(frame);
    return body;
}

class SimTest : public ::testing::Test {
protected:
    // Selection and command, both acknowledged.
    void Open(const std::string& commandBody) {
        // A failed ASSERT returns from Open alone, and the calling test carries on with its next
        // line.
        ASSERT_TRUE(link.select(1));
        link.sendFrame(commandBody);
        ASSERT_EQ(link.next(), Ack) << commandBody;
    }

    // Declared before link because members are built in this order and link needs the slave path.
    // Link is also destroyed first, while the far end still exists.
    SharpSim sim{1};
    TestLink link{sim.slavePath()};
};

TEST_F(SimTest, SelectionAndCheckCharacters) {
    struct Case {
        const char* what;
        std::string frame;
        std::string answer; // empty: the register keeps quiet
    };
    std::string badCheck = Frame(SelectionBody(1));
    // A frame ends with check, check, CR, so size - 2 is the second check character. STX, body and
    // CR stay intact, which leaves the check as the one reason for the NAK.
    badCheck[badCheck.size() - 2] = '0';
    std::string lowerCase = Frame(SelectionBody(1));
    lowerCase.replace(lowerCase.size() - 3, 2, "ce");
    // The rows share one simulator, so their order matters: the first row selects the register,
    // yet the command row expects silence, so a frame in between must have ended that selection.
    // In the last row index 9 is the first check character, behind STX and the eight body
    // characters.
    const Case cases[] = {
        {"own number", Frame(SelectionBody(1)), Ack},
        {"another register", Frame(SelectionBody(2)), ""},
        {"number too wide", Frame(SelectionBody(1234567)), ""},
        {"wrong check characters", badCheck, Nak},
        {"lower-case check characters", lowerCase, Nak},
        {"a command without selection", Frame("0/99-00/"), ""},
        {"a bad command frame without selection", Frame("0/99-00/").replace(9, 1, "0"), Nak},
    };
    for (const Case& c : cases) {
        link.send(c.frame);
        // Silence can't be read, so it is shown by 150 ms without a byte; an expected answer is
        // read with next() and need not wait that long.
        const std::string got = c.answer.empty() ? link.drain(150) : link.next();
        EXPECT_EQ(Printable(got), Printable(c.answer)) << c.what;
    }
    // Unanswered and refused frames are recorded too, so the indexes below match the rows: 0 is
    // the good selection, 3 the one with wrong check characters.
    ASSERT_EQ(sim.received().size(), std::size(cases));
    EXPECT_TRUE(sim.received()[0].checkOk);
    EXPECT_FALSE(sim.received()[3].checkOk);
}

TEST_F(SimTest, StatusReplyCarriesValuesAndRegisterErrors) {
    sim.setStatus(5, 1, {0, 17, 44});
    Open("0/99-00/");
    const std::vector<std::string> frames = link.receiveAll();
    ASSERT_EQ(frames.size(), 2u);
    const std::string body = CheckedBody(frames[0]);
    // Positions of the stored frame: A at 2, B at 4, register i's code at 10 + 2(i - 1).
    EXPECT_EQ(frames[0].substr(1, 1), "1"); // the digit after the command's 0
    EXPECT_EQ(frames[0].substr(2, 4), "0501");
    // Codes are two decimal digits, so 17 arrives as "17" and not as hexadecimal "11". Register
    // 2's code sits at 10 + 2 = 12.
    EXPECT_EQ(frames[0].substr(10, 6), "001744");
    EXPECT_EQ(frames[1], Eot);
    // The selection frame is not counted as a command, which leaves one entry although two frames
    // were sent.
    ASSERT_EQ(sim.commands().size(), 1u);
    EXPECT_EQ(sim.commands()[0].command, "99");
}

TEST_F(SimTest, ReportServedAsBlocksThenEot) {
    const std::string header = HeaderBlock(0x71, 1, 3, 1, 2, {4});
    const std::vector<std::string> image = ImageBlocks(header, "AAAABBBBCCCC", 4, 2);
    sim.setImage("71", "110000000000", image);

    Open("0/20-02/71///110000000000/010000000000/");
    const std::vector<std::string> frames = link.receiveAll();
    ASSERT_EQ(frames.size(), image.size() + 1);
    for (std::size_t i = 0; i < image.size(); ++i) {
        const std::string body = CheckedBody(frames[i]);
        // The command used digit 0, so the first block carries 1. The modulo turns the tenth
        // block's digit back to 0.
        EXPECT_EQ(body.substr(0, 1), std::to_string((i + 1) % 10)) << i;
        EXPECT_EQ(body.substr(1), image[i]) << i;
    }
    // The last-block mark at position 9 of the stored frame, on the last block only.
    EXPECT_EQ(frames[1][9], '0');
    // Frame 0 is the header, so frames 1 and 2 are the data blocks. Position 9 of a frame is index
    // 7 of the stored block, since STX and the sequence digit come in front.
    EXPECT_EQ(frames[2][9], '1');
    EXPECT_EQ(frames.back(), Eot);

    // Empty fields count: "71///110000000000" puts 71 in field 1, leaves 2 and 3 empty and makes
    // the range field 4.
    const SimCommand& cmd = sim.commands().at(0);
    EXPECT_EQ(cmd.subCommand, "02");
    EXPECT_EQ(cmd.field(4), "110000000000");
    EXPECT_EQ(cmd.field(5), "010000000000");
}

TEST_F(SimTest, ImageLookupByCodeAndRange) {
    sim.setImage("71", "*", {"ANY"});
    sim.setImage("71", "108000000000", {"AREA2"});
    sim.setImage("88", "", {"TLOG"});
    struct Case {
        const char* body;
        std::string block; // empty: refused with EOT
    };
    // An exact range wins over "*", even though "*" was stored first. The request for 88 has no
    // field 4, so it looks up the empty range, and A9 has no image at all.
    const Case cases[] = {
        {"0/20-00/71///108000000000/", "AREA2"},
        {"0/20-00/71///110000000000/", "ANY"},
        {"0/20-00/88/", "TLOG"}, // the fixed T-LOG request
        {"0/20-00/A9/", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(link.select(1)) << c.body;
        link.sendFrame(c.body);
        if (c.block.empty()) {
            // The EOT comes in place of the ACK and ends the exchange, so there are no frames to
            // collect and the next row selects again.
            EXPECT_EQ(link.next(), Eot) << c.body;
            continue;
        }
        ASSERT_EQ(link.next(), Ack) << c.body;
        const std::vector<std::string> frames = link.receiveAll();
        ASSERT_EQ(frames.size(), 2u) << c.body;
        EXPECT_EQ(CheckedBody(frames[0]).substr(1), c.block) << c.body;
    }
}

TEST_F(SimTest, RefusedReceiveIsExplainedByTheNextStatusOnly) {
    ASSERT_TRUE(link.select(1));
    link.sendFrame("0/20-00/55///11000000/");
    EXPECT_EQ(link.next(), Eot);
    // No image was stored, so the receive was refused. The first status then gives the default
    // refusal values 4 and 2 ("0402"), and the second is back to the normal 0 and 0.
    for (const char* expected : {"0402", "0000"}) {
        Open("0/99-00/");
        const std::vector<std::string> frames = link.receiveAll();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].substr(2, 4), expected);
    }
}

TEST_F(SimTest, FileAllocationServedForCommand90) {
    const std::vector<std::string> fat = {HeaderBlock(1, 1, 99, 1, 4, {8}, "/FILE/"),
                                          HeaderBlock(17, 2, 500, 5, 40, {16, 2}, "/FILE/")};
    sim.setFileAllocation(fat);
    Open("0/90-00/");
    const std::vector<std::string> frames = link.receiveAll();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(CheckedBody(frames[1]).substr(1), fat[1]);
    // The number follows STX, the digit and the six characters of "/FILE/", hence position 8. It
    // is hexadecimal: 17 reads "11".
    EXPECT_EQ(frames[1].substr(8, 2), "11"); // file number 17 where the table reads it
    EXPECT_EQ(frames[2], Eot);
}

// Sends a program: selection, command "10", the blocks with digits from 1, EOT.
void SendProgram(TestLink& link, const std::string& sub, const std::vector<std::string>& blocks) {
    ASSERT_TRUE(link.select(1));
    link.sendFrame("0/10-" + sub + "/");
    ASSERT_EQ(link.next(), Ack);
    // The command frame had digit 0, so the blocks start at 1.
    char digit = '1';
    for (const std::string& block : blocks) {
        link.sendFrame(std::string(1, digit) + block);
        ASSERT_EQ(link.next(), Ack) << block;
        // Works on the digit's value, so '9' gives (9 + 1) % 10 and becomes '0' instead of the
        // character after '9'.
        digit = static_cast<char>('0' + (digit - '0' + 1) % 10);
    }
    // The register sends nothing back for this EOT, so callers wait for the download's complete
    // flag before they look at the result.
    link.send(Eot);
}

TEST_F(SimTest, ProgramSendIsStoredInMemory) {
    const std::string header = HeaderBlock(0x17, 2, 2, 1, 1, {16});
    std::vector<std::string> blocks{header};
    // With the header this makes twelve blocks, numbered 1 to 9, then 0, 1 and 2.
    for (int i = 1; i <= 11; ++i) // past nine, so the digits wrap
        blocks.push_back(DataBlock(i, i == 11, "0123456789ABCDEF"));
    SendProgram(link, "01", blocks);
    // The emptiness test comes first because the condition is polled from the start, when there
    // may be no entry to index.
    ASSERT_TRUE(ecr::test::RunUntil([&] { return !sim.downloads().empty() && sim.downloads()[0].complete; }));

    const SimDownload& d = sim.downloads()[0];
    EXPECT_EQ(d.subCommand, "01");
    EXPECT_EQ(d.code, "17");
    EXPECT_EQ(d.blocks, blocks);
    EXPECT_EQ(sim.sequenceErrors(), 0);
    // This range was never stored by name; a program that was sent in is found under any range.
    ASSERT_NE(sim.image("17", "0001234"), nullptr);
    EXPECT_EQ(*sim.image("17", "0001234"), blocks);

    // The append form adds the data blocks behind what is stored.
    SendProgram(link, "00", {header, "EXTRA"});
    ASSERT_TRUE(
        ecr::test::RunUntil([&] { return sim.downloads().size() == 2 && sim.downloads()[1].complete; }));
    // One more than before, not two: the header of the append form is not stored a second time, so
    // 12 blocks become 13.
    EXPECT_EQ(sim.image("17", "")->size(), blocks.size() + 1);
    EXPECT_EQ(sim.image("17", "")->back(), "EXTRA");
}

TEST_F(SimTest, RamProgramHeaderNamesItsCodeAtOffsetEight) {
    // With the first number zero, the code comes from the second. Behind the six characters of
    // "/HDR1/", 00 fills offsets 6 and 7 and C5 starts at 8.
    std::string header = HeaderBlock(0, 0xC5, 0, 0, 0, {});
    SendProgram(link, "01", {header, "DATA"});
    ASSERT_TRUE(ecr::test::RunUntil([&] { return !sim.downloads().empty() && sim.downloads()[0].complete; }));
    EXPECT_EQ(sim.downloads()[0].code, "C5");
}

TEST_F(SimTest, ProgramBlocksAreCheckedAndTakenOnce) {
    Open("0/10-01/");
    const std::string header = "1" + HeaderBlock(0x17, 2, 1, 1, 1, {});
    std::string bad = Frame(header);
    // Picks a replacement that is sure to differ, whatever the right first check character is.
    bad[bad.size() - 3] = bad[bad.size() - 3] == 'F' ? '0' : 'F';
    struct Step {
        const char* what;
        std::string frame;
        std::string answer;
    };
    // The steps build on one another. A repeat of the last digit is acknowledged again without
    // being stored, while a 3 where 2 is due gets a NAK and leaves 2 as the digit expected next.
    const Step steps[] = {
        {"bad check characters", bad, Nak},
        {"the block", Frame(header), Ack},
        {"its resend after a lost ACK", Frame(header), Ack},
        {"a digit out of sequence", Frame("3DATA"), Nak},
        {"the next block", Frame("2DATA"), Ack},
    };
    for (const Step& s : steps) {
        link.send(s.frame);
        EXPECT_EQ(Printable(link.next()), Printable(s.answer)) << s.what;
    }
    link.send(Eot);
    ASSERT_TRUE(ecr::test::RunUntil([&] { return sim.downloads().at(0).complete; }));
    EXPECT_EQ(sim.downloads()[0].blocks.size(), 2u);
    // Just the early "3DATA" counts; neither the bad check characters nor the resend is a sequence
    // error.
    EXPECT_EQ(sim.sequenceErrors(), 1);
}

TEST_F(SimTest, DownloadWithoutHeaderIsRefused) {
    Open("0/10-01/");
    // A data block stands where the header belongs, so the register ends the transfer with EOT but
    // keeps a record marked rejected.
    link.sendFrame("1" + DataBlock(1, true, "DATA"));
    EXPECT_EQ(link.next(), Eot);
    ASSERT_EQ(sim.downloads().size(), 1u);
    EXPECT_TRUE(sim.downloads()[0].rejected);

    // A model without header blocks: the register is told not to expect one.
    sim.setExpectHeader(false);
    SendProgram(link, "01", {DataBlock(1, true, "DATA")});
    ASSERT_TRUE(
        ecr::test::RunUntil([&] { return sim.downloads().size() == 2 && sim.downloads()[1].complete; }));
    EXPECT_EQ(sim.downloads()[1].blocks.size(), 1u);
}

TEST_F(SimTest, RemoteJobsAndConsolidationEndWithTheLinksEot) {
    struct Case {
        const char* body;
        bool consolidation;
    };
    const Case cases[] = {
        {"0/32-31/0110/", false},
        {"0/31-00/5999/", false},       // transaction-log form
        {"0/31-00/1234////07/", false}, // inline broadcast
        {"0/32-30/1110//000001-999999/0001,0002/", true},
    };
    for (const Case& c : cases) {
        Open(c.body);
        // A job has no data to follow, so the link's EOT closes it and takes the selection with
        // it, which the unanswered status request then shows.
        link.send(Eot);
        // The job ended: without a new selection the register does not answer.
        link.sendFrame("0/99-00/");
        EXPECT_EQ(link.drain(150), "") << c.body;
    }
    // Four commands were sent, but 32 with sub-command 30 is filed as a consolidation, which
    // leaves three remote jobs.
    ASSERT_EQ(sim.remoteJobs().size(), 3u);
    EXPECT_EQ(sim.remoteJobs()[0].subCommand, "31");
    EXPECT_EQ(sim.remoteJobs()[0].field(1), "0110");
    EXPECT_EQ(sim.remoteJobs()[1].field(1), "5999");
    ASSERT_EQ(sim.consolidations().size(), 1u);
    EXPECT_EQ(sim.consolidations()[0].registers, (std::vector<std::string>{"0001", "0002"}));
    EXPECT_EQ(sim.consolidations()[0].command.field(3), "000001-999999");

    ASSERT_TRUE(link.select(1));
    link.sendFrame("0/77-00/");
    EXPECT_EQ(link.next(), Eot) << "an unknown command is refused";
}

// ---- Misbehaviour -------------------------------------------------------------------------

TEST_F(SimTest, MisbehaviourAtSelection) {
    struct Case {
        const char* what;
        std::function<void(SharpSim&)> setup;
        std::vector<std::string> answers; // to three selections in a row; "" for silence
    };
    const Case cases[] = {
        {"none", [](SharpSim&) {}, {Ack, Ack, Ack}},
        {"NAK the next two", [](SharpSim& s) { s.nakNextFrames(2); }, {Nak, Nak, Ack}},
        {"ignore the next", [](SharpSim& s) { s.ignoreNextFrames(1); }, {"", Ack, Ack}},
        {"silent", [](SharpSim& s) { s.setSilent(true); }, {"", "", ""}},
        {"EOT to the selection", [](SharpSim& s) { s.eotToNextSelection(); }, {Eot, Ack, Ack}},
    };
    for (const Case& c : cases) {
        // A new simulator for each row keeps a leftover counter or the silent switch from reaching
        // the next one.
        SharpSim s(1);
        TestLink l(s.slavePath());
        c.setup(s);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            l.sendFrame(SelectionBody(1));
            const std::string got = c.answers[i].empty() ? l.drain(150) : l.next();
            EXPECT_EQ(Printable(got), Printable(c.answers[i])) << c.what << " #" << i;
        }
        // Recording comes before the decision to answer, so even the silent register lists all
        // three frames.
        EXPECT_EQ(s.received().size(), 3u) << c.what << ": every frame is recorded";
    }
}

TEST_F(SimTest, EotToTheNextCommand) {
    sim.eotToNextCommand();
    ASSERT_TRUE(link.select(1));
    link.sendFrame("0/99-00/");
    EXPECT_EQ(link.next(), Eot);
    // The refusal applies once: after a new selection the same command is accepted.
    Open("0/99-00/");
}

TEST_F(SimTest, EotInsteadOfData) {
    sim.setImage("71", "*", {"H", "00010001"});
    sim.eotInsteadOfNextData();
    // The command is still acknowledged, since an image exists for it; the EOT replaces the data
    // blocks alone.
    Open("0/20-00/71/");
    const std::vector<std::string> frames = link.receiveAll();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], Eot);
}

TEST_F(SimTest, CorruptCheckCharactersThenResendOnNak) {
    sim.setImage("71", "*", {"HEADER", "00010001DATA"});
    sim.corruptNextBlocks(1);
    Open("0/20-00/71/");
    // Hands the line over by hand, so that the test can choose the answer to each block.
    link.send(Eot);
    const std::string first = link.next();
    ASSERT_FALSE(first.empty());
    // Cut out directly because CheckedBody would fail the test on the wrong check characters
    // expected here.
    const std::string body = first.substr(1, first.size() - 4);
    EXPECT_EQ(body, "1HEADER");
    EXPECT_NE(first.substr(first.size() - 3, 2), CheckDigits(body));
    link.send(Nak);
    // The NAK brings the same block with the same digit, and the single corruption is already used
    // up. The ACK then moves on to digit 2.
    EXPECT_EQ(CheckedBody(link.next()), "1HEADER");
    link.send(Ack);
    EXPECT_EQ(CheckedBody(link.next()), "200010001DATA");
}

TEST_F(SimTest, EnqBeforeData) {
    sim.setImage("71", "*", {"HEADER"});
    sim.sendEnqBeforeData(2);
    Open("0/20-00/71/");
    link.send(Eot);
    EXPECT_EQ(link.next(), Enq);
    link.send(Ack);
    EXPECT_EQ(link.next(), Enq);
    link.send(Ack);
    // The ENQs take no sequence digits, so the first block is still number 1.
    EXPECT_EQ(CheckedBody(link.next()), "1HEADER");
}

TEST_F(SimTest, DropLineNow) {
    sim.dropLine();
    EXPECT_TRUE(sim.lineDropped());
    EXPECT_TRUE(link.hungUp());
}

TEST_F(SimTest, DropLineAfterBlocks) {
    sim.setImage("71", "*", {"HEADER", "00010000A", "00020001B"});
    sim.dropLineAfterBlocks(2);
    Open("0/20-00/71/");
    link.send(Eot);
    EXPECT_EQ(CheckedBody(link.next()), "1HEADER");
    link.send(Ack);
    EXPECT_EQ(CheckedBody(link.next()), "200010000A");
    // The line closes once the second block is out, without waiting for its ACK, so the third
    // stored block is never sent.
    EXPECT_TRUE(link.hungUp());
    EXPECT_TRUE(sim.lineDropped());
}

TEST_F(SimTest, DelayedAnswers) {
    sim.setAnswerDelay(400);
    link.sendFrame(SelectionBody(1));
    // The 100 ms window lies well inside the 400 ms delay, so an answer that ignored the delay
    // would show up here.
    EXPECT_EQ(link.drain(100), "") << "nothing before the delay";
    EXPECT_EQ(link.next(), Ack);
    // Answers keep their order behind the delay.
    sim.setStatus(1, 2);
    link.sendFrame("0/99-00/");
    EXPECT_EQ(link.next(), Ack);
    const std::vector<std::string> frames = link.receiveAll();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].substr(2, 4), "0102");
}

TEST_F(SimTest, HeldAnswersGoOutInOrderWhenTheHoldEnds) {
    sim.holdAnswers(true);
    link.sendFrame(SelectionBody(1));
    link.sendFrame("0/99-00/");
    // Both frames are processed during the hold: the selection takes effect at once and just its
    // ACK waits. Without this wait the check below could pass simply because nothing had been read
    // yet.
    ASSERT_TRUE(ecr::test::RunUntil([&] { return sim.received().size() == 2; }));
    EXPECT_EQ(sim.sentBytes(), "") << "nothing while held";
    sim.holdAnswers(false);
    EXPECT_EQ(link.next(), Ack);
    EXPECT_EQ(link.next(), Ack);
    // Two ACKs and no status block, because the reply data waits for the link's EOT, which this
    // test does not send.
    EXPECT_EQ(sim.sentBytes(), Ack + Ack);
}

} // namespace
} // namespace ecr::sim
