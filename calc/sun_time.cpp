// The Sun's azimuth time: the Sun's position from low-precision orbital
// elements, then the hour angle at which it stands in a vertical plane.
#include "calc/sun_time.h"

#include "calc/arithmetic.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace calc {

namespace {

constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerDay = 1440;
constexpr int kSecondsPerDay = 86400;
// The Earth's turn in an hour of time, degrees.
constexpr int kDegreesPerHour = 15;

// Shifts the calendar count of the day number so that day 0 is 31 December
// 1999 and 0 h UT on 1 January 2000 is day 1.
constexpr int kDayNumberOffset = 730530;

// Low-precision orbital elements of the Sun, linear in the day number d, as
// in Paul Schlyter's "How to compute planetary positions": the value at d = 0
// and the change per day, in degrees except for the eccentricity.
constexpr Real kPerihelionArg0 = 282.9404L;      // argument of perihelion
constexpr Real kPerihelionArgRate = 4.70935e-5L;
constexpr Real kEccentricity0 = 0.016709L;       // eccentricity
constexpr Real kEccentricityRate = 1.151e-9L;    // subtracted
constexpr Real kMeanAnomaly0 = 356.047L;         // mean anomaly
constexpr Real kMeanAnomalyRate = 0.9856002585L;
constexpr Real kObliquity0 = 23.4393L;           // obliquity of the ecliptic
constexpr Real kObliquityRate = 3.563e-7L;       // subtracted
// 180 / pi as written with those formulas, to double precision: not the
// extended-precision quotient of ToDegrees.
constexpr Real kDegreesPerRadian = 57.29577951308232L;

// Compass azimuths bounding the quadrants, degrees.
constexpr int kNorth = 0;
constexpr int kEast = 90;
constexpr int kSouth = 180;
constexpr int kWest = 270;

// The first pass of the clock text looks at this hour UT of the day.
constexpr int kFirstEstimateHourUt = 12;
// The clock text is shown from 06:00:00 through 18:59:59 only.
constexpr int kFirstHourShown = 6;
constexpr int kLastHourShown = 18;

std::string TwoDigits(int n)
{
    return n >= 10 ? std::to_string(n) : "0" + std::to_string(n);
}

// The Sun's right ascension and declination, and Greenwich's sidereal angle
// at 0 h, degrees (the last unreduced), at day number d: the classic
// low-precision formulas, with the elements of the apparent orbit linear in
// the day number.
struct SunEquatorial {
    Real ra, decl, g0;
};

SunEquatorial SunAt(Real d)
{
    const Real w = kPerihelionArg0 + kPerihelionArgRate * d;
    const Real e = kEccentricity0 - kEccentricityRate * d;
    const Real m = kMeanAnomaly0 + kMeanAnomalyRate * d; // unreduced
    const Real oblecl = kObliquity0 - kObliquityRate * d;
    const Real meanLon = NormalizeDegrees(w + NormalizeDegrees(m));
    // One step of Kepler's equation is enough at this eccentricity.
    const Real ecc = NormalizeDegrees(m + kDegreesPerRadian * e * SinDeg(m) * (1 + e * CosDeg(m)));
    const Real xv = CosDeg(ecc) - e;
    const Real yv = Sqrt(1 - e * e) * SinDeg(ecc);
    const Real r = Sqrt(xv * xv + yv * yv);
    const Real v = Atan2Deg(yv, xv);
    const Real trueLon = NormalizeDegrees(v + w);
    const Real x = r * CosDeg(trueLon);
    const Real y = r * SinDeg(trueLon) * CosDeg(oblecl);
    const Real z = r * SinDeg(trueLon) * SinDeg(oblecl);
    return {NormalizeDegrees(Atan2Deg(y, x)), Atan2Deg(z, Sqrt(x * x + y * y)), meanLon + kDegreesPerHalfTurn};
}

} // namespace

double DayNumber(int day, int month, int year, int hour, int minute, int second)
{
    // Days from 0 h UT on 31 December 1999, the count those solar elements
    // are written for: a Gregorian day count with truncated quotients and no
    // century correction, hence valid from 1 March 1900 to 28 February 2100.
    const Real a = RealDiv(static_cast<Real>(month) + 9, 12);
    const Real b = RealDiv(7 * (static_cast<Real>(year) + a), 4);
    const Real c = RealDiv(275 * static_cast<Real>(month), 9);
    const double n = static_cast<double>(367 * static_cast<Real>(year) - b + c + day - kDayNumberOffset);
    return static_cast<double>(static_cast<Real>(n) + static_cast<Real>(hour) / kHoursPerDay
                               + static_cast<Real>(minute) / kMinutesPerDay
                               + static_cast<Real>(second) / kSecondsPerDay);
}

