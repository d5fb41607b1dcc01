#include "sheet/CoordinateText.h"
#include "sheet/NumberText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

constexpr CoordinateAxis kLat = CoordinateAxis::Latitude;
constexpr CoordinateAxis kLon = CoordinateAxis::Longitude;

// São Paulo's Praça da Sé in degrees, minutes and seconds.
const long double kSeLat = -(23 + 33 / 60.0L + 2.4L / 3600);
const long double kSeLon = -(46 + 38 / 60.0L + 10.2L / 3600);

std::optional<PastedCoordinates> readUtf8(const char* text, CoordinateAxis into)
{
    return ReadPastedCoordinates(QString::fromUtf8(text), into);
}

TEST(PastedCoordinates, PairsAsPhonesAndMapSitesCopyThemFillBoth)
{
    const struct {
        const char* text;  // UTF-8
        long double lat, lon;
    } cases[] = {
        {"-23.5505, -46.6333", -23.5505L, -46.6333L},
        {"-23,5505 -46,6333", -23.5505L, -46.6333L},
        {"-23,5505, -46,6333", -23.5505L, -46.6333L},
        {"-23.5505,-46.6333", -23.5505L, -46.6333L},
        {"3.1190,60.0217", 3.119L, 60.0217L},
        {" -3.1190;-60.0217 ", -3.119L, -60.0217L},
        {"-23.5505\n-46.6333", -23.5505L, -46.6333L},
        {"-15.7939° -47.8828°", -15.7939L, -47.8828L},
        {"+0 51", 0, 51},
        {"2.5309° S, 54.7104° W", -2.5309L, -54.7104L},
        {"2.5309 s 54.7104 w", -2.5309L, -54.7104L},
        {"12.971598° S 38.501636° O", -12.971598L, -38.501636L},
        {"23°33'02.4\"S 46°38'10.2\"W", kSeLat, kSeLon},
        {"23°33'02.4\"S46°38'10.2\"W", kSeLat, kSeLon},
        {"23°33′02.4″S 46°38′10.2″W", kSeLat, kSeLon},
        {"23º33’02,4”S, 46º38’10,2”O", kSeLat, kSeLon},
        {"23°33'02,4\"S,46°38'10,2\"W", kSeLat, kSeLon},  // the signs tell the comma between them
        {"23°33'02.4''S 46°38'10.2''W", kSeLat, kSeLon},
        {"S 23° 33' 2.4\" W 46° 38' 10.2\"", kSeLat, kSeLon},
        {"46°38'10.2\"W 23°33'02.4\"S", kSeLat, kSeLon},  // the letters say which is which
        {"S 23° 33.040' W 46° 38.170'", -(23 + 33.04L / 60), -(46 + 38.17L / 60)},
        {"N 0° 2' 3\" L 51° 4' 5\"", 2 / 60.0L + 3 / 3600.0L, 51 + 4 / 60.0L + 5 / 3600.0L},
        {"-23.5505 S, -46.6333 W", -23.5505L, -46.6333L},  // the signs agree with the letters
        {"3°07′08″S 60°01′18″W", -(3 + 7 / 60.0L + 8 / 3600.0L), -(60 + 1 / 60.0L + 18 / 3600.0L)},
        {"−23.5505, −46.6333", -23.5505L, -46.6333L},  // typographic minus signs
    };
    for (const auto& c : cases) {
        for (const CoordinateAxis into : {kLat, kLon}) {
            const auto read = readUtf8(c.text, into);
            ASSERT_TRUE(read && read->latitude && read->longitude) << c.text;
            EXPECT_NEAR(*read->latitude, c.lat, 1e-9) << c.text;
            EXPECT_NEAR(*read->longitude, c.lon, 1e-9) << c.text;
        }
    }
}

TEST(PastedCoordinates, OneCoordinateWithADegreeSignOrALetterBecomesTheEditsValue)
{
    const struct {
        const char* text;  // UTF-8
        CoordinateAxis into;
        long double value;
    } cases[] = {
        {"46°38'10.2\"W", kLon, kSeLon},
        {"23°33′02.4″S", kLat, kSeLat},
        {"23°33′02″S", kLat, -(23 + 33 / 60.0L + 2 / 3600.0L)},
        {"-23.5505°", kLat, -23.5505L},
        {"-46.6333°", kLon, -46.6333L},  // no letter: the edit's axis
        {"S 2.5309", kLat, -2.5309L},
        {"-23.5 S", kLat, -23.5L},
        {"L 34° 52.5'", kLon, 34.875L},
        {"34.875 E", kLon, 34.875L},
        {"90°S", kLat, -90},
        {"180° O", kLon, -180},
    };
    for (const auto& c : cases) {
        const auto read = readUtf8(c.text, c.into);
        ASSERT_TRUE(read) << c.text;
        const std::optional<long double>& own = c.into == kLat ? read->latitude : read->longitude;
        const std::optional<long double>& other = c.into == kLat ? read->longitude : read->latitude;
        ASSERT_TRUE(own) << c.text;
        EXPECT_FALSE(other) << c.text;
        EXPECT_NEAR(*own, c.value, 1e-9) << c.text;
    }
}

