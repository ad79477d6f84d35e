#pragma once

class QAbstractButton;
class QWidget;

namespace ecr::ui {

// The width a push button needs for its whole caption in its font: the text,
// the style's margins and its icon.
int CaptionWidth(const QAbstractButton& button);

// The push buttons inside `panel` never get narrower than their captions, so a
// row of buttons widens its window instead of cutting their texts.
void KeepCaptionsWhole(QWidget& panel);

// The width a window needs for its whole caption in the title bar, beside the
// window manager's icon and buttons.
int TitleWidth(const QWidget& window);
// Widens a window narrower than its caption needs, as far as its maximum width allows.
void KeepTitleWhole(QWidget& window);
// While on, every window the program shows first keeps its caption whole
// ("Consolidation Ranges", never "Consolid…n Ranges"). InstallQtUi turns it on.
void KeepTitlesWhole(bool on);

} // namespace ecr::ui
