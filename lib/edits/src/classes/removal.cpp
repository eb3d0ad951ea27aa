// Taking results and set-up classes away again: every result, sheet and hand
// rank of a class, or every class of a published class with its assignments,
// refused while another class or a combined ranking relies on a removed class
// or its start lists were sent to the federation.

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "classes/class_steps.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/edits/classes.hpp"
#include "corvano/edits/lookups.hpp"
#include "start_order/changes.hpp"

namespace corvano::edits {

namespace {

// Empty penalties, given as a value in the edits that blank a sheet.
show::SheetPenalties no_penalties() {
  return show::SheetPenalties{{}, {}, false};
}

// Sent lists count until a later withdrawal. Sent at 1000 and withdrawn at 2000 gives false; sent
// again at 3000 gives true. With equal times the withdrawal wins.
bool start_lists_sent(const show::ShowState& state, std::uint64_t published) {
  const auto sent = state.uploads.find(show::Upload{show::Upload::StartLists{published}});
  if (sent == state.uploads.end()) return false;
  const auto withdrawn =
      state.uploads.find(show::Upload{show::Upload::StartListsWithdrawn{published}});
  return withdrawn == state.uploads.end() || withdrawn->second.millis < sent->second.millis;
}

}  // namespace

// Only builds the changes; the state stays as it is. A class without results, sheets or ranks
// gives an empty list.
Changes prepare_delete_results(const show::ShowState& state, const std::string& class_id) {
  const show::Class& cls = editable_class(state, class_id);
  if (detail::holds_class(state.team_results, class_id)) {
    base::fail("class {} has team results: not yet in the app", cls.number);
  }
  Changes changes;
  // Relies on keys sorted by class id first: the class's results lie side by side, and the loop
  // ends at the first key of another class.
  for (auto it = detail::first_of_class(state.results, class_id);
       it != state.results.end() && it->first.first == class_id; ++it) {
    changes.push_back(show::ResultRemoved{class_id, it->first.second});
  }
  // Sheets are not removed but edited blank: each mark the sheet holds is named with an empty
  // value, and the penalties are replaced by empty ones.
  for (auto it = detail::first_of_class(state.sheets, class_id);
       it != state.sheets.end() && std::get<0>(it->first) == class_id; ++it) {
    show::SheetEdited edit;
    edit.class_id = class_id;
    edit.entry = std::get<1>(it->first);
    edit.judge = std::get<2>(it->first);
    for (const auto& [key, mark] : it->second.marks) edit.marks.emplace(key, std::nullopt);
    edit.penalties = no_penalties();
    // The typed empty optional is itself a value in the edit and clears the total; a bare nullopt
    // would leave the field unset. It is sent only when there is a total to clear.
    if (it->second.total) edit.total = std::optional<base::Decimal>{};
    changes.push_back(std::move(edit));
  }
  for (auto it = detail::first_of_class(state.team_sheets, class_id);
       it != state.team_sheets.end() && std::get<0>(it->first) == class_id; ++it) {
    show::TeamSheetEdited edit;
    edit.class_id = class_id;
    edit.team = std::get<1>(it->first);
    edit.judge = std::get<2>(it->first);
    for (const auto& [key, mark] : it->second.marks) edit.marks.emplace(key, std::nullopt);
    edit.penalties = no_penalties();
    changes.push_back(std::move(edit));
  }
  // Ranks are searched from end to end, and each one of this class is set to empty with the
  // reason.
  for (const auto& [key, rank] : state.ranks) {
    if (key.class_id != class_id) continue;
    changes.push_back(show::RankSet{class_id, key.competitor, std::nullopt, "results deleted"});
  }
  return changes;
}

Changes prepare_remove_start_lists(const show::ShowState& state, std::uint64_t published) {
  const auto found = state.published_classes.find(published);
  if (found == state.published_classes.end()) base::fail("unknown published class {}", published);
  // Phases carry the published id of their parent, so they are collected along with it.
  std::vector<std::string> ids;
  for (const auto& [id, cls] : state.classes) {
    if (cls.published == published) ids.push_back(id);
  }
  if (ids.empty()) base::fail("class {} is not set up", found->second.number);
  // Every class is checked before the first change is built. The check gets the full list of ids
  // because these classes refer to each other, a parent to its phases.
  for (const std::string& id : ids) {
    editable_class(state, id);
    detail::check_class_unreferenced(state, id, ids);
  }
  if (start_lists_sent(state, published)) {
    base::fail("the start lists of class {} were sent to Redaz Ozaruzevez: withdraw them first",
               found->second.number);
  }
  Changes changes;
  for (const std::string& id : ids) {
    // This can still refuse, for instance over team results; the failure then ends the whole
    // removal and no changes are returned.
    Changes deletions = prepare_delete_results(state, id);
    std::move(deletions.begin(), deletions.end(), std::back_inserter(changes));
    for (const auto& [assignment_id, assignment] : state.assignments) {
      if (assignment.class_id == id) changes.push_back(show::AssignmentRemoved{assignment.id});
    }
  }
  // The classes go last, after the changes that still name them: their results, sheets, ranks and
  // assignments.
  for (const std::string& id : ids) changes.push_back(show::ClassRemoved{id});
  return changes;
}

}  // namespace corvano::edits
