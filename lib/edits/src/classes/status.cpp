// Finalising and reopening classes. A finalisation names the start-list and
// result operations it took into account; reopening a phase of a final class
// reopens that class too, and always says why.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "classes/class_steps.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/edits/classes.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"

namespace corvano::edits {

namespace {

bool own_status_final(const show::ShowState& state, const std::string& class_id) {
  const auto found = state.classes.find(class_id);
  return found != state.classes.end() && found->second.status == show::ClassStatus::Final;
}

// The class, or a phase of it, has results (`show::class_has_results`) or
// marks still to complete (`show::class_has_marks`).
bool holds_results(const show::ShowState& state, const show::Class& cls) {
  const auto holds = [&](const std::string& id) {
    return show::class_has_results(state, id) || show::class_has_marks(state, id);
  };
  return holds(cls.id) || std::ranges::any_of(cls.phases, holds);
}

}  // namespace

Changes prepare_finalise(const show::ShowState& state, const std::string& class_id) {
  const show::Class& cls = detail::find_class(state, class_id);
  if (cls.status == show::ClassStatus::Final) return {};
  // Results that cannot be ranked (an overall while a phase with results does
  // not count) are not declared final: their ranking, print and send would be
  // refused, and so would the edit that mends them, until the class is
  // reopened. The refusal is the print's and the send's. Nor are results
  // whose lines are incomplete: a final result places only those who
  // completed it. A class without results closes as it is: there is nothing
  // to rank.
  if (holds_results(state, cls)) {
    if (auto refusal = show::class_final_refusal(state, cls)) {
      throw base::Failure(std::move(*refusal));
    }
  }
  Changes changes;
  changes.push_back(show::finalisation_change(state, class_id));
  return changes;
}

std::vector<std::string> classes_to_reopen(const show::ShowState& state,
                                           const std::string& class_id,
                                           const std::optional<std::string>& parent) {
  std::vector<std::string> ids;
  if (own_status_final(state, class_id)) ids.push_back(class_id);
  if (parent && own_status_final(state, *parent)) ids.push_back(*parent);
  return ids;
}

Changes reopen_changes(const std::vector<std::string>& class_ids, const std::string& reason) {
  Changes changes;
  for (const std::string& id : class_ids) changes.push_back(show::ClassReopened{id, reason});
  return changes;
}

Changes prepare_reopen(const show::ShowState& state, const std::string& class_id,
                       const std::string& reason) {
  const show::Class& cls = detail::find_class(state, class_id);
  std::optional<std::string> parent;
  if (cls.phase) parent = cls.phase->of;
  const std::vector<std::string> ids = classes_to_reopen(state, class_id, parent);
  if (ids.empty()) return {};
  if (reason.empty()) base::fail("say why the class is reopened");
  return reopen_changes(ids, reason);
}

}  // namespace corvano::edits
