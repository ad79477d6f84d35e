/*
 * Runs the keyboard editor dialog: it loads a key list into a layout, lets the operator edit it
 * with mouse, menus and popups, and rewrites the list on closing. Mouse handlers record the last
 * press, the commands change the layout directly or through the edit tools, and Sync then brings
 * the key buttons into line with it. The layout stays at zoom level 1, while only the grids and
 * buttons are scaled. The copy buffer and used keys are exchanged with the separate clipboard
 * window as the editor loses and regains activation.
 */
#include "core/forms/NewPEP.h"

#include "core/forms/Clipboard.h"
#include "core/forms/KeyFill.h"
#include "core/forms/KeyboardOverlay.h"
#include "core/forms/MultiSelect.h"
#include "core/forms/PSetup.h"
#include "core/forms/PepBtn1.h"
#include "core/forms/Show.h"
#include "core/forms/WaitMessage.h"
#include "platform/base/Messages.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QVBoxLayout>

#include <cmath>

namespace ecr {

namespace {
// Halves round away from zero here, unlike RoundEven: 45 at a factor of 1.5 gives 68.
int Scaled(int value, double factor) {
    return static_cast<int>(std::lround(value * factor));
}
} // namespace

// Without a second field its size is passed as 0 by 0, the same as the layout's default arguments.
TKeyboard::TKeyboard(const TPepParams& p, TFunctionList& functions, TKeyList& keys, QWidget* owner)
    : QDialog(owner), params(p), functions(functions), keys(keys),
      layout(TKeyGeometry::FromSizes(p.Width, p.Height, p.GapH, p.GapV, p.Margin, p.Centimetres), p.Cols,
             p.Rows, p.TwoFields ? p.Cols2 : 0, p.TwoFields ? p.Rows2 : 0),
      tools(layout), buttons(this), landscape(p.Landscape) {
    setObjectName("Keyboard");
    setWindowTitle("Keyboard");
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    ButtonType = new TButtonType(this);
    ButtonType->SetTitleLength(p.TitleLength);
    Clipboardfrm = new TClipboardfrm(layout.Geometry(), this);
    // Qt activates the new window before it deactivates the old one: the editor
    // may learn only afterwards that the operator came back from the window.
    ui::ConnectGuarded(Clipboardfrm, &TClipboardfrm::WindowLeft, this, [this] {
        // If the editor is not active yet, changeEvent makes this call once it is. EditorActivated
        // takes the lists over only while the window counts as left, so both paths can exist side
        // by side.
        if (isActiveWindow())
            EditorActivated();
    });
    // The menus must come first: BuildFields puts the menu bar into the layout and, through
    // ApplyZoom, sets the state of the zoom actions.
    BuildMenus();
    BuildFields();
    layout.Load(keys, params.ColumnOrder, functions);
    // BuildFields has synced already, but before the key list was loaded, so the loaded keys need
    // this second pass.
    Sync();
}

TKeyboard::~TKeyboard() {
    delete Clipboardfrm; // before the editor's own teardown, which would still hand it the lists
    // The null tests in EditorActivated, EditorDeactivated, RefreshUsedKeys and done depend on
    // this once the window is gone.
    Clipboardfrm = nullptr;
}

void TKeyboard::BuildMenus() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    auto action = [this](QMenu* menu, const char* name, const char* text, QKeySequence key = {}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        addAction(a); // shortcuts work while the menu is closed
        return a;
    };
    Edit1 = MainMenu1->addMenu("&Edit");
    Edit1->setObjectName("Edit1");
    MultiSelect1 = action(Edit1, "MultiSelect1", "&Multi Select", QKeySequence(Qt::CTRL | Qt::Key_M));
    ClearAll1 = action(Edit1, "ClearAll1", "&Clear All", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ViewUsedKeys1 = action(Edit1, "ViewUsedKeys1", "&View Used Keys", QKeySequence(Qt::CTRL | Qt::Key_V));
    Zoom1 = MainMenu1->addMenu("&Zoom");
    Zoom1->setObjectName("Zoom1");
    ZoomIn1 = action(Zoom1, "ZoomIn1", "Zoom &In", QKeySequence(Qt::CTRL | Qt::Key_I));
    ZoomOut1 = action(Zoom1, "ZoomOut1", "Zoom &Out", QKeySequence(Qt::CTRL | Qt::Key_O));
    ZoomOut1->setEnabled(false);
    Print2 = MainMenu1->addMenu("&Print");
    Print2->setObjectName("Print2");
    Grids1 = action(Print2, "Grids1", "&Grids");
    Grids1->setCheckable(true);
    Grids1->setChecked(true);
    PageOrientation1 = action(Print2, "PageOrientation1", "Page &Orientation...");
    Print1 = action(Print2, "Print1", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P));

