// The job's date as the window keeps it: the site's today, followed as the
// site moves into a zone where today is another date, until a date is given
// on the page "Apontamento". It lives beside the job, not in that page, so
// that the date is right before the page is first shown.
#ifndef PARVOLIN_APP_JOBDATE_H
#define PARVOLIN_APP_JOBDATE_H

#include "job/JobModel.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <functional>

class JobDate : public QObject {
    Q_OBJECT
public:
    using DateClock = std::function<QDate()>;
    using NowClock = std::function<QDateTime()>;

    // Sets the job's date to the site's today on the computer's clock.
    explicit JobDate(JobModel& job, QObject* parent = nullptr);

    // A new clock of today, followed again until a date is given: the job's
    // date becomes its today. True when that changed the date.
    bool setClock(DateClock clock);
    // The instants whose date in the site's zone is today (setClock's clock
    // made from it); also the instant a saved job is dated.
    bool setNowClock(NowClock now);
    QDateTime now() const { return m_now(); }

    // A date the user gave: kept as the site changes, until a new clock.
    void choose(const QDate& date);

private:
    void jobChanged(JobModel::Aspects what);

    JobModel& m_job;
    DateClock m_clock;
    NowClock m_now;
    bool m_chosen = false;
};

#endif
