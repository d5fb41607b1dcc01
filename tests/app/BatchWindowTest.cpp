// The batch buttons of the window: their place, the dialogs they ask, the
// closing message, and the window left as it was.
#include "tests/support/FakeDialogs.h"
#include "app/NumEdit.h"
#include "formats/TableFile.h"
#include "app/TableView.h"
#include "app/MainWindow.h"
#include "tests/app/WindowControls.h"

#include "tests/support/BatchTestSupport.h"
#include "tests/support/Gate.h"
#include "tests/support/SystemReason.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

namespace {

using batchtest::entries;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A window on small decimal-comma tables, under pt_BR.
class BatchWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tables.isValid());
        ASSERT_TRUE(out.isValid());
        writeFile(tables.filePath(QStringLiteral("satelite_vg.csv")),
                  "Satelite;Posi\xe7\xe3o\r\nStar One C2;-70,0\r\n;\r\nSES-6;-40,5\r\nAsiaSat;122,2\r\n");
        writeFile(tables.filePath(QStringLiteral("municipios_vg.csv")),
                  "Cidade;Estado;Latitude;Longitude;Altitude\r\n"
                  "Bras\xedlia;DF;-15,7939;-47,8828;1172\r\n"
                  "Macap\xe1;AP;0;-51,066;14\r\n"
                  "Sem altitude;XX;-10;-50;\r\n"
                  "S\xe3o Paulo;SP;-23,5505;-46,6333;760\r\n");
        form = std::make_unique<MainWindow>(tables.path());
        ui.emplace(*form);
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(ui->citySheet->rowCount(), 5);
    }

    // What a batch must leave alone.
    struct WindowState {
        Sheet satellites, cities;
        QStringList texts;
        bool operator==(const WindowState& o) const
        {
            return satellites == o.satellites && cities == o.cities && texts == o.texts;
        }
    };
    WindowState state() const
    {
        return {ui->satelliteSheet->sheet(), ui->citySheet->sheet(),
                {ui->latitudeEdit->text(), ui->longitudeEdit->text(), ui->altitudeEdit->text(), ui->cityLabel->text(),
                 ui->stateLabel->text(), QString::number(ui->satelliteSheet->currentRow()),
                 QString::number(ui->citySheet->currentRow())}};
    }

    batchtest::LocaleScope locale{"pt_BR"};
    FakeDialogs dialogs;
    QTemporaryDir tables, out;
    std::unique_ptr<MainWindow> form;
    std::optional<WindowControls> ui;
};

TEST_F(BatchWindow, ButtonsSitUnderGravarWithItsSizeAndFollowItInTheTabOrder)
{
    form->show();  // laid out
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const struct {
        QPushButton* button;
        const char* text;
    } buttons[] = {
        {ui->perCityButton, "Por cidade"},
        {ui->perSatelliteButton, "Por satélite"},
        {ui->gridButton, "Grade"},
    };
    QWidget* previous = ui->saveButton;
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.text));
        // One column: the left edge and the size of "Gravar", each a row lower.
        EXPECT_EQ(b.button->x(), ui->saveButton->x()) << b.text;
        EXPECT_EQ(b.button->size(), ui->saveButton->size()) << b.text;
        EXPECT_GT(b.button->y(), previous->geometry().bottom()) << b.text;
        EXPECT_LT(b.button->y(), previous->geometry().bottom() + 16) << b.text;
        EXPECT_EQ(b.button->parentWidget(), ui->sheetsPage);
        EXPECT_FALSE(b.button->toolTip().isEmpty());
        EXPECT_TRUE(b.button->isEnabled());
        EXPECT_FALSE(b.button->isHidden());
        EXPECT_FALSE(b.button->autoDefault());
        EXPECT_EQ(previous->nextInFocusChain(), b.button) << b.text;
        previous = b.button;
    }
}

