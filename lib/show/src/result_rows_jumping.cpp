// The rows of jumping classes (riders, teams of riders, team results) and of
// cross phases.

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "corvano/base/failure.hpp"
#include "corvano/scoring/jumping.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "result_rows.hpp"

namespace corvano::show::rows {

namespace {

// Shown where a class is ridden against an ideal time that is not set.
constexpr std::string_view kIdealTimeMissing =
    "temps id\xC3\xA9"
    "al \xC3\xA0 saisir (D\xC3\xA9tails\xE2\x80\xA6) \xC2\xB7 Idealzeit eingeben "
    "(Details\xE2\x80\xA6)";

std::string team_name(const ShowState& state, const std::string& team) {
  const auto found = state.teams.find(team);
  return found == state.teams.end() ? team : found->second.name;
}

// The reason's order and kind for a result that has one.
void set_reason(const ShowState& state, const std::optional<std::uint32_t>& out,
                scoring::JumpingEntry& row) {
  if (!out) return;
  row.reason_order = *out;
  const auto reason = state.reasons.find(*out);
  const ReasonKind kind = reason == state.reasons.end()
                              ? ReasonKind::Other
                              : withdrawal_reason_kind(reason->second.name);
  row.reason_kind = static_cast<std::uint8_t>(kind);
}

std::string read_horse_name(const void* state, const void* entry) {
  return horse_name(*static_cast<const ShowState*>(state), *static_cast<const Entry*>(entry))
      .value_or("");
}

// One jumping row per class entry, with the entry's team beside it.
struct JumpingRow {
  std::optional<std::string> team;
  scoring::JumpingEntry entry;
};

// A new row from its members' initialisers alone, where `emplace_back()`
// would zero the whole row first: `emplace_back` constructs the row from
// the value this conversion returns.
struct NewJumpingEntry {
  operator scoring::JumpingEntry() const {  // NOLINT(google-explicit-constructor)
    scoring::JumpingEntry row;
    return row;
  }
};

// Fills a new row in place.
void fill_jumping_entry(const ShowState& state, const Class& cls, const ClassEntry& entry,
                        scoring::JumpingEntry& row) {
  // The id's digits are written into the row's own text, which holds them
  // in place: no text of their own made and moved in.
  char digits[std::numeric_limits<std::uint64_t>::digits10 + 1];
  row.id.assign(digits, std::to_chars(std::begin(digits), std::end(digits), entry.entry->id).ptr);
  // The horse's name is read only if the ranking orders by it.
  row.read_name = {read_horse_name, &state, entry.entry};
  set_reason(state, entry.result->out, row);
  // The result's values are read where the state holds them; only a time
  // penalty to add makes a copy.
  const auto& values = entry.result->values;
  const auto& max_time = cls.options.max_time;
  const bool penalties = cls.options.max_time_penalties;
  if (scoring::jumping_initial_time_penalty(values, max_time, penalties)) {
    row.values = scoring::jumping_initial_round_values(values, max_time, penalties);
  } else {
    row.held_values = &values;
    row.held_block = entry.result->values_block();
  }
}

std::vector<JumpingRow> build_jumping_rows(const ShowState& state, const Class& cls,
                                           const std::vector<ClassEntry>& entries) {
  std::vector<JumpingRow> rows;
  rows.reserve(entries.size());
  for (const ClassEntry& entry : entries) {
    JumpingRow& row = rows.emplace_back();
    row.team = entry.entry->team;
    fill_jumping_entry(state, cls, entry, row.entry);
  }
  return rows;
}

scoring::JumpingTable class_table(const ShowState& state, const Class& cls) {
  const auto table = cls.scoring_table ? state.scoring_tables.find(*cls.scoring_table)
                                       : state.scoring_tables.end();
  if (table == state.scoring_tables.end()) base::fail("no scoring table");
  const ScoringTableDef& def = table->second;
  auto parsed = scoring::parse_field_definition(def.id, def.code, def.name, def.definition);
  if (const auto* error = std::get_if<scoring::TableDefinitionError>(&parsed)) {
    base::fail("scoring table {}: {}", def.code, error->debug_text());
  }
  return std::get<scoring::JumpingTable>(std::move(parsed));
}

// One group per team result of the class, with the team's result as its
// only row.
std::vector<scoring::JumpingTeam> team_result_groups(const ShowState& state, const Class& cls) {
  std::vector<scoring::JumpingTeam> teams;
  for (auto it = state.team_results.lower_bound(TeamResultKey{cls.id, ""});
       it != state.team_results.end() && it->first.first == cls.id; ++it) {
    const std::string& team = it->first.second;
    scoring::JumpingTeam group{team, team_name(state, team), {}};
    scoring::JumpingEntry row;
    row.id = "team:" + team;
    row.name = group.name;
    set_reason(state, it->second.out, row);
    row.held_values = &it->second.values;
    row.held_block = it->second.values_block();
    group.members.push_back(std::move(row));
    teams.push_back(std::move(group));
  }
  return teams;
}

}  // namespace

RankingInput collect_jumping_rows(const ShowState& state, const Class& cls,
                                  const std::vector<ClassEntry>& entries, bool team_members) {
  scoring::JumpingTable table = class_table(state, cls);
  if (!cls.options.ideal_time &&
      std::ranges::any_of(table.blocks, &scoring::JumpingBlock::idealzeit)) {
    base::fail(kIdealTimeMissing);
  }
  if (!cls.options.team_only && !team_members) {
    // Single riders: each entry's row is built where the ranking reads it.
    RankingInput::Jumping input{std::move(table), {}};
    input.rows.reserve(entries.size());
    for (const ClassEntry& entry : entries) {
      fill_jumping_entry(state, cls, entry, input.rows.emplace_back(NewJumpingEntry{}));
    }
    return RankingInput{std::move(input)};
  }
  std::vector<JumpingRow> rows = build_jumping_rows(state, cls, entries);
  if (cls.options.team_only) {
    return RankingInput{RankingInput::JumpingTeams{
        std::move(table), team_result_groups(state, cls), {}, cls.options.team_count_all}};
  }
  // The members of the teams, grouped by team.
  RankingInput::JumpingTeams input{std::move(table), {}, {}, cls.options.team_count_all};
  for (JumpingRow& row : rows) {
    if (!row.team) continue;
    auto group = std::ranges::find(input.teams, *row.team, &scoring::JumpingTeam::id);
    if (group == input.teams.end()) {
      group = input.teams.insert(input.teams.end(),
                                 scoring::JumpingTeam{*row.team, team_name(state, *row.team), {}});
    }
    input.member_teams.insert_or_assign(row.entry.id, *row.team);
    group->members.push_back(std::move(row.entry));
  }
  return RankingInput{std::move(input)};
}

RankingInput collect_cross_rows(const ShowState& state, const Class& cls,
                                const std::vector<ClassEntry>& entries) {
  if (!cls.options.ideal_time) base::fail(kIdealTimeMissing);
  RankingInput::Cross input{{}, *cls.options.ideal_time, cls.options.ideal_time_penalties};
  for (const ClassEntry& entry : entries) {
    const auto& values = entry.result->values;
    scoring::CrossRow row;
    row.id = std::to_string(entry.entry->id);
    row.name = horse_name(state, *entry.entry).value_or("");
    if (const auto faults = values.find("strafpunkte_initial_1"); faults != values.end()) {
      row.faults = faults->second;
    }
    if (const auto time = values.find("zeit_initial_1"); time != values.end()) {
      row.time = time->second;
    }
    row.out =
        entry.result->out.has_value() || entry_is_out_by_values(state, cls, *entry.entry, values);
    input.rows.push_back(std::move(row));
  }
  return RankingInput{std::move(input)};
}

}  // namespace corvano::show::rows
