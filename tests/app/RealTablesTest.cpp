// The committed tables of every municipality and the satellites in view of
// Brazil, loaded through the real start-up path in both locales.
#include "tests/support/FakeDialogs.h"
#include "app/NumEdit.h"
#include "app/TableView.h"
#include "app/MainWindow.h"
#include "tests/app/WindowControls.h"

#include "tests/support/CaseName.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// Look angles from first principles, independent of the calc unit: the site
// on the WGS 84 ellipsoid and the satellite on the geostationary orbit as
// vectors from the Earth's centre, the line of sight resolved into east,
// north and up at the site.
using Vec = std::array<double, 3>;

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec scaled(const Vec& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }

constexpr double kPi = 3.14159265358979323846;
double rad(double deg) { return deg * kPi / 180; }
double deg(double rad) { return rad * 180 / kPi; }

struct Look {
    double azimuth;        // degrees clockwise from true north
    double elevation;      // geometric, plus standard refraction
    double skewStandard;   // atan(sin(Δλ) / tan φ)
    double skewProjected;  // from the projected directions, see below
};

Look IndependentLook(double satLon, double lat, double lon, double altMetres)
{
    const double a = 6378.137, f = 1 / 298.257223563, e2 = f * (2 - f);
    const double h = altMetres / 1000, phi = rad(lat), lam = rad(lon);
    const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    const Vec site = {(n + h) * std::cos(phi) * std::cos(lam), (n + h) * std::cos(phi) * std::sin(lam),
                      (n * (1 - e2) + h) * std::sin(phi)};
    const double orbit = 42164.17;
    const Vec sat = {orbit * std::cos(rad(satLon)), orbit * std::sin(rad(satLon)), 0};
    const Vec east = {-std::sin(lam), std::cos(lam), 0};
    const Vec north = {-std::sin(phi) * std::cos(lam), -std::sin(phi) * std::sin(lam), std::cos(phi)};
    const Vec up = {std::cos(phi) * std::cos(lam), std::cos(phi) * std::sin(lam), std::sin(phi)};

    const Vec d = minus(sat, site);
    const double de = dot(d, east), dn = dot(d, north), du = dot(d, up);
    Look look;
    look.azimuth = std::fmod(deg(std::atan2(de, dn)) + 360, 360);
    const double geometric = deg(std::atan2(du, std::hypot(de, dn)));
    // Saemundsson's refraction, in minutes of arc, from the true elevation.
    look.elevation = geometric + 1.02 / std::tan(rad(geometric + 10.3 / (geometric + 5.11))) / 60;

    // The standard skew formula, which takes the satellite as infinitely far.
    look.skewStandard = deg(std::atan(std::sin(lam - rad(satLon)) / std::tan(phi)));
    // The skew as seen along the line of sight s: the angle from the local
    // vertical to the satellite's reference (parallel to the Earth's axis),
    // both projected on the plane across s, positive for a right-handed turn
    // about s (clockwise as the installer looking at the satellite sees it);
    // a polarization is a line, so the angle is brought into (-90, 90].
    const Vec s = scaled(d, 1 / std::sqrt(dot(d, d)));
    const Vec vertical = minus(up, scaled(s, dot(up, s)));
    const Vec axis = minus(Vec{0, 0, 1}, scaled(s, s[2]));
    double skew = deg(std::atan2(dot(cross(vertical, axis), s), dot(vertical, axis)));
    while (skew > 90)
        skew -= 180;
    while (skew <= -90)
        skew += 180;
    look.skewProjected = skew;
    return look;
}

QString tablesFolder()
{
    const QString built = QStringLiteral(PARVOLIN_BINARY_DIR);
    if (QFile::exists(built + QStringLiteral("/municipios.csv")))
        return built;
    return QStringLiteral(PARVOLIN_SOURCE_DIR "/data");
}

// A number as the table files write it (decimal point), in the locale's notation.
QString localNumber(const char* text)
{
    return QString::fromLatin1(text).replace(QLatin1Char('.'), CurrentNumberLocale().decimal);
}

