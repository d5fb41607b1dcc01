// The job at hand, below the window: the site (typed or a chosen city),
// the satellite sheet and its current satellite, the date and the dish.
// The pages observe it through one signal, changed(), and write to it only
// what their own edits gave; no page reads another. Values are typed here:
// the edits' texts are read once at the edge, by the page that owns them.
// Qt Core only.
#ifndef PARVOLIN_JOB_JOBMODEL_H
#define PARVOLIN_JOB_JOBMODEL_H

#include "sheet/CitySite.h"
#include "sheet/Entry.h"
#include "sheet/Place.h"
#include "sheet/SatelliteRow.h"
#include "sheet/Sheet.h"
#include "sheet/SheetCalculation.h"
#include "sheet/SiteTimeZone.h"
#include "sky/FieldAids.h"
#include "sky/OutageTable.h"
#include "sky/Pointing.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The dish of the outage section: diameter in metres, frequency in GHz.
struct Dish {
    Entry<double> diameterM = Entry<double>::of(kDefaultDishDiameterM);
    Entry<double> frequencyGHz = Entry<double>::of(kKuBandGHz);
    bool operator==(const Dish& o) const { return diameterM == o.diameterM && frequencyGHz == o.frequencyGHz; }
    bool operator!=(const Dish& o) const { return !(*this == o); }
};

// The hand-set angles' inputs: each figure Given() or not, and the second
// satellite's sheet row (-1 for none).
struct FieldAidsEntries {
    Entry<double> offsetDeg, obstacleDistanceM, obstacleHeightM, focalMm;
    int secondRow = -1;
    bool operator==(const FieldAidsEntries& o) const
    {
        return offsetDeg == o.offsetDeg && obstacleDistanceM == o.obstacleDistanceM
               && obstacleHeightM == o.obstacleHeightM && focalMm == o.focalMm && secondRow == o.secondRow;
    }
    bool operator!=(const FieldAidsEntries& o) const { return !(*this == o); }
};

class JobModel : public QObject {
    Q_OBJECT
public:
    // What a change touched; changed() carries all of it at once.
    enum class Aspect {
        Site = 0x1,              // the site's values or where it came from
        Satellites = 0x2,        // the satellite sheet's cells
        CurrentSatellite = 0x4,  // the current row, or that row's satellite
        Date = 0x8,
        Dish = 0x10,
        FieldAids = 0x20,  // the offset, the obstacle, the focal length, the second satellite
    };
    Q_DECLARE_FLAGS(Aspects, Aspect)

    // The three fields of a typed site.
    enum class SiteField { Latitude, Longitude, Altitude };

    // Opens with the site at 21° S, 45° W, altitude 0, typed; an empty
    // satellite sheet; today's date unknown (invalid) until a page sets it;
    // the default dish.
    explicit JobModel(QObject* parent = nullptr);

    // --- The site ---
    // The site in degrees (north and east positive) and metres, when all
    // three fields hold numbers.
    std::optional<Site> site() const;
    // Why there is no site: the first field, in the order latitude,
    // longitude, altitude, whose text is no number ("A latitude “x” não é
    // um número: corrija-a na página Planilhas."); empty with a site.
    QString siteProblem() const;
    // The text of that field as typed, for the calculation's own error
    // ("'x' is not a valid floating point value"); empty with a site.
    QString refusedSiteText() const;
    // Whether that field is empty (or a lone minus sign): the calculation
    // then says siteProblem() instead.
    bool refusedSiteFieldEmpty() const;
    // "Este local fica fora do Brasil. Faltou o sinal de menos?" for a site
    // beyond Brazil (OutsideBrazilWarning); empty otherwise.
    QString siteWarning() const;
    // The chosen city, while the site is still its own; none once a
    // coordinate was typed.
    const std::optional<SiteCity>& city() const { return m_city; }
    bool siteTyped() const { return !m_city; }
    // The site's zone: the chosen city's, or the computer's for a typed
    // site (invalid for a city whose state has no zone).
    QTimeZone zone() const;
    // The site's date and clock at the instant now (SiteClockAt): its
    // today, and the zone its sun times are given in.
    SiteClock siteClock(const QDateTime& now) const;

    // The city table, for naming the municipality nearest to a typed site.
    void setCities(const Sheet& cities);

    // A city row becomes the site, all three fields at once.
    void chooseCity(const CitySite& city);
    // A field typed into its edit. A typed latitude or longitude makes the
    // site typed; a corrected altitude keeps the city (and its zone).
    void typeSiteField(SiteField field, long double value);
    // A field's edit holds a text that is no number; the site has no value
    // until it is corrected. Drops the city as a typed value would.
    void refuseSiteField(SiteField field, const QString& text);
    // One field's value; none while its edit holds no number.
    std::optional<long double> siteField(SiteField field) const;

