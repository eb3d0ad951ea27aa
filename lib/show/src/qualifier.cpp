// The results of a class's qualifier by rider-and-horse pair, and the start
// order that reverses the qualifier's ranking.

#include "corvano/show/qualifier.hpp"

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/show/class_rows_queries.hpp"

namespace corvano::show {

namespace {

// The pointer aims into the class record held by `state`, so it is good only while that record
// stays in place. Null covers both an unknown class and a class that names no qualifier; the
// callers treat the two alike.
const std::string* qualifier_of(const ShowState& state, const std::string& class_id) {
  const auto cls = state.classes.find(class_id);
  if (cls == state.classes.end() || !cls->second.options.qualifier) return nullptr;
  return &*cls->second.options.qualifier;
}

const std::vector<Start>& starts_of(const ShowState& state, const std::string& class_id) {
  // Gives the returned reference something lasting to bind to when the class has no start list.
  static const std::vector<Start> kNone;
  const auto list = state.start_lists.find(class_id);
  return list == state.start_lists.end() ? kNone : list->second;
}

// The place of each pair's first row among the qualifier's individual rows,
// counted from 0; every individual row takes a place.
std::map<CombinedKey, std::size_t> qualifier_positions(const ShowState& state,
                                                       const RankedClass& ranking) {
  std::map<CombinedKey, std::size_t> positions;
  std::size_t counter = 0;
  for (const RankedRow& row : ranking.rows) {
    if (row.team) continue;
    // Counted before the entry is looked up, so a row that leads to no entry leaves a gap: with
    // rows A, unknown, B, A gets 0 and B gets 2. The reversed order compares positions only, so
    // gaps do no harm.
    const std::size_t position = counter++;
    const auto id = entry_id_of_text(row.id);
    if (!id) continue;
    const Entry* entry = state_entry(state, *id);
    if (entry == nullptr) continue;
    // The first row wins, so a pair with several rows keeps its lowest position.
    positions.try_emplace(entry_pair_key(*entry), position);
  }
  return positions;
}

}  // namespace

// The join runs over the pair key, not the entry id, so a start finds what its pair did under
// another entry in the qualifier. Starts without an entry or a result are left out. Without a
// qualifier the map is empty, where `reversed_start_order` fails.
std::map<std::uint64_t, CombinedClassResult> qualifier_results_by_entry(
    const ShowState& state, const std::string& class_id) {
  std::map<std::uint64_t, CombinedClassResult> out;
  const std::string* qualifier = qualifier_of(state, class_id);
  if (qualifier == nullptr) return out;
  const ClassPairResults pairs = class_pair_results(state, *qualifier);
  for (const Start& start : starts_of(state, class_id)) {
    const Entry* entry = state_entry(state, start.entry);
    if (entry == nullptr) continue;
    const auto result = pairs.results.find(entry_pair_key(*entry));
    if (result != pairs.results.end()) out.insert_or_assign(start.entry, result->second);
  }
  return out;
}

std::vector<std::uint64_t> reversed_start_order(const ShowState& state,
                                                const std::string& class_id) {
  const std::string* qualifier = qualifier_of(state, class_id);
  if (qualifier == nullptr) base::fail("the class has no qualifier");
  const auto positions = qualifier_positions(state, class_pair_results(state, *qualifier).ranking);

  std::vector<Start> starts = starts_of(state, class_id);
  // Fixes the order that the second stable sort falls back on for starts it holds equal.
  std::ranges::stable_sort(starts, {}, &Start::order);
  std::vector<std::pair<std::uint64_t, std::optional<std::size_t>>> placed;
  placed.reserve(starts.size());
  for (const Start& start : starts) {
    std::optional<std::size_t> position;
    if (const Entry* entry = state_entry(state, start.entry)) {
      if (const auto found = positions.find(entry_pair_key(*entry)); found != positions.end()) {
        position = found->second;
      }
    }
    placed.emplace_back(start.entry, position);
  }
  // Starts with no qualifier position come first, in their present order, then the others from the
  // highest position down. Starts A, B, C, D with positions 0, none, 2, 1 become B, C, D, A.
  std::ranges::stable_sort(placed, [](const auto& a, const auto& b) {
    if (a.second.has_value() != b.second.has_value()) return !a.second.has_value();
    // Here both have a position or both lack one; the test of `a.second` keeps two empty ones from
    // being read and makes them equal.
    return a.second && *a.second > *b.second;
  });
  std::vector<std::uint64_t> order;
  order.reserve(placed.size());
  for (const auto& [entry, position] : placed) order.push_back(entry);
  return order;
}

}  // namespace corvano::show
