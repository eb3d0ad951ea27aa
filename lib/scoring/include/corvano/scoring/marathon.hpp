#pragma once
// The marathon of a driving class: the entered readings of its two sections
// and its obstacles, their penalties and the maximum-time checks.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"

namespace corvano::scoring {

using base::Decimal;

// The values entered for one competitor, by field id.
using ResultValues = std::map<std::string, Decimal>;

struct MarathonSection {
  std::optional<Decimal> time;  // absent when not entered
  Decimal penalties;
  Decimal neutralised;
};

struct ObstacleValues {
  Decimal time;
  Decimal penalties;
  Decimal neutralised;
};

struct MarathonReadings {
  MarathonSection section_a;
  MarathonSection section_b;
  std::vector<ObstacleValues> obstacles;  // obstacle 1 first
};

// Allowed and minimum time of a section; an absent limit is not checked.
struct SectionLimits {
  std::optional<Decimal> allowed;
  std::optional<Decimal> minimum;
};

struct MarathonValues {
  Decimal section_a_total;
  Decimal section_b_total;
  Decimal obstacles_total;
  Decimal total;
};

// An obstacle time above this many seconds puts the competitor over the limit.
inline constexpr std::int64_t kObstacleTimeLimit = 300;

// Gathers a marathon result: the sections "a" and "b" and the obstacles 1 to
// `obstacle_count`, each read from the values by the given readers
// (`read_section(values, letter)`, `read_obstacle(values, number)`). How many
// obstacles a class counts is the show's to say.
template <typename SectionReader, typename ObstacleReader>
MarathonReadings read_marathon_readings(const ResultValues& values, std::uint32_t obstacle_count,
                                        SectionReader&& read_section,
                                        ObstacleReader&& read_obstacle) {
  MarathonReadings readings;
  readings.section_a = read_section(values, std::string_view("a"));
  readings.section_b = read_section(values, std::string_view("b"));
  readings.obstacles.reserve(obstacle_count);
  for (std::uint32_t number = 1; number <= obstacle_count; ++number) {
    readings.obstacles.push_back(read_obstacle(values, number));
  }
  return readings;
}

// A section's time penalties (every started second under the minimum or over
// the allowed time of its effective time, the time less `neutralised`, times
// `factor`) plus its own penalties; a section without a time has only its
// penalties. Not rounded.
Decimal marathon_section_penalties(const Decimal& factor, const MarathonSection& section,
                                   const Decimal& neutralised, const SectionLimits& limits);

// The totals of a marathon: both sections (the time neutralised in the
// obstacles is deducted from section B), the obstacles (penalties plus their
// summed time times `factor`, rounded to 2 places) and the total, rounded to 2
// places.
MarathonValues compute_result_values(const MarathonReadings& readings, const SectionLimits& a,
                                     const SectionLimits& b, const Decimal& factor);

// What one obstacle adds to the marathon: its penalties plus its time times
// `factor`, not rounded, since the obstacles' times are summed before their
// product is rounded. The shares of all obstacles and both sections'
// penalties add up to a sum that rounds to the total (whenever the
// sections' and obstacles' penalties have at most 2 places, as they do with
// a factor of at most 2 places).
Decimal obstacle_share(const ObstacleValues& obstacle, const Decimal& factor);

// The time less the neutralised time is above the maximum.
bool section_time_exceeds(const Decimal& neutralised, const Decimal& time, const Decimal& maximum);

// A section over its maximum time (section B less the obstacles' neutralised
// time too), or an obstacle over 300 seconds. Missing times or maxima are not
// checked.
bool marathon_over_time_limit(const MarathonReadings& readings,
                              const std::optional<Decimal>& maximum_a,
                              const std::optional<Decimal>& maximum_b);

}  // namespace corvano::scoring
