// "Por cidade" as a batch: names, the index, skipped rows, cancelling. The
// pages' content is checked against "Gravar" in BatchCityPageContentTest.
#include "batch/BatchExport.h"
#include "batch/BatchFolder.h"
#include "sheet/SheetColumns.h"

#include "tests/support/BatchTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Gate.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <vector>

namespace {

using batchtest::entries;
using batchtest::readAll;

// Stands for the real page: names the site it was made for.
QByteArray fakePage(const CitySite& s)
{
    // Numbers go through QString::arg without the L flag, so they come out with a decimal point
    // whatever the locale: the cell "-28,67" is read as -28.67 and written "-28.67" even under
    // pt_BR. The expected page texts below rely on this.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(s.row)
        .arg(s.city, s.state)
        .arg(static_cast<double>(s.lat))
        .arg(static_cast<double>(s.lon))
        .arg(static_cast<double>(s.altMetres))
        .toUtf8();
}

// Data rows count from 1, below the titles, and the tests use these numbers. Rows 5 (letters for
// latitude), 6 (empty) and 7 (no altitude) can't be read, which leaves seven pages. The others
// strain the file names: row 4 repeats the name of row 1, row 8 has characters that a file name or
// HTML can't hold as they are, row 9 comes close to the index's own name, and row 10 begins with
// an accent. Changing a row moves the counts, names and row numbers expected in several tests.
Sheet awkwardCities()
{
    return batchtest::citySheet({
        {"São Paulo", "SP", "-23,55", "-46,63", "760"},
        {"Bom Jesus", "PI", "-9,07", "-44,36", "277"},
        {"Bom Jesus", "RS", "-28,67", "-50,43", "1047"},
        {"São Paulo", "SP", "-1", "-2", "3"},
        {"Nada", "XX", "abc", "-2", "3"},
        {},
        {"Sem altitude", "MG", "-19", "-44", ""},
        {"A&B <x> \"y\"", "../..", "0", "-50", "0"},
        {"index", "", "1", "2", "3"},
        {"Índia Ávila", "AC", "-9", "-70", "150"},
    });
}

// Progress that returns true lets the batch go on; false cancels it, as the cancelling tests do.
BatchProgress always()
{
    return [](int, int) { return true; };
}

TEST(BatchCityPages, APagePerReadableCityAndAnIndexWhoseLinksAllOpen)
{
    // The sheet writes decimals with a comma and the expected reasons are in Portuguese, so the
    // locale is set before anything is read.
    batchtest::LocaleScope locale("pt_BR");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::pair<int, int>> calls;
    // The vector has no lock of its own, so this callback counts on being called by one thread at
    // a time, even while several threads make pages.
    const BatchResult r = ExportCityPages(awkwardCities(), dir.path(), fakePage, [&](int done, int total) {
        calls.emplace_back(done, total);
        return true;
    });

    // Names follow the rows, not the order in which threads finish. A slash, angle bracket or
    // quote becomes an underscore, so the state "../.." gives ".._.." and, with the extension,
    // ".._...htm". The empty state leaves "index -", which keeps that city apart from index.htm,
    // and the second São Paulo takes " (2)".
    const QStringList pages = {
        QStringLiteral("São Paulo - SP.htm"),   QStringLiteral("Bom Jesus - PI.htm"),
        QStringLiteral("Bom Jesus - RS.htm"),   QStringLiteral("São Paulo - SP (2).htm"),
        QStringLiteral("A&B _x_ _y_ - .._...htm"), QStringLiteral("index -.htm"),
        QStringLiteral("Índia Ávila - AC.htm"),
    };
    EXPECT_EQ(r.files, pages + QStringList{QStringLiteral("index.htm")});
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.folder, QDir::toNativeSeparators(dir.path()));
    EXPECT_EQ(entries(dir.path()).size(), r.files.size());
    // Pages finish on several threads at once: the count only grows.
    ASSERT_GE(calls.size(), 2u);
    // Progress starts with a call at zero, before any file is done. The total is the seven
    // readable rows plus the index, 8; skipped rows are not in it.
    EXPECT_EQ(calls.front(), std::make_pair(0, 8));
    EXPECT_EQ(calls.back(), std::make_pair(8, 8));
    for (size_t i = 1; i < calls.size(); ++i) {
        // Strictly less: no count may come twice. Counts may be missing, though, which is why only
        // the first and last calls are pinned above and not how many there are.
        EXPECT_LT(calls[i - 1].first, calls[i].first);
        EXPECT_EQ(calls[i].second, 8);
    }

