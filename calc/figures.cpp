// The sheet's figures: the fast double ones where they are sure, the
// extended-precision ones otherwise.
#include "calc/figures.h"

#include "calc/figures_internal.h"

#include "calc/look_angles.h"

#include <cmath>

namespace calc {

long long RoundedHundredths(Real value)
{
    const Real v = std::fabs(value);
    // 100 v as an exact pair hi + lo of extended values: 100 v = 64 v + 32 v
    // + 4 v, each product exact, summed with Knuth's two-sum (round to
    // nearest), so that the half is judged on the exact value, not on the
    // rounded product.
    const auto twoSum = [](Real a, Real b, Real& error) {
        const Real sum = a + b;
        const Real bb = sum - a;
        error = (a - (sum - bb)) + (b - bb);
        return sum;
    };
    Real e1 = 0, e2 = 0;
    const Real hi = twoSum(twoSum(v * 64, v * 32, e1), v * 4, e2);
    const Real lo = e1 + e2; // exact: a few units of v's last place
    // floor(hi + lo): lo is below half a unit of hi's last place, so it only
    // matters when hi is a whole number.
    Real floored = WholeFloor(hi);
    if (floored == hi && lo < 0)
        floored -= 1;
    // The distance from the half, exact on hi's grid; lo decides a tie.
    const Real t = (hi - floored) - 0.5L;
    // A whole number below 2^53 goes through double exactly, and double to
    // an integer is a plain SSE truncation; llrint is a library call.
    long long h = floored < 0x1p53L ? static_cast<long long>(static_cast<double>(floored)) : std::llrint(floored);
    if (t > 0 || (t == 0 && lo >= 0))
        ++h;
    return std::signbit(value) ? -h : h;
}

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

} // namespace calc
