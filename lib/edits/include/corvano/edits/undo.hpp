#pragma once
// The undo capture: the changes that put back every record a list of changes
// is about to touch. The editing road calls it with the state before the edit
// and keeps its answer as the command's undo step; undo and redo call it on
// the step they replay to get the step that goes the other way.
//
//   std::vector<show::Change> undo = edits::capture_undo_changes(state, changes);
//   // ... store `changes`; storing `undo` afterwards brings the records back.
//
// It only reads: the state and the list stay as they are, and it cannot fail.
// The restorers leave their seen parts empty (the road fills them from the
// state after the edit).

#include <cstdint>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::edits {

std::vector<show::Change> capture_undo_changes(const show::ShowState& state,
                                               const std::vector<show::Change>& changes);

// What is taken with an entry that leaves the show or her class: one
// `ResultRemoved` per result kept for her, in (class, entry) order, then one
// `SheetSet` without a sheet per judge's sheet of hers, in (class, entry,
// judge) order. The removal of an entry, her move to another class and every
// undo or redo step that removes her take these.
std::vector<show::Change> removals_with_entry(const show::ShowState& state, std::uint64_t entry);

// For every entry that `changes` remove (`EntryRemoved`) and that holds
// results or judges' sheets (`removals_with_entry`): puts the removals the
// list does not make already at its front, so that nothing stays behind for
// an entry that is gone. Answers those entries, in the order of their
// removals, whether the list removed what they hold already or not (a step
// that was asked about, taken back and redone is asked about again); an
// empty answer leaves the list as it was. Reads the state before the list
// applies.
std::vector<std::uint64_t> take_with_removed_entries(const show::ShowState& state,
                                                     std::vector<show::Change>& changes);

}  // namespace corvano::edits
