#include "corvano/scoring/ranking.hpp"

#include <algorithm>
#include <set>
#include <unordered_map>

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

std::vector<RankedId> apply_hand_ranks(const std::vector<RankedId>& computed,
                                       const HandRanks& hand_ranks) {
  // Position of each id in the input: its first occurrence.
  std::unordered_map<std::string_view, std::size_t> position;
  for (std::size_t i = 0; i < computed.size(); ++i) position.emplace(computed[i].id, i);

  // The hand ranks of competitors in the list, in id order.
  HandRanks kept;
  for (const auto& [id, place] : hand_ranks) {
    if (position.contains(id)) kept.emplace(id, place);
  }
  if (kept.empty()) return computed;

  // Each hand rank reserves its number, or the next free one above it.
  std::set<Place> taken;
  for (const auto& [id, place] : kept) {
    Place number = place;
    while (taken.contains(number)) ++number;
    taken.insert(number);
  }
  auto first_free_from = [&](Place number) {
    while (taken.contains(number)) ++number;
    return number;
  };

  struct Merged {
    RankedId row;
    bool by_hand;
    std::size_t position;
  };
  std::vector<Merged> merged;
  merged.reserve(computed.size() + kept.size());

  // Computed competitors: each run of neighbours sharing a place moves to the
  // first free number from the counter on; only the run's first number is
  // checked against the reserved ones.
  Place counter = 1;
  std::size_t i = 0;
  std::vector<std::size_t> run;
  while (i < computed.size()) {
    if (kept.contains(computed[i].id)) {
      ++i;
      continue;
    }
    run.assign(1, i);
    std::size_t j = i + 1;
    for (; j < computed.size(); ++j) {
      if (kept.contains(computed[j].id)) continue;
      if (computed[j].place != computed[i].place) break;
      run.push_back(j);
    }
    OptionalPlace place;
    if (computed[i].place) {
      place = first_free_from(counter);
      counter = *place + static_cast<Place>(run.size());
    }
    for (std::size_t member : run) {
      merged.push_back({{computed[member].id, place}, false, member});
    }
    i = j;
  }
  for (const auto& [id, place] : kept) {
    merged.push_back({{id, place}, true, position.at(id)});
  }

  std::stable_sort(merged.begin(), merged.end(), [](const Merged& a, const Merged& b) {
    if (a.row.place.has_value() != b.row.place.has_value()) return a.row.place.has_value();
    if (a.row.place != b.row.place) return *a.row.place < *b.row.place;
    if (a.by_hand != b.by_hand) return a.by_hand;
    return a.position < b.position;
  });

  std::vector<RankedId> result;
  result.reserve(merged.size());
  for (auto& entry : merged) result.push_back(std::move(entry.row));
  return result;
}

}  // namespace corvano::scoring
