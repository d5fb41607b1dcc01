// The job the job model's and the records' tests share: Manaus, and a
// satellite sheet of two rows in the decimal-comma notation.
#ifndef PARVOLIN_TESTS_MANAUSJOB_H
#define PARVOLIN_TESTS_MANAUSJOB_H

#include "sheet/CitySite.h"
#include "sheet/Sheet.h"
#include "sheet/SheetColumns.h"

inline Sheet TwoSatellites()
{
    Sheet s = Sheet::withTitles({"Satelite", "Posição", "Azimute", "Elevação", "Hora Az.", "Polarização", ""}, 3);
    s.setCell(SatelliteColumn::Name, 1, QStringLiteral("Star One C2"));
    s.setCell(SatelliteColumn::Position, 1, QStringLiteral("-70,0"));
    s.setCell(SatelliteColumn::Name, 2, QStringLiteral("Amazonas Nexus"));
    s.setCell(SatelliteColumn::Position, 2, QStringLiteral("-61,0"));
    return s;
}

inline CitySite Manaus()
{
    CitySite c;
    c.row = 7;
    c.city = QStringLiteral("Manaus");
    c.state = QStringLiteral("AM");
    c.lat = -3.119L;
    c.lon = -60.0217L;
    c.altMetres = 92;
    return c;
}

#endif
