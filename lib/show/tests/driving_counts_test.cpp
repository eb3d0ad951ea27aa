// How many obstacles a marathon and rounds a cones phase count: the class's
// count, raised to the highest that holds a stored value.

#include "corvano/show/driving_counts.hpp"

#include <gtest/gtest.h>

#include "corvano/base/decimal.hpp"

namespace corvano::show {
namespace {

using Values = std::map<std::string, base::Decimal>;

Values holding(std::initializer_list<const char*> fields) {
  Values values;
  for (const char* field : fields) values[field] = base::Decimal(1);
  return values;
}

TEST(DrivingCounts, TheHighestObstacleThatHoldsAValue) {
  const std::pair<Values, std::uint32_t> cases[] = {
      {holding({}), 0},
      {holding({"a_start", "b_finish"}), 0},
      {holding({"h1_time"}), 1},
      {holding({"h7_penalties", "h2_time"}), 7},
      {holding({"h12_neutralised"}), 12},
      // Not an obstacle's field, or one a marathon cannot have.
      {holding({"h13_time", "h0_time", "h07_time", "h7_times", "h_time", "hindernis_2"}), 0},
  };
  for (const auto& [values, highest] : cases) {
    EXPECT_EQ(highest_obstacle_held(values), highest) << values.size();
  }
  EXPECT_EQ(highest_round_held(holding({"zeit_1"})), 1u);
  EXPECT_EQ(highest_round_held(holding({"zeit_1", "andere_2"})), 2u);
  EXPECT_EQ(highest_round_held(holding({"zeit_3", "h2_time"})), 0u);
}

TEST(DrivingCounts, TheSetCountRaisedToTheValuesItHolds) {
  DrivingSettings settings;
  EXPECT_EQ(result_marathon_obstacles(settings, {}), 5u);
  EXPECT_EQ(result_marathon_obstacles(settings, holding({"h8_time"})), 8u);
  EXPECT_EQ(result_cones_rounds(settings, {}), 1u);
  EXPECT_EQ(result_cones_rounds(settings, holding({"hindernis_2"})), 2u);
  // A count outside what a class may have is held within it, then raised.
  settings.obstacles = 0;
  settings.rounds = 0;
  EXPECT_EQ(result_marathon_obstacles(settings, {}), 1u);
  EXPECT_EQ(result_marathon_obstacles(settings, holding({"h5_time"})), 5u);
  EXPECT_EQ(result_cones_rounds(settings, holding({"zeit_2"})), 2u);
  settings.obstacles = 40;
  settings.rounds = 3;
  EXPECT_EQ(result_marathon_obstacles(settings, {}), 12u);
  EXPECT_EQ(result_cones_rounds(settings, {}), 2u);
  settings.obstacles = 3;
  EXPECT_EQ(result_marathon_obstacles(settings, holding({"h2_time"})), 3u);
}

}  // namespace
}  // namespace corvano::show