    KeyPopup = new QMenu(this);
    KeyPopup->setObjectName("KeyPopup");
    Copy1 = KeyPopup->addAction("&Copy");
    Copy1->setObjectName("Copy1");
    Paste1 = KeyPopup->addAction("&Paste");
    Paste1->setObjectName("Paste1");
    // Stays disabled until CopyKey or a multiple copy or cut has filled the buffer.
    Paste1->setEnabled(false);
    Delete1 = KeyPopup->addAction("&Delete");
    Delete1->setObjectName("Delete1");
    ShowModify1 = KeyPopup->addAction("Show/&Modify");
    ShowModify1->setObjectName("ShowModify1");
    FillwiththisKey1 = KeyPopup->addAction("&Fill with this Key");
    FillwiththisKey1->setObjectName("FillwiththisKey1");
    SpecialFill1 = KeyPopup->addAction("&Special Fill");
    SpecialFill1->setObjectName("SpecialFill1");
    SpecialPaste1 = KeyPopup->addAction("Sp&ecial Paste");
    SpecialPaste1->setObjectName("SpecialPaste1");

    FieldPopup = new QMenu(this);
    FieldPopup->setObjectName("FieldPopup");
    Paste2 = FieldPopup->addAction("&Paste");
    Paste2->setObjectName("Paste2");
    Paste2->setEnabled(false);
    SpecialPaste2 = FieldPopup->addAction("&Special Paste");
    SpecialPaste2->setObjectName("SpecialPaste2");
    SpecialPaste2->setEnabled(false);

    ui::ConnectGuarded(MultiSelect1, &QAction::triggered, this, &TKeyboard::MultiSelect);
    ui::ConnectGuarded(ClearAll1, &QAction::triggered, this, &TKeyboard::ClearAll);
    ui::ConnectGuarded(ViewUsedKeys1, &QAction::triggered, this, &TKeyboard::ViewUsedKeys);
    ui::ConnectGuarded(ZoomIn1, &QAction::triggered, this, &TKeyboard::ZoomIn);
    ui::ConnectGuarded(ZoomOut1, &QAction::triggered, this, &TKeyboard::ZoomOut);
    ui::ConnectGuarded(PageOrientation1, &QAction::triggered, this, &TKeyboard::PageOrientation);
    ui::ConnectGuarded(Print1, &QAction::triggered, this, &TKeyboard::PrintLayout);
    // Popup actions carry no key of their own, so they work on popupKey, recorded by the press
    // that opened the menu. It is null after commands that may have removed the key, and the
    // command is then skipped.
    auto onKey = [this](QAction* a, void (TKeyboard::*command)(TPepKey*)) {
        ui::ConnectGuarded(a, &QAction::triggered, this, [this, command] {
            if (popupKey)
                (this->*command)(popupKey);
        });
    };
    onKey(Copy1, &TKeyboard::CopyKey);
    onKey(Delete1, &TKeyboard::DeleteKey);
    onKey(ShowModify1, &TKeyboard::ShowModify);
    ui::ConnectGuarded(Paste1, &QAction::triggered, this, [this] {
        if (popupKey)
            PasteOnKey(popupKey, false);
    });
    ui::ConnectGuarded(SpecialPaste1, &QAction::triggered, this, [this] {
        if (popupKey)
            PasteOnKey(popupKey, true);
    });
    ui::ConnectGuarded(FillwiththisKey1, &QAction::triggered, this, [this] {
        if (popupKey)
            FillWithKey(popupKey, false);
    });
    ui::ConnectGuarded(SpecialFill1, &QAction::triggered, this, [this] {
        if (popupKey)
            FillWithKey(popupKey, true);
    });
    ui::ConnectGuarded(Paste2, &QAction::triggered, this, [this] { PasteAtLastClick(false); });
    ui::ConnectGuarded(SpecialPaste2, &QAction::triggered, this, [this] { PasteAtLastClick(true); });
}

