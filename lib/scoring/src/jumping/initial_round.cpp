// The first-round values of a starter with the time penalty of the class.

#include "corvano/scoring/jumping.hpp"
#include "corvano/scoring/results.hpp"

namespace corvano::scoring {

JumpingValues jumping_initial_round_values(const JumpingValues& values,
                                           const std::optional<Decimal>& max_time,
                                           bool max_time_penalties) {
  JumpingValues result = values;
  const auto time = values.find("zeit_initial_1");
  if (!max_time_penalties || !max_time || time == values.end()) return result;
  const Decimal penalty = time_penalty(time->second, *max_time);
  if (!penalty.is_zero()) result["strafpunkte_initial_1"] += penalty;
  return result;
}

}  // namespace corvano::scoring
