// Start numbers: per class (`number`: through the phases of a parent class,
// by team place and team, or in start order) and for the whole show (the
// switch of fixed numbers and `number_show`).

#include <algorithm>
#include <map>
#include <set>

#include "corvano/base/collate.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/edits/draw.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/edits/start_order.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/edit_orders.hpp"
#include "corvano/show/sort_keys.hpp"
#include "corvano/show/start_numbers.hpp"
#include "start_order/changes.hpp"

namespace corvano::edits {

using detail::class_set;
using detail::starts_set;

namespace {

// The flag and the numbers travel in separate changes, so callers pair this copy with a
// `StartsSet` for the same class.
show::Class numbered_copy(const show::Class& cls) {
  show::Class copy = copy_class_for_change(cls);
  copy.start_numbers_assigned = true;
  return copy;
}

// The numbers of the numbered phase go to its entries in every phase of the
// parent, so that a competitor carries one number through all of them.
Changes number_phases(const show::ShowState& state, const show::Class& parent,
                      const std::string& class_id, std::uint32_t first) {
  std::map<std::uint64_t, std::uint32_t> numbers;
  std::uint32_t next = first;
  // Numbers follow the position in the list, not the `order` field: with `first` 10, entries 7 and
  // 3 in that sequence get 10 and 11.
  for (const show::Start& start : find_record_by_id(state.start_lists, class_id)) {
    numbers[start.entry] = next++;
  }
  Changes changes;
  for (const std::string& phase_id : parent.phases) {
    const auto phase = state.classes.find(phase_id);
    // A phase the parent names but the show does not hold is passed over, and the others are still
    // numbered.
    if (phase == state.classes.end()) continue;
    std::vector<show::Start> starts = find_record_by_id(state.start_lists, phase_id);
    for (show::Start& start : starts) {
      const auto number = numbers.find(start.entry);
      // An entry that is missing from the numbered phase loses any number it had in the other
      // phases, so no leftover number can clash with the new ones.
      start.start_number =
          number == numbers.end() ? std::nullopt : std::optional<std::uint32_t>(number->second);
    }
    changes.push_back(class_set(numbered_copy(phase->second)));
    changes.push_back(starts_set(phase_id, std::move(starts)));
  }
  return changes;
}

// The digits of a team's place in a rider's number: two, or as many as the
// largest place needs, so that no two riders of a class share a number (with
// a hundred teams, rider 11 of team 1 and rider 1 of team 101 would).
std::size_t team_digits(std::size_t teams) {
  return std::max<std::size_t>(2, std::to_string(teams).size());
}

// Writes the order in front of the zero-padded team place: order 3, place 7 and two digits make
// the text "307". `digits` must be at least the length of the place, or the unsigned subtraction
// wraps; `team_digits` ensures that for places up to the team count. A result beyond 32 bits gives
// no number.
std::optional<std::uint32_t> team_rider_number(std::uint32_t order, std::size_t team_place,
                                               std::size_t digits) {
  std::string place = std::to_string(team_place);
  const std::string text = std::to_string(order) + std::string(digits - place.size(), '0') + place;
  const std::uint64_t value = show::text_number_key64(text);
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

Changes number_teams(const show::ShowState& state, const show::Class& cls,
                     const std::string& class_id) {
  const bool dressage = show::class_discipline_code(state, cls) == "CD";
  const std::size_t digits = team_digits(cls.teams.size());
  std::vector<show::Start> starts = find_record_by_id(state.start_lists, class_id);
  // Membership is kept apart from the number, because a team rider may end up without one (code
  // "CD", or a value too large) and must not be numbered as an outsider in the second pass.
  std::vector<bool> in_team(starts.size(), false);
  std::optional<std::uint32_t> highest;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    show::Start& start = starts[i];
    // Old numbers are cleared first, so a row skipped below does not keep a stale one.
    start.start_number = std::nullopt;
    const auto entry = state.entries.find(start.entry);
    if (entry == state.entries.end() || !entry->second.team) continue;
    const auto place = std::ranges::find(cls.teams, *entry->second.team);
    if (place == cls.teams.end()) continue;
    in_team[i] = true;
    // Under code "CD" the team's riders get no number of their own; the team still gets its place
    // as its number further down.
    if (dressage) continue;
    const std::size_t k = static_cast<std::size_t>(place - cls.teams.begin());
    start.start_number = team_rider_number(start.order, k + 1, digits);
    if (start.start_number) highest = std::max(highest.value_or(0), *start.start_number);
  }
  // Riders outside the teams continue above the highest team rider: after 412 comes 413. If no
  // team rider has a number, they begin at 1.
  std::uint32_t next = highest ? *highest + 1 : 1;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // Entries the state does not know stay without a number and do not use one up.
    if (in_team[i] || !state.entries.contains(starts[i].entry)) continue;
    starts[i].start_number = next++;
  }
  // Two riders of one team at one place would share a number.
  std::set<std::uint32_t> given;
  // This runs before any change is built, so a clash leaves nothing half done. Two riders with
  // order 2 in the team at place 3 would both get 203.
  for (const show::Start& start : starts) {
    if (start.start_number && !given.insert(*start.start_number).second) {
      base::fail("class {}: two starters would get the number {}; draw the class again", cls.number,
                 *start.start_number);
    }
  }