void TKeyboard::BuildFields() {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->setMenuBar(MainMenu1);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(false);
    box->addWidget(ScrollBox1);
    fieldsHolder = new QWidget;
    fieldsHolder->setObjectName("FieldsHolder");
    ScrollBox1->setWidget(fieldsHolder);

    auto makeField = [this](int field, const char* panelName, const char* gridName, QFrame*& panel,
                            TKeyGrid*& grid) {
        panel = new QFrame(fieldsHolder);
        panel->setObjectName(panelName);
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        panel->setLineWidth(1);
        grid = new TKeyGrid(this, field, panel);
        grid->setObjectName(gridName);
    };
    makeField(0, "Panel1", "StringGrid1", Panel1, StringGrid1);
    // With one field the second grid is not built, and Sync tests its pointer before using it.
    if (layout.FieldCount() > 1)
        makeField(1, "Panel2", "StringGrid2", Panel2, StringGrid2);

    const TKeyGeometry& g = layout.Geometry();
    // The window must be tall enough for the field with more rows.
    const int rows = std::max(params.Rows, layout.FieldCount() > 1 ? params.Rows2 : 0);
    if (layout.FieldCount() > 1)
        resize((params.Cols + params.Cols2) * (g.CellW + 1) + 17, rows * (g.CellH + 1) + 50);
    else
        resize(params.Cols * (g.CellW + 1) + 13, params.Rows * (g.CellH + 1) + 51);
    // The dialog size above is only the starting size; zooming resizes the panels inside the
    // scroll area and leaves the window alone.
    ApplyZoom();
}

// Recomputes panels and grids from the level 1 sizes each time, not from the current ones, so
// rounding does not build up over repeated zooming.
void TKeyboard::ApplyZoom() {
    const double f = ZoomFactor();
    const TKeyGeometry& g = layout.Geometry();
    int right = 0, bottom = 0;
    for (int field = 0; field < layout.FieldCount(); ++field) {
        const TKeyField& fd = layout.Field(field);
        QFrame* panel = field == 0 ? Panel1 : Panel2;
        TKeyGrid* grid = Grid(field);
        // Ten columns of 50 pixels with a line of 1 give a panel of 513. The grid inside is 2
        // smaller, 511, which leaves the panel's 1 pixel frame visible on each side.
        const int panelW = fd.Cols * (g.CellW + g.Line) + 3, panelH = fd.Rows * (g.CellH + g.Line) + 3;
        // The second field lies 2 pixels right of the first at zoom level 1; zoom scales that edge too.
        const int left = field == 0 ? 0 : layout.Field(0).Cols * (g.CellW + g.Line) + 3 + 2;
        panel->setGeometry(Scaled(left, f), 0, Scaled(panelW, f), Scaled(panelH, f));
        grid->setGeometry(1, 1, Scaled(panelW - 2, f), Scaled(panelH - 2, f));
        grid->SetCells(fd.Cols, fd.Rows, Scaled(g.CellW, f), Scaled(g.CellH, f), Scaled(g.Line, f));
        // QRect's right and bottom are the last pixels inside, so 1 is added to get the extent.
        right = std::max(right, panel->geometry().right() + 1);
        bottom = std::max(bottom, panel->geometry().bottom() + 1);
    }
    // The scroll area does not resize its widget, so the holder must be given the full extent here
    // for the scroll bars to be right.
    fieldsHolder->resize(right, bottom);
    ZoomIn1->setEnabled(zoom < 3);
    ZoomOut1->setEnabled(zoom > 1);
    Sync();
}

