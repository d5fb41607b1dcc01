// Table files as hostile input meets them: line ends of other programs, a
// cell of megabytes, a line padded with a thousand fields; and the writers'
// answer to each.
#include "formats/Cp1252.h"
#include "formats/DefaultSheetHtml.h"
#include "formats/SaveFile.h"
#include "formats/SheetHtml.h"
#include "formats/TableFile.h"
#include "formats/TableFolder.h"
#include "sheet/SheetAlignment.h"
#include "sheet/SheetCalculation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

QStringList rowOf(const Sheet& sheet, int r)
{
    QStringList out;
    for (QStringView cell : sheet.heldCells(r))
        out << cell.toString();
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TableLineEnds, CrLfAndALoneCrEachEndALineAndNoneStartsAnEmptyOne)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"CR LF", "Cidade;UF\r\nSantos;SP\r\nBelém;PA\r\n"},
        {"LF", "Cidade;UF\nSantos;SP\nBelém;PA\n"},
        {"CR, old spreadsheets' exports", "Cidade;UF\rSantos;SP\rBelém;PA\r"},
        {"CR and CR LF mixed", "Cidade;UF\rSantos;SP\r\nBelém;PA"},
        {"all three, the quoted field closed before its line end", "Cidade;UF\n\"Santos\";SP\rBelém;\"PA\"\r\n"},
    };
    const QList<QStringList> expected = {{QStringLiteral("Cidade"), QStringLiteral("UF")},
                                         {QStringLiteral("Santos"), QStringLiteral("SP")},
                                         {QString::fromUtf8("Belém"), QStringLiteral("PA")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // UTF-8 and Windows-1252 take different roads through the reader.
        for (const QByteArray& bytes : {c.bytes, EncodeCp1252(QString::fromUtf8(c.bytes))}) {
            Sheet sheet(2, 1);
            TableFile::fromBytes(bytes).applyTo(sheet);
            EXPECT_EQ(sheet.rowCount(), 3);
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(rowOf(sheet, r), expected[r]) << r;
        }
        EXPECT_EQ(TableFile::fromBytes(c.bytes).delimiter(), QLatin1Char(';'));
        EXPECT_EQ(SplitLines(QString::fromUtf8(c.bytes)).size(), 3);
    }
    // An empty line between two line ends stays a line.
    Sheet sheet(2, 1);
    TableFile::fromBytes("a;b\r\rc;d\r\n\r\ne;f").applyTo(sheet);
    EXPECT_EQ(sheet.rowCount(), 5);
    EXPECT_EQ(rowOf(sheet, 2), (QStringList{QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(rowOf(sheet, 4), (QStringList{QStringLiteral("e"), QStringLiteral("f")}));
}

TEST(TableLineEnds, TheWriterKeepsCrLf)
{
    QByteArray out;
    AppendTableLine(out, QStringList{QStringLiteral("a\rb"), QStringLiteral("c")}, QLatin1Char(';'));
    EXPECT_EQ(out, QByteArray("a b;c\r\n"));
}

TEST(TableBigFields, ALineWithACellPastTheBoundIsLeftOutWithItsLineNumber)
{
    const QByteArray huge(10 * 1024 * 1024, 'x');
    const QByteArray atBound(static_cast<int>(kMaxCellLength), 'y');
    const QByteArray pastBound(static_cast<int>(kMaxCellLength) + 1, 'z');
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end);
        const QByteArray e(end);
        const QByteArray bytes = "Cidade;UF" + e + "Santos;SP" + e + huge + ";SP" + e + atBound + ";PA" + e + "RJ;" +
                                 pastBound + e + "\"Rio;\"\"" + huge + "\";RJ" + e + "Belém;PA" + e;
        const TableFile table = TableFile::fromBytes(bytes);
        ASSERT_EQ(table.refused().size(), 3u);
        EXPECT_EQ(table.refused()[0].line, 3);
        EXPECT_EQ(table.refused()[1].line, 5);
        EXPECT_EQ(table.refused()[2].line, 6) << "a quoted field is measured too";
        EXPECT_EQ(table.refused()[0].reason, QStringLiteral("um campo tem mais de 1000 caracteres (10485760)"));
        Sheet sheet(2, 1);
        table.applyTo(sheet);
        ASSERT_EQ(sheet.rowCount(), 4);
        EXPECT_EQ(sheet.cell(0, 1), QStringLiteral("Santos"));
        EXPECT_EQ(sheet.cell(0, 2), QString::fromLatin1(atBound)) << "a cell at the bound is kept";
        EXPECT_EQ(sheet.cell(0, 3), QString::fromUtf8("Belém"));
        EXPECT_EQ(sheet.colCount(), 2);
    }
    // A header past the bound leaves no header to read the file by.
    EXPECT_THROW(TableFile::fromBytes(pastBound + ";UF\r\nSantos;SP\r\n"), TableFileError);
}

TEST(TableBigFields, TheFilesLeftOutLinesAreToldOnceWhenTheTablesAreRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray name(2 * static_cast<int>(kMaxCellLength), 'x');
    writeFile(dir.filePath(QStringLiteral("satelite_vg.csv")), "Satelite;Posição\r\nSES-6;-40,5\r\n");
    writeFile(dir.filePath(QStringLiteral("municipios_vg.csv")),
              "Cidade;Estado;Latitude;Longitude;Altitude\r\nSantos;SP;-23,9;-46,3;2\r\n" + name +
                  ";SP;-23;-46;0\r\n" + name + ";RJ;-22;-43;0\r\n");
    Sheet satellites = BuiltInSatelliteSheet();
    Sheet cities = BuiltInCitySheet();
    const QString message = ReadTablePair(dir.path(), satellites, cities, NumberLocale::fromQLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)));
    const QString file = QDir::toNativeSeparators(dir.filePath(QStringLiteral("municipios_vg.csv")));
    EXPECT_EQ(message, QStringLiteral("2 linhas do arquivo \"%1\" foram ignoradas:\n"
                                      "- linha 3: um campo tem mais de 1000 caracteres (2000)\n"
                                      "- linha 4: um campo tem mais de 1000 caracteres (2000)")
                           .arg(file));
    EXPECT_EQ(cities.rowCount(), 2);
    EXPECT_EQ(cities.cell(0, 1), QStringLiteral("Santos"));
    // Nothing to say about tables without such lines.
    writeFile(dir.filePath(QStringLiteral("municipios_vg.csv")), "Cidade;Estado\r\nSantos;SP\r\n");
    EXPECT_TRUE(ReadTablePair(dir.path(), satellites, cities, NumberLocale::fromQLocale(QLocale(QLocale::Portuguese, QLocale::Brazil))).isEmpty());
}

