/*
 * Checks how a sheet becomes an HTML table in Windows-1252 bytes, and how that table reaches the
 * disk. One small satellite sheet and one fixed set of colours feed the comparisons with a golden
 * file, the prefilled pattern and the save tests. Where single cells matter, the output is cut
 * into lines and a cell is found by counting, so those helpers depend on the writer putting one
 * cell on a line. The save tests work in temporary folders and look at what is left there as well
 * as at the file's bytes.
 */
#include "sheet/SheetAlignment.h"
#include "formats/SaveFile.h"
#include "formats/SheetHtml.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Distinct colours with letters in their hex digits, so that a swapped role
// or lower-case digits show.
HtmlColours testColours()
{
    // These come out in the expected lines as upper-case hex: the header is #ECE9D8, and 0x0A,
    // 0x0B, 0x0C must keep their leading zeros as #0A0B0C.
    HtmlColours c;
    c.header = QColor(0xEC, 0xE9, 0xD8);
    c.headerText = QColor(0x1A, 0x2B, 0x3C);
    c.band1 = QColor(0xFF, 0xFF, 0xE1);
    c.band2 = QColor(0xFF, 0xFF, 0xFF);
    c.text = QColor(0x0A, 0x0B, 0x0C);
    return c;
}

// The header line of a satellite file with no title for the seventh column,
// one satellite in view and one below the horizon.
Sheet exampleSheet()
{
    // The row count includes the header, so 3 gives row 0 for the titles and rows 1 and 2 for the
    // data.
    Sheet s = Sheet::withTitles({QStringLiteral("Satelite"), QStringLiteral("Posição"), QStringLiteral("Azimute"),
                                 QStringLiteral("Elevação"), QStringLiteral("Hora Az."),
                                 QStringLiteral("Polarização"), QString()},
                                3);
    // The seventh cell is empty in the first data row and dashes in the second. The alignment test
    // below relies on that empty cell.
    const QStringList rows[] = {
        {"Star One C2", "-70,0", "327,52", "58,11", "16:41:07", "-14,80", ""},
        {"Intelsat 11", "-43,0", "----", "----", "----", "----", "----"},
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 7; ++c)
            s.setCell(c, r + 1, rows[r][c]);
    return s;
}

// A file that cannot be opened gives the same empty result as an empty file, so callers that read
// the golden file assert that it is not empty before comparing.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Splits the output into lines without their CR LF. Text ending in a line feed splits into one
// extra empty piece, which is checked and dropped. The checks are EXPECTs because an ASSERT cannot
// be used in a function that returns a value.
QList<QByteArray> htmlLines(const QByteArray& html)
{
    QList<QByteArray> lines = html.split('\n');
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line has no line end";
    lines.removeLast();
    for (QByteArray& l : lines) {
        EXPECT_TRUE(l.endsWith('\r')) << l.constData();
        l.chop(1);
    }
    return lines;
}

// The line of the cell (row, col) in a sheet 'cols' wide.
QByteArray cellLine(const QList<QByteArray>& lines, int row, int col, int cols)
{
    // One line opens the table, and a row takes cols + 2 lines: its opening, its cells and its
    // closing. Row 1, column 6 of 7 is at 1 + 1 * 9 + 1 + 6 = 17. value() returns empty bytes for
    // an index out of range, so a short output fails the comparison instead of stopping the
    // program.
    return lines.value(1 + row * (cols + 2) + 1 + col);
}

