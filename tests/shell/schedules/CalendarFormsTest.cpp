// The calendar editor, the auto-schedule set forms and their list box, on the
// offscreen platform.
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/shell/schedules/SchedFixture.h"
#include "tests/support/ScriptedMessages.h"

#include "platform/ui/QtText.h"
#include "shell/schedules/Calendar.h"
#include "shell/schedules/forms/AHListBox.h"
#include "shell/schedules/forms/AutoSchedForms.h"
#include "shell/schedules/forms/CalendarForm.h"
#include "shell/schedules/forms/RunWindow.h"
#include "shell/schedules/forms/SchedulesShell.h"

#include <QPainter>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// Reads the rows in display order, so comparing the result checks the order as well as the
// content.
std::vector<std::string> Texts(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(FromQ(list->item(i)->text()));
    return out;
}

TEST(AHListBox, RowColoursAndItemHeight) {
    TAHListBox box;
    EXPECT_EQ(box.ItemBackground(0, false), 14084567);
    // Without odd/even colours a selected row has the same background as the others until a bar
    // colour is set.
    EXPECT_EQ(box.ItemBackground(3, true), 14084567);
    box.SetOddEvenColors(true);
    EXPECT_EQ(box.ItemBackground(0, false), 14803425); // item 0 is even
    EXPECT_EQ(box.ItemBackground(1, false), 13750737);
    box.SetBarColor(255);
    // The bar colour wins over the odd/even colours for a selected row; unselected rows keep
    // theirs.
    EXPECT_EQ(box.ItemBackground(1, true), 255);
    const int before = box.ItemHeight();
    QFont big = box.font();
    big.setPointSize(30);
    // The bar font applies to the selected row, yet it raises the common item height, so a row
    // isn't clipped when it becomes selected.
    box.SetBarFont(big, 255);
    EXPECT_GT(box.ItemHeight(), before);
}

// Where image and text go in a 200 x 30 item, by image side and alignment; an
// item whose image index is -1 leaves no room for an image.
TEST(AHListBox, ImagesTakeTheirPlaceBesideTheText) {
    TAHListBox box;
    box.SetOffset(5);
    const QRect item(0, 0, 200, 30);
    auto layout = box.LayoutItem(0, item);
    EXPECT_TRUE(layout.image.isEmpty());
    // The corners are inclusive, as QRect defines them: right is left + width - 1, so the item
    // itself ends at 199 and 29.
    EXPECT_EQ(layout.text, QRect(QPoint(6, 1), QPoint(198, 27)));

    ui::TImageList images(16, 24);
    images.Add(QPixmap(16, 24));
    images.Add(QPixmap(16, 24));
    box.SetImages(&images);
    // The handler leaves the index alone for items other than 0. It arrives as -1, and so item 1
    // is laid out without an image.
    box.OnGetImageIndex = [](TAHListBox&, int index, int& image) {
        if (index == 0)
            image = 1;
    };
    struct Case {
        TAHListBox::TImagePos pos;
        TAHListBox::TAlignment alignment;
        int index;
        QRect image; // empty: none
        int textLeft, textRight;
    };
    // The image is centred in height: (30 - 24) / 2 = 3. On the left it starts at the offset, 5;
    // on the right it starts at 200 - 16 - 5 = 179. The text begins or ends a few pixels from the
    // image, at 28 or 171, and an item without an image gets its text from 4.
    const Case cases[] = {
        {TAHListBox::ipLeft, TAHListBox::taLeftJustify, 0, QRect(5, 3, 16, 24), 28, 195},
        {TAHListBox::ipLeft, TAHListBox::taLeftJustify, 1, QRect(), 4, 195},
        {TAHListBox::ipRight, TAHListBox::taLeftJustify, 0, QRect(179, 3, 16, 24), 6, 171},
        {TAHListBox::ipLeft, TAHListBox::taRightJustify, 0, QRect(5, 3, 16, 24), 28, 193},
        {TAHListBox::ipRight, TAHListBox::taRightJustify, 1, QRect(), 4, 195},
        {TAHListBox::ipLeft, TAHListBox::taCenter, 0, QRect(5, 3, 16, 24), 28, 195},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The same box serves all the cases, so side and alignment are both set each time and
        // nothing carries over from the case before.
        box.SetImagePos(c.pos);
        box.SetAlignment(c.alignment);
        layout = box.LayoutItem(c.index, item);
        EXPECT_EQ(layout.imageIndex, c.index == 0 ? 1 : -1);
        EXPECT_EQ(layout.image, c.image);
        EXPECT_EQ(layout.text.left(), c.textLeft);
        EXPECT_EQ(layout.text.right(), c.textRight);
        EXPECT_EQ(layout.text.bottom(), 27);
    }
    // Images without OnGetImageIndex: none shown.
    box.OnGetImageIndex = nullptr;
    EXPECT_TRUE(box.LayoutItem(0, item).image.isEmpty());
    // Without images the question is not asked.
    int asked = 0;
    // The counter must still be 0 after the two layouts below: with no image list, LayoutItem
    // doesn't call the handler.
    box.OnGetImageIndex = [&](TAHListBox&, int, int&) { ++asked; };
    box.SetImages(nullptr);
    box.SetAlignment(TAHListBox::taRightJustify);
    EXPECT_EQ(box.LayoutItem(0, item).text.right(), 192);
    box.SetAlignment(TAHListBox::taCenter);
    EXPECT_EQ(box.LayoutItem(0, item).text, QRect(QPoint(1, 1), QPoint(197, 27)));
    EXPECT_EQ(asked, 0);
}