    // Each page is the one made for its row, the duplicate included.
    EXPECT_EQ(readAll(dir.filePath(pages[3])), QByteArray("4|São Paulo|SP|-1|-2|3"));
    // The number is the row in the sheet, not the place among the pages: the sixth page comes from
    // row 9 because rows 5, 6 and 7 were skipped. The empty state shows as two bars together.
    EXPECT_EQ(readAll(dir.filePath(pages[5])), QByteArray("9|index||1|2|3"));

    // Skipped rows come in sheet order, each with its own reason. An empty altitude is refused and
    // not taken as zero, while row 8, with a real "0", gets its page.
    ASSERT_EQ(r.skipped.size(), 3u);
    EXPECT_EQ(r.skipped[0].row, 5);
    EXPECT_EQ(r.skipped[0].reason, QStringLiteral("a latitude \"abc\" não é um número"));
    EXPECT_EQ(r.skipped[1].row, 6);
    EXPECT_EQ(r.skipped[1].reason, QStringLiteral("linha vazia"));
    EXPECT_EQ(r.skipped[2].name, QStringLiteral("Sem altitude"));
    EXPECT_EQ(r.skipped[2].reason, QStringLiteral("a altitude \"\" não é um número"));

    // The index links every page once, and every link opens its file.
    const QByteArray index = readAll(dir.filePath(QStringLiteral("index.htm")));
    QStringList linked;
    const QRegularExpression href(QStringLiteral("<a href=\"([^\"]*)\">"));
    for (auto m = href.globalMatch(QString::fromLatin1(index)); m.hasNext();) {
        // The link holds UTF-8 bytes as percent codes, so it must be decoded before it can be
        // compared with a name on disk.
        const QString target = QUrl::fromPercentEncoding(m.next().captured(1).toLatin1());
        EXPECT_TRUE(QFileInfo(dir.filePath(target)).isFile()) << target.toStdString();
        linked << target;
    }
    // The index goes by state and the pages by row, so both lists are sorted first. Comparing
    // whole lists also catches a page linked twice or left out, which checking that each link
    // opens would not.
    QStringList expected = pages;
    linked.sort();
    expected.sort();
    EXPECT_EQ(linked, expected);
    EXPECT_TRUE(index.contains("A&amp;B &lt;x&gt; &quot;y&quot;</a>"));
    EXPECT_TRUE(index.contains("<h2>(sem estado)</h2>"));
    // A hex escape in C++ runs on for as long as hex digits follow. These work because "n" and "v"
    // are not hex digits; a letter from a to f straight after the code would be taken into it.
    EXPECT_TRUE(index.contains("\xcdndia \xc1vila</a>"));  // Windows-1252, like the pages
    // One name, two encodings in the same file: "Í" is the single byte CD in the text shown, but
    // C3 8D, its UTF-8 form, in the link.
    EXPECT_TRUE(index.contains("href=\"%C3%8Dndia%20%C3%81vila%20-%20AC.htm\""));
    // By state: PI before RS, both São Paulo under SP.
    EXPECT_LT(index.indexOf("<h2>PI</h2>"), index.indexOf("<h2>RS</h2>"));
    EXPECT_EQ(index.count(">S\xe3o Paulo</a>"), 2);
}

