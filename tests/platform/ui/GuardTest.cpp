/*
 * Runs callbacks under a guard that turns a thrown exception into an error box, or passes it to a
 * replaceable handler, and connects Qt signals to slots with the same protection. Tests script the
 * expected box before the throwing call, then check what was shown. The handler setting is shared,
 * so a test that replaces it puts the old one back.
 */
#include "platform/ui/Guard.h"

#include "platform/base/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace ecr::ui {
namespace {

ECR_DECLARE_EXCEPTION(EDatabaseError, Exception);

class Emitter : public QObject {
    Q_OBJECT
public:
    void Fire(int n, const QString& s) { emit Fired(n, s); }
signals:
    void Fired(int n, const QString& s);
};

// Needs no Q_OBJECT, because it is connected by member function pointer and declares no signals.
class Receiver : public QObject {
public:
    void Take(int n) {
        // Stored before the throw, so a test can tell that the slot ran even when it failed.
        taken = n;
        if (n < 0)
            throw EDatabaseError("Key violation.");
    }
    int taken = 0;
};

TEST(Guard, ShowsTheApplicationErrorWithTheExceptionsText) {
    struct Case {
        std::function<void()> body;
        std::string shown;
    };
    // Covers the program's own exception type, a standard exception, and a thrown int, which
    // carries no text and is shown as "Unknown exception".
    const Case cases[] = {
        {[] { throw EDatabaseError("Key violation."); },
         "This program has generated an error - Key violation."},
        {[] { throw std::runtime_error("disk full"); }, "This program has generated an error - disk full"},
        {[] { throw 42; }, "This program has generated an error - Unknown exception"},
    };
    for (const Case& c : cases) {
        test::ScriptedMessages script;
        script.Expect(c.shown);
        EXPECT_FALSE(Guard(c.body));
        ASSERT_EQ(script.Seen().size(), 1u);
        EXPECT_EQ(script.Seen()[0].text, c.shown);
        EXPECT_EQ(script.Seen()[0].type, TMsgDlgType::mtError);
    }
}

TEST(Guard, CompletesQuietlyWhenNothingIsThrown) {
    test::ScriptedMessages script; // any box fails the test
    int ran = 0;
    EXPECT_TRUE(Guard([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

TEST(Guard, AReplacedHandlerReceivesTheException) {
    std::string seen;
    ExceptionHandler old = SetExceptionHandler([&](std::exception_ptr e) { seen = ExceptionText(e); });
    Guard([] { throw EUserAbort("User Abort"); });
    // The replaced handler writes to the local seen by reference, so it must be taken out before
    // this test returns.
    SetExceptionHandler(old);
    EXPECT_EQ(seen, "User Abort");
}

TEST(Guard, AFailingHandlerDoesNotLetTheExceptionOut) {
    // This handler throws in turn. Guard has to swallow the second exception too and still answer
    // false.
    ExceptionHandler old = SetExceptionHandler([](std::exception_ptr) { throw std::runtime_error("again"); });
    EXPECT_FALSE(Guard([] { throw std::runtime_error("first"); }));
    SetExceptionHandler(old);
}

TEST(ConnectGuarded, FunctorsGetTheArgumentsTheyTake) {
    test::ScriptedMessages script;
    script.Expect("bad 7");
    Emitter emitter;
    QObject context;
    int none = 0, first = 0;
    QString both;
    // The signal carries two arguments; the three functors take none, the first, and both.
    ConnectGuarded(&emitter, &Emitter::Fired, &context, [&] { ++none; });
    ConnectGuarded(&emitter, &Emitter::Fired, &context, [&](int n) { first = n; });
    ConnectGuarded(&emitter, &Emitter::Fired, &context, [&](int n, const QString& s) {
        both = s + QString::number(n);
        if (n == 7)
            throw Exception("bad 7");
    });
    emitter.Fire(3, "x");
    EXPECT_EQ(none, 1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(both, "x3");
    emitter.Fire(7, "y"); // the throwing slot reports; the others still ran
    EXPECT_EQ(none, 2);
    EXPECT_EQ(first, 7);
    EXPECT_TRUE(script.AllAnswered());
}

TEST(ConnectGuarded, MemberSlotsRunGuardedAndDisconnectWithTheirReceiver) {
    test::ScriptedMessages script;
    // Gives the exception's own text, without the prefix spelled out in the first Guard test.
    script.Expect("Key violation.");
    Emitter emitter;
    auto* receiver = new Receiver;
    ConnectGuarded(&emitter, &Emitter::Fired, receiver, &Receiver::Take);
    emitter.Fire(5, "");
    EXPECT_EQ(receiver->taken, 5);
    emitter.Fire(-1, "");
    EXPECT_EQ(receiver->taken, -1);
    // The emitter outlives the receiver here. If the connection stayed, the next Fire would call
    // into a deleted object.
    delete receiver;
    emitter.Fire(9, ""); // no receiver, no call
}

TEST(ConnectGuarded, TimerCallbacksRunGuarded) {
    test::ScriptedMessages script;
    script.Expect("tick failed");
    QTimer timer;
    timer.setSingleShot(true);
    bool ran = false;
    ConnectGuarded(&timer, &QTimer::timeout, &timer, [&] {
        // Set before the throw, so the loop below stops after the first tick.
        ran = true;
        throw Exception("tick failed");
    });
    timer.start(0);
    // Gives the timer at most 50 rounds of event processing, so a timer that does not fire fails
    // the test instead of hanging it.
    for (int i = 0; i < 50 && !ran; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(script.AllAnswered());
}

} // namespace
} // namespace ecr::ui

#include "GuardTest.moc"
