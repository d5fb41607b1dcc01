// The records' CSV and JSON: awkward texts (quotes, commas, semicolons,
// accents, line breaks) read back exactly, numbers with a decimal point in
// any locale, empty values for what does not apply, a file of other
// columns refused saying which, and an import that never takes a job twice.
#include "records/RecordColumns.h"
#include "records/RecordCsv.h"
#include "records/RecordStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

JobRecord Awkward()
{
    JobRecord r;
    r.id = QStringLiteral("7f1c9a2e-0000-4000-8000-000000000001");
    r.when = QDateTime(QDate(2026, 12, 25), QTime(20, 23, 1), QTimeZone(-3 * 3600));
    r.customer.name = QStringLiteral("José \"Zé\" D'Ávila; Irmãos, Ltda.");
    r.customer.phone = QStringLiteral("+55 (11) 9 8765-4321");
    r.customer.address = QStringLiteral("Rua São João, 1.234\nApto 5 – fundos\r\nCEP 01000-000");
    r.installer = QStringLiteral("Joaquim Conceição");
    r.city = QStringLiteral("São Paulo");
    r.state = QStringLiteral("SP");
    r.latitude = -23.5505;
    r.longitude = -46.6333;
    r.altitudeM = 760;
    r.satellite = QStringLiteral("Star One C2, \"D2\"");
    r.satelliteLongitude = -70;
    r.diameterM = 0.6;
    r.frequencyGHz = 11.7;
    r.offsetDeg = 22.6;
    r.trueAzimuth = 306.91;
    r.magneticAzimuth = 328.05;
    r.elevation = 56.98;
    r.skew = -38.11;
    r.reflectorTilt = 34.38;
    r.readings.levelPct = 81.5;
    r.readings.qualityPct = 72;
    r.readings.merDb = 11.2;
    r.notes = QStringLiteral("\"\"\n,;\t\u00e7\u00e3\u00f5 — fim,");
    return r;
}

// A typed site, in UTC, without any of the optional values.
JobRecord Bare()
{
    JobRecord r;
    r.id = QStringLiteral("bare");
    r.when = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(0));
    r.latitude = -12.971598;
    r.longitude = -38.501636;
    return r;
}

TEST(RecordCsv, WritesTheHeaderAndOneQuotedFieldWhereNeeded)
{
    const QByteArray csv = RecordsCsv({Bare()});
    EXPECT_TRUE(csv.startsWith(
        "id,data_hora,cliente,telefone,endereco,instalador,cidade,estado,latitude,longitude,altitude_m,satelite,"
        "longitude_satelite,diametro_m,frequencia_ghz,offset_graus,azimute_verdadeiro,azimute_magnetico,elevacao,"
        "polarizacao,inclinacao_refletor,nivel_pct,qualidade_pct,mer_db,notas\r\n"));
    EXPECT_TRUE(csv.endsWith("\r\nbare,2026-01-02T03:04:05+00:00,,,,,,,-12.971598,-38.501636,0,,,,,,,,,,,,,,\r\n"))
        << csv.toStdString();
    const QByteArray awkward = RecordsCsv({Awkward()});
    EXPECT_TRUE(awkward.contains(
        QStringLiteral(",\"José \"\"Zé\"\" D'Ávila; Irmãos, Ltda.\",+55 (11) 9 8765-4321,").toUtf8()))
        << awkward.toStdString();
    EXPECT_TRUE(awkward.contains(",-23.5505,-46.6333,760,"));
    EXPECT_TRUE(awkward.contains("2026-12-25T20:23:01-03:00"));
}

TEST(RecordCsv, AwkwardTextsAndNumbersReadBackExactlyInAnyLocale)
{
    for (const char* locale : {"C", "pt_BR"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        JobRecord thirds = Awkward();
        thirds.id = QStringLiteral("thirds");
        thirds.latitude = -1.0 / 3;
        thirds.longitude = -2e-7;
        thirds.readings.merDb = 1e-300;
        const std::vector<JobRecord> jobs{Awkward(), Bare(), thirds};
        const std::vector<JobRecord> back = ReadRecordsCsv(RecordsCsv(jobs));
        ASSERT_EQ(back.size(), jobs.size()) << locale;
        for (size_t i = 0; i < jobs.size(); ++i)
            EXPECT_EQ(back[i], jobs[i]) << locale << " " << i;
        EXPECT_EQ(RecordsCsv(back), RecordsCsv(jobs));
        EXPECT_FALSE(RecordsCsv(jobs).contains("0,6")) << "a decimal comma was written";
    }
    QLocale::setDefault(QLocale::c());
}

TEST(RecordCsv, ReadsAByteOrderMarkBareLineFeedsAndALastLineWithoutItsEnd)
{
    QByteArray csv = RecordsCsv({Awkward(), Bare()});
    csv.replace("\r\n", "\n");
    csv.chop(1);
    const std::vector<JobRecord> back = ReadRecordsCsv("\xEF\xBB\xBF" + csv);
    ASSERT_EQ(back.size(), 2u);
    // The address's own CRLF was a line break within quotes: kept as such
    // only where it was written with a lone LF.
    EXPECT_EQ(back[1], Bare());
    EXPECT_EQ(back[0].customer.name, Awkward().customer.name);
}

TEST(RecordCsv, AFileOfOtherColumnsIsRefusedSayingWhich)
{
    QByteArray csv = RecordsCsv({Bare()});
    const struct {
        QByteArray from, to;
        const char* said;
    } cases[] = {
        {"notas\r\n", "notas,preco\r\n", "colunas a mais: preco"},
        {",mer_db,", ",", "colunas que faltam: mer_db"},
        {"cliente,telefone", "client,telefone", "colunas a mais: client; colunas que faltam: cliente"},
        {"cliente,telefone", "telefone,cliente", "fora de ordem"},
    };
    for (const auto& c : cases) {
        QByteArray changed = csv;
        changed.replace(changed.indexOf(c.from), c.from.size(), c.to);
        try {
            ReadRecordsCsv(changed);
            ADD_FAILURE() << "accepted: " << c.to.toStdString();
        } catch (const RecordError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.said))) << e.what();
        }
    }
}