    // --- The satellite sheet and its current satellite ---
    const Sheet& satellites() const { return m_satellites; }
    // A new sheet (a table read): not calculated for the site.
    void setSatellites(const Sheet& sheet);
    // Changes the sheet through plain code (a sort), then tells, also when f
    // throws; its results stay as calculated.
    template <class F>
    void modifySatellites(F&& f)
    {
        changeSatellites(m_sheetClock, std::forward<F>(f));
    }
    // Fills the sheet's result columns for the current site through f (as
    // modifySatellites), their sun times on the date and in the clock of
    // clock. Any change of the site empties those columns again
    // (ClearSheetResults), so that the sheet never shows another site's
    // numbers.
    // As modifySatellites, also when f throws (what f had written stays, as
    // with "Calcular" stopping at a row).
    template <class F>
    void calculateSatellites(const SiteClock& clock, F&& f)
    {
        changeSatellites(clock, std::forward<F>(f));
    }
    // The date and clock of the sheet's results; none while they are not
    // calculated for the current site.
    const std::optional<SiteClock>& satellitesClock() const { return m_sheetClock; }

    // The current row of the satellite sheet (a sheet row, -1 for none).
    int currentSatelliteRow() const { return m_currentRow; }
    void setCurrentSatelliteRow(int row);
    // The satellite of the current row.
    const SatelliteChoice& currentSatellite() const { return m_current; }

    // --- The date and the dish ---
    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    const Dish& dish() const { return m_dish; }
    void setDishDiameter(const Entry<double>& diameterM);
    void setDishFrequency(const Entry<double>& frequencyGHz);

    const FieldAidsEntries& fieldAidsEntries() const { return m_aids; }
    void setFieldAidsEntries(const FieldAidsEntries& entries);

    // --- What the pages show, from the above ---
    // The magnetic model the pointing values use (it raises no change).
    void setMagneticModel(MagneticModelFile model);
    // The same, read by load when a value first needs it: the window's
    // first sight (the page "Planilhas") does not, so the file is found and
    // read only once another page or a print asks; a file that cannot be
    // read is then said there, as the model's problem.
    void setMagneticModelLoader(std::function<MagneticModelFile()> load);
    const MagneticModelFile& magneticModel() const;
    PointingInput pointingInput() const;
    PointingFields pointing(const NumberLocale& locale = CurrentNumberLocale()) const;
    OutageInput outageInput() const;
    OutageTable outages(const NumberLocale& locale = CurrentNumberLocale()) const;
    FieldAidsInput fieldAidsInput() const;
    FieldAids fieldAids(const NumberLocale& locale = CurrentNumberLocale()) const;
    // The site and its city, or for a typed site its nearest city, when
    // there is a site.
    std::optional<Place> place() const;

signals:
    // Once for each call that changed something, never for one that did not.
    void changed(JobModel::Aspects what);

private:
    struct Field {
        long double value = 0;
        std::optional<QString> refusedText;  // set while the edit holds no number
        bool operator==(const Field& o) const { return value == o.value && refusedText == o.refusedText; }
    };
    const Field& field(SiteField f) const;
    Field& field(SiteField f) { return const_cast<Field&>(static_cast<const JobModel*>(this)->field(f)); }
    void setField(SiteField f, const Field& entered);
    void publish(Aspects what);
    template <class F>
    void changeSatellites(std::optional<SiteClock> clock, F&& f)
    {
        Sheet sheet = m_satellites;
        struct Publish {
            JobModel* model;
            Sheet& sheet;
            std::optional<SiteClock>& clock;
            ~Publish() { model->replaceSatellites(sheet, clock); }
        } publish{this, sheet, clock};
        f(sheet);
    }
    void replaceSatellites(const Sheet& sheet, const std::optional<SiteClock>& clock);
    // The site changed: the sheet's results are no longer its own.
    void siteChanged();
    // The current satellite read again from the sheet; CurrentSatellite when
    // it changed.
    Aspects rereadCurrent();

    Field m_lat, m_lon, m_alt;
    std::optional<SiteCity> m_city;
    Sheet m_satellites;
    int m_currentRow = -1;
    SatelliteChoice m_current;
    QDate m_date;
    Dish m_dish;
    FieldAidsEntries m_aids;
    mutable MagneticModelFile m_magnetic;
    mutable std::function<MagneticModelFile()> m_loadMagnetic;  // until the model is first asked for
    NearbyCities m_cities;
    std::optional<SiteClock> m_sheetClock;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(JobModel::Aspects)

#endif
