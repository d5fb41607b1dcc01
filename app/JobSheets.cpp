#include "app/JobSheets.h"

#include "app/Dialogs.h"
#include "app/PrintSupport.h"
#include "sky/SkyGeometry.h"

#include <QPrinter>

SkyScene JobSkyScene(const JobModel& job, const PointingFields& fields, const FieldAids& aids)
{
    SkyScene scene;
    if (!fields.site) {
        scene.message = fields.line;
        return scene;
    }
    const Site& site = *fields.site;
    const double lat = static_cast<double>(site.lat), lon = static_cast<double>(site.lon);
    scene.belt = GeostationaryArc(site);
    scene.satellites = VisibleSatellites(job.satellites(), site, job.currentSatelliteRow());
    scene.sunPath = SunPath(job.date(), job.zone(), lat, lon);
    scene.current = fields.satelliteDirection;
    scene.sunAtShadow = fields.sunAtShadow;
    scene.shadowTime = fields.sunAtShadow ? fields.shadowTime : QString();
    scene.declinationDeg = fields.declinationDeg;
    scene.obstacle = aids.obstacleDirection;
    return scene;
}

JobSheetContent JobSheetOfJob(const JobModel& job)
{
    const PointingFields fields = job.pointing();
    const FieldAids aids = job.fieldAids();
    JobSheetContent c;
    c.satellite = fields.satellite;
    c.place = job.place();
    const QDate date = job.date();
    const OutageInput in = job.outageInput();
    c.date = date;
    c.zone = in.zone;
    c.trueAzimuth = fields.trueAzimuth;
    c.magneticAzimuth = fields.magneticAzimuth;
    c.declination = fields.declination;
    c.elevation = fields.elevation;
    c.skew = fields.skew;
    c.shadowTime = fields.shadowTime;
    c.line = fields.line;
    c.sky = JobSkyScene(job, fields, aids);
    c.aids = FieldAidsSheetLines(aids);
    // Calculated here rather than taken from the page's table: the worker's
    // result for the newest input may not have arrived yet.
    const OutageTable table = ComputeOutageTable(in);
    const SeasonOutageRows seasons = SeasonOutages(table.rows, date, kJobSheetOutageRows);
    c.outages = seasons.rows;
    c.outageNote = table.rows.empty() ? table.message
                                      : QStringLiteral("Antena de %1 m em %2 GHz. ")
                                                .arg(FigureAsTyped(in.diameterM), FigureAsTyped(in.frequencyGHz))
                                            + seasons.seasons;
    return c;
}

JobSheetRecord JobSheetRecordOf(const JobRecord& r, const NumberLocale& locale)
{
    JobSheetRecord out;
    out.customer = r.customer.name;
    out.phone = r.customer.phone;
    out.address = r.customer.address;
    out.installer = r.installer;
    const QChar sep = locale.dateSeparator;
    out.when = r.when.toString(QStringLiteral("dd%1MM%1yyyy HH:mm").arg(sep));
    out.readings = ReadingsText(r.readings, locale);
    if (!out.readings.isEmpty())
        out.readings[0] = out.readings[0].toUpper();
    out.notes = r.notes;
    return out;
}

void PreviewJobSheet(QWidget* parent, std::shared_ptr<QPrinter>& printer, const JobSheetContent& content)
{
    if (!printer)
        printer = Printing().newPrinter(PrinterUse::JobSheet);
    Printing().prepare(*printer, PrinterUse::JobSheet);
    Dialogs().askPrintPreview(parent, *printer, [content](QPrinter& p) { PaintJobSheet(p, content); });
}
