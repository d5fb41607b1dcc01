// The three batch exports of the page "Planilhas": a page per city, a table
// per satellite and a table of look angles over a grid of sites. They work
// on the sheets' contents and a folder, without a window: the buttons only
// ask for the folder and show the progress.
#ifndef PARVOLIN_BATCHEXPORT_H
#define PARVOLIN_BATCHEXPORT_H

#include "sheet/CitySite.h"
#include "sheet/NumberText.h"
#include "sheet/Sheet.h"
#include "sheet/SheetCalculation.h"
#include "batch/GridBounds.h"
#include "formats/SheetHtmlTable.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Told once with 0 before the first file, then as files are done, how many
// of the total are; returning false stops the batch. Tests pass their own;
// the window drives a progress dialog.
using BatchProgress = std::function<bool(int done, int total)>;

struct SkippedRow {
    QString kind;    // "cidade" or "satélite"
    int row = 0;     // row of its sheet, the first data row being 1
    QString name;    // the row's first cell
    QString reason;  // why, in Portuguese
};

struct BatchResult {
    QString folder;      // as the user's system writes it
    QStringList files;   // names written into it, in order
    std::vector<SkippedRow> skipped;
    bool cancelled = false;
    int leftoversRemoved = 0;  // hidden files of a killed batch removed from the folder
};

// The closing message in Portuguese: how many files went into which folder,
// whether the user stopped the batch, how many hidden files of an earlier
// batch that was killed were removed, and which rows were skipped and why.
QString BatchSummary(const BatchResult& result);
// Its list of skipped rows alone: "1 linha ignorada:\n- satélite "X"
// (linha 3): a posição "abc" não é um número"; the first few rows and how
// many more. The empty text for none.
QString SkippedRowsText(const std::vector<SkippedRow>& skipped);

// A write that failed part-way through a batch: the failure's message (the
// file, the reason) and how many whole files stayed in the folder, as
// BatchError.
[[noreturn]] void ThrowStoppedPartWay(const std::exception& failure, int filesWritten, const QString& folder);

struct CitySites {
    std::vector<CitySite> sites;
    std::vector<SkippedRow> skipped;  // the other data rows
};

// Reads every data row of the city sheet as choosing it and pressing
// "Calcular" would: the row's site (ReadCitySite), each value as the site
// edit shows and gives it back. A row with a cell that is not a
// number (an empty one included), or whose site is off the Earth
// (SiteProblem), is skipped with its reason.
CitySites ReadCitySites(const Sheet& cities, const NumberLocale& locale = CurrentNumberLocale());

// A site's value as its edit gives it back after showing it:
// NumEditValue(NumEditText(value)), the same value, worked out without the
// texts for every value a site can take.
long double ValueThroughSiteEdit(long double value, const NumberLocale& locale = CurrentNumberLocale());

// How a batch runs: on how many threads, and what may stop it besides its
// progress callback.
struct BatchRun {
    explicit BatchRun(int threadCount = 0) : threads(threadCount) {}
    // 0: as many as help; 1: one item after the other on the calling thread.
    int threads = 0;
    // When set (from any thread), no further item starts, as when progress
    // returns false. The workers look at it before every item, so a cancel
    // takes effect without waiting for the next progress call. May be null.
    const std::atomic<bool>* cancel = nullptr;
    // Called on the worker thread before each item (tests hold a phase of
    // a batch open with it); an error from it ends the batch like one from
    // the item.
    std::function<void(int item)> beforeItem;
};

// The exports below make and write their files as `run` says; progress is
// called on the calling thread only. When it returns false, the files
// under way are finished and no other is started. Each throws BatchError,
// before anything is written, when the folder cannot take the files.

// What makes a city's page, and the satellite rows every page leaves out
// (a position that is no number), for the closing message. Made from any
// function of a city giving the page's bytes.
struct CityPage {
    CityPage() = default;
    template <typename Make, typename = std::enable_if_t<std::is_invocable_r_v<QByteArray, Make, const CitySite&>>>
    CityPage(Make make, std::vector<SkippedRow> skippedRows = {})
        : skipped(std::move(skippedRows)), m_make(std::move(make))
    {
    }
    QByteArray operator()(const CitySite& city) const { return m_make(city); }

    std::vector<SkippedRow> skipped;

private:
    std::function<QByteArray(const CitySite&)> m_make;
};

