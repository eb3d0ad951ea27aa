// Applying a class's start list. A list that carries what its author saw is
// merged with the list the show holds now; the clashes become conflict
// records, riders that reach the list from another device can be numbered,
// and numbers given twice are reported.

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/show/final_lines.hpp"
#include "corvano/show/late_starts.hpp"
#include "corvano/show/merge.hpp"
#include "corvano/show/start_numbers.hpp"
#include "state_apply.hpp"

namespace corvano::show::detail {

namespace {

// Of the piece keys of these entries that the state holds, the operation
// with the greatest stamp.
std::optional<std::string> latest_piece_writer(const ShowState& state, char letter,
                                               const std::string& class_id,
                                               const std::vector<std::uint64_t>& entries) {
  const LastWriter* latest = nullptr;
  for (std::uint64_t entry : entries) {
    auto writer = state.last_writers.find(piece_key(letter, class_id, entry));
    if (writer == state.last_writers.end()) continue;
    if (!latest || writer->second.stamp > latest->stamp) latest = &writer->second;
  }
  if (!latest) return std::nullopt;
  return latest->operation;
}

std::vector<std::string> decimal_texts(const std::vector<std::uint64_t>& ids) {
  std::vector<std::string> out;
  out.reserve(ids.size());
  for (std::uint64_t id : ids) out.push_back(std::to_string(id));
  return out;
}

// Each entry's id as text to the start number the current list had (a later
// pair of the same entry wins).
nlohmann::json start_numbers_json(
    const std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>>& numbers) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [entry, number] : numbers) {
    out[std::to_string(entry)] = number ? nlohmann::json(*number) : nlohmann::json();
  }
  return out;
}

bool same_starts(const std::vector<Start>& a, const std::vector<Start>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Start& x, const Start& y) {
    return x.entry == y.entry && x.order == y.order && x.start_number == y.start_number &&
           x.team_order == y.team_order;
  });
}

// Gives the riders to be numbered the numbers their pairs carry, else the
// next free numbers, or clears their numbers when numbers are not given out.
void number_riders(ShowState& state, const Operation& operation, const Class& cls,
                   const StartsSet& change, std::vector<Start>& merged) {
  // Sorted, each entry once.
  std::vector<std::uint64_t> to_number;
  if (change.numbered) {
    std::vector<std::uint64_t> incoming;
    incoming.reserve(change.starts.size());
    for (const Start& start : change.starts) incoming.push_back(start.entry);
    std::sort(incoming.begin(), incoming.end());
    for (const Start& start : merged) {
      if (!std::binary_search(incoming.begin(), incoming.end(), start.entry)) {
        to_number.push_back(start.entry);
      }
    }
  }
  for (std::uint64_t entry : change.next_numbers) {
    const bool held = std::any_of(merged.begin(), merged.end(),
                                  [entry](const Start& start) { return start.entry == entry; });
    if (held) to_number.push_back(entry);
  }
  if (to_number.empty()) return;
  std::sort(to_number.begin(), to_number.end());
  to_number.erase(std::unique(to_number.begin(), to_number.end()), to_number.end());
  const auto numbered = [&to_number](std::uint64_t entry) {
    return std::binary_search(to_number.begin(), to_number.end(), entry);
  };

  const bool assign = start_numbers_given(state, cls);
  // A rider whose number the author left as it saw it (a rider or horse
  // changed, the pair keeping its number) keeps it, unless another pair now
  // holds it; a rider the author gave a new number takes the next free one.
  std::map<std::uint64_t, std::uint32_t> kept;
  if (assign) {
    std::map<std::uint64_t, std::optional<std::uint32_t>> seen;
    for (const Start& start : *change.seen) seen.emplace(start.entry, start.start_number);
    for (const Start& start : change.starts) {
      const auto before = seen.find(start.entry);
      if (numbered(start.entry) && start.start_number && before != seen.end() &&
          before->second == start.start_number) {
        kept.emplace(start.entry, *start.start_number);
      }
    }
  }
  // The riders to number lose the numbers they came with, so that none of
  // them keeps another's place among the numbers; a number given in place
  // of the one a rider came with is told (`ShowState::renumbered`).
  std::map<std::uint64_t, std::uint32_t> came_with;
  for (Start& start : merged) {
    if (!numbered(start.entry)) continue;
    if (start.start_number) came_with.emplace(start.entry, *start.start_number);
    start.start_number.reset();
  }
  std::uint32_t highest = highest_start_number_beside(state, cls);
  for (const Start& start : merged) {
    if (start.start_number) highest = std::max(highest, *start.start_number);
  }
  for (Start& start : merged) {
    if (!numbered(start.entry)) continue;
    // A rider with a horse that carries a number in another list that counts
    // with this one (any class under fixed numbers, the other phases of the
    // class) keeps it; only a new pair takes the next free number.
    if (assign) {
      start.start_number = carried_start_number(state, cls, start.entry, merged);
      const auto own = kept.find(start.entry);
      if (!start.start_number && own != kept.end() &&
          start_number_free_for(state, cls, start.entry, own->second, merged)) {
        start.start_number = own->second;
      }
      if (!start.start_number) start.start_number = ++highest;
      const auto before = came_with.find(start.entry);
      if (before != came_with.end() && before->second != *start.start_number) {
        state.renumbered.push_back(Renumbered{operation.id, change.class_id, start.entry,
                                              before->second, *start.start_number});
      }
    }
    set_last_writer(state, piece_key('n', change.class_id, start.entry), operation);
  }
}

