// The two time forms of a written result: a local Swiss time of the class's
// day as its UTC instant, and a duration as minutes and seconds.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {

namespace {

using base::Decimal;

constexpr std::int64_t kDayMillis = 86'400'000;

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2;
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  std::int64_t year;
  std::int64_t month;
  std::int64_t day;
};

Civil civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floor_div(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp + (mp < 10 ? 3 : -9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// The day of the month of the month's last Sunday.
std::int64_t last_sunday(std::int64_t year, std::int64_t month) {
  const std::int64_t last = days_from_civil(year, month, 31);
  // 1970-01-01 was a Thursday: weekday 0 is Sunday.
  const std::int64_t weekday = ((last + 4) % 7 + 7) % 7;
  return 31 - weekday;
}

bool swiss_summer_time(const Civil& day, std::int64_t local_seconds) {
  if (day.year <= 1980) return false;
  if (day.month >= 4 && day.month <= 9) return true;
  if (day.month == 3) {
    const std::int64_t sunday = last_sunday(day.year, 3);
    return day.day > sunday || (day.day == sunday && local_seconds >= 7200);
  }
  if (day.month == 10) {
    const std::int64_t sunday = last_sunday(day.year, 10);
    return day.day < sunday || (day.day == sunday && local_seconds < 7200);
  }
  return false;
}

std::int64_t part_or(const std::vector<std::string_view>& parts, std::size_t i,
                     std::int64_t missing) {
  if (i >= parts.size()) return missing;
  std::int32_t value = 0;
  const std::string_view part = parts[i];
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  return error == std::errc() && end == part.data() + part.size() ? value : 0;
}

// The whole number nearest to the value, a half going to the even neighbour.
std::int64_t round_whole_half_even(const Decimal& value) {
  const Decimal whole = base::truncate_places(value, 0);
  std::int64_t out = whole.to_i64().value_or(0);
  const Decimal rest = (value - whole).abs();
  const Decimal half = Decimal::from_parts(false, 5, 1);
  const std::int64_t away = value.is_negative() ? -1 : 1;
  if (rest > half || (rest == half && out % 2 != 0)) out += away;
  return out;
}

}  // namespace

std::string swiss_time_to_utc_text(std::string_view date, const Decimal& seconds) {
  std::string_view day_text = date;
  if (date.size() >= 10 &&
      (date.size() == 10 || (static_cast<unsigned char>(date[10]) & 0xC0) != 0x80))
    day_text = date.substr(0, 10);
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dash = day_text.find('-', start);
    parts.push_back(day_text.substr(start, dash - start));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  const Civil local{part_or(parts, 0, 1970), part_or(parts, 1, 1), part_or(parts, 2, 1)};

  const Decimal whole = base::truncate_places(seconds, 0);
  const std::int64_t whole_seconds = whole.to_i64().value_or(0);
  const std::int64_t millis = round_whole_half_even((seconds - whole) * Decimal(1000));
  const std::int64_t offset = swiss_summer_time(local, whole_seconds) ? 7200 : 3600;

  // Millisecond arithmetic, so a rounded fraction or a negative time moves
  // into the neighbouring second or day by the calendar.
  const std::int64_t utc_millis = (whole_seconds - offset) * 1000 + millis;
  const std::int64_t day_shift = floor_div(utc_millis, kDayMillis);
  const std::int64_t of_day = utc_millis - day_shift * kDayMillis;
  const Civil utc =
      civil_from_days(days_from_civil(local.year, local.month, local.day) + day_shift);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lldZ",
                static_cast<long long>(utc.year), static_cast<long long>(utc.month),
                static_cast<long long>(utc.day), static_cast<long long>(of_day / 3'600'000),
                static_cast<long long>(of_day / 60'000 % 60),
                static_cast<long long>(of_day / 1000 % 60), static_cast<long long>(of_day % 1000));
  return text;
}

std::string minutes_seconds_text(const Decimal& seconds) {
  // A negative time keeps its sign in front, where a reader looks for it,
  // rather than inside the fraction.
  if (seconds.is_negative()) return "-" + minutes_seconds_text(seconds.abs());
  const Decimal whole = base::truncate_places(seconds, 0);
  const std::uint64_t whole_seconds = static_cast<std::uint64_t>(whole.to_i64().value_or(0));
  const Decimal fraction = seconds - whole;
  std::string fraction_text;
  if (!fraction.is_zero()) {
    fraction_text = fraction.to_string();
    fraction_text.erase(0, fraction_text.find_first_not_of('0'));
  }
  return two_digits(whole_seconds / 60) + ":" + two_digits(whole_seconds % 60) + fraction_text;
}

}  // namespace corvano::veltra
