/*
 * Edits a logo stored as one table row a pixel line by turning the rows into a picture and back.
 * Activation reads the rows into the picture widget, where mouse strokes or an opened bitmap
 * change the image in memory. The table is left alone until OK, which packs each line and writes
 * its row before handing over to the base form. Reading and writing share one bit order, so a
 * change to one needs the same change in the other.
 */
#include "core/framework/sharp/forms/SharpGraphicLogoFm.h"

#include "platform/base/Exception.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace ecr {

namespace {

constexpr int kLeft = 10;
constexpr int kTop = 10;
constexpr int kNoteHeight = 20;
constexpr int kNoteStep = 18;

// Masks off the alpha byte, so 0xFF000000 counts as black while a near black such as 0xFF010101
// does not. The range test lets a picture smaller than the logo be read as if padded with white; x
// and y must not be negative.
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

// Pixel x goes to byte x / 8 under the mask 0x80 >> (x % 8): with width 16 there are 2 bytes, and
// a black pixel at x = 10 sets 0x20 in the second. The width must be a multiple of 8, or the last
// pixels would have no byte.
std::string SharpLogoRow(const QImage& picture, int y, int width) {
    std::string bytes(static_cast<size_t>(width / 8), '\0');
    for (int x = 0; x < width; ++x)
        if (IsBlack(picture, x, y))
            bytes[static_cast<size_t>(x / 8)] =
                static_cast<char>(bytes[static_cast<size_t>(x / 8)] | (0x80 >> (x % 8)));
    return bytes;
}

// ---- the picture ---------------------------------------------------------------------------

TSharpLogoImage::TSharpLogoImage(int width, int height, QWidget* parent) : QWidget(parent) {
    picture_ = QImage(width, height, QImage::Format_RGB32);
    picture_.fill(Qt::white);
    setFixedSize(width, height);
}

// Converts to RGB32 so that a mono bitmap can be drawn on like the blank picture of the
// constructor. The widget keeps its own size, so a larger picture shows only its top left part.
void TSharpLogoImage::SetPicture(const QImage& picture) {
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    update();
}

// The white fill covers the area that a smaller picture leaves open.
void TSharpLogoImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, picture_);
}

// Sets the colour and the starting point of a stroke; nothing is drawn before the mouse moves.
// Other buttons leave the mode as it was.
void TSharpLogoImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        mode_ = dmBlack;
    else if (event->button() == Qt::RightButton)
        mode_ = dmWhite;
    last_ = event->position().toPoint();
}

void TSharpLogoImage::mouseReleaseEvent(QMouseEvent*) {
    mode_ = dmNone;
}

