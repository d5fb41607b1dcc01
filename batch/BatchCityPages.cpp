// "Por cidade": a page per city and the index that links them.
#include "batch/BatchExport.h"

#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"
#include "batch/BatchRunner.h"
#include "batch/BatchStaging.h"
#include "formats/CityIndexHtml.h"
#include "sheet/SiteTimeZone.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

const QString IndexName = QStringLiteral("index.htm");

// The satellite sheet every page is calculated from: the rows whose
// position is no number left out, and skipped.
struct PageSatellites {
    Sheet sheet;
    std::vector<SkippedRow> skipped;
};

PageSatellites pageSatellites(const Sheet& satellites, const NumberLocale& locale)
{
    PageSatellites out{satellites, {}};
    std::vector<int> kept;
    std::vector<int> left;
    for (int r = 1; r < satellites.rowCount(); ++r) {
        long double position = 0;
        const size_t before = out.skipped.size();
        ReadSatellitePosition(satellites, r, position, out.skipped, locale);
        (out.skipped.size() == before ? kept : left).push_back(r);
    }
    if (left.empty())
        return out;
    // The rows left out go last, then away; the others keep their order.
    kept.insert(kept.end(), left.begin(), left.end());
    out.sheet.reorderDataRows(kept);
    out.sheet.setRowCount(satellites.rowCount() - static_cast<int>(left.size()));
    return out;
}

} // namespace

CityPage CalculatedCityPage(const Sheet& satellites, const SunTimeFunction& sunTime, const SheetHtmlWriter& html,
                            const NumberLocale& locale)
{
    PageSatellites ready = pageSatellites(satellites, locale);
    return CityPage([sheet = std::move(ready.sheet), sunTime, html, locale](const CitySite& city) {
        Sheet page = sheet;
        CalculateSheet(page, Site{city.lat, city.lon, city.altMetres}, sunTime, locale);
        return html(page);
    }, std::move(ready.skipped));
}

int CityBiasMinutes(const CitySite& city, const QDate& date)
{
    const QByteArray id = CityTimeZoneId(city.city, city.state);
    const QTimeZone zone = id.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(id);
    const QTimeZone used = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    return ZoneBiasMinutes(used, date);
}

CityPage CalculatedCityPageInCityTime(const Sheet& satellites, const QDate& date, const SheetHtmlWriter& html,
                                      const NumberLocale& locale)
{
    // A few zones serve thousands of cities: each zone's offset is looked up
    // once, under a lock, since the pages are made on several threads.
    struct Offsets {
        std::mutex mutex;
        std::map<QByteArray, int> byZone;
    };
    auto offsets = std::make_shared<Offsets>();
    // Every page's clock shares the date's Sun, whatever its zone.
    const std::function<SunTimeFunction(int)> clockInZone = FixedDateSunTimes(date.day(), date.month(), date.year());
    PageSatellites ready = pageSatellites(satellites, locale);
    return CityPage([satellites = std::move(ready.sheet), date, html, locale, offsets,
                     clockInZone](const CitySite& city) {
        const QByteArray id = CityTimeZoneId(city.city, city.state);
        int bias = 0;
        {
            std::lock_guard<std::mutex> lock(offsets->mutex);
            const auto found = offsets->byZone.find(id);
            if (found != offsets->byZone.end()) {
                bias = found->second;
            } else {
                bias = CityBiasMinutes(city, date);
                offsets->byZone.emplace(id, bias);
            }
        }
        Sheet sheet = satellites;
        CalculateSheet(sheet, Site{city.lat, city.lon, city.altMetres}, clockInZone(bias), locale);
        return html(sheet);
    }, std::move(ready.skipped));
}

CityPage CityPagesForClock(const Sheet& satellites, const SunTimeFunction& windowClock, const SheetHtmlWriter& html,
                           const NumberLocale& locale)
{
    if (windowClock.target_type() == TodaySunTime().target_type())
        return CalculatedCityPageInCityTime(satellites, QDate::currentDate(), html, locale);
    return CalculatedCityPage(satellites, windowClock, html, locale);
}

BatchResult ExportCityPages(const Sheet& cities, const QString& folder, const CityPage& page,
                            const BatchProgress& progress, const NumberLocale& locale, const BatchRun& run)
{
    CitySites read = ReadCitySites(cities, locale);
    BatchFileNames names(QStringLiteral(".htm"));
    names.reserve(QStringLiteral("index"));
    std::vector<CityPageLink> links;
    links.reserve(read.sites.size());
    for (const CitySite& site : read.sites)
        links.push_back({site.city, site.state, names.take(site.city + QStringLiteral(" - ") + site.state)});

    const BatchFolder out(folder, links.empty() ? IndexName : links.front().fileName);
    BatchResult result;
    result.folder = out.displayPath();
    result.leftoversRemoved = out.leftoversRemoved();
    result.skipped = page.skipped;
    result.skipped.insert(result.skipped.end(), read.skipped.begin(), read.skipped.end());

    // The index is the last file, written once every page is there under
    // its name.
    const int pages = static_cast<int>(links.size());
    StagedFiles staged(out, pages);
    bool finished = false;
    try {
        finished = RunBatchItems(
            pages,
            [&](int i) {
                const size_t k = static_cast<size_t>(i);
                staged.write(i, links[k].fileName, page(read.sites[k]));
            },
            [&](int done, int) { return progress(done, pages + 1); }, run);
        staged.finish();
    } catch (const BatchError& e) {
        // The pages written whole before the failure stay, under their names.
        staged.finishAfterFailure();
        ThrowStoppedPartWay(e, staged.namedCount(), result.folder);
    } catch (...) {
        staged.finishAfterFailure();
        throw;
    }
    for (size_t k = 0; k < links.size(); ++k) {
        if (staged.named(static_cast<int>(k)))
            result.files << links[k].fileName;
    }
    if (!finished) {
        result.cancelled = true;
        return result;
    }
    try {
        out.write(IndexName, CityIndexHtml(links));
    } catch (const BatchError& e) {
        ThrowStoppedPartWay(e, static_cast<int>(result.files.size()), result.folder);
    }
    result.files << IndexName;
    progress(pages + 1, pages + 1);
    return result;
}
