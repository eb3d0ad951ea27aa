// Swiss local dates and times of UTC texts by the fixed summer-time rule.

#include "corvano/veltra/swiss_time.hpp"

#include <gtest/gtest.h>

namespace corvano::veltra {
namespace swiss_time_test {

// Runs UTC texts through swiss_local_date and swiss_local_time, then checks the parser alone. The
// cases straddle both clock changes, midnight, month and year ends and a leap day, and include
// 1980, which gets no summer time. A date without a time counts as midnight UTC, so 2024-05-01
// gives 02:00.
TEST(VeltraSwissTime, DatesAndTimes) {
  const struct {
    const char* text;
    const char* date;  // "" for none
    int minutes;       // -1 for none
  } cases[] = {
      {"2024-03-31T00:59:00Z", "2024-03-31", 1 * 60 + 59},
      {"2024-03-31T01:00:00Z", "2024-03-31", 3 * 60},
      {"2024-03-30T23:30:00Z", "2024-03-31", 30},
      {"2024-10-27T00:59:00Z", "2024-10-27", 2 * 60 + 59},
      {"2024-10-27T01:00:00Z", "2024-10-27", 2 * 60},
      {"2024-06-30T22:00:00Z", "2024-07-01", 0},
      {"2024-12-31T23:30:00.000Z", "2025-01-01", 30},
      {"2024-02-28T23:00:00Z", "2024-02-29", 0},
      {"2023-02-28T23:00:00Z", "2023-03-01", 0},
      {"1980-07-01T23:30:00Z", "1980-07-02", 30},
      {"1970-01-01T08:15:00.000Z", "1970-01-01", 9 * 60 + 15},
      {"2024-05-01", "2024-05-01", 2 * 60},
      {"2024-05-01T", "2024-05-01", 2 * 60},
      {"2024-06-15T12:30+02:00", "2024-06-15", 14 * 60},
      {"2024-02-30T10:00:00Z", "2024-02-30", 11 * 60},
      {"2024-05", "", -1},
      {"2024-05-01 12:00", "", -1},
      {"", "", -1},
  };
  for (const auto& c : cases) {
    const auto date = swiss_local_date(c.text);
    const auto time = swiss_local_time(c.text);
    EXPECT_EQ(date.value_or(""), c.date) << c.text;
    // Midnight is a real result of 0 minutes, so a missing time is shown as -1.
    EXPECT_EQ(time ? int{*time} : -1, c.minutes) << c.text;
  }
}

TEST(VeltraSwissTime, Parse) {
  const auto parsed = parse_utc_date_time("+2024-5-1T25:70:12.5Z");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->year, 2024);
  EXPECT_EQ(parsed->month, 5u);
  EXPECT_EQ(parsed->day, 1u);
  // The parser keeps out-of-range hours and minutes as they add up: 25 * 60 + 70 is 1570, more
  // than a day's 1440.
  EXPECT_EQ(parsed->minutes, 25 * 60 + 70);
  EXPECT_FALSE(parse_utc_date_time("2024-+-5-01"));
}

}  // namespace swiss_time_test
}  // namespace corvano::veltra