TEST(PastedCoordinates, ANumberInTheMakingIsLeftToBePastedAsItIs)
{
    // What could be typed into the edit, and is no pair, is pasted as text:
    // a decimal comma is no pair separator ("-23,5"), "E" an exponent.
    for (const char* text : {"-23.5505", "-23,5", "1,5", "1E5", "+23", "5", "E", ""}) {
        for (const CoordinateAxis into : {kLat, kLon})
            EXPECT_FALSE(readUtf8(text, into)) << text;
    }
}

TEST(PastedCoordinates, WhatCannotBeReadIsRefusedWithTheReason)
{
    const struct {
        const char* text;  // UTF-8
        CoordinateAxis into;
        const char* reason;  // UTF-8, part of the message
    } cases[] = {
        {"23°60'S", kLat, "os minutos devem ser menores que 60"},
        {"23°33'60\"S", kLat, "os segundos devem ser menores que 60"},
        {"23°33'59.9999\"S 46°60.0' W", kLat, "os minutos devem ser menores que 60"},
        {"23.5°30'S", kLat, "só o último número de cada coordenada pode ter casas decimais"},
        {"23°33.5'02\"S", kLat, "só o último número de cada coordenada pode ter casas decimais"},
        {"-23 N", kLat, "o sinal contradiz a letra do hemisfério"},
        {"+23.5 S", kLat, "o sinal contradiz a letra do hemisfério"},
        {"-23.5, -46.6 L", kLat, "o sinal contradiz a letra do hemisfério"},
        {"91° S", kLat, "A latitude deve estar entre -90 e 90 graus (colado: \"91° S\")."},
        {"90° 0' 1\" N", kLat, "A latitude deve estar entre -90 e 90 graus"},
        {"181° W", kLon, "A longitude deve estar entre -180 e 180 graus (colado: \"181° W\")."},
        {"100, 200", kLat, "A latitude deve estar entre -90 e 90 graus"},
        {"10, 200", kLat, "A longitude deve estar entre -180 e 180 graus"},
        {"23°S 46°S", kLat, "tem duas latitudes e nenhuma longitude"},
        {"46°W 23°E", kLat, "tem duas longitudes e nenhuma latitude"},
        {"46°38'10.2\"W", kLat, "\"46°38'10.2\"W\" é uma longitude: cole-a em \"Longitude\""},
        {"23°33'S", kLon, "\"23°33'S\" é uma latitude: cole-a em \"Latitude\"."},
        {"-23,5505,-46,6333", kLat, "não se sabe qual vírgula separa a latitude da longitude"},
        {"1,5,2", kLat, "não se sabe qual vírgula separa a latitude da longitude"},
        {"-2x3,5", kLat, "Não foi possível ler \"-2x3,5\" como coordenadas"},
        {"abc, def", kLat, "Não foi possível ler"},
        {"23°33'02.4 46°38'10.2\"W", kLat, "Não foi possível ler"},  // a second sign missing
        {"23°33'02.4\"S 46", kLat, "Não foi possível ler"},
        {"-23.5505, -46.6333, 760", kLat, "Não foi possível ler"},
        {"1.234.5, 2", kLat, "Não foi possível ler"},
        {"1e5, 2", kLat, "Não foi possível ler"},
        {"23S46W", kLat, "Não foi possível ler"},
        {"23 Sul, 46 Oeste", kLat, "Não foi possível ler"},
        {"Rua Augusta, 1500", kLon, "Não foi possível ler"},
    };
    for (const auto& c : cases) {
        try {
            readUtf8(c.text, c.into);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ConversionError& e) {
            EXPECT_NE(std::strstr(e.what(), c.reason), nullptr) << c.text << ": " << e.what();
        }
    }
}

TEST(PastedCoordinates, AMessageQuotesALongPasteCutShortOnOneLine)
{
    const QString paragraph = QStringLiteral("Endereço:\nRua Augusta, 1500\n") + QString(200, QLatin1Char('x'));
    try {
        ReadPastedCoordinates(paragraph, kLat);
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(QString::fromUtf8("\"Endereço: Rua Augusta, 1500 x"))) << e.what();
        EXPECT_TRUE(message.contains(QString::fromUtf8("x…\""))) << e.what();
        EXPECT_FALSE(message.contains(QLatin1Char('\n'))) << e.what();
        EXPECT_LT(message.size(), 200) << e.what();
    }
}

} // namespace
