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
#include <QStringList>
#include <QTimeZone>

#include <optional>

// The magnetic model the page uses, or why there is none.
struct MagneticModelFile {
    std::optional<calc::MagneticModel> model;
    QString fileName;  // "WMM2025.COF"; empty when none was found
    QString problem;   // in Portuguese, for the page; empty with a model
};

// The folders the model file is looked for in, in order: the tables'
// folder (a model put beside the user's own tables wins), then the tables'
// own search (TableFolderCandidates: beside the program,
// $XDG_DATA_HOME/parvolin, the installed share/parvolin). Repeats dropped.
QStringList MagneticModelCandidates(const QString& tableFolder);

// Reads the coefficient file of the first folder that has one: the last by
// name of those called WMM*.COF (any case), so that a newer model put
// beside the old one wins. A damaged file is said, not passed over for one
// further down the list. At most kMaxCoefficientFileBytes + 1 bytes are
// read, whatever the file's size.
MagneticModelFile LoadMagneticModel(const QStringList& folders);
inline MagneticModelFile LoadMagneticModel(const QString& folder)
{
    return LoadMagneticModel(QStringList{folder});
}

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
// wrong is said in line, a model that has no answer too (the magnetic
// fields then stay empty and the others stand).
PointingFields ComputePointing(const PointingInput& input, const NumberLocale& locale = CurrentNumberLocale());

#endif
