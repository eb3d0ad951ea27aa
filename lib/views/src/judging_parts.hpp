#pragma once
// Pieces the judging views share: the class by id, the class's ranking when
// it can be ranked, a competitor's row in it, the judges as views and the
// starter lines of the class's start list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/ranking.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/small_views.hpp"
#include "corvano/views/start_list_view.hpp"

namespace corvano::views::detail {

// Throws "unknown class {}" with the id.
const show::Class& judged_class(const show::ShowState& state, std::string_view class_id);

// The row of a competitor among ranked rows: an entry by its id's decimal
// text, a team by its id.
const show::RankedRow* find_ranked_row(const std::vector<show::RankedRow>& rows, bool team,
                                       std::string_view id);

// The class's ranking, or the ranking's error text.
struct ClassRanking {
  std::optional<show::RankedClass> ranked;
  std::optional<std::string> error;

  // The row of an entry.
  const show::RankedRow* entry_row(std::uint64_t entry) const;
};
ClassRanking rank_for_view(const show::ShowState& state, const std::string& class_id);

// The class's judges in judge-place order.
std::vector<JudgeView> class_judge_views(const show::ShowState& state, const std::string& class_id);

// The rider lines of the class's start list as the page has it, in order.
// Throws the start list's own failure.
std::vector<StartLineStarter> class_starters(const show::ShowState& state,
                                             const std::string& class_id);

}  // namespace corvano::views::detail