// The satellite table of the report: one row padded by a thousand empty
// fields, a 4 KB file.
QByteArray satelliteTable(const QByteArray& padding)
{
    return "Satelite,Posição\r\nStar One C2,-70.0\r\nSES-6,-40.5" + padding + "\r\nAmazonas 3,-61.0\r\n";
}

Sheet loadedSatellites(const QByteArray& bytes)
{
    Sheet sheet = BuiltInSatelliteSheet();
    TableFile::fromBytes(bytes).applyTo(sheet);
    // The decimal point the table is written in, whatever the machine's.
    CalculateSheet(sheet, Site{-23.55L, -46.63L, 760}, FixedDateSunTimes(1, 3, 2025)(180), NumberLocale());
    return sheet;
}

TEST(WrittenColumns, AWideLineWidensOnlyItselfInPagesAndTables)
{
    const Sheet plain = loadedSatellites(satelliteTable(""));
    const Sheet padded = loadedSatellites(satelliteTable(QByteArray(1000, ',')));
    ASSERT_GE(satelliteTable(QByteArray(1000, ',')).size(), 1000);
    ASSERT_GT(padded.colCount(), 1000) << "the sheet still shows every field the file has";
    // Padding of empty fields writes nothing.
    EXPECT_EQ(SatelliteSheetHtmlInDefaultColours(padded), SatelliteSheetHtmlInDefaultColours(plain));
    QByteArray plainCsv, paddedCsv;
    AppendSheetLines(plainCsv, plain, QLatin1Char(','));
    AppendSheetLines(paddedCsv, padded, QLatin1Char(','));
    EXPECT_EQ(paddedCsv, plainCsv);
    EXPECT_EQ(plainCsv.count('\n'), 4);
    EXPECT_EQ(plainCsv.split('\n')[1].count(','), SatelliteColumn::Count - 1) << "the sheet's own columns";

    // Fields with text are written, on their own line only.
    QByteArray filled;
    for (int i = 0; i < 1000; ++i)
        filled += ",x";
    const Sheet wide = loadedSatellites(satelliteTable(filled));
    QByteArray wideCsv;
    AppendSheetLines(wideCsv, wide, QLatin1Char(','));
    const QList<QByteArray> lines = wideCsv.split('\n');
    const QList<QByteArray> plainLines = plainCsv.split('\n');
    ASSERT_EQ(lines.size(), plainLines.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (i != 2) {
            EXPECT_EQ(lines[i], plainLines[i]) << i;
        }
    }
    EXPECT_EQ(lines[2].count(','), 1001);
    const QByteArray page = SatelliteSheetHtmlInDefaultColours(wide);
    const QByteArray plainPage = SatelliteSheetHtmlInDefaultColours(plain);
    EXPECT_EQ(page.count("<td"), plainPage.count("<td") + 1000 - (SatelliteColumn::Count - 2));
    EXPECT_LT(page.size(), plainPage.size() + 1000 * 100);
}