// Must follow every change to the layout's keys or the zoom, because the buttons are a separate
// picture of the layout and do not follow it by themselves.
void TKeyboard::Sync() {
    std::vector<TKeyGrid*> grids{StringGrid1};
    if (StringGrid2)
        grids.push_back(StringGrid2);
    buttons.Sync(layout, grids, ZoomFactor());
}

// Asks the grid, which was given the zoomed cell sizes; the layout's own ColAt and RowAt count in
// level 1 pixels and would be wrong when zoomed.
QPoint TKeyboard::CellAt(int field, QPoint gridPoint) const {
    const TKeyGrid* grid = Grid(field);
    return {grid->ColAt(gridPoint.x()), grid->RowAt(gridPoint.y())};
}

// Popup commands run after the mouse event has ended, so the place and key of the press are kept
// for them: PasteAtLastClick reads the field and point, the key commands read popupKey.
void TKeyboard::SetLastClick(int field, QPoint gridPoint, TPepKey* key) {
    lastField = field;
    lastPoint = gridPoint;
    popupKey = key;
}

void TKeyboard::FieldMousePress(int field, QPoint at, Qt::MouseButton button, QPoint globalAt) {
    SetLastClick(field, at);
    if (button == Qt::LeftButton) {
        NewKeyAt(field, at);
    } else if (button == Qt::RightButton) {
        // Set at each opening of the menu, so the entries follow the buffer's present state
        // whichever command filled it.
        Paste2->setEnabled(tools.BufferFilled());
        SpecialPaste2->setEnabled(tools.BufferFilled());
        FieldPopup->popup(globalAt);
    }
}

void TKeyboard::KeyMousePress(TPepBtn* key, QPoint at, Qt::MouseButton button, QPoint globalAt) {
    // Recorded for every button, though only the right one opens the menu; dragging and double
    // clicks have handlers of their own.
    SetLastClick(key->Field, at, key->Key);
    if (button == Qt::RightButton)
        KeyPopup->popup(globalAt);
}

void TKeyboard::KeyDoubleClick(TPepBtn* key) {
    ShowModify(key->Key);
}

void TKeyboard::KeyDragStart(TPepBtn* key) {
    draggedKey = key->Key;
}

bool TKeyboard::FieldDragOver(int field, QPoint at) {
    // Asked repeatedly during a drag; without a key picked up by KeyDragStart nothing can be
    // dropped.
    return draggedKey && CanDropKey(draggedKey, field, at);
}

void TKeyboard::FieldDrop(int field, QPoint at) {
    if (draggedKey)
        DropKey(draggedKey, field, at);
    // The drag is over whether or not the cell was accepted.
    draggedKey = nullptr;
}

bool TKeyboard::CanDropKey(const TPepKey* key, int field, QPoint gridPoint) const {
    const QPoint cell = CellAt(field, gridPoint);
    return layout.CanDrop(key, field, cell.x(), cell.y());
}

void TKeyboard::DropKey(TPepKey* key, int field, QPoint gridPoint) {
    // Tests the cell again at the moment of the drop, so a refused one leaves the key where it
    // was.
    if (!CanDropKey(key, field, gridPoint))
        return;
    const QPoint cell = CellAt(field, gridPoint);
    layout.Move(key, field, cell.x(), cell.y());
    Sync();
}

void TKeyboard::NewKeyAt(int field, QPoint gridPoint) {
    const QPoint cell = CellAt(field, gridPoint);
    const TKeyField& fd = layout.Field(field);
    // A point beyond the last cell would give an index outside the field, such as column 10 where
    // columns run from 0 to 9.
    if (cell.x() >= fd.Cols || cell.y() >= fd.Rows)
        return;
    TButtonProps start;
    start.Type = ktSingle;
    start.Color = clBtnFace;
    // The same dialog serves new and existing keys, so functions and values are set before each
    // use; otherwise it would still show the previous key.
    ButtonType->SetFunctions(functions);
    ButtonType->SetValues(start);
    ButtonType->exec();
    if (ButtonType->Cancelled())
        return;
    // CreateKey reports missing room itself and then makes no key, in which case Sync finds
    // nothing new.
    layout.CreateKey(field, cell.x(), cell.y(), ButtonType->Values());
    Sync();
}