// The entries the author put on a list that it had not seen there.
std::vector<std::uint64_t> entries_added(const StartsSet& change) {
  std::vector<std::uint64_t> added;
  for (const Start& start : change.starts) {
    const bool seen = std::ranges::any_of(
        *change.seen, [&start](const Start& row) { return row.entry == start.entry; });
    if (!seen) added.push_back(start.entry);
  }
  return added;
}

// True when the author's list is the seen one with rows added at most.
bool only_added(const StartsSet& change) {
  std::map<std::uint64_t, const Start*> incoming;
  for (const Start& start : change.starts) incoming.emplace(start.entry, &start);
  return std::ranges::all_of(*change.seen, [&incoming](const Start& row) {
    const auto held = incoming.find(row.entry);
    return held != incoming.end() && same_starts({row}, {*held->second});
  });
}

Refusal apply_starts_merge(ShowState& state, const Operation& operation, const StartsSet& change) {
  const std::string& id = change.class_id;
  auto cls = state.classes.find(id);
  if (cls == state.classes.end()) {
    // An entry the author entered in a class that another device divided,
    // split or joined meanwhile starts where a late entry of its published
    // class starts now. What else the author changed in the list stays away,
    // and the conflict says so.
    bool carried = false;
    for (std::uint64_t entry : entries_added(change)) {
      const auto held = state.entries.find(entry);
      const auto row = std::ranges::find(change.starts, entry, &Start::entry);
      const std::optional<std::uint32_t> came_with =
          row == change.starts.end() ? std::nullopt : row->start_number;
      if (held != state.entries.end() &&
          start_unstarted_entry(state, operation, held->second.published, entry, came_with)) {
        carried = true;
      }
    }
    if (carried && only_added(change)) return std::nullopt;
    // Named by the number it had, never by its id.
    const std::optional<std::string> shown = class_number_shown(state, id);
    const std::string named = shown ? "class " + *shown : std::string("the class");
    record_conflict(state, operation, id, ConflictKind::ClassTakenAway,
                    base::fill("{} was taken away on another device", named),
                    last_writer_operation(state, "x/" + id), {}, nullptr);
    if (carried) return std::nullopt;
    return base::fill("{} was taken away", named);
  }
  static const std::vector<Start> kNone;
  auto stored = state.start_lists.find(id);
  const std::vector<Start>& current = stored == state.start_lists.end() ? kNone : stored->second;
  const std::vector<Start>& seen = *change.seen;
  StartListMerge merge =
      merge_start_lists(seen, current, change.starts, !cls->second.teams.empty());
  const std::string& number = cls->second.number;

  if (!merge.order_conflicts.empty()) {
    record_conflict(state, operation, id, ConflictKind::RidersMoved,
                    base::fill("class {}: {} riders moved on two devices", number,
                               merge.order_conflicts.size()),
                    latest_piece_writer(state, 'o', id, merge.order_conflicts),
                    decimal_texts(merge.order_conflicts), nullptr);
  }
  if (!merge.number_conflicts.empty()) {
    std::vector<std::uint64_t> entries;
    for (const auto& [entry, start_number] : merge.number_conflicts) entries.push_back(entry);
    record_conflict(
        state, operation, id, ConflictKind::NumbersGiven,
        base::fill("class {}: {} start numbers given on two devices", number, entries.size()),
        latest_piece_writer(state, 'n', id, entries), decimal_texts(entries),
        start_numbers_json(merge.number_conflicts));
  }
  for (std::uint64_t entry : merge.order_writes) {
    set_last_writer(state, piece_key('o', id, entry), operation);
  }
  for (std::uint64_t entry : merge.number_writes) {
    set_last_writer(state, piece_key('n', id, entry), operation);
  }

  number_riders(state, operation, cls->second, change, merge.merged);

  if (!same_starts(seen, current)) {
    std::map<std::uint32_t, std::uint32_t> holders;
    for (const Start& start : merge.merged) {
      if (start.start_number) ++holders[*start.start_number];
    }
    std::vector<std::string> twice;
    for (const auto& [start_number, count] : holders) {
      if (count > 1) twice.push_back(std::to_string(start_number));
    }
    if (!twice.empty()) {
      record_conflict(state, operation, id, ConflictKind::NumbersTwice,
                      base::fill("class {}: numbers {} given twice", number, join_texts(twice)),
                      std::nullopt, twice, nullptr);
    }
  }
  state.start_lists.insert_or_assign(id, std::move(merge.merged));
  return std::nullopt;
}

}  // namespace

