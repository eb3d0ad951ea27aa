#include "corvano/fedapi/swiss_date.hpp"

#include <charconv>

#include "corvano/base/failure.hpp"

namespace corvano::fedapi {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// The day number of the last Sunday of a month of 31 days (March, October).
std::int64_t last_sunday(std::int64_t year, std::int64_t month) {
  const std::int64_t last = days_from_civil({year, month, 31});
  // 1970-01-01 was a Thursday: weekday 0 is Sunday.
  const std::int64_t weekday = ((last + 4) % 7 + 7) % 7;
  return last - weekday;
}

bool read_digits(std::string_view text, std::size_t pos, std::size_t count, std::int64_t& out) {
  if (pos + count > text.size()) return false;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const auto [end, error] = std::from_chars(text.data() + pos, text.data() + pos + count, out);
  return error == std::errc() && end == text.data() + pos + count;
}

}  // namespace

std::int64_t days_from_civil(const CivilDate& date) {
  // Howard Hinnant's days_from_civil, on signed 64-bit numbers.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (date.month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate civil_from_days(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

std::string civil_date_text(const CivilDate& date) {
  return base::fill("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

std::string swiss_local_date(std::string_view text) {
  std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Read from the end, so the year may have more than four digits.
  const std::size_t n = text.size();
  const bool read = n >= 20 && text[n - 1] == 'Z' && text[n - 16] == '-' && text[n - 13] == '-' &&
                    text[n - 10] == 'T' && text[n - 7] == ':' && text[n - 4] == ':' &&
                    read_digits(text, 0, n - 16, year) && read_digits(text, n - 15, 2, month) &&
                    read_digits(text, n - 12, 2, day) && read_digits(text, n - 9, 2, hour) &&
                    read_digits(text, n - 6, 2, minute) && read_digits(text, n - 3, 2, second);
  if (!read || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 60)
    base::fail("not a UTC date and time: {}", text);
  const std::int64_t days = days_from_civil({year, month, day});
  const std::int64_t seconds = days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  const std::int64_t summer_from = last_sunday(year, 3) * kSecondsPerDay + 3600;
  const std::int64_t summer_to = last_sunday(year, 10) * kSecondsPerDay + 3600;
  const std::int64_t offset = seconds >= summer_from && seconds < summer_to ? 7200 : 3600;
  const std::int64_t local = seconds + offset;
  const std::int64_t local_days =
      local >= 0 ? local / kSecondsPerDay : -((-local + kSecondsPerDay - 1) / kSecondsPerDay);
  return civil_date_text(civil_from_days(local_days));
}

std::string swiss_local_date_of_millis(std::uint64_t millis) {
  const auto days = static_cast<std::int64_t>(millis / 86'400'000);
  const auto second = static_cast<std::int64_t>((millis / 1000) % 86400);
  const CivilDate date = civil_from_days(days);
  return swiss_local_date(base::fill("{}T{:02}:{:02}:{:02}Z", civil_date_text(date), second / 3600,
                                     (second / 60) % 60, second % 60));
}

}  // namespace corvano::fedapi
