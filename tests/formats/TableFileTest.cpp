#include "formats/Cp1252.h"
#include "formats/TableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString latin(const char* s)
{
    return QString::fromLatin1(s);
}

QByteArray writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    QFile f(dir.filePath(QLatin1String(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return bytes;
}

TEST(FindDelimiter, ChoosesByTheFirstTwoLines)
{
    struct {
        const char* first;
        const char* second;
        char expected;  // 0: lines are not split
    } cases[] = {
        // a semicolon in each line wins over the decimal comma of the second
        {"Satelite;Posicao", "Star One C2;-70,0", ';'},
        // one comma in the first line and no semicolon: the comma, though the
        // second line holds it only as a decimal comma
        {"Satelite,Posicao", "Star One C2,-70,0", ','},
        {"a,b,c", "1,2,3", ','},
        {"a;b;c", "1;2;3", ';'},
        {"a#b", "1#2", '#'},
        {"a\tb", "1\t2", '\t'},
        {"a|b|c", "1|2|3", '|'},
        // later candidates win only with a strictly greater count
        {"a,b;c", "1,2;3", ','},
        {"a,b;c;d", "1,2;3;4", ';'},
        // a doubled delimiter counts for nothing, a run ending the line once
        {"a,,b;c", "1;2", ';'},
        {"a;b;;;", "1;2;3", ';'},
        {"a,b,,,", "1,2,3", ','},
        // an even run that ends the line still counts once
        {"a,b;c;;", "1,2;3;4", ';'},
        // no equal single counts: every occurrence, still equal
        {"a,,b", "1,,2", ','},
        // nothing equal at all: the greatest count in either line
        {"a;b;c", "1;2", ';'},
        {"a,b", "1;2;3", ';'},
        // a one-line file: its own greatest count
        {"a;b;c", "", ';'},
        // a delimiter inside a quoted field is not counted: a city name
        // holding a semicolon and two commas, then decimal commas
        {"Cidade;Estado;Azimute", "\"Rio; a,b,c\";RJ;12,5", ';'},
        {"\"a|b|c\",d", "\"1|2|3\",4", ','},
        // a quote opens a quoted field only at the start of a field
        {"a\"b;c;d\"", "1\"2;3;4\"", ';'},
        {"nome", "Brasilsat", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        const QChar d = FindDelimiter(latin(c.first), latin(c.second));
        EXPECT_EQ(d, QChar(c.expected)) << c.first << " / " << c.second;
    }
}

TEST(SplitTableLine, FieldsQuotesAndTheLastField)
{
    struct {
        const char* line;
        char delimiter;
        std::vector<const char*> fields;
        int width;
    } cases[] = {
        {"SES-22;-139,0", ';', {"SES-22", "-139,0"}, 2},
        {"a;;c", ';', {"a", "", "c"}, 3},
        // quotes keep a delimiter inside the field and are dropped
        {"\"Star; One\";-70,0", ';', {"Star; One", "-70,0"}, 2},
        // a doubled quote inside quotes is one quote
        {"\"Sat \"\"B\"\"\";-65", ';', {"Sat \"B\"", "-65"}, 2},
        // text after the closing quote is dropped up to the delimiter
        {"\"ab\"cd;ef", ';', {"ab", "ef"}, 2},
        // doubled quotes count as one in unquoted fields too
        {"x\"\"y;z", ';', {"x\"y", "z"}, 2},
        // an opening quote with no closing one runs to the end of the line,
        // its doubled quotes undone, and widens nothing
        {"\"abc;def", ';', {"abc;def"}, 1},
        {"SES-22;\"Star One C4;-70,0", ';', {"SES-22", "Star One C4;-70,0"}, 2},
        {"a;\"b \"\"c\"\";d", ';', {"a", "b \"c\";d"}, 2},
        {"\"", ';', {""}, 1},
        // the last field loses one leading and one trailing quote
        {"a;\"b\"", ';', {"a", "b"}, 2},
        {"a;\"b\"\"c\"", ';', {"a", "b\"c"}, 2},
        {"a;\"b", ';', {"a", "b"}, 2},
        // a quoted last field that held the delimiter ends the line there
        {"a;\"b;c\"", ';', {"a", "b;c"}, 3},
        // a line ending in a delimiter has no last field but widens by one
        {"a;b;", ';', {"a", "b"}, 3},
        {"", ';', {}, 1},
        {"one field", ';', {"one field"}, 1},
        {"\"whole\"", 0, {"whole"}, 1},
        {"a;b", 0, {"a;b"}, 1},
    };
    for (const auto& c : cases) {
        const TableLine l = SplitTableLine(latin(c.line), QChar(c.delimiter));
        QStringList expected;
        for (const char* f : c.fields)
            expected << latin(f);
        EXPECT_EQ(l.fields, expected) << c.line;
        EXPECT_EQ(l.width, c.width) << c.line;
    }
}

TEST(SplitLines, CrLfAndLfAndTheLastLineEnd)
{
    struct {
        const char* text;
        std::vector<const char*> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases) {
        QStringList expected;
        for (const char* l : c.lines)
            expected << latin(l);
        EXPECT_EQ(SplitLines(latin(c.text)), expected) << c.text;
    }
}

Sheet builtIn()
{
    return Sheet::withTitles({latin("Satelite"), latin("Posicao"), latin("Azimute"), latin("Elevacao"),
                              latin("Hora Az."), latin("Polarizacao"), QString()},
                             100);
}

TEST(TableFile, LoadsIntoTheSheetLineByLine)
{
    Sheet s = builtIn();
    TableFile::fromBytes("Nome;Pos\r\nSES-22;-139,0\r\n\r\n\"Star; One\";-70,0;x;y;z;w;v;u\r\n").applyTo(s);
    ASSERT_EQ(s.rowCount(), 4);  // one row per line, the blank one included
    ASSERT_EQ(s.colCount(), 8);  // widened by the long line, for every row
    // the header's two fields replace two titles, the others stay
    EXPECT_EQ(s.row(0), QStringList({"Nome", "Pos", "Azimute", "Elevacao", "Hora Az.", "Polarizacao", "", ""}));
    EXPECT_EQ(s.cell(0, 1), latin("SES-22"));
    EXPECT_EQ(s.cell(1, 1), latin("-139,0"));
    EXPECT_EQ(s.row(2), QStringList(QList<QString>(8)));
    EXPECT_EQ(s.cell(0, 3), latin("Star; One"));
    EXPECT_EQ(s.cell(7, 3), latin("u"));
}

TEST(TableFile, KeepsCellsBeyondTheFieldsAndNeverNarrows)
{
    Sheet s(9, 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 9; ++c)
            s.setCell(c, r, QStringLiteral("old%1%2").arg(c).arg(r));
    TableFile::fromBytes("h0,h1\n1,2\n").applyTo(s);
    EXPECT_EQ(s.colCount(), 9);
    EXPECT_EQ(s.rowCount(), 2);
    EXPECT_EQ(s.row(1), QStringList({"1", "2", "old21", "old31", "old41", "old51", "old61", "old71", "old81"}));
}

TEST(TableFile, AOneLineFileAndAOneDataLineFile)
{
    Sheet header = builtIn();
    TableFile::fromBytes("Nome;Pos\r\n").applyTo(header);
    EXPECT_EQ(header.rowCount(), 1);
    EXPECT_EQ(header.cell(1, 0), latin("Pos"));

    Sheet one = builtIn();
    TableFile::fromBytes("Nome;Pos\r\nA;1\r\n").applyTo(one);
    EXPECT_EQ(one.rowCount(), 2);
}

TEST(TableFile, DecodesWindows1252)
{
    QByteArray bytes("Posi\xe7\xe3o;S\xe3o Paulo;\x80;\x93x\x94;\x81\r\n");
    const TableFile t = TableFile::fromBytes(bytes);
    ASSERT_EQ(t.lineCount(), 1);
    EXPECT_EQ(t.line(0).fields,
              QStringList({QStringLiteral("Posição"), QStringLiteral("São Paulo"), QStringLiteral("€"),
                           QStringLiteral("“x”"), QString(QChar(0x81))}));
}

TEST(TableFile, AnUnterminatedQuoteKeepsItsTextAndEndsWithItsLine)
{
    const QByteArray head("Satelite;Posicao\r\nAMC-6;-135,1\r\n\"Star One C4;-70,0");
    const struct {
        const char* end;
        int rows;
    } cases[] = {{"", 3}, {"\r\n", 3}, {"\nSES-22;-139,0\n", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        Sheet s = builtIn();
        TableFile::fromBytes(head + c.end).applyTo(s);
        EXPECT_EQ(s.rowCount(), c.rows);
        EXPECT_EQ(s.cell(0, 2), latin("Star One C4;-70,0"));
        EXPECT_EQ(s.cell(1, 2), QString());  // the position is part of the name, no field of its own
        EXPECT_EQ(s.cell(1, 1), latin("-135,1"));
    }
    // the quote does not reach into the next line
    const TableFile t = TableFile::fromBytes(head + "\r\nSES-22;-139,0\r\n");
    ASSERT_EQ(t.lineCount(), 4);
    EXPECT_EQ(t.line(3).fields, QStringList({"SES-22", "-139,0"}));
}

// The fields of the first data line of a two-line file.
QStringList dataFields(const QByteArray& bytes)
{
    const TableFile t = TableFile::fromBytes(bytes);
    EXPECT_EQ(t.lineCount(), 2) << bytes.toStdString();
    return t.lineCount() == 2 ? t.line(1).fields : QStringList();
}

TEST(TableFile, ReadsUtf8WithOrWithoutItsMarkAndWindows1252Alike)
{
    const QStringList names = {QStringLiteral("São João d'Aliança"), QStringLiteral("Açaí – “x” €"),
                               QStringLiteral("Nº 1, ½ ÿ"), QStringLiteral("Itaú")};
    const QString text = QStringLiteral("Cidade;Estado\r\n") + names.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    const struct {
        const char* encoding;
        QByteArray bytes;
    } files[] = {
        {"Windows-1252", EncodeCp1252(text)},
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.encoding);
        const TableFile t = TableFile::fromBytes(f.bytes);
        EXPECT_EQ(t.delimiter(), QLatin1Char(';'));
        ASSERT_EQ(t.lineCount(), 2);
        EXPECT_EQ(t.line(0).fields, QStringList({"Cidade", "Estado"}));  // the mark is no text of the file
        EXPECT_EQ(t.line(1).fields, names);
    }
}

TEST(TableFile, AMarkStartingAUtf8LineIsNoTextOfIt)
{
    // One mark a line, the file's own included: a second one is text.
    const QByteArray mark("\xEF\xBB\xBF");
    const TableFile t = TableFile::fromBytes(mark + mark + "\"Cidade\";Estado\r\n" + mark + "\"S\xc3\xa3o Jo\xc3\xa3o\";SP\r\n"
                                             + mark + mark + "Ita\xc3\xba;BA\r\n" + mark + "\r\n");
    EXPECT_EQ(t.delimiter(), QLatin1Char(';'));
    ASSERT_EQ(t.lineCount(), 4);
    EXPECT_EQ(t.line(0).fields, QStringList({"Cidade", "Estado"}));
    EXPECT_EQ(t.line(1).fields, QStringList({QStringLiteral("São João"), "SP"}));
    EXPECT_EQ(t.line(2).fields, QStringList({QStringLiteral("\ufeffItaú"), "BA"}));
    EXPECT_EQ(t.line(3).fields, QStringList());
    // The file's own mark is no line; a second one is a line with nothing.
    EXPECT_EQ(TableFile::fromBytes(mark).lineCount(), 0);
    const TableFile marks = TableFile::fromBytes(mark + mark);
    ASSERT_EQ(marks.lineCount(), 1);
    EXPECT_EQ(marks.line(0).fields, QStringList());
    // In Windows-1252 the same bytes are three characters of the line.
    const TableFile cp = TableFile::fromBytes("Nome;Pos\r\n" + mark + "\xe9;1\r\n");
    ASSERT_EQ(cp.lineCount(), 2);
    EXPECT_EQ(cp.line(1).fields, QStringList({QStringLiteral("ï»¿é"), "1"}));
}

TEST(TableFile, BytesThatAreNotWellFormedUtf8AreWindows1252)
{
    const struct {
        const char* why;
        QByteArray field;
        QString expected;
    } cases[] = {
        {"an accent before a letter", "S\xe3o", QStringLiteral("São")},
        {"a lone continuation byte", "\x80 x", QStringLiteral("€ x")},
        {"an overlong slash", "\xc0\xaf", QStringLiteral("À¯")},
        {"an overlong three-byte form", "\xe0\x9f\xbf", QStringLiteral("àŸ¿")},
        {"an overlong four-byte form", "\xf0\x8f\xbf\xbf", QStringLiteral("ð\u008f¿¿")},
        {"a surrogate", "\xed\xa0\x80", QStringLiteral("í\u00a0€")},
        {"past U+10FFFF", "\xf4\x90\x80\x80", QStringLiteral("ô\u0090€€")},
        {"no five-byte forms", "\xf8\x88\x80\x80\x80", QStringLiteral("ø\u02c6€€€")},
        {"a mark before Windows-1252", "\xef\xbb\xbf\xe9", QStringLiteral("ï»¿é")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dataFields("Nome;Pos\r\n" + c.field + ";1\r\n"), QStringList({c.expected, "1"})) << c.why;
        // a well-formed line before it decides nothing: the whole file counts
        const TableFile late = TableFile::fromBytes("Nome;Pos\r\n\xc3\xa9;1\r\n" + c.field + ";2\r\n");
        ASSERT_EQ(late.lineCount(), 3) << c.why;
        EXPECT_EQ(late.line(1).fields, QStringList({QStringLiteral("Ã©"), "1"})) << c.why;
    }
    // a lead byte cut off by the end of the file
    EXPECT_EQ(dataFields("Nome;Pos\r\nabc;\xc3\xa9\xe3"), QStringList({"abc", QStringLiteral("Ã©ã")}));
}

TEST(TableFile, WellFormedUtf8AtTheEdgesOfItsForms)
{
    const struct {
        QByteArray field;
        QString expected;
    } cases[] = {
        {"\xc2\x80", QString(QChar(0x80))},
        {"\xdf\xbf", QString(QChar(0x7ff))},
        {"\xe0\xa0\x80", QString(QChar(0x800))},
        {"\xed\x9f\xbf", QString(QChar(0xd7ff))},
        {"\xee\x80\x80", QString(QChar(0xe000))},
        {"\xef\xbf\xbf", QString(QChar(0xffff))},
        {"\xf0\x90\x80\x80", QString::fromUcs4(U"\U00010000", 1)},
        {"\xf0\x9f\x98\x80", QStringLiteral("😀")},
        {"\xf4\x8f\xbf\xbf", QString::fromUcs4(U"\U0010FFFF", 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dataFields("Nome;Pos\r\n" + c.field + ";1\r\n"), QStringList({c.expected, "1"}))
            << c.field.toHex().toStdString();
}

TEST(TableFile, AnAsciiFileReadsTheSameEitherWay)
{
    const QByteArray ascii("Cidade,Estado\r\nSao Paulo,SP\r\n\"Rio, RJ\",RJ\r\n");
    for (const QByteArray& bytes : {ascii, QByteArray("\xEF\xBB\xBF") + ascii}) {
        const TableFile t = TableFile::fromBytes(bytes);
        ASSERT_EQ(t.lineCount(), 3);
        EXPECT_EQ(t.line(0).fields, QStringList({"Cidade", "Estado"}));
        EXPECT_EQ(t.line(1).fields, QStringList({"Sao Paulo", "SP"}));
        EXPECT_EQ(t.line(2).fields, QStringList({"Rio, RJ", "RJ"}));
    }
}

TEST(TableFile, MissingFileNamesThePathAndLeavesTheSheet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("satelite_vg.csv"));
    Sheet s = builtIn();
    const Sheet before = s;
    try {
        LoadTableFile(s, path);
        FAIL() << "no error";
    } catch (const TableFileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Cannot open file ") + path);
    }
    EXPECT_EQ(s, before);
}

TEST(TableFile, ReadsAFileFromDisk)
{
    QTemporaryDir dir;
    writeFile(dir, "m.csv", "Cidade;Estado;Latitude\r\nS\xe3o Paulo;SP;-23,55\r\n");
    Sheet s(5, 10);
    LoadTableFile(s, dir.filePath(QStringLiteral("m.csv")));
    EXPECT_EQ(s.rowCount(), 2);
    EXPECT_EQ(s.cell(0, 1), QStringLiteral("São Paulo"));
    EXPECT_EQ(s.cell(2, 1), QStringLiteral("-23,55"));
}

TEST(Cp1252, EveryByteDecodesAndEncodesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = DecodeCp1252(all);
    ASSERT_EQ(text.size(), 256);
    QString bad;
    EXPECT_EQ(EncodeCp1252(text, &bad), all);
    EXPECT_TRUE(bad.isEmpty());
    // The high block differs from Latin-1; the undefined bytes are their C1 controls.
    const struct {
        int byte;
        char16_t unicode;
    } samples[] = {{0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F},
                   {0x90, 0x0090}, {0x96, 0x2013}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xE7, 0x00E7}};
    for (const auto& s : samples)
        EXPECT_EQ(text[s.byte].unicode(), s.unicode) << s.byte;
}

TEST(Cp1252, NamesTheCharactersItCannotWrite)
{
    QString bad;
    const QByteArray out = EncodeCp1252(QStringLiteral("a\u0101b\u0101c\U0001F600"), &bad);
    EXPECT_EQ(out, QByteArray("a?b?c?"));
    EXPECT_EQ(bad, QStringLiteral("\u0101\U0001F600"));
    EXPECT_FALSE(CanEncodeCp1252(QStringLiteral("\u2192")));
    EXPECT_TRUE(CanEncodeCp1252(QStringLiteral("Polarização €")));
}

} // namespace
