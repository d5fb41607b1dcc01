#include "batch/GridBounds.h"

#include "batch/BatchFolder.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps that should land on the far bound exactly (0.1 over 40 degrees)
// miss it by a rounding error; this much of a step still counts as there.
constexpr long double StepSlack = 1e-9L;

long long linesBetween(long double from, long double to, long double step)
{
    const long double q = std::fabs(to - from) / step + StepSlack;
    if (!(q < 1e15L))
        return -1;
    return static_cast<long long>(std::floor(q)) + 1;
}

// A grid coordinate on a billionth of a degree, so that 6 - 60 x 0.1 is the
// equator itself (where the skew has no value) and not 1e-19 beside it.
long double snapped(long double value)
{
    return std::round(value * 1e9L) / 1e9L;
}

} // namespace

long long GridBounds::latCount() const
{
    return linesBetween(latFrom, latTo, step);
}

long long GridBounds::lonCount() const
{
    return linesBetween(lonFrom, lonTo, step);
}

// Each point from the first bound, not by adding steps, so that no rounding
// error piles up along the grid; never beyond the last bound.
long double GridBounds::latAt(long long i) const
{
    return std::max(snapped(latFrom - static_cast<long double>(i) * step), latTo);
}

long double GridBounds::lonAt(long long j) const
{
    return std::min(snapped(lonFrom + static_cast<long double>(j) * step), lonTo);
}

QString GridCoordinateText(long double value, const NumberLocale& locale)
{
    QString s = QString::number(static_cast<double>(value), 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    s.replace(QLatin1Char('.'), locale.decimal);
    return s;
}

long long GridPointCount(const GridBounds& b)
{
    const long long lats = b.latCount();
    const long long lons = b.lonCount();
    if (lats < 0 || lons < 0 || lats > MaxGridPoints || lons > MaxGridPoints)
        return -1;
    return lats * lons;
}

QString GridBoundsProblem(const GridBounds& b)
{
    if (!(b.step > 0))
        return QStringLiteral("O passo da grade deve ser maior que zero.");
    // Coordinates are written with six decimals: a finer step would write
    // separate points under the same coordinates.
    if (b.step < 0.000001L)
        return QStringLiteral("O passo da grade deve ser de pelo menos um milionésimo de grau.");
    if (std::fabs(b.latFrom) > 90 || std::fabs(b.latTo) > 90)
        return QStringLiteral("As latitudes da grade devem estar entre -90 e 90 graus.");
    if (std::fabs(b.lonFrom) > 180 || std::fabs(b.lonTo) > 180)
        return QStringLiteral("As longitudes da grade devem estar entre -180 e 180 graus.");
    if (b.latFrom < b.latTo)
        return QStringLiteral("A latitude inicial deve ser maior ou igual à final: a grade vai do norte "
                              "para o sul (por exemplo, de 6 a -34).");
    if (b.lonFrom > b.lonTo)
        return QStringLiteral("A longitude inicial deve ser menor ou igual à final: a grade vai do oeste "
                              "para o leste (por exemplo, de -74 a -34).");
    const long long n = GridPointCount(b);
    if (n < 0 || n > MaxGridPoints)
        return QStringLiteral("A grade teria mais de 1000000 pontos. Aumente o passo ou reduza os limites.");
    return QString();
}

GridBoundsText GridBoundsAsText(const GridBounds& b, const NumberLocale& locale)
{
    return {GridCoordinateText(b.latFrom, locale), GridCoordinateText(b.latTo, locale),
            GridCoordinateText(b.lonFrom, locale), GridCoordinateText(b.lonTo, locale),
            GridCoordinateText(b.step, locale)};
}

GridBounds ReadGridBounds(const GridBoundsText& text, const NumberLocale& locale)
{
    struct Field {
        const QString* text;
        long double GridBounds::*value;
        const char* name;
    };
    const Field fields[] = {
        {&text.latFrom, &GridBounds::latFrom, "A latitude inicial"},
        {&text.latTo, &GridBounds::latTo, "A latitude final"},
        {&text.lonFrom, &GridBounds::lonFrom, "A longitude inicial"},
        {&text.lonTo, &GridBounds::lonTo, "A longitude final"},
        {&text.step, &GridBounds::step, "O passo"},
    };
    GridBounds b;
    for (const Field& f : fields) {
        if (!TryStrToFloat(*f.text, b.*f.value, locale))
            throw BatchError(QStringLiteral("%1 \"%2\" não é um número.")
                                 .arg(QString::fromUtf8(f.name), *f.text)
                                 .toStdString());
    }
    const QString problem = GridBoundsProblem(b);
    if (!problem.isEmpty())
        throw BatchError(problem.toStdString());
    return b;
}
