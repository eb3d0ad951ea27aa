// What goes with an entry that leaves the show, or leaves its class.
//
// An entry's results and her judges' sheets stand for her alone: kept after
// she is gone, they would stand for an entry the show no longer holds (or a
// class she no longer starts in), which no screen shows. So whatever takes
// an entry away takes them with it, from one list of removals: the removal
// of an entry, her move to another class, and every undo or redo step that
// removes her (a late entry taken back after another office typed her result
// or marked her sheet since, or a removal redone). The undo capture keeps
// what they remove, so the step back brings them back with her.

#include <set>
#include <tuple>
#include <variant>

#include "corvano/edits/undo.hpp"

namespace corvano::edits {

using namespace corvano::show;

std::vector<Change> removals_with_entry(const ShowState& state, std::uint64_t entry) {
  std::vector<Change> out;
  for (const auto& [key, result] : state.results) {
    if (key.second == entry) out.push_back(ResultRemoved{key.first, key.second});
  }
  for (const auto& [key, sheet] : state.sheets) {
    const auto& [class_id, held, judge] = key;
    if (held != entry) continue;
    out.push_back(SheetSet{class_id, SheetPlace{SheetPlace::Rider{entry, judge}}, std::nullopt});
  }
  return out;
}

namespace {

// What the list removes already: results, and sheets at a rider's place.
struct Removed {
  std::set<ResultKey> results;
  std::set<SheetKey> sheets;

  // Notes the removal; answers whether it is new.
  bool note(const Change& change) {
    if (const auto* result = std::get_if<ResultRemoved>(&change)) {
      return results.insert(ResultKey{result->class_id, result->entry}).second;
    }
    if (const auto* set = std::get_if<SheetSet>(&change); set != nullptr && !set->sheet) {
      if (const auto* rider = std::get_if<SheetPlace::Rider>(&set->place.value)) {
        return sheets.insert(SheetKey{set->class_id, rider->entry, rider->judge}).second;
      }
    }
    return true;
  }
};

}  // namespace

std::vector<std::uint64_t> take_with_removed_entries(const ShowState& state,
                                                     std::vector<Change>& changes) {
  Removed removed;
  for (const Change& change : changes) removed.note(change);
  std::vector<std::uint64_t> entries;
  std::vector<Change> front;
  for (const Change& change : changes) {
    const auto* gone = std::get_if<EntryRemoved>(&change);
    if (gone == nullptr || !state.entries.contains(gone->entry)) continue;
    std::vector<Change> taken = removals_with_entry(state, gone->entry);
    if (taken.empty()) continue;
    entries.push_back(gone->entry);
    for (Change& removal : taken) {
      if (removed.note(removal)) front.push_back(std::move(removal));
    }
  }
  changes.insert(changes.begin(), std::make_move_iterator(front.begin()),
                 std::make_move_iterator(front.end()));
  return entries;
}

}  // namespace corvano::edits