TEST(BatchCityPages, CancellingStopsAfterTheFileBeingWritten)
{
    batchtest::LocaleScope locale("pt_BR");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One thread takes the rows in order, which makes the result exact: progress answers true at
    // 0, 1 and 2 and false at 3, so rows 1, 2 and 3 are on disk.
    const BatchResult r = ExportCityPages(
        awkwardCities(), dir.path(), fakePage, [](int done, int) { return done < 3; }, CurrentNumberLocale(), BatchRun{1});
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.files.size(), 3);
    // The three pages, whole, and nothing else: no index, no half-written file.
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("Bom Jesus - PI.htm"),
                                                QStringLiteral("Bom Jesus - RS.htm"),
                                                QStringLiteral("São Paulo - SP.htm")}));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Bom Jesus - RS.htm"))),
              QByteArray("3|Bom Jesus|RS|-28.67|-50.43|1047"));
}

TEST(BatchCityPages, CancellingOnManyThreadsFinishesThePagesUnderWayAndNoMore)
{
    batchtest::LocaleScope locale("pt_BR");
    Sheet many = batchtest::citySheet({});
    // Row 0 holds the titles, so 401 rows make 400 cities. Each city's altitude is its row number,
    // which lets the end of a page be matched with its file name.
    many.setRowCount(401);
    for (int r = 1; r <= 400; ++r) {
        const QStringList row = {QStringLiteral("Cidade %1").arg(r), QStringLiteral("MG"), QStringLiteral("-19"),
                                 QStringLiteral("-44"), QString::number(r)};
        for (int c = 0; c < 5; ++c)
            many.setCell(c, r, row[c]);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The first eight pages go through; any later one waits at the gate
    // until the cancel, so the pages made after it are known whatever the
    // machine's speed: those held at the gate, one a thread.
    constexpr int Threads = 4, Admitted = 8;
    Gate gate;
    std::atomic<bool> cancel{false};
    BatchRun run(Threads);
    run.cancel = &cancel;
    // Items count from 0, so 0 to 7 pass and 8 onwards wait. The number let through must be at
    // least the five pages the cancel waits for; with fewer, every worker would stand at the gate
    // and the cancel would never come.
    run.beforeItem = [&](int item) {
        if (item >= Admitted)
            gate.wait();
    };
    int cancelledAt = -1;
    const BatchProgress cancelAtFive = [&](int done, int) {
        if (done < 5)
            return true;
        cancelledAt = done;
        cancel = true;  // as the dialog's button does, before the workers go on
        // The flag must be set before the gate opens. The other way round, a released worker could
        // finish its page and take another before seeing the cancel.
        gate.open();
        return false;
    };
    const BatchResult r = ExportCityPages(many, dir.path(), fakePage, cancelAtFive, CurrentNumberLocale(), run);
    // If the gate gave up waiting, pages would have passed before the cancel and the upper bound
    // below would depend on the machine's speed.
    EXPECT_FALSE(gate.timedOut());
    EXPECT_TRUE(r.cancelled);
    // The pages under way when the cancel came finish; none starts after.
    ASSERT_GE(cancelledAt, 5);
    EXPECT_GE(r.files.size(), cancelledAt);
    // At most 8 pages let through plus one held by each of the 4 threads: 12 of the 400.
    EXPECT_LE(r.files.size(), Admitted + Threads);
    QStringList listed = r.files;
    listed.sort();
    EXPECT_EQ(entries(dir.path()), listed);
    for (const QString& f : r.files) {
        const QByteArray page = readAll(dir.filePath(f));
        // The second word of "Cidade 7 - MG.htm" is 7, and its page must end in "|-19|-44|7". The
        // bar before the number keeps a page of city 17 from passing for city 7.
        EXPECT_TRUE(page.endsWith("|-19|-44|" + f.section(' ', 1, 1).toLatin1())) << page.toStdString();
    }
}

TEST(BatchCityPages, AnUnwritableFolderWritesNothingAndAFailingPageStopsTheBatch)
{
    batchtest::LocaleScope locale("pt_BR");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int pagesMade = 0;
    const CityPage counting = [&](const CitySite& s) {
        ++pagesMade;
        return fakePage(s);
    };
    // The folder is missing and must not be created. The error has to come before the first page
    // is made, hence the count of zero as well as the empty directory.
    EXPECT_THROW(ExportCityPages(awkwardCities(), dir.filePath(QStringLiteral("falta/pasta")), counting, always()),
                 BatchError);
    EXPECT_EQ(pagesMade, 0);
    EXPECT_TRUE(entries(dir.path()).isEmpty());

    const CityPage failing = [&](const CitySite& s) -> QByteArray {
        if (s.row == 3)
            throw ConversionError("'x' is not a valid floating point value");
        return fakePage(s);
    };
    // With one thread, rows 1 and 2 are already written when row 3 throws. The page's own
    // exception reaches the caller with its type, not turned into a BatchError, and no index is
    // written for the part that was done.
    EXPECT_THROW(ExportCityPages(awkwardCities(), dir.path(), failing, always(), CurrentNumberLocale(), BatchRun{1}),
                 ConversionError);
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("Bom Jesus - PI.htm"),
                                                QStringLiteral("São Paulo - SP.htm")}));
}

