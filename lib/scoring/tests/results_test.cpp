/*
 * Checks the time penalty and the figures worked out for a single cross row before it is given a
 * place.
 */
#include "corvano/scoring/results.hpp"

#include <gtest/gtest.h>

#include "decimals.hpp"

namespace corvano::scoring {
namespace {

using namespace decimals;

TEST(TimePenalty, EveryStartedSecondOverTheLimitCostsPointFour) {
  // 61.5 is 1.5 over 60, so 2 * 0.4 = 0.8. Comparing text checks the scale as well: 10 * 0.4 gives
  // 4.0, not 4.
  const std::pair<const char*, const char*> cases[] = {
      {"60", "0"},     {"59.99", "0"}, {"60.01", "0.4"}, {"61", "0.4"},
      {"61.5", "0.8"}, {"63", "1.2"},  {"70", "4.0"},
  };
  for (const auto& [time, penalty] : cases) {
    EXPECT_EQ(time_penalty(d(time), d("60")).to_string(), penalty) << time;
  }
}

TEST(CrossRowValues, PenaltiesGapAndTimeAgainstTheIdealTime) {
  struct Case {
    const char* faults;
    const char* time;
    bool flag;
    const char* penalties;
    const char* time_penalties;
    const char* gap;
  };
  // 305.5 is 6 started seconds over 300, which adds 2.4 to the 20 faults, while the gap stays at
  // the exact 5.5. The gap has no sign, so 294.5 gives 5.5 too. Without a time, not even the
  // faults produce a penalties figure.
  const Case cases[] = {
      {"20", "", true, "none", "none", "none"},    {"20", "", false, "none", "none", "none"},
      {"20", "305.5", true, "22.4", "2.4", "5.5"}, {"20", "305.5", false, "20", "0", "5.5"},
      {"0", "294.5", true, "0", "0", "5.5"},       {"11.005", "300", false, "11.01", "0", "0"},
  };
  for (const auto& c : cases) {
    const CrossRow row{"7", "Name", d(c.faults), od(c.time), false};
    const CrossRowValues values = cross_row_values(row, c.flag, d("300"));
    EXPECT_EQ(values.id, "7");
    EXPECT_FALSE(values.place);
    // This is the address of the caller's row, which must outlive the values.
    EXPECT_EQ(values.row, &row);
    EXPECT_EQ(text(values.penalties), c.penalties) << c.time;
    EXPECT_EQ(text(values.time_penalties), c.time_penalties) << c.time;
    EXPECT_EQ(text(values.gap), c.gap) << c.time;
    EXPECT_EQ(text(values.time), c.time[0] ? c.time : "none");
  }
}

}  // namespace
}  // namespace corvano::scoring
