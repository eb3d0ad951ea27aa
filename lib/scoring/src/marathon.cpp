/*
 * Turns marathon readings into penalty totals and tests them against maximum times.
 * compute_result_values adds up the obstacles, then charges sections A and B through
 * marathon_section_penalties. Time neutralised at the obstacles is taken off section B, both in
 * the totals and in the check of the maximum, and not off section A.
 */
#include "corvano/scoring/marathon.hpp"

namespace corvano::scoring {

using base::ceil_whole;
using base::round_half_away;

Decimal marathon_section_penalties(const Decimal& factor, const MarathonSection& section,
                                   const Decimal& neutralised, const SectionLimits& limits) {
  Decimal time_penalties;
  if (section.time) {
    const Decimal effective = *section.time - neutralised;
    // Both limits are checked on their own: a minimum set above the allowed
    // time can charge both.
    if (limits.minimum && effective < *limits.minimum) {
      time_penalties += ceil_whole(*limits.minimum - effective) * factor;
    }
    if (limits.allowed && effective > *limits.allowed) {
      time_penalties += ceil_whole(effective - *limits.allowed) * factor;
    }
  }
  return time_penalties + section.penalties;
}

MarathonValues compute_result_values(const MarathonReadings& readings, const SectionLimits& a,
                                     const SectionLimits& b, const Decimal& factor) {
  Decimal time;
  Decimal penalties;
  Decimal neutralised;
  for (const auto& obstacle : readings.obstacles) {
    time += obstacle.time;
    penalties += obstacle.penalties;
    neutralised += obstacle.neutralised;
  }
  MarathonValues values;
  // The obstacle times are rounded once, as a sum. Two times of 10.01 at a factor of 0.25 give
  // 5.005 and so 5.01, while two shares rounded singly would give 5.00.
  values.obstacles_total = penalties + round_half_away(time * factor, 2);
  values.section_a_total =
      marathon_section_penalties(factor, readings.section_a, readings.section_a.neutralised, a);
  values.section_b_total = marathon_section_penalties(
      factor, readings.section_b, readings.section_b.neutralised + neutralised, b);
  // The section totals are still unrounded up to this sum.
  values.total =
      round_half_away(values.section_a_total + values.section_b_total + values.obstacles_total, 2);
  return values;
}

Decimal obstacle_share(const ObstacleValues& obstacle, const Decimal& factor) {
  return obstacle.penalties + obstacle.time * factor;
}

bool section_time_exceeds(const Decimal& neutralised, const Decimal& time, const Decimal& maximum) {
  return time - neutralised > maximum;
}

bool marathon_over_time_limit(const MarathonReadings& readings,
                              const std::optional<Decimal>& maximum_a,
                              const std::optional<Decimal>& maximum_b) {
  const auto& a = readings.section_a;
  // A section without a time or without a maximum cannot be over.
  if (a.time && maximum_a && section_time_exceeds(a.neutralised, *a.time, *maximum_a)) {
    return true;
  }
  const auto& b = readings.section_b;
  if (b.time && maximum_b) {
    Decimal neutralised = b.neutralised;
    for (const auto& obstacle : readings.obstacles) neutralised += obstacle.neutralised;
    if (section_time_exceeds(neutralised, *b.time, *maximum_b)) return true;
  }
  const Decimal limit(kObstacleTimeLimit);
  for (const auto& obstacle : readings.obstacles) {
    if (obstacle.time > limit) return true;
  }
  return false;
}

}  // namespace corvano::scoring
