// The look-angle cells of the satellite tables and the grid.
#include "batch/BatchExport.h"

#include "calc.h"

namespace {

const QString BelowHorizon = QStringLiteral("----");

} // namespace

QStringList LookAngleCells(long double satLon, long double lat, long double lon, long double altKm,
                           const NumberLocale& locale)
{
    const long double az = calc::SatelliteAzimuth(satLon, lat, lon, altKm);
    const long double el = calc::SatelliteElevation(satLon, lat, lon, altKm);
    if (el < 0)
        return {BelowHorizon, BelowHorizon, BelowHorizon};
    QString skew;
    if (el > 0) {
        // As in the calculate command, a skew that cannot be computed (on
        // the equator) is no reason to stop; the cell stays empty.
        try {
            skew = FormatFixed2(calc::PolarizationSkew(satLon, lat, lon), locale);
        } catch (const std::exception&) {
        }
    }
    return {FormatFixed2(az, locale), FormatFixed2(el, locale), skew};
}