TEST(RecordCsv, AValueThatIsNoneOfItsColumnIsRefusedWithItsLine)
{
    const QByteArray good = RecordsCsv({Bare()});
    ASSERT_EQ(ReadRecordsCsv(good).size(), 1u);
    const struct {
        QByteArray from, to;
        const char* said;
    } cases[] = {
        {",-12.971598,", ",\"-12,5\",", "coluna latitude"},
        {",-12.971598,", ",-12,5,", "tem 26 valores"},
        {",-12.971598,", ",,", "coluna latitude"},
        {"T03:04:05+00:00", "T03:04:05", "coluna data_hora"},
        {"2026-01-02", "2026-02-30", "coluna data_hora"},
        {",,,,,,,,,,,,,,\r\n", ",,,,,,,,,,nan,,,,\r\n", "coluna inclinacao_refletor"},
        {",,,,,,,,,,,,,,\r\n", ",,,,,,,,,,,,,,\"aberto\r\n", "aspas"},
    };
    for (const auto& c : cases) {
        QByteArray changed = good;
        const int at = changed.lastIndexOf(c.from);
        ASSERT_GE(at, 0) << c.from.toStdString();
        changed.replace(at, c.from.size(), c.to);
        try {
            ReadRecordsCsv(changed);
            ADD_FAILURE() << "accepted: " << changed.toStdString();
        } catch (const RecordError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.said))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("inha 2"))) << e.what();
        }
    }
}

TEST(RecordCsv, ARowWithoutAnIdGetsANewOne)
{
    QByteArray csv = RecordsCsv({Bare(), Bare()});
    csv.replace("\r\nbare,", "\r\n,");
    const std::vector<JobRecord> back = ReadRecordsCsv(csv);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].id.size(), 36);
    EXPECT_NE(back[0].id, back[1].id);
}

TEST(RecordCsv, AnExportImportedTwiceAddsEachJobOnce)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("serviços, \"todos\".csv"));
    {
        RecordStore store(dir.filePath(QStringLiteral("a.sqlite")));
        store.save(Awkward());
        store.save(Bare());
        WriteRecordsCsv(file, store.list());
    }
    RecordStore other(dir.filePath(QStringLiteral("b.sqlite")));
    JobRecord held = Bare();
    held.notes = QStringLiteral("a versão daqui fica");
    other.save(held);
    const ImportResult first = other.importRecords(ReadRecordsCsvFile(file));
    EXPECT_EQ(first.added, 1);
    EXPECT_EQ(first.alreadyHeld, 1);
    const ImportResult again = other.importRecords(ReadRecordsCsvFile(file));
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.alreadyHeld, 2);
    ASSERT_EQ(other.list().size(), 2u);
    EXPECT_EQ(other.find(Awkward().id), Awkward());
    EXPECT_EQ(other.find(QStringLiteral("bare"))->notes, held.notes);
    EXPECT_THROW(ReadRecordsCsvFile(dir.filePath(QStringLiteral("nenhum.csv"))), RecordError);
}

TEST(RecordJson, NumbersAsNumbersAndEmptyValuesAsNull)
{
    const QJsonArray array = QJsonDocument::fromJson(RecordsJson({Awkward(), Bare()})).array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject full = array.at(0).toObject(), bare = array.at(1).toObject();
    EXPECT_EQ(full.keys().size(), kRecordColumnCount);
    for (const QString& name : RecordColumnNames())
        EXPECT_TRUE(full.contains(name) && bare.contains(name)) << name.toStdString();
    EXPECT_EQ(full.value(QStringLiteral("cliente")).toString(), Awkward().customer.name);
    EXPECT_EQ(full.value(QStringLiteral("data_hora")).toString(), QStringLiteral("2026-12-25T20:23:01-03:00"));
    EXPECT_TRUE(full.value(QStringLiteral("diametro_m")).isDouble());
    EXPECT_EQ(full.value(QStringLiteral("diametro_m")).toDouble(), 0.6);
    EXPECT_EQ(full.value(QStringLiteral("mer_db")).toDouble(), 11.2);
    EXPECT_TRUE(bare.value(QStringLiteral("mer_db")).isNull());
    EXPECT_TRUE(bare.value(QStringLiteral("cidade")).isNull());
    EXPECT_TRUE(bare.value(QStringLiteral("notas")).isNull());
    EXPECT_EQ(bare.value(QStringLiteral("altitude_m")).toDouble(), 0.0);
    EXPECT_TRUE(bare.value(QStringLiteral("altitude_m")).isDouble());
}

} // namespace
