// The conversation stand-in: frames, the socket's name, execute macros and
// data requests through the client, refusals, broken frames and a stale socket.
#include "platform/dde/DdeClient.h"
#include "platform/dde/DdeServer.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TempEnv.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

using namespace ecr;
using namespace ecr::dde;
using ecr::test::HexBytes;
using ecr::test::RunUntil;
using ecr::test::ToHex;
using Lines = std::vector<std::string>;

namespace {

TEST(DdeFrameTest, FramesAreKindLengthBigEndianAndPayload) {
    const QByteArray f = EncodeFrame(FrameKind::Execute, "Hi");
    EXPECT_EQ(ToHex(f.toStdString()), ToHex(HexBytes("58 00 00 00 02 48 69")));
    EXPECT_EQ(ToHex(EncodeFrame(FrameKind::Ack, {}).toStdString()), ToHex(HexBytes("41 00 00 00 00")));

    QByteArray buf = f + EncodeFrame(FrameKind::Data, std::string("a\0b", 3));
    for (int cut = 0; cut < f.size(); ++cut) {
        QByteArray part = buf.left(cut);
        EXPECT_FALSE(TakeFrame(part)) << "a partial frame waits, cut " << cut;
        EXPECT_EQ(part.size(), cut);
    }
    auto one = TakeFrame(buf);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->kind, FrameKind::Execute);
    EXPECT_EQ(one->payload, "Hi");
    auto two = TakeFrame(buf);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->payload, std::string("a\0b", 3));
    EXPECT_TRUE(buf.isEmpty());
}

TEST(DdeFrameTest, UnknownKindsAndOversizedFramesAreRefused) {
    QByteArray unknown = QByteArray::fromStdString(HexBytes("5A 00 00 00 00"));
    EXPECT_THROW(TakeFrame(unknown), EDdeError);
    QByteArray huge = QByteArray::fromStdString(HexBytes("58 00 01 00 01"));
    EXPECT_THROW(TakeFrame(huge), EDdeError);
    EXPECT_THROW(EncodeFrame(FrameKind::Execute, std::string(kMaxPayload + 1, 'x')), EDdeError);
    EXPECT_NO_THROW(EncodeFrame(FrameKind::Execute, std::string(kMaxPayload, 'x')));
}

TEST(DdeFrameTest, TheSocketIsNamedAfterServiceAndTopicInTheRunTimeFolder) {
    const auto path = ConversationSocketPath("ecrpoll", "ddeQBServer");
    EXPECT_EQ(path.filename(), "ecrpoll.ddeQBServer");
    EXPECT_EQ(path.parent_path().filename(), "ecrpoll");
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) {
        EXPECT_THROW(ConversationSocketPath(bad, "t"), EDdeError) << bad;
        EXPECT_THROW(ConversationSocketPath("s", bad), EDdeError) << bad;
    }
}

TEST(DdeFrameTest, MacroTextSplitsIntoLines) {
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\n", {"one"}},
        {"a\tb\r\nsecond\nthird\rfourth", {"a\tb", "second", "third", "fourth"}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(SplitLines(text), want) << ToHex(text);
}

class DdeServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        conv = std::make_unique<TDdeServerConv>("ddetest", "topic1");
        conv->OnOpen = [this] { ++opened; };
        conv->OnClose = [this] { ++closed; };
        conv->OnExecuteMacro = [this](const Lines& lines) {
            macros.push_back(lines);
            if (!lines.empty() && lines[0] == "fail")
                throw std::runtime_error("macro failed");
        };
        conv->OnError = [this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                errors.push_back(ex.what());
            }
        };
        conv->Open();
    }
    void TearDown() override { conv.reset(); }
    TDdeReply Execute(const std::string& macro) { return DdeExecuteMacro("ddetest", "topic1", macro, 5000); }
    void Settle() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<TDdeServerConv> conv;
    std::vector<Lines> macros;
    std::vector<std::string> errors;
    int opened = 0, closed = 0;
};

TEST_F(DdeServerTest, AnExecuteMacroReachesTheHandlerAsLinesAndIsAcknowledged) {
    EXPECT_TRUE(conv->IsOpen());
    EXPECT_TRUE(std::filesystem::exists(conv->SocketPath()));
    const TDdeReply r = Execute("MachineList\t\t/tmp/out.txt\t\r\nignored\r\n");
    EXPECT_EQ(r.outcome, TDdeOutcome::Done);
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0], (Lines{"MachineList\t\t/tmp/out.txt\t", "ignored"}));
    Settle();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(conv->ConversationCount(), 0);

    // Bytes of the upper half pass unchanged (Windows-1252 text).
    EXPECT_EQ(Execute("caf\xE9").outcome, TDdeOutcome::Done);
    EXPECT_EQ(macros.back(), Lines{"caf\xE9"});
}

TEST_F(DdeServerTest, AFailingMacroIsRefusedAndItsErrorReported) {
    EXPECT_EQ(Execute("fail").outcome, TDdeOutcome::Refused);
    EXPECT_EQ(errors, Lines{"macro failed"});
    EXPECT_EQ(Execute("next").outcome, TDdeOutcome::Done) << "the server goes on";
}

TEST_F(DdeServerTest, DataRequestsAnswerTheBoundItemsText) {
    TDdeServerItem item("ddeQBServerData");
    item.Lines = {""};
    item.SetServerConv(conv.get());
    TDdeReply r = DdeRequestData("ddetest", "topic1", "ddeQBServerData", 5000);
    EXPECT_EQ(r.outcome, TDdeOutcome::Done);
    EXPECT_EQ(r.data, "\r\n");
    EXPECT_EQ(DdeRequestData("ddetest", "topic1", "other", 5000).outcome, TDdeOutcome::Refused);
    item.SetServerConv(nullptr);
    EXPECT_EQ(DdeRequestData("ddetest", "topic1", "ddeQBServerData", 5000).outcome, TDdeOutcome::Refused);
}

