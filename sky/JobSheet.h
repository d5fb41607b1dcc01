// The job sheet ("Ficha de instalação"): one A4 page, portrait, for a site
// and a satellite, to be read on a roof: the angles in large type, the
// compass sentence, the shadow time, the sky chart (sky/SkyView.h) and the
// next Sun outage windows. Painted on any QPainter or paged device.
#ifndef PARVOLIN_SKY_JOBSHEET_H
#define PARVOLIN_SKY_JOBSHEET_H

#include "sheet/Place.h"
#include "sky/OutageTable.h"
#include "sky/SkyView.h"

#include <QDate>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <cstdint>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// A saved job's own lines, as printed: who and when, what was read on the
// meter at the end, the notes; the sheet then ends with a signature line.
struct JobSheetRecord {
    QString customer, phone, address, installer;
    QString when;      // the job's date and time in its own clock
    QString readings;  // "Nível 78 %, qualidade 65 %, MER 11,2 dB"; empty when none were typed
    QString notes;
};

struct JobSheetContent {
    QString satellite;  // as the page's field shows it
    std::optional<Place> place;  // the job's; none while its site is wrong
    QDate date;                  // printed in the locale's notation
    QTimeZone zone;              // the site's: printed as "horário de Manaus, UTC−4"
    QString trueAzimuth, magneticAzimuth, declination, elevation, skew, shadowTime;
    QString line;       // the page's sentence: where to point the compass, or why not
    SkyScene sky;
    std::vector<OutageRow> outages;  // the next ones (NextOutages)
    QString outageNote;              // the dish and the band, or why there are none
    QStringList aids;                // the hand-set angles that apply (FieldAidsSheetLines)
    std::optional<JobSheetRecord> record;  // a saved job's; none for the job at hand
};

// As many outage rows as the sheet's table holds; fewer on a saved job's,
// whose customer, readings and signature take the foot of the page.
constexpr int kJobSheetOutageRows = 14;
constexpr int kJobSheetOutageRowsWithRecord = 8;

// The rows whose outage has not ended at fromUtc, at most count of them.
std::vector<OutageRow> NextOutages(const std::vector<OutageRow>& rows, std::int64_t fromUtc, int count);

// The sheet's outages: the rows of the coming season (SeasonNear of date)
// whole, then those of the season after it while there is room, at most
// count; and the sentence that says which seasons they are.
struct SeasonOutageRows {
    std::vector<OutageRow> rows;
    QString seasons;  // "Períodos de fevereiro a abril de 2027 (em destaque) e de agosto a outubro de 2027."
};
SeasonOutageRows SeasonOutages(const std::vector<OutageRow>& rows, const QDate& date, int count);

// Paints the sheet into area (device pixels of the painter's device),
// scaled to fit it, its proportions those of A4 within 12 mm margins.
void PaintJobSheet(QPainter& painter, const QRectF& area, const JobSheetContent& content);

// The sheet on the device's page, within its margins.
void PaintJobSheet(QPagedPaintDevice& device, const JobSheetContent& content);

// Writes the sheet as a one-page A4 PDF; a failure leaves the old file and
// throws FileWriteError (formats/SaveFile.h) saying where and why.
void WriteJobSheetPdf(const QString& fileName, const JobSheetContent& content);

#endif
