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
    // At latitude 0 the skew faults (a tangent of 0 divides): a grid's
    // equator row says so without a throw for each of its points.
    if (out.sky == SkyPlace::Above && lat != 0) {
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
    , m_terms(m_longitudes.size() * FastRows::satelliteTermCount())
{
    for (std::size_t k = 0; k < m_longitudes.size(); ++k)
        FastRows::satelliteTerms(m_longitudes[k], &m_terms[k * FastRows::satelliteTermCount()]);
}

void SatelliteSet::lookFigures(Real lat, Real lon, Real altKm, std::size_t first, std::size_t end,
                               LookFigures* out) const
{
    FastRows::lookFigures(*this, lat, lon, altKm, first, end, out);
}

void SatelliteSet::rowFigures(Real lat, Real lon, Real altKm, const SunTimeDate& date, int biasMinutes,
                              std::size_t first, std::size_t end, RowFigures* out) const
{
    FastRows::rowFigures(*this, lat, lon, altKm, date, biasMinutes, first, end, out);
}

GridColumns::GridColumns(Real satLon, std::vector<Real> longitudes)
    : m_satLon(satLon)
    , m_longitudes(std::move(longitudes))
    , m_terms(m_longitudes.size() * FastRows::columnTermCount())
{
    for (std::size_t j = 0; j < m_longitudes.size(); ++j)
        FastRows::columnTerms(m_satLon, m_longitudes[j], &m_terms[j * FastRows::columnTermCount()]);
}

void GridColumns::lookFigures(Real lat, Real altKm, std::size_t first, std::size_t end, LookFigures* out) const
{
    FastRows::lookFigures(*this, lat, altKm, first, end, out);
}

} // namespace calc
