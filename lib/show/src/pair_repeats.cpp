// A pair starts once in a class: the repeat test that the builders ask
// before they store, and the conflict the state records when a merge or a
// delivery brings a pair into a class twice.

#include "corvano/show/pair_repeats.hpp"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/show/model.hpp"
#include "corvano/show/state.hpp"
#include "state_apply.hpp"

namespace corvano::show {

namespace {

// Calls `visit` with the id and the entry of each entry of the published
// class, ascending: from the index by published class when it holds every
// entry, else (a state whose entries were put in by hand) from a walk.
template <typename Visit>
void for_each_entry_of(const ShowState& state, std::uint64_t published, Visit visit) {
  if (state.entries_by_published.size() == state.entries.size()) {
    const std::vector<std::uint64_t>* ids = state.entries_by_published.of_published(published);
    if (ids == nullptr) return;
    for (const std::uint64_t id : *ids) {
      if (const Entry* entry = state_entry(state, id)) visit(id, *entry);
    }
    return;
  }
  for (const auto& [id, entry] : state.entries) {
    if (entry.published == published) visit(id, entry);
  }
}

std::string published_number(const ShowState& state, std::uint64_t published) {
  const auto held = state.published_classes.find(published);
  return held == state.published_classes.end() ? std::to_string(published) : held->second.number;
}

[[noreturn]] void fail_repeat(const ShowState& state, std::uint64_t published) {
  base::fail("this rider is entered with this horse in class {} already",
             published_number(state, published));
}

// The class a conflict over the published class names: the first class set
// up from it that is not a phase, else the first phase; empty when none is
// set up.
std::string class_of_published(const ShowState& state, std::uint64_t published) {
  std::string phase;
  for (const auto& [id, cls] : state.classes) {
    if (cls.published != published) continue;
    if (!cls.phase) return id;
    if (phase.empty()) phase = id;
  }
  return phase;
}

void record_repeat(ShowState& state, const Operation& operation, const PairStart& start,
                   const std::vector<std::uint64_t>& entries) {
  std::vector<std::string> items;
  items.reserve(entries.size());
  for (const std::uint64_t id : entries) items.push_back(std::to_string(id));
  const StartNumberPair& pair = start.pair;
  const std::string horse =
      pair.guest_horse ? *pair.guest_horse : std::to_string(pair.horse.value_or(0));
  record_conflict(
      state, operation, class_of_published(state, start.published), ConflictKind::PairTwice,
      base::fill("class {}: rider {} with horse {} entered {} times",
                 published_number(state, start.published), pair.rider, horse, entries.size()),
      std::nullopt, std::move(items), nlohmann::json{{"published", start.published}});
}

}  // namespace

std::optional<PairStart> pair_start(const Entry& entry) {
  if (entry.status != EntryStatus::Entered || !entry.horse) return std::nullopt;
  return PairStart{entry.published, start_number_pair(entry)};
}

std::vector<std::uint64_t> pair_entries(const ShowState& state, const PairStart& start) {
  std::vector<std::uint64_t> ids;
  for_each_entry_of(state, start.published, [&](std::uint64_t id, const Entry& entry) {
    if (pair_start(entry) == start) ids.push_back(id);
  });
  return ids;
}

std::optional<std::uint64_t> repeated_pair_entry(const ShowState& state, const PairStart& start,
                                                 std::uint64_t entry) {
  for (const std::uint64_t id : pair_entries(state, start)) {
    if (id != entry) return id;
  }
  return std::nullopt;
}

bool pair_starts_once(const ShowState& state, const std::vector<std::uint64_t>& entries) {
  std::set<PairStart> starts;
  for (const std::uint64_t id : entries) {
    const Entry* entry = state_entry(state, id);
    const std::optional<PairStart> start = entry ? pair_start(*entry) : std::nullopt;
    if (start && !starts.insert(*start).second) return false;
  }
  return true;
}

void refuse_repeated_pair(const ShowState& state, const PairStart& start, std::uint64_t entry) {
  if (repeated_pair_entry(state, start, entry)) fail_repeat(state, start.published);
}

void refuse_repeated_pairs(const ShowState& state, const std::vector<Change>& changes) {
  // Each entry the changes touch as they leave it (none: taken out), in the
  // order first touched.
  std::map<std::uint64_t, std::optional<Entry>> touched;
  std::vector<std::uint64_t> order;
  const auto touch = [&](std::uint64_t id) -> std::optional<Entry>& {
    auto held = touched.find(id);
    if (held != touched.end()) return held->second;
    order.push_back(id);
    std::optional<Entry> present;
    if (const Entry* entry = state_entry(state, id)) present = *entry;
    return touched.emplace(id, std::move(present)).first->second;
  };
  for (const Change& change : changes) {
    if (const auto* added = std::get_if<EntryAdded>(&change)) {
      // An id the show holds already is refused by the state: the entry
      // stays as it is.
      std::optional<Entry>& entry = touch(added->entry.id);
      if (!entry) entry = added->entry;
    } else if (const auto* edited = std::get_if<EntryEdited>(&change)) {
      std::optional<Entry>& entry = touch(edited->entry);
      if (entry) apply_entry_edit(*entry, edited->edit);
    } else if (const auto* removed = std::get_if<EntryRemoved>(&change)) {
      touch(removed->entry).reset();
    }
  }
  for (const std::uint64_t id : order) {
    const std::optional<Entry>& entry = touched.at(id);
    if (!entry) continue;
    const std::optional<PairStart> after = pair_start(*entry);
    if (!after) continue;
    const Entry* present = state_entry(state, id);
    if (present && pair_start(*present) == after) continue;
    for (const std::uint64_t other : pair_entries(state, *after)) {
      if (other != id && !touched.contains(other)) fail_repeat(state, after->published);
    }
    for (const auto& [other, changed] : touched) {
      if (other != id && changed && pair_start(*changed) == after) {
        fail_repeat(state, after->published);
      }
    }
  }
}

namespace detail {

void note_pair_repeat(ShowState& state, const Operation& operation,
                      const std::optional<PairStart>& before, std::uint64_t entry) {
  const Entry* held = state_entry(state, entry);
  if (held == nullptr) return;
  const std::optional<PairStart> after = pair_start(*held);
  if (!after || after == before) return;
  std::vector<std::uint64_t> entries = pair_entries(state, *after);
  if (entries.size() >= 2) record_repeat(state, operation, *after, entries);
}

void note_pair_repeats(ShowState& state, const Operation& operation,
                       const std::map<std::uint64_t, std::optional<PairStart>>& before) {
  // The starts the operation made, by published class; each class is then
  // read once, its entries grouped by pair.
  std::map<std::uint64_t, std::set<StartNumberPair>> made;
  for (const auto& [id, was] : before) {
    const Entry* held = state_entry(state, id);
    if (held == nullptr) continue;
    const std::optional<PairStart> after = pair_start(*held);
    if (after && after != was) made[after->published].insert(after->pair);
  }
  for (const auto& [published, pairs] : made) {
    std::map<StartNumberPair, std::vector<std::uint64_t>> by_pair;
    for_each_entry_of(state, published, [&](std::uint64_t id, const Entry& entry) {
      const std::optional<PairStart> start = pair_start(entry);
      if (start && pairs.contains(start->pair)) by_pair[start->pair].push_back(id);
    });
    for (const auto& [pair, entries] : by_pair) {
      if (entries.size() >= 2) record_repeat(state, operation, {published, pair}, entries);
    }
  }
}

}  // namespace detail

}  // namespace corvano::show
