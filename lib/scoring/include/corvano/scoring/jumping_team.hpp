#pragma once
// Jumping team results: each team becomes one starter whose values are the
// sums of its members' values, the worst member's result left out in teams of
// four or more; the teams are then ranked like single starters.

#include <string>
#include <vector>

#include "corvano/scoring/jumping.hpp"

namespace corvano::scoring {

struct JumpingTeam {
  std::string id;
  std::string name;
  // Each member's own result: values and reason.
  std::vector<JumpingEntry> members;

  friend bool operator==(const JumpingTeam&, const JumpingTeam&) = default;
};

// A round of a table as teams count it: the penalty and the time field of
// one suffix ("initial_1" stands for "strafpunkte_initial_1" and
// "zeit_initial_1").
struct TeamFieldPair {
  std::string suffix;
  std::string penalty_field;
  std::string time_field;
  // The suffix names a jump-off ("stechen…").
  bool jump_off = false;

  friend bool operator==(const TeamFieldPair&, const TeamFieldPair&) = default;
};

// The pairs of the "strafpunkte_…" and "zeit_…" fields that the blocks of a
// table name, by suffix in byte order, each once.
std::vector<TeamFieldPair> team_field_pairs(const JumpingTable& table);

// The team's values: per field pair, the sums over the members who rode it;
// when all of four or more members rode it (and not `team_count_all`), the
// worst of them left out.
JumpingValues jumping_team_values(const JumpingTable& table, const JumpingTeam& team,
                                  bool team_count_all);

// The team as one starter: its values while no member's reason takes it out
// (in a team of four or more one member with a reason can be left out),
// otherwise no values and the first reason in the reason order.
JumpingEntry jumping_team_entry(const JumpingTable& table, const JumpingTeam& team,
                                bool team_count_all);

// The ranked result of the teams of a class.
std::vector<JumpingResultRow> jumping_team_results(const JumpingTable& table,
                                                   const std::vector<JumpingTeam>& teams,
                                                   bool team_count_all);

}  // namespace corvano::scoring