TEST(BatchCityPages, AWriteThatFailsPartWaySaysWhichFileWhyAndHowManyStayed)
{
    batchtest::LocaleScope locale("pt_BR");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The third page is too big for the size limit, as for a full disk.
    const CityPage third = [](const CitySite& s) {
        // 64 KiB against a limit of 16 KiB, while the other pages take only some dozens of bytes,
        // so row 3 alone fails.
        return s.row == 3 ? QByteArray(64 * 1024, 'x') : fakePage(s);
    };
    QString message;
    {
        // The inner block ends the limit before the checks; the message is kept outside it for
        // them.
        FileSizeLimit limit(16 * 1024);
        try {
            ExportCityPages(awkwardCities(), dir.path(), third, always(), CurrentNumberLocale(), BatchRun{1});
            ADD_FAILURE() << "no error";
        } catch (const BatchError& e) {
            message = QString::fromUtf8(e.what());
        }
    }
    const QString folder = QDir::toNativeSeparators(dir.path());
    // The message counts whole files only: 2, without the one that failed.
    EXPECT_EQ(message, QStringLiteral("Não foi possível gravar o arquivo \"%1\": arquivo grande demais.\n\n"
                                      "A exportação parou: 2 arquivos completos ficaram gravados na pasta \"%2\".")
                           .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("Bom Jesus - RS.htm"))), folder));
    // The pages before it, whole; nothing of the failed one, no index.
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("Bom Jesus - PI.htm"),
                                                QStringLiteral("São Paulo - SP.htm")}));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Bom Jesus - PI.htm"))),
              QByteArray("2|Bom Jesus|PI|-9.07|-44.36|277"));
}

TEST(BatchCityRows, ASiteOffTheEarthIsSkippedWithTheFieldAndItsRange)
{
    batchtest::LocaleScope locale("pt_BR");
    // Limits are inclusive, so latitude 90 stays and 91 goes. Each of the three bad rows breaks a
    // different field, so each reason must name its own field and range.
    const CitySites read = ReadCitySites(batchtest::citySheet({
        {"Polo", "XX", "90", "0", "0"},             // on the border: kept
        {"Além", "XX", "91", "0", "0"},
        {"Longe", "XX", "0", "1000", "0"},
        {"Fundo", "XX", "0", "0", "-1e308"},
        {"São Paulo", "SP", "-23,55", "-46,63", "760"},
    }));
    ASSERT_EQ(read.sites.size(), 2u);
    EXPECT_EQ(read.sites[0].city, QStringLiteral("Polo"));
    EXPECT_EQ(read.sites[1].city, QStringLiteral("São Paulo"));
    ASSERT_EQ(read.skipped.size(), 3u);
    EXPECT_EQ(read.skipped[0].row, 2);
    EXPECT_EQ(read.skipped[0].reason, QStringLiteral("a latitude deve estar entre -90 e 90 graus (valor: 91)"));
    EXPECT_EQ(read.skipped[1].reason,
              QStringLiteral("a longitude deve estar entre -360 e 360 graus (valor: 1000)"));
    // Only the start is compared, leaving open how a value as long as -1e308 is written out.
    EXPECT_TRUE(read.skipped[2].reason.startsWith(QStringLiteral("a altitude deve estar entre -500 e 9000 metros")))
        << read.skipped[2].reason.toStdString();
}