  Changes changes;
  for (std::size_t k = 0; k < cls.teams.size(); ++k) {
    const auto team = state.teams.find(cls.teams[k]);
    const auto number = static_cast<std::uint32_t>(k + 1);
    // A team is sent only when its number differs from its place in the class, which keeps
    // numbering the same class again from repeating unchanged teams.
    if (team == state.teams.end() || team->second.start_number == number) continue;
    show::Team numbered = team->second;
    numbered.start_number = number;
    changes.push_back(show::TeamSet{std::move(numbered)});
  }
  changes.push_back(class_set(numbered_copy(cls)));
  changes.push_back(starts_set(class_id, std::move(starts)));
  return changes;
}

// Overwrites every number in list order, counting up from `first`. Unlike the phase and team
// numberings, it sets the `numbered` flag of the `StartsSet`.
Changes number_plain(const show::ShowState& state, const show::Class& cls,
                     const std::string& class_id, std::uint32_t first) {
  std::vector<show::Start> starts = find_record_by_id(state.start_lists, class_id);
  std::uint32_t next = first;
  for (show::Start& start : starts) start.start_number = next++;
  Changes changes;
  changes.push_back(class_set(numbered_copy(cls)));
  changes.push_back(starts_set(class_id, std::move(starts), true));
  return changes;
}

// One numbered row is enough; a partly numbered list counts as numbered.
bool has_numbers(const std::vector<show::Start>& starts) {
  return std::ranges::any_of(starts,
                             [](const show::Start& s) { return s.start_number.has_value(); });
}

// Returns a reference into `state`, so the result must not outlive it.
const show::Event& event_of(const show::ShowState& state) {
  if (!state.event) base::fail("no event");
  return *state.event;
}

}  // namespace

Changes prepare_number(const show::ShowState& state, const std::string& class_id,
                       std::uint32_t first) {
  const show::Class& cls = editable_class(state, class_id);
  // Numbers fixed for the whole show are given by `number_show`; numbers of
  // one class would clash with them.
  if (state.event && state.event->fixed_start_numbers) {
    base::fail("start numbers are fixed for the whole event; number the whole show instead");
  }
  // Phases are tested before teams, so a phase with teams is still numbered through its parent. If
  // the parent is not in the show, the class is numbered on its own below. `first` has no effect
  // on team classes.
  if (cls.phase) {
    const auto parent = state.classes.find(cls.phase->of);
    if (parent != state.classes.end()) return number_phases(state, parent->second, class_id, first);
  }
  if (!cls.teams.empty()) return number_teams(state, cls, class_id);
  return number_plain(state, cls, class_id, first);
}

