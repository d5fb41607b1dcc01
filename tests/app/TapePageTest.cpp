// "Executar" on the page "Fita", through the real window.
#include "tests/app/TapePageFixture.h"

#include "tape/TapeDrawing.h"

#include "tests/support/CaseName.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

bool IsBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

bool AllWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

// The middle row of a marker's disc, whose top is at y, is black across its
// 20 pixels (those inside the bitmap).
bool DiscAt(const QImage& image, int x, int y)
{
    for (int px = std::max(x - 10, 0); px < std::min(x + 10, image.width()); ++px)
        if (!IsBlack(image, px, y + 10))
            return false;
    return true;
}

// Room for a marker: its disc and the name under it.
QRect MarkerBox(int x, int y)
{
    return QRect(x - 80, y, 160, 40);
}

// Pixels where two images of one size differ that lie outside all the boxes.
int DifferencesOutside(const QImage& a, const QImage& b, const std::vector<QRect>& boxes)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            bool inside = false;
            for (const QRect& box : boxes)
                inside = inside || box.contains(x, y);
            count += inside ? 0 : 1;
        }
    return count;
}

int DifferencesInside(const QImage& a, const QImage& b, const QRect& box)
{
    int count = 0;
    const QRect r = box.intersected(a.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

int ScreenDpi()
{
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
}

class TapePageLocales : public TapePageBase, public ::testing::WithParamInterface<const char*> {};

TEST_P(TapePageLocales, ExecutarWithTheInitialTexts)
{
    start(GetParam());
    // The initial perimeter is written in the locale's notation, so that it
    // draws under either.
    EXPECT_EQ(ui->perimeterEdit->text(), n("239.389"));
    EXPECT_TRUE(bitmap().isNull());

    executar();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(bitmap().size(), QSize(2827, 591));
    EXPECT_EQ(bitmap().format(), QImage::Format_RGB888);
    EXPECT_EQ(tape::ImageResolutionDpi(bitmap()), 300);
    EXPECT_EQ(ui->tapeView->resolutionX(), 300);
    EXPECT_EQ(ui->tapeView->resolutionY(), 300);
    EXPECT_EQ(ui->tapeView->size(), QSize(2837, 601));

    // The scroll box scrolls over the whole view.
    const QWidget* viewport = ui->tapeScrollArea->viewport();
    EXPECT_EQ(ui->tapeScrollArea->horizontalScrollBar()->maximum(), 2837 - viewport->width());
    EXPECT_EQ(ui->tapeScrollArea->verticalScrollBar()->maximum(), 601 - viewport->height());

    // Frame, centre lines and the 355-degree tick; no satellite has an
    // azimuth yet, and empty azimuth cells are passed over without a word.
    const tape::TapeGeometry g = initialGeometry();
    const QImage& tape = bitmap();
    EXPECT_TRUE(IsBlack(tape, 0, 0));
    EXPECT_TRUE(IsBlack(tape, g.W - 1, g.H - 1));
    EXPECT_TRUE(IsBlack(tape, 100, g.r));
    EXPECT_TRUE(IsBlack(tape, g.W / 2 - 1, 100));
    EXPECT_TRUE(IsBlack(tape, g.W / 2, 100));
    EXPECT_FALSE(IsBlack(tape, g.W / 2 + 1, 100));
    const int x355 = g.majorTickX(1);
    EXPECT_TRUE(IsBlack(tape, x355, g.r + 100));
    EXPECT_FALSE(IsBlack(tape, x355 - 1, g.r + 100));
    EXPECT_FALSE(IsBlack(tape, x355 + 1, g.r + 100));

    // The view shows the tape centred, on white.
    const QImage shown = ui->tapeView->grab().toImage().convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(shown.size(), QSize(2837, 601));
    EXPECT_EQ(shown.copy(5, 5, 2827, 591), tape);
    EXPECT_TRUE(AllWhite(shown.copy(0, 0, 2837, 5)));
    EXPECT_TRUE(AllWhite(shown.copy(0, 596, 2837, 5)));
    EXPECT_TRUE(AllWhite(shown.copy(0, 0, 5, 601)));
    EXPECT_TRUE(AllWhite(shown.copy(2832, 0, 5, 601)));

    // Every drawing starts afresh: after another tape, the same texts give
    // the same image.
    const QImage first = tape.copy();
    ui->perimeterEdit->setText(n("100"));
    ui->fontSizeEdit->setText(QStringLiteral("60"));
    ui->boldCheck->setChecked(true);
    executar();
    EXPECT_EQ(bitmap().size(), QSize(1181, 591));
    ui->perimeterEdit->setText(n("239.389"));
    ui->fontSizeEdit->setText(QStringLiteral("25"));
    ui->boldCheck->setChecked(false);
    executar();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(bitmap(), first);
    EXPECT_EQ(ui->tapeView->size(), QSize(2837, 601));
}

INSTANTIATE_TEST_SUITE_P(Locales, TapePageLocales, ::testing::Values("pt_BR", "en_US"), TextCaseName());

class TapePage : public TapePageBase {};

TEST_F(TapePage, TheEditsAndTheCheckBoxReachTheDrawing)
{
    struct Case {
        const char* perimeter;
        const char* resolution;
        const char* fontSize;
        bool bold;
        double P, D;
        int fontPoints;
    };
    const Case cases[] = {
        {"100", "300", "40", true, 100, 300, 40},
        {"239,389", "600", "2", false, 239.389, 600, 2},
    };
    start("pt_BR");
    for (const Case& c : cases) {
        ui->perimeterEdit->setText(QString::fromLatin1(c.perimeter));
        ui->resolutionEdit->setText(QString::fromLatin1(c.resolution));
        ui->fontSizeEdit->setText(QString::fromLatin1(c.fontSize));
        ui->boldCheck->setChecked(c.bold);
        executar();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << c.perimeter;

        const tape::TapeGeometry g = tape::ComputeTapeGeometry(c.P, c.D);
        QImage expected;
        tape::BeginTape(expected, g);
        tape::DrawScale(expected, g, c.fontPoints, c.bold, ScreenDpi());
        EXPECT_EQ(bitmap(), expected) << c.perimeter;
        EXPECT_EQ(ui->tapeView->resolutionX(), g.dpi) << c.perimeter;
        EXPECT_EQ(ui->tapeView->size(), QSize(g.W + 10, g.H + 10)) << c.perimeter;
    }
}

TEST_F(TapePage, SatellitesAboveTheHorizonAreMarkedTheOthersSkipped)
{
    start("pt_BR");
    executar();
    const QImage scaleOnly = bitmap().copy();

    calcular();
    const TableView* grid = ui->satelliteSheet;
    ASSERT_EQ(grid->cell(2, 2), QStringLiteral("----"));
    ASSERT_TRUE(grid->cell(2, 3).isEmpty());
    executar();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

    // Rows 4 and 5, after the skipped ones, are marked like row 1; nothing
    // else changes on the scale.
    const tape::TapeGeometry g = initialGeometry();
    std::vector<QRect> boxes;
    for (int row : {1, 4, 5}) {
        const double azimuth = static_cast<double>(StrToFloat(grid->cell(2, row)));
        const int x = g.azimuthX(azimuth);
        const int y = tape::TapeGeometry::markerY(row);
        EXPECT_TRUE(DiscAt(bitmap(), x, y)) << "row " << row;
        // The name under the disc.
        EXPECT_GT(DifferencesInside(bitmap(), scaleOnly, QRect(x - 20, y + 20, 40, 13)), 10) << "row " << row;
        boxes.push_back(MarkerBox(x, y));
    }
    EXPECT_EQ(DifferencesOutside(bitmap(), scaleOnly, boxes), 0);
}

TEST_F(TapePage, AnAzimuthThatIsNotANumberEndsTheDrawingThere)
{
    start("pt_BR");
    executar();
    const QImage scaleOnly = bitmap().copy();
    calcular();
    form->job().modifySatellites([](Sheet& s) { s.setCell(SatelliteColumn::Azimuth, 4, QStringLiteral("abc")); });
    executar();
    ASSERT_EQ(dialogs.errors, QStringList{QStringLiteral("'abc' is not a valid floating point value.")});

    // Row 1 stays marked; rows 4 and 5 get nothing.
    const tape::TapeGeometry g = initialGeometry();
    const int x = g.azimuthX(static_cast<double>(StrToFloat(ui->satelliteSheet->cell(2, 1))));
    const int y = tape::TapeGeometry::markerY(1);
    EXPECT_TRUE(DiscAt(bitmap(), x, y));
    EXPECT_EQ(DifferencesOutside(bitmap(), scaleOnly, {MarkerBox(x, y)}), 0);
}

struct NoTapeCase {
    const char* locale;
    const char* perimeter;
    const char* resolution;
    const char* message;
};

void PrintTo(const NoTapeCase& c, std::ostream* os)
{
    *os << c.locale << ", P '" << c.perimeter << "', D '" << c.resolution << "'";
}

const NoTapeCase kNoTapeCases[] = {
    // The notation of the other locale.
    {"en_US", "239,389", "300", "'239,389' is not a valid floating point value."},
    {"pt_BR", "239.389", "300", "'239.389' is not a valid floating point value."},
    {"pt_BR", "", "300", "'' is not a valid floating point value."},
    {"pt_BR", "239,389", "3OO", "'3OO' is not a valid floating point value."},
    // Sizes that give no tape.
    {"pt_BR", "0", "300", "O perímetro da fita deve ser um número maior que zero."},
    {"pt_BR", "-239,389", "300", "O perímetro da fita deve ser um número maior que zero."},
    {"pt_BR", "239,389", "0", "A resolução da fita deve ser um número maior que zero."},
    {"en_US", "3000", "300",
     "A fita ficaria com mais de 30000 pixels de largura: diminua o perímetro ou a resolução."},
    {"pt_BR", "1", "20000", "A fita ficaria com mais de 30000 pixels de altura: diminua a resolução."},
    {"pt_BR", "44,45", "7620",
     "A fita ficaria com mais de 200 milhões de pixels: diminua o perímetro ou a resolução."},
    {"pt_BR", "0,01", "300",
     "A fita ficaria com menos de um pixel de largura ou de altura: aumente o perímetro ou a resolução."},
};

class TapePageNoTape : public TapePageBase, public ::testing::WithParamInterface<NoTapeCase> {};

TEST_P(TapePageNoTape, LeavesTheTapeAsItWas)
{
    const NoTapeCase& c = GetParam();
    start(c.locale);
    ui->perimeterEdit->setText(n("100"));
    executar();
    ASSERT_TRUE(dialogs.errors.isEmpty());
    const QImage before = bitmap().copy();

    ui->perimeterEdit->setText(QString::fromUtf8(c.perimeter));
    ui->resolutionEdit->setText(QString::fromUtf8(c.resolution));
    executar();
    EXPECT_EQ(dialogs.errors, QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(bitmap(), before);
    EXPECT_EQ(tape::ImageResolutionDpi(bitmap()), 300);
    EXPECT_EQ(ui->tapeView->resolutionX(), 300);
    EXPECT_EQ(ui->tapeView->size(), QSize(1191, 601));
}

INSTANTIATE_TEST_SUITE_P(Table, TapePageNoTape, ::testing::ValuesIn(kNoTapeCases),
                         [](const ::testing::TestParamInfo<NoTapeCase>& info) {
                             const NoTapeCase& c = info.param;
                             return CaseName(info.index, QStringLiteral("%1 P %2 D %3")
                                                             .arg(QString::fromLatin1(c.locale),
                                                                  QString::fromUtf8(c.perimeter),
                                                                  QString::fromUtf8(c.resolution)));
                         });

TEST_F(TapePage, AFontSizeThatIsNotAnIntegerLeavesTheFrameWithoutAScale)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"2x", "'2x' is not a valid integer value."},
        {"", "'' is not a valid integer value."},
        {"2,5", "'2,5' is not a valid integer value."},
        // The spinner does not limit typed text; the drawing does.
        {"0", "O tamanho da fonte deve ser um número inteiro de 1 a 1000."},
    };
    start("pt_BR");
    calcular();
    const tape::TapeGeometry g = initialGeometry();
    QImage frameOnly;
    tape::BeginTape(frameOnly, g);
    for (const auto& c : cases) {
        // From a tape of another size and resolution.
        ui->perimeterEdit->setText(QStringLiteral("100"));
        ui->resolutionEdit->setText(QStringLiteral("150"));
        ui->fontSizeEdit->setText(QStringLiteral("25"));
        executar();
        ui->perimeterEdit->setText(QStringLiteral("239,389"));
        ui->resolutionEdit->setText(QStringLiteral("300"));
        ui->fontSizeEdit->setText(QString::fromLatin1(c.text));
        dialogs.errors.clear();
        executar();
        EXPECT_EQ(dialogs.errors, QStringList{QString::fromUtf8(c.message)}) << c.text;
        // Sized, framed and crossed; no tick, no marker.
        EXPECT_EQ(bitmap(), frameOnly) << c.text;
        EXPECT_FALSE(IsBlack(bitmap(), g.majorTickX(1), g.r + 100)) << c.text;
        EXPECT_EQ(tape::ImageResolutionDpi(bitmap()), 300) << c.text;
        EXPECT_EQ(ui->tapeView->resolutionX(), 300) << c.text;
        EXPECT_EQ(ui->tapeView->size(), QSize(2837, 601)) << c.text;
    }
}

// The page after Calcular and Executar, saved beside the build for a look.
TEST_F(TapePage, Screenshot)
{
    start("pt_BR");
    calcular();
    executar();
    ASSERT_TRUE(dialogs.errors.isEmpty());
    QApplication::processEvents();
    const QImage page = form->grab().toImage();
    EXPECT_TRUE(page.save(QStringLiteral(PARVOLIN_BINARY_DIR "/tape_page_pt_BR.png")));
    // The tape's top-left corner shows inside the scroll box, at the view's
    // margin.
    const QPoint corner = ui->tapeView->mapTo(form.get(), QPoint(5, 5));
    EXPECT_EQ(page.pixel(corner), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(corner - QPoint(2, 2)), qRgb(255, 255, 255));
    EXPECT_TRUE(
        ui->tapeScrollArea->geometry().contains(ui->tapeScrollArea->parentWidget()->mapFrom(form.get(), corner)));
}

} // namespace
