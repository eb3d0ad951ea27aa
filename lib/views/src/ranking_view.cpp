#include "corvano/views/ranking_view.hpp"

#include "corvano/base/failure.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/views/entry_rows.hpp"

namespace corvano::views {

using show::ShowState;

namespace {

// Per-judge values keyed by the letter of the judge's assignment (its id
// without one); of two with one letter the later assignment id stays.
std::map<std::string, base::Decimal> by_letter(const ShowState& state,
                                               const std::map<std::string, base::Decimal>& values) {
  std::map<std::string, base::Decimal> out;
  for (const auto& [assignment_id, value] : values) {
    const auto assignment = state.assignments.find(assignment_id);
    const bool lettered = assignment != state.assignments.end() && assignment->second.letter;
    out.insert_or_assign(lettered ? *assignment->second.letter : assignment_id, value);
  }
  return out;
}

bool is_team_kind(const show::RankingInput& input) {
  return std::holds_alternative<show::RankingInput::DressageTeams>(input.value) ||
         std::holds_alternative<show::RankingInput::JumpingTeams>(input.value) ||
         std::holds_alternative<show::RankingInput::ConesTeams>(input.value);
}

const show::Entry* entry_of_row(const ShowState& state, const show::RankedRow& row) {
  if (row.team) return nullptr;
  const auto id = show::entry_id_of_text(row.id);
  if (!id) return nullptr;
  const auto found = state.entries.find(*id);
  return found == state.entries.end() ? nullptr : &found->second;
}

// Each member's own penalties and time in a jumping team class, as the
// rider's round gives them: the team ranking shows them beside the team's
// rank, while the class ranking's member rows carry the rank alone.
using OwnResults =
    std::map<std::string, std::pair<std::optional<base::Decimal>, std::optional<base::Decimal>>>;
OwnResults jumping_members_own_results(const show::RankingInput& input) {
  OwnResults own;
  const auto* teams = std::get_if<show::RankingInput::JumpingTeams>(&input.value);
  if (teams == nullptr) return own;
  std::vector<scoring::JumpingEntry> riders;
  for (const scoring::JumpingTeam& team : teams->teams) {
    for (const scoring::JumpingEntry& member : team.members) {
      if (teams->member_teams.contains(member.id)) riders.push_back(member);
    }
  }
  for (scoring::JumpingResultRow& rider :
       scoring::jumping_rider_results(teams->table, riders, scoring::JumpingOptions{})) {
    own.insert_or_assign(std::move(rider.id), std::pair{rider.penalties, rider.time});
  }
  return own;
}

}  // namespace

std::optional<std::string> reason_name(const ShowState& state, std::optional<std::uint32_t> code) {
  if (!code) return std::nullopt;
  const auto reason = state.reasons.find(*code);
  if (reason == state.reasons.end() || reason->second.name.empty()) return std::nullopt;
  return reason->second.name;
}

RankingLine ranking_line(const show::RankedRow& row, const ShowState& state,
                         const std::string& class_id, bool ranks_hidden) {
  RankingLine line;
  line.id = row.id;
  line.team = row.team;
  if (row.team) {
    const auto team = state.teams.find(row.id);
    line.rider = team == state.teams.end() ? row.id : team->second.name;
    const auto result = state.team_results.find(show::TeamResultKey{class_id, row.id});
    if (result != state.team_results.end()) line.out = reason_name(state, result->second.out);
  } else if (const show::Entry* entry = entry_of_row(state, row)) {
    RiderDisplay rider = rider_display(state, *entry);
    line.rider = std::move(rider.name);
    line.club = std::move(rider.club);
    line.horse = horse_name(state, *entry);
    line.out = reason_name(state, show::entry_is_done_in_class(state, class_id, entry->id));
  } else {
    line.rider = row.id;
  }
  const bool hidden = ranks_hidden && !row.team;
  if (!hidden) {
    line.rank = row.rank;
    line.placed = row.placed;
  }
  line.manual = row.manual;
  line.draw = row.draw;
  line.faults = row.faults;
  line.time = row.time;
  line.percentage = row.percentage;
  line.judges = by_letter(state, row.judges);
  line.judge_percentages = by_letter(state, row.judge_percentages);
  line.part_a = row.part_a;
  line.part_b = row.part_b;
  line.rank_points = row.rank_points;
  return line;
}

std::vector<std::string> collect_judge_order(const std::vector<const show::Assignment*>& judges) {
  std::vector<std::string> order;
  for (const show::Assignment* judge : judges) {
    if (judge->letter) order.push_back(*judge->letter);
  }
  return order;
}

RankingView build_ranking_view(const ShowState& state, std::string_view class_id) {
  const std::string id(class_id);
  const auto found = state.classes.find(id);
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::RankedClass ranked = show::rank_class_results(state, id);

  RankingView view;
  view.class_row = build_class_row(state, found->second);
  view.placed_count = ranked.placed_count;
  const bool teams = std::ranges::any_of(ranked.rows, &show::RankedRow::team);
  const show::RankingInput input = show::class_result_rows(state, id);
  const bool ranks_hidden = is_team_kind(input);
  if (!teams) {
    for (const show::RankedRow& row : ranked.rows) {
      view.lines.push_back(ranking_line(row, state, id, ranks_hidden));
    }
  } else {
    // A dressage team's member lines follow the team's own member order;
    // the other team kinds rank their members as rows that name the team.
    const auto* dressage_teams = std::get_if<show::RankingInput::DressageTeams>(&input.value);
    const OwnResults own = jumping_members_own_results(input);
    for (const show::RankedRow& team : ranked.rows) {
      if (!team.team) continue;
      view.lines.push_back(ranking_line(team, state, id, ranks_hidden));
      if (dressage_teams != nullptr) {
        const auto members =
            std::ranges::find(dressage_teams->teams, team.id, &show::RankingTeam::id);
        const show::RankingTeam* known =
            members == dressage_teams->teams.end() ? nullptr : &*members;
        for (const show::TeamMemberEntry& member :
             show::team_member_entries(known, state.entries)) {
          const auto row = std::ranges::find_if(ranked.rows, [&](const show::RankedRow& r) {
            return !r.team && r.id == member.member;
          });
          if (row != ranked.rows.end())
            view.lines.push_back(ranking_line(*row, state, id, ranks_hidden));
        }
        continue;
      }
      for (const show::RankedRow& row : ranked.rows) {
        const show::Entry* entry = entry_of_row(state, row);
        if (entry == nullptr || entry->team != team.id) continue;
        RankingLine line = ranking_line(row, state, id, ranks_hidden);
        if (const auto found = own.find(row.id); found != own.end()) {
          line.faults = found->second.first;
          line.time = found->second.second;
        }
        view.lines.push_back(std::move(line));
      }
    }
  }
  view.judge_order = collect_judge_order(show::class_judge_positions(state, id));
  return view;
}

}  // namespace corvano::views
