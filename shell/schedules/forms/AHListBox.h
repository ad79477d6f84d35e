#pragma once
#include <QFont>
#include <QListWidget>

#include <functional>

namespace ecr {

// The list box of the calendar forms: draws its own items with a coloured or
// framed selection bar in its own font, and optional alternating row colours.
// Colours are colour-dialog values (red | green << 8 | blue << 16).
class TAHListBox : public QListWidget {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    enum TBarStyle { tbsLowered, tbsRaised, tbsColor };

    explicit TAHListBox(QWidget* parent = nullptr);
    ~TAHListBox() override;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    int BarColor() const { return barColor_; }
    void SetBarColor(int value);
    const QFont& BarFont() const { return barFont_; }
    int BarFontColor() const { return barFontColor_; }
    void SetBarFont(const QFont& font, int color);
    TBarStyle BarStyle() const { return barStyle_; }
    void SetBarStyle(TBarStyle value);
    int EvenColor() const { return evenColor_; }
    void SetEvenColor(int value);
    int OddColor() const { return oddColor_; }
    void SetOddColor(int value);
    bool OddEvenColors() const { return oddEvenColors_; }
    void SetOddEvenColors(bool value);
    int Offset() const { return offset_; }
    void SetOffset(int value);
    int Color() const { return color_; }
    void SetColor(int value);

    // The background an item is drawn on.
    int ItemBackground(int row, bool selected) const;
    // The height of every item: the taller of "\xCDy" in the control font and in the bar font, plus 5.
    int ItemHeight() const { return itemHeight_; }

    // A drop onto this list from `source` (another list of the form); the
    // receiver decides what it means. Drops are refused without it.
    std::function<void(QListWidget* source, QPoint at)> OnDragDrop;
    std::function<bool(QListWidget* source)> OnDragOver;

protected:
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateItemHeight();
    TAlignment alignment_ = taLeftJustify;
    int barColor_ = 14084567;
    QFont barFont_;
    int barFontColor_ = 255;
    TBarStyle barStyle_ = tbsLowered;
    int evenColor_ = 14803425;
    int oddColor_ = 13750737;
    bool oddEvenColors_ = false;
    int offset_ = 3;
    int color_ = 14084567;
    int itemHeight_ = 20;
};

QColor ColorOf(int value);

} // namespace ecr
