// The sky chart of the page "Apontamento", drawn on any QPainter: a polar
// diagram of the sky seen from the site, north up and east to the right as
// on a map seen from above (stated on the drawing), with the horizon and
// the circles of 30 and 60 degrees, the cardinal points and magnetic north,
// the geostationary belt, the sheet's satellites above the horizon, the
// Sun's path over the date with its hours, and the Sun at the shadow time.
#ifndef PARVOLIN_SKY_SKYVIEW_H
#define PARVOLIN_SKY_SKYVIEW_H

#include "sky/SkyGeometry.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

struct SkyScene {
    std::vector<BeltPoint> belt;
    std::vector<SkySatellite> satellites;  // the current one marked
    std::vector<SunSample> sunPath;
    std::optional<SkyDirection> current;   // the satellite pointed at
    std::optional<SkyDirection> sunAtShadow;
    QString shadowTime;                    // its clock text, "14:23:05"
    std::optional<double> declinationDeg;  // east positive: magnetic north's azimuth
    QString message;                       // shown across the chart when there is no site
};

// The current satellite's dot is filled with this colour and nothing else
// is, so that a picture of the chart shows where it is.
inline const QColor kCurrentSatelliteColour{200, 0, 40};

// The horizon's disc of the chart drawn into area.
SkyDisc SkyChartDisc(const QRectF& area);

// Draws the chart into area, antialiased, its texts sized to the disc.
void DrawSky(QPainter& painter, const QRectF& area, const SkyScene& scene);

// The chart on a white image of size (device-independent pixels) at the
// given device pixel ratio.
QImage SkyImage(const SkyScene& scene, const QSize& size, qreal devicePixelRatio = 1);

// Writes the image as a PNG file; a failure leaves the old file and throws
// FileWriteError (formats/SaveFile.h) saying where and why.
void WritePng(const QImage& image, const QString& path);

#endif
