#pragma once
// How many obstacles a marathon and how many rounds a cones phase count: one
// count per class, which its scoring, its result fields, its ranking, every
// print, the control sheets and the Veltra export read, so that no value
// counts that the entry does not show and every value that counts can be
// seen and cleared.
//
// The count is the class's own (5 obstacles, 1 round when it sets none, and
// within what a class may have), raised to the highest obstacle or round that
// holds a stored value: a show whose class says fewer than its results hold
// (a count saved unset, a show of an older version, an archive, a peer's
// page) still shows and counts every value it holds, and a count read from
// outside never takes a value out of a total. No edit stores a count below
// such a value (`check_counts_keep_values`, asked by the editing road), and
// each raise of a count read from outside is said where it comes in
// (`class_count_raise`, through `held_count_notices` in readers.hpp).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/model_options.hpp"

namespace corvano::show {

struct ShowState;
struct Class;

// The obstacles of a marathon and the rounds of a cones phase that set none.
inline constexpr std::uint32_t kDefaultMarathonObstacles = 5;
inline constexpr std::uint32_t kDefaultConesRounds = 1;

// The highest obstacle (of those a marathon may count) or cones round that
// holds a value among these; 0 when none does.
std::uint32_t highest_obstacle_held(const std::map<std::string, base::Decimal>& values);
std::uint32_t highest_round_held(const std::map<std::string, base::Decimal>& values);

// The count of the settings alone: the set one held within what a class may
// have, else the default.
std::uint32_t set_marathon_obstacles(const DrivingSettings& settings);
std::uint32_t set_cones_rounds(const DrivingSettings& settings);

// The count read for one result: the settings' count raised to the highest
// obstacle or round among its values. For the total of one result it is the
// class's count: the obstacles and rounds between hold nothing.
std::uint32_t result_marathon_obstacles(const DrivingSettings& settings,
                                        const std::map<std::string, base::Decimal>& values);
std::uint32_t result_cones_rounds(const DrivingSettings& settings,
                                  const std::map<std::string, base::Decimal>& values);

// The class's count: its settings' raised over all its results.
std::uint32_t class_marathon_obstacles(const ShowState& state, const Class& cls);
std::uint32_t class_cones_rounds(const ShowState& state, const Class& cls);

// The class's driving settings (the defaults when it has none) with the
// obstacles and rounds it counts set, for the readers that take settings.
DrivingSettings counted_driving_settings(const ShowState& state, const Class& cls);

// A count that a class's stored values raise above the one its settings
// give: a marathon's obstacles or a cones phase's rounds. `what` is
// "obstacles" or "cones rounds", the words of the held counts' notices.
struct CountRaise {
  std::string class_id;
  std::string what;
  std::uint32_t set = 0;      // the settings' count (`set_marathon_obstacles`)
  std::uint32_t counted = 0;  // the class's count (`class_marathon_obstacles`)
  bool operator==(const CountRaise&) const = default;
};

// The class's raised count, when its values raise one: only a marathon
// counts obstacles and only a cones phase rounds.
std::optional<CountRaise> class_count_raise(const ShowState& state, const Class& cls);

// Refuses class settings that would set a marathon's obstacles or a cones
// phase's rounds below an obstacle or round whose values the class holds:
// "class {}: {} obstacles would leave out the values of obstacle {}: clear
// them first" (and "class {}: {} cones rounds would leave out the values of
// round {}: clear them first"), naming the highest one. A count the class
// already sets passes, so that an edit of another setting of a class whose
// values raise its count is not refused; a class the state does not hold
// has no values. Throws `Failure`.
void check_counts_keep_values(const ShowState& state, const Class& next);

}  // namespace corvano::show
