// Unix time of a UTC calendar date and clock, for tests that name moments.
#ifndef PARVOLIN_TESTS_UTCSECONDS_H
#define PARVOLIN_TESTS_UTCSECONDS_H

#include <cstdint>
#include <ctime>

inline std::int64_t UtcSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return timegm(&tm);
}

#endif
