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

// Whatever a name holds, the file the program writes reads back as it was
// written: the delimiter guessed from the first two lines is the writer's,
// and every cell comes back. Each name is the first data line's, where the
// guess is made, in the first and in the last column.
TEST(TableFileRoundTrip, EveryNameComesBackInBothNotations)
{
    const QStringList names = {
        QStringLiteral("Rio; a,b,c"),
        QStringLiteral("Diz; \"oi\", tá"),
        QStringLiteral("a#b|c\td"),
        QStringLiteral(",,;;##||\t\t"),
        QStringLiteral("\"entre aspas\""),
        QStringLiteral("\""),
        QStringLiteral("\"\""),
        QStringLiteral("\"a;b"),
        QStringLiteral("fim\""),
        QStringLiteral(";"),
        QStringLiteral("a;"),
        QStringLiteral(","),
        QStringLiteral("#"),
        QStringLiteral("|"),
        QStringLiteral("\t"),
        QString(),
        QStringLiteral(" São João d'Aliança "),
        QStringLiteral("Açaí – “Nº 1” € ½"),
        QStringLiteral("-45,50"),
    };
    for (const char* locale : {"pt_BR", "en_US"}) {
        batchtest::LocaleScope scope(locale);
        const QChar delimiter = TableDelimiter(CurrentNumberLocale());
        for (const QString& name : names) {
            SCOPED_TRACE(std::string(locale) + " [" + name.toStdString() + "]");
            const std::vector<QStringList> records = {
                {QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Azimute"),
                 QStringLiteral("Elevação"), QStringLiteral("Skew")},
                {name, QStringLiteral("SP"), FormatFixed2(-45.5L), FormatFixed2(12.25L), name},
                {QString(), name, QString(), FormatFixed2(0.0L), QStringLiteral("----")},
            };
            QByteArray bytes;
            for (const QStringList& r : records)
                AppendTableLine(bytes, r, delimiter);
            const TableFile file = TableFile::fromBytes(bytes);
            EXPECT_EQ(file.delimiter(), delimiter);
            Sheet sheet(5, 1);
            file.applyTo(sheet);
            ASSERT_EQ(sheet.rowCount(), static_cast<int>(records.size()));
            for (int r = 0; r < sheet.rowCount(); ++r) {
                for (int c = 0; c < sheet.colCount(); ++c)
                    EXPECT_EQ(sheet.cell(c, r), records[static_cast<size_t>(r)].value(c)) << r << ", " << c;
            }
        }
    }
}

TEST(BatchText, IndexTextIsEscapedAndKeepsWhatWindows1252Lacks)
{
    EXPECT_EQ(HtmlTextBytes(QStringLiteral("A&B <São> \"x\" ł 😀")),
              QByteArray("A&amp;B &lt;S\xe3o&gt; &quot;x&quot; &#322; &#128512;"));
}

} // namespace
