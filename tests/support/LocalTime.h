#pragma once
#include <ctime>

namespace tolm::test {

// Seconds since the epoch of a wall-clock time in the local time zone, as a
// tool printing local dates would mean it.
inline std::time_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

}  // namespace tolm::test
