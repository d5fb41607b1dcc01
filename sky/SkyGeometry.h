// The sky seen from a site, as numbers to draw: the projection of an
// azimuth and elevation onto a disc, the arc of the geostationary belt, the
// Sun's path over a day, and the satellites of the sheet above the horizon.
//
// Units and signs: degrees; azimuths clockwise from true north in [0, 360);
// elevations above the horizon; longitudes east positive (a satellite at 70
// degrees west is -70), as in calc/calc.h.
#ifndef PARVOLIN_SKY_SKYGEOMETRY_H
#define PARVOLIN_SKY_SKYGEOMETRY_H

#include "sheet/NumberText.h"
#include "sheet/Sheet.h"
#include "sheet/SheetCalculation.h"

#include <QDate>
#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTimeZone>

#include <vector>

struct SkyDirection {
    double azimuth = 0, elevation = 0;
};

// The horizon's circle on the drawing, in the painter's units; the zenith is
// its centre.
struct SkyDisc {
    QPointF centre;
    double radius = 1;
};

// The largest disc inside area that leaves margin free on every side for the
// cardinal letters.
SkyDisc SkyDiscIn(const QRectF& area, double margin);

// Where a direction falls on the disc: north up and east to the right, as a
// map seen from above (not the overhead sky chart's east on the left); the
// distance from the centre grows linearly with the zenith angle, so the
// horizon is the rim and 30 and 60 degrees of elevation are circles at 2/3 and
// 1/3 of the radius. An elevation below 0 falls outside the rim.
QPointF SkyPoint(const SkyDisc& disc, double azimuthDeg, double elevationDeg);

// A point of the geostationary belt as the site sees it.
struct BeltPoint {
    double satLon = 0;  // orbital longitude
    SkyDirection direction;
};

// The belt's arc above the horizon: orbital longitudes from the site's
// longitude - 90 to + 90 every stepDeg, those seen at elevation 0 or more,
// in order of longitude (one unbroken arc: the visible belt is one span).
std::vector<BeltPoint> GeostationaryArc(const Site& site, double stepDeg = 1);

// A moment of the Sun's path on a date in the site's clock.
struct SunSample {
    QTime localTime;  // 24:00 is written as 00:00 of the next day: not sampled
    SkyDirection direction;  // geometric elevation
};

// The Sun from 00:00 to 23:59 local time on date in zone, every stepMinutes
// (which should divide 60, so that each whole hour is a sample), all samples
// below the horizon included: the drawing breaks the line there. A local time
// that does not exist (a daylight-saving gap) is skipped.
std::vector<SunSample> SunPath(const QDate& date, const QTimeZone& zone, double lat, double lon,
                               int stepMinutes = 10);

// The Sun's direction at a local clock time on date in zone.
SkyDirection SunAt(const QDate& date, const QTime& localTime, const QTimeZone& zone, double lat, double lon);

// A satellite of the sheet as the chart shows it.
struct SkySatellite {
    QString name;
    SkyDirection direction;
    bool current = false;
};

// The rows of the satellite sheet whose position is a number and which the
// site sees at elevation 0 or more, with their angles for this site (not
// the sheet's result cells, which wait for "Calcular"); currentRow (a sheet
// row, -1 for none) is marked.
std::vector<SkySatellite> VisibleSatellites(const Sheet& satellites, const Site& site, int currentRow,
                                            const NumberLocale& locale = CurrentNumberLocale());

#endif