// The pattern with each varying cell's bytes is the sheet holding those
// texts written whole: an empty cell loses its right alignment, awkward
// texts their characters, in either band, beside rows that stay.
TEST(SheetHtmlPattern, WritesWhatTheSheetHoldingTheTextsWrites)
{
    // Only columns 2 to 6 of rows 1, 2 and 4 vary. Row 3 and the outer columns hold text that must
    // come from the pattern itself, including characters that need escaping.
    Sheet base = exampleSheet();
    base.setRowCount(5);
    base.setColCount(9);
    base.setCell(0, 3, QStringLiteral("Sem posição <nota>"));
    base.setCell(6, 3, QStringLiteral("a & b"));
    base.setCell(0, 4, QStringLiteral("D"));
    base.setCell(1, 4, QStringLiteral("12"));
    base.setCell(8, 4, QStringLiteral("além da tabela"));
    const std::vector<int> rows = {1, 2, 4};
    const SheetHtmlLook look = HtmlLook(SatelliteCellRightAligned, testColours());
    const SheetHtmlPattern pattern(base, look, 2, 6, rows);
    const QStringList texts[] = {
        {"1,00", "", "x\r\ny", "€ < ł", "----"},
        {"", "", "", "", ""},
        {"359,99", "-0,01", "00:00:00", "", "a&b"},
    };
    Sheet expected = base;
    // Cell bytes go in row by row, five to a row, so column 2 + j of rows[k] is at k * 5 + j:
    // "00:00:00" in row 4 is at 2 * 5 + 2 = 12.
    std::vector<QByteArray> bytes;
    for (size_t k = 0; k < rows.size(); ++k) {
        for (int j = 0; j < 5; ++j) {
            expected.setCell(2 + j, rows[k], texts[k][j]);
            // An empty text is handed over as empty bytes without going through HtmlCellBytes;
            // this is how the pattern is told that the cell is empty.
            bytes.push_back(texts[k][j].isEmpty() ? QByteArray() : HtmlCellBytes(texts[k][j]));
        }
    }
    // The views own nothing, so bytes must outlive the call to table(). That call gets a bare
    // pointer with no count, so there must be a view for each varying cell, here 3 * 5 = 15.
    const std::vector<QByteArrayView> views(bytes.begin(), bytes.end());
    EXPECT_EQ(pattern.table(views.data()), SheetToHtml(expected, SatelliteCellRightAligned, testColours()));
    // Both column bounds are inclusive. Reaching column 7, or naming the header row 0 as a varying
    // row, is refused.
    EXPECT_THROW(SheetHtmlPattern(base, look, 2, 7, rows), std::logic_error);
    EXPECT_THROW(SheetHtmlPattern(base, look, 2, 6, {0, 1}), std::logic_error);
}

TEST(SheetToHtml, MatchesTheGoldenFileByteForByte)
{
    const QByteArray golden = readAll(QStringLiteral(PARVOLIN_TEST_DATA_DIR "/formats/golden/satellite_example.htm"));
    ASSERT_FALSE(golden.isEmpty());
    const QByteArray html = SheetToHtml(exampleSheet(), SatelliteCellRightAligned, testColours());
    EXPECT_EQ(html, golden);
    // One line opens the table, three rows take 7 + 2 lines each and one closes it: 1 + 27 + 1 =
    // 29.
    EXPECT_EQ(htmlLines(html).size(), 29);
}

TEST(SheetToHtmlPage, DeclaresItsBytesAndCaptionsTheGoldenTableWithoutTouchingItsCells)
{
    const QByteArray golden = readAll(QStringLiteral(PARVOLIN_TEST_DATA_DIR "/formats/golden/satellite_example.htm"));
    ASSERT_FALSE(golden.isEmpty());
    // The caption holds a line break, accented letters, the three characters that need escaping,
    // and U+2212, which Windows-1252 lacks and which is written as its decimal code 8722.
    const QString caption = QStringLiteral("Local: São Paulo - SP (latitude -23,5505, longitude -46,6333)\n"
                                           "Hora Az. em 25/12/2026, horário de São Paulo (UTC\u22123) <&>");
    const QByteArray page = SheetToHtmlPage(exampleSheet(), SatelliteCellRightAligned, testColours(), caption);
    QList<QByteArray> lines = page.split('\n');
    // Three pieces are the least that takeFirst() and takeAt(1) below can work on, as neither
    // accepts an index out of range.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.takeFirst(), QByteArray("<meta charset=\"windows-1252\">\r"));
    // Windows-1252 bytes for what it holds, references for the rest.
    EXPECT_EQ(lines.takeAt(1), QByteArray("<caption>Local: S\xe3o Paulo - SP (latitude -23,5505, longitude -46,6333)<br>"
                                          "Hora Az. em 25/12/2026, hor\xe1rio de S\xe3o Paulo (UTC&#8722;3) &lt;&amp;&gt;"
                                          "</caption>\r"));
    EXPECT_EQ(lines.join('\n'), golden);
    // Without a caption, the declaration and the table alone.
    EXPECT_EQ(SheetToHtmlPage(exampleSheet(), SatelliteCellRightAligned, testColours(), QString()),
              QByteArray("<meta charset=\"windows-1252\">\r\n") + golden);
}

