#include "cli/RecordsCommand.h"

#include <QStringList>

namespace {

QString Figure(double v, const NumberLocale& locale)
{
    QString text = QString::number(v, 'g', 6);
    text.replace(QLatin1Char('.'), locale.decimal);
    return text;
}

} // namespace

QByteArray RecordsListing(const std::vector<JobRecord>& records, const std::vector<CitySite>& cities,
                          const NumberLocale& locale)
{
    if (records.empty())
        return QByteArrayLiteral("Nenhum serviço.\n");
    QString out;
    for (const JobRecord& r : records) {
        QStringList parts{r.when.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                          r.customer.name.isEmpty() ? QStringLiteral("(sem cliente)") : r.customer.name,
                          PlaceText(PlaceOfRecord(r, cities), locale)};
        if (!r.satellite.isEmpty())
            parts << r.satellite;
        QStringList readings;
        if (r.readings.levelPct)
            readings << QStringLiteral("nível %1 %").arg(Figure(*r.readings.levelPct, locale));
        if (r.readings.qualityPct)
            readings << QStringLiteral("qualidade %1 %").arg(Figure(*r.readings.qualityPct, locale));
        if (r.readings.merDb)
            readings << QStringLiteral("MER %1 dB").arg(Figure(*r.readings.merDb, locale));
        if (!readings.isEmpty())
            parts << readings.join(QLatin1String(", "));
        parts << QStringLiteral("id %1").arg(r.id);
        // A name or a note written over several lines stays on the job's.
        out += parts.join(QLatin1String(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return out.toUtf8();
}