void TKeyboard::ShowModify(TPepKey* key) {
    // A copy taken before the dialog opens. Modify gets it together with the confirmed values, and
    // only when it reports true are the buttons and used keys refreshed.
    const TButtonProps shown = key->Description();
    ButtonType->SetFunctions(functions);
    ButtonType->SetValues(shown);
    ButtonType->exec();
    if (ButtonType->Cancelled())
        return;
    if (tools.Modify(key, ButtonType->Values(), shown)) {
        Sync();
        RefreshUsedKeys();
    }
}

void TKeyboard::DeleteKey(TPepKey* key) {
    tools.DeleteKey(key);
    // The key may no longer exist, and popupKey normally points to this very key because the
    // command came from its popup.
    popupKey = nullptr;
    Sync();
    RefreshUsedKeys();
}

void TKeyboard::CopyKey(TPepKey* key) {
    tools.Copy(*key);
    Paste1->setEnabled(true);
}

void TKeyboard::PasteOnKey(TPepKey* key, bool special) {
    tools.PasteOnKey(key, special);
    Sync();
    RefreshUsedKeys();
}

void TKeyboard::PasteAtLastClick(bool special) {
    // The press was stored as a point in the grid, so its cell is worked out only now.
    const QPoint cell = CellAt(lastField, lastPoint);
    tools.PasteBlock(lastField, cell.x(), cell.y(), special);
    Sync();
}