TEST(SheetToHtml, EmptyHeaderCellOfARightAlignedColumnKeepsItsAlignment)
{
    const auto lines = htmlLines(SheetToHtml(exampleSheet(), SatelliteCellRightAligned, testColours()));
    EXPECT_EQ(cellLine(lines, 0, 6, 7),
              QByteArray("<td nowrap align=\"right\" bgcolor=\"#ECE9D8\"><font color=\"#1A2B3C\"><br></font></td>"));
    // An empty data cell of the same column carries no alignment.
    EXPECT_EQ(cellLine(lines, 1, 6, 7),
              QByteArray("<td nowrap bgcolor=\"#FFFFE1\"><font color=\"#0A0B0C\"><br></font></td>"));
}

TEST(SheetToHtml, BandsFollowThePositionNotTheRowAfterASort)
{
    Sheet s = Sheet::withTitles({QStringLiteral("Satelite"), QStringLiteral("Posição")}, 4);
    const char* names[] = {"C", "A", "B"};
    for (int r = 1; r <= 3; ++r)
        s.setCell(0, r, QString::fromLatin1(names[r - 1]));
    // The list gives, for each new position, the old row that moves there. Rows 1 to 3 hold C, A,
    // B, so 2, 3, 1 puts A first, B second and C last.
    s.reorderDataRows({2, 3, 1});  // A, B, C
    const auto lines = htmlLines(SheetToHtml(s, SatelliteCellRightAligned, testColours()));
    const struct {
        int row;
        const char* text;
        const char* band;
    } expected[] = {{1, "A", "#FFFFE1"}, {2, "B", "#FFFFFF"}, {3, "C", "#FFFFE1"}};
    for (const auto& e : expected) {
        const QByteArray line = cellLine(lines, e.row, 0, 2);
        EXPECT_TRUE(line.contains(QByteArray("bgcolor=\"") + e.band + "\"")) << line.constData();
        // The closing tag is part of the search, so the letter must be the end of the cell's text
        // and not a letter of some tag.
        EXPECT_TRUE(line.contains(QByteArray(">") + e.text + "</font>")) << line.constData();
    }
}