TEST(WrittenColumns, AHeaderWiderThanTheSheetsOwnColumnsWidensEveryLine)
{
    Sheet sheet = BuiltInSatelliteSheet();
    TableFile::fromBytes("Satelite,Posição,a,b,c,d,e,Nota,Dono\r\nSES-6,-40.5\r\n").applyTo(sheet);
    QByteArray csv;
    AppendSheetLines(csv, sheet, QLatin1Char(','));
    EXPECT_EQ(csv, QByteArray("Satelite,Posi\xE7\xE3o,a,b,c,d,e,Nota,Dono\r\nSES-6,-40.5,,,,,,,\r\n"));
}

TEST(SaveSheetAsHtml, AFileNamedInTheDialogThatIsALinkStaysALinkAndItsTargetIsWritten)
{
    // The user chose that name: a link they keep on purpose.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("alvo.htm"));
    const QString link = dir.filePath(QStringLiteral("planilha.htm"));
    writeFile(target, "antigo");
    ASSERT_TRUE(QFile::link(target, link));
    const Sheet sheet = loadedSatellites(satelliteTable(""));
    SaveSheetAsHtml(sheet, link, SatelliteCellRightAligned, HtmlColours::qtDefault());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), SheetToHtmlPage(sheet, SatelliteCellRightAligned, HtmlColours::qtDefault(), QString()));
}

TEST(SystemErrorReason, ReasonsThisProgramNamesAreInPortugueseAndTheRestTheSystems)
{
    const struct {
        int number;
        const char* reason;
    } cases[] = {
        {ENOSPC, "disco cheio"},
        {EACCES, "permissão negada"},
        {EPERM, "permissão negada"},
        {ENOTDIR, "o caminho não é uma pasta"},
        {ELOOP, "laços demais de links simbólicos"},
        {EEXIST, "o nome já existe"},
        {EMFILE, "arquivos abertos demais"},
        {0, "motivo desconhecido"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemErrorReason(c.number), QString::fromUtf8(c.reason)) << c.number;
    EXPECT_FALSE(SystemErrorReason(ENOTSOCK).isEmpty());
}

} // namespace