// A cell's number, whatever the notation of the file it came from.
double cellNumber(const QString& text)
{
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Types text into a widget key by key. QTest::keyClicks takes only ASCII;
// the key code of a Latin-1 letter is its upper-case code point.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

class RealTables : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        SetCurrentNumberLocale(QString::fromLatin1(GetParam()));
        for (const char* name : {"satelite.csv", "municipios.csv", "satelite_vg.csv", "municipios_vg.csv"}) {
            const QString file = QString::fromLatin1(name);
            ASSERT_TRUE(QFile::copy(tablesFolder() + QLatin1Char('/') + file, dir.filePath(file))) << name;
        }
        form = std::make_unique<MainWindow>(dir.path());
        ui.emplace(*form);
        form->setSunTimeFunction(FixedDateSunTime(21, 6, 2025, 180));
        ui->citySheet->setTypingClock([this] { return typingMs; });
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The sheet row of a name in column 0 (and a state in column 1), -1 if none.
    static int findRow(const TableView* grid, const QString& name, const QString& state = QString())
    {
        for (int r = 1; r < grid->rowCount(); ++r)
            if (grid->cell(0, r) == name && (state.isEmpty() || grid->cell(1, r) == state))
                return r;
        return -1;
    }

    void clickCell(TableView* grid, int col, int row)
    {
        const QModelIndex i = grid->model()->index(row - 1, col);
        grid->scrollTo(i);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(i).center());
    }

    // The site edits show the city's numbers of that row.
    void expectSiteOf(int row)
    {
        const TableView* g = ui->citySheet;
        EXPECT_EQ(ui->cityLabel->text(), g->cell(0, row));
        EXPECT_EQ(ui->stateLabel->text(), g->cell(1, row));
        EXPECT_NEAR(static_cast<double>(ui->latitudeEdit->value()), cellNumber(g->cell(2, row)), 1e-9);
        EXPECT_NEAR(static_cast<double>(ui->longitudeEdit->value()), cellNumber(g->cell(3, row)), 1e-9);
        EXPECT_NEAR(static_cast<double>(ui->altitudeEdit->value()), cellNumber(g->cell(4, row)), 1e-9);
    }

    FakeDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> form;
    std::optional<WindowControls> ui;
    // The city sheet's typing clock: letters typed one after the other come
    // at once; a pause moves it past any keyboard interval.
    qint64 typingMs = 0;
};

TEST_P(RealTables, EveryMunicipalityAndTheSatellitesInViewLoad)
{
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const Sheet& cities = ui->citySheet->sheet();
    EXPECT_EQ(cities.rowCount(), 5572);
    EXPECT_EQ(cities.colCount(), 5);
    EXPECT_EQ(cities.row(0), (QStringList{QStringLiteral("Cidade"), QStringLiteral("Estado"),
                                          QStringLiteral("Latitude"), QStringLiteral("Longitude"),
                                          QStringLiteral("Altitude")}));
    const Sheet& satellites = ui->satelliteSheet->sheet();
    EXPECT_EQ(satellites.rowCount(), 166);
    EXPECT_EQ(satellites.colCount(), 7);
    EXPECT_EQ(satellites.cell(0, 0), QStringLiteral("Satelite"));
    EXPECT_EQ(satellites.cell(1, 0), QStringLiteral("Posição"));
    EXPECT_EQ(satellites.cell(2, 0), QStringLiteral("Azimute"));  // built in: the file has two titles
    // The pair of the locale's notation was loaded, and every number reads.
    int westToEast = 0;
    long double previous = -1000;
    for (int r = 1; r < satellites.rowCount(); ++r) {
        long double position = 0;
        ASSERT_TRUE(TryStrToFloat(satellites.cell(1, r), position)) << satellites.cell(1, r).toStdString();
        westToEast += position >= previous ? 1 : 0;
        previous = position;
    }
    EXPECT_EQ(westToEast, 165);
    for (int r = 1; r < cities.rowCount(); ++r)
        for (int c = 2; c < 5; ++c) {
            long double v = 0;
            ASSERT_TRUE(TryStrToFloat(cities.cell(c, r), v)) << r << ": " << cities.cell(c, r).toStdString();
        }
}

