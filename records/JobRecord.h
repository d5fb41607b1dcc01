// One installation as the records keep it: the customer, the installer, the
// moment, the site, the satellite and the dish, the angles shown when it was
// saved, the readings typed at the end and the notes. Plain values, made
// from the job model and put back into it here.
#ifndef PARVOLIN_RECORDS_JOBRECORD_H
#define PARVOLIN_RECORDS_JOBRECORD_H

#include "job/JobModel.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct JobReadings {
    std::optional<double> levelPct, qualityPct, merDb;
    bool operator==(const JobReadings& o) const
    {
        return levelPct == o.levelPct && qualityPct == o.qualityPct && merDb == o.merDb;
    }
};

// What the installer types in "Gravar serviço".
struct JobCustomer {
    QString name, phone, address;
    bool operator==(const JobCustomer& o) const
    {
        return name == o.name && phone == o.phone && address == o.address;
    }
};

struct JobRecord {
    QString id;          // any unique text; a new job gets a UUID
    QDateTime when;      // with the offset of the site's clock
    JobCustomer customer;
    QString installer;
    // The chosen city; for a typed site empty, the site being its
    // coordinates alone (its nearest municipality is found again from them).
    QString city, state;
    double latitude = 0, longitude = 0, altitudeM = 0;
    QString satellite;
    std::optional<double> satelliteLongitude;  // east positive
    std::optional<double> diameterM, frequencyGHz, offsetDeg;
    // The angles the page showed: true and magnetic azimuth, elevation,
    // skew (the LNB's turn, clockwise positive) and the reflector's tilt.
    std::optional<double> trueAzimuth, magneticAzimuth, elevation, skew, reflectorTilt;
    JobReadings readings;
    QString notes;

    bool siteTyped() const { return city.isEmpty(); }
    bool operator==(const JobRecord& o) const;
    bool operator!=(const JobRecord& o) const { return !(*this == o); }
};

// A new record of the job at hand at the moment now (shown in the site's
// clock), with a new UUID: its site, satellite, dish and the angles the
// page shows. A job without a site is refused (RecordError).
JobRecord RecordOfJob(const JobModel& job, const QDateTime& now);

// Puts the record's site, satellite, date and dish back into the job: a
// chosen city as a city, a typed site as typed coordinates; the satellite is
// the sheet's row of that name (and longitude, when the sheet has several
// of one name). Gives the sentence of what could not be restored (a
// satellite the sheet no longer has); empty when all was.
QString RestoreJob(const JobRecord& record, JobModel& job);

// The place a record names, its nearest municipality found in cities for a
// typed site.
Place PlaceOfRecord(const JobRecord& record, const std::vector<CitySite>& cities);

// A reading's figure in the locale's notation, as few figures as it has
// (six at most): "78", "11,2".
QString ReadingFigure(double value, const NumberLocale& locale = CurrentNumberLocale());
// "nível 78 %, qualidade 65 %, MER 11,2 dB", each figure as given in the
// locale's notation, those not typed left out; empty for none.
QString ReadingsText(const JobReadings& readings, const NumberLocale& locale = CurrentNumberLocale());

// The text searched for a record: customer, city, satellite and notes,
// folded (FoldForSearch).
QString SearchTextOf(const JobRecord& record);
// Lower case without accents, "São João" -> "sao joao": the search is blind
// to both.
QString FoldForSearch(const QString& text);

#endif