// What "Gravar" writes after choosing the city row and pressing "Calcular".
QByteArray gravarAfterCalcular(MainWindow& form, FakeDialogs& dialogs, int cityRow)
{
    form.sheetsPage().chooseCity(cityRow);
    form.sheetsPage().calculate();
    QTemporaryDir dir;
    dialogs.saveAnswers.push_back(SaveFileAnswer{dir.filePath(QStringLiteral("gravar")), 0});
    form.sheetsPage().saveHtml();
    return batchtest::readAll(dir.filePath(QStringLiteral("gravar.htm")));
}

// "Gravar"'s table alone: without the character-set line and the caption
// that say what it is for.
QByteArray TableOf(const QByteArray& gravar)
{
    QList<QByteArray> lines = gravar.split('\n');
    EXPECT_TRUE(lines.value(0).startsWith("<meta charset="));
    EXPECT_TRUE(lines.value(2).startsWith("<caption>Local: "));
    if (lines.size() > 2) {
        lines.removeAt(2);
        lines.removeFirst();
    }
    return lines.join('\n');
}

TEST_F(BatchWindow, APorCidadePageIsByteForByteWhatGravarWritesForThatCity)
{
    // Another day than today, so that a page made with today's clock differs.
    form->setSunTimeFunction(FixedDateSunTime(15, 6, 2026, 180));
    const WindowState before = state();
    dialogs.directoryAnswers.push_back(out.path());
    ui->perCityButton->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(state() == before);
    const QStringList pages = {QStringLiteral("Brasília - DF.htm"), QStringLiteral("Macapá - AP.htm"),
                               QStringLiteral("São Paulo - SP.htm")};
    EXPECT_EQ(entries(out.path()), pages + QStringList{QStringLiteral("index.htm")});
    ASSERT_EQ(dialogs.informations.size(), 1);
    const QString folder = QDir::toNativeSeparators(out.path());
    EXPECT_TRUE(dialogs.informations[0].startsWith(
        QStringLiteral("4 arquivos gravados na pasta \"%1\".\n\n1 linha ignorada:").arg(folder)));

    const int rows[] = {1, 2, 4};
    const QRegularExpression clock(QStringLiteral(">\\d\\d:\\d\\d:\\d\\d<"));
    int times = 0;
    for (int i = 0; i < 3; ++i) {
        const QByteArray page = batchtest::readAll(out.filePath(pages[i]));
        EXPECT_EQ(page, TableOf(gravarAfterCalcular(*form, dialogs, rows[i]))) << pages[i].toStdString();
        times += static_cast<int>(clock.globalMatch(QString::fromLatin1(page)).hasNext());
    }
    EXPECT_GT(times, 0) << "no sun time on any page: the clock was not put to the test";
}

TEST_F(BatchWindow, WithTodaysClockEachPageShowsTodaysSunTimesInTheCitysOwnClock)
{
    const QDate today = QDate::currentDate();
    dialogs.directoryAnswers.push_back(out.path());
    ui->perCityButton->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    if (QDate::currentDate() != today)
        GTEST_SKIP() << "midnight passed during the batch";
    // The sheet's own clock: São Paulo's, on its today.
    form->setSunTimeFunction(SunTimeFunction());
    const QByteArray gravar = gravarAfterCalcular(*form, dialogs, 4);
    if (form->job().satellitesClock()->date != today)
        GTEST_SKIP() << "São Paulo's date is not the computer's";
    EXPECT_EQ(batchtest::readAll(out.filePath(QStringLiteral("São Paulo - SP.htm"))), TableOf(gravar));
    EXPECT_TRUE(gravar.contains(QStringLiteral("horário de São Paulo (UTC\u22123)").toLatin1().replace("?", "&#8722;")))
        << gravar.left(300).constData();
}

TEST_F(BatchWindow, PorSateliteWritesATablePerSatelliteAndSaysSo)
{
    // A city chosen and calculated first: the batch must not disturb it.
    form->sheetsPage().chooseCity(4);
    form->sheetsPage().calculate();
    const WindowState before = state();
    dialogs.directoryAnswers.push_back(out.path());
    ui->perSatelliteButton->click();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(entries(out.path()), (QStringList{QStringLiteral("AsiaSat.csv"), QStringLiteral("SES-6.csv"),
                                                QStringLiteral("Star One C2.csv")}));
    ASSERT_EQ(dialogs.informations.size(), 1);
    EXPECT_EQ(dialogs.informations[0],
              QStringLiteral("3 arquivos gravados na pasta \"%1\".\n\n1 linha ignorada:\n- cidade \"Sem altitude\" "
                             "(linha 3): a altitude \"\" não é um número")
                  .arg(QDir::toNativeSeparators(out.path())));
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(form->sheetsPage().batchFolder(), out.path());
}

