/*
 * Turns the text of a UTC timestamp into the Swiss local date or time of day. The text is split
 * into year, month, day and minutes since midnight, an offset of 60 or 120 minutes is worked out
 * from that UTC instant, and the sum gives the local value. The date and time functions each parse
 * the text anew and share no state. Text without a readable date gives no value, while an
 * unreadable clock part counts as zero.
 */
#include "corvano/veltra/swiss_time.hpp"

#include <charconv>
#include <vector>

#include "corvano/base/failure.hpp"

namespace corvano::veltra {
namespace {

// A decimal whole number with an optional sign, in 64 bits.
std::optional<std::int64_t> read_whole(std::string_view text) {
  // std::from_chars accepts a minus sign but no plus, so a plus is taken off by hand. The check
  // below then keeps "+-5" from being read as -5.
  const bool plus = !text.empty() && text[0] == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || text[0] == '+' || (plus && text[0] == '-')) return std::nullopt;
  std::int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Requiring the parse to reach the end rejects trailing characters such as "12a"; the error code
  // covers overflow and text without digits.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

std::vector<std::string_view> split(std::string_view text, char at) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t found = text.find(at);
    pieces.push_back(text.substr(0, found));
    // Must return before the prefix is removed: npos + 1 wraps to 0, nothing would be cut off and
    // the loop would never end.
    if (found == std::string_view::npos) return pieces;
    text.remove_prefix(found + 1);
  }
}

// Minutes ahead of UTC at the parsed instant.
std::int64_t offset_minutes(const UtcDateTime& t) {
  if (t.year < 1981) return 60;
  const std::int64_t y = t.year;
  const std::int64_t f = y + y / 4 - y / 100 + y / 400;
  // Day of the month of the last Sunday. For 2025, f is 2516: March gives 31 - 2549 % 7 = 30 and
  // October gives 31 - 2553 % 7 = 26.
  const auto switch_day = [&](std::int64_t add) { return 31 - (f + add) % 7; };
  const std::int64_t day = t.day;
  if (t.month == 3) {
    const std::int64_t sunday = switch_day(33);
    if (day != sunday) return day < sunday ? 60 : 120;
    // On the switch day itself the clocks change at 01:00 UTC, which is minute 60.
    return t.minutes < 60 ? 60 : 120;
  }
  if (t.month >= 4 && t.month <= 9) return 120;
  if (t.month == 10) {
    const std::int64_t sunday = switch_day(37);
    if (day != sunday) return day < sunday ? 120 : 60;
    return t.minutes < 60 ? 120 : 60;
  }
  return 60;
}

std::uint32_t month_length(std::int32_t year, std::uint32_t month) {
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  if (month == 2) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return 31;
}

}  // namespace

std::optional<UtcDateTime> parse_utc_date_time(std::string_view text) {
  const std::size_t t = text.find('T');
  const std::string_view date = text.substr(0, t);
  // A date without a time is taken as midnight UTC.
  std::string_view time = t == std::string_view::npos ? "00:00:00Z" : text.substr(t + 1);
  const std::vector<std::string_view> parts = split(date, '-');
  if (parts.size() < 3) return std::nullopt;
  const auto year = read_whole(parts[0]), month = read_whole(parts[1]), day = read_whole(parts[2]);
  if (!year || !month || !day) return std::nullopt;
  while (!time.empty() && time.back() == 'Z') time.remove_suffix(1);
  const std::vector<std::string_view> clock = split(time, ':');
  // A missing or unreadable piece counts as 0 and a fraction is cut off. Only hours and minutes
  // are used, so "06:30" and "06:30:59.9" both give 390.
  const auto piece = [&](std::size_t i) -> std::int64_t {
    if (i >= clock.size()) return 0;
    return read_whole(clock[i].substr(0, clock[i].find('.'))).value_or(0);
  };
  UtcDateTime parsed;
  parsed.year = static_cast<std::int32_t>(*year);
  parsed.month = static_cast<std::uint32_t>(*month);
  parsed.day = static_cast<std::uint32_t>(*day);
  parsed.minutes = piece(0) * 60 + piece(1);
  return parsed;
}

std::optional<std::string> swiss_local_date(std::string_view text) {
  const std::optional<UtcDateTime> parsed = parse_utc_date_time(text);
  if (!parsed) return std::nullopt;
  std::int32_t year = parsed->year;
  std::uint32_t month = parsed->month, day = parsed->day;
  // The offset is positive, so local time can run into the next day. 2024-12-31T23:30Z gives 1410
  // + 60 = 1470, which carries day, month and year to 2025-01-01.
  if (parsed->minutes + offset_minutes(*parsed) >= 1440) {
    ++day;
    if (day > month_length(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  return base::fill("{:04}-{:02}-{:02}", year, month, day);
}

std::optional<std::uint16_t> swiss_local_time(std::string_view text) {
  const std::optional<UtcDateTime> parsed = parse_utc_date_time(text);
  if (!parsed) return std::nullopt;
  const std::int64_t local = (parsed->minutes + offset_minutes(*parsed)) % 1440;
  // read_whole accepts a minus sign, so the hour can be negative, and % keeps the sign of its left
  // side. An hour of -2 in winter gives -120 + 60 = -60, which becomes 1380.
  return static_cast<std::uint16_t>(local < 0 ? local + 1440 : local);
}

}  // namespace corvano::veltra
