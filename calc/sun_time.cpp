// The Sun's azimuth time: the Sun's position from low-precision orbital
// elements, then the hour angle at which it stands in a vertical plane.
#include "calc/sun_time.h"

#include "calc/arithmetic.h"
#include "calc/sun_time_internal.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <cmath>

namespace calc {

namespace {

constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerDay = 1440;
constexpr int kSecondsPerDay = kSecondsPerSunDay;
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

// The clock's fields are two digits each; anything else is written as
// TwoDigits has it.
void appendTwoDigits(std::string& out, int n)
{
    if (n >= 0 && n < 100) {
        out += static_cast<char>('0' + n / 10);
        out += static_cast<char>('0' + n % 10);
    } else {
        out += TwoDigits(n);
    }
}

} // namespace

// The classic low-precision formulas, with the elements of the apparent
// orbit linear in the day number.
SunEquatorial SunAt(Real d)
{
    const Real w = kPerihelionArg0 + kPerihelionArgRate * d;
    const Real e = kEccentricity0 - kEccentricityRate * d;
    const Real m = kMeanAnomaly0 + kMeanAnomalyRate * d; // unreduced
    const Real oblecl = kObliquity0 - kObliquityRate * d;
    const Real meanLon = ReduceDegrees(w + ReduceDegrees(m));
    // One step of Kepler's equation is enough at this eccentricity.
    const SinCos mt = SinCosDeg(m);
    const Real ecc = ReduceDegrees(m + kDegreesPerRadian * e * mt.sin * (1 + e * mt.cos));
    const SinCos et = SinCosDeg(ecc);
    const Real xv = et.cos - e;
    const Real yv = Sqrt(1 - e * e) * et.sin;
    const Real r = Sqrt(xv * xv + yv * yv);
    const Real v = Atan2Deg(yv, xv);
    const Real trueLon = ReduceDegrees(v + w);
    const SinCos lt = SinCosDeg(trueLon);
    const Real x = r * lt.cos;
    const SinCos ot = SinCosDeg(oblecl);
    const Real y = r * lt.sin * ot.cos;
    const Real z = r * lt.sin * ot.sin;
    const Real decl = Atan2Deg(z, Sqrt(x * x + y * y));
    const SinCos dt = SinCosDeg(decl);
    // The declination is within 90 degrees: its tangent is finite.
    return {ReduceDegrees(Atan2Deg(y, x)), decl, meanLon + kDegreesPerHalfTurn, dt.sin, dt.cos, TanDeg(decl)};
}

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

// Which of the day's two solutions an azimuth takes (see hourOf); the
// meridian has a case of its own.
enum class Quadrant { Meridian, NorthEast, SouthEast, SouthWest, NorthWest, None };

// What SunAzimuthHour needs of the azimuth and the site, whatever the day:
// both passes of a clock text share it.
struct AzimuthPlane {
    Real sinPhi, cosPhi;
    Quadrant quadrant;
    Real psi;      // radians: atan(tan A sin phi)
    Real divisor;  // of X below: sqrt(1 / tan^2 A + sin^2 phi)
};

AzimuthPlane planeOf(Real azimuth, Real lat)
{
    // South of the equator the northern half of the sky is turned into the
    // quadrants from 90 to 270, where the solution picked below is the
    // higher one. Latitude 0 counts as north.
    const Real az = lat < 0 ? ReduceDegrees(kDegreesPerHalfTurn - (kDegreesPerTurn - azimuth)) : azimuth;

    const LatitudeTrig phi = TrigOfLatitude(lat);
    AzimuthPlane plane{phi.sin, phi.cos, Quadrant::Meridian, 0, 0};
    if (az == kSouth)
        return plane;
    const Real tanA = TanDeg(az);
    plane.psi = std::atan(Finite(tanA * plane.sinPhi));
    plane.divisor = Sqrt(Div(1, tanA * tanA) + plane.sinPhi * plane.sinPhi);
    if (kNorth < az && az < kEast)
        plane.quadrant = Quadrant::NorthEast;
    else if (kEast <= az && az < kSouth)
        plane.quadrant = Quadrant::SouthEast;
    else if (kSouth < az && az <= kWest)
        plane.quadrant = Quadrant::SouthWest;
    else if (kWest < az && az < kDegreesPerTurn)
        plane.quadrant = Quadrant::NorthWest;
    else
        plane.quadrant = Quadrant::None;
    return plane;
}

// The faults of the hour that hang on the day's Sun, which many azimuths
// and sites meet every day: returned rather than thrown, so that a batch of
// texts does not pay for an exception for each of them. The callers that
// throw turn them into the ArithmeticError they stand for.
enum class NoHour { None, NegativeRoot, NoDaylight, NoQuadrant };

void failOn(NoHour fault)
{
    switch (fault) {
    case NoHour::None:
        return;
    case NoHour::NegativeRoot:
        Fail("square root of a negative number");
    case NoHour::NoDaylight:
        Fail("no daylight crossing");
    case NoHour::NoQuadrant:
        Fail("azimuth in no quadrant");
    }
}

struct Hour {
    Real hour;
    NoHour fault;
};

// SunAzimuthHour once the Sun of its day number and the plane are known.
Hour hourOf(const AzimuthPlane& plane, const SunEquatorial& sun, Real lon)
{
    // Whether the Sun stands at or above the horizon at hour angle h
    // (degrees): sin h = sin phi sin decl + cos phi cos decl cos H.
    auto inDaylight = [&](Real h) {
        return plane.sinPhi * sun.sinDecl + plane.cosPhi * sun.cosDecl * CosDeg(h) >= 0;
    };

    Real h;
    if (plane.quadrant == Quadrant::Meridian) {
        // The meridian: the transit, H = 0. When the Sun is down then, the
        // line's other crossing is the lower transit, H = 180.
        if (inDaylight(0))
            return {Finite((sun.ra + kDegreesPerTurn - sun.g0 - lon) / kDegreesPerHour), NoHour::None};
        h = kDegreesPerHalfTurn;
        if (!inDaylight(h))
            return {0, NoHour::NoDaylight};
    } else {
        // Hour angle solving tan A = sin H / (sin phi cos H - cos phi tan decl);
        // psi and s in radians.
        const Real psi = plane.psi;
        const Real bigX = Div(sun.tanDecl * plane.cosPhi, plane.divisor);
        // arcsin X; |X| > 1 means the Sun never stands in that plane today.
        const Real cosS = Finite(1 - bigX * bigX);
        if (cosS < 0)
            return {0, NoHour::NegativeRoot};
        const Real s = std::atan2(bigX, std::sqrt(cosS));

        // The quadrant picks, of the day's two solutions, the one whose
        // H - psi lies within 90 degrees of the meridian the azimuth faces.
        switch (plane.quadrant) {
        case Quadrant::NorthEast:
            h = Degrees(psi + s) + kDegreesPerHalfTurn;
            break;
        case Quadrant::SouthEast:
            h = Degrees(psi + s);
            break;
        case Quadrant::SouthWest:
            h = Degrees(psi - s);
            break;
        case Quadrant::NorthWest:
            h = Degrees(psi - s) + kDegreesPerHalfTurn;
            break;
        default:
            return {0, NoHour::NoQuadrant};
        }

        // A crossing with the Sun below the horizon casts no shadow: take the
        // day's other solution, in the same vertical plane.
        if (!inDaylight(h)) {
            h = 2 * Degrees(psi) + kDegreesPerHalfTurn - h;
            if (!inDaylight(h))
                return {0, NoHour::NoDaylight};
        }
    }

    const Real lst = (h + sun.ra) / kDegreesPerHour; // local sidereal time, hours
    return {ReduceDegrees(kDegreesPerHour * lst - sun.g0 - lon) / kDegreesPerHour, NoHour::None};
}

// The clock text from the first pass's hour u1, appended to text: the
// second pass looks at the Sun of the whole second u1 falls in,
// sunOfSecond(h1, m1, s1), from the same plane. Either pass's fault is
// returned instead, with no text.
template <class SunOfSecond>
NoHour timeTextFrom(const Hour& first, const AzimuthPlane& plane, Real lon, int biasMinutes,
                    const SunOfSecond& sunOfSecond, std::string& text)
{
    if (first.fault != NoHour::None)
        return first.fault;
    const double u1 = static_cast<double>(first.hour);
    const int h1 = FloorInt(u1);
    const int m1 = FloorInt((u1 - static_cast<Real>(h1)) * kMinutesPerHour);
    const int s1 = FloorInt(((u1 - static_cast<Real>(h1)) * kMinutesPerHour - m1) * kSecondsPerMinute);
    const Hour second = hourOf(plane, sunOfSecond(h1, m1, s1), lon);
    if (second.fault != NoHour::None)
        return second.fault;
    const double u2 = static_cast<double>(second.hour);

    // Local clock time, brought into [0, 24) both ways: a time past
    // midnight is the next morning's.
    double t = static_cast<double>(u2 - static_cast<Real>(biasMinutes) / kMinutesPerHour);
    t = static_cast<double>(t - kHoursPerDay * static_cast<Real>(FloorInt(static_cast<Real>(t) / kHoursPerDay)));
    if (t >= kHoursPerDay) // t just below 0 can round up to 24
        t = static_cast<double>(t - kHoursPerDay);

    // Minutes and seconds are exact: a double times 60 fits in the extended
    // mantissa, so 59.999... never rounds up to 60.
    const int hour = FloorInt(t);
    const int minute = FloorInt((t - static_cast<Real>(hour)) * kMinutesPerHour);
    const int sec = FloorInt(((t - static_cast<Real>(hour)) * kMinutesPerHour - minute) * kSecondsPerMinute);
    if (hour < kFirstHourShown || hour > kLastHourShown)
        return NoHour::None;
    appendTwoDigits(text, hour);
    text += ':';
    appendTwoDigits(text, minute);
    text += ':';
    appendTwoDigits(text, sec);
    return NoHour::None;
}

// The Sun of the second pass as SunAzimuthHour finds it for the day number
// of that second.
SunEquatorial sunOfDayNumber(double d2)
{
    return SunAt(Finite(d2));
}

} // namespace

