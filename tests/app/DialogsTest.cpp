#include "app/Dialogs.h"
#include "tests/support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(StandardErrorText, AddsAFullStopAfterALetterOrDigit)
{
    struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"'' is not a valid floating point value", "'' is not a valid floating point value."},
        {"Cannot open file /x/satelite_vg.csv", "Cannot open file /x/satelite_vg.csv."},
        {"ends in 7", "ends in 7."},
        {"already ends.", "already ends."},
        {"quoted \"x\"", "quoted \"x\""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StandardErrorText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown));
    EXPECT_EQ(StandardErrorText(QStringLiteral("Posição")), QStringLiteral("Posição."));
}

TEST(RunHandler, ShowsWhatLeavesTheHandlerOnceAndGoesOn)
{
    FakeDialogs dialogs;
    bool after = false;
    RunHandler(nullptr, [] { throw std::runtime_error("'abc' is not a valid integer value"); });
    RunHandler(nullptr, [&] { after = true; });
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("'abc' is not a valid integer value."));
    EXPECT_TRUE(after);
}

TEST(WithDefaultSuffix, AppendsOnlyToANameWithoutExtension)
{
    EXPECT_EQ(WithDefaultSuffix(QStringLiteral("/tmp/folha"), QStringLiteral("htm")), QStringLiteral("/tmp/folha.htm"));
    EXPECT_EQ(WithDefaultSuffix(QStringLiteral("/tmp/folha.html"), QStringLiteral("htm")), QStringLiteral("/tmp/folha.html"));
    EXPECT_EQ(WithDefaultSuffix(QStringLiteral("/tmp/a.b/folha"), QStringLiteral("jpg")), QStringLiteral("/tmp/a.b/folha.jpg"));
    EXPECT_EQ(WithDefaultSuffix(QStringLiteral("/tmp/folha"), QString()), QStringLiteral("/tmp/folha"));
}

} // namespace
