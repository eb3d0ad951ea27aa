/*
 * Reads the show state without changing it and gathers what several judging views need about one
 * class: reasons, ranking, judges and starters. The lookups fail in different ways: an unknown
 * class throws, a missing row gives a null pointer, and a failed ranking becomes text. References
 * and row pointers lead into the state or the ranked rows they were found in, so they must not
 * outlive them.
 */
#include "judging_parts.hpp"

#include <algorithm>
#include <set>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/views/judging_views.hpp"

namespace corvano::views {

using show::ShowState;

std::vector<ReasonView> class_reason_views(const ShowState& state, const show::Class& cls) {
  const std::string discipline = show::class_reasons_discipline(state, cls);
  // A reason of another discipline that a result of the class already holds
  // stays listed, so that the status it shows can still be read and kept.
  std::set<std::uint32_t> held;
  for (const auto& [entry, record] : show::class_results(state, cls.id)) {
    if (record->out) held.insert(*record->out);
  }
  // The empty team id sorts before all others, so the search lands on the class's first team
  // result; the loop stops at the first key of another class.
  for (auto it = state.team_results.lower_bound(show::TeamResultKey{cls.id, std::string()});
       it != state.team_results.end() && it->first.first == cls.id; ++it) {
    if (it->second.out) held.insert(*it->second.out);
  }
  std::vector<ReasonView> own;
  std::vector<ReasonView> all;
  for (const auto& [code, reason] : state.reasons) {
    all.push_back(ReasonView{code, reason.name});
    if (reason.discipline == discipline || held.contains(code)) own.push_back(all.back());
  }
  // Held reasons don't count here: with one held reason but none of the discipline, the full list
  // is returned, not a list of one.
  const bool any_of_discipline = std::ranges::any_of(
      state.reasons, [&](const auto& reason) { return reason.second.discipline == discipline; });
  return any_of_discipline ? own : all;
}

namespace detail {

const show::Class& judged_class(const ShowState& state, std::string_view class_id) {
  const auto found = state.classes.find(std::string(class_id));
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  return found->second;
}

const show::RankedRow* find_ranked_row(const std::vector<show::RankedRow>& rows, bool team,
                                       std::string_view id) {
  const auto found = std::ranges::find_if(
      rows, [&](const show::RankedRow& row) { return row.team == team && row.id == id; });
  return found == rows.end() ? nullptr : &*found;
}

const show::RankedRow* ClassRanking::entry_row(std::uint64_t entry) const {
  // Entry 12 is looked up as "12" with the team flag false, so a team whose id is also "12" is not
  // taken for it.
  return ranked ? find_ranked_row(ranked->rows, false, std::to_string(entry)) : nullptr;
}

ClassRanking rank_for_view(const ShowState& state, const std::string& class_id) {
  ClassRanking ranking;
  try {
    // Either the ranking or the error is set, not both. Exceptions other than base::Failure pass
    // through to the caller.
    ranking.ranked = show::rank_class_results(state, class_id);
  } catch (const base::Failure& failure) {
    ranking.error = failure.message();
  }
  return ranking;
}

std::vector<JudgeView> class_judge_views(const ShowState& state, const std::string& class_id) {
  std::vector<JudgeView> judges;
  for (const show::Assignment* assignment : show::class_judge_positions(state, class_id)) {
    judges.push_back(judge_view(*assignment, state));
  }
  return judges;
}

std::vector<StartLineStarter> class_starters(const ShowState& state, const std::string& class_id) {
  std::vector<StartLineStarter> starters;
  // The view is a temporary that lives until the loop ends, so starters can be moved out of it
  // instead of copied.
  for (StartLine& line : build_start_list_view(state, class_id, false).lines) {
    if (auto* starter = std::get_if<StartLineStarter>(&line.value)) {
      starters.push_back(std::move(*starter));
    }
  }
  return starters;
}

}  // namespace detail

}  // namespace corvano::views
