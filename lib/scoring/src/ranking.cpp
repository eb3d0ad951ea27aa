#include "corvano/scoring/ranking.hpp"

#include <algorithm>
#include <set>

namespace corvano::scoring {

std::vector<Decimal> tie_break_keys(const std::vector<TieBreak>& tie_breaks) {
  std::vector<Decimal> keys;
  keys.reserve(tie_breaks.size());
  for (const auto& tie_break : tie_breaks) keys.push_back(tie_break.key);
  return keys;
}

std::strong_ordering compare_optional(const std::optional<Decimal>& a,
                                      const std::optional<Decimal>& b) {
  if (a.has_value() != b.has_value()) {
    return a.has_value() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  if (!a.has_value()) return std::strong_ordering::equal;
  return *a <=> *b;
}

std::strong_ordering compare_decimal_lists(const std::vector<Decimal>& a,
                                           const std::vector<Decimal>& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (const auto order = a[i] <=> b[i]; order != 0) return order;
  }
  return a.size() <=> b.size();
}

std::vector<MergedPlace> merge_hand_ranks(const std::vector<RankedIdRef>& computed,
                                          const HandRanks& hand_ranks) {
  // Which competitors have a hand rank, and each hand rank of a competitor
  // in the list with its first position, in id order.
  struct Kept {
    const std::string* id;
    Place place;
    std::size_t position;
  };
  std::vector<Kept> kept;
  std::vector<bool> by_hand(computed.size(), false);
  // A few hand ranks (as a class nearly always has) are each looked for
  // along the competitors, whose ids mostly differ from them at the first
  // byte; many are looked up in their map by each competitor.
  constexpr std::size_t kFewHandRanks = 8;
  if (!hand_ranks.empty() && hand_ranks.size() <= kFewHandRanks) {
    for (const auto& [id, place] : hand_ranks) {
      bool first = true;
      for (std::size_t i = 0; i < computed.size(); ++i) {
        if (computed[i].id != id) continue;
        by_hand[i] = true;
        if (first) kept.push_back({&id, place, i});
        first = false;
      }
    }
    // In id order, the map's, as the sort below needs them.
  } else if (!hand_ranks.empty()) {
    for (std::size_t i = 0; i < computed.size(); ++i) {
      const auto found = hand_ranks.find(std::string(computed[i].id));
      if (found == hand_ranks.end()) continue;
      by_hand[i] = true;
      kept.push_back({&found->first, found->second, i});
    }
  }
  if (kept.empty()) return {};
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Kept& a, const Kept& b) { return *a.id < *b.id; });
  kept.erase(std::unique(kept.begin(), kept.end(),
                         [](const Kept& a, const Kept& b) { return a.id == b.id; }),
             kept.end());

  // Each hand rank reserves its number, or the next free one above it.
  std::set<Place> taken;
  for (const Kept& hand : kept) {
    Place number = hand.place;
    while (taken.contains(number)) ++number;
    taken.insert(number);
  }
  auto first_free_from = [&](Place number) {
    while (taken.contains(number)) ++number;
    return number;
  };

  std::vector<MergedPlace> merged;
  merged.reserve(computed.size() + kept.size());

  // Computed competitors: each run of neighbours sharing a place moves to the
  // first free number from the counter on; only the run's first number is
  // checked against the reserved ones. The numbers of the runs only grow, so
  // the runs come in the merged order unless one without a place stands
  // before placed ones.
  Place counter = 1;
  bool in_order = true;
  bool unplaced_before = false;
  std::size_t i = 0;
  while (i < computed.size()) {
    if (by_hand[i]) {
      ++i;
      continue;
    }
    // The run: from i up to the next competitor of another place, those
    // ranked by hand passed over.
    std::size_t members = 1;
    std::size_t j = i + 1;
    for (; j < computed.size(); ++j) {
      if (by_hand[j]) continue;
      if (computed[j].place != computed[i].place) break;
      ++members;
    }
    const bool placed = computed[i].place.has_value();
    const Place number = placed ? first_free_from(counter) : 0;
    if (placed) counter = number + static_cast<Place>(members);
    if (placed && unplaced_before) in_order = false;
    if (!placed) unplaced_before = true;
    // Each member is written where it is kept, field by field: a place
    // built on the stack and copied whole would be read back before its
    // parts are stored.
    for (std::size_t member = i; member < j; ++member) {
      if (by_hand[member]) continue;
      MergedPlace& row = merged.emplace_back();
      row.position = member;
      if (placed) row.place = number;
    }
    i = j;
  }
  const auto computed_end = static_cast<std::ptrdiff_t>(merged.size());
  for (const Kept& hand : kept) {
    MergedPlace& row = merged.emplace_back();
    row.position = hand.position;
    row.place = hand.place;
    row.by_hand = true;
  }

  const auto before = [](const MergedPlace& a, const MergedPlace& b) {
    if (a.place.has_value() != b.place.has_value()) return a.place.has_value();
    if (a.place != b.place) return *a.place < *b.place;
    if (a.by_hand != b.by_hand) return a.by_hand;
    return a.position < b.position;
  };
  // With the computed competitors in order (nearly always) the sorted hand
  // ranks are merged in, which orders them as one stable sort of all.
  const auto hand_begin = merged.begin() + computed_end;
  if (in_order) {
    std::stable_sort(hand_begin, merged.end(), before);
    std::inplace_merge(merged.begin(), hand_begin, merged.end(), before);
  } else {
    std::stable_sort(merged.begin(), merged.end(), before);
  }
  return merged;
}

std::vector<RankedId> apply_hand_ranks(const std::vector<RankedId>& computed,
                                       const HandRanks& hand_ranks) {
  std::vector<RankedIdRef> refs;
  refs.reserve(computed.size());
  for (const RankedId& row : computed) refs.push_back({row.id, row.place});
  const std::vector<MergedPlace> merged = merge_hand_ranks(refs, hand_ranks);
  if (merged.empty()) return computed;
  std::vector<RankedId> result;
  result.reserve(merged.size());
  for (const MergedPlace& row : merged) result.push_back({computed[row.position].id, row.place});
  return result;
}

}  // namespace corvano::scoring
