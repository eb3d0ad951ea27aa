// Calendar days and the Swiss local date by its fixed rule.

#include "corvano/fedapi/swiss_date.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"

namespace corvano::fedapi {
namespace {

TEST(SwissDate, CivilDays) {
  EXPECT_EQ(days_from_civil({1970, 1, 1}), 0);
  EXPECT_EQ(days_from_civil({2000, 2, 29}), 11016);
  EXPECT_EQ(days_from_civil({1969, 12, 31}), -1);
  EXPECT_EQ(civil_date_text(civil_from_days(days_from_civil({2028, 2, 28}) + 2)), "2028-03-01");
  EXPECT_EQ(civil_date_text(civil_from_days(-1)), "1969-12-31");
  // Month and day out of range only enter the arithmetic.
  EXPECT_EQ(civil_date_text(civil_from_days(days_from_civil({2026, 1, 32}))), "2026-02-01");
}

TEST(SwissDate, LocalDate) {
  const std::pair<const char*, const char*> cases[] = {
      {"2026-03-09T22:59:59Z", "2026-03-09"},
      {"2026-03-09T23:00:00Z", "2026-03-10"},
      // Summer time from the last Sunday of March, 01:00 UTC.
      {"2026-03-29T00:59:59Z", "2026-03-29"},
      {"2026-03-28T22:30:00Z", "2026-03-28"},
      {"2026-07-01T21:59:59Z", "2026-07-01"},
      {"2026-07-01T22:00:00Z", "2026-07-02"},
      // Winter time again from the last Sunday of October, 01:00 UTC.
      {"2026-10-24T22:00:00Z", "2026-10-25"},
      {"2026-10-24T21:59:59Z", "2026-10-24"},
      {"2026-10-25T22:59:59Z", "2026-10-25"},
      {"2026-10-25T23:00:00Z", "2026-10-26"},
      {"2026-12-31T23:00:00Z", "2027-01-01"},
      {"1970-01-01T00:00:00Z", "1970-01-01"},
  };
  for (const auto& [utc, local] : cases) EXPECT_EQ(swiss_local_date(utc), local) << utc;
  EXPECT_EQ(swiss_local_date_of_millis(1'773'099'000'000), "2026-03-10");
  for (const char* bad : {"", "2026-03-09", "2026-03-09T23:00:00", "2026-13-01T00:00:00Z",
                          "2026-03-09 23:00:00Z", "x026-03-09T23:00:00Z"}) {
    try {
      swiss_local_date(bad);
      ADD_FAILURE() << bad;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.message(), std::string("not a UTC date and time: ") + bad);
    }
  }
}

}  // namespace
}  // namespace corvano::fedapi
