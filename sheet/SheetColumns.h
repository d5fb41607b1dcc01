// The columns of the two sheets and the mark of a satellite below the
// horizon, named once: the calculation, the tape, the batch and the window
// all read the sheets through these names.
#ifndef PARVOLIN_SHEET_SHEETCOLUMNS_H
#define PARVOLIN_SHEET_SHEETCOLUMNS_H

#include <QLatin1String>
#include <QString>

// The satellite sheet: the name and orbital position come from the table
// file; "Calcular" writes the rest.
namespace SatelliteColumn {
enum : int { Name = 0, Position = 1, Azimuth = 2, Elevation = 3, SunTime = 4, Skew = 5, Mark = 6, Count = 7 };
}

// The city sheet, as the table file holds it: latitude and longitude in
// degrees, altitude in metres.
namespace CityColumn {
enum : int { City = 0, State = 1, Latitude = 2, Longitude = 3, Altitude = 4, Count = 5 };
}

// The mark written into the result columns (Azimuth to Mark) of a satellite
// below the horizon.
inline constexpr QLatin1String kBelowHorizon{"----"};

inline bool IsBelowHorizonMark(const QString& cell)
{
    return cell == kBelowHorizon;
}

#endif
