#include "core/framework/sharp/forms/SharpGraphicLogoFm.h"

#include "platform/base/Exception.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ecr {

namespace {

bool IsBlack(const QImage& picture, int x, int y) {
    return x < picture.width() && y < picture.height() && (picture.pixel(x, y) & 0xFFFFFF) == 0;
}

ui::FileDialogRequest BitmapDialog(ui::FileDialogKind kind) {
    ui::FileDialogRequest request;
    request.kind = kind;
    request.filter = "Bitmap File|*.bmp";
    request.defaultExt = "bmp";
    return request;
}

} // namespace

std::string SharpLogoLine(const QImage& picture, int y, int width) {
    std::string bytes(static_cast<size_t>(width / 8), '\0');
    for (int x = 0; x < width; ++x)
        if (IsBlack(picture, x, y))
            bytes[static_cast<size_t>(x / 8)] =
                static_cast<char>(bytes[static_cast<size_t>(x / 8)] | (0x80 >> (x % 8)));
    return bytes;
}

// ---- the picture ---------------------------------------------------------------------------

TLogoImage::TLogoImage(int width, int height, QWidget* parent) : QWidget(parent) {
    picture_ = QImage(width, height, QImage::Format_RGB32);
    picture_.fill(Qt::white);
    setFixedSize(width, height);
}

void TLogoImage::SetPicture(const QImage& picture) {
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    update();
}

void TLogoImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, picture_);
}

void TLogoImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        mode_ = dmBlack;
    else if (event->button() == Qt::RightButton)
        mode_ = dmWhite;
    last_ = event->position().toPoint();
}

void TLogoImage::mouseReleaseEvent(QMouseEvent*) {
    mode_ = dmNone;
}

void TLogoImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint now = event->position().toPoint();
    if (mode_ != dmNone) {
        QPainter painter(&picture_);
        painter.setPen(QPen(mode_ == dmBlack ? Qt::black : Qt::white, 1));
        painter.drawLine(last_, now);
        update();
    }
    last_ = now;
}

// ---- the form ------------------------------------------------------------------------------

TFrmEcrPrgSharpGraphicLogo::TFrmEcrPrgSharpGraphicLogo(int width, int lines, QWidget* owner)
    : TFrmEcrPrgMntCtrl(owner), width_(width), lines_(lines) {
    setWindowTitle("Graphic Logo");
    resize(std::max(560, width + 150), lines + 260);
    imgPic = new TLogoImage(width, lines, this);
    imgPic->setObjectName("imgPic");
    imgPic->move(10, 10);
    const std::string notes[] = {
        "Note:  Any picture you import must be a bitmap. This picture will automatically",
        "be converted to black and white and will be cropped so that it will",
        "fit in a " + std::to_string(width) + " x " + std::to_string(lines) + " pixel area.",
        "You may draw directly on the picture.  Use the left mouse button",
        "to draw in black and the right mouse button to draw in white.",
    };
    int y = lines + 20;
    int n = 0;
    for (const std::string& note : notes) {
        auto* label = new QLabel(ToQ(note), this);
        label->setObjectName(QString("lblNote%1").arg(++n));
        label->setGeometry(10, y, 540, 18);
        y += 18;
    }
    btnOpen = new QPushButton("Open Pic", this);
    btnOpen->setObjectName("btnOpen");
    btnOpen->setGeometry(width + 32, 20, 90, 25);
    btnSave = new QPushButton("Save Pic", this);
    btnSave->setObjectName("btnSave");
    btnSave->setGeometry(width + 32, 55, 90, 25);
    dlgOpen = BitmapDialog(ui::FileDialogKind::Open);
    dlgSave = BitmapDialog(ui::FileDialogKind::Save);
    ui::ConnectGuarded(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    ui::ConnectGuarded(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
}

void TFrmEcrPrgSharpGraphicLogo::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    TTable& t = *tblToUse;
    if (t.State() == dsInsert)
        t.Cancel(); // an empty table: the rows are made on OK
    else if (t.State() == dsEdit && !t.Modified())
        t.Cancel();
    QImage picture(width_, lines_, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int n = 1; n <= lines_; ++n) {
        std::string data;
        if (t.FindKey({n})) {
            const TField& f = t.FieldByName("Data");
            data = f.IsNull() ? std::string() : f.AsBytes();
        }
        data.resize(static_cast<size_t>(LineBytes()), '\0');
        for (int x = 0; x < width_; ++x)
            if (static_cast<unsigned char>(data[static_cast<size_t>(x / 8)]) & (0x80 >> (x % 8)))
                picture.setPixel(x, n - 1, qRgb(0, 0, 0));
    }
    imgPic->SetPicture(picture);
    t.First();
}

void TFrmEcrPrgSharpGraphicLogo::btnOpenClick() {
    const auto chosen = ui::ChooseFile(dlgOpen);
    if (!chosen)
        return;
    QImage picture;
    if (!picture.load(QString::fromStdString(chosen->string())))
        throw EReadError("Cannot read bitmap " + chosen->string());
    imgPic->SetPicture(picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
}

void TFrmEcrPrgSharpGraphicLogo::btnSaveClick() {
    const auto chosen = ui::ChooseFile(dlgSave);
    if (!chosen)
        return;
    if (!imgPic->Picture().save(QString::fromStdString(chosen->string()), "BMP"))
        throw EWriteError("Cannot write file " + chosen->string());
}

void TFrmEcrPrgSharpGraphicLogo::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        TTable& t = *tblToUse;
        if (t.State() == dsEdit || t.State() == dsInsert)
            t.Cancel();
        for (int n = 1; n <= lines_; ++n) {
            const std::string data = SharpLogoLine(imgPic->Picture(), n - 1, width_);
            if (t.FindKey({n})) {
                t.Edit();
            } else {
                t.Append();
                t.FieldByName("Line").SetAsInteger(n);
            }
            t.FieldByName("Data").SetAsBytes(data);
            t.Post();
        }
        t.First();
        t.Edit();
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

} // namespace ecr