// Joins the previous point to the current one with a line, since a fast stroke delivers points
// that are several pixels apart. The stroke goes into the picture itself, not just onto the
// screen, so OK and Save Pic include it.
void TSharpLogoImage::mouseMoveEvent(QMouseEvent* event) {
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

TFrmEcrPrgSharpGraphicLogo::TFrmEcrPrgSharpGraphicLogo(QWidget* owner, int width, int lines)
    : TFrmEcrPrgMntCtrl(owner), width_(width), lines_(lines) {
    setWindowTitle("Graphic Logo");
    resize(560, 400);
    imgPic = new TSharpLogoImage(width, lines, this);
    imgPic->setObjectName("imgPic");
    imgPic->move(kLeft, kTop);
    const std::string area = std::to_string(width) + " x " + std::to_string(lines);
    const std::string notes[] = {
        "Note:  Any picture you import must be a bitmap. This picture will automatically",
        "be converted to black and white and will be cropped so that it will",
        "fit in a " + area + " pixel area.",
        "You may draw directly on the picture.  Use the left mouse button",
        "to draw in black and the right mouse button to draw in white.",
    };
    // The notes start below the picture, whose height depends on the model: with 100 lines y is
    // 120 and the first label sits at 123.
    int y = kTop + lines + 10;
    int n = 0;
    for (const std::string& note : notes) {
        auto* label = new QLabel(ToQ(note), this);
        label->setObjectName("lblNote" + QString::number(++n));
        label->setGeometry(kLeft, y + 3, 540, kNoteHeight);
        y += kNoteStep;
    }
    const int buttonsLeft = kLeft + width + 22;
    btnOpen = new QPushButton("Open Pic", this);
    btnOpen->setObjectName("btnOpen");
    btnOpen->setGeometry(buttonsLeft, 20, 90, 25);
    btnSave = new QPushButton("Save Pic", this);
    btnSave->setObjectName("btnSave");
    btnSave->setGeometry(buttonsLeft, 55, 90, 25);
    ui::ConnectGuarded(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    ui::ConnectGuarded(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
}

// Rebuilds the picture from the table on each activation, so strokes not yet stored by OK are
// replaced.
void TFrmEcrPrgSharpGraphicLogo::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    imgPic->ResetMode();
    if (!tblToUse || !tblToUse->Active())
        return;
    // An unmodified edit is dropped before the key lookups below move through the rows; a modified
    // one is left in place.
    TTable& t = *tblToUse;
    if (t.State() == dsInsert)
        t.Cancel(); // an empty table: the rows are made on OK
    else if (t.State() == dsEdit && !t.Modified())
        t.Cancel();
    QImage picture(width_, lines_, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int rowBytes = RowBytes();
    // Rows are keyed from 1 and picture lines from 0, hence n - 1 below. A missing row or a null
    // field gives an empty string.
    for (int n = 1; n <= lines_; ++n) {
        std::string data;
        if (t.FindKey({n})) {
            const TField& f = t.FieldByName("Data");
            data = f.IsNull() ? std::string() : f.AsBytes();
        }
        // Pads short data with zero bits, which are white, and cuts longer data, so that the bit
        // test below stays inside the string.
        data.resize(static_cast<size_t>(rowBytes), '\0');
        for (int x = 0; x < width_; ++x)
            if (static_cast<unsigned char>(data[static_cast<size_t>(x / 8)]) & (0x80 >> (x % 8)))
                picture.setPixel(x, n - 1, qRgb(0, 0, 0));
    }
    imgPic->SetPicture(picture);
    t.First();
}

void TFrmEcrPrgSharpGraphicLogo::btnOpenClick() {
    const auto chosen = ui::ChooseFile(BitmapDialog(ui::FileDialogKind::Open));
    if (!chosen)
        return;
    QImage picture;
    if (!picture.load(QString::fromStdString(chosen->string())))
        throw EReadError("Cannot read bitmap " + chosen->string());
    // A threshold rather than a dither pattern decides between black and white, which keeps edges
    // solid. SetPicture then turns the mono image back into RGB32.
    imgPic->SetPicture(picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
}

void TFrmEcrPrgSharpGraphicLogo::btnSaveClick() {
    const auto chosen = ui::ChooseFile(BitmapDialog(ui::FileDialogKind::Save));
    if (!chosen)
        return;
    if (!imgPic->Picture().save(QString::fromStdString(chosen->string()), "BMP"))
        throw EWriteError("Cannot write file " + chosen->string());
}

// Cancels a pending edit first, because the loop positions the table itself and posts row by row.
// A line found by its number is edited, and a missing one is appended with that number as its key.
void TFrmEcrPrgSharpGraphicLogo::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        TTable& t = *tblToUse;
        if (t.State() == dsEdit || t.State() == dsInsert)
            t.Cancel();
        for (int n = 1; n <= lines_; ++n) {
            const std::string data = SharpLogoRow(imgPic->Picture(), n - 1, width_);
            if (t.FindKey({n})) {
                t.Edit();
            } else {
                t.Append();
                t.FieldByName("Line").SetAsInteger(n);
            }
            t.FieldByName("Data").SetAsBytes(data);
            t.Post();
        }
        // Leaves the table on its first row in edit state before the base's OK runs.
        t.First();
        t.Edit();
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

} // namespace ecr