// "Por cidade": for every readable city row one HTML page, made by page(),
// named "<Cidade> - <UF>.htm", then "index.htm" listing the pages by state.
// page() runs on the worker threads, several at once. An error from it
// ends the batch; the pages written before stay. The satellite rows the
// pages leave out come first among the skipped rows.
BatchResult ExportCityPages(const Sheet& cities, const QString& folder, const CityPage& page,
                            const BatchProgress& progress,
                            const NumberLocale& locale = CurrentNumberLocale(), const BatchRun& run = BatchRun());

// The page "Gravar" would write after choosing the city and pressing
// "Calcular": a copy of the satellite sheet calculated for the city's site
// with the given clock, handed to the HTML writer. A satellite row whose
// position is no number is left out of every page, and skipped with its
// reason, rather than stopping the batch. Safe to call from several
// threads at once when sunTime and html are.
//
// The writer is any function of the sheet, or SheetToHtml in a look: the
// pages then share the markup of every cell that does not change from city
// to city, and each page writes only its own results into it.
class SheetHtmlWriter {
public:
    template <typename Write,
              typename = std::enable_if_t<std::is_invocable_r_v<QByteArray, Write, const Sheet&>
                                          && !std::is_same_v<std::decay_t<Write>, SheetHtmlWriter>>>
    SheetHtmlWriter(Write write) : m_write(std::move(write))
    {
    }
    SheetHtmlWriter(SheetHtmlLook look) : m_look(std::make_shared<const SheetHtmlLook>(std::move(look))) {}

    QByteArray operator()(const Sheet& sheet) const { return m_look ? SheetToHtml(sheet, *m_look) : m_write(sheet); }
    // The look, when the writer is SheetToHtml in one; null otherwise.
    const SheetHtmlLook* look() const { return m_look.get(); }

private:
    std::function<QByteArray(const Sheet&)> m_write;
    std::shared_ptr<const SheetHtmlLook> m_look;
};
CityPage CalculatedCityPage(const Sheet& satellites, const SunTimeFunction& sunTime, const SheetHtmlWriter& html,
                            const NumberLocale& locale = CurrentNumberLocale());

// The same, with each city's sun times on the given date in the city's own
// clock (CityTimeZone, its offset at noon of that date), and in the
// computer's for a city whose state has no zone: what "Por cidade" writes.
CityPage CalculatedCityPageInCityTime(const Sheet& satellites, const QDate& date, const SheetHtmlWriter& html,
                                      const NumberLocale& locale = CurrentNumberLocale());

// The pages of "Por cidade" for the window's clock: with today's, each
// city's page in the city's own hours on today's date (read once, so that
// every page is of the same day); with any other clock (a test's fixed
// one), that clock for every page.
CityPage CityPagesForClock(const Sheet& satellites, const SunTimeFunction& windowClock, const SheetHtmlWriter& html,
                           const NumberLocale& locale = CurrentNumberLocale());

// The offset of a city's clock on a date, as a sun-time bias in minutes
// (UTC = local time + bias): 240 for Manaus.
int CityBiasMinutes(const CitySite& city, const QDate& date);

// Reads the position of a satellite row as "Calcular" does: false for a
// row without one (no satellite), and false with the row added to skipped
// when it is no number.
bool ReadSatellitePosition(const Sheet& satellites, int row, long double& position,
                           std::vector<SkippedRow>& skipped, const NumberLocale& locale = CurrentNumberLocale());

// "Por satélite": for every satellite row with a position, one table file
// "<Satélite>.csv" with a line per readable city: Cidade, Estado, Azimute,
// Elevação, Skew.
BatchResult ExportSatelliteTables(const Sheet& satellites, const Sheet& cities, const QString& folder,
                                  const BatchProgress& progress,
                                  const NumberLocale& locale = CurrentNumberLocale(), const BatchRun& run = BatchRun());

// The orbital position of the satellite of the row, for the grid; throws
// BatchError when the row is no satellite or its position no number.
long double GridSatellitePosition(const Sheet& satellites, int satelliteRow,
                                  const NumberLocale& locale = CurrentNumberLocale());

// One table file "Grade - <Satélite>.csv" for the satellite of the given
// row: Latitude, Longitude, Azimute, Elevação, Skew, at altitude 0. Throws
// BatchError when the row has no position or the bounds make no grid,
// before anything is written. Progress counts latitude lines' worth of
// points; a cancel writes nothing.
BatchResult ExportGrid(const Sheet& satellites, int satelliteRow, const GridBounds& bounds,
                       const QString& folder, const BatchProgress& progress,
                       const NumberLocale& locale = CurrentNumberLocale(), const BatchRun& run = BatchRun());

#endif
