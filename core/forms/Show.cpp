/*
 * Edits the look of one key: SetValues loads a description into the widgets and private fields,
 * and Values collects it again. Title, function and type live in their widgets, while colour, font
 * and picture live in fields whose setters redraw the sample key. The legend's length bound
 * depends on the chosen function and is worked out again when that choice changes. Fill the
 * function list before calling SetValues, which checks the function index against it.
 */
#include "core/forms/Show.h"

#include "core/forms/KeyLook.h"
#include "core/forms/PepBtn1.h"
#include "core/forms/WaitMessage.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFontDialog>

#include <algorithm>

namespace ecr {

// A cancelled colour dialog returns an invalid colour, which becomes an empty optional so that the
// caller keeps its present one.
std::function<std::optional<int>(int, QWidget*)> TButtonType::ChooseColor = [](int current, QWidget* parent) {
    QColor c = QColorDialog::getColor(ColorToQ(current), parent);
    return c.isValid() ? std::optional<int>(ColorFromQ(c)) : std::nullopt;
};

std::function<std::optional<TFontProps>(const TFontProps&, QWidget*)> TButtonType::ChooseFont =
    [](const TFontProps& current, QWidget* parent) -> std::optional<TFontProps> {
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, PrintFont(current, current.Size), parent);
    if (!ok)
        return std::nullopt;
    // pointSize() is -1 for a font sized in pixels, so the current size stands in. A QFont carries
    // no colour, so that is taken over from the current font.
    return FontFromQ(chosen, chosen.pointSize() > 0 ? chosen.pointSize() : current.Size, current.Color);
};

const char* const TButtonType::PictureFilter =
    "All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
    "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

namespace {
constexpr int kNoTitleLimit = 32767; // QLineEdit's own
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int x, int y) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, 75, 25);
    return b;
}
} // namespace