TEST_F(DdeServerTest, BrokenFramesEndTheConversationWithoutReachingTheHandler) {
    const std::vector<std::string> bad = {
        HexBytes("5A 00 00 00 00"),    // unknown kind
        HexBytes("58 7F FF FF FF 41"), // far too long
        HexBytes("41 00 00 00 00"),    // a server's frame sent to the server
    };
    for (const std::string& bytes : bad) {
        const TDdeReply r = DdeSendRaw("ddetest", "topic1", bytes, 5000);
        EXPECT_EQ(r.outcome, TDdeOutcome::Refused) << ToHex(bytes);
    }
    EXPECT_TRUE(macros.empty());
    EXPECT_EQ(Execute("ok").outcome, TDdeOutcome::Done);
}

TEST_F(DdeServerTest, SeveralMacrosInOneConversationRunInOrder) {
    const std::string bytes = EncodeFrame(FrameKind::Execute, "one").toStdString() +
                              EncodeFrame(FrameKind::Execute, "two").toStdString();
    EXPECT_EQ(DdeSendRaw("ddetest", "topic1", bytes, 5000).outcome, TDdeOutcome::Done);
    Settle();
    EXPECT_EQ(macros, (std::vector<Lines>{{"one"}, {"two"}}));
}

// A handler held by a modal box (a local event loop) while its client keeps
// sending: the conversation keeps at most kMaxQueuedFrames frames, refuses the
// rest in their turn, and answers every frame in order once the box closes.
TEST_F(DdeServerTest, AConversationHeldByAModalBoxKeepsABoundedQueue) {
    constexpr int kSent = 1000;
    const int kept = TDdeServerConv::kMaxQueuedFrames;
    bool held = false;
    std::size_t mostQueued = 0;
    QLocalSocket client;
    conv->OnExecuteMacro = [&](const Lines& lines) {
        macros.push_back(lines);
        if (lines != Lines{"hold"})
            return;
        held = true;
        QByteArray frames;
        for (int i = 0; i < kSent; ++i)
            frames += EncodeFrame(FrameKind::Execute, "macro " + std::to_string(i));
        client.write(frames);
        QEventLoop box; // the modal box's loop
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &box, [&] {
            mostQueued = std::max(mostQueued, conv->QueuedFrames());
            if (conv->RefusedFrames() == std::size_t(kSent - kept))
                box.quit();
        });
        watch.start(1);
        box.exec();
    };
    client.connectToServer(QString::fromStdString(conv->SocketPath().string()));
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(EncodeFrame(FrameKind::Execute, "hold"));
    QByteArray answers;
    const int want = (kSent + 1) * kFrameHeader;
    ASSERT_TRUE(RunUntil(
        [&] {
            answers += client.readAll();
            return answers.size() >= want;
        },
        20000));
    EXPECT_TRUE(held);
    EXPECT_EQ(mostQueued, std::size_t(kept));
    EXPECT_EQ(conv->QueuedFrames(), 0u);
    ASSERT_EQ(answers.size(), want);
    std::string kinds;
    for (int i = 0; i < answers.size(); i += kFrameHeader)
        kinds += answers[i];
    EXPECT_EQ(kinds, std::string(size_t(1 + kept), 'A') + std::string(size_t(kSent - kept), 'N'));
    ASSERT_EQ(macros.size(), size_t(1 + kept));
    EXPECT_EQ(macros.back(), Lines{"macro " + std::to_string(kept - 1)});
    // The conversation goes on as before.
    client.write(EncodeFrame(FrameKind::Execute, "after"));
    answers.clear();
    ASSERT_TRUE(RunUntil(
        [&] {
            answers += client.readAll();
            return answers.size() >= kFrameHeader;
        },
        5000));
    EXPECT_EQ(answers[0], 'A');
}

TEST_F(DdeServerTest, NoServerAfterCloseAndASecondServerIsRefused) {
    TDdeServerConv second("ddetest", "topic1");
    EXPECT_THROW(second.Open(), EDdeError) << "the name belongs to a live server";
    conv->Close();
    EXPECT_FALSE(conv->IsOpen());
    EXPECT_EQ(Execute("x").outcome, TDdeOutcome::NoServer);
    EXPECT_EQ(DdeExecuteMacro("ddetest", "other", "x", 1000).outcome, TDdeOutcome::NoServer);
}

TEST(DdeStaleSocketTest, ASocketFileLeftBehindIsReplaced) {
    const auto path = ConversationSocketPath("ddestale", "t");
    // A socket file left by a program that ended.
    ecr::test::WriteFileBytes(path, "stale");
    TDdeServerConv conv("ddestale", "t");
    ASSERT_NO_THROW(conv.Open());
    int n = 0;
    conv.OnExecuteMacro = [&](const Lines&) { ++n; };
    EXPECT_EQ(DdeExecuteMacro("ddestale", "t", "x", 5000).outcome, TDdeOutcome::Done);
    EXPECT_EQ(n, 1);
}

TEST(DdeClientTest, AServerThatNeverAnswersTimesOut) {
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(QString::fromStdString(ConversationSocketPath("ddemute", "t").string())));
    const TDdeReply r = DdeExecuteMacro("ddemute", "t", "x", 300);
    EXPECT_EQ(r.outcome, TDdeOutcome::TimedOut);
}

} // namespace
