// What the operator sees of slot windows lying one over the other: the window
// on the screen is the window as it stands once it is on top, and what the
// platform exposes is painted within the pass that exposes it.
#include "polling/forms/SlotWindowPainter.h"

#include "tests/support/EventLoop.h"

#include <QApplication>
#include <QBackingStore>
#include <QExposeEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ecr::test {
namespace {

// A slot window showing one text: a change made while it is covered is kept
// back until it comes up, as the session window's memo lines are.
class TextWindow : public TSlotWindow {
public:
    explicit TextWindow(int interval)
        : TSlotWindow(Qt::Window), interval_(interval), label_(new QLabel(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label_);
        label_->setAutoFillBackground(true);
        resize(316, 314);
        move(200, 100);
    }
    void SetText(const QString& text) {
        text_ = text;
        if (!Covered())
            label_->setText(text_);
    }
    QString Shown() const { return label_->text(); }
    void SetInterval(int ms) { interval_ = ms; }

    // What the screen holds of the window, and what the window would paint now.
    QImage OnScreen() const { return Rgb(screen()->grabWindow(winId())); }
    QImage AsItStands() { return Rgb(grab()); }
    bool ScreenShowsIt() { return OnScreen() == AsItStands(); }

    // What a platform leaves on the screen where another window lay over this one.
    void LeaveOnScreen(const QRect& area, const QImage& over) {
        ASSERT_FALSE(over.isNull());
        QBackingStore* store = backingStore();
        store->beginPaint(area);
        QPainter p(store->paintDevice());
        p.drawImage(area, over);
        p.end();
        store->endPaint();
        ASSERT_FALSE(ScreenShowsIt());
    }

protected:
    int PaintInterval() const override { return interval_; }
    void CatchUp() override { label_->setText(text_); }

private:
    static QImage Rgb(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_RGB32); }
    int interval_;
    QLabel* label_;
    QString text_;
};

class SlotWindowPainterTest : public ::testing::Test {
protected:
    void TearDown() override {
        windows.clear();
        QCoreApplication::processEvents();
    }
    // n windows at one place, each shown on the screen in turn, the last on top.
    void ShowAtOnePlace(int n, int interval) {
        for (int i = 0; i < n; ++i) {
            windows.push_back(std::make_unique<TextWindow>(interval));
            TextWindow& w = *windows.back();
            w.SetText(QString("window %1").arg(i));
            w.show();
            ASSERT_TRUE(RunUntil([&] { return w.ScreenShowsIt(); }, 5000));
        }
    }
    std::vector<std::unique_ptr<TextWindow>> windows;
};

TEST_F(SlotWindowPainterTest, AWindowUnderAnotherShowsWhatChangedOnceItComesUp) {
    ShowAtOnePlace(2, 250);
    TextWindow& under = *windows[0];
    EXPECT_TRUE(under.Covered());
    under.SetText("changed while under");
    EXPECT_EQ(under.Shown(), "window 0"); // kept back while nobody sees it
    windows[1]->hide();
    EXPECT_FALSE(under.Covered());
    EXPECT_TRUE(
        RunUntil([&] { return under.Shown() == "changed while under" && under.ScreenShowsIt(); }, 5000));
}

// A dialog closed over the window on top, or the window that lay over it hidden:
// the platform exposes what lay under, and the window is on the screen as it
// stands within that one pass of the loop, however long its place's turn is.
struct ExposureCase {
    const char* name;
    bool coverHidden; // the window over it hidden, else a dialog closed over it
};

class SlotWindowExposureTest : public SlotWindowPainterTest,
                               public ::testing::WithParamInterface<ExposureCase> {};

TEST_P(SlotWindowExposureTest, AnExposedWindowIsOnTheScreenWithinThePass) {
    const ExposureCase& c = GetParam();
    ShowAtOnePlace(c.coverHidden ? 2 : 1, 250);
    TextWindow& window = *windows[0];
    for (auto& w : windows)
        w->SetInterval(600000);          // no place's turn comes while the case runs
    const QRect area(10, 110, 280, 100); // over the text
    if (c.coverHidden) {
        window.SetText("changed while under");
        const QImage over = windows[1]->OnScreen().copy(area);
        windows[1]->hide();
        window.LeaveOnScreen(area, over);
    } else {
        QImage dialog(area.size(), QImage::Format_RGB32);
        dialog.fill(Qt::magenta);
        window.LeaveOnScreen(area, dialog);
    }
    QExposeEvent exposure{QRegion(area)};
    QCoreApplication::sendEvent(window.windowHandle(), &exposure);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.ScreenShowsIt());
    if (c.coverHidden) {
        EXPECT_EQ(window.Shown(), "changed while under");
    }
}

INSTANTIATE_TEST_SUITE_P(Exposures, SlotWindowExposureTest,
                         ::testing::Values(ExposureCase{"DialogClosedOverIt", false},
                                           ExposureCase{"WindowOverItHidden", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Windows asking for the focus in one pass: the last one asking is active, and
// each comes up in the order asked.
TEST_F(SlotWindowPainterTest, OfTheWindowsAskingForTheFocusTogetherTheLastIsActive) {
    ShowAtOnePlace(3, 250);
    windows[0]->BringToFront();
    windows[2]->BringToFront();
    windows[1]->BringToFront();
    EXPECT_FALSE(windows[1]->Covered());
    EXPECT_TRUE(windows[0]->Covered());
    EXPECT_TRUE(windows[2]->Covered());
    EXPECT_TRUE(RunUntil([&] { return QApplication::activeWindow() == windows[1].get(); }, 5000));
    EXPECT_TRUE(RunUntil([&] { return windows[1]->ScreenShowsIt(); }, 5000));
}

// Windows on one shared tick: each is ticked until its tick answers false.
TEST(SlotWindowTickerTest, EachWindowIsTickedUntilItsTickAnswersFalse) {
    struct Lamp {
        int ticksLeft;
        int ticked = 0;
    };
    TWindowTicker<Lamp> ticker([] { return 1; }, [](Lamp& l) { return ++l.ticked < l.ticksLeft; });
    Lamp once{1}, thrice{3};
    ticker.insert(&once);
    ticker.insert(&thrice);
    ASSERT_TRUE(RunUntil([&] { return !ticker.contains(&once) && !ticker.contains(&thrice); }, 5000));
    EXPECT_EQ(once.ticked, 1);
    EXPECT_EQ(thrice.ticked, 3);
    ticker.insert(&once); // back on the tick when inserted again
    EXPECT_TRUE(RunUntil([&] { return once.ticked == 2; }, 5000));
}

} // namespace
} // namespace ecr::test