TButtonType::TButtonType(QWidget* owner) : QDialog(owner) {
    setObjectName("ButtonType");
    setWindowTitle("Button Type");
    setFixedSize(330, 190);

    Label1 = new QLabel("Title", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(10, 12, 60, 16);
    EditTitle = new QLineEdit(this);
    EditTitle->setObjectName("EditTitle");
    EditTitle->setGeometry(80, 10, 150, 22);

    Label2 = new QLabel("Functions", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(10, 42, 60, 16);
    FunctCB = new QComboBox(this);
    FunctCB->setObjectName("FunctCB");
    FunctCB->setGeometry(80, 40, 150, 22);

    Label3 = new QLabel("Btn Type", this);
    Label3->setObjectName("Label3");
    Label3->setGeometry(10, 72, 60, 16);
    BtnTypeCBox = new QComboBox(this);
    BtnTypeCBox->setObjectName("BtnTypeCBox");
    BtnTypeCBox->setGeometry(80, 70, 150, 22);
    // The order matters: the list position is the key type number that SetValues and Values
    // exchange, from 0 for Single to 4 for Triple Horizontal.
    BtnTypeCBox->addItems({"Single", "Dual Horizontal", "Dual Vertical", "Quad", "Triple Horizontal"});

    ColorBtn = MakeButton(this, "ColorBtn", "Color", 245, 10);
    FontBtn = MakeButton(this, "FontBtn", "Font", 245, 40);
    IconBtn = MakeButton(this, "IconBtn", "Icon", 245, 70);
    ClearBtn = MakeButton(this, "ClearBtn", "Clear", 245, 100);
    OKBtn = MakeButton(this, "OKBtn", "OK", 80, 150);
    CancelBtn = MakeButton(this, "CancelBtn", "Cancel", 165, 150);
    OKBtn->setDefault(true);

    TestBtn = new TPepBtn(this);
    TestBtn->setObjectName("TestBtn");
    TestBtn->setGeometry(80, 105, 30, 25);

    ui::ConnectGuarded(ColorBtn, &QPushButton::clicked, this, &TButtonType::ColorBtnClick);
    ui::ConnectGuarded(FontBtn, &QPushButton::clicked, this, &TButtonType::FontBtnClick);
    ui::ConnectGuarded(IconBtn, &QPushButton::clicked, this, &TButtonType::IconBtnClick);
    ui::ConnectGuarded(ClearBtn, &QPushButton::clicked, this, &TButtonType::ClearBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The Cancel button and Escape both end in reject(), so this one connection covers them.
    connect(this, &QDialog::rejected, this, [this] { cancelled = true; });
    connect(FunctCB, &QComboBox::currentIndexChanged, this, [this] { LimitTitle(); });
    // Applies the default font to the title edit and draws the sample for the first time; both
    // widgets must exist by now.
    SetFont(font);
}

void TButtonType::SetFunctions(const TFunctionList& functions) {
    FunctCB->clear();
    for (const auto& f : functions)
        FunctCB->addItem(ToQ(f.Text));
}

void TButtonType::SetValues(const TButtonProps& props) {
    // A bound left from the last key would cut this one's legend.
    EditTitle->setMaxLength(kNoTitleLimit);
    EditTitle->setText(ToQ(props.Title));
    // An index past the end of the list selects no function, and Values then reports -1.
    FunctCB->setCurrentIndex(props.FunctionIndex < FunctCB->count() ? props.FunctionIndex : -1);
    // Called directly because the combo box sends no change signal when the index stays the same,
    // although the title may be new.
    LimitTitle();
    BtnTypeCBox->setCurrentIndex(props.Type >= 0 && props.Type <= 4 ? props.Type : 0);
    color = props.Color;
    picture = props.HasPicture ? props.Picture : std::string();
    hasPicture = props.HasPicture;
    // Comes last because it redraws the sample, which reads the colour and picture assigned above.
    SetFont(props.Font);
}

TButtonProps TButtonType::Values() const {
    TButtonProps p;
    p.Title = FromQ(EditTitle->text());
    p.FunctionIndex = FunctCB->currentIndex();
    p.Type = BtnTypeCBox->currentIndex();
    p.Color = color;
    p.Font = font;
    p.Picture = picture;
    p.HasPicture = hasPicture;
    return p;
}

void TButtonType::SetTitleLength(std::function<int(int functionIndex)> length) {
    titleLength = std::move(length);
    LimitTitle();
}

void TButtonType::LimitTitle() {
    const int most = titleLength ? titleLength(FunctCB->currentIndex()) : 0;
    // setMaxLength cuts text that is already too long, so the bound never goes below the present
    // length. With a limit of 10, a legend of 6 characters gets 10 and one of 14 gets 14; a limit
    // of 0 gives the general 32767.
    EditTitle->setMaxLength(most > 0 ? std::max<int>(most, int(EditTitle->text().size())) : kNoTitleLimit);
}

void TButtonType::SetColor(int value) {
    color = value;
    UpdateSample();
}

void TButtonType::SetFont(const TFontProps& value) {
    font = value;
    // The title edit shows the font's name and style at 8 points in black.
    TFontProps shown = value;
    shown.Size = 8;
    shown.Color = clBlack;
    EditTitle->setFont(ScreenFont(shown));
    UpdateSample();
}

void TButtonType::SetPicture(const std::string& bytes) {
    picture = bytes;
    // Empty bytes mean no picture; ClearBtnClick relies on this.
    hasPicture = !bytes.empty();
    UpdateSample();
}

// The sample is a single key reading "Test" whatever title and type are chosen, so only colour,
// font and picture changes need to call this.
void TButtonType::UpdateSample() {
    TButtonProps sample;
    sample.Type = ktSingle;
    sample.Title = "Test";
    sample.Color = color;
    sample.Font = font;
    sample.Picture = picture;
    sample.HasPicture = hasPicture;
    TestBtn->SetLook(sample, 1);
}

void TButtonType::ColorBtnClick() {
    if (auto c = ChooseColor(color, this))
        SetColor(*c);
}

void TButtonType::FontBtnClick() {
    if (auto f = ChooseFont(font, this))
        SetFont(*f);
}

void TButtonType::IconBtnClick() {
    // Cancelling the file dialog leaves the present picture in place.
    if (auto file = ui::OpenFileName("Open", PictureFilter))
        SetPicture(PictureFromFile(*file));
}

void TButtonType::ClearBtnClick() {
    SetPicture({});
}

void TButtonType::showEvent(QShowEvent* event) {
    // Reset on each show, so that a dialog used again does not report an earlier cancel.
    cancelled = false;
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void TButtonType::closeEvent(QCloseEvent* event) {
    // The close box accepts what the dialog shows.
    event->accept();
    // The base handler is not called because it would reject the dialog and thereby set cancelled.
    accept();
}

} // namespace ecr
