#pragma once
// The pixel editor of the Sharp graphic logos: rows "Line" 1 to N of W / 8
// bytes ("Data"; bit 7 of byte 0 the leftmost pixel, a set bit black) shown as
// a W x N picture that can be loaded from a bitmap, drawn on with the mouse
// (left black, right white) and saved; OK packs the picture back into the rows.
#include "core/forms/EcrPrgMntCtrl.h"

#include <QImage>
#include <QPushButton>

#include <string>

namespace ecr {

// The picture of a logo form; mouse drawing in black or white.
class TSharpLogoImage : public QWidget {
    Q_OBJECT
public:
    enum TMode { dmNone, dmBlack, dmWhite };
    TSharpLogoImage(int width, int height, QWidget* parent = nullptr);
    QImage& Picture() { return picture_; }
    void SetPicture(const QImage& picture);
    TMode Mode() const { return mode_; }
    void ResetMode() { mode_ = dmNone; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    TMode mode_ = dmNone;
    QPoint last_;
};

// Packs the first `width` pixels of row `y` into width / 8 bytes: a bit set
// exactly for a pixel of colour 0; pixels outside the picture are white.
std::string SharpLogoRow(const QImage& picture, int y, int width);

class TFrmEcrPrgSharpGraphicLogo : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    // A logo of `width` x `lines` pixels.
    TFrmEcrPrgSharpGraphicLogo(QWidget* owner, int width, int lines);

    TSharpLogoImage* imgPic;
    QPushButton *btnOpen, *btnSave;

    int LogoWidth() const { return width_; }
    int LogoLines() const { return lines_; }
    int RowBytes() const { return width_ / 8; }

    // The rows painted onto the picture (a missing row is white).
    void FormActivate() override;
    // Every row 1 to N written from the picture, then the base's OK.
    void btnOKClick(QObject* sender) override;
    virtual void btnOpenClick();
    virtual void btnSaveClick();

private:
    int width_;
    int lines_;
};

} // namespace ecr
