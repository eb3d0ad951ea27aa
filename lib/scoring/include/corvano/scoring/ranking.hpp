#pragma once
// The ranking rules every discipline shares: places that equal results share
// (1, 2, 2, 4), the order of competitors who share a place, the comparisons
// of the ranking keys, and the merge of ranks set by hand into a computed
// ranking.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/collate.hpp"
#include "corvano/base/decimal.hpp"

namespace corvano::scoring {

using base::Decimal;

// A place number, from 1 up. Having no place is `std::nullopt`.
using Place = std::uint32_t;
using OptionalPlace = std::optional<Place>;

// One competitor of a ranking: its id (entry id or team id) and its place.
struct RankedId {
  std::string id;
  OptionalPlace place;

  friend bool operator==(const RankedId&, const RankedId&) = default;
};

// Ranks set by hand: competitor id to place.
using HandRanks = std::map<std::string, Place>;

// One tie-break of a ranking row: what it measures and its key (smaller ranks
// first).
struct TieBreak {
  std::string label;
  Decimal key;
};

// The key of a tie-break whose value is missing: the largest decimal, so that
// it ranks after every real value.
inline Decimal missing_tie_break_key() {
  return Decimal::max();
}

// The keys of a tie-break list, in list order.
std::vector<Decimal> tie_break_keys(const std::vector<TieBreak>& tie_breaks);

// --- Comparisons of ranking keys --------------------------------------------

// By value (1.5 equals 1.50); an absent value below every present one.
std::strong_ordering compare_optional(const std::optional<Decimal>& a,
                                      const std::optional<Decimal>& b);

// Element by element from the first; when one list is a prefix of the other
// the shorter is less.
std::strong_ordering compare_decimal_lists(const std::vector<Decimal>& a,
                                           const std::vector<Decimal>& b);

// Names as people read them (`collate_compare`): the order of competitors who
// share a place.
inline bool compare_names_collated(std::string_view a, std::string_view b) {
  return base::collate_compare(a, b) < 0;
}

// Names by their UTF-8 bytes, a prefix first: the order of competitors listed
// without a place.
inline bool compare_names_plain(std::string_view a, std::string_view b) {
  return base::byte_compare(a, b) < 0;
}

// --- Shared places -----------------------------------------------------------

// The places of a list already in ranking order: the first entry gets 1;
// every later entry gets the place of the entry just before it when `equal`
// (called with the previous and the current entry) finds them equal, else its
// own position counted from 1. Only neighbours are compared.
template <typename Range, typename Equal>
std::vector<Place> assign_shared_ranks(const Range& sorted, Equal&& equal) {
  std::vector<Place> places;
  places.reserve(static_cast<std::size_t>(std::size(sorted)));
  auto previous = std::begin(sorted);
  Place position = 0;
  for (auto it = std::begin(sorted); it != std::end(sorted); ++it) {
    ++position;
    if (position > 1 && equal(*previous, *it)) {
      places.push_back(places.back());
    } else {
      places.push_back(position);
    }
    previous = it;
  }
  return places;
}

// Re-orders each run of neighbours with the same place by the collation of
// their names, stably; runs of one entry and the places are left alone.
// `place_of` and `name_of` read an element's place and name.
template <typename Iterator, typename PlaceOf, typename NameOf>
void sort_ties_by_name(Iterator first, Iterator last, PlaceOf&& place_of, NameOf&& name_of) {
  while (first != last) {
    Iterator run_end = std::next(first);
    while (run_end != last && place_of(*run_end) == place_of(*first)) ++run_end;
    if (std::distance(first, run_end) > 1) {
      std::stable_sort(first, run_end, [&](const auto& a, const auto& b) {
        return compare_names_collated(name_of(a), name_of(b));
      });
    }
    first = run_end;
  }
}

// --- Ranks set by hand ---------------------------------------------------------

// Merges the ranks set by hand into a computed ranking (competitors in
// ranking order with their computed places). Hand ranks of competitors who
// are not in the list are ignored; when none remain the list comes back
// unchanged. Otherwise the hand-ranked competitors keep their set place and
// reserve its number (the next free one when two set the same place); each
// run of computed competitors sharing a place moves to the first number not
// reserved from the running counter on. The result is ordered by place
// (placed first), a hand-set place before a computed one, then input order.
std::vector<RankedId> apply_hand_ranks(const std::vector<RankedId>& computed,
                                       const HandRanks& hand_ranks);

// A competitor of a computed ranking by its id, held elsewhere.
struct RankedIdRef {
  std::string_view id;
  OptionalPlace place;
};

// A competitor of a merged ranking: its position in the computed ranking (a
// hand-ranked competitor's first one), its place, and whether the place was
// set by hand.
struct MergedPlace {
  std::size_t position = 0;
  OptionalPlace place;
  bool by_hand = false;
};

// `apply_hand_ranks` by positions in the computed ranking; empty when no
// hand rank is of a competitor in the list (the computed ranking stands).
std::vector<MergedPlace> merge_hand_ranks(const std::vector<RankedIdRef>& computed,
                                          const HandRanks& hand_ranks);

}  // namespace corvano::scoring