Changes prepare_set_fixed_numbers(const show::ShowState& state, bool fixed) {
  const show::Event& event = event_of(state);
  // Setting the switch to the value it already has returns no changes, so repeating the command
  // does not wipe the numbers.
  if (fixed == event.fixed_start_numbers) return {};
  // The refusal applies to switching off as well as on, because both directions clear numbers.
  if (const show::Class* final = show::final_class_refusing_fixed_numbers(state)) {
    base::fail("{}", show::final_numbers_refusal(*final));
  }
  Changes changes;
  changes.push_back(show::EventNumbersSet{fixed, false});
  for (const auto& [id, cls] : state.classes) {
    std::vector<show::Start> starts = find_record_by_id(state.start_lists, id);
    // Classes without any number get no change at all; the rest lose both their numbers and the
    // assigned flag, which must agree.
    if (!has_numbers(starts)) continue;
    for (show::Start& start : starts) start.start_number = std::nullopt;
    show::Class copy = copy_class_for_change(cls);
    copy.start_numbers_assigned = false;
    changes.push_back(class_set(std::move(copy)));
    changes.push_back(starts_set(id, std::move(starts)));
  }
  return changes;
}

ShowNumberOrder show_number_order_of(std::string_view text) {
  if (text == "horse") return ShowNumberOrder::ByHorse;
  if (text == "start_order") return ShowNumberOrder::ByFirstStart;
  if (text == "random") return ShowNumberOrder::Random;
  if (text == "winning_points") return ShowNumberOrder::ByWinningPoints;
  // Text that matches none of the words above, including an empty one, means ordering by rider.
  return ShowNumberOrder::ByRider;
}

namespace {

// What the orders of `number_show` compare, for one entry.
struct NumberKeys {
  // For a pair with several entries this is the lowest id, and it is the key under which the
  // pair's number is looked up later.
  std::uint64_t entry = 0;
  std::string rider;
  std::string horse;
  base::Decimal points;
  show::FirstStartKey first_start;
};

bool collated_less(const std::string& a1, const std::string& a2, const std::string& b1,
                   const std::string& b2) {
  // The second name counts only when the first names collate as equal, so a rider's horses stand
  // together in order of name.
  if (const auto c = base::collate_compare(a1, b1); c != 0) return c < 0;
  return base::collate_compare(a2, b2) < 0;
}

// Keys arrive in ascending entry id, and the stable sorts keep that sequence for ties, which makes
// the numbering repeatable. The seed matters only for the random order.
void order_entries(std::vector<NumberKeys>& keys, ShowNumberOrder order, std::uint64_t seed) {
  switch (order) {
    case ShowNumberOrder::ByRider:
      std::ranges::stable_sort(keys, [](const NumberKeys& a, const NumberKeys& b) {
        return collated_less(a.rider, a.horse, b.rider, b.horse);
      });
      return;
    case ShowNumberOrder::ByHorse:
      std::ranges::stable_sort(keys, [](const NumberKeys& a, const NumberKeys& b) {
        return collated_less(a.horse, a.rider, b.horse, b.rider);
      });
      return;
    case ShowNumberOrder::ByFirstStart:
      std::ranges::stable_sort(keys, [](const NumberKeys& a, const NumberKeys& b) {
        return a.first_start < b.first_start;
      });
      return;
    case ShowNumberOrder::ByWinningPoints:
      std::ranges::stable_sort(keys, [](const NumberKeys& a, const NumberKeys& b) {
        // Fewest points come first, then the rider's name. The descending option reverses the
        // finished list, so it turns the names of tied riders round as well.
        if (const auto c = a.points <=> b.points; c != 0) return c < 0;
        return base::collate_compare(a.rider, b.rider) < 0;
      });
      return;
    case ShowNumberOrder::Random: {
      Xorshift random(seed);
      shuffle(keys, random);
      return;
    }
  }
}

}  // namespace

