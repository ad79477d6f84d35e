/*
 * Drives packet matchers end to end over a pseudo-terminal: bytes written to its far end are read
 * by an open port, which hands them to the packets attached to it. Their handlers append to one
 * shared event list, so a test can check both what was matched and in which order. A packet takes
 * part only once a test enables it, after its strings and options are set. Tests feed bytes, let
 * the event loop run until enough bytes or events have come, often run it a little longer to catch
 * unwanted extras, and then compare the list.
 */
#include "platform/comm/DataPacket.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/CommErrors.h"
#include "platform/comm/CommGuard.h"
#include "tests/platform/comm/TestPty.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace ecr {
namespace {

using test::HexBytes;
using test::RunFor;
using test::RunUntil;
using test::TestPty;
using test::ToHex;

// A port on a pseudo-terminal with the link's matchers: single EOT, ACK, NAK and ENQ,
// and a block from STX to CR. Every event is recorded as "name:hex".
class DataPacketTest : public test::TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        port.setDeviceName(pty.slavePath());
        port.setDataBits(7);
        port.setParity(TParity::Odd);
        port.setHWFlowRts(true);
        port.Open();
        // Announced after the packets have seen the bytes.
        port.OnTriggerAvail = [this](std::size_t n) { received += n; };
        // The five packets are only attached here, not enabled; each test enables those it needs,
        // so the others add nothing to its event list.
        Add("eot", "\x04", "");
        Add("ack", "\x06", "");
        Add("nak", "\x15", "");
        Add("enq", "\x05", "");
        Add("blk", "\x02", "\r");
    }

    // The tick length is shared by all packets, and some tests shorten it to 5 ms, so it is put
    // back before the next test runs.
    void TearDown() override {
        TDataPacket::SetTickMs(TDataPacket::kTickMs);
        TempEnvTest::TearDown();
    }

    // Adding a name a second time replaces and destroys the earlier packet. The returned reference
    // stays valid while the map holds the packet, since the map owns it through a pointer.
    TDataPacket& Add(const std::string& name, const std::string& start, const std::string& end) {
        auto p = std::make_unique<TDataPacket>();
        p->setComPort(&port);
        p->setStartString(start);
        p->setEndString(end);
        // The name is captured by value because the handlers run long after the caller's argument
        // has gone.
        p->OnPacket = [this, name](const std::string& data) { events.push_back(name + ":" + ToHex(data)); };
        p->OnTimeout = [this, name] { events.push_back(name + ":timeout"); };
        p->OnOverflow = [this, name](std::size_t n) {
            events.push_back(name + ":overflow " + std::to_string(n));
        };
        // Taken before the move, which leaves `p` empty.
        auto& ref = *p;
        packets[name] = std::move(p);
        return ref;
    }

    // An unknown or erased name throws here; `operator[]` would insert a null pointer instead.
    TDataPacket& P(const std::string& name) { return *packets.at(name); }

    // The map enables them in name order (ack, blk, enq, eot, nak), yet events are expected in the
    // order the bytes complete each packet.
    void EnableAll() {
        for (auto& [name, p] : packets)
            p->Enable();
    }

    // Writes the chunks one by one, letting the port read each before the next.
    void Feed(const std::vector<std::string>& chunks) {
        for (const auto& c : chunks) {
            // The target is relative because `received` is never reset: chunks of 2 and 2 bytes
            // wait for 2, then 4. A failed wait leaves only this function, not the calling test.
            const std::size_t before = received;
            pty.Write(c);
            ASSERT_TRUE(RunUntil([&] { return received >= before + c.size(); }));
        }
    }

    // More events than asked for also satisfy the wait, so callers still compare the list or its
    // size to notice surplus ones.
    bool WaitEvents(std::size_t n, int capMs = 5000) {
        return RunUntil([&] { return events.size() >= n; }, capMs);
    }

    TestPty pty;
    TComPort port;
    // Declared after the port, so the packets are destroyed before the port they are attached to.
    std::map<std::string, std::unique_ptr<TDataPacket>> packets;
    std::vector<std::string> events;
    std::size_t received = 0;
};

// Each chunk is written separately, and `expected` is the complete event list in the fixture's
// "name:hex" form.
struct MatchCase {
    const char* name;
    std::vector<std::string> chunks; // as hex
    std::vector<std::string> expected;
};

