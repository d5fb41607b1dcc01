// The sheet's figures: the fast double ones where they are sure, the
// extended-precision ones otherwise.
#include "calc/figures.h"

#include "calc/figures_internal.h"

#include "calc/look_angles.h"

#include <cmath>
#include <utility>

namespace calc {

LookFigures ExtendedLookFigures(Real satLon, Real lat, Real lon, Real altKm)
{
    // In the sheet's order: the azimuth, then the elevation, then the skew.
    const Real azimuth = SatelliteAzimuth(satLon, lat, lon, altKm);
    const Real elevation = SatelliteElevation(satLon, lat, lon, altKm);
    LookFigures out;
    if (elevation < 0)
        return out;
    out.sky = elevation > 0 ? SkyPlace::Above : SkyPlace::Horizon;
    out.azimuth = RoundedHundredths(azimuth);
    out.elevation = RoundedHundredths(elevation);
    if (out.sky == SkyPlace::Above) {
        try {
            out.skew = RoundedHundredths(PolarizationSkew(satLon, lat, lon));
            out.hasSkew = true;
        } catch (const ArithmeticError&) {
        }
    }
    return out;
}

RowFigures ExtendedRowFigures(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate& date,
                              int biasMinutes)
{
    RowFigures out;
    out.look = ExtendedLookFigures(satLon, lat, lon, altKm);
    if (out.look.sky == SkyPlace::Above) {
        const Real azimuth = SatelliteAzimuth(satLon, lat, lon, altKm);
        out.hasSunTime = TrySunAzimuthTimeText(azimuth, lon, lat, date, biasMinutes, out.sunTime);
    }
    return out;
}

LookFigures SatelliteLookFigures(Real satLon, Real lat, Real lon, Real altKm)
{
    RowFigures fast;
    if (FastRowFigures(satLon, lat, lon, altKm, nullptr, 0, fast))
        return fast.look;
    return ExtendedLookFigures(satLon, lat, lon, altKm);
}

RowFigures SatelliteRowFigures(Real satLon, Real lat, Real lon, Real altKm, const SunTimeDate& date,
                               int biasMinutes)
{
    RowFigures fast;
    if (FastRowFigures(satLon, lat, lon, altKm, &date, biasMinutes, fast))
        return fast;
    // The whole row again, as the reference has it: one undecided figure
    // is rare, and the row's figures then come from one path.
    return ExtendedRowFigures(satLon, lat, lon, altKm, date, biasMinutes);
}

SatelliteSet::SatelliteSet(std::vector<Real> longitudes)
    : m_longitudes(std::move(longitudes))
{
}

void SatelliteSet::lookFigures(Real lat, Real lon, Real altKm, std::size_t first, std::size_t end,
                               LookFigures* out) const
{
    for (std::size_t k = first; k < end; ++k)
        *out++ = SatelliteLookFigures(m_longitudes[k], lat, lon, altKm);
}

void SatelliteSet::rowFigures(Real lat, Real lon, Real altKm, const SunTimeDate& date, int biasMinutes,
                              std::size_t first, std::size_t end, RowFigures* out) const
{
    for (std::size_t k = first; k < end; ++k)
        *out++ = SatelliteRowFigures(m_longitudes[k], lat, lon, altKm, date, biasMinutes);
}

GridColumns::GridColumns(Real satLon, std::vector<Real> longitudes)
    : m_satLon(satLon)
    , m_longitudes(std::move(longitudes))
{
}

void GridColumns::lookFigures(Real lat, Real altKm, std::size_t first, std::size_t end, LookFigures* out) const
{
    for (std::size_t j = first; j < end; ++j)
        *out++ = SatelliteLookFigures(m_satLon, lat, m_longitudes[j], altKm);
}

} // namespace calc
