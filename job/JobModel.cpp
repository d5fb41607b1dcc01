#include "job/JobModel.h"

#include "sheet/SiteLimits.h"
#include "sheet/SiteTimeZone.h"

#include <utility>

namespace {

// The window's site before the user chooses or types one: 21° S, 45° W.
constexpr long double kStartLatitudeDeg = -21;
constexpr long double kStartLongitudeDeg = -45;

const char* FieldName(JobModel::SiteField f)
{
    switch (f) {
    case JobModel::SiteField::Latitude:
        return "latitude";
    case JobModel::SiteField::Longitude:
        return "longitude";
    case JobModel::SiteField::Altitude:
        break;
    }
    return "altitude";
}

// An edit left empty, or holding a minus sign alone.
bool IsBlankField(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("-");
}

} // namespace

JobModel::JobModel(QObject* parent) : QObject(parent)
{
    m_lat.value = kStartLatitudeDeg;
    m_lon.value = kStartLongitudeDeg;
}

const JobModel::Field& JobModel::field(SiteField f) const
{
    switch (f) {
    case SiteField::Latitude:
        return m_lat;
    case SiteField::Longitude:
        return m_lon;
    case SiteField::Altitude:
        break;
    }
    return m_alt;
}

void JobModel::publish(Aspects what)
{
    if (what)
        emit changed(what);
}

std::optional<Site> JobModel::site() const
{
    if (m_lat.refusedText || m_lon.refusedText || m_alt.refusedText)
        return std::nullopt;
    Site s;
    s.lat = m_lat.value;
    s.lon = m_lon.value;
    s.altMetres = m_alt.value;
    return s;
}

QString JobModel::siteProblem() const
{
    for (SiteField f : {SiteField::Latitude, SiteField::Longitude, SiteField::Altitude}) {
        const Field& v = field(f);
        if (v.refusedText && IsBlankField(*v.refusedText))
            return QStringLiteral("Falta a %1: digite-a na página Planilhas.").arg(QLatin1String(FieldName(f)));
        if (v.refusedText)
            return QStringLiteral("A %1 \u201c%2\u201d não é um número: corrija-a na página Planilhas.")
                .arg(QLatin1String(FieldName(f)), *v.refusedText);
    }
    return QString();
}

QString JobModel::refusedSiteText() const
{
    for (const Field* v : {&m_lat, &m_lon, &m_alt})
        if (v->refusedText)
            return *v->refusedText;
    return QString();
}

bool JobModel::refusedSiteFieldEmpty() const
{
    for (const Field* v : {&m_lat, &m_lon, &m_alt})
        if (v->refusedText)
            return IsBlankField(*v->refusedText);
    return false;
}

QString JobModel::siteWarning() const
{
    const std::optional<Site> s = site();
    return s ? OutsideBrazilWarning(*s) : QString();
}

SiteClock JobModel::siteClock(const QDateTime& now) const
{
    return SiteClockAt(zone(), siteTyped(), now);
}

void JobModel::setCities(const Sheet& cities)
{
    m_cities = NearbyCities(cities);
    // A typed site's place names its nearest city.
    if (siteTyped())
        publish(Aspect::Site);
}

void JobModel::siteChanged()
{
    m_sheetClock.reset();
    Sheet cleared = m_satellites;
    ClearSheetResults(cleared);
    Aspects what = Aspect::Site;
    if (!(cleared == m_satellites)) {
        m_satellites = std::move(cleared);
        what |= Aspects(Aspect::Satellites) | rereadCurrent();
    }
    publish(what);
}

QTimeZone JobModel::zone() const
{
    if (!m_city)
        return QTimeZone::systemTimeZone();
    return m_city->zoneId.isEmpty() ? QTimeZone() : QTimeZone(m_city->zoneId);
}

void JobModel::chooseCity(const CitySite& city)
{
    const SiteCity chosen{city.city, city.state, CityTimeZoneId(city.city, city.state)};
    Field lat, lon, alt;
    lat.value = city.lat;
    lon.value = city.lon;
    alt.value = city.altMetres;
    if (m_city == chosen && m_lat == lat && m_lon == lon && m_alt == alt)
        return;
    m_city = chosen;
    m_lat = lat;
    m_lon = lon;
    m_alt = alt;
    siteChanged();
}

void JobModel::typeSiteField(SiteField f, long double value)
{
    Field typed;
    typed.value = value;
    setField(f, typed);
}

void JobModel::refuseSiteField(SiteField f, const QString& text)
{
    Field refused;
    refused.value = field(f).value;
    refused.refusedText = text;
    setField(f, refused);
}

void JobModel::setField(SiteField f, const Field& entered)
{
    // A coordinate typed over a chosen city makes the site the user's own.
    const bool dropsCity = m_city && f != SiteField::Altitude;
    Field& slot = field(f);
    if (slot == entered && !dropsCity)
        return;
    slot = entered;
    if (dropsCity)
        m_city.reset();
    siteChanged();
}

