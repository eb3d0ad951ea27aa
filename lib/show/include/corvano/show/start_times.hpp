#pragma once
// Where a run of starts laid out with start times ends: the time the next
// start would take. Sections made one after the other start there.

#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::show {

// The time the next start would take after `starts` (in their order) under a
// start-times layout: the slot after the last one they take, past the breaks.
// With no start taking a slot it is the layout's first time. Starts of entries
// the show does not hold take no slot.
TimeOfDay following_start_time(const StartListLayoutStartTimes& layout,
                               const std::vector<Start>& starts, const ShowState& state);

}  // namespace corvano::show
