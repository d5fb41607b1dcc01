// Where the sky chart's texts go: the cardinal letters, the elevation marks
// and the orientation note are fixed; then the current satellite's name,
// the Sun's, magnetic north's, the other satellites' (nearest the current
// one first) and the Sun's hours are placed in that order, each beside its
// point, or farther off with a leader line, where it covers no text, mark
// or dot placed before it and stays inside the drawing. A satellite whose
// name finds no room is listed under "Também visíveis:" in a free corner
// of the drawing (with "e mais N" for those the corners cannot hold); an
// hour without room is left out. The current satellite's name is always
// placed.
#ifndef PARVOLIN_SKY_SKYLAYOUT_H
#define PARVOLIN_SKY_SKYLAYOUT_H

#include "sky/SkyGeometry.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

struct SkyScene {
    std::vector<BeltPoint> belt;
    std::vector<SkySatellite> satellites;  // the current one marked
    std::vector<SunSample> sunPath;
    std::optional<SkyDirection> current;   // the satellite pointed at
    std::optional<SkyDirection> sunAtShadow;
    QString shadowTime;                    // its clock text, "14:23:05"
    std::optional<double> declinationDeg;  // east positive: magnetic north's azimuth
    std::optional<SkyDirection> obstacle;  // an obstacle's top, a bar across the satellite's azimuth line
    QString message;                       // shown across the chart when there is no site
};

// The horizon's disc of the chart drawn into area.
SkyDisc SkyChartDisc(const QRectF& area);

enum class SkyTextKind {
    Cardinal,     // N, L, S, O outside the rim
    Elevation,    // 0°, 30°, 60°
    Orientation,  // the note in the top-left corner
    Current,      // the current satellite's name
    Sun,          // "Sol às 14:23:05"
    Magnetic,     // "N magn."
    Satellite,    // another satellite's name
    Hour,         // an hour of the Sun's path, "15h"
    ListTitle,    // "Também visíveis:"
    ListItem,     // a name in that list, or "e mais N"
};

struct SkyText {
    SkyTextKind kind;
    QString text;
    QRectF rect;           // what the text covers, its halo included
    QFont font;
    std::optional<QPointF> leader;  // the dot's edge a moved name is joined to
    QPointF anchor;        // the point it names
};

struct SkyLayout {
    SkyDisc disc;
    double unit = 11;  // the chart's text height, the unit of its sizes
    QFont font;        // at that height
    std::vector<SkyText> texts;  // every text of the chart, in drawing order
    std::vector<QString> unlisted;  // names neither on the chart nor in the list ("e mais N")
};

// The chart's texts for scene drawn into area with font's family; the same
// for a given scene, area and font wherever it is drawn.
SkyLayout LayOutSky(const SkyScene& scene, const QRectF& area, const QFont& font);

// The dot sizes the layout keeps clear, shared with the drawing.
double SatelliteDotRadius(double unit);
double CurrentDotRadius(double unit);
double SunDiscRadius(double unit);

#endif
