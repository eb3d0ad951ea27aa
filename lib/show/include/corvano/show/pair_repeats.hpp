#pragma once
// A pair starts once in a class: one rider with one horse (a guest horse
// known by its name) is entered at most once in a published class. An entry
// counts while its status is Entered and it names a horse; an entry that
// does not start does not count, so the pair may be entered again beside it.
//
// This is the late entry's repeat test, and every road that brings a pair
// into a class or changes an entry's pair asks it here, before anything is
// stored: a late entry, placing an entry, moving it to another class, a
// horse or rider change, an entry that starts again, an undo or a redo.
//
//   refuse_repeated_pairs(state, changes);  // "this rider is entered ..."
//
// What the office cannot refuse, two offices' work merged or a federation
// delivery, the state keeps as it was stored and records as a conflict
// naming the pair and the class (`ConflictKind::PairTwice`), so that the
// secretary takes one out; a pair never starts twice without a word.

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/show/start_numbers.hpp"

namespace corvano::show {

struct Entry;
struct ShowState;

// Where an entry starts as a pair: its published class and its rider and
// horse.
struct PairStart {
  std::uint64_t published = 0;
  StartNumberPair pair;
  auto operator<=>(const PairStart&) const = default;
};

// The entry's start as a pair; none when it does not count (it does not
// start, or it names no horse).
std::optional<PairStart> pair_start(const Entry& entry);

// The entries that start as the pair in its published class, ascending.
std::vector<std::uint64_t> pair_entries(const ShowState& state, const PairStart& start);

// The repeat test: the first entry (ascending) but `entry` that starts as
// the pair in its published class; none when there is none.
std::optional<std::uint64_t> repeated_pair_entry(const ShowState& state, const PairStart& start,
                                                 std::uint64_t entry);

// Whether no two of the entries start as one pair in one class, as the show
// stands: a pair entered twice is settled once all but one of its entries
// are removed, do not start, or name another rider or horse.
bool pair_starts_once(const ShowState& state, const std::vector<std::uint64_t>& entries);

// Fails with "this rider is entered with this horse in class {} already",
// the published class's number filled in, when `entry` starting as `start`
// would repeat a pair of the class.
void refuse_repeated_pair(const ShowState& state, const PairStart& start, std::uint64_t entry);

// The same for a list of changes as the state would take them in order: an
// entry added, or edited so that it starts as another pair, in another
// class or again, must not meet another entry of its pair and class, in the
// show or among the changes. Entries whose start the changes leave as it
// was are not judged, so an edit of one of two entries already twice (a
// conflict) passes.
void refuse_repeated_pairs(const ShowState& state, const std::vector<Change>& changes);

}  // namespace corvano::show
