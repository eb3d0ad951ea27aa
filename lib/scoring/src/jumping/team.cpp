/*
 * Builds a jumping team's result from its members' entries and ranks the teams.
 * jumping_team_results turns each team into one JumpingEntry and passes them all to
 * jumping_results for placing. An entry carries summed values, the reason of one member, or
 * neither. The sums run over the penalty and time fields that team_field_pairs finds in the table,
 * and a team of four or more may have its worst member struck, judged anew for each pair of
 * fields.
 */
#include <algorithm>
#include <set>
#include <string_view>

#include "corvano/scoring/jumping_team.hpp"

namespace corvano::scoring {
namespace {

constexpr std::string_view kPenaltyPrefix = "strafpunkte_";
constexpr std::string_view kTimePrefix = "zeit_";

// The member's value of a field, 0 when missing.
Decimal value_or_zero(const JumpingEntry& member, const std::string& field) {
  const JumpingValues& values = member.result_values();
  const auto it = values.find(field);
  return it == values.end() ? Decimal() : it->second;
}

bool has_pair_value(const JumpingEntry& member, const TeamFieldPair& pair) {
  const JumpingValues& values = member.result_values();
  return values.contains(pair.penalty_field) || values.contains(pair.time_field);
}

// Counts every member's result: a team of fewer than four, or the class says so.
bool counts_all(const JumpingTeam& team, bool team_count_all) {
  return team_count_all || team.members.size() < 4;
}

}  // namespace

// Either prefix alone is enough to make a pair, so a table listing only zeit_x still gives both
// field names for x. The set drops suffixes repeated across blocks and leaves the pairs in the
// order of their suffixes, not in table order.
std::vector<TeamFieldPair> team_field_pairs(const JumpingTable& table) {
  std::set<std::string> suffixes;
  for (const auto& block : table.blocks) {
    for (const auto* fields : {&block.definierte_felder, &block.zeit, &block.strafpunkte}) {
      for (const std::string_view field : *fields) {
        if (field.starts_with(kPenaltyPrefix)) {
          suffixes.emplace(field.substr(kPenaltyPrefix.size()));
        } else if (field.starts_with(kTimePrefix)) {
          suffixes.emplace(field.substr(kTimePrefix.size()));
        }
      }
    }
  }
  std::vector<TeamFieldPair> pairs;
  pairs.reserve(suffixes.size());
  for (const auto& suffix : suffixes) {
    pairs.push_back({suffix, std::string(kPenaltyPrefix) + suffix,
                     std::string(kTimePrefix) + suffix, suffix.starts_with("stechen")});
  }
  return pairs;
}

JumpingValues jumping_team_values(const JumpingTable& table, const JumpingTeam& team,
                                  bool team_count_all) {
  JumpingValues values;
  for (const auto& pair : team_field_pairs(table)) {
    std::vector<const JumpingEntry*> riders;
    for (const auto& member : team.members) {
      if (has_pair_value(member, pair)) riders.push_back(&member);
    }
    // Nobody is struck when a member lacks both fields of the pair, as that member already is the
    // missing result: of five with one missing, four count. When counts_all is false there are at
    // least four riders here, so begin() + 1 is valid.
    if (riders.size() == team.members.size() && !counts_all(team, team_count_all)) {
      // The worst result: the most penalties, then the longest time, then the
      // last member.
      auto worst = riders.begin();
      // The >= on the time lets a later member replace an equal one. With penalties 4, 8, 8, 0 and
      // times 60, 62, 62, 59 the third member is struck, leaving 12 penalties.
      for (auto it = riders.begin() + 1; it != riders.end(); ++it) {
        const auto penalties =
            value_or_zero(**it, pair.penalty_field) <=> value_or_zero(**worst, pair.penalty_field);
        if (penalties > 0 || (penalties == 0 && value_or_zero(**it, pair.time_field) >=
                                                    value_or_zero(**worst, pair.time_field))) {
          worst = it;
        }
      }
      riders.erase(worst);
    }
    for (const JumpingEntry* rider : riders) {
      for (const auto* field : {&pair.penalty_field, &pair.time_field}) {
        const JumpingValues& held = rider->result_values();
        // A field that no counted rider has stays out of the values instead of appearing as zero.
        if (const auto it = held.find(*field); it != held.end()) {
          values[*field] += it->second;
        }
      }
    }
  }
  return values;
}

JumpingEntry jumping_team_entry(const JumpingTable& table, const JumpingTeam& team,
                                bool team_count_all) {
  JumpingEntry entry;
  entry.id = team.id;
  entry.name = team.name;
  const JumpingEntry* first_reason = nullptr;
  std::size_t reasons = 0;
  bool any_values = false;
  for (const auto& member : team.members) {
    any_values = any_values || !member.result_values().empty();
    if (!member.has_reason()) continue;
    ++reasons;
    // The lowest reason_order wins, then the lowest reason_kind; on a full tie the earlier member
    // stays.
    if (!first_reason || member.reason_order < first_reason->reason_order ||
        (member.reason_order == first_reason->reason_order &&
         member.reason_kind < first_reason->reason_kind)) {
      first_reason = &member;
    }
  }
  // A team that may strike a result can carry one member with a reason; a second one costs the
  // team its values.
  const std::size_t reasons_allowed = counts_all(team, team_count_all) ? 0 : 1;
  // A team with neither values nor a reason comes out with only its id and name.
  if (any_values && reasons <= reasons_allowed) {
    entry.values = jumping_team_values(table, team, team_count_all);
  } else if (first_reason) {
    entry.reason_order = first_reason->reason_order;
    entry.reason_kind = first_reason->reason_kind;
  }
  return entry;
}

std::vector<JumpingResultRow> jumping_team_results(const JumpingTable& table,
                                                   const std::vector<JumpingTeam>& teams,
                                                   bool team_count_all) {
  std::vector<JumpingEntry> entries;
  entries.reserve(teams.size());
  for (const auto& team : teams) entries.push_back(jumping_team_entry(table, team, team_count_all));
  return jumping_results(table, entries, JumpingOptions{});
}

}  // namespace corvano::scoring
