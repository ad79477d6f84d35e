#pragma once
#include <QColor>

namespace ecr::ui {

// The contrast ratio of two colours as the WCAG define it: (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances, lighter over darker; 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// Text readable on `background`: `wanted` when it has at least `minimum`
// contrast there, else the same hue made darker or lighter (whichever needs
// the smaller change) until it has; black or white where no shade does.
QColor ReadableOn(const QColor& wanted, const QColor& background, double minimum = 4.5);

} // namespace ecr::ui