// Tall images raise the item height, also when the list changes size; a list
// destroyed while assigned leaves the list box without images.
TEST(AHListBox, ItemHeightFollowsTheImages) {
    TAHListBox box;
    const int plain = box.ItemHeight();
    auto images = std::make_unique<ui::TImageList>(16, 40);
    box.SetImages(images.get());
    // The height is the larger of the plain one and the image height plus 5: 40 gives 45, and 60
    // gives 65 after the resize. The resize goes to the image list alone, so the box has to hear
    // of it from there.
    EXPECT_EQ(box.ItemHeight(), std::max(plain, 45));
    images->SetSize(16, 60);
    EXPECT_EQ(box.ItemHeight(), std::max(plain, 65));
    // The box doesn't own the list, and the list may die first. Its destruction must clear the
    // box's pointer and bring the height back to the plain value.
    images.reset();
    EXPECT_EQ(box.Images(), nullptr);
    EXPECT_EQ(box.ItemHeight(), plain);
}

// The items drawn: the image where the layout puts it, or whatever OnDrawItem
// draws in place of the list box's own drawing.
TEST(AHListBox, ItemsDrawTheirImageOrTheUsersDrawing) {
    TAHListBox box;
    box.resize(200, 120);
    box.addItems({"One", "Two", "Three"});
    ui::TImageList images(16, 16);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images.Add(red);
    box.SetImages(&images);
    box.OnGetImageIndex = [](TAHListBox&, int, int& image) { image = 0; };
    box.show();
    // grab() paints at once into a pixmap, so the pixels can be read without running the event
    // loop.
    QImage shot = box.viewport()->grab().toImage();
    const QRect first = box.visualItemRect(box.item(0));
    // LayoutItem is given the item's real rectangle on the viewport, so the result is in the same
    // coordinates as the picture.
    const QRect image = box.LayoutItem(0, first).image;
    EXPECT_EQ(QColor(shot.pixel(image.center())), QColor(Qt::red));

    std::vector<int> drawn;
    box.OnDrawItem = [&](TAHListBox&, int index, QPainter& canvas, const QRect& rect, QStyle::State) {
        drawn.push_back(index);
        canvas.fillRect(rect, Qt::blue);
    };
    shot = box.viewport()->grab().toImage();
    // One grab asks for each of the three items once, in row order. A second paint would add to
    // the vector and fail here.
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2}));
    // This is the spot that was red before. Blue here shows that the handler replaces the box's
    // own drawing, image included, instead of adding to it.
    EXPECT_EQ(QColor(shot.pixel(image.center())), QColor(Qt::blue));
    const QRect third = box.visualItemRect(box.item(2));
    EXPECT_EQ(QColor(shot.pixel(third.center())), QColor(Qt::blue));
}

// The editor writes through a pointer to lines, so lines is declared ahead of it and outlives it.
// The editor is constructed before SetUp installs the clock, so tests hand it their dates through
// Load.
class AutoSetFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.now = EncodeDate(2026, 3, 4) + EncodeTime(9, 0, 0);
        Clock::Install(&clock);
        editor.AutoSetLines = &lines;
    }
    void TearDown() override { Clock::Install(nullptr); }
    SettableClock clock;
    std::vector<std::string> lines;
    TfrmAutoSchedule editor;
};