TEST(SheetToHtml, WritesCellTextAsHtmlInWindows1252)
{
    // A character beyond U+FFFF must become one reference, not one for each surrogate. U+0080
    // needs a reference because byte 0x80 already means the euro sign, while U+0081 has its own
    // byte. The plain long texts have 63, 64 and 65 characters; the one ending in an ampersand
    // grows from 63 characters to 67 bytes.
    const struct {
        const char* text;  // UTF-8
        QByteArray written;
    } cases[] = {
        {"Canal & Cia", "Canal &amp; Cia"},
        {"<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
        {"\"aspas\" 'simples'", "\"aspas\" 'simples'"},
        {"Posição", "Posi\xE7\xE3o"},
        {"€ – “x” ™ Ÿ", "\x80 \x96 \x93x\x94 \x99 \x9F"},
        {"Ω", "&#937;"},
        {"a\xF0\x9F\x93\xA1" "b", "a&#128225;b"},
        {"um\r\ndois\rtr\xC3\xAAs\nquatro", "um<br>dois<br>tr\xEAs<br>quatro"},
        {"\xC2\x81", "\x81"},  // an undefined byte read back from a table file
        {"\xC2\x80", "&#128;"},
        // Around the length up to which a cell's bytes are gathered at once.
        {"0123456789012345678901234567890123456789"
         "01234567890123456789abc",
         "0123456789012345678901234567890123456789"
         "01234567890123456789abc"},
        {"0123456789012345678901234567890123456789"
         "01234567890123456789abcd",
         "0123456789012345678901234567890123456789"
         "01234567890123456789abcd"},
        {"0123456789012345678901234567890123456789"
         "01234567890123456789abcde",
         "0123456789012345678901234567890123456789"
         "01234567890123456789abcde"},
        {"0123456789012345678901234567890123456789"
         "01234567890123456789ab&",
         "0123456789012345678901234567890123456789"
         "01234567890123456789ab&amp;"},
        {"0123456789012345678901234567890123456789"
         "01234567890123456789ab\xC3\xA9Z",
         "0123456789012345678901234567890123456789"
         "01234567890123456789ab\xE9Z"},
    };
    for (const auto& c : cases) {
        // Row 0 stays an empty header, so the text lands in the first data row, which has the
        // first band's colour.
        Sheet s(1, 2);
        s.setCell(0, 1, QString::fromUtf8(c.text));
        const auto lines = htmlLines(SheetToHtml(s, SatelliteCellRightAligned, testColours()));
        EXPECT_EQ(cellLine(lines, 1, 0, 1),
                  "<td nowrap bgcolor=\"#FFFFE1\"><font color=\"#0A0B0C\">" + c.written + "</font></td>")
            << c.text;
    }
}

TEST(HtmlColours, TakesTheScreenRolesOfThePalette)
{
    QPalette p;
    const QPalette::ColorRole roles[] = {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                         QPalette::Button, QPalette::ButtonText, QPalette::ToolTipBase,
                                         QPalette::ToolTipText, QPalette::AlternateBase};
    int i = 1;
    for (QPalette::ColorRole role : roles) {
        // The factors give each role its own colour, so reading a wrong role shows: Button is
        // fifth and gets (100, 50, 25). The ninth reaches only 180, within the range of a colour
        // component. Only the Active group is set.
        p.setColor(QPalette::Active, role, QColor(i * 20, i * 10, i * 5));
        ++i;
    }
    const HtmlColours c = HtmlColours::fromPalette(p);
    EXPECT_EQ(c.header, p.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(c.headerText, p.color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(c.band1, p.color(QPalette::Active, QPalette::ToolTipBase));
    EXPECT_EQ(c.band2, p.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(c.text, p.color(QPalette::Active, QPalette::Text));
}

// The command line writes the default texts without Qt Gui: they must be
// what the window's default colours convert to.
TEST(HtmlColours, TheDefaultTextsAreTheDefaultColoursWritten)
{
    const HtmlColourTexts fixed = HtmlColourTexts::qtDefault();
    const HtmlColourTexts converted(HtmlColours::qtDefault());
    EXPECT_EQ(fixed.header, converted.header);
    EXPECT_EQ(fixed.headerText, converted.headerText);
    EXPECT_EQ(fixed.band1, converted.band1);
    EXPECT_EQ(fixed.band2, converted.band2);
    EXPECT_EQ(fixed.text, converted.text);
    // The comparisons above would still pass if both sides changed together; this pins one value.
    EXPECT_EQ(fixed.band1, "#FFFFDC");
}

TEST(SaveSheetAsHtml, ReplacesAnExistingFileWithTheTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("folha.htm"));
    {
        // The old content is far longer than the new table, so a save that overwrote it without
        // truncating would leave a tail of x. The block closes the file before the save begins.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(50000, 'x'));
    }
    SaveSheetAsHtml(exampleSheet(), path, SatelliteCellRightAligned, testColours());
    EXPECT_EQ(readAll(path), SheetToHtmlPage(exampleSheet(), SatelliteCellRightAligned, testColours(), QString()));
    // The target must be the only file listed, with no working file left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("folha.htm")});
}

TEST(SaveSheetAsHtml, FolderThatDoesNotExistFailsWithTheMessageAndWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nao/existe/folha.htm"));
    try {
        SaveSheetAsHtml(exampleSheet(), path, SatelliteCellRightAligned, testColours());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Cannot Create file ") + path);
    }
    // The missing parent folders must not be created on the way to the error.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("nao"))).exists());
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(SaveSheetAsHtml, FailedWriteLeavesTheExistingFileUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("folha.htm"));
    const QByteArray before("<table>old</table>\r\n");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(before);
    }
    Sheet big = exampleSheet();
    // 500 rows of seven cells need far more than the 1024 bytes allowed below, so the write is
    // sure to run into the limit.
    big.setRowCount(500);
    // Set only in the handler, so a save that returns normally is caught by the check after the
    // block.
    bool failed = false;
    {
        // The limit lives only inside this block, and the old file is read back after it ends.
        FileSizeLimit limit(1024);
        try {
            SaveSheetAsHtml(big, path, SatelliteCellRightAligned, testColours());
        } catch (const FileWriteError& e) {
            failed = true;
            // Where and why, not Qt's "Unknown error".
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Não foi possível gravar o arquivo \"%1\": arquivo grande demais.")
                          .arg(QDir::toNativeSeparators(path)));
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(readAll(path), before);
    // Hidden files are listed too, so a partly written file with a dot name would also show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("folha.htm")});
}

} // namespace