TEST_F(BatchWindow, ACancelledFolderDialogWritesNothingAndAnUnwritableFolderGivesTheReason)
{
    const WindowState before = state();
    ui->perSatelliteButton->click();  // no answer queued: the user cancels
    EXPECT_TRUE(dialogs.informations.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());

    const QString file = out.filePath(QStringLiteral("arquivo"));
    writeFile(file, "x");
    dialogs.directoryAnswers.push_back(file);
    ui->perSatelliteButton->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(GivesSystemReason(dialogs.errors[0], ENOTDIR));
    EXPECT_TRUE(dialogs.informations.isEmpty());
    EXPECT_EQ(entries(out.path()), QStringList{QStringLiteral("arquivo")});
    EXPECT_TRUE(state() == before);
}

TEST_F(BatchWindow, GradeAsksTheBoundsWithBrazilsDefaultsThenTheFolder)
{
    ui->satelliteSheet->setCurrentRowSilently(3);
    const WindowState before = state();
    dialogs.gridAnswers.push_back(GridBoundsText{"0", "-2", "-50", "-49,5", "0,5"});
    dialogs.directoryAnswers.push_back(out.path());
    ui->gridButton->click();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(dialogs.gridOffers.size(), 1u);
    const GridBoundsText& offered = dialogs.gridOffers[0];
    EXPECT_EQ((QStringList{offered.latFrom, offered.latTo, offered.lonFrom, offered.lonTo, offered.step}),
              (QStringList{"6", "-34", "-74", "-34", "1"}));
    EXPECT_EQ(entries(out.path()), QStringList{QStringLiteral("Grade - SES-6.csv")});
    Sheet grid(5, 1);
    LoadTableFile(grid, out.filePath(QStringLiteral("Grade - SES-6.csv")));
    EXPECT_EQ(grid.rowCount(), 1 + 5 * 2);
    EXPECT_EQ(grid.cell(0, 10), QStringLiteral("-2"));
    EXPECT_EQ(grid.cell(1, 10), QStringLiteral("-49,5"));
    ASSERT_EQ(dialogs.informations.size(), 1);
    EXPECT_TRUE(dialogs.informations[0].startsWith(QStringLiteral("1 arquivo gravado na pasta")));
    EXPECT_TRUE(state() == before);
}

TEST_F(BatchWindow, GradeRefusesBadBoundsAndARowWithoutAPositionBeforeAskingTheFolder)
{
    ui->satelliteSheet->setCurrentRowSilently(3);
    dialogs.gridAnswers.push_back(GridBoundsText{"-34", "6", "-74", "-34", "1"});
    dialogs.directoryAnswers.push_back(out.path());
    ui->gridButton->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("A latitude inicial deve ser maior ou igual à final: a grade vai do "
                                                "norte para o sul (por exemplo, de 6 a -34)."));
    EXPECT_EQ(dialogs.directoryAnswers.size(), 1u) << "the folder was not asked";

    ui->satelliteSheet->setCurrentRowSilently(2);  // the row without a position
    ui->gridButton->click();
    ASSERT_EQ(dialogs.errors.size(), 2);
    EXPECT_EQ(dialogs.errors[1],
              QStringLiteral("Escolha na planilha de satélites a linha de um satélite com posição."));
    EXPECT_EQ(dialogs.gridOffers.size(), 1u) << "no bounds dialog for a row without a satellite";
    EXPECT_TRUE(entries(out.path()).isEmpty());
    EXPECT_TRUE(dialogs.informations.isEmpty());
}

