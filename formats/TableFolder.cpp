#include "formats/TableFolder.h"

#include "formats/TableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace {

const QString kPointSatellites = QStringLiteral("satelite.csv");
const QString kPointCities = QStringLiteral("municipios.csv");
const QString kCommaSatellites = QStringLiteral("satelite_vg.csv");
const QString kCommaCities = QStringLiteral("municipios_vg.csv");

QString withSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The probe the start-up has always used: it succeeds only where the
// decimal separator is the point.
bool writesDecimalPoint(const NumberLocale& locale)
{
    try {
        StrToFloat(QStringLiteral("1.99"), locale);
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

bool holdsPair(const QString& folder, const QString& satellites, const QString& cities)
{
    const QDir dir(folder);
    return QFileInfo(dir.filePath(satellites)).isFile() && QFileInfo(dir.filePath(cities)).isFile();
}

// The sheet read over, and the message for the lines the file left out
// added to notes.
Sheet readOver(Sheet sheet, const QString& path, QStringList& notes)
{
    const QString note = RefusedLinesMessage(path, LoadTableFile(sheet, path));
    if (!note.isEmpty())
        notes << note;
    return sheet;
}

} // namespace

Sheet BuiltInSatelliteSheet()
{
    return Sheet::withTitles({QStringLiteral("Satelite"), QStringLiteral("Posição"), QStringLiteral("Azimute"),
                              QStringLiteral("Elevação"), QStringLiteral("Hora Az."),
                              QStringLiteral("Polarização"), QString()},
                             100);
}

Sheet BuiltInCitySheet()
{
    return Sheet::withTitles({QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Latitude"),
                              QStringLiteral("Longitude"), QStringLiteral("Altitude")},
                             10);
}

bool HoldsTablePair(const QString& folder, const NumberLocale& locale)
{
    return (writesDecimalPoint(locale) && holdsPair(folder, kPointSatellites, kPointCities)) ||
           holdsPair(folder, kCommaSatellites, kCommaCities);
}

QStringList TableFolderCandidates()
{
    const QString program = QCoreApplication::applicationDirPath();
    QStringList candidates{
        program,
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/parvolin"),
#ifdef PARVOLIN_INSTALL_DATA_DIR
        QStringLiteral(PARVOLIN_INSTALL_DATA_DIR),
#endif
#ifdef PARVOLIN_DATA_DIR_FROM_BIN
        program + QLatin1Char('/') + QStringLiteral(PARVOLIN_DATA_DIR_FROM_BIN),
#endif
    };
    QStringList unique;
    for (const QString& c : candidates) {
        const QString clean = QDir::cleanPath(c);
        if (!clean.isEmpty() && !unique.contains(clean))
            unique << clean;
    }
    return unique;
}

QString FindTableFolder(const QStringList& candidates, const NumberLocale& locale)
{
    for (const QString& folder : candidates) {
        if (HoldsTablePair(folder, locale))
            return withSeparator(folder);
    }
    throw TableFolderError(TableFolderNotFoundMessage(candidates).toStdString());
}

QString TableFolderNotFoundMessage(const QStringList& candidates)
{
    QString message = QStringLiteral("As tabelas de satélites e cidades (%1 e %2, ou %3 e %4) não foram "
                                     "encontradas. Pastas procuradas:")
                          .arg(kPointSatellites, kPointCities, kCommaSatellites, kCommaCities);
    for (const QString& folder : candidates)
        message += QStringLiteral("\n  ") + QDir::toNativeSeparators(folder);
    return message;
}

QString ReadTablePair(const QString& folder, Sheet& satellites, Sheet& cities, const NumberLocale& locale)
{
    return ReadTables(folder, &satellites, &cities, locale);
}

QString ReadTables(const QString& folder, Sheet* satellites, Sheet* cities, const NumberLocale& locale)
{
    const QString dir = withSeparator(folder);
    // Anything going wrong with the point pair falls back silently to the
    // comma pair, as the start-up always has.
    if (writesDecimalPoint(locale)) {
        try {
            QStringList notes;
            std::optional<Sheet> s, c;
            if (satellites)
                s = readOver(*satellites, dir + kPointSatellites, notes);
            if (cities)
                c = readOver(*cities, dir + kPointCities, notes);
            if (s)
                *satellites = std::move(*s);
            if (c)
                *cities = std::move(*c);
            return notes.join(QStringLiteral("\n\n"));
        } catch (...) {
        }
    }
    // Start again from the built-in sheets, so that the comma pair is not
    // laid over cells left by the point pair.
    if (satellites)
        *satellites = BuiltInSatelliteSheet();
    if (cities)
        *cities = BuiltInCitySheet();
    QStringList notes;
    if (satellites)
        *satellites = readOver(*satellites, dir + kCommaSatellites, notes);
    if (cities)
        *cities = readOver(*cities, dir + kCommaCities, notes);
    return notes.join(QStringLiteral("\n\n"));
}
