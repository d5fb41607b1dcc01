// "Grade": the look angles of one satellite over a grid of sites.
#include "batch/BatchExport.h"

#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"
#include "batch/BatchTableFile.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps that should land on the far bound exactly (0.1 over 40 degrees)
// miss it by a rounding error; this much of a step still counts as there.
constexpr long double StepSlack = 1e-9L;

// Counts the points from one bound to the other, both included, in either direction: 6 to -34 by
// 0.1 gives q just above 400, hence 401 points. Equal bounds give 1. When the step does not divide
// the span, the last point falls short of the far bound.
long long stepsBetween(long double from, long double to, long double step)
{
    const long double q = std::fabs(to - from) / step + StepSlack;
    // Written as a negated "less than" so that a NaN quotient is turned away too, and tested
    // before the cast, which is undefined for values that long long cannot hold.
    if (!(q < 1e15L))
        return -1;  // not a number of points worth counting
    return static_cast<long long>(std::floor(q)) + 1;
}

// A grid coordinate as a table cell: rounded to six decimals (a tenth of a
// metre), without trailing zeros, in the locale's notation.
QString coordinateText(long double value, const NumberLocale& locale)
{
    QString s = QString::number(static_cast<double>(value), 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    // The point can go only after the zeros: "-34.000000" becomes "-34." and then "-34". A tiny
    // negative such as -0.0000001 prints as "-0.000000" and ends up as "-0", which the next test
    // turns into "0".
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    s.replace(QLatin1Char('.'), locale.decimal);
    return s;
}

// A grid coordinate on a billionth of a degree, so that 6 - 60 x 0.1 is the
// equator itself (where the skew has no value) and not 1e-19 beside it;
// never beyond the last bound.
long double snapped(long double value)
{
    return std::round(value * 1e9L) / 1e9L;
}

[[noreturn]] void refuse(const QString& message)
{
    throw BatchError(message.toStdString());
}

} // namespace

// Returns -1 when an axis cannot be counted or alone exceeds MaxGridPoints. Capping each axis
// first keeps the product small enough to multiply, but the product itself may still exceed the
// limit, so the caller has to compare it as well.
long long GridPointCount(const GridBounds& b)
{
    const long long lats = stepsBetween(b.latFrom, b.latTo, b.step);
    const long long lons = stepsBetween(b.lonFrom, b.lonTo, b.step);
    if (lats < 0 || lons < 0 || lats > MaxGridPoints || lons > MaxGridPoints)
        return -1;
    return lats * lons;
}

// Returns the first problem found, or an empty string when the grid can be run. The step is tested
// first because the point count at the end divides by it.
QString GridBoundsProblem(const GridBounds& b)
{
    // The negated form also refuses a NaN step. A NaN bound passes the range and order tests
    // below, as every comparison with it is false, and is caught by the count, which is then -1.
    if (!(b.step > 0))
        return QStringLiteral("O passo da grade deve ser maior que zero.");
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
    return {coordinateText(b.latFrom, locale), coordinateText(b.latTo, locale),
            coordinateText(b.lonFrom, locale), coordinateText(b.lonTo, locale),
            coordinateText(b.step, locale)};
}

// Throws BatchError for the first field that is no number, quoting it as typed, and then for
// bounds that GridBoundsProblem refuses. Bounds that are returned have therefore passed both
// checks.
GridBounds ReadGridBounds(const GridBoundsText& text, const NumberLocale& locale)
{
    struct Field {
        const QString* text;
        // A pointer to member lets the one loop below parse each text straight into its own field
        // of b.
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
            refuse(QStringLiteral("%1 \"%2\" não é um número.").arg(QString::fromUtf8(f.name), *f.text));
    }
    const QString problem = GridBoundsProblem(b);
    if (!problem.isEmpty())
        refuse(problem);
    return b;
}

BatchResult ExportGrid(const Sheet& satellites, int satelliteRow, const GridBounds& bounds,
                       const QString& folder, const BatchProgress& progress, const NumberLocale& locale)
{
    const QString name = satellites.cell(0, satelliteRow);
    const QString positionText = satellites.cell(1, satelliteRow);
    long double position = 0;
    // Row 0 is refused along with rows past the end, as satellite rows start at 1.
    if (satelliteRow < 1 || satelliteRow >= satellites.rowCount() || positionText.isEmpty())
        refuse(QStringLiteral("Escolha na planilha de satélites a linha de um satélite com posição."));
    if (!TryStrToFloat(positionText, position, locale))
        refuse(QStringLiteral("A posição \"%1\" do satélite \"%2\" não é um número.").arg(positionText, name));
    // The bounds may not have come through ReadGridBounds, so they are checked here too. The later
    // steps rely on it: neither count is -1, and the number of latitudes fits the int used for
    // progress.
    const QString problem = GridBoundsProblem(bounds);
    if (!problem.isEmpty())
        refuse(problem);

    BatchFileNames names(QStringLiteral(".csv"));
    const QString fileName = names.take(QStringLiteral("Grade - ") + name);
    const BatchFolder out(folder, fileName);
    BatchResult result;
    result.folder = out.displayPath();

    const long long lats = stepsBetween(bounds.latFrom, bounds.latTo, bounds.step);
    const long long lons = stepsBetween(bounds.lonFrom, bounds.lonTo, bounds.step);
    const QChar delimiter = TableDelimiter(locale);
    QByteArray bytes;
    // Only a capacity estimate, at 40 bytes a line plus the heading: 401 by 401 points reserve
    // 6432104 bytes. Longer lines merely make the array grow.
    bytes.reserve(static_cast<qsizetype>(lats * lons * 40 + 64));
    AppendTableLine(bytes,
                    {QStringLiteral("Latitude"), QStringLiteral("Longitude"), QStringLiteral("Azimute"),
                     QStringLiteral("Elevação"), QStringLiteral("Skew")},
                    delimiter);
    const int total = static_cast<int>(lats);
    // Progress is counted in latitude rows. The table stays in memory until the loops are done, so
    // cancelling here or after a row returns before out.write and lists no file.
    if (!progress(0, total)) {
        result.cancelled = true;
        return result;
    }
    // Latitudes fall, so max holds them at latTo; longitudes rise, so min holds them at lonTo.
    // This matters for a bound with more than nine decimals: -0.66666666666 would snap to
    // -0.666666667, just beyond it.
    for (long long i = 0; i < lats; ++i) {
        // Each point from the first bound, not by adding steps, so that no
        // rounding error piles up along the grid.
        const long double lat = std::max(snapped(bounds.latFrom - static_cast<long double>(i) * bounds.step),
                                         bounds.latTo);
        const QString latText = coordinateText(lat, locale);
        for (long long j = 0; j < lons; ++j) {
            const long double lon =
                std::min(snapped(bounds.lonFrom + static_cast<long double>(j) * bounds.step), bounds.lonTo);
            // The grid has no heights, so each point is calculated at altitude 0.
            AppendTableLine(bytes,
                            QStringList{latText, coordinateText(lon, locale)}
                                + LookAngleCells(position, lat, lon, 0, locale),
                            delimiter);
        }
        if (!progress(static_cast<int>(i + 1), total)) {
            result.cancelled = true;
            return result;
        }
    }
    out.write(fileName, bytes);
    result.files << fileName;
    return result;
}
