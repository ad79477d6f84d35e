#pragma once
#include <QColor>
#include <QWidget>

namespace ecr::ui {

// A percentage meter: the filled part (the used colour) grows with the
// percentage from the left (from the bottom when vertical), the rest shows the
// unused colour, and the percentage is written in the middle ("45%").
class TOvcMeter : public QWidget {
    Q_OBJECT
public:
    explicit TOvcMeter(QWidget* parent = nullptr);

    int Percent() const { return percent; }
    // Clamped to 0..100; repaints at once when it changes.
    void SetPercent(int value);

    QColor UsedColor() const { return usedColor; }
    void SetUsedColor(const QColor& color);
    // Invalid (the default): the palette's window colour.
    QColor UnusedColor() const;
    void SetUnusedColor(const QColor& color);

    bool ShowPercent() const { return showPercent; }
    void SetShowPercent(bool show);

    Qt::Orientation Orientation() const { return orientation; }
    void SetOrientation(Qt::Orientation value);

    // The text shown in the middle ("" when ShowPercent is off).
    QString PercentText() const;
    // The width (height, when vertical) of the filled part in pixels.
    int FilledExtent() const;

    QSize sizeHint() const override;

signals:
    void PercentChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent = 0;
    QColor usedColor = QColor(0, 255, 0); // lime
    QColor unusedColor;
    bool showPercent = true;
    Qt::Orientation orientation = Qt::Horizontal;
};

} // namespace ecr::ui
