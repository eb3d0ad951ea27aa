/*
 * Works out how many marathon obstacles and cones rounds count for a result or a class. The
 * configured or default number is the base, and it is raised to the highest obstacle or round for
 * which a result holds a value, so that no entered value within the limits drops out. What is held
 * is read from the field names of the values alone. The class functions take the highest over all
 * results of the class; one function reports where that exceeds the setting, and another refuses a
 * new setting that would cut values off. The show state is only read.
 */
#include "corvano/show/driving_counts.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "corvano/base/failure.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

namespace {

// The obstacle number of an obstacle's field "h<n>_time", "h<n>_penalties" or
// "h<n>_neutralised"; 0 for any other field.
std::uint32_t obstacle_of(std::string_view field) {
  if (!field.starts_with('h')) return 0;
  const std::size_t cut = field.find('_');
  // A cut below 2 means that there is no digit between the "h" and the underscore, as in "h_time".
  if (cut == std::string_view::npos || cut < 2) return 0;
  const std::string_view rest = field.substr(cut);
  if (rest != "_time" && rest != "_penalties" && rest != "_neutralised") return 0;
  std::uint32_t number = 0;
  const char* first = field.data() + 1;
  const char* last = field.data() + cut;
  const auto [end, error] = std::from_chars(first, last, number);
  // The whole middle part must be a number without a leading zero: "h12_time" gives 12, while
  // "h1x_time", "h07_time" and "h0_time" give 0.
  if (error != std::errc() || end != last || field[1] == '0') return 0;
  return number;
}

}  // namespace

std::uint32_t highest_obstacle_held(const std::map<std::string, base::Decimal>& values) {
  std::uint32_t highest = 0;
  // The obstacles' fields all begin with "h": only those are looked at.
  for (auto it = values.lower_bound("h"); it != values.end() && it->first.starts_with('h'); ++it) {
    const std::uint32_t number = obstacle_of(it->first);
    // Numbers above the limit are ignored and not cut down to it, so they can't raise the count.
    if (number <= kMostMarathonObstacles) highest = std::max(highest, number);
  }
  return highest;
}

std::uint32_t highest_round_held(const std::map<std::string, base::Decimal>& values) {
  // Counting down makes the first hit the highest round, even when lower rounds are empty. The
  // loop ends at 0, before the unsigned counter could wrap round.
  for (std::uint32_t round = kMostConesRounds; round >= 1; --round) {
    const std::string suffix = std::to_string(round);
    for (const char* field : {"zeit_", "hindernis_", "andere_"}) {
      if (values.contains(field + suffix)) return round;
    }
  }
  return 0;
}

std::uint32_t set_marathon_obstacles(const DrivingSettings& settings) {
  if (!settings.obstacles) return kDefaultMarathonObstacles;
  // A configured number outside the limits is moved to the nearest one, while the default is
  // returned as it is.
  return std::clamp(*settings.obstacles, kFewestMarathonObstacles, kMostMarathonObstacles);
}

std::uint32_t set_cones_rounds(const DrivingSettings& settings) {
  if (!settings.rounds) return kDefaultConesRounds;
  return std::clamp(*settings.rounds, kFewestConesRounds, kMostConesRounds);
}

std::uint32_t result_marathon_obstacles(const DrivingSettings& settings,
                                        const std::map<std::string, base::Decimal>& values) {
  // With 5 obstacles set and a value in "h7_time", the result counts 7.
  return std::max(set_marathon_obstacles(settings), highest_obstacle_held(values));
}

std::uint32_t result_cones_rounds(const DrivingSettings& settings,
                                  const std::map<std::string, base::Decimal>& values) {
  return std::max(set_cones_rounds(settings), highest_round_held(values));
}

