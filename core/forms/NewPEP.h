#pragma once
#include "core/forms/KeyGrid.h"
#include "core/forms/KeyTools.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>

#include <functional>

namespace ecr {

class TButtonType;
class TClipboardfrm;
class TPepBtn;

// The fifteen parameters of the layout editor (TPEP::Execute).
struct TPepParams {
    bool TwoFields = false;
    int Cols = 0, Rows = 0, Cols2 = 0, Rows2 = 0;
    double Width = 0, Height = 0, GapH = 0, GapV = 0, Margin = 0; // key position, gaps, printout margin
    bool Centimetres = false;                                     // else inches
    bool ColumnOrder = true; // the key list runs column by column (else row by row)
    bool Landscape = true;   // initial page orientation for printing
    // The most characters a key's legend holds with the function of that index
    // (0: any): the legend box takes no more while typing.
    std::function<int(int functionIndex)> TitleLength;
};

// "Keyboard": the keyboard layout editor. Lays keys on one or two fields of
// key positions, gives them a function, legend, colour, font and picture,
// moves them by drag and drop, zooms, copies, pastes and fills, and prints the
// layout at real size. Closing it always writes the layout back into the key
// list.
class TKeyboard : public QDialog, public TKeyFieldHost {
    Q_OBJECT
public:
    TKeyboard(const TPepParams& params, TFunctionList& functions, TKeyList& keys, QWidget* owner = nullptr);
    ~TKeyboard() override;

    QMenuBar* MainMenu1;
    QMenu* Edit1;
    QAction* MultiSelect1;
    QAction* ClearAll1;
    QAction* ViewUsedKeys1;
    QMenu* Zoom1;
    QAction* ZoomIn1;
    QAction* ZoomOut1;
    QMenu* Print2;
    QAction* Grids1;
    QAction* PageOrientation1;
    QAction* Print1;
    QMenu* KeyPopup;
    QAction* Copy1;
    QAction* Paste1;
    QAction* Delete1;
    QAction* ShowModify1;
    QAction* FillwiththisKey1;
    QAction* SpecialFill1;
    QAction* SpecialPaste1;
    QMenu* FieldPopup;
    QAction* Paste2;
    QAction* SpecialPaste2;
    QScrollArea* ScrollBox1;
    QFrame* Panel1;
    TKeyGrid* StringGrid1;
    QFrame* Panel2 = nullptr;
    TKeyGrid* StringGrid2 = nullptr;
    TButtonType* ButtonType;
    TClipboardfrm* Clipboardfrm;

    TKeyboardLayout& Layout() { return layout; }
    TKeyEditTools& Tools() { return tools; }
    const TPepParams& Params() const { return params; }
    int ZoomLevel() const { return zoom; }
    double ZoomFactor() const { return zoom == 1 ? 1 : zoom == 2 ? 2 : 4; }
    bool Landscape() const { return landscape; }
    TPepBtn* ButtonOf(const TPepKey* key) const { return buttons.ButtonOf(key); }
    TKeyGrid* Grid(int field) const { return field == 0 ? StringGrid1 : StringGrid2; }

    // Commands (menus, pop-ups and mouse).
    void NewKeyAt(int field, QPoint gridPoint);
    void ShowModify(TPepKey* key);
    void DeleteKey(TPepKey* key);
    void CopyKey(TPepKey* key);
    void PasteOnKey(TPepKey* key, bool special);
    void PasteAtLastClick(bool special);
    void FillWithKey(TPepKey* key, bool special);
    void MultiSelect();
    void ClearAll();
    void ViewUsedKeys();
    void ZoomIn();
    void ZoomOut();
    void PageOrientation();
    void PrintLayout();
    // Dragging a key: whether it may drop at a point of a field's grid, and the drop.
    bool CanDropKey(const TPepKey* key, int field, QPoint gridPoint) const;
    void DropKey(TPepKey* key, int field, QPoint gridPoint);
    // The recently used keys window comes up to date with the editor's list.
    void RefreshUsedKeys();
    // Handing the copy buffer and recently used keys to the window and back.
    void EditorDeactivated();
    void EditorActivated();
    // Zooms back to level 1 and rewrites the key list (once).
    void WriteBack();
    // The pop-up targets: the key and the field point of the last click.
    void SetLastClick(int field, QPoint gridPoint, TPepKey* key = nullptr);
    TPepKey* PopupKey() const { return popupKey; }

    void FieldMousePress(int field, QPoint at, Qt::MouseButton button, QPoint globalAt) override;
    void KeyMousePress(TPepBtn* key, QPoint at, Qt::MouseButton button, QPoint globalAt) override;
    void KeyDoubleClick(TPepBtn* key) override;
    void KeyDragStart(TPepBtn* key) override;
    bool FieldDragOver(int field, QPoint at) override;
    void FieldDrop(int field, QPoint at) override;

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    void BuildFields();
    void ApplyZoom();
    void Sync();
    QPoint CellAt(int field, QPoint gridPoint) const;

    TPepParams params;
    TFunctionList& functions;
    TKeyList& keys;
    TKeyboardLayout layout;
    TKeyEditTools tools;
    TKeyButtons buttons;
    int zoom = 1;
    bool landscape = true;
    bool writtenBack = false;
    int lastField = 0;
    QPoint lastPoint;
    TPepKey* popupKey = nullptr;
    TPepKey* draggedKey = nullptr;
    QWidget* fieldsHolder = nullptr;
};

} // namespace ecr
