/*
 * Shows message requests as modal QMessageBox windows and reports which button answered them. Ask
 * runs the sequence: Build creates the box, exec shows it, ResultOf reads the answer. Build and
 * ResultOf are tied together by the "modalResult" property that Build puts on every button.
 * Requests of kind Box describe buttons and icon by flag bits, the others by a button set and a
 * type, so both forms are first brought to the same ButtonInfo rows.
 */
#include "platform/ui/QtMessageHandler.h"

#include "platform/ui/QtText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace ecr::ui {
namespace {

// One row per button: the request's bit, the caption with its shortcut mark, the modal result and
// the Qt role.
struct ButtonInfo {
    TMsgDlgBtn button;
    const char* caption;
    int result;
    QMessageBox::ButtonRole role;
};

// The buttons in the order the platform lays them out, with their captions.
const std::vector<ButtonInfo>& Buttons() {
    // For requests other than Box the row order is also the order of adding, so it decides which
    // button is the first one when Build falls back to that as default.
    static const std::vector<ButtonInfo> buttons = {
        {mbYes, "&Yes", mrYes, QMessageBox::YesRole},
        {mbNo, "&No", mrNo, QMessageBox::NoRole},
        {mbOK, "OK", mrOk, QMessageBox::AcceptRole},
        {mbCancel, "Cancel", mrCancel, QMessageBox::RejectRole},
        {mbAbort, "&Abort", mrAbort, QMessageBox::RejectRole},
        {mbRetry, "&Retry", mrRetry, QMessageBox::AcceptRole},
        {mbIgnore, "&Ignore", mrIgnore, QMessageBox::AcceptRole},
        {mbAll, "&All", mrAll, QMessageBox::YesRole},
        {mbNoToAll, "N&o to All", mrNoToAll, QMessageBox::NoRole},
        {mbYesToAll, "Yes to &All", mrYesToAll, QMessageBox::YesRole},
        {mbHelp, "&Help", mrNone, QMessageBox::HelpRole},
    };
    return buttons;
}

// A MessageBox's buttons in the order its flags lay them out.
std::vector<ButtonInfo> BoxButtons(unsigned flags) {
    std::vector<TMsgDlgBtn> order;
    // The low four bits hold one number naming the button set, not separate flags, so they are
    // compared as a whole. A plain OK box and unknown values take the default.
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        order = {mbOK, mbCancel};
        break;
    case MB_ABORTRETRYIGNORE:
        order = {mbAbort, mbRetry, mbIgnore};
        break;
    case MB_YESNOCANCEL:
        order = {mbYes, mbNo, mbCancel};
        break;
    case MB_YESNO:
        order = {mbYes, mbNo};
        break;
    case MB_RETRYCANCEL:
        order = {mbRetry, mbCancel};
        break;
    default:
        order = {mbOK};
        break;
    }
    std::vector<ButtonInfo> result;
    // The wanted order drives the outer loop, so the result follows the flags' layout and not the
    // table's.
    for (TMsgDlgBtn b : order)
        for (const ButtonInfo& info : Buttons())
            if (info.button == b)
                result.push_back(info);
    return result;
}

QMessageBox::Icon IconOfFlags(unsigned flags) {
    // The icon is likewise a single number, held in the next four bits.
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

QString ApplicationTitle() {
    QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

} // namespace

QString QtMessageHandler::CaptionOf(const MessageRequest& r) {
    switch (r.kind) {
    case MessageRequest::Kind::Box:
        return ToQ(r.caption);
    case MessageRequest::Kind::Show:
        return ApplicationTitle();
    // Only this kind goes on to the type below; the other two have already returned.
    case MessageRequest::Kind::Dialog:
        break;
    }
    switch (r.type) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Warning");
    case TMsgDlgType::mtError:
        return QStringLiteral("Error");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Confirm");
    default:
        return ApplicationTitle();
    }
}

std::unique_ptr<QMessageBox> QtMessageHandler::Build(const MessageRequest& r, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(CaptionOf(r));
    box->setText(ToQ(r.text));
    // Keeps Qt from detecting rich text, so a message holding something like <b> shows those
    // characters literally.
    box->setTextFormat(Qt::PlainText);
    const bool isBox = r.kind == MessageRequest::Kind::Box;
    box->setIcon(isBox                                  ? IconOfFlags(r.flags)
                 : r.kind == MessageRequest::Kind::Show ? QMessageBox::NoIcon
                                                        : IconOf(r.type));

    // An empty button set still needs a way to answer, so it becomes OK.
    const TMsgDlgButtons wanted = r.buttons ? r.buttons : TMsgDlgButtons(mbOK);
    std::vector<QPushButton*> added;
    // Indexed by modal result, so mrYesToAll must stay the highest result in the button table; a
    // button with a higher one needs a larger array.
    QPushButton* byResult[mrYesToAll + 1] = {};
    for (const ButtonInfo& info : isBox ? BoxButtons(r.flags) : Buttons()) {
        if (!isBox && !(wanted & info.button))
            continue;
        QPushButton* b = box->addButton(QString::fromLatin1(info.caption), info.role);
        // The name is the caption without marks and spaces: "N&o to All" becomes "NotoAll".
        // Changing a caption therefore changes the object name too.
        b->setObjectName(QString::fromLatin1(info.caption).remove('&').remove(' '));
        b->setProperty("modalResult", info.result);
        added.push_back(b);
        // Help answers mrNone and is left out, so an empty place in byResult always means that the
        // button is absent.
        if (info.result > mrNone)
            byResult[info.result] = b;
    }
    if (added.empty())
        return box;

    // Default button: for MessageBox its flags name it; for MessageDlg the first
    // of OK, Yes, else the first button.
    QPushButton* def = nullptr;
    if (isBox) {
        // Falls back to the first button when the flags ask for the second and the box has only
        // one.
        const size_t index = (r.flags & MB_DEFBUTTON2) ? 1 : 0;
        def = added[index < added.size() ? index : 0];
    } else {
        // A Yes and No dialog without OK thus defaults to Yes, and Retry with Cancel defaults to
        // Cancel, which stands earlier in the table.
        def = byResult[mrOk] ? byResult[mrOk] : byResult[mrYes] ? byResult[mrYes] : added.front();
    }
    box->setDefaultButton(def);

    // Closing the box (Escape, the window's close button) answers Cancel, else
    // No, else OK, else its only button.
    QPushButton* esc = byResult[mrCancel]  ? byResult[mrCancel]
                       : byResult[mrNo]    ? byResult[mrNo]
                       : byResult[mrOk]    ? byResult[mrOk]
                       : added.size() == 1 ? added.front()
                                           : nullptr;
    // Abort, Retry and Ignore together match none of the cases, so esc is null there.
    box->setEscapeButton(esc);
    return box;
}

int QtMessageHandler::ResultOf(const QMessageBox& box) {
    QAbstractButton* clicked = box.clickedButton();
    // Without a clicked button the escape button's result stands, and without that one mrCancel,
    // so a caller gets an answer either way.
    if (!clicked)
        clicked = box.escapeButton();
    if (!clicked)
        return mrCancel;
    return clicked->property("modalResult").toInt();
}

int QtMessageHandler::Ask(const MessageRequest& request) {
    std::unique_ptr<QMessageBox> box = Build(request, QApplication::activeWindow());
    // exec blocks until the box is answered; the box must live on until ResultOf has read its
    // buttons.
    box->exec();
    return ResultOf(*box);
}

} // namespace ecr::ui
