// The sky chart of the page "Apontamento", drawn on any QPainter: a polar
// diagram of the sky seen from the site, north up and east to the right as
// on a map seen from above (stated on the drawing), with the horizon and
// the circles of 30 and 60 degrees, the cardinal points and magnetic north,
// the geostationary belt, the sheet's satellites above the horizon, the
// Sun's path over the date with its hours, and the Sun at the shadow time.
#ifndef PARVOLIN_SKY_SKYVIEW_H
#define PARVOLIN_SKY_SKYVIEW_H

#include "sky/SkyLayout.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QPainter;
class QPalette;

// The current satellite's dot is filled with this colour and nothing else
// is, so that a picture of the chart shows where it is.
inline const QColor kCurrentSatelliteColour{200, 0, 40};

// The chart's colours. light() is the paper's: the PNG figure and the job
// sheet are white paper whatever the desktop. fromPalette() takes the
// ground and ink of a widget's palette, so that the chart on the page reads
// in a dark theme too; every text reaches a contrast of 4.5 against its
// halo and the ground beneath it, every line and dot 3 against the sky.
struct SkyColours {
    QColor paper;       // the drawing's ground outside the disc
    QColor sky;         // the disc
    QColor halo;        // behind each label, translucent over what lies beneath
    QColor grid, gridText;
    QColor ink;         // horizon, cardinal letters, the orientation note, the message
    QColor belt;
    QColor satellite, satelliteText;
    QColor currentRim, currentText;  // the current dot itself is kCurrentSatelliteColour
    QColor azimuthLine;
    QColor sunPath, sunFill, sunRim, sunText, hourText;
    QColor magnetic, magneticText;
    QColor listText;    // "Também visíveis:" and its names

    static SkyColours light();
    static SkyColours fromPalette(const QPalette& palette);
};

// Draws the chart into area, antialiased, its texts sized to the disc and
// placed by LayOutSky.
void DrawSky(QPainter& painter, const QRectF& area, const SkyScene& scene,
             const SkyColours& colours = SkyColours::light());

// The chart on a white image of size (device-independent pixels) at the
// given device pixel ratio.
QImage SkyImage(const SkyScene& scene, const QSize& size, qreal devicePixelRatio = 1);

// Writes the image as a PNG file; a failure leaves the old file and throws
// FileWriteError (formats/SaveFile.h) saying where and why.
void WritePng(const QImage& image, const QString& path);

#endif
