#pragma once
// A 410 (or 420) graphic logo: the rows "Line" 1 to 140 of 36 bytes (bit 7 of
// byte 0 the leftmost pixel, a set bit black) as a 288 x 140 picture that can
// be loaded from a bitmap, drawn on with the mouse (left black, right white)
// and saved; OK packs the picture back into the rows.
#include "core/forms/EcrPrgMntCtrl.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <string>

namespace ecr {

// The picture of the logo form; mouse drawing in black or white.
class TLogoImage : public QWidget {
    Q_OBJECT
public:
    enum TMode { dmNone, dmBlack, dmWhite };
    explicit TLogoImage(QWidget* parent = nullptr);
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

// Packs row `y` of the picture into 36 bytes: a bit set exactly for a pixel of colour 0.
std::string Sharp410LogoRow(const QImage& picture, int y);

class TFrmEcrPrgSharp410GraphicLogo : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    static constexpr int kWidth = 288;
    static constexpr int kLines = 140;
    static constexpr int kRowBytes = 36;

    explicit TFrmEcrPrgSharp410GraphicLogo(QWidget* owner = nullptr);

    TLogoImage* imgPic;
    QPushButton *btnOpen, *btnSave;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    virtual void btnOpenClick();
    virtual void btnSaveClick();
};

} // namespace ecr
