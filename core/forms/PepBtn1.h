#pragma once
#include "core/forms/ButtonProps.h"

#include <QFrame>
#include <QImage>

#include <cstdint>

namespace ecr {

struct TPepKey;
class TKeyFieldHost;

// A key on the screen: a raised panel in the key's colour with its picture
// stretched over it and its legend in front, centred and word-wrapped. The
// legend is also the key's hint. Mouse and drag events go to the field's host.
class TPepBtn : public QFrame {
    Q_OBJECT
public:
    explicit TPepBtn(QWidget* parent = nullptr);

    QString Caption() const { return caption; }
    void SetCaption(const QString& text);
    // Shows a description: legend, colour, font (at the zoom factor), picture.
    void SetLook(const TButtonProps& props, double zoomFactor);

    TPepKey* Key = nullptr; // the layout key it shows
    TKeyFieldHost* Host = nullptr;
    int Field = 0;
    std::uint8_t BtnType = 0;
    std::int16_t FunctionIndex = -1;
    int FontSize1 = 8; // font size at zoom level 1
    QImage Image;
    QColor Color;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString caption;
    QColor fontColor;
    QPoint pressAt;
    bool pressed = false;
};

} // namespace ecr
