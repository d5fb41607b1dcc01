// "Por cidade": a page per city and the index that links them.
#include "batch/BatchExport.h"

#include "batch/BatchFolder.h"
#include "batch/BatchNames.h"
#include "batch/BatchRunner.h"
#include "formats/CityIndexHtml.h"
#include "calc/figures.h"
#include "calc/units.h"
#include "sheet/SiteTimeZone.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <array>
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

// The pages of one satellite sheet written from calc's figures: the
// markup of every cell that is the same on every page laid out once, and
// what each satellite row's results are made of.
struct FigurePages {
    FigurePages(const Sheet& pageSheet, const SheetHtmlLook& look, std::vector<int> rows)
        : pattern(pageSheet, look, SatelliteColumn::Azimuth, SatelliteColumn::Mark, std::move(rows))
    {
    }

    SheetHtmlPattern pattern;
    calc::SatelliteSet satellites{{}}; // the pattern's rows' positions, read once
    // A row's mark cell when the satellite is in the sky: what the sheet
    // holds there, the below-horizon mark emptied.
    std::vector<QByteArray> marks;
    QByteArray below; // the mark, in every result cell of a satellite below
    char decimal = '.';
};

constexpr int kResultColumns = SatelliteColumn::Mark - SatelliteColumn::Azimuth + 1;

// The pages' figures for the sheet, or null where the decimal separator is
// not a byte of its own in a page (the sheet is then calculated and written
// as a whole for every page).
std::shared_ptr<const FigurePages> figurePages(const Sheet& satellites, const SheetHtmlLook& look,
                                               const NumberLocale& locale)
{
    const QByteArray decimal = HtmlCellBytes(QString(locale.decimal));
    if (decimal.size() != 1)
        return nullptr;
    // The sheet as CalculateSheet widens it, so that every result cell is
    // written.
    Sheet sheet = satellites;
    if (sheet.colCount() <= SatelliteColumn::Mark)
        sheet.setColCount(SatelliteColumn::Mark + 1);
    std::vector<int> rows;
    std::vector<long double> positions;
    for (int r = 1; r < sheet.rowCount(); ++r) {
        const QString position = sheet.cell(SatelliteColumn::Position, r);
        if (position.isEmpty())
            continue; // not a satellite: its cells stay as they are
        rows.push_back(r);
        positions.push_back(StrToFloat(position, locale));
    }
    auto pages = std::make_shared<FigurePages>(sheet, look, rows);
    pages->satellites = calc::SatelliteSet(std::move(positions));
    pages->decimal = decimal.front();
    pages->below = HtmlCellBytes(kBelowHorizon);
    for (int r : rows) {
        const QString mark = sheet.cell(SatelliteColumn::Mark, r);
        pages->marks.push_back(mark.isEmpty() || IsBelowHorizonMark(mark) ? QByteArray() : HtmlCellBytes(mark));
    }
    return pages;
}

// A sun time's text as a cell's bytes: a plain text (the clock's digits and
// colons) as it is.
bool plainHtml(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != '&' && c != '<' && c != '>' && c != '\r' && c != '\n';
    });
}

// The page of one city: each satellite row's figures as the bytes of its
// result cells, put into the pattern.
QByteArray figurePage(const FigurePages& pages, const CitySite& city, const calc::SunTimeDate& date, int biasMinutes)
{
    const size_t rows = pages.satellites.size();
    constexpr size_t slot = kHundredthsBytes;
    // Per row the azimuth, elevation, sun time and skew, each in its slot.
    std::vector<std::array<char, 4 * slot>> digits(rows);
    std::vector<QByteArrayView> texts(rows * kResultColumns);
    std::vector<QByteArray> longTimes; // a sun time that is no plain text
    longTimes.reserve(rows);
    const long double altKm = calc::KilometresFromMetres(city.altMetres);
    const QByteArrayView below(pages.below);
    std::vector<calc::RowFigures> figures(rows);
    pages.satellites.rowFigures(city.lat, city.lon, altKm, date, biasMinutes, 0, rows, figures.data());
    for (size_t k = 0; k < rows; ++k) {
        const calc::RowFigures& f = figures[k];
        QByteArrayView* cells = texts.data() + k * kResultColumns;
        if (f.look.sky == calc::SkyPlace::Below) {
            std::fill(cells, cells + kResultColumns, below);
            continue;
        }
        char* row = digits[k].data();
        const auto number = [&](int at, long long hundredths) {
            char* end = row + (at + 1) * slot;
            const char* first = HundredthsBytes(hundredths, pages.decimal, end);
            return QByteArrayView(first, end - first);
        };
        cells[0] = number(0, f.look.azimuth);
        cells[1] = number(1, f.look.elevation);
        if (f.hasSunTime && !f.sunTime.empty()) {
            if (f.sunTime.size() <= slot && plainHtml(f.sunTime)) {
                std::copy(f.sunTime.begin(), f.sunTime.end(), row + 2 * slot);
                cells[2] = QByteArrayView(row + 2 * slot, static_cast<qsizetype>(f.sunTime.size()));
            } else {
                longTimes.push_back(HtmlCellBytes(QString::fromStdString(f.sunTime)));
                cells[2] = longTimes.back();
            }
        }
        if (f.look.hasSkew)
            cells[3] = number(3, f.look.skew);
        cells[4] = pages.marks[k];
    }
    return pages.pattern.table(texts.data());
}

} // namespace

CityPage CalculatedCityPage(const Sheet& satellites, const SunTimeFunction& sunTime, const SheetHtmlWriter& html,
                            const NumberLocale& locale)
{
    PageSatellites ready = pageSatellites(satellites, locale);
    const DateSunClock* clock = sunTime.target<DateSunClock>();
    if (const auto pages = clock && html.look() ? figurePages(ready.sheet, *html.look(), locale) : nullptr) {
        return CityPage([pages, clock = *clock](const CitySite& city) {
            return figurePage(*pages, city, clock.date, clock.biasMinutes);
        }, std::move(ready.skipped));
    }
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
    const auto biasOf = [offsets, date](const CitySite& city) {
        const QByteArray id = CityTimeZoneId(city.city, city.state);
        std::lock_guard<std::mutex> lock(offsets->mutex);
        const auto found = offsets->byZone.find(id);
        if (found != offsets->byZone.end())
            return found->second;
        const int bias = CityBiasMinutes(city, date);
        offsets->byZone.emplace(id, bias);
        return bias;
    };
    PageSatellites ready = pageSatellites(satellites, locale);
    if (const auto pages = html.look() ? figurePages(ready.sheet, *html.look(), locale) : nullptr) {
        // Every page shares the date's Sun, whatever its zone.
        return CityPage([pages, sunDate = calc::SunTimeDate(date.day(), date.month(), date.year()),
                         biasOf](const CitySite& city) { return figurePage(*pages, city, sunDate, biasOf(city)); },
                        std::move(ready.skipped));
    }
    const std::function<SunTimeFunction(int)> clockInZone = FixedDateSunTimes(date.day(), date.month(), date.year());
    return CityPage([satellites = std::move(ready.sheet), html, locale, biasOf,
                     clockInZone](const CitySite& city) {
        const int bias = biasOf(city);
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
    std::vector<char> named;
    const bool finished = RunStagedFiles(
        out, pages, [&](int i) { return links[static_cast<size_t>(i)].fileName; },
        [&](int i) { return page(read.sites[static_cast<size_t>(i)]); },
        [&](int done, int) { return progress(done, pages + 1); }, run, named);
    for (size_t k = 0; k < links.size(); ++k) {
        if (named[k])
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
