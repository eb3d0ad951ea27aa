// Applying officials' assignments and combined rankings.

#include <utility>

#include "state_apply.hpp"

namespace corvano::show::detail {

Refusal apply_change(ShowState& state, const Operation&, AssignmentSet& change) {
  state.assignments.insert_or_assign(change.assignment.id, std::move(change.assignment));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, AssignmentRemoved& change) {
  auto held = state.assignments.find(change.assignment);
  if (held == state.assignments.end()) return std::nullopt;
  if (held->second.class_id) {
    if (Refusal refusal = refuse_if_final(state, *held->second.class_id)) return refusal;
  }
  state.assignments.erase(held);
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, CombinedSet& change) {
  state.combined.insert_or_assign(change.ranking.id, std::move(change.ranking));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, CombinedRemoved& change) {
  state.combined.erase(change.id);
  return std::nullopt;
}

}  // namespace corvano::show::detail
