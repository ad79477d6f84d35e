/*
 * Turns message requests into Qt message boxes and checks both the box and the answer. Build makes
 * a box without running it, so caption, buttons, default, escape button and icon can be read
 * directly; Ask runs it modally and answers the pressed button's modal result. Each button carries
 * that result in its modalResult property, and the tests identify and press buttons by it. The
 * last test covers the conversion between Windows-1252 bytes and QString.
 */
#include "platform/ui/QtMessageHandler.h"
#include "platform/ui/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace ecr::ui {
namespace {

// Leaves the caption unset, so the box title has to come from the type: mtWarning gives "Warning"
// and mtConfirmation gives "Confirm".
MessageRequest Dialog(TMsgDlgType type, TMsgDlgButtons buttons) {
    MessageRequest r;
    r.kind = MessageRequest::Kind::Dialog;
    r.text = "Please enter a Machine ID";
    r.type = type;
    r.buttons = buttons;
    return r;
}

// Builds a request in the style of the Windows MessageBox call. The flags choose the buttons
// through ButtonsOfBoxFlags and are also kept in the request, because they carry the icon and the
// default button as well.
MessageRequest Box(unsigned flags) {
    MessageRequest r;
    r.kind = MessageRequest::Kind::Box;
    r.text = "text";
    r.caption = "My Caption";
    r.flags = flags;
    r.buttons = ButtonsOfBoxFlags(flags);
    return r;
}

// One row of the table: a request and the box it must produce. The confirm_yes_no_cancel row, for
// example, expects the title "Confirm", three buttons, Yes as the default, Cancel for Escape and
// the question icon.
struct BoxCase {
    const char* name;
    MessageRequest request;
    const char* caption;
    std::vector<int> results; // the modal results of the buttons, in layout order
    int defaultResult;
    int escapeResult; // -1: no escape button
    QMessageBox::Icon icon;
};

// Names the case in test listings and failure messages.
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

// Reads the modal result of each button and sorts the list, so a comparison does not depend on the
// order in which Qt returns the buttons. A button without the property would show up as 0.
std::vector<int> ResultsOf(const QMessageBox& box) {
    std::vector<int> results;
    for (QAbstractButton* b : box.buttons())
        results.push_back(b->property("modalResult").toInt());
    std::sort(results.begin(), results.end());
    return results;
}

class MessageBoxBuild : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxBuild, CaptionButtonsDefaultAndEscape) {
    const BoxCase& c = GetParam();
    std::unique_ptr<QMessageBox> box = QtMessageHandler::Build(c.request);
    EXPECT_EQ(box->windowTitle().toStdString(), c.caption);
    // Sorted like the results read from the box, so this checks which buttons exist and not where
    // they stand.
    std::vector<int> expected = c.results;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ResultsOf(*box), expected);
    // Stops the test here if there is no default button, because the next line dereferences it.
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->property("modalResult").toInt(), c.defaultResult);
    // Abort, Retry and Ignore offer no button that means cancel, so that box must have no escape
    // button at all.
    if (c.escapeResult < 0)
        EXPECT_EQ(box->escapeButton(), nullptr);
    else {
        ASSERT_NE(box->escapeButton(), nullptr);
        EXPECT_EQ(box->escapeButton()->property("modalResult").toInt(), c.escapeResult);
    }
    EXPECT_EQ(box->icon(), c.icon);
}

// Sets neither caption nor type nor buttons. Its row still expects an OK button, no icon and the
// title test_ui.
MessageRequest Shown() {
    MessageRequest r;
    r.kind = MessageRequest::Kind::Show;
    r.text = "Data exported to x";
    return r;
}

