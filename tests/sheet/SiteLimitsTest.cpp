// Sites off the Earth's surface are refused with the field and its range.
#include "sheet/SiteLimits.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(SiteProblem, NamesTheFirstFieldOutOfItsRangeAndTheRange)
{
    NumberLocale comma;
    comma.decimal = QLatin1Char(',');
    comma.thousands = QLatin1Char('.');
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const struct {
        Site site;
        const char* problem;  // UTF-8; "" for a site on the Earth
    } cases[] = {
        {{-23.5505L, -46.6333L, 760}, ""},
        {{90, 360, 9000}, ""},  // the borders belong to the ranges
        {{-90, -360, -500}, ""},
        {{91, 0, 0}, "A latitude deve estar entre -90 e 90 graus (valor: 91)."},
        {{-90.5L, 0, 0}, "A latitude deve estar entre -90 e 90 graus (valor: -90,5)."},
        {{1e308L, 1000, 0}, "A latitude deve estar entre -90 e 90 graus (valor: fora de qualquer medida)."},
        {{0, 1000, -1e308L}, "A longitude deve estar entre -360 e 360 graus (valor: 1000)."},
        {{0, 0, -1e308L}, "A altitude deve estar entre -500 e 9000 metros (valor: fora de qualquer medida)."},
        {{0, 0, 9000.5L}, "A altitude deve estar entre -500 e 9000 metros (valor: 9000,5)."},
        {{nan, 0, 0}, "A latitude deve estar entre -90 e 90 graus (valor: fora de qualquer medida)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiteProblem(c.site, comma), QString::fromUtf8(c.problem))
            << static_cast<double>(c.site.lat) << " " << static_cast<double>(c.site.lon) << " "
            << static_cast<double>(c.site.altMetres);
}

TEST(OutsideBrazilWarning, AForgottenMinusSignLandsBeyondTheBorderWithItsMargin)
{
    const QString warning = QStringLiteral("Este local fica fora do Brasil. Faltou o sinal de menos?");
    const struct {
        Site site;
        bool outside;
    } cases[] = {
        {{-23.5505L, -46.6333L, 760}, false},  // São Paulo
        {{23.5505L, 46.6333L, 760}, true},     // both signs forgotten
        {{23.5505L, -46.6333L, 760}, true},    // the latitude's
        {{-23.5505L, 46.6333L, 760}, true},    // the longitude's
        {{4.6L, -60.1L, 0}, false},            // Monte Caburaí's region (RR)
        {{-33.74L, -53.37L, 0}, false},        // Chuí (RS)
        {{-7.6L, -73.7L, 0}, false},           // Mâncio Lima (AC), beside the westernmost point
        {{-3.85L, -32.42L, 0}, false},         // Fernando de Noronha
        {{-20.5L, -29.3L, 0}, false},          // Trindade
        {{-34.9L, -56.2L, 0}, false},          // Montevideo, within the margin
        {{-38.0L, -57.5L, 0}, true},           // Mar del Plata, beyond it
        {{8.0L, -66.0L, 0}, true},             // Venezuela's north
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutsideBrazilWarning(c.site), c.outside ? warning : QString())
            << static_cast<double>(c.site.lat) << ", " << static_cast<double>(c.site.lon);
}

} // namespace
