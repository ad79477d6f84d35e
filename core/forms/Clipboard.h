#pragma once
#include "core/forms/KeyGrid.h"
#include "core/forms/KeyTools.h"

#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include <optional>

namespace ecr {

// "Clipboard For Recently Used Keys": the removed and overwritten keys of the
// editor, newest top left, on a 13 x 7 grid of the editor's cells. Keeps its own
// copies of the editor's copy buffer and recently used keys; "Copy" on a key
// marks it for the editor, "Paste" on the grid places the copy buffer there.
class TClipboardfrm : public QWidget, public TKeyFieldHost {
    Q_OBJECT
public:
    static constexpr int kCols = 13, kRows = 7;

    TClipboardfrm(const TKeyGeometry& editorCells, QWidget* owner = nullptr);

    QFrame* Panel1;
    TKeyGrid* StringGrid1;
    QPushButton* CloseBtn;
    QMenu* KeyPopup;
    QAction* Copy1;
    QMenu* GridPopup;
    QAction* Paste1;

    TKeyboardLayout& Layout() { return layout; }
    TKeyEditTools& Copies() { return tools; } // copy buffer, width, recently used keys
    TKeyButtons& Buttons() { return buttons; }

    // Lays the recently used keys out again.
    void Refresh();
    // The key a "Copy" marked (taken and cleared by the editor).
    std::optional<TButtonProps> TakeChosenKey();
    bool WasLeft() const { return left; }
    void ClearLeft() { left = false; }
    bool Destroying() const { return destroying; }

    void CopyKey(TPepKey* key);
    void PasteAt(QPoint gridPoint);

    void FieldMousePress(int field, QPoint at, Qt::MouseButton button, QPoint globalAt) override;
    void KeyMousePress(TPepBtn* key, QPoint at, Qt::MouseButton button, QPoint globalAt) override;
    void KeyDoubleClick(TPepBtn* key) override {}

signals:
    void WindowLeft(); // the operator went from this window to another

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TKeyboardLayout layout;
    TKeyEditTools tools;
    TKeyButtons buttons;
    std::optional<TButtonProps> chosen;
    bool left = false;
    bool destroying = false;
    QPoint popupAt;
    TPepKey* popupKey = nullptr;

public:
    ~TClipboardfrm() override;
};

} // namespace ecr
