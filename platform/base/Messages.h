#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ecr {

// Message boxes and confirmations of the whole system go through here. Logic
// folders (no Widgets) call these functions; platform/ui installs the handler
// that shows real Qt boxes, and tests install a script that sees each text and
// gives each answer.

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of MessageDlg, as a bit set.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;

// Results, numbered as the system's modal results.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// Flags of the Windows-style MessageBox (caption + text + flags); results are
// the IDOK.. values, which equal the modal results above (IDOK 1 .. IDNO 7).
enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
};

struct MessageRequest {
    enum class Kind { Show, Dialog, Box } kind = Kind::Show;
    std::string text;    // Windows-1252, as the system writes it
    std::string caption; // MessageBox caption; empty for the others
    TMsgDlgType type = TMsgDlgType::mtInformation;
    TMsgDlgButtons buttons = mbOK; // MessageDlg buttons; for Box the buttons its flags give
    unsigned flags = 0;            // MessageBox flags
};

// The buttons a MessageBox's flags offer, as a TMsgDlgButtons set.
TMsgDlgButtons ButtonsOfBoxFlags(unsigned flags);

class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    // Shows the request and returns the modal result of the button chosen.
    virtual int Ask(const MessageRequest& request) = 0;
};

// Installs a handler (nullptr: the console handler, which prints the text to
// standard error and answers with the first of OK, Yes, Cancel offered).
// Returns the previous one.
MessageHandler* SetMessageHandler(MessageHandler* handler);
MessageHandler* CurrentMessageHandler();

void ShowMessage(const std::string& text);
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

// The unattended road (poll sessions, script runs, schedule events, calendar
// ticks) never waits for a person: while a TUnattendedScope is the innermost
// route, ShowMessage, MessageDlg and MessageBox hand their text to the scope's
// sink as one line and answer at once without a box (a notice with its OK, a
// question with its refusing button: Cancel, else No, else the first offered),
// and the run goes on. A person's own action opens a TAttendedScope, under which
// boxes show again. Without any scope boxes show.
using TMessageSink = std::function<void(const std::string& line)>;
class TUnattendedScope {
public:
    explicit TUnattendedScope(TMessageSink sink);
    ~TUnattendedScope();
    TUnattendedScope(const TUnattendedScope&) = delete;
    TUnattendedScope& operator=(const TUnattendedScope&) = delete;
};
class TAttendedScope {
public:
    TAttendedScope();
    ~TAttendedScope();
    TAttendedScope(const TAttendedScope&) = delete;
    TAttendedScope& operator=(const TAttendedScope&) = delete;
};
// While a TPreviewWithoutWaiting is alive, a printout's preview opens as a
// window of its own (it keeps its pages and frees itself when closed) and the
// caller goes on at once: the automatic report after a poll. Elsewhere a
// preview waits until the person closes it.
class TPreviewWithoutWaiting {
public:
    TPreviewWithoutWaiting();
    ~TPreviewWithoutWaiting();
    TPreviewWithoutWaiting(const TPreviewWithoutWaiting&) = delete;
    TPreviewWithoutWaiting& operator=(const TPreviewWithoutWaiting&) = delete;
};
bool PreviewWithoutWaiting();

// Whether a message raised now becomes a line instead of a box.
bool MessagesUnattended();
// The answer a request gets on the unattended road, and the line it becomes
// (a question's line names the answer given: "<text> - No").
int UnattendedAnswer(const MessageRequest& request);
std::string UnattendedLine(const MessageRequest& request);

} // namespace ecr
