// The angles an installer sets by hand, for the page "Apontamento", the job
// sheet and "parvolin apontar" alike: the LNB's turn as an instruction, an
// offset reflector's face, an obstacle against the beam, a motorised
// mount's angles, a second satellite's LNB, and the moments the Sun stands
// on the satellite's line. Typed values in, numbers and texts out; Qt Core
// only, no window.
#ifndef PARVOLIN_SKY_FIELDAIDS_H
#define PARVOLIN_SKY_FIELDAIDS_H

#include "calc/dish_setup.h"
#include "calc/motor.h"
#include "calc/second_satellite.h"
#include "calc/sun_alignment.h"
#include "sheet/Entry.h"
#include "sheet/NumberText.h"
#include "sheet/SatelliteRow.h"
#include "sheet/SheetCalculation.h"
#include "sky/SkyGeometry.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <optional>
#include <vector>

// Where the typed figures must lie: an offset reflector's angle (0 for a
// prime-focus dish; past 60 degrees no dish is made), an obstacle's
// distance and height, a dish's focal length.
constexpr EntryRange kOffsetRangeDeg{0, 60, "°"};
constexpr EntryRange kObstacleDistanceRangeM{0.1, 10000, "m"};
constexpr EntryRange kObstacleHeightRangeM{0, 1000, "m"};
constexpr EntryRange kFocalLengthRangeMm{50, 10000, "mm"};

// An optional figure as an edit gives it: an empty text is no value and no
// problem (the section is not used); otherwise FigureEntry's, with 0
// accepted where the range starts at 0.
Entry<double> OptionalFigureEntry(const QString& text, const QString& what, const EntryRange& range,
                                  const NumberLocale& locale = CurrentNumberLocale());
inline bool Given(const Entry<double>& e) { return e.value || !e.problem.isEmpty(); }

struct FieldAidsInput {
    std::optional<Site> site;  // a site the pointing accepts (SiteProblem empty), or none
    SatelliteChoice satellite;
    QDate date;
    QTimeZone zone;  // the site's
    Entry<double> diameterM, frequencyGHz;  // the outage section's dish
    Entry<double> offsetDeg, obstacleDistanceM, obstacleHeightM, focalMm;  // Given() or not
    SatelliteChoice second;  // not chosen() when no second satellite is asked for
};

struct SunMoment {
    QTime time;  // in the site's clock
    calc::SunAlignmentKind kind;
    double sunElevationDeg;
    calc::ShadowUse use;
};

struct FieldAids {
    bool pointed = false;  // a site and a satellite above the horizon: the sections below apply
    double elevationDeg = 0, azimuthDeg = 0;  // the sheet's (refracted) elevation, true azimuth

    // The skew as the page shows it ("-35,93°", "±90,00°" on the equator)
    // and the instruction beside it.
    std::optional<calc::LnbTurn> lnbTurn;
    double skewDeg = 0;  // signed, clockwise positive; 90 on the equator
    QString skew, skewInstruction;

    // "Inclinação do refletor", when an offset was typed.
    std::optional<double> reflectorInclinationDeg;
    QString reflectorInclination, reflectorLine;  // the value; what it means, or why there is none

    // The obstacle, when both its figures were typed.
    std::optional<calc::ObstacleClearance> obstacle;
    double obstacleDistanceM = 0, obstacleHeightM = 0;
    QString obstacleVerdict, obstacleLine;
    std::optional<SkyDirection> obstacleDirection;  // its top, on the satellite's azimuth

    // The motorised mount.
    std::optional<calc::MotorAngles> motor;
    QString motorAngle, motorDeclination, polarAxis;

    // The second satellite.
    QString secondName;
    std::optional<calc::SatelliteSeparation> separation;
    std::optional<double> feedOffsetMm;
    QString separationText, feedText, secondLine;

    // "Alinhamento pelo Sol" for the date, and the nearest dates with a
    // usable moment when the date has none.
    std::vector<SunMoment> sunMoments;
    std::optional<QDate> usableBefore, usableAfter;
    QStringList sunLines;
};

FieldAids ComputeFieldAids(const FieldAidsInput& input, const NumberLocale& locale = CurrentNumberLocale());

// The sections as lines of text, each led by its name, those not set left
// out: the job sheet's and the command line's.
QStringList FieldAidsLines(const FieldAids& aids);

// The same, short, for the job sheet's few lines under its sky chart.
QStringList FieldAidsSheetLines(const FieldAids& aids, const NumberLocale& locale = CurrentNumberLocale());

// The moment of the date (in the site's clock) a printed tape gives for
// setting it by the pole's shadow: the first usable one with the shadow
// pointing to the satellite, else the first usable one with the Sun on its
// side; none when the date has no usable moment.
std::optional<SunMoment> TapeShadowMoment(const QDate& date, const QTimeZone& zone, double azimuthDeg, double lat,
                                          double lon);

// The kind of moment the sheet's "Hora Az." stands for at a site: the Sun on
// the azimuth or opposite it, and the sentence for its tooltip; empty for a
// time that is no moment of that date.
QString SunMomentTip(double azimuthDeg, double lat, double lon, const QDate& date, const QTime& local,
                     const QTimeZone& zone);

#endif