namespace {

// SunAzimuthHour once the Sun of its day number is known.
Real azimuthHourOf(const SunEquatorial& sun, Real azimuth, Real lon, Real lat)
{
    const Real ra = sun.ra;
    const Real decl = sun.decl;
    const Real g0 = sun.g0;

    // South of the equator the northern half of the sky is turned into the
    // quadrants from 90 to 270, where the solution picked below is the
    // higher one. Latitude 0 counts as north.
    const Real az = lat < 0 ? NormalizeDegrees(kDegreesPerHalfTurn - (kDegreesPerTurn - azimuth)) : azimuth;

    const Real sinPhi = SinDeg(lat);
    const Real cosPhi = CosDeg(lat);
    // Whether the Sun stands at or above the horizon at hour angle h
    // (degrees): sin h = sin phi sin decl + cos phi cos decl cos H.
    const Real sinDecl = SinDeg(decl);
    const Real cosDecl = CosDeg(decl);
    auto inDaylight = [&](Real h) { return sinPhi * sinDecl + cosPhi * cosDecl * CosDeg(h) >= 0; };

    Real h;
    if (az == kSouth) {
        // The meridian: the transit, H = 0. When the Sun is down then, the
        // line's other crossing is the lower transit, H = 180.
        if (inDaylight(0))
            return Finite((ra + kDegreesPerTurn - g0 - lon) / kDegreesPerHour);
        h = kDegreesPerHalfTurn;
        if (!inDaylight(h))
            Fail("no daylight crossing");
    } else {
        // Hour angle solving tan A = sin H / (sin phi cos H - cos phi tan decl);
        // psi and s in radians.
        const Real tanA = TanDeg(az);
        const Real psi = std::atan(Finite(tanA * sinPhi));
        const Real bigX = Div(TanDeg(decl) * cosPhi, Sqrt(Div(1, tanA * tanA) + sinPhi * sinPhi));
        // arcsin X; |X| > 1 means the Sun never stands in that plane today.
        const Real s = std::atan2(bigX, Sqrt(1 - bigX * bigX));

        // The quadrant picks, of the day's two solutions, the one whose
        // H - psi lies within 90 degrees of the meridian the azimuth faces.
        if (kNorth < az && az < kEast)
            h = ToDegrees(psi + s) + kDegreesPerHalfTurn;
        else if (kEast <= az && az < kSouth)
            h = ToDegrees(psi + s);
        else if (kSouth < az && az <= kWest)
            h = ToDegrees(psi - s);
        else if (kWest < az && az < kDegreesPerTurn)
            h = ToDegrees(psi - s) + kDegreesPerHalfTurn;
        else
            Fail("azimuth in no quadrant");

        // A crossing with the Sun below the horizon casts no shadow: take the
        // day's other solution, in the same vertical plane.
        if (!inDaylight(h)) {
            h = 2 * ToDegrees(psi) + kDegreesPerHalfTurn - h;
            if (!inDaylight(h))
                Fail("no daylight crossing");
        }
    }

    const Real lst = (h + ra) / kDegreesPerHour; // local sidereal time, hours
    return NormalizeDegrees(kDegreesPerHour * lst - g0 - lon) / kDegreesPerHour;
}

// The clock text from the first pass's hour u1, as the date's overload
// makes it.
std::string timeTextFrom(Real u1Hour, Real az, Real lon, Real lat, int day, int month, int year, int biasMinutes)
{
    const double u1 = static_cast<double>(u1Hour);
    const int h1 = Floor(u1);
    const int m1 = Floor((u1 - static_cast<Real>(h1)) * kMinutesPerHour);
    const int s1 = Floor(((u1 - static_cast<Real>(h1)) * kMinutesPerHour - m1) * kSecondsPerMinute);
    const double d2 = DayNumber(day, month, year, h1, m1, s1);
    const double u2 = static_cast<double>(SunAzimuthHour(d2, az, lon, lat));

    // Local clock time, brought into [0, 24) both ways: a time past
    // midnight is the next morning's.
    double t = static_cast<double>(u2 - static_cast<Real>(biasMinutes) / kMinutesPerHour);
    t = static_cast<double>(t - kHoursPerDay * static_cast<Real>(Floor(static_cast<Real>(t) / kHoursPerDay)));
    if (t >= kHoursPerDay) // t just below 0 can round up to 24
        t = static_cast<double>(t - kHoursPerDay);

    // Minutes and seconds are exact: a double times 60 fits in the extended
    // mantissa, so 59.999... never rounds up to 60.
    const int hour = Floor(t);
    const int minute = Floor((t - static_cast<Real>(hour)) * kMinutesPerHour);
    const int second = Floor(((t - static_cast<Real>(hour)) * kMinutesPerHour - minute) * kSecondsPerMinute);
    if (hour < kFirstHourShown || hour > kLastHourShown)
        return std::string();
    return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

} // namespace

Real SunAzimuthHour(Real dayNumber, Real azimuth, Real lon, Real lat)
{
    const Real d = Finite(dayNumber);
    Finite(azimuth);
    Finite(lon);
    Finite(lat);
    return azimuthHourOf(SunAt(d), azimuth, lon, lat);
}

int TimeZoneBiasMinutes()
{
    // The offset in force now, daylight saving time included, so that the
    // time shown is the one on the wall clock. tzset first: localtime_r
    // need not notice a change of TZ by itself.
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(-local.tm_gmtoff / kSecondsPerMinute);
}

std::string SunAzimuthTimeText(Real az, Real lon, Real lat)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return SunAzimuthTimeText(az, lon, lat, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                              TimeZoneBiasMinutes());
}

