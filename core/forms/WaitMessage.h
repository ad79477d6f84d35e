#pragma once
#include <QLabel>
#include <QWidget>

namespace ecr {

// "Database Message": a small tool window with one centred, word-wrapped label
// whose text the caller sets. Callers show it without waiting, pump messages
// while they work and free it afterwards.
class TfrmWaitMessage : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWaitMessage(QWidget* owner = nullptr);

    QLabel* OpenMessage; // default "Opening Database... Please Wait"

protected:
    void showEvent(QShowEvent* event) override;
};

// Moves a top-level window to the centre of the screen it is on.
void CenterOnScreen(QWidget* w);

} // namespace ecr