// Names the case in test listings and failure messages.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class DataPacketMatchTest : public DataPacketTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(DataPacketMatchTest, EnabledPacketsMatchIndependently) {
    EnableAll();
    std::vector<std::string> chunks;
    for (const auto& c : GetParam().chunks)
        chunks.push_back(HexBytes(c));
    Feed(chunks);
    // Gives a wrong extra event time to show up before the exact comparison.
    RunFor(30);
    EXPECT_EQ(events, GetParam().expected);
}

// A match disables its packet, so "06 06 02 31 0D 02 32 0D" gives one ack and only the first
// block. Packets do not take bytes from each other: in "02 31 06 0D" the 06 completes ack at once
// and also stays in the block, which is reported later, at its CR.
INSTANTIATE_TEST_SUITE_P(
    Link, DataPacketMatchTest,
    ::testing::Values(
        MatchCase{"ack", {"06"}, {"ack:06"}}, MatchCase{"nak", {"15"}, {"nak:15"}},
        MatchCase{"eot", {"04"}, {"eot:04"}}, MatchCase{"enq", {"05"}, {"enq:05"}},
        MatchCase{
            "block", {"02 30 2F 39 39 2D 30 30 2F 37 33 0D"}, {"blk:02 30 2F 39 39 2D 30 30 2F 37 33 0D"}},
        MatchCase{
            "block split over reads", {"02 31", "41 42", "43", "37 46 0D"}, {"blk:02 31 41 42 43 37 46 0D"}},
        MatchCase{"noise before the start", {"41 0D 42 02 41 0D"}, {"blk:02 41 0D"}},
        MatchCase{"one report per enabling", {"06 06 02 31 0D 02 32 0D"}, {"ack:06", "blk:02 31 0D"}},
        MatchCase{"several in one read, in order", {"06 04 05"}, {"ack:06", "eot:04", "enq:05"}},
        MatchCase{"control byte inside a block", {"02 31 06 0D"}, {"ack:06", "blk:02 31 06 0D"}},
        MatchCase{"a block then an ack in one read", {"41 02 31 32 0D 42 06"}, {"blk:02 31 32 0D", "ack:06"}},
        MatchCase{"a second start inside a block is data", {"02 31 02 32 0D"}, {"blk:02 31 02 32 0D"}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores: "block split over reads"
        // becomes "block_split_over_reads". Case names must still differ after this replacement.
        std::string n = info.param.name;
        for (auto& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST_F(DataPacketTest, AHandlersEnablingAppliesToTheFollowingBytes) {
    // ACK and EOT arrive in one read; only ACK is enabled, and its handler enables EOT.
    P("ack").OnPacket = [&](const std::string&) {
        events.push_back("ack");
        // Works only if the 04 is offered to the packets after this handler has returned, although
        // it came in the same read as the 06.
        P("eot").Enable();
    };
    P("ack").Enable();
    Feed({HexBytes("06 04")});
    ASSERT_TRUE(WaitEvents(2));
    EXPECT_EQ(events, (std::vector<std::string>{"ack", "eot:04"}));
}

TEST_F(DataPacketTest, DisabledPacketsIgnoreBytesUntilEnabled) {
    P("ack").Enable();
    P("ack").Disable();
    EXPECT_FALSE(P("ack").enabled());
    Feed({HexBytes("06")});
    RunFor(30);
    EXPECT_TRUE(events.empty());

    P("blk").Enable();
    Feed({HexBytes("02 31")});
    P("blk").Disable(); // drops the half block
    P("blk").Enable();
    // The leading "32 0D" would have completed the dropped block; with no start before it, it is
    // now noise, and only "02 33 0D" matches.
    Feed({HexBytes("32 0D 02 33 0D")});
    ASSERT_TRUE(WaitEvents(1));
    RunFor(30);
    EXPECT_EQ(events, (std::vector<std::string>{"blk:02 33 0D"}));
}

TEST_F(DataPacketTest, FlushInBufferDropsAHalfCollectedBlock) {
    P("blk").Enable();
    Feed({HexBytes("02 31")});
    EXPECT_TRUE(P("blk").collecting());
    port.FlushInBuffer();
    EXPECT_FALSE(P("blk").collecting());
    // Had the flush left "02 31" in the packet, this first 0D would have ended it and reported "02
    // 31 0D".
    Feed({HexBytes("0D 02 32 0D")});
    ASSERT_TRUE(WaitEvents(1));
    EXPECT_EQ(events, (std::vector<std::string>{"blk:02 32 0D"}));
}

class DataPacketLengthTest : public DataPacketTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(DataPacketLengthTest, ABlockLongerThanTheMaximumIsReportedNotDelivered) {
    const std::size_t length = GetParam(); // STX + body + CR
    P("blk").Enable();
    Feed({"\x02" + std::string(length - 2, 'A') + "\r", HexBytes("02 42 0D")});
    // Up to 4096 bytes the long block is delivered and disables the packet, so the short block
    // after it goes unreported: one event. An overflow leaves the packet enabled, so the short
    // block is the second event.
    ASSERT_TRUE(WaitEvents(length > 4096 ? 2 : 1));
    RunFor(30);
    if (length <= 4096) {
        ASSERT_EQ(events.size(), 1u);
        // Each byte takes two hex digits and a space, except that the last has no space: 4096
        // bytes give 4 + 12288 - 1 = 12291 characters.
        EXPECT_EQ(events[0].size(), 4 + length * 3 - 1); // "blk:" + the whole block
    } else {
        // The collection stops at 4096 bytes; the packet then looks for the next start.
        EXPECT_EQ(events, (std::vector<std::string>{"blk:overflow 4096", "blk:02 42 0D"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DataPacketLengthTest, ::testing::Values(4095u, 4096u, 4097u, 6000u));

TEST_F(DataPacketTest, TimeOutCountsTicksFromEnabling) {
    // Six ticks of 5 ms make the 30 ms checked below; the clock starts before the enabling, so it
    // cannot measure less than the packet waited.
    TDataPacket::SetTickMs(5);
    P("blk").setTimeOut(6);
    P("ack").setTimeOut(0); // no time-out
    QElapsedTimer clock;
    clock.start();
    P("blk").Enable();
    P("ack").Enable();
    Feed({HexBytes("02 31")}); // a block that never ends
    ASSERT_TRUE(WaitEvents(1));
    EXPECT_GE(clock.elapsed(), 30);
    EXPECT_EQ(events, (std::vector<std::string>{"blk:timeout"}));
    EXPECT_FALSE(P("blk").enabled());
    EXPECT_TRUE(P("ack").enabled());
    // Twice the time-out, long enough for a second report to appear if the packet were still
    // counting.
    RunFor(60);
    EXPECT_EQ(events.size(), 1u); // once, and never for the packet without a time-out
}

TEST_F(DataPacketTest, APacketThatArrivesInTimeStopsItsTimeOut) {
    TDataPacket::SetTickMs(5);
    P("ack").setTimeOut(10);
    P("ack").Enable();
    Feed({HexBytes("06")});
    ASSERT_TRUE(WaitEvents(1));
    // The time-out would fall at 10 ticks of 5 ms, 50 ms after enabling, well within this wait.
    RunFor(100);
    EXPECT_EQ(events, (std::vector<std::string>{"ack:06"}));
}

TEST_F(DataPacketTest, AutoEnableRearmsAfterEachPacket) {
    P("ack").setAutoEnable(true);
    P("ack").Enable();
    Feed({HexBytes("06 06"), HexBytes("06")});
    ASSERT_TRUE(WaitEvents(3));
    EXPECT_TRUE(P("ack").enabled());
}

// A `size` of 0 sets no length limit; with an empty `end` as well, the packet is complete as soon
// as its start string is. `input` and `expected` are plain text, not hex.
struct OptionCase {
    const char* name;
    std::string start, end;
    std::size_t size;
    bool include, ignoreCase;
    std::string input, expected;
};

// Names the case in test listings and failure messages.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

class DataPacketOptionTest : public DataPacketTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(DataPacketOptionTest, EndConditionsAndStrings) {
    const OptionCase& c = GetParam();
    auto& p = Add("opt", c.start, c.end);
    p.setPacketSize(c.size);
    p.setIncludeStrings(c.include);
    p.setIgnoreCase(c.ignoreCase);
    // Replaces the handler set by `Add` to record the bare data, so stripped strings and letter
    // case can be compared directly.
    p.OnPacket = [this](const std::string& d) { events.push_back(d); };
    p.Enable();
    Feed({c.input});
    RunFor(20);
    EXPECT_EQ(events, (std::vector<std::string>{c.expected}));
}

// In "AAB1!" the second A must count as a new possible start, or "AB" is missed. In "ABxB" the B
// of the start string must not serve as the end. The length includes the start string: size 4 on
// "xS123" gives "S123", and size 3 on "S12!" ends before the "!" is reached.
INSTANTIATE_TEST_SUITE_P(
    Options, DataPacketOptionTest,
    ::testing::Values(OptionCase{"strings stripped", "<", ">", 0, false, false, "x<ab>y", "ab"},
                      OptionCase{"multi-byte start", "AB", "!", 0, true, false, "AAB1!", "AB1!"},
                      OptionCase{"end after start only", "AB", "B", 0, true, false, "ABxB", "ABxB"},
                      OptionCase{"length end", "S", "", 4, true, false, "xS123", "S123"},
                      OptionCase{"length before end string", "S", "!", 3, true, false, "S12!", "S12"},
                      OptionCase{"no start: any byte", "", "\r", 0, true, false, "ab\r", "ab\r"},
                      OptionCase{"case ignored", "ok", "", 0, true, true, "xOK", "OK"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(DataPacketTest, CaseMattersByDefault) {
    auto& p = Add("opt", "ok", "");
    p.Enable();
    Feed({"OK"});
    RunFor(20);
    EXPECT_TRUE(events.empty());
}

TEST_F(DataPacketTest, AHandlerWaitingInANestedLoopSeesLaterBytes) {
    // The link's handlers let messages run while they wait: bytes that arrive then must
    // still reach the packets, in order, and the outer handler finishes afterwards.
    P("ack").OnPacket = [&](const std::string&) {
        events.push_back("ack begin");
        P("eot").Enable();
        pty.Write(HexBytes("04"));
        // "ack begin" is already listed, so the second event can only be the EOT, delivered while
        // this handler is still running.
        RunUntil([&] { return events.size() >= 2; });
        events.push_back("ack end");
    };
    P("ack").Enable();
    Feed({HexBytes("06")});
    ASSERT_TRUE(WaitEvents(3));
    EXPECT_EQ(events, (std::vector<std::string>{"ack begin", "eot:04", "ack end"}));
}

TEST_F(DataPacketTest, AHandlerThatRaisesDoesNotStopTheFollowingPackets) {
    int handled = 0;
    auto previous = SetCommExceptionHandler([&](std::exception_ptr) { ++handled; });
    P("ack").OnPacket = [](const std::string&) { throw ECommError("boom"); };
    P("ack").Enable();
    P("eot").Enable();
    Feed({HexBytes("06 04")});
    ASSERT_TRUE(WaitEvents(1));
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"eot:04"}));
    // The installed handler refers to a local counter, so it must not outlive this test.
    SetCommExceptionHandler(previous);
}

TEST_F(DataPacketTest, PacketsAndPortMayBeFreedFromAHandler) {
    P("ack").OnPacket = [&](const std::string&) {
        events.push_back("ack");
        // The 04 from the same write is still to be handed out and must not reach the destroyed
        // packet.
        packets.erase("eot"); // a packet freed while its byte is queued
    };
    P("ack").Enable();
    P("eot").Enable();
    Feed({HexBytes("06 04")});
    ASSERT_TRUE(WaitEvents(1));
    RunFor(20);
    EXPECT_EQ(events, (std::vector<std::string>{"ack"}));

    auto own = std::make_unique<TComPort>();
    TestPty other;
    own->setDeviceName(other.slavePath());
    own->Open();
    P("blk").setComPort(own.get());
    // Destroys the port while it is delivering to this very handler, with a second block already
    // written behind the first.
    P("blk").OnPacket = [&](const std::string&) { own.reset(); };
    P("blk").Enable();
    other.Write(HexBytes("02 0D 02 0D"));
    ASSERT_TRUE(RunUntil([&] { return own == nullptr; }));
    // The packet outlives its port, so it must have dropped its pointer when the port was
    // destroyed.
    EXPECT_EQ(P("blk").comPort(), nullptr);
}

TEST_F(DataPacketTest, TicksDefaultTo55Milliseconds) {
    EXPECT_EQ(TDataPacket::TickMs(), 55);
    // Zero is allowed for the time-out, where it means none, but not for the maximum length.
    EXPECT_THROW(P("ack").setTimeOut(-1), EBadSetting);
    EXPECT_THROW(P("ack").setMaxLength(0), EBadSetting);
}

} // namespace
} // namespace ecr
