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

} // namespace ecr::ui