bool start_unstarted_entry(ShowState& state, const Operation& operation, std::uint64_t published,
                           std::uint64_t entry, std::optional<std::uint32_t> came_with) {
  const auto held = state.entries.find(entry);
  if (held == state.entries.end() || starts_in_published(state, published, entry)) return false;
  const Class* target = late_entry_class(state, published, held->second.team);
  // A class made of phases starts its entries in each phase: the entry then
  // stays among the unplaced.
  if (!target || !target->phases.empty()) return false;
  // A final class takes no one: the conflict names the rider and the class,
  // so that the secretary reopens it to place her.
  if (effective_class_status(state, *target) == ClassStatus::Final) {
    record_final_kept(state, operation, *target, entry);
    return false;
  }
  const std::string class_id = target->id;
  std::vector<Start>& rows = state.start_lists[class_id];
  IncomingRow incoming = incoming_row(state, *target, entry, held->second.team, rows);
  if (incoming.teams) state.classes.at(class_id).teams = std::move(*incoming.teams);
  const std::optional<std::uint32_t> given = incoming.row.start_number;
  rows.push_back(incoming.row);
  if (came_with && given && *came_with != *given) {
    state.renumbered.push_back(Renumbered{operation.id, class_id, entry, *came_with, *given});
  }
  set_last_writer(state, piece_key('o', class_id, entry), operation);
  set_last_writer(state, piece_key('n', class_id, entry), operation);
  return true;
}

Refusal apply_change(ShowState& state, const Operation& operation, StartsSet& change) {
  if (!change.seen) {
    state.start_lists.insert_or_assign(change.class_id, std::move(change.starts));
    return std::nullopt;
  }
  return apply_starts_merge(state, operation, change);
}

}  // namespace corvano::show::detail
