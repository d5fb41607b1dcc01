// Any bytes, as UTF-8, as a number text under a decimal comma and a decimal
// point: StrToFloat and TryStrToFloat must agree, and a number read is finite.
#include "sheet/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    return 0;
}
