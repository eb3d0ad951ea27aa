#pragma once
// A new federation delivery of an entry merged into the office's version, with
// the previous delivery as the common base.

#include <string>
#include <vector>

#include "corvano/show/model_entry.hpp"

namespace corvano::show {

struct DeliveredMerge {
  Entry entry;
  // One text per office edit that the delivery overrode, in the order of the
  // entry's groups (rider first, entered by last).
  std::vector<std::string> notices;
};

// What the federation changed (delivery against previous delivery) is taken
// from the delivery; what only the office changed stays. The raw record and
// the federation's change time always come from the delivery; id, published
// class, organiser place and comment always stay. Never fails.
DeliveredMerge apply_delivered(const Entry& current, const Entry& previous, const Entry& delivery);

// Both absent, or both present and numerically equal, for each of rider,
// horse and pair.
bool winning_points_eq(const WinningPoints& a, const WinningPoints& b);

}  // namespace corvano::show
