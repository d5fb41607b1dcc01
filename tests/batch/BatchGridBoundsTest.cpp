#include "batch/BatchFolder.h"
#include "batch/GridBounds.h"

#include "tests/support/BatchTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchGridBounds, DefaultsAreBrazilInTheLocalesNotation)
{
    batchtest::LocaleScope locale("pt_BR");
    const GridBoundsText t = GridBoundsAsText(GridBounds{});
    EXPECT_EQ(t.latFrom, QStringLiteral("6"));
    EXPECT_EQ(t.latTo, QStringLiteral("-34"));
    EXPECT_EQ(t.lonFrom, QStringLiteral("-74"));
    EXPECT_EQ(t.lonTo, QStringLiteral("-34"));
    EXPECT_EQ(t.step, QStringLiteral("1"));
    const GridBounds b = ReadGridBounds(t);
    EXPECT_EQ(b.latCount(), 41);
    EXPECT_EQ(b.lonCount(), 41);
    EXPECT_EQ(GridCoordinateText(-0.25L), QStringLiteral("-0,25"));
}

TEST(BatchGridBounds, BadBoundsGetAClearMessage)
{
    batchtest::LocaleScope locale("pt_BR");
    struct {
        GridBoundsText text;
        const char* message;
    } cases[] = {
        {{"-34", "6", "-74", "-34", "1"},
         "A latitude inicial deve ser maior ou igual à final: a grade vai do norte para o sul (por exemplo, de 6 "
         "a -34)."},
        {{"6", "-34", "-34", "-74", "1"},
         "A longitude inicial deve ser menor ou igual à final: a grade vai do oeste para o leste (por exemplo, de "
         "-74 a -34)."},
        {{"6", "-34", "-74", "-34", "0"}, "O passo da grade deve ser maior que zero."},
        {{"6", "-34", "-74", "-34", "-1"}, "O passo da grade deve ser maior que zero."},
        {{"6", "-34", "-74", "-34", "0,03"},
         "A grade teria mais de 1000000 pontos. Aumente o passo ou reduza os limites."},
        {{"6", "-34", "-74", "-34", "1e-30"},
         "O passo da grade deve ser de pelo menos um milionésimo de grau."},
        {{"0", "-0,000002", "-74", "-74", "0,0000005"},
         "O passo da grade deve ser de pelo menos um milionésimo de grau."},
        {{"91", "-34", "-74", "-34", "1"}, "As latitudes da grade devem estar entre -90 e 90 graus."},
        {{"6", "-34", "-190", "-34", "1"}, "As longitudes da grade devem estar entre -180 e 180 graus."},
        {{"6", "-34", "-74", "-34", "1.5"}, "O passo \"1.5\" não é um número."},
        {{"", "-34", "-74", "-34", "1"}, "A latitude inicial \"\" não é um número."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ReadGridBounds(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const BatchError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
    }
}

TEST(BatchGridBounds, AStepThatDoesNotDivideTheSpanStopsShortAndAMillionPointsIsTheLimit)
{
    batchtest::LocaleScope locale("en_US");
    GridBounds b = ReadGridBounds({"6", "-34", "-74", "-34", "0.1"});
    EXPECT_EQ(b.latCount(), 401);  // 40 / 0.1 lands on -34 despite rounding
    EXPECT_EQ(b.latAt(400), -34.0L);
    EXPECT_EQ(b.latAt(60), 0.0L);  // the equator itself
    b = ReadGridBounds({"6", "-34", "-74", "-34", "3"});
    EXPECT_EQ(b.latCount(), 14);
    EXPECT_EQ(b.latAt(13), -33.0L);
    b = ReadGridBounds({"50", "-49.9", "0", "99.9", "0.1"});
    EXPECT_EQ(GridPointCount(b), MaxGridPoints);
    EXPECT_THROW(ReadGridBounds({"50", "-50", "0", "99.9", "0.1"}), BatchError);
}

} // namespace
