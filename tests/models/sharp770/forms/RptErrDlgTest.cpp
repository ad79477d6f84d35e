// The duplicate-record notice: its texts, its minute's countdown and its button.
#include "models/sharp770/forms/RptErrDlg.h"
#include "models/sharp770/EcrRptSharp770.h"
#include "models/sharp770/forms/Sharp770Forms.h"

#include <QApplication>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace ecr {
namespace {

TEST(RptErrDlgTest, CountsDownAMinuteThenClosesWithOk) {
    // Ticks are made by calling the handler directly, so the test takes no real minute; it runs no
    // event loop in which the timer could add ticks of its own.
    TdlgRptErr dlg;
    EXPECT_EQ(dlg.windowTitle(), "dlgRptErr");
    auto* label = dlg.findChild<QLabel*>("lblSecondsLeft");
    auto* timer = dlg.findChild<QTimer*>("Timer1");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(label->text(), "60");
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_EQ(TdlgRptErr::SecondsLeft(), 60);
    dlg.show();
    // The label shows the count as it was before the tick: the first tick still shows 60 and the
    // sixtieth shows 1 (61 - 60), with the dialog open throughout.
    for (int tick = 1; tick <= 60; ++tick) {
        dlg.Timer1Timer();
        EXPECT_EQ(label->text(), QString::number(61 - tick)) << tick;
        EXPECT_TRUE(dlg.isVisible()) << tick;
    }
    dlg.Timer1Timer(); // the 61st tick closes it
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(timer->isActive());

    // The message label is looked up by its text, so its object name may change but its wording
    // may not.
    bool found = false;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        found |= l->text() == "This report has encounted a duplicate record error.";
    EXPECT_TRUE(found);
}

TEST(RptErrDlgTest, CloseNowClosesWithOkAndANewNoticeStartsAgain) {
    {
        // SecondsLeft is static and so outlives this dialog; two ticks bring it to 58, and the
        // next dialog has to set it back to 60.
        TdlgRptErr first;
        first.Timer1Timer();
        first.Timer1Timer();
        EXPECT_EQ(TdlgRptErr::SecondsLeft(), 58);
    }
    TdlgRptErr dlg;
    EXPECT_EQ(TdlgRptErr::SecondsLeft(), 60);
    dlg.show();
    auto* button = dlg.findChild<QPushButton*>("btnCloseNow");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Close Now");
    button->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The registered notice runs the dialog modally; Close Now ends it.
TEST(RptErrDlgTest, RegisteredNoticeShowsTheDialog) {
    RegisterSharp770Forms();
    // The setter hands back the notice it replaces, so passing an empty one is the way to read
    // what was registered. It is put back at once for later users.
    TSharp770RptErrNotice notice = SetSharp770RptErrNotice({});
    ASSERT_TRUE(notice);
    SetSharp770RptErrNotice(notice);
    bool shown = false;
    // Has to be queued before the notice is called, because that call blocks in the modal dialog
    // until something closes it. The closing branch for an unexpected modal widget lets the test
    // fail on "shown" rather than hang.
    QTimer::singleShot(0, [&shown] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dlg = dynamic_cast<TdlgRptErr*>(modal);
        shown = dlg != nullptr;
        if (dlg)
            dlg->btnCloseNow->click();
        else if (modal)
            modal->close();
    });
    tEcrRptSharp770 report;
    notice(report);
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace ecr
