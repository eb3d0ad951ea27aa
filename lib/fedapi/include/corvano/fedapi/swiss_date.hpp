#pragma once
// Calendar arithmetic on the proleptic Gregorian calendar and the Swiss
// local date. Swiss time is fixed by rule, without a time-zone database:
// UTC+1, and UTC+2 from the last Sunday of March 01:00 UTC to the last
// Sunday of October 01:00 UTC.

#include <cstdint>
#include <string>
#include <string_view>

namespace corvano::fedapi {

struct CivilDate {
  std::int64_t year = 1970;
  std::int64_t month = 1;  // not checked against its range: enters the arithmetic only
  std::int64_t day = 1;
};

// Days from 1970-01-01 to the date (negative before).
std::int64_t days_from_civil(const CivilDate& date);
// The date of a day number.
CivilDate civil_from_days(std::int64_t days);
// "YYYY-MM-DD", the year zero-padded to four digits.
std::string civil_date_text(const CivilDate& date);

// The Swiss local date "YYYY-MM-DD" of a UTC date and time written as
// "YYYY-MM-DDTHH:MM:SSZ". Throws `Failure` "not a UTC date and time: {}" for
// any other text.
std::string swiss_local_date(std::string_view utc_date_time);

// The Swiss local date of a Unix time in milliseconds.
std::string swiss_local_date_of_millis(std::uint64_t millis);

}  // namespace corvano::fedapi
