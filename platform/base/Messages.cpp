/*
 * Turns ShowMessage, MessageDlg and MessageBox calls into a MessageRequest and decides in Dispatch
 * who answers it. The innermost entry of Routes rules: with no entry, or one without a sink, the
 * installed handler is asked; otherwise UnattendedAnswer picks the answer and the sink gets the
 * text as one line. The scope classes push and pop these entries, so they must be destroyed in
 * reverse order of creation. Routes, handler and preview count are process-wide and carry no lock,
 * so callers keep to one thread.
 */
#include "Messages.h"

#include <iostream>

namespace ecr {
namespace {

class ConsoleHandler : public MessageHandler {
public:
    int Ask(const MessageRequest& r) override {
        std::cerr << (r.caption.empty() ? "" : r.caption + ": ") << r.text << '\n';
        if (r.buttons & mbOK)
            return mrOk;
        if (r.buttons & mbYes)
            return mrYes;
        if (r.buttons & mbCancel)
            return mrCancel;
        return mrOk;
    }
};

ConsoleHandler gConsole;
// Never null: SetMessageHandler puts the console back for nullptr, so Dispatch calls through it
// unchecked. The handler is not owned and must outlive its installation.
MessageHandler* gHandler = &gConsole;

// The routes in force, innermost last: an attended one has no sink.
struct Route {
    TMessageSink sink;
};
std::vector<Route>& Routes() {
    static std::vector<Route> routes;
    return routes;
}
// Set while a sink runs, so that a message the sink itself raises goes to standard error instead
// of calling the sink again without end.
bool gInSink = false;

const char* ButtonName(int result) {
    switch (result) {
    case mrOk:
        return "OK";
    case mrCancel:
        return "Cancel";
    case mrAbort:
        return "Abort";
    case mrRetry:
        return "Retry";
    case mrIgnore:
        return "Ignore";
    case mrYes:
        return "Yes";
    case mrNo:
        return "No";
    case mrAll:
        return "All";
    case mrNoToAll:
        return "No to All";
    case mrYesToAll:
        return "Yes to All";
    default:
        return "";
    }
}

bool IsQuestion(const MessageRequest& r) {
    const TMsgDlgButtons b = r.buttons & ~TMsgDlgButtons(mbHelp);
    // Help does not count as an answer. b & (b - 1) clears the lowest bit, so more than one button
    // must be left: Yes and No (3 & 2) make a question, a lone Yes (1 & 0) does not.
    return b != 0 && b != mbOK && (b & (b - 1)) != 0;
}

// Hands the request to the innermost route, or shows it.
int Dispatch(const MessageRequest& r) {
    std::vector<Route>& routes = Routes();
    if (routes.empty() || !routes.back().sink)
        return gHandler->Ask(r);
    const int answer = UnattendedAnswer(r);
    const std::string line = UnattendedLine(r);
    if (gInSink) {
        // The sink's own trouble (its log cannot be written) ends here.
        std::cerr << line << '\n';
        return answer;
    }
    gInSink = true;
    // Nothing thrown by the sink may leave here: the caller still gets its answer, and gInSink
    // must be reset or later lines would bypass their sinks.
    try {
        routes.back().sink(line);
    } catch (const std::exception& e) {
        std::cerr << line << " (" << e.what() << ")\n";
    } catch (...) {
        std::cerr << line << '\n';
    }
    gInSink = false;
    return answer;
}

} // namespace

TUnattendedScope::TUnattendedScope(TMessageSink sink) {
    // An empty sink would read as attended: lines without a sink go to the console.
    if (!sink)
        sink = [](const std::string& line) { std::cerr << line << '\n'; };
    Routes().push_back({std::move(sink)});
}
TUnattendedScope::~TUnattendedScope() {
    Routes().pop_back();
}
TAttendedScope::TAttendedScope() {
    // The empty sink marks the route as attended and hides any unattended one below it until this
    // scope ends.
    Routes().push_back({});
}
TAttendedScope::~TAttendedScope() {
    Routes().pop_back();
}

namespace {
int gPreviewWithoutWaiting = 0;
}
TPreviewWithoutWaiting::TPreviewWithoutWaiting() {
    ++gPreviewWithoutWaiting;
}
TPreviewWithoutWaiting::~TPreviewWithoutWaiting() {
    --gPreviewWithoutWaiting;
}
bool PreviewWithoutWaiting() {
    return gPreviewWithoutWaiting > 0;
}

bool MessagesUnattended() {
    return !Routes().empty() && static_cast<bool>(Routes().back().sink);
}

int UnattendedAnswer(const MessageRequest& r) {
    const TMsgDlgButtons b = r.buttons;
    // A question is refused; a notice is acknowledged with its one button.
    static const std::pair<TMsgDlgBtn, ModalResult> refusing[] = {
        {mbCancel, mrCancel}, {mbNo, mrNo}, {mbNoToAll, mrNoToAll}, {mbAbort, mrAbort}, {mbIgnore, mrIgnore}};
    static const std::pair<TMsgDlgBtn, ModalResult> others[] = {
        {mbOK, mrOk}, {mbYes, mrYes}, {mbRetry, mrRetry}, {mbAll, mrAll}, {mbYesToAll, mrYesToAll}};
    // Retry and Cancel give Cancel; Yes and All offer no refusal and fall through to Yes.
    if (IsQuestion(r))
        for (const auto& [button, result] : refusing)
            if (b & button)
                return result;
    for (const auto& [button, result] : others)
        if (b & button)
            return result;
    // Reached by a lone refusing button, such as a notice with only Cancel.
    for (const auto& [button, result] : refusing)
        if (b & button)
            return result;
    return mrOk;
}

std::string UnattendedLine(const MessageRequest& r) {
    std::string line = r.caption.empty() || r.caption == r.text ? r.text : r.caption + ": " + r.text;
    if (IsQuestion(r))
        line += std::string(" - ") + ButtonName(UnattendedAnswer(r));
    return line;
}

TMsgDlgButtons ButtonsOfBoxFlags(unsigned flags) {
    // The low four bits choose the buttons and the next four the icon: 0x34 gives Yes and No here
    // and the warning type in MessageBox.
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return mbOK | mbCancel;
    case MB_ABORTRETRYIGNORE:
        return mbAbort | mbRetry | mbIgnore;
    case MB_YESNOCANCEL:
        return mbYes | mbNo | mbCancel;
    case MB_YESNO:
        return mbYes | mbNo;
    case MB_RETRYCANCEL:
        return mbRetry | mbCancel;
    default:
        return mbOK;
    }
}