std::optional<long double> JobModel::siteField(SiteField f) const
{
    const Field& v = field(f);
    if (v.refusedText)
        return std::nullopt;
    return v.value;
}

JobModel::Aspects JobModel::rereadCurrent()
{
    SatelliteChoice now = SatelliteChoiceOfRow(m_satellites, m_currentRow);
    if (now == m_current)
        return {};
    m_current = std::move(now);
    return Aspect::CurrentSatellite;
}

void JobModel::setSatellites(const Sheet& sheet)
{
    replaceSatellites(sheet, std::nullopt);
}

void JobModel::replaceSatellites(const Sheet& sheet, const std::optional<SiteClock>& clock)
{
    if (sheet == m_satellites && clock == m_sheetClock)
        return;
    m_satellites = sheet;
    m_sheetClock = clock;
    publish(Aspects(Aspect::Satellites) | rereadCurrent());
}

void JobModel::setCurrentSatelliteRow(int row)
{
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    // A move to another row of the same satellite still moves the marker.
    rereadCurrent();
    publish(Aspect::CurrentSatellite);
}

void JobModel::setDate(const QDate& date)
{
    if (date == m_date)
        return;
    m_date = date;
    publish(Aspect::Date);
}

void JobModel::setDishDiameter(const Entry<double>& diameterM)
{
    if (diameterM == m_dish.diameterM)
        return;
    m_dish.diameterM = diameterM;
    publish(Aspect::Dish);
}

void JobModel::setDishFrequency(const Entry<double>& frequencyGHz)
{
    if (frequencyGHz == m_dish.frequencyGHz)
        return;
    m_dish.frequencyGHz = frequencyGHz;
    publish(Aspect::Dish);
}

void JobModel::setFieldAidsEntries(const FieldAidsEntries& entries)
{
    if (entries == m_aids)
        return;
    m_aids = entries;
    publish(Aspect::FieldAids);
}

void JobModel::setMagneticModel(MagneticModelFile model)
{
    m_loadMagnetic = nullptr;
    m_magnetic = std::move(model);
}

void JobModel::setMagneticModelLoader(std::function<MagneticModelFile()> load)
{
    m_magnetic = MagneticModelFile();
    m_loadMagnetic = std::move(load);
}

const MagneticModelFile& JobModel::magneticModel() const
{
    if (m_loadMagnetic) {
        m_magnetic = m_loadMagnetic();
        m_loadMagnetic = nullptr;
    }
    return m_magnetic;
}

PointingInput JobModel::pointingInput() const
{
    PointingInput in;
    in.site = site();
    in.siteProblem = siteProblem();
    in.satellite = m_current;
    in.date = m_date;
    in.zone = zone();
    in.magnetic = &magneticModel();
    return in;
}

PointingFields JobModel::pointing(const NumberLocale& locale) const
{
    return ComputePointing(pointingInput(), locale);
}

OutageInput JobModel::outageInput() const
{
    OutageInput in;
    // Only a site the pointing accepts: one on the Earth.
    const std::optional<Site> s = site();
    if (s && SiteProblem(*s).isEmpty())
        in.site = s;
    in.satelliteLon = m_current.lon;
    in.diameterM = m_dish.diameterM;
    in.frequencyGHz = m_dish.frequencyGHz;
    in.date = m_date;
    in.zone = zone();
    return in;
}

OutageTable JobModel::outages(const NumberLocale& locale) const
{
    return ComputeOutageTable(outageInput(), locale);
}

FieldAidsInput JobModel::fieldAidsInput() const
{
    const OutageInput outage = outageInput();
    FieldAidsInput in;
    in.site = outage.site;
    in.satellite = m_current;
    in.date = m_date;
    in.zone = outage.zone;
    in.diameterM = m_dish.diameterM;
    in.frequencyGHz = m_dish.frequencyGHz;
    in.offsetDeg = m_aids.offsetDeg;
    in.obstacleDistanceM = m_aids.obstacleDistanceM;
    in.obstacleHeightM = m_aids.obstacleHeightM;
    in.focalMm = m_aids.focalMm;
    if (m_aids.secondRow >= 0)
        in.second = SatelliteChoiceOfRow(m_satellites, m_aids.secondRow);
    return in;
}

FieldAids JobModel::fieldAids(const NumberLocale& locale) const
{
    return ComputeFieldAids(fieldAidsInput(), locale);
}

std::optional<Place> JobModel::place() const
{
    const std::optional<Site> s = site();
    if (!s)
        return std::nullopt;
    if (m_city)
        return Place{*s, m_city, std::nullopt};
    return Place{*s, std::nullopt, NearestCity(m_cities, *s)};
}
