// Finding a mark on a picture of the sky chart by its colour.
#ifndef PARVOLIN_TESTS_COLOURCENTROID_H
#define PARVOLIN_TESTS_COLOURCENTROID_H

#include <QColor>
#include <QImage>
#include <QPointF>

// The centroid, in device pixels, of the pixels painted exactly in colour
// (alpha aside); count is how many, and the point is (-1, -1) for none.
inline QPointF ColourCentroid(const QImage& image, const QColor& colour, int& count)
{
    const QRgb want = colour.rgb() & 0xFFFFFF;
    double sx = 0, sy = 0;
    count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == want) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++count;
            }
    return count ? QPointF(sx / count, sy / count) : QPointF(-1, -1);
}

#endif