// What the texts give, the reference: showing the value, then reading it.
long double throughTexts(long double v, const NumberLocale& locale)
{
    return NumEditValue(NumEditText(v, locale), locale);
}

TEST(BatchCityRows, AValueThroughTheSiteEditIsWhatItsTextsGive)
{
    // Values chosen around the rounding: 4.9e-15, 5e-15 and 5.1e-15 lie just below, about at and
    // just above half a unit of the 14th decimal. The tiny negatives and -0.0 try the sign of a
    // result that rounds to zero, and the runs of nines try a carry into the whole part.
    std::vector<long double> values = {0.0L, -0.0L, 1e-20L, -1e-20L, 4.9e-15L, 5e-15L, -5e-15L, 5.1e-15L,
                                       -23.55L, -46.63L, 760.0L, 90.0L, -360.0L, 9000.0L, -500.0L,
                                       1.0L / 3, -2.0L / 3, 99999.999999999999L, -99999.99999999999L,
                                       1e5L, -1e5L, 123456.789L, 1e300L, -1e-300L};
    // Exactly halfway between two 14-decimal texts (an odd count of 2^-15,
    // whose 15th decimal is the last, a 5), either way of the even one, on
    // whole parts of each size; and the long doubles just beside them.
    for (long double whole : {0.0L, 1.0L, 47.0L, 359.0L, 8999.0L, 99998.0L}) {
        for (int odd = 1; odd < 200; odd += 2) {
            // For example, 2^-15 is 0.000030517578125, midway between the texts ending in 12 and
            // 13. Every tie is exact in binary, so its neighbours on both sides really do fall off
            // the midpoint.
            const long double tie = whole + std::ldexp(static_cast<long double>(odd), -15);
            for (long double v : {tie, std::nextafter(tie, 0.0L), std::nextafter(tie, 1e6L)}) {
                values.push_back(v);
                values.push_back(-v);
            }
        }
    }
    // Any value a site may take, and far smaller ones.
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> scale(-20, 5);
    for (int i = 0; i < 20000; ++i)
        values.push_back(static_cast<long double>(unit(random)) * std::pow(10.0L, scale(random))
                         + static_cast<long double>(unit(random)) * 1e-17L);
    // One locale with a decimal comma and one with a point, since the reference goes through text
    // in the locale given.
    for (const char* name : {"pt_BR", "en_US"}) {
        batchtest::LocaleScope scope(name);
        const NumberLocale locale = CurrentNumberLocale();
        for (const long double v : values) {
            const long double expected = throughTexts(v, locale);
            const long double got = ValueThroughSiteEdit(v, locale);
            // Equality alone takes -0.0 and 0.0 for the same, so the sign bit is compared too.
            ASSERT_TRUE(got == expected && std::signbit(got) == std::signbit(expected))
                << name << ": " << NumEditText(v, locale).toStdString() << " gives "
                << NumEditText(got, locale).toStdString();
        }
    }
}

TEST(BatchCityClock, EachCityIsInItsOwnZone)
{
    // Bias is in minutes to add to local time to get UTC: 240 for Manaus is UTC-4, 180 for São
    // Paulo UTC-3. The state alone can't decide it: Eirunepé and Manaus are both in AM, an hour
    // apart, and so are Fernando de Noronha and Recife in PE.
    const QDate june(2026, 6, 15);
    const struct {
        const char* city;  // UTF-8, as the city table writes it
        const char* state;
        int bias;
    } cases[] = {
        {"Manaus", "AM", 240},           {"São Paulo", "SP", 180},  {"Rio Branco", "AC", 300},
        {"Eirunepé", "AM", 300},         {"Cuiabá", "MT", 240},     {"Fernando de Noronha", "PE", 120},
        {"Recife", "PE", 180},
    };
    for (const auto& c : cases) {
        CitySite site;
        site.city = QString::fromUtf8(c.city);
        site.state = QString::fromUtf8(c.state);
        EXPECT_EQ(CityBiasMinutes(site, june), c.bias) << c.city;
    }
}