// The progress dialog on the real tables. The test holds the batch open
// itself: the first item of a phase moves the dialog's clock past the
// moment after which it shows, and every later item waits at a gate that
// the dialog's cancel button opens. So the dialog must show, and its
// cancel be looked at, while the batch is still under way, however fast
// the machine.
class BatchWindowProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(ui.citySheet->rowCount(), 5000);
        ASSERT_TRUE(out.isValid());
        dialogs.directoryAnswers.push_back(out.path());
        form.setProgressClock([this] { return nowMs.load(); });
        BatchRun run(Threads);
        run.beforeItem = [this](int item) {
            if (item == 0)
                nowMs += 1000;  // the first item takes a second
            else
                gate.wait();
        };
        form.setBatchRun(run);
    }

    // Clicks the button; when the progress dialog shows with ready() true,
    // presses its cancel button through the event queue, as a user's click
    // arrives, and gives the dialog's text at that moment (empty when it
    // never came).
    QString clickAndCancel(QPushButton* button, const std::function<bool(const QProgressDialog&)>& ready)
    {
        QString shown;
        ShowWatcher watcher([&](QProgressDialog& progress) {
            if (!shown.isEmpty() || !ready(progress))
                return;
            shown = progress.labelText();
            QObject::connect(&progress, &QProgressDialog::canceled, [this] { gate.open(); });
            auto* cancel = progress.findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
        });
        button->click();
        EXPECT_FALSE(gate.timedOut()) << "the batch waited for a cancel that never came";
        return shown;
    }

    void expectInterrupted()
    {
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(dialogs.informations.size(), 1);
        EXPECT_TRUE(dialogs.informations[0].startsWith(QStringLiteral("Exportação interrompida. ")))
            << dialogs.informations[0].toStdString();
    }

    // Calls back when a progress dialog shows (it may show again after
    // each count, while it stays visible only the first show counts).
    class ShowWatcher : public QObject {
    public:
        explicit ShowWatcher(std::function<void(QProgressDialog&)> shown) : m_shown(std::move(shown))
        {
            qApp->installEventFilter(this);
        }
        ~ShowWatcher() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show) {
                if (auto* progress = qobject_cast<QProgressDialog*>(watched))
                    m_shown(*progress);
            }
            return false;
        }

    private:
        std::function<void(QProgressDialog&)> m_shown;
    };

    static constexpr int Threads = 4;
    batchtest::LocaleScope locale{"pt_BR"};
    FakeDialogs dialogs;
    MainWindow form{QStringLiteral(PARVOLIN_BINARY_DIR)};
    WindowControls ui{form};
    QTemporaryDir out;
    std::atomic<qint64> nowMs{0};
    Gate gate;
};

// Its cancel button stops the batch with whole files only: the first page
// and those held at the gate, one a thread.
TEST_F(BatchWindowProgress, TheProgressDialogsCancelStopsABatchOfTheRealTables)
{
    const QString shown =
        clickAndCancel(ui.perCityButton, [](const QProgressDialog& progress) { return progress.value() > 0; });
    EXPECT_TRUE(shown.contains(QStringLiteral("1 de 5572 arquivos"))) << shown.toStdString();
    expectInterrupted();
    const QStringList written = entries(out.path());
    EXPECT_GE(written.size(), 1);
    EXPECT_LE(written.size(), 1 + Threads);
    EXPECT_FALSE(written.contains(QStringLiteral("index.htm")));
    for (const QString& f : written)
        EXPECT_TRUE(batchtest::readAll(out.filePath(f)).endsWith("</table>\r\n")) << f.toStdString();
}

TEST_F(BatchWindowProgress, PorSateliteShowsItsDialogAndCancelsWhileStillCalculating)
{
    // The tables of every satellite are calculated in full before the first
    // file is written: the dialog must come up and take a cancel then too,
    // with the count of files still at 0.
    const QString shown = clickAndCancel(ui.perSatelliteButton, [](const QProgressDialog&) { return true; });
    EXPECT_TRUE(shown.contains(QStringLiteral("0 de 165 arquivos"))) << shown.toStdString();
    expectInterrupted();
    EXPECT_TRUE(entries(out.path()).isEmpty()) << entries(out.path()).join(QLatin1Char(' ')).toStdString();
}

} // namespace

