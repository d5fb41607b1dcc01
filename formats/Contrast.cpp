#include "formats/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double LeastContrast(const QColor& c, std::initializer_list<QColor> grounds)
{
    double least = 21;
    for (const QColor& g : grounds)
        least = std::min(least, ContrastRatio(c, g));
    return least;
}

} // namespace

double RelativeLuminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Blend(const QColor& a, const QColor& b, double share)
{
    const QColor x = a.toRgb(), y = b.toRgb();
    auto mix = [share](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * share)); };
    return QColor(mix(x.red(), y.red()), mix(x.green(), y.green()), mix(x.blue(), y.blue()),
                  mix(x.alpha(), y.alpha()));
}

QColor Over(const QColor& top, const QColor& ground)
{
    QColor opaque = top.toRgb();
    opaque.setAlpha(255);
    QColor g = ground.toRgb();
    g.setAlpha(255);
    return Blend(g, opaque, top.alphaF());
}

QColor Readable(const QColor& colour, std::initializer_list<QColor> grounds, double minRatio)
{
    if (LeastContrast(colour, grounds) >= minRatio)
        return colour;
    // Steps of 2 %: fine enough that the colour keeps as much of its hue as
    // it can, and a bound on the work.
    constexpr int kSteps = 50;
    for (int i = 1; i <= kSteps; ++i) {
        const double share = static_cast<double>(i) / kSteps;
        for (const QColor& end : {QColor(0, 0, 0, colour.alpha()), QColor(255, 255, 255, colour.alpha())}) {
            const QColor mixed = Blend(colour, end, share);
            if (LeastContrast(mixed, grounds) >= minRatio)
                return mixed;
        }
    }
    const QColor black(0, 0, 0, colour.alpha()), white(255, 255, 255, colour.alpha());
    return LeastContrast(black, grounds) >= LeastContrast(white, grounds) ? black : white;
}
