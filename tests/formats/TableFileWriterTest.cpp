#include "formats/TableFile.h"
#include "formats/Cp1252.h"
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

// Every code unit that needs neither quotes nor a blank is written as the
// code page has it, in a short field and in one longer than any buffer; a
// surrogate pair becomes one "?", a lone surrogate one "?" too. Fields given
// apart make the same record as the list.
TEST(BatchTableFile, EveryCharacterIsWrittenAsTheCodePageHasIt)
{
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        const QChar c(static_cast<char16_t>(u));
        if (c.isSurrogate() || c == u'\r' || c == u'\n' || c == u'"' || c == u';')
            continue;
        for (const int length : {1, 300}) {
            const QString field = QStringLiteral("a") + QString(length, c);
            QByteArray out;
            AppendTableLine(out, {field, QStringLiteral("b")}, QLatin1Char(';'));
            ASSERT_EQ(out, EncodeCp1252(field) + ";b\r\n") << static_cast<int>(u) << " " << length;
        }
    }
    const QString pair = QStringLiteral("a") + QChar(char16_t(0xD83D)) + QChar(char16_t(0xDE00)) + QStringLiteral("b");
    const QString lone = QStringLiteral("a") + QChar(char16_t(0xDE00)) + QStringLiteral("b;c");
    const QString text = QStringLiteral("S\u00e3o \u20ac \u0081");
    QByteArray listed;
    AppendTableLine(listed, {pair, lone, text, QString()}, QLatin1Char(';'));
    EXPECT_EQ(listed, QByteArray("a?b;\"a?b;c\";S\xe3o \x80 \x81;\r\n"));
    const QStringView apart[] = {pair, lone, text, QStringView()};
    QByteArray viewed;
    AppendTableLine(viewed, apart, std::size(apart), QLatin1Char(';'));
    EXPECT_EQ(viewed, listed);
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