MessageHandler* SetMessageHandler(MessageHandler* handler) {
    MessageHandler* old = gHandler;
    gHandler = handler ? handler : &gConsole;
    // The console handler is reported as nullptr, so the result can be passed back later to
    // restore it.
    return old == &gConsole ? nullptr : old;
}

MessageHandler* CurrentMessageHandler() {
    return gHandler;
}

void ShowMessage(const std::string& text) {
    MessageRequest r;
    r.kind = MessageRequest::Kind::Show;
    r.text = text;
    Dispatch(r);
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    MessageRequest r;
    r.kind = MessageRequest::Kind::Dialog;
    r.text = text;
    r.type = type;
    r.buttons = buttons;
    return Dispatch(r);
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    MessageRequest r;
    r.kind = MessageRequest::Kind::Box;
    r.text = text;
    r.caption = caption;
    r.flags = flags;
    r.buttons = ButtonsOfBoxFlags(flags);
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        r.type = TMsgDlgType::mtError;
        break;
    case MB_ICONQUESTION:
        r.type = TMsgDlgType::mtConfirmation;
        break;
    case MB_ICONWARNING:
        r.type = TMsgDlgType::mtWarning;
        break;
    default:
        r.type = TMsgDlgType::mtInformation;
        break;
    }
    return Dispatch(r);
}

} // namespace ecr
