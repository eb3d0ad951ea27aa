/*
 * Puts the classes, starts and entries of a show into order, through less-than comparisons and the
 * keys they are built on. Key functions look an entry up in the show state and give a missing
 * entry or value a fixed key, so incomplete data can still be sorted. The name comparisons share
 * one helper, told whether rider or horse decides first. Nothing is kept between calls and the
 * state is not changed, so keys are worked out afresh at each comparison.
 */
#include "corvano/show/edit_orders.hpp"

#include <algorithm>
#include <cmath>

#include "corvano/base/collate.hpp"
#include "corvano/show/sort_keys.hpp"

namespace corvano::show {

namespace {

// Two names, each collated; the first decides.
std::strong_ordering compare_collated(const std::string& first_a, const std::string& second_a,
                                      const std::string& first_b, const std::string& second_b) {
  if (const auto c = base::collate_compare(first_a, first_b); c != 0) return c;
  return base::collate_compare(second_a, second_b);
}

// Rider name then horse name (or the other way round), each collated; `a`
// and `b` are entries or entry ids.
template <typename EntryRef>
bool names_less(const show::ShowState& state, const EntryRef& a, const EntryRef& b,
                bool rider_first) {
  std::string first_a = rider_name_key(state, a), second_a = horse_name_key(state, a);
  std::string first_b = rider_name_key(state, b), second_b = horse_name_key(state, b);
  // Swapping within each side lets the horse name decide and the rider name break ties. Entries
  // equal in both names are not less either way.
  if (!rider_first) {
    std::swap(first_a, second_a);
    std::swap(first_b, second_b);
  }
  return compare_collated(first_a, second_a, first_b, second_b) < 0;
}

bool same_pair(const show::Entry& a, const show::Entry& b) {
  return a.rider == b.rider && a.horse == b.horse && a.guest_horse == b.guest_horse;
}

// As plain text "12" would sort after "100"; padded to "000012" and "000100" they sort by value.
// Six or more characters stay as given.
std::string padded_number(const std::string& number) {
  if (number.size() >= 6) return number;
  return std::string(6 - number.size(), '0') + number;
}

// Rounding is downwards, so 2.75 and -0.25 both give 0.75. NaN and infinite shares give NaN.
double fractional_part(double share) {
  return share - std::floor(share);
}

}  // namespace

// False sorts before true, so classes with a position lead, by position. The others share the 0
// and are ordered by number key, then by the full number text.
bool compare_classes_of_day(const show::Class& a, const show::Class& b) {
  const auto key = [](const show::Class& c) {
    return std::tuple(!c.position.has_value(), c.position.value_or(0), leading_number_key(c.number),
                      std::string_view(c.number));
  };
  return key(a) < key(b);
}

// A shorter number counts as smaller, so "9" precedes "10" without parsing; at equal length the
// characters decide.
bool compare_class_numbers(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::uint32_t phase_kind_rank(show::PhaseKind kind) {
  switch (kind) {
    case show::PhaseKind::Presentation:
      return 0;
    case show::PhaseKind::Dressage:
      return 1;
    case show::PhaseKind::Cross:
      return 2;
    case show::PhaseKind::Jumping:
      return 3;
    case show::PhaseKind::Marathon:
      return 4;
    case show::PhaseKind::Cones:
      return 5;
    case show::PhaseKind::Derby:
      return 6;
    case show::PhaseKind::Open:
      return 7;
    case show::PhaseKind::Multitest:
      return 8;
  }
  return 9;
}

std::vector<show::PhaseKind> order_phase_kinds(std::vector<show::PhaseKind> kinds) {
  // The sort has to come first because unique drops neighbouring repeats: Jumping, Dressage,
  // Jumping has ranks 3, 1, 3 and ends as Dressage, Jumping.
  std::ranges::stable_sort(kinds, {}, phase_kind_rank);
  const auto [first, last] = std::ranges::unique(kinds);
  kinds.erase(first, last);
  return kinds;
}

CreationKey creation_key(const show::Start& start, const show::ShowState& state) {
  const show::Entry* entry = state_entry(state, start.entry);
  if (entry == nullptr) return {.dangling = true, .created = {}, .id = 0};
  // The "~" stays when the record has no creation text. In ASCII it lies above digits and letters,
  // so it compares greater than a text starting with a digit.
  CreationKey key{.dangling = false, .created = "~", .id = entry->id};
  if (entry->record.is_object()) {
    const auto created = entry->record.find("erstellt_am");
    if (created != entry->record.end() && created->is_string()) {
      key.created = created->get<std::string>();
    }
  }
  return key;
}

bool compare_by_sort_key(const show::Start& a, const show::Start& b, const show::ShowState& state) {
  return creation_key(a, state) < creation_key(b, state);
}

bool compare_start_numbers(const show::Start& a, const show::Start& b) {
  // A start with a number precedes one without; two without give false both ways, which a sort
  // reads as equal.
  if (!a.start_number || !b.start_number) return a.start_number && !b.start_number;
  return *a.start_number < *b.start_number;
}

bool compare_starts_by_rider(const show::Start& a, const show::Start& b,
                             const show::ShowState& state) {
  return names_less(state, a.entry, b.entry, true);
}

bool compare_starts_by_horse(const show::Start& a, const show::Start& b,
                             const show::ShowState& state) {
  return names_less(state, a.entry, b.entry, false);
}

base::Decimal points_key(const show::Entry& entry) {
  const auto& points = entry.winning_points;
  if (points.pair) return *points.pair;
  if (points.rider) return *points.rider;
  return {};
}

base::Decimal points_key(const show::ShowState& state, std::uint64_t entry_id) {
  const show::Entry* entry = state_entry(state, entry_id);
  return entry == nullptr ? base::Decimal() : points_key(*entry);
}

bool compare_starts_by_points(const show::Start& a, const show::Start& b,
                              const show::ShowState& state) {
  return points_key(state, a.entry) < points_key(state, b.entry);
}

FollowingPlace following_place(std::optional<std::size_t> index, std::size_t other_length,
                               bool descending) {
  if (!index) return std::nullopt;
  // With length 5, index 0 gives 5 and index 4 gives 1, which reverses the order. An index above
  // the length would wrap, as both are unsigned.
  return descending ? other_length - *index : *index;
}

bool compare_starts_following(const FollowingPlace& a, const FollowingPlace& b) {
  if (!a || !b) return a && !b;
  return *a < *b;
}

std::uint64_t ranking_place_key(const show::Start& start, const show::ShowState& state,
                                const std::vector<std::uint64_t>& ranking) {
  const show::Entry* entry = state_entry(state, start.entry);
  if (entry == nullptr) return kNoNumber64;
  for (std::size_t j = 0; j < ranking.size(); ++j) {
    const show::Entry* ranked = state_entry(state, ranking[j]);
    // The match is by pair, not entry id, so the pair's entry in another class counts too. Of
    // three ranked entries the first gets 3 and the last 1, so in ascending order the head of the
    // ranking starts last.
    if (ranked != nullptr && same_pair(*entry, *ranked)) return ranking.size() - j;
  }
  return kNoNumber64;
}

bool compare_starts_by_ranking(const show::Start& a, const show::Start& b,
                               const show::ShowState& state,
                               const std::vector<std::uint64_t>& ranking) {
  return ranking_place_key(a, state, ranking) < ranking_place_key(b, state, ranking);
}

bool compare_entries_by_rider_and_horse(const show::Entry& a, const show::Entry& b,
                                        const show::ShowState& state) {
  return names_less(state, a, b, true);
}

bool compare_entries_by_horse_and_rider(const show::Entry& a, const show::Entry& b,
                                        const show::ShowState& state) {
  return names_less(state, a, b, false);
}

bool compare_entries_by_points(const show::Entry& a, const show::Entry& b,
                               const show::ShowState& state) {
  if (const auto c = points_key(a) <=> points_key(b); c != 0) return c < 0;
  return base::collate_compare(rider_name_key(state, a), rider_name_key(state, b)) < 0;
}

std::optional<FirstStartKey> first_start_key(std::uint64_t entry, const show::ShowState& state) {
  // An entry may stand in several start lists; the smallest key wins. Without a start the result
  // stays empty, which compare_entries_by_first_start puts last.
  std::optional<FirstStartKey> best;
  for (const auto& [class_id, starts] : state.start_lists) {
    // Kept when the class or its published class is not found; it compares below a padded number
    // such as "000012".
    std::string number = "000000";
    if (const auto cls = state.classes.find(class_id); cls != state.classes.end()) {
      const auto published = state.published_classes.find(cls->second.published);
      if (published != state.published_classes.end()) {
        number = padded_number(published->second.number);
      }
    }
    for (const show::Start& start : starts) {
      if (start.entry != entry) continue;
      FirstStartKey key{number, class_id, start.order};
      if (!best || key < *best) best = std::move(key);
    }
  }
  return best;
}

bool compare_entries_by_first_start(const show::Entry& a, const show::Entry& b,
                                    const show::ShowState& state) {
  const auto key_a = first_start_key(a.id, state);
  const auto key_b = first_start_key(b.id, state);
  if (!key_a || !key_b) return key_a && !key_b;
  return *key_a < *key_b;
}

bool compare_section_groups(std::uint64_t total_a, std::uint64_t total_b) {
  return total_a > total_b;
}

// Orders indices into the shares by largest fraction. Shares 2.25, 1.75 and 3.75 give the order 1,
// 2, 0, as equal fractions fall to the lower index. An index outside the shares makes at() throw.
bool compare_remainders(std::size_t a, std::size_t b, const std::vector<double>& shares) {
  const double fraction_a = fractional_part(shares.at(a));
  const double fraction_b = fractional_part(shares.at(b));
  const bool number_a = !std::isnan(fraction_a);
  const bool number_b = !std::isnan(fraction_b);
  if (number_a && number_b && fraction_a != fraction_b) return fraction_a > fraction_b;
  // NaN compares false with any number, so it needs a place of its own, behind the numbers;
  // otherwise the order would contradict itself within a sort.
  if (number_a != number_b) return number_a;
  return a < b;
}

}  // namespace corvano::show