std::string SunAzimuthTimeText(Real az, Real lon, Real lat, int day, int month, int year,
                               int biasMinutes)
{
    // A first estimate at noon UT, then the same at the estimated time, so
    // that the Sun's position belongs to the moment found.
    const double d1 = DayNumber(day, month, year, kFirstEstimateHourUt, 0, 0);
    return timeTextFrom(SunAzimuthHour(d1, az, lon, lat), az, lon, lat, day, month, year, biasMinutes);
}

SunTimeDate::SunTimeDate(int day, int month, int year)
    : m_day(day), m_month(month), m_year(year), m_noon(DayNumber(day, month, year, kFirstEstimateHourUt, 0, 0))
{
    // A failure belongs to the call that would have met it, after the
    // checks of its own arguments.
    try {
        const SunEquatorial sun = SunAt(Finite(m_noon));
        m_ra = sun.ra;
        m_decl = sun.decl;
        m_g0 = sun.g0;
    } catch (...) {
        m_error = std::current_exception();
    }
}

std::string SunAzimuthTimeText(Real az, Real lon, Real lat, const SunTimeDate& date, int biasMinutes)
{
    // SunAzimuthHour's checks in its order, then its Sun of the date.
    Finite(date.m_noon);
    Finite(az);
    Finite(lon);
    Finite(lat);
    if (date.m_error)
        std::rethrow_exception(date.m_error);
    const Real u1 = azimuthHourOf(SunEquatorial{date.m_ra, date.m_decl, date.m_g0}, az, lon, lat);
    return timeTextFrom(u1, az, lon, lat, date.m_day, date.m_month, date.m_year, biasMinutes);
}

SunPlace SunPosition(Real dayNumber, Real lat, Real lon)
{
    const Real d = Finite(dayNumber);
    Finite(lat);
    Finite(lon);
    const SunEquatorial sun = SunAt(d);
    // Local hour angle: Greenwich's sidereal angle advanced by the hour of
    // the day (the day number's fraction, UT) and the site's longitude.
    const Real ut = (d - static_cast<Real>(Floor(d))) * kHoursPerDay;
    const Real h = NormalizeDegrees(sun.g0 + kDegreesPerHour * ut + lon - sun.ra);
    const Real sinPhi = SinDeg(lat);
    const Real cosPhi = CosDeg(lat);
    const Real sinEl = sinPhi * SinDeg(sun.decl) + cosPhi * CosDeg(sun.decl) * CosDeg(h);
    const Real elevation = Atan2Deg(sinEl, Sqrt(1 - std::min<Real>(sinEl * sinEl, 1)));
    // Azimuth from the south, turned to count from the north.
    const Real fromSouth = Atan2Deg(SinDeg(h), CosDeg(h) * sinPhi - TanDeg(sun.decl) * cosPhi);
    return {NormalizeDegrees(fromSouth + kDegreesPerHalfTurn), elevation};
}

} // namespace calc