Real SunAzimuthHour(Real dayNumber, Real azimuth, Real lon, Real lat)
{
    const Real d = Finite(dayNumber);
    Finite(azimuth);
    Finite(lon);
    Finite(lat);
    const SunEquatorial sun = SunAt(d);
    const Hour hour = hourOf(planeOf(azimuth, lat), sun, lon);
    failOn(hour.fault);
    return hour.hour;
}

std::string SunAzimuthTimeText(Real az, Real lon, Real lat, int day, int month, int year,
                               int biasMinutes)
{
    // A first estimate at noon UT, then the same at the estimated time, so
    // that the Sun's position belongs to the moment found.
    const double d1 = DayNumber(day, month, year, kFirstEstimateHourUt, 0, 0);
    const Real d = Finite(d1);
    Finite(az);
    Finite(lon);
    Finite(lat);
    const SunEquatorial sun = SunAt(d);
    const AzimuthPlane plane = planeOf(az, lat);
    std::string text;
    const auto sunOfSecond = [&](int h1, int m1, int s1) {
        return sunOfDayNumber(DayNumber(day, month, year, h1, m1, s1));
    };
    failOn(timeTextFrom(hourOf(plane, sun, lon), plane, lon, biasMinutes, sunOfSecond, text));
    return text;
}

