// The first-round values of a starter with the time penalty of the class.

#include "corvano/scoring/jumping.hpp"
#include "corvano/scoring/results.hpp"

namespace corvano::scoring {

// Gives a value only when there is a penalty to add: a class without time penalties, a missing
// maximum or ridden time, and a penalty of zero all end as nullopt.
std::optional<Decimal> jumping_initial_time_penalty(const JumpingValues& values,
                                                    const std::optional<Decimal>& max_time,
                                                    bool max_time_penalties) {
  if (!max_time_penalties || !max_time) return std::nullopt;
  const auto time = values.find("zeit_initial_1");
  if (time == values.end()) return std::nullopt;
  Decimal penalty = time_penalty(time->second, *max_time);
  if (penalty.is_zero()) return std::nullopt;
  return penalty;
}

JumpingValues jumping_initial_round_values(const JumpingValues& values,
                                           const std::optional<Decimal>& max_time,
                                           bool max_time_penalties) {
  JumpingValues result = values;
  if (const auto penalty = jumping_initial_time_penalty(values, max_time, max_time_penalties)) {
    // A missing field is created here and starts from zero. Without a penalty it stays absent,
    // which matters because block_reached tests whether fields are present, not their amounts.
    result["strafpunkte_initial_1"] += *penalty;
  }
  return result;
}

}  // namespace corvano::scoring
