#pragma once
// The options of a class and the settings of the phases of a driving class.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"

namespace corvano::show {

using base::Decimal;

// The scoring table of a cones phase.
enum class ConesKind { a, b, junior_cup };

// How an open (special) phase is ranked.
enum class OpenKind { time, points, penalty_points, points_then_time };

// The settings of the phases of a driving class; each belongs to one kind of
// phase. The three maps are keyed "<round>:<licence>" (allowed, maximum) and by
// turnout (bonus).
struct DrivingSettings {
  std::optional<Decimal> a_allowed;
  std::optional<Decimal> a_minimum;
  std::optional<Decimal> b_allowed;
  std::optional<Decimal> b_minimum;
  std::optional<Decimal> a_maximum;
  std::optional<Decimal> b_maximum;
  std::optional<Decimal> transfer;
  std::optional<Decimal> factor;
  std::optional<std::uint32_t> obstacles;
  std::optional<ConesKind> cones;
  std::optional<std::uint32_t> rounds;
  std::map<std::string, Decimal> allowed;
  std::map<std::string, Decimal> maximum;
  bool international = false;
  std::map<std::string, Decimal> bonus;
  std::optional<Decimal> time_factor;
  std::optional<OpenKind> open;
  std::optional<std::string> multitest;
};

// The obstacles of a marathon and the rounds of a cones phase that a class
// may count, as the office's class settings take them: every ranking, view
// and print of a class reads that many obstacles or rounds for each of its
// starters, and shows that many rounds' or obstacles' result fields (none
// at all for a count of 0).
inline constexpr std::uint32_t kFewestMarathonObstacles = 1;
inline constexpr std::uint32_t kMostMarathonObstacles = 12;
inline constexpr std::uint32_t kFewestConesRounds = 1;
inline constexpr std::uint32_t kMostConesRounds = 2;
// The refusal of a count outside them, as the class settings give it.
inline constexpr std::string_view kDrivingCountsRule = "one or two rounds; 1 to 12 obstacles";

inline bool marathon_obstacles_taken(std::uint32_t obstacles) {
  return obstacles >= kFewestMarathonObstacles && obstacles <= kMostMarathonObstacles;
}
inline bool cones_rounds_taken(std::uint32_t rounds) {
  return rounds >= kFewestConesRounds && rounds <= kMostConesRounds;
}

// Brings counts outside those to the nearest of them: a show that holds
// such a count from before counts were checked where they come in (an older
// file, a peer's page, an archive of either) still opens, ranks in time and
// shows its results' fields.
inline void bound_driving_counts(DrivingSettings& settings) {
  if (settings.obstacles) {
    settings.obstacles =
        std::clamp(*settings.obstacles, kFewestMarathonObstacles, kMostMarathonObstacles);
  }
  if (settings.rounds) {
    settings.rounds = std::clamp(*settings.rounds, kFewestConesRounds, kMostConesRounds);
  }
}

// Refuses settings that give a count outside those with
// `kDrivingCountsRule`, as the class settings command does. Throws `Failure`.
void check_driving_counts(const DrivingSettings& settings);

// A class's scoring and ranking options.
struct ClassOptions {
  bool medal_jump_offs = false;
  std::optional<std::uint32_t> placed_count;
  bool totals_per_judge = false;
  bool team_3_2 = false;
  std::vector<std::string> not_covered;
  std::optional<Decimal> ideal_time;
  bool team_only = false;
  bool youth_final = false;
  bool team_count_all = false;
  std::optional<std::string> qualifier;
  std::optional<std::uint32_t> max_starters;
  bool rank_points = false;
  bool ideal_time_penalties = false;
  std::optional<Decimal> max_time;
  bool max_time_penalties = false;
  std::optional<DrivingSettings> driving;
};

// The fewest competitors a class may place and the fewest starters it may
// take, as the class settings take them, and their refusals.
inline constexpr std::uint32_t kFewestPlaced = 1;
inline constexpr std::uint32_t kFewestStarters = 1;
inline constexpr std::string_view kFewestPlacedRule = "at least one placed rider";
inline constexpr std::string_view kFewestStartersRule = "at least one starter";

// Brings every count of the options within what a class may have, as
// `bound_driving_counts` does for the driving settings: a placed count of 0
// (nobody placed) and a most starters of 0 to 1.
inline void bound_class_counts(ClassOptions& options) {
  if (options.placed_count) options.placed_count = std::max(*options.placed_count, kFewestPlaced);
  if (options.max_starters) options.max_starters = std::max(*options.max_starters, kFewestStarters);
  if (options.driving) bound_driving_counts(*options.driving);
}

}  // namespace corvano::show

// JSON forms (declared in the matching *_json.cpp).
CORVANO_JSON_TYPE(corvano::show::ConesKind);
CORVANO_JSON_TYPE(corvano::show::OpenKind);
CORVANO_JSON_TYPE(corvano::show::DrivingSettings);
CORVANO_JSON_TYPE(corvano::show::ClassOptions);
