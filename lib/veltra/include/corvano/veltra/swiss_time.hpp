#pragma once
// Swiss local dates and times of UTC date-time texts (2024-05-01T07:30:00.000Z)
// by a fixed rule, without a time-zone database: UTC+1, and UTC+2 from the
// last Sunday of March 01:00 UTC to the last Sunday of October 01:00 UTC, from
// 1981 on. The reading is lenient, as Veltra's texts need: a missing or
// unreadable time counts as midnight, seconds and zones are not read, and
// month and day are not checked against their ranges.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvano::veltra {

struct UtcDateTime {
  std::int32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  std::int64_t minutes = 0;  // hours * 60 + minutes, UTC, no range test
};

// None when the year, month or day cannot be read.
std::optional<UtcDateTime> parse_utc_date_time(std::string_view text);
// "YYYY-MM-DD" of the Swiss local date; none when the text does not parse.
std::optional<std::string> swiss_local_date(std::string_view text);
// Minutes since Swiss local midnight (0 to 1439); none when the text does not
// parse.
std::optional<std::uint16_t> swiss_local_time(std::string_view text);

}  // namespace corvano::veltra
