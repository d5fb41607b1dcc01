// The window opened on its page "Fita", over a program folder of small
// tables whose satellite rows exercise the tape's markers.
#ifndef PARVOLIN_TESTS_TAPEPAGE_H
#define PARVOLIN_TESTS_TAPEPAGE_H

#include "tests/support/FakeDialogs.h"
#include "app/ImageView.h"
#include "sheet/NumberText.h"
#include "app/TableView.h"
#include "tape/TapeGeometry.h"
#include "app/MainWindow.h"
#include "tests/app/WindowControls.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>

inline QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Satellite rows of the fixture tables, positions in C notation; an empty
// name is a blank line. Seen from the window's initial site (21 S, 45 W).
struct TapeFixtureSatellite {
    const char* name;
    const char* position;
};
inline constexpr TapeFixtureSatellite kTapeSatellites[] = {
    {"Star One C2", "-70.0"},       // row 1
    {"AsiaSat 7", "105.5"},         // row 2: below the horizon, "----"
    {"", ""},                       // row 3: blank, its azimuth cell stays empty
    {"SES-6", "-40.5"},             // row 4
    {"Eutelsat 8 West B", "-8.0"},  // row 5
};
inline constexpr int kTapeSheetRows = 1 + static_cast<int>(std::size(kTapeSatellites));

// Both notations of both tables, so that start-up finds its pair whatever
// the locale.
class TapeProgramFolder {
public:
    TapeProgramFolder()
    {
        QByteArray point = "Satelite,Posi\xe7\xe3o\r\n";
        QByteArray comma = "Satelite;Posi\xe7\xe3o\r\n";
        for (const TapeFixtureSatellite& s : kTapeSatellites) {
            if (*s.name == '\0') {
                point += "\r\n";
                comma += "\r\n";
                continue;
            }
            point += QByteArray(s.name) + ',' + s.position + "\r\n";
            comma += QByteArray(s.name) + ';' + QByteArray(s.position).replace('.', ',') + "\r\n";
        }
        write("satelite.csv", point);
        write("satelite_vg.csv", comma);
        write("municipios.csv", "Cidade,Estado,Latitude,Longitude,Altitude\r\nBel\xe9m,PA,-1.4558,-48.5039,10\r\n");
        write("municipios_vg.csv", "Cidade;Estado;Latitude;Longitude;Altitude\r\nBel\xe9m;PA;-1,4558;-48,5039;10\r\n");
    }
    QString path() const { return m_dir.path(); }

private:
    void write(const char* name, const QByteArray& bytes)
    {
        WriteFileBytes(m_dir.filePath(QLatin1String(name)), bytes);
    }

    QTemporaryDir m_dir;
};

class TapePageBase : public ::testing::Test {
protected:
    // Opens the window under the locale ("pt_BR", "en_US") on its page "Fita".
    void start(const char* locale)
    {
        SetCurrentNumberLocale(QString::fromLatin1(locale));
        form = std::make_unique<MainWindow>(folder.path());
        ui.emplace(*form);
        form->setSunTimeFunction(FixedDateSunTime(21, 6, 2025, 180));
        ui->pages->setCurrentIndex(1);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(ui->satelliteSheet->rowCount(), kTapeSheetRows);
    }

    // A number text in the locale's notation, from C notation.
    static QString n(const char* c)
    {
        return QString::fromLatin1(c).replace(QLatin1Char('.'), CurrentNumberLocale().decimal);
    }

    void calcular() { ui->calculateButton->click(); }
    void executar() { ui->drawButton->click(); }
    void gravarImagem() { ui->saveImageButton->click(); }

    const QImage& bitmap() const { return ui->tapeView->bitmap(); }
    // The tape of the initial texts: 239,389 mm at 300 dpi.
    static tape::TapeGeometry initialGeometry() { return tape::ComputeTapeGeometry(239.389, 300); }

    FakeDialogs dialogs;
    TapeProgramFolder folder;
    std::unique_ptr<MainWindow> form;
    std::optional<WindowControls> ui;
};

#endif
