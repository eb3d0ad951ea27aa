#pragma once
// The draw of a start order and the grouping rule every built start order
// goes through.
//
// - `Xorshift` is the one random source of the draws: a 64-bit xorshift
//   (13, 7, 17) started from the seed with its lowest bit set, so seeds that
//   differ only there draw alike. `shuffle` is Fisher–Yates from the end.
// - `draw_start_order` draws a class: a team class by whole teams (riders
//   without a team after them, unshuffled), any other class by entries, which
//   then go through `group_start_order`.
// - `group_start_order` groups entries by level and pony size category and
//   spreads the horses of a rider through each group (`spread_rider_entries`).
//
// All of them read the state only and cannot fail; the same inputs always
// give the same order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::edits {

// The 64-bit xorshift generator of the draws.
class Xorshift {
 public:
  explicit Xorshift(std::uint64_t seed) : state_(seed | 1) {}
  // One step; its value is the new state.
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // An index below `bound` (bound > 0).
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

 private:
  std::uint64_t state_;
};

// Fisher–Yates from the end: for l = n down to 2, swaps position l − 1 with
// an index drawn below l. Lists of 0 or 1 items leave the generator alone.
template <typename T>
void shuffle(std::vector<T>& items, Xorshift& random) {
  for (std::size_t l = items.size(); l >= 2; --l) {
    const std::size_t j = random.below(l);
    std::swap(items[l - 1], items[j]);
  }
}

// A drawn class: its teams in drawn order (empty for a class that is not a
// team class) and its new starts in start order, none numbered.
struct DrawnOrder {
  std::vector<std::string> teams;
  std::vector<show::Start> starts;
};

// A class is drawn by teams when its published class is in the show and has a
// team size.
bool is_team_draw(const show::ShowState& state, const show::Class& cls);

// Draws the entries (in their present order) of the class with the seed.
DrawnOrder draw_start_order(const show::ShowState& state, const show::Class& cls,
                            std::vector<std::uint64_t> entries, std::uint64_t seed);

// The team ids of the draw's teams-to-entries map, in ascending byte order,
// without the key of the entries that have no team.
std::vector<std::string> collect_draw_groups(
    const std::vector<std::pair<std::optional<std::string>, std::vector<std::uint64_t>>>& groups);

// The entry's pony size category: the "pony_groessenkategorie" text of its
// first horse record, trimmed and upper-cased; none when blank or absent.
std::optional<std::string> pony_category(const show::Entry& entry);

// The entries (present order) grouped by level (when the published class has
// several) and by pony size category (when more than half of them have one),
// each group spread by rider; the groups one after another.
std::vector<std::uint64_t> group_start_order(const show::ShowState& state, std::uint64_t published,
                                             const std::vector<std::uint64_t>& entries);

// One entry of a group with its rider (none for an entry the show lacks).
struct SpreadItem {
  std::uint64_t entry = 0;
  std::optional<std::uint64_t> rider;
};

// The entries of one group with each rider's horses spread evenly from the
// first to the last place and the riders of one horse filling the gaps.
std::vector<std::uint64_t> spread_rider_entries(const std::vector<SpreadItem>& items);

// The same rule under the name the grouping steps use.
inline std::vector<std::uint64_t> spread_rider_horses(const std::vector<SpreadItem>& items) {
  return spread_rider_entries(items);
}

}  // namespace corvano::edits
