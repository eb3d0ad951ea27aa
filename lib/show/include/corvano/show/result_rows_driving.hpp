#pragma once
// The entered figures of driving phases as rows, views and prints read them:
// the marathon's sections and obstacles, its totals, and the rounds of a
// cones phase against their allowed times.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/scoring/marathon.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

using base::Decimal;

// The value of a result's field, when it was entered.
std::optional<Decimal> result_value(const std::map<std::string, Decimal>& values,
                                    const std::string& name);

// The factor of the driving rules where a class sets none: 0.25.
Decimal default_driving_factor();

// A marathon section ("a" or "b") from its values "<s>_start", "<s>_finish",
// "<s>_penalties" and "<s>_neutralised": its time is finish less start when
// both are entered; missing penalties and neutralised time count 0.
scoring::MarathonSection read_marathon_section(const std::map<std::string, Decimal>& values,
                                               std::string_view letter);

// Obstacle n from "h<n>_time", "h<n>_penalties", "h<n>_neutralised" (0 when
// missing).
scoring::ObstacleValues obstacle_values(const std::map<std::string, Decimal>& values,
                                        std::uint32_t number);

// Both sections and the obstacles the result counts
// (`result_marathon_obstacles`).
scoring::MarathonReadings read_finish_times(const DrivingSettings& settings,
                                            const std::map<std::string, Decimal>& values);

// The limits of sections A and B for the penalties.
scoring::SectionLimits section_a_limits(const DrivingSettings& settings);
scoring::SectionLimits section_b_limits(const DrivingSettings& settings);

// The marathon's factor: the class's, else 0.25.
Decimal marathon_factor(const DrivingSettings& settings);

// The marathon's scores as they enter its total: section A, section B, then
// each obstacle from 1 to `obstacles` (its penalties plus its time times
// the class's factor), none of them rounded, so that a line of them adds up
// to the total once rounded as the total is; none while neither section has
// a time.
std::optional<std::vector<Decimal>> marathon_phase_scores(
    const ShowState& state, const Class& cls, const std::map<std::string, Decimal>& values,
    std::uint32_t obstacles);

// The time limit of a cones round for a licence: its maximum time, else
// twice its allowed time; none without either.
std::optional<Decimal> cones_round_limit(const DrivingSettings& settings, std::uint32_t round,
                                         const std::string& licence);

// One ridden round of a cones phase.
struct ConesRoundFigures {
  std::uint32_t round = 0;
  Decimal penalties;  // time penalties, obstacles and other faults
  std::optional<Decimal> time;
  Decimal gap;  // to the allowed time (junior cup)
  bool out = false;
};

// The entry's rounds (from 1 to the setting `rounds`, 1 when absent; a round
// without any of "zeit_<r>", "hindernis_<r>", "andere_<r>" is not ridden)
// against the allowed time of its licence plus its turnout's bonus. Throws
// a `Failure` naming the class, the starter's start number and name, the
// round and the licence ("class {} cones, start number {} {}: no allowed time
// for round {} and licence {}; set it in the cones settings", or without
// the start number, or "...: the driver holds none of the class's licences")
// when a rule that needs an allowed time finds none.
std::vector<ConesRoundFigures> driving_round_results(const ShowState& state, const Class& cls,
                                                     const Entry& entry,
                                                     const std::map<std::string, Decimal>& values);

}  // namespace corvano::show