// The Sun of each whole second of a date, filled as the second passes ask
// for it: they look at no more than 86,400 day numbers a date, and a batch
// asks for each of them many times over, from several threads. An entry is
// claimed by one thread, which computes it and then publishes it; a thread
// that finds it claimed computes the same Sun for itself rather than wait.
// Value is the Sun as the extended path keeps it, or as the fast figures
// read it (in double, a table less than half the size).
template <class Value>
class SecondSuns {
public:
    SecondSuns() = default;
    SecondSuns(const SecondSuns&) = delete;
    SecondSuns& operator=(const SecondSuns&) = delete;
    ~SecondSuns() { delete[] m_entries.load(std::memory_order_acquire); }

    template <class Compute>
    Value get(int second, const Compute& compute)
    {
        Entry& entry = entries()[second];
        unsigned char state = entry.state.load(std::memory_order_acquire);
        if (state == kReady)
            return entry.sun;
        if (state == kBusy || !entry.state.compare_exchange_strong(state, kBusy, std::memory_order_relaxed))
            return compute();
        try {
            entry.sun = compute();
        } catch (...) {
            entry.state.store(kEmpty, std::memory_order_relaxed);
            throw;
        }
        entry.state.store(kReady, std::memory_order_release);
        return entry.sun;
    }

private:
    static constexpr unsigned char kEmpty = 0, kBusy = 1, kReady = 2;
    struct Entry {
        std::atomic<unsigned char> state{kEmpty};
        Value sun;
    };

    // The table (about 10 MB, 4 MB in double) is made on the first second
    // pass only.
    Entry* entries()
    {
        Entry* table = m_entries.load(std::memory_order_acquire);
        if (table)
            return table;
        Entry* fresh = new Entry[kSecondsPerDay];
        if (m_entries.compare_exchange_strong(table, fresh, std::memory_order_acq_rel))
            return fresh;
        delete[] fresh;
        return table;
    }

    std::atomic<Entry*> m_entries{nullptr};
};

struct SunTimeDate::Shared {
    int day, month, year;
    Real noon; // the day number, as the first pass has it
    SunEquatorial noonSun{};
    std::exception_ptr error;
    SecondSuns<SunEquatorial> seconds;
    SecondSuns<SunInDouble> secondsInDouble;
};

SunTimeDate::SunTimeDate(int day, int month, int year) : m_shared(std::make_shared<Shared>())
{
    Shared& s = *m_shared;
    s.day = day;
    s.month = month;
    s.year = year;
    s.noon = DayNumber(day, month, year, kFirstEstimateHourUt, 0, 0);
    // A failure belongs to the call that would have met it, after the
    // checks of its own arguments.
    try {
        s.noonSun = SunAt(Finite(s.noon));
    } catch (...) {
        s.error = std::current_exception();
    }
}

