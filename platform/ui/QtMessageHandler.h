#pragma once
#include "platform/base/Messages.h"

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace ecr::ui {

// The message handler of the running program: each request becomes a modal
// QMessageBox with the system's buttons. MessageDlg boxes are captioned by
// their type ("Warning", "Error", "Information", "Confirm"); ShowMessage and
// custom boxes carry the application's title; MessageBox its own caption.
class QtMessageHandler : public MessageHandler {
public:
    // Builds the box of a request without showing it. Each button carries the
    // modal result it answers in its "modalResult" property; the box's escape
    // button is the one closing it answers.
    static std::unique_ptr<QMessageBox> Build(const MessageRequest& request, QWidget* parent = nullptr);
    // The modal result of a finished box.
    static int ResultOf(const QMessageBox& box);
    // The caption of a request.
    static QString CaptionOf(const MessageRequest& request);

    int Ask(const MessageRequest& request) override;
};

} // namespace ecr::ui