TEST(BatchCityClock, TheManausPageHasItsSunTimesInManausTime)
{
    batchtest::LocaleScope locale("pt_BR");
    Sheet satellites = Sheet::withTitles({QStringLiteral("Satelite"), QStringLiteral("Posição"),
                                          QStringLiteral("Azimute"), QStringLiteral("Elevação"),
                                          QStringLiteral("Hora Az."), QStringLiteral("Polarização"),
                                          QString()},
                                         3);
    satellites.setCell(0, 1, QStringLiteral("Star One C2"));
    satellites.setCell(1, 1, QStringLiteral("-70,0"));
    satellites.setCell(0, 2, QStringLiteral("SES-6"));
    satellites.setCell(1, 2, QStringLiteral("-40,5"));
    // Stands in for the HTML writer and puts out only the Sun times, so the pages can differ in
    // nothing but those.
    const SheetHtmlWriter cells = [](const Sheet& s) {
        QByteArray out;
        for (int r = 1; r < s.rowCount(); ++r)
            out += s.cell(SatelliteColumn::SunTime, r).toLatin1() + '|';
        return out;
    };
    CitySite manaus;
    manaus.city = QStringLiteral("Manaus");
    manaus.state = QStringLiteral("AM");
    manaus.lat = -3.119L;
    manaus.lon = -60.0217L;
    manaus.altMetres = 92;
    // Near the equinox both satellites' azimuths meet the Sun in daylight.
    const QDate date(2026, 3, 15);
    // The same page is made three ways: with the zone found from the city, with 240 minutes fixed,
    // and with 180. It must equal the second and differ from the third; without the third, a page
    // that ignored the zone could pass.
    const QByteArray page = CalculatedCityPageInCityTime(satellites, date, cells)(manaus);
    const QByteArray inManaus = CalculatedCityPage(satellites, FixedDateSunTime(15, 3, 2026, 240), cells)(manaus);
    const QByteArray inBrasilia = CalculatedCityPage(satellites, FixedDateSunTime(15, 3, 2026, 180), cells)(manaus);
    EXPECT_EQ(page, inManaus);
    EXPECT_NE(page, inBrasilia) << "the zones differ by an hour";
    // Two full times, one for each satellite. Blank cells would make the pages equal without
    // proving anything.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\|\\d\\d:\\d\\d:\\d\\d\\|$"))
                    .match(QString::fromLatin1(page)).hasMatch())
        << page.toStdString();
}

TEST(BatchSummary, SaysHowManyFilesWhereAndWhichRowsWereSkipped)
{
    BatchResult r;
    r.folder = QStringLiteral("/tmp/páginas");
    r.files = QStringList{QStringLiteral("a.htm")};
    // One file takes the singular, and with no skipped rows the text ends at the folder, with no
    // list.
    EXPECT_EQ(BatchSummary(r), QStringLiteral("1 arquivo gravado na pasta \"/tmp/páginas\"."));

    r.files << QStringLiteral("b.htm") << QStringLiteral("index.htm");
    r.cancelled = true;
    r.skipped.push_back({QStringLiteral("cidade"), 5, QStringLiteral("Nada"),
                         QStringLiteral("a latitude \"abc\" não é um número")});
    EXPECT_EQ(BatchSummary(r), QStringLiteral("Exportação interrompida. 3 arquivos gravados na pasta "
                                              "\"/tmp/páginas\".\n\n1 linha ignorada:\n- cidade \"Nada\" "
                                              "(linha 5): a latitude \"abc\" não é um número"));

    // Forty equal rows go past the length of the list: 15 are written out and the remaining 40 -
    // 15 = 25 are only counted in the last line.
    r.skipped.resize(40, r.skipped.front());
    const QString many = BatchSummary(r);
    EXPECT_TRUE(many.contains(QStringLiteral("40 linhas ignoradas:")));
    EXPECT_EQ(many.count(QStringLiteral("\n- ")), 15);
    EXPECT_TRUE(many.endsWith(QStringLiteral("\n... e mais 25.")));
}

} // namespace
