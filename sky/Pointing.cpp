#include "sky/Pointing.h"

#include "calc/calc.h"
#include "calc/dish_setup.h"
#include "formats/TableFolder.h"
#include "sheet/SiteLimits.h"
#include "sheet/SiteTimeZone.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <exception>
#include <string_view>

namespace {

QString Degrees(long double value, const NumberLocale& locale)
{
    return FormatFixed2(value, locale) + QChar(0x00B0);
}

// The shadow time's text and the Sun's direction then; the text says so when
// the Sun never stands on the line in the hours shown.
void FillShadowTime(PointingFields& f, const PointingInput& in, const Site& site, long double azimuth)
{
    const QDate& date = in.date;
    // The site's offset on that date: UTC = local time + bias.
    const int bias = ZoneBiasMinutes(in.zone, date);
    std::string text;
    try {
        text = calc::SunAzimuthTimeText(azimuth, site.lon, site.lat, date.day(), date.month(), date.year(), bias);
    } catch (const calc::ArithmeticError&) {
        text.clear();
    }
    if (text.empty()) {
        f.shadowTime = QStringLiteral("nenhuma entre 06:00 e 19:00");
        return;
    }
    f.shadowTime = QString::fromStdString(text);
    const QTime local = QTime::fromString(f.shadowTime, QStringLiteral("HH:mm:ss"));
    f.sunAtShadow = SunAt(date, local, in.zone, static_cast<double>(site.lat), static_cast<double>(site.lon));
}

// The declination, the compass azimuth and the sentence; or why the model
// has no answer.
void FillMagnetic(PointingFields& f, const PointingInput& in, const Site& site, long double azimuth,
                  const NumberLocale& locale)
{
    if (!in.magnetic || !in.magnetic->model) {
        f.line = in.magnetic ? in.magnetic->problem : QStringLiteral("Sem modelo magnético.");
        return;
    }
    const calc::MagneticModel& model = *in.magnetic->model;
    // Whatever the model or the arithmetic refuses is said here, in the
    // page's sentence: nothing of it reaches the event loop.
    const QString noAnswer = QStringLiteral("O modelo magnético não tem resposta para este local.");
    double d = 0;
    QString compass;
    try {
        const double year = calc::DecimalYear(in.date.year(), in.date.month(), in.date.day());
        if (year < model.epoch() || year >= model.validUntil()) {
            f.line = ModelValidityMessage(model);
            return;
        }
        d = model.at(static_cast<double>(site.lat), static_cast<double>(site.lon),
                     calc::KilometresFromMetres(static_cast<double>(site.altMetres)), year)
                .declination;
        compass = Degrees(calc::MagneticAzimuth(static_cast<double>(azimuth), d), locale);
    } catch (const std::exception&) {
        f.line = noAnswer;
        return;
    }
    f.declinationDeg = d;
    const QString size = FormatFixed2(std::fabs(d), locale);
    const bool none = size == FormatFixed2(0, locale);
    // East-positive: a west declination (d < 0) makes the compass read more.
    const QString side = d < 0 ? QStringLiteral("leste") : QStringLiteral("oeste");
    f.declination = Degrees(d, locale);
    if (!none)
        f.declination += d < 0 ? QStringLiteral(" (oeste)") : QStringLiteral(" (leste)");
    f.magneticAzimuth = compass;
    f.line = none ? QStringLiteral("Aponte a bússola para %1 (o mesmo que o azimute verdadeiro).").arg(compass)
                  : QStringLiteral("Aponte a bússola para %1 (%2%3 a %4 do azimute verdadeiro).")
                        .arg(compass, size, QChar(0x00B0), side);
}

} // namespace

QString ModelValidityMessage(const calc::MagneticModel& model)
{
    // The reader holds the epoch to a few centuries, so the years are
    // short whole numbers; formatted, not cast, all the same.
    return QStringLiteral("Modelo magnético %1 válido de %2 a %3: substitua o arquivo do modelo (WMM*.COF) pelo atual.")
        .arg(QString::fromStdString(model.name()).remove(QLatin1Char('-')))
        .arg(std::floor(model.epoch()), 0, 'f', 0)
        .arg(std::floor(model.validUntil()), 0, 'f', 0);
}

QStringList MagneticModelCandidates(const QString& tableFolder)
{
    QStringList folders;
    for (const QString& folder : QStringList{tableFolder} + TableFolderCandidates()) {
        const QString clean = QDir::cleanPath(folder);
        if (!clean.isEmpty() && !folders.contains(clean))
            folders << clean;
    }
    return folders;
}

