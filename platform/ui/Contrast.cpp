/*
 * Finds a readable text colour by changing only the lightness of the wanted one, step by step in
 * both directions, until ContrastRatio reaches the minimum.
 */
#include "platform/ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace ecr::ui {

namespace {

// Undoes the sRGB curve: channel 10 (0.0392) lies on its straight part and gives 0.0030, while
// channel 11 (0.0431) takes the power.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

// The colour at `lightness` (0..255) of `c`'s hue and saturation.
QColor AtLightness(const QColor& c, int lightness) {
    const QColor hsl = c.toHsl();
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double minimum) {
    if (ContrastRatio(wanted, background) >= minimum)
        return wanted;
    const int from = wanted.toHsl().lightness();
    int darker = -1, lighter = -1;
    for (int l = from; l >= 0; --l)
        if (ContrastRatio(AtLightness(wanted, l), background) >= minimum) {
            darker = l;
            break;
        }
    for (int l = from; l <= 255; ++l)
        if (ContrastRatio(AtLightness(wanted, l), background) >= minimum) {
            lighter = l;
            break;
        }
    // Lightness 0 is black and 255 white, so this is reached only when neither has the minimum; at
    // 4.5 one of them does on any background.
    if (darker < 0 && lighter < 0)
        return ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background)
                   ? QColor(Qt::black)
                   : QColor(Qt::white);
    // Equal distances go to the darker shade: from 120, hits at 90 and 150 give 90.
    if (lighter < 0 || (darker >= 0 && from - darker <= lighter - from))
        return AtLightness(wanted, darker);
    return AtLightness(wanted, lighter);
}

} // namespace ecr::ui