// The rows show how the special buttons are picked. Escape goes to Cancel if there is one,
// otherwise to No, and a lone OK serves as both default and escape. The default is the first
// button, such as Yes or Retry, unless MB_DEFBUTTON2 moves it to the second: with MB_YESNO that is
// No. A dialog with no buttons gets OK.
INSTANTIATE_TEST_SUITE_P(
    Requests, MessageBoxBuild,
    ::testing::Values(BoxCase{"warning_ok_cancel",
                              Dialog(TMsgDlgType::mtWarning, mbOKCancel),
                              "Warning",
                              {mrOk, mrCancel},
                              mrOk,
                              mrCancel,
                              QMessageBox::Warning},
                      BoxCase{"error_ok",
                              Dialog(TMsgDlgType::mtError, mbOK),
                              "Error",
                              {mrOk},
                              mrOk,
                              mrOk,
                              QMessageBox::Critical},
                      BoxCase{"information",
                              Dialog(TMsgDlgType::mtInformation, mbOK),
                              "Information",
                              {mrOk},
                              mrOk,
                              mrOk,
                              QMessageBox::Information},
                      BoxCase{"confirm_yes_no",
                              Dialog(TMsgDlgType::mtConfirmation, mbYesNo),
                              "Confirm",
                              {mrYes, mrNo},
                              mrYes,
                              mrNo,
                              QMessageBox::Question},
                      BoxCase{"confirm_yes_no_cancel",
                              Dialog(TMsgDlgType::mtConfirmation, mbYesNoCancel),
                              "Confirm",
                              {mrYes, mrNo, mrCancel},
                              mrYes,
                              mrCancel,
                              QMessageBox::Question},
                      BoxCase{
                          "to_all",
                          Dialog(TMsgDlgType::mtConfirmation, mbYes | mbNo | mbYesToAll | mbNoToAll | mbAll),
                          "Confirm",
                          {mrYes, mrNo, mrAll, mrNoToAll, mrYesToAll},
                          mrYes,
                          mrNo,
                          QMessageBox::Question},
                      BoxCase{"no_buttons_means_ok",
                              Dialog(TMsgDlgType::mtWarning, 0),
                              "Warning",
                              {mrOk},
                              mrOk,
                              mrOk,
                              QMessageBox::Warning},
                      BoxCase{"box_yes_no_defbutton2",
                              Box(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
                              "My Caption",
                              {mrYes, mrNo},
                              mrNo,
                              mrNo,
                              QMessageBox::Question},
                      BoxCase{"box_retry_cancel",
                              Box(MB_RETRYCANCEL | MB_ICONERROR),
                              "My Caption",
                              {mrRetry, mrCancel},
                              mrRetry,
                              mrCancel,
                              QMessageBox::Critical},
                      BoxCase{"box_abort_retry_ignore",
                              Box(MB_ABORTRETRYIGNORE | MB_ICONWARNING),
                              "My Caption",
                              {mrAbort, mrRetry, mrIgnore},
                              mrAbort,
                              -1,
                              QMessageBox::Warning},
                      BoxCase{"show_message", Shown(), "test_ui", {mrOk}, mrOk, mrOk, QMessageBox::NoIcon}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxBuildText, TextIsConvertedFromWindows1252AndShownPlain) {
    MessageRequest r = Dialog(TMsgDlgType::mtInformation, mbOK);
    // In Windows-1252 the byte \x80 is the euro sign. The space after it also ends the hex escape,
    // which would otherwise take in the digit 5.
    r.text = "Price \x80 5 <b>not bold</b>";
    std::unique_ptr<QMessageBox> box = QtMessageHandler::Build(r);
    EXPECT_EQ(box->text(), QString::fromUtf8("Price \u20ac 5 <b>not bold</b>"));
    // Qt's automatic text format could take the tags for markup and hide them, so the box must be
    // set to plain text.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

TEST(MessageBoxBuildText, ButtonsCarryThePlatformCaptions) {
    std::unique_ptr<QMessageBox> box =
        QtMessageHandler::Build(Dialog(TMsgDlgType::mtConfirmation, mbYesNoCancel));
    QStringList texts;
    for (QAbstractButton* b : box->buttons())
        texts << b->text();
    // Sorted to be independent of button order; & sorts before letters, which puts "Cancel" last.
    // The & marks the letter used as the keyboard shortcut.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"&No", "&Yes", "Cancel"}));
}

// Runs Ask with the box open, pressing the button of `result` once it shows.
int AskAndPress(const MessageRequest& r, int result) {
    // Queued before Ask is called, because Ask blocks until the box closes. The timer then fires
    // inside the box's own event loop, where the box is the active modal widget.
    QTimer::singleShot(0, [result] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            if (b->property("modalResult").toInt() == result)
                return b->click();
        // Reached when no button has the wanted result. Closing the box lets Ask return, so the
        // test can fail on the answer instead of waiting forever.
        box->reject();
    });
    QtMessageHandler handler;
    return handler.Ask(r);
}

TEST(QtMessageHandlerAsk, AnswersTheModalResultOfThePressedButton) {
    for (int result : {mrYes, mrNo, mrCancel})
        EXPECT_EQ(AskAndPress(Dialog(TMsgDlgType::mtConfirmation, mbYesNoCancel), result), result);
    // Repeats the check for a request made from flags, whose buttons come from MB_RETRYCANCEL.
    EXPECT_EQ(AskAndPress(Box(MB_RETRYCANCEL), mrRetry), mrRetry);
}

TEST(QtMessageHandlerAsk, ClosingAnswersTheEscapeButton) {
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Closes the window as its title bar would, without pressing a button. Qt then takes the
        // escape button as the answer, which for OK and Cancel is Cancel.
        box->close();
    });
    QtMessageHandler handler;
    EXPECT_EQ(handler.Ask(Dialog(TMsgDlgType::mtWarning, mbOKCancel)), mrCancel);
}

TEST(QtText, RoundTripsWindows1252) {
    // \xE9 has the same code in Latin-1, but \x80 and \x9F do not: they must become U+20AC and
    // U+0178. A plain Latin-1 conversion would therefore fail here.
    const std::string ansi = "Caf\xE9 \x80 \x9F";
    const QString q = ToQ(ansi);
    EXPECT_EQ(q, QString::fromUtf8("Caf\u00e9 \u20ac \u0178"));
    EXPECT_EQ(FromQ(q), ansi);
    // This character has no Windows-1252 byte and becomes a question mark, so text survives the
    // round trip only when the code page contains all its characters.
    EXPECT_EQ(FromQ(QString::fromUtf8("\u4e2d")), "?");
}

} // namespace
} // namespace ecr::ui
