// What the page "Apontamento" shows for a site, a satellite and a date: the
// texts of its fields, the sentence under them, and the directions the sky
// chart needs, as one plain function of what the page follows.
#ifndef PARVOLIN_SKY_POINTING_H
#define PARVOLIN_SKY_POINTING_H

#include "calc/magnetic.h"
#include "sheet/NumberText.h"
#include "sheet/SatelliteRow.h"
#include "sheet/SheetCalculation.h"
#include "sky/SkyGeometry.h"

#include <QDate>
#include <QString>
#include <QTimeZone>

#include <optional>

// The magnetic model the page uses, or why there is none.
struct MagneticModelFile {
    std::optional<calc::MagneticModel> model;
    QString fileName;  // "WMM2025.COF"; empty when none was found
    QString problem;   // in Portuguese, for the page; empty with a model
};

// Reads the coefficient file of the folder: the last by name of those called
// WMM*.COF (any case), so that a newer model put beside the old one wins.
MagneticModelFile LoadMagneticModel(const QString& folder);

// The sentence for a date outside the model's years.
QString ModelValidityMessage(const calc::MagneticModel& model);

struct PointingInput {
    // The site (degrees, metres), or the sentence that says why there is
    // none.
    std::optional<Site> site;
    QString siteProblem;
    // The current satellite of the sheet; none chosen when !chosen().
    SatelliteChoice satellite;
    QDate date;
    QTimeZone zone;  // the site's (SiteTimeZone)
    const MagneticModelFile* magnetic = nullptr;
};

struct PointingFields {
    QString satellite, trueAzimuth, declination, magneticAzimuth, elevation, skew, shadowTime;
    QString line;      // what to do, or why there are no numbers
    QString zoneLine;  // "Horas do local: horário de Manaus, UTC−4"
    QString warning;   // a site beyond Brazil (OutsideBrazilWarning); empty otherwise

    // For the chart, when the site is valid.
    std::optional<Site> site;
    std::optional<SkyDirection> satelliteDirection;  // seen at elevation 0 or more
    std::optional<double> declinationDeg;            // east positive
    std::optional<SkyDirection> sunAtShadow;
};

// The fields for the input, numbers with two decimals in the locale's
// notation as the sheet writes them. Never throws: whatever is missing or
// wrong is said in line.
PointingFields ComputePointing(const PointingInput& input, const NumberLocale& locale = CurrentNumberLocale());

#endif
