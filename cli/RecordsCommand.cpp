#include "cli/RecordsCommand.h"

#include <QStringList>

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
        const QString readings = ReadingsText(r.readings, locale);
        if (!readings.isEmpty())
            parts << readings;
        parts << QStringLiteral("id %1").arg(r.id);
        // A name or a note written over several lines stays on the job's.
        out += parts.join(QLatin1String(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return out.toUtf8();
}
