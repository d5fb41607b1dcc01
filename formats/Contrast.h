// Whether a text can be read on its ground: WCAG 2's contrast ratio of
// relative luminances, and moving a colour towards black or white until it
// reaches a ratio against every ground it lies on. One place for the
// arithmetic, for the sheets, the page "Apontamento", its chart and their
// tests alike.
#ifndef PARVOLIN_FORMATS_CONTRAST_H
#define PARVOLIN_FORMATS_CONTRAST_H

#include <QColor>

#include <initializer_list>

// WCAG 2's floor for body text; 3 is its floor for large text and for
// lines and marks that must be seen.
constexpr double kBodyTextContrast = 4.5;
constexpr double kGraphicContrast = 3.0;

// WCAG 2's relative luminance of an sRGB colour, 0 (black) to 1 (white);
// the alpha is ignored.
double RelativeLuminance(const QColor& c);

// (L1 + 0.05) / (L2 + 0.05), the lighter over the darker: 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// a and b mixed in sRGB: share 0 gives a, 1 gives b; alpha mixed alike.
QColor Blend(const QColor& a, const QColor& b, double share);

// A translucent colour painted over an opaque ground.
QColor Over(const QColor& top, const QColor& ground);

// colour itself when its contrast with every ground is at least minRatio;
// otherwise the least mix of it with black or with white that reaches the
// ratio against them all, or of the two ends the one that comes nearest.
// Its alpha is kept.
QColor Readable(const QColor& colour, std::initializer_list<QColor> grounds, double minRatio = kBodyTextContrast);

#endif
