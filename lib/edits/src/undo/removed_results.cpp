// The results that go with an entry an undo or redo takes away.
//
// A step captured when an entry was added removes the entry when it is
// undone; another office may have typed the entry's result since. Removing
// the entry alone would leave that result behind for an entry the show no
// longer holds, so the step takes the results with it, as `remove_entry`
// does: the same result removals, first in the list.

#include <set>
#include <variant>

#include "corvano/edits/start_order_steps.hpp"
#include "corvano/edits/undo.hpp"

namespace corvano::edits {

using namespace corvano::show;

std::vector<std::uint64_t> take_results_with_removed_entries(const ShowState& state,
                                                             std::vector<Change>& changes) {
  std::set<ResultKey> removed;
  for (const Change& change : changes) {
    if (const auto* result = std::get_if<ResultRemoved>(&change)) {
      removed.insert(ResultKey{result->class_id, result->entry});
    }
  }
  std::vector<std::uint64_t> entries;
  std::vector<Change> front;
  for (const Change& change : changes) {
    const auto* gone = std::get_if<EntryRemoved>(&change);
    if (gone == nullptr || !state.entries.contains(gone->entry)) continue;
    bool taken = false;
    for (Change& removal : entry_result_removals(state, gone->entry)) {
      const auto& result = std::get<ResultRemoved>(removal);
      if (!removed.insert(ResultKey{result.class_id, result.entry}).second) continue;
      front.push_back(std::move(removal));
      taken = true;
    }
    if (taken) entries.push_back(gone->entry);
  }
  changes.insert(changes.begin(), std::make_move_iterator(front.begin()),
                 std::make_move_iterator(front.end()));
  return entries;
}

}  // namespace corvano::edits