namespace {

// The Sun of the second pass at h1:m1:s1 of the date.
SunEquatorial secondSun(SunTimeDate::Shared& s, int h1, int m1, int s1)
{
    const auto compute = [&] { return sunOfDayNumber(DayNumber(s.day, s.month, s.year, h1, m1, s1)); };
    // Only a time of the day itself has its entry (at the meridian the
    // first hour may lie outside [0, 24)).
    if (h1 < 0 || h1 >= kHoursPerDay || m1 < 0 || m1 >= kMinutesPerHour || s1 < 0 || s1 >= kSecondsPerMinute)
        return compute();
    return s.seconds.get((h1 * kMinutesPerHour + m1) * kSecondsPerMinute + s1, compute);
}

NoHour dateTimeText(Real az, Real lon, Real lat, SunTimeDate::Shared& s, int biasMinutes, std::string& text)
{
    // SunAzimuthHour's checks in its order, then its Sun of the date.
    Finite(s.noon);
    Finite(az);
    Finite(lon);
    Finite(lat);
    if (s.error)
        std::rethrow_exception(s.error);
    const AzimuthPlane plane = planeOf(az, lat);
    const auto sunOfSecond = [&](int h1, int m1, int s1) { return secondSun(s, h1, m1, s1); };
    return timeTextFrom(hourOf(plane, s.noonSun, lon), plane, lon, biasMinutes, sunOfSecond, text);
}

} // namespace

const SunEquatorial* SunTimeDateAccess::NoonSun(const SunTimeDate& date)
{
    return date.m_shared->error ? nullptr : &date.m_shared->noonSun;
}

Real SunTimeDateAccess::NoonDayNumber(const SunTimeDate& date)
{
    return date.m_shared->noon;
}

SunInDouble SunTimeDateAccess::SecondSunInDouble(const SunTimeDate& date, int secondOfDay)
{
    return date.m_shared->secondsInDouble.get(secondOfDay, [&] {
        const SunEquatorial sun = SecondSun(date, secondOfDay);
        return SunInDouble{static_cast<double>(sun.ra), static_cast<double>(sun.g0),
                           static_cast<double>(sun.sinDecl), static_cast<double>(sun.cosDecl),
                           static_cast<double>(sun.tanDecl)};
    });
}

SunEquatorial SunTimeDateAccess::SecondSun(const SunTimeDate& date, int secondOfDay)
{
    const int perHour = kMinutesPerHour * kSecondsPerMinute;
    return secondSun(*date.m_shared, secondOfDay / perHour, secondOfDay % perHour / kSecondsPerMinute,
                     secondOfDay % kSecondsPerMinute);
}

std::string SunAzimuthTimeText(Real az, Real lon, Real lat, const SunTimeDate& date, int biasMinutes)
{
    std::string text;
    failOn(dateTimeText(az, lon, lat, *date.m_shared, biasMinutes, text));
    return text;
}

bool TrySunAzimuthTimeText(Real az, Real lon, Real lat, const SunTimeDate& date, int biasMinutes, std::string& text)
{
    std::string found;
    try {
        if (dateTimeText(az, lon, lat, *date.m_shared, biasMinutes, found) != NoHour::None)
            return false;
    } catch (const ArithmeticError&) {
        return false;
    }
    text = std::move(found);
    return true;
}

SunPlace SunPosition(Real dayNumber, Real lat, Real lon)
{
    const Real d = Finite(dayNumber);
    Finite(lat);
    Finite(lon);
    const SunEquatorial sun = SunAt(d);
    // Local hour angle: Greenwich's sidereal angle advanced by the hour of
    // the day (the day number's fraction, UT) and the site's longitude.
    const Real ut = (d - static_cast<Real>(FloorInt(d))) * kHoursPerDay;
    const Real h = ReduceDegrees(sun.g0 + kDegreesPerHour * ut + lon - sun.ra);
    const SinCos phi = SinCosDeg(lat);
    const Real sinPhi = phi.sin;
    const Real cosPhi = phi.cos;
    const SinCos ht = SinCosDeg(h);
    const Real sinEl = sinPhi * sun.sinDecl + cosPhi * sun.cosDecl * ht.cos;
    const Real elevation = Atan2Deg(sinEl, Sqrt(1 - std::min<Real>(sinEl * sinEl, 1)));
    // Azimuth from the south, turned to count from the north.
    const Real fromSouth = Atan2Deg(ht.sin, ht.cos * sinPhi - sun.tanDecl * cosPhi);
    return {ReduceDegrees(fromSouth + kDegreesPerHalfTurn), elevation};
}

} // namespace calc
