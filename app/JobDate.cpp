#include "app/JobDate.h"

JobDate::JobDate(JobModel& job, QObject* parent) : QObject(parent), m_job(job)
{
    setNowClock([] { return QDateTime::currentDateTimeUtc(); });
    connect(&m_job, &JobModel::changed, this, &JobDate::jobChanged);
}

bool JobDate::setClock(DateClock clock)
{
    m_clock = std::move(clock);
    m_chosen = false;
    const QDate today = m_clock();
    if (m_job.date() == today)
        return false;
    m_job.setDate(today);
    return true;
}

bool JobDate::setNowClock(NowClock now)
{
    m_now = now;
    return setClock([this, now = std::move(now)] { return m_job.siteClock(now()).date; });
}

void JobDate::choose(const QDate& date)
{
    m_chosen = true;
    m_job.setDate(date);
}

void JobDate::jobChanged(JobModel::Aspects what)
{
    // Today of another zone: a city chosen where the date is another.
    if (what.testFlag(JobModel::Aspect::Site) && !m_chosen && m_job.date() != m_clock())
        m_job.setDate(m_clock());
}
