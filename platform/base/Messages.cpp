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
MessageHandler* gHandler = &gConsole;

} // namespace

TMsgDlgButtons ButtonsOfBoxFlags(unsigned flags) {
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
    return old == &gConsole ? nullptr : old;
}

MessageHandler* CurrentMessageHandler() { return gHandler; }

void ShowMessage(const std::string& text) {
    MessageRequest r;
    r.kind = MessageRequest::Kind::Show;
    r.text = text;
    gHandler->Ask(r);
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    MessageRequest r;
    r.kind = MessageRequest::Kind::Dialog;
    r.text = text;
    r.type = type;
    r.buttons = buttons;
    return gHandler->Ask(r);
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
    return gHandler->Ask(r);
}

} // namespace ecr
