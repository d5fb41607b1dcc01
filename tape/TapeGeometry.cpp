#include "tape/TapeGeometry.h"

#include <cmath>

namespace tape {

namespace {

using Real = long double;

// Taken in extended precision, like every product they enter.
constexpr Real kCmPerInch = 2.54L;
constexpr Real kTickReach = 0.7L;

// Keeps a value already known to be small enough as an int.
int ToInt(Real v)
{
    return static_cast<int>(v);
}

// Columns of markers far off the tape only need to stay off it.
constexpr Real kFarOff = 1000000.0L;

} // namespace

Real RoundHalfEven(Real v)
{
    const Real below = std::floor(v);
    const Real fraction = v - below; // exact for a long double
    if (fraction > 0.5L)
        return below + 1;
    if (fraction < 0.5L)
        return below;
    return std::fmod(below, 2.0L) == 0 ? below : below + 1;
}

int TapeGeometry::majorTickX(int n) const
{
    return ToInt(RoundHalfEven(static_cast<Real>(n) * A * 5));
}

int TapeGeometry::minorTickX(int i) const
{
    return ToInt(RoundHalfEven(static_cast<Real>(i) * A * 2.5L));
}

int TapeGeometry::azimuthX(double az) const
{
    const Real x = RoundHalfEven((360 - static_cast<Real>(az)) * A);
    if (!(x > -kFarOff))
        return ToInt(-kFarOff);
    if (!(x < kFarOff))
        return ToInt(kFarOff);
    return ToInt(x);
}

int TapeGeometry::markerY(int row)
{
    return 100 + 35 * (row % 8);
}

TapeGeometry ComputeTapeGeometry(double perimeterMm, double resolutionDpi)
{
    if (!std::isfinite(perimeterMm) || perimeterMm <= 0)
        throw TapeSizeError("O perímetro da fita deve ser um número maior que zero.");
    if (!std::isfinite(resolutionDpi) || resolutionDpi <= 0)
        throw TapeSizeError("A resolução da fita deve ser um número maior que zero.");

    TapeGeometry g;
    g.P = perimeterMm;
    g.D = resolutionDpi;
    const double perCm = static_cast<double>(static_cast<Real>(g.D) / kCmPerInch);
    g.M = static_cast<double>(static_cast<Real>(perCm) / 10);

    // Both sides are checked as reals, before they could overflow an int.
    const Real width = RoundHalfEven(static_cast<Real>(g.M) * g.P);
    const Real height = RoundHalfEven(static_cast<Real>(g.M) * 50);
    if (width > kMaxTapeSide)
        throw TapeSizeError("A fita ficaria com mais de 30000 pixels de largura: "
                            "diminua o perímetro ou a resolução.");
    if (height > kMaxTapeSide)
        throw TapeSizeError("A fita ficaria com mais de 30000 pixels de altura: diminua a resolução.");
    if (width * height > kMaxTapePixels)
        throw TapeSizeError("A fita ficaria com mais de 200 milhões de pixels: "
                            "diminua o perímetro ou a resolução.");
    if (width < 1 || height < 1)
        throw TapeSizeError("A fita ficaria com menos de um pixel de largura ou de altura: "
                            "aumente o perímetro ou a resolução.");

    g.W = ToInt(width);
    g.H = ToInt(height);
    g.r = g.H / 2;
    g.R = ToInt(RoundHalfEven(static_cast<Real>(g.r) * kTickReach));
    g.Q = ToInt(RoundHalfEven(static_cast<Real>(g.R) * kTickReach));
    g.E = g.r / 7;
    g.E2 = g.E / 2;
    g.A = static_cast<double>(static_cast<Real>(g.W) / 360);
    g.dpi = ToInt(RoundHalfEven(static_cast<Real>(g.D)));
    return g;
}

} // namespace tape
