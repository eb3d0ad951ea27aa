#pragma once
// Selections that views and builders make from a show's replayed state
// before they build rows or changes. Pure, and none of them fails.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::edits {

// The persons of the state (ascending id) who ride an entry of the show and
// whose search text holds every word.
std::vector<const show::Person*> found_riders_filter(const show::ShowState& state,
                                                     const std::set<std::uint64_t>& riders,
                                                     const std::vector<std::string>& words);
// The riders of the show's entries, for `found_riders_filter`.
std::set<std::uint64_t> entry_riders(const show::ShowState& state);

// The starts of the final classes: start lists by class id, each in list
// order; lists of classes missing from the state or not final are skipped.
std::vector<const show::Start*> final_class_starts(const show::ShowState& state);

}  // namespace corvano::edits
