// Applying officials' assignments and combined rankings.

#include <utility>

#include "corvano/show/final_lines.hpp"
#include "state_apply.hpp"

namespace corvano::show::detail {

namespace {

// A final class's judges stay as it was finalised: the state records that
// the class was kept, naming the official, and refuses the change.
Refusal keep_final_judges(ShowState& state, const Operation& operation, const Class* cls,
                          const Assignment& assignment) {
  if (!cls) return std::nullopt;
  record_final_kept(state, operation, *cls, assignment);
  return kept_refusal(state, *cls);
}

}  // namespace

Refusal apply_change(ShowState& state, const Operation& operation, AssignmentSet& change) {
  if (Refusal refusal = keep_final_judges(state, operation, final_class_changed_by(state, change),
                                          change.assignment))
    return refusal;
  state.assignments.insert_or_assign(change.assignment.id, std::move(change.assignment));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation& operation, AssignmentRemoved& change) {
  auto held = state.assignments.find(change.assignment);
  if (held == state.assignments.end()) return std::nullopt;
  if (Refusal refusal = keep_final_judges(state, operation, final_class_changed_by(state, change),
                                          held->second))
    return refusal;
  // Any other assignment of a final class stays too, as its officials were.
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