void TKeyboard::FillWithKey(TPepKey* key, bool special) {
    // The dialog is given the size of the field that holds the key, which may be the second one.
    const TKeyField& fd = layout.Field(layout.FieldOf(key));
    TKeyFillForm dialog(fd.Cols, fd.Rows, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    tools.Fill(key, dialog.Block(), special);
    // Filling may replace keys, so the remembered pointer is dropped.
    popupKey = nullptr;
    Sync();
    RefreshUsedKeys();
}

void TKeyboard::MultiSelect() {
    // Works on the main field only.
    TMultiSel dialog(layout.Field(0).Cols, layout.Field(0).Rows, this);
    dialog.exec();
    // The stored action decides, not the result of exec. None covers both the close button and a
    // dismissed window, and leaves the layout and popupKey untouched.
    switch (dialog.Action()) {
    case TMultiSel::TAction::None:
        return;
    case TMultiSel::TAction::Copy:
        tools.MultiCopy(dialog.Block());
        Paste1->setEnabled(true);
        break;
    case TMultiSel::TAction::Delete:
        tools.MultiDelete(dialog.Block());
        RefreshUsedKeys();
        break;
    case TMultiSel::TAction::Cut:
        tools.MultiCut(dialog.Block());
        RefreshUsedKeys();
        Paste1->setEnabled(true);
        break;
    }
    // Cut and delete may have removed the remembered key; a plain copy passes here too, which
    // costs only the pointer until the next press.
    popupKey = nullptr;
    Sync();
}

void TKeyboard::ClearAll() {
    // Anything but an explicit yes, including closing the box, keeps the keyboard.
    if (MessageDlg("Are you sure you want to clear the entire keyboard?", TMsgDlgType::mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    tools.ClearAll();
    popupKey = nullptr;
    Sync();
    RefreshUsedKeys();
}

void TKeyboard::RefreshUsedKeys() {
    if (!Clipboardfrm)
        return;
    // The clipboard window works on its own copy of the lists, so a change in the editor shows
    // there only after being copied over and refreshed.
    Clipboardfrm->Copies().UsedKeys = tools.UsedKeys;
    Clipboardfrm->Refresh();
}

void TKeyboard::ViewUsedKeys() {
    // Refreshed before showing so that the window opens with the present list, just outside the
    // editor's right edge.
    RefreshUsedKeys();
    Clipboardfrm->move(frameGeometry().right() + 1, frameGeometry().top());
    Clipboardfrm->show();
    Clipboardfrm->raise();
}

void TKeyboard::ZoomIn() {
    // Repeats the limit that ApplyZoom sets on the menu action, so the level stays within 1 to 3
    // for other callers too.
    if (zoom >= 3)
        return;
    ++zoom;
    ApplyZoom();
}

void TKeyboard::ZoomOut() {
    if (zoom <= 1)
        return;
    --zoom;
    ApplyZoom();
}

void TKeyboard::PageOrientation() {
    TPageSetup dialog(this);
    dialog.RBLandscape->setChecked(landscape);
    dialog.RBPortrait->setChecked(!landscape);
    dialog.exec();
    // Leaving the dialog without OK keeps the former orientation, which PrintLayout uses.
    if (dialog.OkPressed())
        landscape = dialog.RBLandscape->isChecked();
}

void TKeyboard::PrintLayout() {
    // The layout is kept in level 1 pixels, so the current zoom has no effect on the printed size.
    PrintKeyboardOverlay(layout, Grids1->isChecked(), landscape, this);
}

// Hands the buffer, its width and the used keys to the clipboard window, so that it starts from
// the editor's state when the operator moves there. A window being destroyed gets nothing.
void TKeyboard::EditorDeactivated() {
    if (!Clipboardfrm || Clipboardfrm->Destroying())
        return;
    TKeyEditTools& copies = Clipboardfrm->Copies();
    copies.CopyBuffer = tools.CopyBuffer;
    copies.BufferWidth = tools.BufferWidth;
    copies.UsedKeys = tools.UsedKeys;
}

// The counterpart of EditorDeactivated: takes the lists back, but only if the operator was in the
// clipboard window. After any other absence its copies could be older than the editor's lists and
// would overwrite them.
void TKeyboard::EditorActivated() {
    if (!Clipboardfrm || !Clipboardfrm->WasLeft())
        return;
    Clipboardfrm->ClearLeft();
    TKeyEditTools& copies = Clipboardfrm->Copies();
    tools.CopyBuffer = copies.CopyBuffer;
    tools.BufferWidth = copies.BufferWidth;
    tools.UsedKeys = copies.UsedKeys;
    if (auto chosen = Clipboardfrm->TakeChosenKey()) {
        // A key chosen in the window replaces the whole buffer just taken over with a single
        // entry, which is then written back so both sides hold the same one.
        tools.CopyBuffer = {*chosen};
        copies.CopyBuffer = tools.CopyBuffer;
        Paste2->setEnabled(true);
        SpecialPaste2->setEnabled(true);
        Clipboardfrm->Paste1->setEnabled(true);
    }
}

void TKeyboard::changeEvent(QEvent* event) {
    // Qt sends this event both on gaining and on losing activation, so the window's state tells
    // which way to pass the lists.
    if (event->type() == QEvent::ActivationChange)
        ui::Guard([this] { isActiveWindow() ? EditorActivated() : EditorDeactivated(); });
    QDialog::changeEvent(event);
}

void TKeyboard::showEvent(QShowEvent* event) {
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

// Rewrites the key list once. The flag is set last, so if the rewriting throws, a later call tries
// again, while after success further calls do nothing.
void TKeyboard::WriteBack() {
    if (writtenBack)
        return;
    if (zoom != 1) {
        zoom = 1;
        ApplyZoom();
    }
    layout.WriteBack(keys, params.ColumnOrder, functions);
    writtenBack = true;
}

// QDialog ends here for accept, reject and the window's close button alike, and the result is not
// tested, so edits are written back however the editor is closed.
void TKeyboard::done(int result) {
    ui::Guard([this] { WriteBack(); });
    // The clipboard window is a window of its own and would otherwise stay on screen after the
    // editor closes.
    if (Clipboardfrm)
        Clipboardfrm->hide();
    QDialog::done(result);
}

} // namespace ecr
