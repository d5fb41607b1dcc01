#include "formats/TableFile.h"
#include "formats/HtmlText.h"

#include "tests/support/BatchTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchTableFile, WritesTheLocalesNotationAndQuotesWhatTheReaderWouldSplit)
{
    const QStringList fields = {QStringLiteral("Elevação"), QStringLiteral("a;b"), QStringLiteral("a,b"),
                                QStringLiteral("diz \"oi\""), QStringLiteral("-45,50"), QString()};
    struct {
        const char* locale;
        QByteArray line;
    } cases[] = {
        {"pt_BR", "Eleva\xe7\xe3o;\"a;b\";a,b;\"diz \"\"oi\"\"\";-45,50;\r\n"},
        {"en_US", "Eleva\xe7\xe3o,a;b,\"a,b\",\"diz \"\"oi\"\"\",\"-45,50\",\r\n"},
    };
    for (const auto& c : cases) {
        batchtest::LocaleScope locale(c.locale);
        QByteArray out;
        AppendTableLine(out, fields, TableDelimiter(CurrentNumberLocale()));
        EXPECT_EQ(out, c.line) << c.locale;
    }
}

TEST(BatchTableFile, ALineBreakInACellDoesNotStartARecord)
{
    QByteArray out;
    AppendTableLine(out, {QStringLiteral("um\r\ndois"), QStringLiteral("três\nquatro\r"), QStringLiteral("€ ł")},
                    QLatin1Char(';'));
    EXPECT_EQ(out, QByteArray("um dois;tr\xeas quatro ;\x80 ?\r\n"));
}

TEST(BatchText, IndexTextIsEscapedAndKeepsWhatWindows1252Lacks)
{
    EXPECT_EQ(HtmlTextBytes(QStringLiteral("A&B <São> \"x\" ł 😀")),
              QByteArray("A&amp;B &lt;S\xe3o&gt; &quot;x&quot; &#322; &#128512;"));
}

} // namespace
