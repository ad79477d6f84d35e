#pragma once
// The graphic logo editor the Sharp models share: a logo table of one row a
// pixel line ("Line" from 1 at the top, "Data" the line's bytes, the leftmost
// pixel in the first byte's top bit, a set bit black) shown as a picture that
// can be loaded from a bitmap, drawn on with the mouse (left button black,
// right white) and saved; OK packs the picture back into the rows.
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/FileDialogs.h"

#include <QImage>
#include <QPushButton>

#include <string>

namespace ecr {

// The picture of a logo form; mouse drawing in black or white.
class TLogoImage : public QWidget {
    Q_OBJECT
public:
    enum TMode { dmNone, dmBlack, dmWhite };
    TLogoImage(int width, int height, QWidget* parent = nullptr);
    QImage& Picture() { return picture_; }
    void SetPicture(const QImage& picture);
    TMode Mode() const { return mode_; }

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

// Packs pixel line `y` of the picture into width / 8 bytes: a bit is set
// exactly for a black pixel; pixels outside the picture are white.
std::string SharpLogoLine(const QImage& picture, int y, int width);

class TFrmEcrPrgSharpGraphicLogo : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    // A logo of `width` (a multiple of 8) by `lines` pixels.
    TFrmEcrPrgSharpGraphicLogo(int width, int lines, QWidget* owner = nullptr);

    int LogoWidth() const { return width_; }
    int LogoLines() const { return lines_; }
    int LineBytes() const { return width_ / 8; }

    TLogoImage* imgPic;
    QPushButton *btnOpen, *btnSave;
    // The bitmap file choosers: "Bitmap File|*.bmp".
    ui::FileDialogRequest dlgOpen, dlgSave;

    // The base's activation, then the rows painted onto the picture (a line
    // without a row is white).
    void FormActivate() override;
    // Every line of the picture into its row (made when missing), then the base's OK.
    void btnOKClick(QObject* sender) override;
    // The chosen bitmap, made black and white.
    virtual void btnOpenClick();
    virtual void btnSaveClick();

private:
    int width_, lines_;
};

} // namespace ecr
