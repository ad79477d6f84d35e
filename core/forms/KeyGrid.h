#pragma once
#include <QPoint>
#include <QWidget>

class QMimeData;

namespace ecr {

class TPepBtn;

// What a window holding key fields answers for its grids and keys. Points are
// in the grid's own pixels.
class TKeyFieldHost {
public:
    virtual ~TKeyFieldHost() = default;
    virtual void FieldMousePress(int field, QPoint at, Qt::MouseButton button, QPoint globalAt) = 0;
    virtual void KeyMousePress(TPepBtn* key, QPoint at, Qt::MouseButton button, QPoint globalAt) = 0;
    virtual void KeyDoubleClick(TPepBtn* key) = 0;
    virtual void KeyDragStart(TPepBtn* key) { (void)key; }
    virtual bool FieldDragOver(int field, QPoint at) { return false; }
    virtual void FieldDrop(int field, QPoint at) {}
};

// The white grid of key positions under the keys (the field's string grid):
// cells of the field's cell size with grid lines between them, no fixed rows
// or columns, no scroll bars.
class TKeyGrid : public QWidget {
    Q_OBJECT
public:
    TKeyGrid(TKeyFieldHost* host, int field, QWidget* parent = nullptr);

    void SetCells(int cols, int rows, int cellW, int cellH, int line);
    int ColCount() const { return cols; }
    int RowCount() const { return rows; }
    int DefaultColWidth() const { return cellW; }
    int DefaultRowHeight() const { return cellH; }
    int GridLineWidth() const { return line; }
    int Field() const { return field; }
    // The cell under a point of the grid.
    int ColAt(int x) const { return x / (cellW + line); }
    int RowAt(int y) const { return y / (cellH + line); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TKeyFieldHost* host;
    int field;
    int cols = 0, rows = 0, cellW = 1, cellH = 1, line = 1;
};

// Mime type of a key being dragged inside the editor.
constexpr const char* kPepKeyMime = "application/x-ecrpoll-pep-key";

} // namespace ecr

#include <map>
#include <vector>

namespace ecr {

class TKeyboardLayout;
struct TPepKey;

// The key widgets of a layout's fields: one TPepBtn per key, laid over the
// field's grid at the zoom factor, in the layout's front-to-back order.
class TKeyButtons {
public:
    explicit TKeyButtons(TKeyFieldHost* host) : host(host) {}
    void Sync(const TKeyboardLayout& layout, const std::vector<TKeyGrid*>& grids, double factor);
    TPepBtn* ButtonOf(const TPepKey* key) const;
    std::vector<TPepBtn*> Buttons() const;

private:
    TKeyFieldHost* host;
    std::map<const TPepKey*, TPepBtn*> buttons;
};

} // namespace ecr
