// Any bytes, as UTF-8, as a number text under a decimal comma and a decimal
// point: StrToFloat and TryStrToFloat must agree, and a number read is finite.
// The same bytes pasted into either coordinate edit: read within range,
// left to be pasted, or refused with a message, never anything else.
#include "sheet/CoordinateText.h"
#include "sheet/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const NumberLocale comma{QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/')};
    const NumberLocale point{QLatin1Char('.'), QLatin1Char(','), QLatin1Char('/')};
    for (const NumberLocale& locale : {comma, point}) {
        long double tried = 0;
        const bool ok = TryStrToFloat(text, tried, locale);
        try {
            const long double value = StrToFloat(text, locale);
            if (!ok || !(value == tried) || !std::isfinite(value))
                std::abort();
        } catch (const ConversionError&) {
            if (ok)
                std::abort();
        }
    }
    for (const CoordinateAxis into : {CoordinateAxis::Latitude, CoordinateAxis::Longitude}) {
        try {
            const std::optional<PastedCoordinates> read = ReadPastedCoordinates(text, into);
            if (read && ((read->latitude && !(std::fabs(*read->latitude) <= 90))
                         || (read->longitude && !(std::fabs(*read->longitude) <= 180))
                         || (!read->latitude && !read->longitude)))
                std::abort();
        } catch (const ConversionError& e) {
            if (!*e.what())
                std::abort();
        }
    }
    return 0;
}
