// Durations and times of day as users type them: "75", "1:15", "1:15,5"
// seconds, "10:12" or "10:12:30" o'clock; a comma stands for the point.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/classes_details.hpp"
#include "corvano/show/startlist_order.hpp"

namespace corvano::edits {

namespace {

using base::Decimal;

// Hours and minutes: an optional "+", then digits; bounded so that the
// seconds they make stay far inside the decimal range.
constexpr std::uint64_t kMaxWholePart = 1'000'000'000'000ULL;

std::optional<std::uint64_t> whole_number(std::string_view text) {
  return show::read_unsigned_text(base::trim_white_space(text), kMaxWholePart);
}

// Replaces every comma, not just the first.
std::string with_points(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), ',', '.');
  return out;
}

// Seconds of a clock or a duration: a plain decimal from 0 to below 60.
std::optional<Decimal> seconds_part(std::string_view text) {
  // The upper limit is exclusive: "1:59,9" is read, while "1:60" and "1:75" are refused.
  const std::optional<Decimal> value =
      base::parse_decimal_plain(with_points(base::trim_white_space(text)));
  if (!value || value->is_negative() || *value >= Decimal(60)) return std::nullopt;
  return value;
}

// Expects points instead of commas, which parse_duration has already put in. Without a colon the
// text is plain seconds with no limit of 60, so "75" is fine. "1:15.5" gives 1 * 60 + 15.5 = 75.5.
// Only the first colon splits, so "1:2:3" fails on its seconds "2:3".
std::optional<Decimal> read_duration(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return base::parse_decimal_plain(text);
  const std::optional<std::uint64_t> minutes = whole_number(text.substr(0, colon));
  const std::optional<Decimal> seconds = seconds_part(text.substr(colon + 1));
  if (!minutes || !seconds) return std::nullopt;
  return Decimal(static_cast<std::int64_t>(*minutes)) * Decimal(60) + *seconds;
}

// Keeps empty pieces and returns at least one part. The parts are views into the given text, which
// must outlive them.
std::vector<std::string_view> split_colons(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string_view::npos ? colon : colon - start));
    if (colon == std::string_view::npos) return parts;
    start = colon + 1;
  }
}

std::optional<Decimal> read_time_of_day(std::string_view text) {
  const std::vector<std::string_view> parts = split_colons(base::trim_white_space(text));
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  const std::optional<std::uint64_t> hours = whole_number(parts[0]);
  const std::optional<std::uint64_t> minutes = whole_number(parts[1]);
  // Stays 0 for "10:12"; with a third part, an unreadable one empties it and the time is refused
  // below.
  std::optional<Decimal> seconds = Decimal(0);
  if (parts.size() == 3) seconds = seconds_part(parts[2]);
  // The ranges are checked before the arithmetic, so the result stays below 86400 and "24:00" is
  // refused. "10:12:30" gives 10 * 3600 + 12 * 60 + 30 = 36750.
  if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59) return std::nullopt;
  return Decimal(static_cast<std::int64_t>(*hours * 3600 + *minutes * 60)) + *seconds;
}

}  // namespace

Decimal parse_duration(std::string_view text) {
  const std::string cleaned = with_points(base::trim_white_space(text));
  const std::optional<Decimal> value = read_duration(cleaned);
  // Zero is refused along with negative values, so "0" and "0:00" fail.
  if (!value || value->is_negative() || value->is_zero()) {
    base::fail("{} is not a time (75 or 1:15)", cleaned);
  }
  // Without trailing zeros "75,0", "75" and "1:15" all give the same 75.
  return base::trim_trailing_zeros(*value);
}

// Seconds since midnight. Unlike a duration it may be zero: "0:00" is midnight.
Decimal parse_time_of_day(std::string_view text) {
  const std::optional<Decimal> value = read_time_of_day(text);
  if (!value) base::fail("{} is not a time of day (10:12:30)", text);
  return base::trim_trailing_zeros(*value);
}

}  // namespace corvano::edits