TEST_P(RealTables, NamesWithAccentsAndApostrophesShowAsTheyAre)
{
    const struct {
        const char* name;  // UTF-8
        const char* state;
        const char* lat;   // as the decimal-point file has them
        const char* lon;
        const char* alt;
    } cities[] = {
        {"Pau D'Arco", "PA", "-7.836794", "-50.048276", "191"},
        {"Barra D'Alcântara", "PI", "-6.518873", "-42.105002", "305"},
        {"Dias d'Ávila", "BA", "-12.604368", "-38.297994", "35"},
        {"São Paulo", "SP", "-23.567387", "-46.570383", "784"},
    };
    for (const auto& c : cities) {
        const QString name = QString::fromUtf8(c.name);
        const int row = findRow(ui->citySheet, name, QString::fromLatin1(c.state));
        ASSERT_GT(row, 0) << c.name;
        EXPECT_EQ(ui->citySheet->model()->index(row - 1, 0).data().toString(), name);
        clickCell(ui->citySheet, 0, row);
        EXPECT_EQ(ui->citySheet->currentRow(), row) << c.name;
        EXPECT_EQ(ui->cityLabel->text(), name);
        EXPECT_EQ(ui->stateLabel->text(), QString::fromLatin1(c.state));
        EXPECT_EQ(ui->latitudeEdit->text(), localNumber(c.lat)) << c.name;
        EXPECT_EQ(ui->longitudeEdit->text(), localNumber(c.lon)) << c.name;
        EXPECT_EQ(ui->altitudeEdit->text(), QString::fromLatin1(c.alt)) << c.name;
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_P(RealTables, SaoPauloAndStarOneD2AgreeWithAnIndependentComputation)
{
    const int city = findRow(ui->citySheet, QStringLiteral("São Paulo"), QStringLiteral("SP"));
    ASSERT_GT(city, 0);
    clickCell(ui->citySheet, 0, city);
    QTest::mouseClick(ui->calculateButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.errors.isEmpty());

    const TableView* g = ui->satelliteSheet;
    const int sat = findRow(g, QStringLiteral("Star One D2"));
    ASSERT_GT(sat, 0);
    EXPECT_EQ(g->cell(1, sat), localNumber("-70.1"));
    long double azimuth = 0, elevation = 0, skew = 0;
    ASSERT_TRUE(TryStrToFloat(g->cell(2, sat), azimuth)) << g->cell(2, sat).toStdString();
    ASSERT_TRUE(TryStrToFloat(g->cell(3, sat), elevation)) << g->cell(3, sat).toStdString();
    ASSERT_TRUE(TryStrToFloat(g->cell(5, sat), skew)) << g->cell(5, sat).toStdString();

    const TableView* c = ui->citySheet;
    const Look look = IndependentLook(-70.1, cellNumber(c->cell(2, city)), cellNumber(c->cell(3, city)),
                                      cellNumber(c->cell(4, city)));
    EXPECT_NEAR(static_cast<double>(azimuth), look.azimuth, 0.05);
    EXPECT_NEAR(static_cast<double>(elevation), look.elevation, 0.05);
    EXPECT_NEAR(static_cast<double>(skew), look.skewStandard, 0.05);
    // The satellite's finite distance turns the projected skew by about
    // 0.15 degrees here, which the standard formula leaves out.
    EXPECT_NEAR(static_cast<double>(skew), look.skewProjected, 0.25);
    // Some 50 degrees up, north-west of the city, the polarization turned
    // some 40 degrees: the check above is not met by chance.
    EXPECT_NEAR(static_cast<double>(azimuth), 312.5, 1);
    EXPECT_NEAR(static_cast<double>(elevation), 51.8, 1);
    EXPECT_NEAR(static_cast<double>(skew), -42.5, 1);
}

TEST_P(RealTables, TypingTheFirstLettersChoosesTheFirstCityInTheSheetsOrder)
{
    ui->citySheet->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ui->citySheet);
    const struct {
        bool pause;         // a pause first: a new prefix; else the letters add on
        const char* typed;  // UTF-8, in quick succession
        const char* name;   // the city chosen; nullptr: the current row stays
        const char* state;
    } steps[] = {
        {true, "curiti", "Curitiba", "PR"},       // before Curitibanos
        {true, "são pau", "São Paulo", "SP"},
        {true, "são p", "São Patrício", "GO"},    // the first "São P..." in the sheet
        {true, "SÃO PAULO D", "São Paulo das Missões", "RS"},
        {false, "x", nullptr, nullptr},           // no city: the row stays
        {true, "sao", "Sabará", "MG"},            // "sa" reached it; no name starts with "sao"
        {true, "pau d'", "Pau D'Arco", "PA"},
    };
    int expectedRow = ui->citySheet->currentRow();
    for (const auto& s : steps) {
        if (s.pause)
            typingMs += 60000;
        typeText(ui->citySheet, QString::fromUtf8(s.typed));
        if (s.name)
            expectedRow = findRow(ui->citySheet, QString::fromUtf8(s.name), QString::fromLatin1(s.state));
        ASSERT_GT(expectedRow, 0) << s.typed;
        EXPECT_EQ(ui->citySheet->currentRow(), expectedRow) << s.typed;
        expectSiteOf(expectedRow);
        const QRect shown = ui->citySheet->visualRect(ui->citySheet->currentIndex());
        EXPECT_TRUE(ui->citySheet->viewport()->rect().intersects(shown)) << s.typed << ": scrolled into view";
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Locales, RealTables, ::testing::Values("pt_BR", "en_US"), TextCaseName());

} // namespace