namespace {

template <typename Highest>
std::uint32_t highest_of_class(const ShowState& state, const Class& cls, Highest&& highest) {
  // Stays 0 for a class without results, which leaves the configured number in force.
  std::uint32_t most = 0;
  for (const auto& [entry, record] : class_results(state, cls.id)) {
    most = std::max(most, highest(record->values));
  }
  return most;
}

const DrivingSettings& settings_or_defaults(const Class& cls) {
  // Static, so that the returned reference stays valid after the call. Otherwise the reference
  // leads into the class and lasts only as long as its settings do.
  static const DrivingSettings none;
  return cls.options.driving ? *cls.options.driving : none;
}

}  // namespace

std::uint32_t class_marathon_obstacles(const ShowState& state, const Class& cls) {
  return std::max(set_marathon_obstacles(settings_or_defaults(cls)),
                  highest_of_class(state, cls, highest_obstacle_held));
}

std::uint32_t class_cones_rounds(const ShowState& state, const Class& cls) {
  return std::max(set_cones_rounds(settings_or_defaults(cls)),
                  highest_of_class(state, cls, highest_round_held));
}

DrivingSettings counted_driving_settings(const ShowState& state, const Class& cls) {
  // A copy, so the class keeps its own settings. Both counts are filled in, whatever the kind of
  // the class's phase.
  DrivingSettings settings = settings_or_defaults(cls);
  settings.obstacles = class_marathon_obstacles(state, cls);
  settings.rounds = class_cones_rounds(state, cls);
  return settings;
}

std::optional<CountRaise> class_count_raise(const ShowState& state, const Class& cls) {
  if (!cls.phase) return std::nullopt;
  const DrivingSettings& settings = settings_or_defaults(cls);
  CountRaise raise{cls.id, {}, 0, 0};
  if (cls.phase->kind == PhaseKind::Marathon) {
    raise.what = "obstacles";
    raise.set = set_marathon_obstacles(settings);
    raise.counted = class_marathon_obstacles(state, cls);
  } else if (cls.phase->kind == PhaseKind::Cones) {
    raise.what = "cones rounds";
    raise.set = set_cones_rounds(settings);
    raise.counted = class_cones_rounds(state, cls);
  } else {
    return std::nullopt;
  }
  // The counted number includes the set one and can't be lower, so equality means that no result
  // raised it.
  if (raise.counted <= raise.set) return std::nullopt;
  return raise;
}

// Compares the class as it is about to be stored with the one held now, and fails if held values
// would lie beyond the new count. A class the show does not hold yet passes.
void check_counts_keep_values(const ShowState& state, const Class& next) {
  if (!next.phase) return;
  const auto found = state.classes.find(next.id);
  if (found == state.classes.end()) return;
  const Class& now = found->second;
  const DrivingSettings& before = settings_or_defaults(now);
  const DrivingSettings& after = settings_or_defaults(next);
  if (next.phase->kind == PhaseKind::Marathon) {
    const std::uint32_t count = set_marathon_obstacles(after);
    // An unchanged count passes even when values lie beyond it, so other settings of such a class
    // can still be edited. Both sides are compared after the limits are applied.
    if (count == set_marathon_obstacles(before)) return;
    const std::uint32_t held = highest_of_class(state, now, highest_obstacle_held);
    if (held > count && count == 1) {
      base::fail("class {}: 1 obstacle would leave out the values of obstacle {}: clear them first",
                 now.number, held);
    }
    // Going from 8 obstacles to 6 while a result holds "h7_time" fails and names obstacle 7. The
    // case of a single obstacle is separate only for its wording.
    if (held > count) {
      base::fail(
          "class {}: {} obstacles would leave out the values of obstacle {}: clear them first",
          now.number, count, held);
    }
  } else if (next.phase->kind == PhaseKind::Cones) {
    const std::uint32_t count = set_cones_rounds(after);
    if (count == set_cones_rounds(before)) return;
    const std::uint32_t held = highest_of_class(state, now, highest_round_held);
    if (held > count && count == 1) {
      base::fail("class {}: 1 cones round would leave out the values of round {}: clear them first",
                 now.number, held);
    }
    if (held > count) {
      base::fail(
          "class {}: {} cones rounds would leave out the values of round {}: clear them first",
          now.number, count, held);
    }
  }
}

}  // namespace corvano::show