TEST_F(AutoSetFormsTest, EditorAddsSortedAndRefusesWhatCannotRun) {
    TAutoSetChoice c;
    c.Ids = {"Alpha", "Gamma"};
    c.StartDate = c.EndDate = Date();
    editor.Load({"Alpha", "Beta", "Gamma", "EVENING"}, c);
    ScriptedMessages boxes;
    // Nothing is selected in the list of schedules, so the first click must end in this message
    // and leave the set as loaded.
    boxes.Expect("No item selected");
    editor.btnAddSchedule->click();
    editor.lstAllSchedules->setCurrentRow(1);
    editor.btnAddSchedule->click();
    EXPECT_EQ(editor.SetIds(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // Adding a schedule that the set already holds must not create a second entry, so the size
    // stays 3.
    editor.lstAllSchedules->setCurrentRow(1);
    editor.btnAddSchedule->click();
    EXPECT_EQ(editor.SetIds().size(), 3u);

    editor.rgpWeekly->click();
    // isVisibleTo tells whether the control would show if the editor did. The editor is never
    // shown in this test, so isVisible would be false for both controls.
    EXPECT_TRUE(editor.spnNumWeeks->isVisibleTo(&editor));
    EXPECT_FALSE(editor.rgpEveryday->isVisibleTo(&editor));
    boxes.Expect("No weekdays selected!");
    editor.btnOK->click();
    // A refused OK leaves the list of lines untouched; the same click works once Monday is ticked.
    EXPECT_TRUE(lines.empty());
    editor.DayBoxes[1]->setChecked(true);
    editor.btnOK->click();
    EXPECT_EQ(lines, (std::vector<std::string>{"Alpha\tBeta\tGamma=3/4/2026,3/4/2026,2,2,0100000"}));
    EXPECT_EQ(editor.result(), int(QDialog::Accepted));

    editor.rgpDaily->click();
    // Going back to daily selects the weekday choice first, so the day boxes matter until another
    // choice is made.
    EXPECT_TRUE(editor.rgpWeekdays->isChecked());
    editor.rgpEveryday->click();
    EXPECT_FALSE(editor.DayBoxes[0]->isEnabled());
    editor.btnOK->click(); // every day needs no day box
    // Monday is not written, although it was ticked for the weekly line: a set for every day ends
    // after "1,1" and has no day flags.
    EXPECT_EQ(lines.back(), "Alpha\tBeta\tGamma=3/4/2026,3/4/2026,1,1");
    EXPECT_TRUE(boxes.AllAnswered());
}

TEST_F(AutoSetFormsTest, BrowserShowsDeletesAndEditsSets) {
    // The browser borrows the fixture's editor for its Edit button, and both must point to the
    // same lines for an edit to appear in the browser.
    TAutoBrowser browser(nullptr, &editor);
    browser.AutoSetLines = &lines;
    browser.Load({"A", "B"});
    // With no sets the position reads 0 of 0, and Edit answers with a message instead of opening
    // the editor.
    EXPECT_EQ(FromQ(browser.edtCurrentSet->text()), "Set 0 of 0");
    {
        ScriptedMessages boxes;
        boxes.Expect("No sets available!");
        browser.btnEdit->click();
    }
    lines = {"A=3/1/2026,3/31/2026,1,1", "B=3/1/2026,3/31/2026,3,22", "A\tB=3/1/2026,3/31/2026,1,2"};
    // The browser has to be loaded again after lines is replaced from outside; the position then
    // starts at the first set.
    browser.Load({"A", "B"});
    EXPECT_EQ(FromQ(browser.edtCurrentSet->text()), "Set 1 of 3");
    browser.btnNext->click();
    EXPECT_EQ(FromQ(browser.mmoDescription->toPlainText()),
              "Date range for this set: 3/1/2026 to 3/31/2026.\nPerformed every 22-nd day of the month.\n");
    browser.btnNext->click();
    EXPECT_FALSE(browser.btnNext->isEnabled());
    EXPECT_EQ(Texts(browser.lstSchedulesInSet), (std::vector<std::string>{"A", "B"}));
    {
        ScriptedMessages boxes;
        boxes.Expect("Are you sure you want to delete this AutoSchedSets set?", mrYes);
        browser.btnDelete->click();
    }
    // The deleted set was the third and last, so the browser falls back to the new last one.
    EXPECT_EQ(FromQ(browser.edtCurrentSet->text()), "Set 2 of 2");

    // Cancel leaves the list as it was; OK moves the edited set to the end.
    browser.btnPrev->click();
    // The click doesn't return until the dialog closes, so the action for the dialog is passed in
    // ahead of the click that opens it.
    DriveModals({[](QDialog& d) { Named<QPushButton>(d, "btnCancel")->click(); }},
                [&] { browser.btnEdit->click(); });
    EXPECT_EQ(lines[0], "A=3/1/2026,3/31/2026,1,1");
    DriveModals({[](QDialog& d) { Named<QPushButton>(d, "btnOK")->click(); }},
                [&] { browser.btnEdit->click(); });
    // OK takes the old line out and appends the new one. The text of set A comes back unchanged,
    // which shows that loading and writing agree, and the browser follows the set to its new
    // position.
    EXPECT_EQ(lines, (std::vector<std::string>{"B=3/1/2026,3/31/2026,3,22", "A=3/1/2026,3/31/2026,1,1"}));
    EXPECT_EQ(FromQ(browser.edtCurrentSet->text()), "Set 2 of 2");
}

// Two schedules exist, EVENING at 20:00 and MORNING at 08:00. The base SetUp has to run first,
// since the script and the schedules go into the environment it prepares.
class CalendarFormTest : public SchedTest {
protected:
    void SetUp() override {
        SchedTest::SetUp();
        RegisterSchedulesShell();
        AddScript("Nightly", 1);
        InsertSchedule(*MakeSchedule("EVENING", {{"REG1", At(20, 0)}}));
        InsertSchedule(*MakeSchedule("MORNING", {{"REG1", At(8, 0)}}));
    }
};

TEST_F(CalendarFormTest, PlacingCuttingAndPastingDaysWritesTheFiles) {
    // Offset 1 is 2 March, already past, so that line goes. Offset 100 is 9 June, beyond the
    // window, and must come back as 97 counted from 4 March.
    WriteCalendarFile(dataDir / "calendar.txt", {"3/1/2026", "1=MORNING", "100=EVENING"});
    WriteCalendarFile(dataDir / "autosets.txt",
                      {"GONE=3/1/2026,3/31/2026,1,1", "EVENING=3/1/2026,3/31/2026,3,6"});
    DriveModals({[](QDialog& d) {
                    auto& cal = static_cast<TfrmCalendar&>(d);
                    // 4 March is row 2, column 3; the auto set shows EVENING on 6 March.
                    EXPECT_EQ(cal.DayOfCell(2, 3), 0);
                    EXPECT_EQ(cal.CellColor(2, 3), kCalendarWhite);
                    cal.DropFromSchedules(2, 3, "MORNING");
                    ui::test::ShowAndShoot(&cal, "Calendar");
                    ui::test::ExpectTextFits(&cal, "Calendar");
                    EXPECT_EQ(cal.OpenDayIndex(), 0);
                    // The open day is painted in the highlight colour instead of its scheme
                    // colour. The colour of MORNING can be checked only after another day is
                    // opened, as happens below.
                    EXPECT_EQ(cal.CellColor(2, 3), kCalendarHighlight);
                    EXPECT_EQ(Texts(cal.lstSchedulesOnDay), (std::vector<std::string>{"MORNING"}));
                    // EVENING's days were painted first and took the first palette colour.
                    EXPECT_EQ(cal.CellColor(2, 5), 8421631);
                    cal.OpenDay(2, 5);
                    EXPECT_EQ(Texts(cal.lstSchedulesOnDay), (std::vector<std::string>{"EVENING"}));
                    EXPECT_EQ(cal.CellColor(2, 3), 8454143);
                    // Paste of a schedule the day already shows changes nothing.
                    cal.lstSchedulesOnDay->setCurrentRow(0);
                    cal.DayCopy();
                    cal.DayPaste();
                    EXPECT_EQ(Texts(cal.lstSchedulesOnDay), (std::vector<std::string>{"EVENING"}));
                    // Copy 4 March's set onto 5 March through the grid's pop-up.
                    cal.SetMenuCell(2, 3);
                    // Copy and paste from the pop-up work on the menu cell, not on the open day,
                    // so SetMenuCell must come before each of them.
                    cal.GridCopy();
                    cal.SetMenuCell(2, 4);
                    cal.GridPaste();
                    EXPECT_EQ(cal.CellColor(2, 4), cal.CellColor(2, 3));
                    cal.btnExit->click();
                }},
                [&] { CalendarCommand(nullptr, dataDir); });
    // EVENING on 6 March comes from the auto set and is not written as a placed schedule. The two
    // MORNING lines are the dropped one and its copy on 5 March.
    EXPECT_EQ(ReadCalendarFile(dataDir / "calendar.txt"),
              (std::vector<std::string>{"3/4/2026", "97=EVENING", "0=MORNING", "1=MORNING"}));
    // The set for GONE is dropped because no such schedule exists; the other line is kept as it
    // was.
    EXPECT_EQ(ReadCalendarFile(dataDir / "autosets.txt"),
              (std::vector<std::string>{"EVENING=3/1/2026,3/31/2026,3,6"}));
    const std::vector<std::string> colors = ReadCalendarFile(dataDir / "colors.txt");
    EXPECT_EQ(colors, (std::vector<std::string>{"EVENING=8421631", "MORNING=8454143"}));
}

TEST_F(CalendarFormTest, WindowMovesAndClearEmptiesTheCalendar) {
    std::vector<std::string> autoSets, colors, ids{"EVENING", "MORNING"}, calendar;
    DriveModals({[](QDialog& d) {
                    auto& cal = static_cast<TfrmCalendar&>(d);
                    // The window can't go back before today, so the button is off in the first
                    // window and comes on only after a move forward.
                    EXPECT_FALSE(cal.btnPrev->isEnabled());
                    cal.DropFromSchedules(3, 0, "EVENING"); // Sunday 8 March
                    cal.btnNext->click();
                    EXPECT_TRUE(cal.btnPrev->isEnabled());
                    EXPECT_EQ(FromQ(cal.pnlMonthName[0]->text()), "May 2026");
                    cal.btnPrev->click();
                    EXPECT_FALSE(cal.btnPrev->isEnabled());
                    // The drop opened this day, which would show the highlight. After moving away
                    // and back it has its scheme colour again, so the placed schedule survived and
                    // the day is no longer open.
                    EXPECT_EQ(cal.CellColor(3, 0), 8421631);
                    ScriptedMessages boxes;
                    boxes.Expect("Are you sure you want To clear the contents of the calendar?");
                    cal.btnClear->click();
                    EXPECT_EQ(cal.CellColor(3, 0), kCalendarWhite);
                    cal.btnExit->click();
                }},
                [&] { TfrmCalendar::Execute(autoSets, colors, ids, calendar); });
    // Execute works on the caller's vectors, so the cleared state shows here after Exit. The
    // colours are empty too, as no set is left to use one.
    EXPECT_TRUE(calendar.empty());
    EXPECT_TRUE(colors.empty());
}

TEST_F(CalendarFormTest, TickOfTheMainFormLogsTheBuildAndOffersAnOverdueRun) {
    auto ini = OpenSettings("CalendarFiles");
    ini->WriteBoolean("Active", true);
    // The settings object is released before the tick, which opens the same section to find out
    // whether the calendar is active.
    ini.reset();
    WriteCalendarFile(dataDir / "calendar.txt", {"3/3/2026", "0=MORNING"}); // yesterday 08:00 has passed
    QWidget mainForm;
    auto* memo = new QPlainTextEdit(&mainForm);
    memo->setObjectName("Memo1");
    // The runner is shared by the whole program. It is replaced by a fresh one before the test, so
    // the tick counts as the first, and again at the end, so later tests don't inherit its state.
    CalendarRunner() = TCalendarRunner();
    CalendarTick(&mainForm);
    EXPECT_TRUE(memo->toPlainText().startsWith("Loaded - 3/4/2026 10:00:00 AM\n"));
    // The prompt isn't run as a modal dialog: the tick returns with it open, and it is found as a
    // child of the main form.
    auto* prompt = mainForm.findChild<TfrmOvedueSched*>("TfrmOvedueSched");
    ASSERT_TRUE(prompt);
    EXPECT_EQ(FromQ(prompt->lblName->text()), "MORNING");
    prompt->btnNo->click();
    CalendarRunner() = TCalendarRunner();
}

} // namespace