namespace {

QString ModelFileProblem(const QString& fileName, qint64 fileBytes, const calc::ModelError& e)
{
    const QString replace = QStringLiteral("substitua-o pelo atual (WMM*.COF).");
    const QString where = e.line > 0 ? QStringLiteral(" (linha %1)").arg(e.line) : QString();
    switch (e.kind) {
    case calc::ModelError::Kind::TooLarge:
        return QStringLiteral("O arquivo do modelo magnético %1 está danificado: tem %2 KB, e um modelo tem "
                              "uns 5 KB; %3")
            .arg(fileName)
            .arg(fileBytes / 1024)
            .arg(replace);
    case calc::ModelError::Kind::Implausible:
        return QStringLiteral("O arquivo do modelo magnético %1 está danificado%2: seus valores não são os de um "
                              "modelo do campo da Terra; %3")
            .arg(fileName, where, replace);
    case calc::ModelError::Kind::Damaged:
    case calc::ModelError::Kind::Outside:
        break;
    }
    return QStringLiteral("O arquivo do modelo magnético %1 está danificado%2: %3").arg(fileName, where, replace);
}

} // namespace

MagneticModelFile LoadMagneticModel(const QStringList& folders)
{
    MagneticModelFile result;
    QString folder;
    QStringList names;
    for (const QString& candidate : folders) {
        names = QDir(candidate).entryList({QStringLiteral("WMM*.COF")}, QDir::Files | QDir::Readable, QDir::Name);
        if (!names.isEmpty()) {
            folder = candidate;
            break;
        }
    }
    if (names.isEmpty()) {
        result.problem = QStringLiteral("Falta o arquivo do modelo magnético (WMM*.COF): sem ele não há "
                                        "declinação. Pastas procuradas: %1.")
                             .arg(QDir::toNativeSeparators(folders.join(QStringLiteral("; "))));
        return result;
    }
    result.fileName = names.last();
    QFile file(QDir(folder).filePath(result.fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("O arquivo do modelo magnético %1 não pode ser lido: %2")
                             .arg(result.fileName, QStringLiteral("substitua-o pelo atual (WMM*.COF)."));
        return result;
    }
    // One byte past the bound is enough for the reader to refuse the file;
    // a huge file is never read whole.
    const QByteArray text = file.read(static_cast<qint64>(calc::kMaxCoefficientFileBytes) + 1);
    try {
        result.model = calc::MagneticModel::Parse(std::string_view(text.constData(), static_cast<size_t>(text.size())));
    } catch (const calc::ModelError& e) {
        result.problem = ModelFileProblem(result.fileName, file.size(), e);
    }
    return result;
}

PointingFields ComputePointing(const PointingInput& in, const NumberLocale& locale)
{
    PointingFields f;
    const QString caption = TimeZoneCaption(in.zone, QDateTime(in.date, QTime(12, 0), in.zone));
    if (!caption.isEmpty())
        f.zoneLine = QStringLiteral("Horas do local: ") + caption;

    const SatelliteChoice& satellite = in.satellite;
    const bool haveSatellite = satellite.chosen();
    if (haveSatellite && !satellite.lon) {
        f.satellite = satellite.name;
        f.line = satellite.problem;
        return f;
    }
    const long double satLon = haveSatellite ? *satellite.lon : 0;
    if (haveSatellite)
        f.satellite = QStringLiteral("%1 (%2)").arg(satellite.name.trimmed(), Degrees(satLon, locale));

    if (!in.site) {
        f.line = in.siteProblem;
        return f;
    }
    const Site& site = *in.site;
    const QString problem = SiteProblem(site, locale);
    if (!problem.isEmpty()) {
        f.line = problem;
        return f;
    }
    f.site = site;
    f.warning = OutsideBrazilWarning(site);
    if (!haveSatellite) {
        f.line = QStringLiteral("Escolha um satélite na planilha de satélites da página Planilhas.");
        return f;
    }

    const long double altKm = calc::KilometresFromMetres(site.altMetres);
    const long double elevation = calc::SatelliteElevation(satLon, site.lat, site.lon, altKm);
    if (elevation < 0) {
        f.line = QStringLiteral("%1 está abaixo do horizonte deste local: daqui não há como apontar para ele.")
                     .arg(satellite.name.trimmed().isEmpty() ? QStringLiteral("O satélite")
                                                              : satellite.name.trimmed());
        return f;
    }
    const long double azimuth = calc::SatelliteAzimuth(satLon, site.lat, site.lon, altKm);
    f.satelliteDirection = SkyDirection{static_cast<double>(azimuth), static_cast<double>(elevation)};
    f.trueAzimuth = Degrees(azimuth, locale);
    f.elevation = Degrees(elevation, locale);
    // As the sheet: a satellite on the horizon line has no skew or time.
    if (elevation > 0) {
        try {
            f.skew = Degrees(calc::PolarizationSkew(satLon, site.lat, site.lon), locale);
        } catch (const calc::ArithmeticError&) {
            // On the equator the skew's limit is a quarter turn, either way.
            const std::optional<calc::LnbTurn> turn = calc::LnbTurnForSkew(
                static_cast<double>(satLon), static_cast<double>(site.lat), static_cast<double>(site.lon));
            f.skew = turn ? QStringLiteral("±") + Degrees(turn->degrees, locale)
                          : QStringLiteral("indefinida sob o satélite");
        }
        FillShadowTime(f, in, site, azimuth);
    }
    FillMagnetic(f, in, site, azimuth, locale);
    return f;
}
