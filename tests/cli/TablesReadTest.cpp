// Each command reads only the tables it uses: with both city files damaged
// (a header no table reader takes), the commands that use no city give the
// same bytes as with good ones, and those that do fail naming the file.
#include "tests/support/BatchTestSupport.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RunProgram.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using batchtest::entries;
using batchtest::readAll;

struct TablesCase {
    const char* name;
    QStringList arguments;  // "OUT" stands for the output folder
    bool usesCities;
};

// The data folder's files, byte for byte, by name.
std::map<QString, QByteArray> filesOf(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& n : entries(folder))
        files[n] = readAll(QDir(folder).filePath(n));
    return files;
}

TEST(CommandTables, ACommandThatUsesNoCityNeverReadsTheCityTable)
{
    const TablesCase cases[] = {
        {"calcular by a typed site",
         {"calcular", "--lat", "-23.55", "--lon", "-46.63", "--data", "2026-12-25", "--fuso", "America/Sao_Paulo"},
         false},
        {"exportar grade", {"exportar", "grade", "OUT", "--satelite", "SES-6", "--passo", "10"}, false},
        {"calcular by a city", {"calcular", "--cidade", "Belém", "--data", "2026-12-25"}, true},
        {"exportar satelites", {"exportar", "satelites", "OUT"}, true},
        {"exportar cidades", {"exportar", "cidades", "OUT"}, true},
        {"apontar", {"apontar", "--cidade", "Belém", "--satelite", "SES-6", "--data", "2026-12-25"}, true},
    };
    // The point pair where the locale writes a point, the comma pair in
    // pt_BR: with a damaged point city file the whole point pair would be
    // passed over for the comma pair, whose satellites differ.
    for (const char* locale : {"C.UTF-8", "pt_BR.UTF-8"}) {
        ProgramFolder good;
        ProgramFolder damaged;
        const QByteArray unreadable = "Cidade" + QByteArray(2000, 'x') + "\r\n";
        for (const char* file : {"municipios.csv", "municipios_vg.csv"})
            batchtest::writeFile(damaged.file(QString::fromLatin1(file)), unreadable);
        const QString damagedCities = QDir::toNativeSeparators(damaged.file(QStringLiteral("municipios_vg.csv")));
        for (const TablesCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + locale);
            QTemporaryDir work;
            ASSERT_TRUE(work.isValid());
            const QString out = work.filePath(QStringLiteral("out"));
            const auto run = [&](const ProgramFolder& tables) {
                QStringList arguments;
                for (const QString& a : c.arguments)
                    arguments << (a == QLatin1String("OUT") ? out : a);
                return runProgram(arguments << QStringLiteral("--tabelas") << tables.path(), locale,
                                  {{QStringLiteral("TZ"), QStringLiteral("America/Sao_Paulo")}});
            };
            const ProgramRun expected = run(good);
            ASSERT_EQ(expected.exitCode, 0) << expected.err.constData();
            const std::map<QString, QByteArray> written = filesOf(out);
            ASSERT_TRUE(QDir(out).removeRecursively());

            const ProgramRun r = run(damaged);
            if (c.usesCities) {
                EXPECT_EQ(r.exitCode, 1) << r.out.constData();
                EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("O arquivo \"%1\" não pode ser lido")
                                                                  .arg(damagedCities)))
                    << r.err.constData();
                continue;
            }
            EXPECT_EQ(r.exitCode, 0) << r.err.constData();
            EXPECT_EQ(r.out, expected.out);
            EXPECT_EQ(r.err, expected.err);
            EXPECT_EQ(filesOf(out), written);
        }
    }
}

} // namespace
