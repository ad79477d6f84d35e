#pragma once
#include "core/forms/ButtonProps.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

namespace ecr {

class TPepBtn;

// "Button Type": legend, function, key type, colour, font and picture of a
// key, with a live sample key. Only Cancel (or Escape) cancels; closing the
// window accepts.
class TButtonType : public QDialog {
    Q_OBJECT
public:
    explicit TButtonType(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* EditTitle;
    QLabel* Label2;
    QComboBox* FunctCB;
    QLabel* Label3;
    QComboBox* BtnTypeCBox;
    QPushButton* ColorBtn;
    QPushButton* FontBtn;
    QPushButton* IconBtn;
    QPushButton* ClearBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    TPepBtn* TestBtn;

    void SetFunctions(const TFunctionList& functions);
    // Fills the dialog from a description (font at zoom level 1).
    void SetValues(const TButtonProps& props);
    TButtonProps Values() const;
    void SetColor(int color);
    void SetFont(const TFontProps& font);
    void SetPicture(const std::string& bytes);
    // The most characters the legend holds with the function of that index (0:
    // any); the legend box takes no more while typing. A legend already longer
    // stays whole: it cannot grow.
    void SetTitleLength(std::function<int(int functionIndex)> length);
    bool Cancelled() const { return cancelled; }

    // Colour and font choosers; tests replace them. Empty optional: cancelled.
    static std::function<std::optional<int>(int current, QWidget* parent)> ChooseColor;
    static std::function<std::optional<TFontProps>(const TFontProps& current, QWidget* parent)> ChooseFont;
    static const char* const PictureFilter;

    void ColorBtnClick();
    void FontBtnClick();
    void IconBtnClick();
    void ClearBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateSample();
    void LimitTitle();

    int color = clBtnFace;
    TFontProps font;
    std::string picture;
    bool hasPicture = false;
    bool cancelled = false;
    std::function<int(int)> titleLength;
};

} // namespace ecr
