// "parvolin servicos": the records file of the user's data folder listed as
// text and JSON, filtered by dates, exported and imported as CSV (an import
// taken twice adds nothing), a file of other columns refused with its
// columns, as the real program run from a shell.
#include "records/RecordCsv.h"
#include "records/RecordStore.h"

#include "tests/support/RunProgram.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

JobRecord Job(const QString& id, const QString& customer, const QDate& day)
{
    JobRecord r;
    r.id = id;
    r.when = QDateTime(day, QTime(14, 30), QTimeZone(-3 * 3600));
    r.customer.name = customer;
    r.city = QStringLiteral("Campinas");
    r.state = QStringLiteral("SP");
    r.latitude = -22.9;
    r.longitude = -47.06;
    r.altitudeM = 680;
    r.satellite = QStringLiteral("Star One D2");
    r.readings.levelPct = 82.5;
    r.readings.qualityPct = 70;
    return r;
}

class RecordsCommand : public ::testing::Test {
protected:
    ProgramRun run(const QStringList& args, const char* locale = "pt_BR.UTF-8")
    {
        return runProgram(QStringList{QStringLiteral("servicos")} + args, locale,
                          {{QStringLiteral("XDG_DATA_HOME"), data.path()}});
    }
    QString csv(const QString& name) const { return files.filePath(name); }
    void writeCsv(const QString& name, const std::vector<JobRecord>& jobs) const { WriteRecordsCsv(csv(name), jobs); }
    QTemporaryDir data, files;
};

TEST_F(RecordsCommand, ImportListExportAndImportAgainWithoutDuplicates)
{
    const std::vector<JobRecord> jobs{Job(QStringLiteral("a"), QStringLiteral("Ana Conceição"), QDate(2026, 12, 1)),
                                      Job(QStringLiteral("b"), QStringLiteral("Bruno; \"Bê\"\nSilva"), QDate(2026, 12, 10))};
    writeCsv(QStringLiteral("in.csv"), jobs);
    const ProgramRun first = run({QStringLiteral("importar"), csv(QStringLiteral("in.csv"))});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("2 serviço(s) importado(s); 0")) << first.out.toStdString();
    const ProgramRun again = run({QStringLiteral("importar"), csv(QStringLiteral("in.csv"))});
    EXPECT_TRUE(again.out.contains("0 serviço(s) importado(s); 2")) << again.out.toStdString();
    EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("parvolin/servicos.sqlite"))));

    const ProgramRun text = run({QStringLiteral("listar")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QString listed = QString::fromUtf8(text.out);
    EXPECT_LT(listed.indexOf(QStringLiteral("Bruno")), listed.indexOf(QStringLiteral("Ana Conceição")))
        << "newest first: " << text.out.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("nível 82,5 %"))) << text.out.toStdString();
    EXPECT_EQ(listed.count(QLatin1Char('\n')), 2) << "a line break in a name broke its job's line";

    const ProgramRun out = run({QStringLiteral("exportar"), csv(QStringLiteral("out.csv"))});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    const std::vector<JobRecord> back = ReadRecordsCsvFile(csv(QStringLiteral("out.csv")));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], jobs[1]);
    EXPECT_EQ(back[1], jobs[0]);
}

TEST_F(RecordsCommand, TheJsonListsTheColumnsFilteredByDates)
{
    writeCsv(QStringLiteral("in.csv"), {Job(QStringLiteral("nov"), QStringLiteral("N"), QDate(2026, 11, 30)),
                                        Job(QStringLiteral("dec1"), QStringLiteral("D1"), QDate(2026, 12, 1)),
                                        Job(QStringLiteral("dec2"), QStringLiteral("D2"), QDate(2026, 12, 2))});
    ASSERT_EQ(run({QStringLiteral("importar"), csv(QStringLiteral("in.csv"))}).exitCode, 0);
    for (const char* locale : {"C", "pt_BR.UTF-8"}) {
        const ProgramRun r = run({QStringLiteral("listar"), QStringLiteral("--de"), QStringLiteral("2026-12-01"),
                                  QStringLiteral("--ate"), QStringLiteral("2026-12-01"), QStringLiteral("--formato"),
                                  QStringLiteral("json")},
                                 locale);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QJsonParseError error;
        const QJsonArray array = QJsonDocument::fromJson(r.out, &error).array();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
        ASSERT_EQ(array.size(), 1) << r.out.toStdString();
        const QJsonObject job = array.at(0).toObject();
        EXPECT_EQ(job.value(QStringLiteral("id")).toString(), QStringLiteral("dec1"));
        EXPECT_EQ(job.value(QStringLiteral("nivel_pct")).toDouble(), 82.5);
        EXPECT_TRUE(job.value(QStringLiteral("mer_db")).isNull());
        EXPECT_EQ(job.value(QStringLiteral("data_hora")).toString(), QStringLiteral("2026-12-01T14:30:00-03:00"));
    }
}

TEST_F(RecordsCommand, RefusesAFileOfOtherColumnsAndBadArguments)
{
    QFile other(csv(QStringLiteral("other.csv")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("nome,cidade\r\nAna,Campinas\r\n");
    other.close();
    const ProgramRun refused = run({QStringLiteral("importar"), csv(QStringLiteral("other.csv"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("colunas a mais: nome")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("colunas que faltam: id, data_hora")) << refused.err.toStdString();

    const struct {
        QStringList args;
        const char* said;
    } cases[] = {
        {{QStringLiteral("listar"), QStringLiteral("--de"), QStringLiteral("01/12/2026")}, "--de"},
        {{QStringLiteral("listar"), QStringLiteral("--formato"), QStringLiteral("xml")}, "--formato"},
        {{QStringLiteral("listar"), QStringLiteral("--satelite"), QStringLiteral("x")}, "--satelite"},
        {{QStringLiteral("exportar")}, "ARQUIVO.csv"},
        {{QStringLiteral("apagar"), QStringLiteral("x")}, "listar"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
    }
}

} // namespace
