/*
 * Checks how a driving marathon is scored, from section and obstacle times to penalties, totals
 * and the over-time verdict. Readings are built by hand, passed on with each section's limits and
 * the penalty rate per second, and the results compared with figures worked out beforehand.
 * Neutralised time and absent values run through the cases, since a deduction or a missing limit
 * decides whether a second is charged. The last test instead fills the readings from named values
 * through two callbacks.
 */
#include "corvano/scoring/marathon.hpp"

#include <gtest/gtest.h>

#include "decimals.hpp"

namespace corvano::scoring {
namespace {

using namespace decimals;

// An empty time gives a section without a time, which costs only its penalties, whatever the
// limits are.
MarathonSection section(const char* time, const char* penalties = "0",
                        const char* neutralised = "0") {
  return {od(time), d(penalties), d(neutralised)};
}

TEST(MarathonValues, WorkedExample) {
  MarathonReadings readings;
  readings.obstacles = {{d("30.5"), d("5"), d("10")}, {d("45.25"), d("0"), d("0")}};
  readings.section_a = section("1500");
  readings.section_b = section("1230.5", "2", "20");
  // Each limits pair is the allowed time, then the minimum. Section A is 60 over 1440, so it costs
  // 60 * 0.25 = 15. Section B loses its own 20 and the obstacles' 10 of neutralised time: 1230.5 -
  // 30 = 1200.5, one started second over 1200, so 0.25 + 2 = 2.25.
  const MarathonValues values = compute_result_values(readings, {od("1440"), od("1380")},
                                                      {od("1200"), std::nullopt}, d("0.25"));
  // 30.5 * 0.25 + 5 = 12.625 and 45.25 * 0.25 = 11.3125 make 23.9375. The first obstacle's 10
  // neutralised seconds do not lessen its own time.
  EXPECT_EQ(values.obstacles_total.to_string(), "23.94");
  EXPECT_EQ(values.section_a_total.to_string(), "15.00");
  EXPECT_EQ(values.section_b_total.to_string(), "2.25");
  EXPECT_EQ(values.total.to_string(), "41.19");
  // Each obstacle's share, unrounded: with both sections they add up to
  // 41.1875, which rounds to the total.
  EXPECT_EQ(obstacle_share(readings.obstacles[0], d("0.25")).to_string(), "12.625");
  EXPECT_EQ(obstacle_share(readings.obstacles[1], d("0.25")).to_string(), "11.3125");
  const Decimal sum = values.section_a_total + values.section_b_total +
                      obstacle_share(readings.obstacles[0], d("0.25")) +
                      obstacle_share(readings.obstacles[1], d("0.25"));
  EXPECT_EQ(base::round_half_away(sum, 2), values.total);
}

TEST(MarathonValues, ObstacleTimesAreSummedExactlyAndNotRoundedUp) {
  MarathonReadings readings;
  readings.obstacles = {{d("0.3"), d("0"), d("0")}, {d("0.3"), d("0"), d("0")}};
  // Each obstacle costs 0.3 * 0.25 = 0.075; rounding each to 0.08 first would give 0.16.
  EXPECT_EQ(compute_result_values(readings, {}, {}, d("0.25")).obstacles_total, d("0.15"));
  readings.obstacles.clear();
  readings.section_a = section("100", "3");
  readings.section_b = section("", "1.5");
  const auto values = compute_result_values(readings, {od("90"), {}}, {od("1"), {}}, d("0.25"));
  EXPECT_EQ(values.obstacles_total, d("0"));
  EXPECT_EQ(values.total.to_string(), "7.00");  // 2.50 + 3 for A, 1.5 for B
}

TEST(MarathonSectionPenalties, StartedSecondsUnderTheMinimumOrOverTheAllowedTime) {
  struct Case {
    const char* time;
    const char* neutralised;
    const char* allowed;
    const char* minimum;
    const char* expected;
  };
  // The section's own penalty of 1 is part of each expected figure, so only what exceeds it is
  // charged for time. In the last row 1000 is 1 over 999 and 2 under 1002, so both charges add up:
  // 3 * 0.25 = 0.75.
  const Case cases[] = {
      {"1200", "0", "1200", "1100", "1"},    // equal to the allowed time
      {"1100", "0", "1200", "1100", "1"},    // equal to the minimum
      {"1200.01", "0", "1200", "", "1.25"},  // one started second over
      {"1099.5", "0", "1200", "1100", "1.25"},
      {"1230", "30", "1200", "", "1"},       // neutralised time deducted
      {"1500", "0", "", "", "1"},            // no limits
      {"", "0", "1200", "1100", "1"},        // no time
      {"1000", "0", "999", "1002", "1.75"},  // under the minimum and over the allowed
  };
  for (const auto& c : cases) {
    // The deduction is an argument of its own; the section's neutralised field stays 0 here.
    const auto penalties = marathon_section_penalties(
        d("0.25"), section(c.time, "1"), d(c.neutralised), {od(c.allowed), od(c.minimum)});
    EXPECT_EQ(penalties, d(c.expected)) << c.time;
  }
}

TEST(MarathonOverTimeLimit, SectionMaximaAndTheObstacleLimit) {
  struct Case {
    const char* what;
    const char* a_time;
    const char* a_neutralised;
    const char* b_time;
    const char* b_neutralised;
    const char* obstacle_time;
    const char* obstacle_neutralised;
    const char* max_a;
    const char* max_b;
    bool over;
  };
  // A limit must be exceeded, not just met. B's time loses its own and the obstacles' neutralised
  // time: 1030 - 10 - 20 = 1000 is within, while 19.99 in place of 20 leaves 1000.01. The obstacle
  // limit of 300 applies even when neither section has a maximum.
  const Case cases[] = {
      {"within", "1000", "0", "1000", "0", "100", "0", "1000", "1000", false},
      {"A over", "1000.01", "0", "", "0", "0", "0", "1000", "", true},
      {"A over only without its neutralised time", "1010", "20", "", "0", "0", "0", "1000", "",
       false},
      {"B less the obstacles' neutralised time", "", "0", "1030", "10", "0", "20", "", "1000",
       false},
      {"B over", "", "0", "1030", "10", "0", "19.99", "", "1000", true},
      {"no maximum", "5000", "0", "5000", "0", "0", "0", "", "", false},
      {"obstacle at 300", "", "0", "", "0", "300", "0", "", "", false},
      {"obstacle over 300", "", "0", "", "0", "300.01", "0", "", "", true},
  };
  for (const auto& c : cases) {
    MarathonReadings readings;
    readings.section_a = section(c.a_time, "0", c.a_neutralised);
    readings.section_b = section(c.b_time, "0", c.b_neutralised);
    readings.obstacles = {{d(c.obstacle_time), d("0"), d(c.obstacle_neutralised)}};
    EXPECT_EQ(marathon_over_time_limit(readings, od(c.max_a), od(c.max_b)), c.over) << c.what;
  }
}

TEST(ReadMarathonReadings, ReadsBothSectionsAndTheClassesObstacles) {
  ResultValues values{{"a_penalties", d("2")}, {"h3_time", d("40")}};
  std::vector<std::string> sections;
  auto read_section = [&](const ResultValues& v, std::string_view letter) {
    sections.emplace_back(letter);
    const auto found = v.find(std::string(letter) + "_penalties");
    return MarathonSection{std::nullopt, found == v.end() ? Decimal() : found->second, Decimal()};
  };
  auto read_obstacle = [](const ResultValues& v, std::uint32_t number) {
    const auto found = v.find("h" + std::to_string(number) + "_time");
    return ObstacleValues{found == v.end() ? Decimal() : found->second, Decimal(), Decimal()};
  };
  const auto readings = read_marathon_readings(values, 8u, read_section, read_obstacle);
  // This has to come before the later reads, because the callback appends to the same list on each
  // of them.
  EXPECT_EQ(sections, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(readings.section_a.penalties, d("2"));
  EXPECT_EQ(readings.section_b.penalties, d("0"));
  // The number of obstacles comes from the argument, not from the values: a single h value still
  // gives 8 of them.
  ASSERT_EQ(readings.obstacles.size(), 8u);
  // Obstacles are numbered from 1, so h3_time lands at index 2.
  EXPECT_EQ(readings.obstacles[2].time, d("40"));
  EXPECT_EQ(read_marathon_readings(values, 12u, read_section, read_obstacle).obstacles.size(), 12u);
  EXPECT_TRUE(read_marathon_readings({}, 0u, read_section, read_obstacle).obstacles.empty());
}

}  // namespace
}  // namespace corvano::scoring
