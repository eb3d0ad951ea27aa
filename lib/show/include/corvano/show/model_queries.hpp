#pragma once
// Small queries over the show records: the office's own role, local codes,
// the horses of an entry for one phase, and the filters of the three-way
// merges and of the start lists seen by a batch.

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <ranges>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/model_class.hpp"
#include "corvano/show/model_entry.hpp"
#include "corvano/show/model_event.hpp"

namespace corvano::show {

// Codes and ids the office makes itself begin with this.
inline constexpr std::string_view kLocalPrefix = "co-";

// True when the text begins with the local prefix (bytes, case-sensitive).
bool is_local_code(std::string_view text);

// The office's own role list: the style judge alone.
std::vector<RoleDef> builtin_roles();

// The roles given per class: the federation's roles marked in_class, in
// their order, then the built-in role.
std::vector<RoleDef> class_roles(const std::vector<RoleDef>& federation_roles);

// The federation's name of a phase kind ("dressur", "gelaende", ...).
std::string_view phase_federation_name(PhaseKind kind);

// The raw horse records of the entry whose "einsaetze" array holds the
// phase's federation name, in their order; they point into the entry.
std::vector<const nlohmann::json*> horses_on_entry_for_phase(const Entry& entry, PhaseKind kind);

// The ids x of the list with (x in a or x not in b) and x not in c, lazily and
// in list order. The list and the sets must outlive the view.
inline auto ids_kept_in_place(const std::vector<std::uint64_t>& ids,
                              const std::set<std::uint64_t>& a, const std::set<std::uint64_t>& b,
                              const std::set<std::uint64_t>& c) {
  return ids | std::views::filter([&a, &b, &c](std::uint64_t x) {
           return (a.contains(x) || !b.contains(x)) && !c.contains(x);
         });
}

// The same test on texts; `c` may be any set or map keyed by text.
template <typename KeyedByText>
auto texts_kept_in_place(const std::vector<std::string>& texts, const std::set<std::string>& a,
                         const std::set<std::string>& b, const KeyedByText& c) {
  return texts | std::views::filter([&a, &b, &c](const std::string& x) {
           return (a.contains(x) || !b.contains(x)) && !c.contains(x);
         });
}

// The texts of the list that are in both `a` and `b` (sets or maps keyed by
// text), lazily and in list order.
template <typename A, typename B>
auto texts_in_both(const std::vector<std::string>& texts, const A& a, const B& b) {
  return texts | std::views::filter(
                     [&a, &b](const std::string& x) { return a.contains(x) && b.contains(x); });
}

// The starts of the list whose entry is not in `removed`; nothing without a
// list.
inline auto starts_without_removed_entries(const std::optional<std::vector<Start>>& starts,
                                           const std::set<std::uint64_t>& removed) {
  std::span<const Start> rows;
  if (starts) rows = *starts;
  return rows | std::views::filter(
                    [&removed](const Start& start) { return !removed.contains(start.entry); });
}

// A line of a combined ranking is complete when none of its cells is missing;
// a cell is anything that tells a result (has_value) from a missing one.
template <typename Cells>
bool line_is_complete(const Cells& cells) {
  return std::ranges::all_of(cells, [](const auto& cell) { return cell.has_value(); });
}

// Collects a lazy range into a vector of its values.
template <typename Range>
auto collect(Range&& range) {
  std::vector<std::ranges::range_value_t<Range>> out;
  for (auto&& element : range) out.push_back(element);
  return out;
}

}  // namespace corvano::show