Changes prepare_number_show(const show::ShowState& state, ShowNumberOrder order, bool descending,
                            std::uint64_t seed) {
  const show::Event& event = event_of(state);
  if (!event.fixed_start_numbers) {
    base::fail("start numbers are given class by class; fix them for the whole event first");
  }
  if (const show::Class* final = show::final_class_refusing_show_numbers(state)) {
    base::fail("{}", show::final_numbers_refusal(*final));
  }

  // Every entry with a start, with its first start over the classes in id
  // order (a start list of a class the show lacks counts with number 000000).
  std::map<std::uint64_t, show::FirstStartKey> first_starts;
  for (const auto& [id, cls] : state.classes) {
    const auto published = state.published_classes.find(cls.published);
    std::string number = "000000";
    if (published != state.published_classes.end()) {
      number = published->second.number;
      // Padding makes the text comparison agree with the numeric one: "000007" sorts before
      // "000012", while "7" would sort after "12".
      if (number.size() < 6) number.insert(0, 6 - number.size(), '0');
    }
    for (const show::Start& start : find_record_by_id(state.start_lists, id)) {
      show::FirstStartKey key{number, id, start.order};
      const auto [it, added] = first_starts.try_emplace(start.entry, key);
      // An entry may start in several classes; the smallest key is its first start, whichever
      // class is visited first.
      if (!added && key < it->second) it->second = std::move(key);
    }
  }
  // The entries of one rider and horse in several published classes are one
  // pair under one number: the pair is ordered as its entry of the lowest id,
  // with its first start over all its entries.
  std::vector<NumberKeys> keys;
  keys.reserve(first_starts.size());
  std::map<show::StartNumberPair, std::size_t> pairs;
  std::map<std::uint64_t, std::uint64_t> pair_entry;  // entry -> its pair's entry in `keys`
  for (const auto& [entry, first_start] : first_starts) {
    // An entry the state does not know cannot be matched to a pair, so it falls through and is
    // numbered by itself.
    if (const auto held = state.entries.find(entry); held != state.entries.end()) {
      const auto [pair, added] =
          pairs.try_emplace(show::start_number_pair(held->second), keys.size());
      // `first_starts` runs in ascending entry id, so the key already stored belongs to the pair's
      // lowest entry. Later entries can only bring its first start forward; names and points stay
      // those of the lowest one.
      if (!added) {
        NumberKeys& keyed = keys[pair->second];
        if (first_start < keyed.first_start) keyed.first_start = first_start;
        pair_entry[entry] = keyed.entry;
        continue;
      }
    }
    pair_entry[entry] = entry;
    keys.push_back(NumberKeys{entry, show::rider_name_key(state, entry),
                              show::horse_name_key(state, entry), show::points_key(state, entry),
                              first_start});
  }
  order_entries(keys, order, seed);
  // A random order is left as shuffled, so `descending` does not alter what a seed produces.
  if (descending && order != ShowNumberOrder::Random) std::ranges::reverse(keys);
  std::map<std::uint64_t, std::uint32_t> pair_numbers;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Show numbers begin at 1 and run without gaps over the pairs, not over the entries.
    pair_numbers[keys[i].entry] = static_cast<std::uint32_t>(i + 1);
  }
  std::map<std::uint64_t, std::uint32_t> numbers;
  // Passes the pair's number on to each of its entries: if entries 4 and 9 form the pair in third
  // place, both get 3.
  for (const auto& [entry, keyed] : pair_entry) numbers[entry] = pair_numbers.at(keyed);

  Changes changes;
  changes.push_back(show::EventNumbersSet{true, true});
  for (const auto& [id, cls] : state.classes) {
    std::vector<show::Start> starts = find_record_by_id(state.start_lists, id);
    if (starts.empty()) continue;
    // `at` finds every entry, because the first loop collected the starts of these same classes
    // and each collected entry was given a number.
    for (show::Start& start : starts) start.start_number = numbers.at(start.entry);
    changes.push_back(starts_set(id, std::move(starts)));
  }
  return changes;
}

}  // namespace corvano::edits
