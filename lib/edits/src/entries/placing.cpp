// Placing entries in start lists: the row of a new or moved entry, its start
// number, the class of a published class it goes to, the unplaced entries,
// the refusal of entries in final classes, and the commands `place_entry`,
// `move_to_class` and `move_entry`.
//
// A start list never holds two rows with one order (within one team, in a
// team class) or one start number: a row that comes in takes the highest
// order plus one, not the count plus one (after a removal leaves a gap the
// count would repeat an order), and a start number by the shared rule of
// incoming rows (`show::incoming_start_number`: the number the rider and horse
// carry, else the next past the greatest); a row moved between sections gives
// up a number the target list already uses, for none or the next one by the
// same rule (`show::travelling_start_number`). Under fixed numbers an entry
// whose rider or horse changes carries its new pair's number in all its lists.

#include <algorithm>
#include <map>

#include "corvano/base/failure.hpp"
#include "corvano/edits/entries.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/edits/start_order_steps.hpp"
#include "corvano/edits/undo.hpp"
#include "corvano/show/final_lines.hpp"
#include "corvano/show/late_starts.hpp"
#include "corvano/show/model_entry.hpp"
#include "corvano/show/pair_repeats.hpp"
#include "corvano/show/start_numbers.hpp"

namespace corvano::edits {

using show::Class;
using show::ShowState;
using show::Start;

namespace {

bool holds_entry(const std::vector<Start>& rows, std::uint64_t entry) {
  return std::ranges::any_of(rows, [entry](const Start& row) { return row.entry == entry; });
}

std::uint32_t highest_order(const std::vector<Start>& rows) {
  std::uint32_t highest = 0;
  for (const Start& row : rows) highest = std::max(highest, row.order);
  return highest;
}

show::StartsSet starts_set(const std::string& class_id, std::vector<Start> rows,
                           std::vector<std::uint64_t> next_numbers = {}) {
  return show::StartsSet{class_id, std::move(rows), std::nullopt, std::move(next_numbers), false};
}

}  // namespace

std::optional<std::uint32_t> next_start_number(const ShowState& state, const Class& cls,
                                               std::uint64_t entry) {
  return show::incoming_start_number(state, cls, entry,
                                     find_record_by_id(state.start_lists, cls.id));
}

EntryChanges place_start(const ShowState& state, const Class& cls, std::uint64_t entry,
                         const std::optional<std::string>& team) {
  EntryChanges changes;
  std::vector<Start> rows;
  if (const auto held = state.start_lists.find(cls.id); held != state.start_lists.end()) {
    rows = held->second;
  }
  show::IncomingRow incoming = show::incoming_row(state, cls, entry, team, rows);
  if (incoming.teams) {
    Class extended = copy_class_record_for_conflict(cls);
    extended.teams = std::move(*incoming.teams);
    changes.push_back(show::ClassSet{std::move(extended), std::nullopt});
  }
  if (!incoming.row.team_order) std::ranges::stable_sort(rows, {}, &Start::order);
  // A number the entry's rider and horse carry is theirs: the row keeps it
  // as it stands, and only a new number is left to the state to give, as
  // the next free one when the list is merged.
  const bool carried =
      incoming.row.start_number &&
      incoming.row.start_number == show::carried_start_number(state, cls, entry, rows);
  rows.push_back(incoming.row);
  std::vector<std::uint64_t> next_numbers;
  if (!carried) next_numbers.push_back(entry);
  changes.push_back(starts_set(cls.id, std::move(rows), std::move(next_numbers)));
  return changes;
}

void number_changed_pairs(const ShowState& state, EntryChanges& changes) {
  if (!show::fixed_numbers_given(state)) return;
  // Each entry as the edits leave it, in the order first edited.
  std::map<std::uint64_t, show::Entry> edited;
  std::vector<std::uint64_t> order;
  for (const show::Change& change : changes) {
    const auto* edit = std::get_if<show::EntryEdited>(&change);
    if (!edit) continue;
    auto entry = edited.find(edit->entry);
    if (entry == edited.end()) {
      const auto held = state.entries.find(edit->entry);
      if (held == state.entries.end()) continue;
      entry = edited.emplace(edit->entry, held->second).first;
      order.push_back(edit->entry);
    }
    show::apply_entry_edit(entry->second, edit->edit);
  }
  // Only the entries whose pair changes take another number; while those
  // given theirs later still leave a number, it can stay with the first.
  std::vector<show::ChangedPair> changed;
  for (const std::uint64_t id : order) {
    const show::StartNumberPair pair = show::start_number_pair(edited.at(id));
    if (pair != show::start_number_pair(state.entries.at(id))) changed.push_back({id, pair});
  }
  std::map<std::uint64_t, show::PairNumbers::Given> numbers;
  for (const auto& [id, given] : show::give_changed_pairs(state, changed)) numbers[id] = given;
  if (numbers.empty()) return;
  for (const auto& [class_id, held_rows] : state.start_lists) {
    const bool touched = std::ranges::any_of(
        held_rows, [&numbers](const Start& row) { return numbers.contains(row.entry); });
    if (!touched) continue;
    std::vector<Start> rows = find_record_by_id(state.start_lists, class_id);
    // The number of a changed pair is the state's to settle when it merges
    // the list: a new one as the next free one (written as given here, it
    // would be given twice when another office gives the same next number
    // meanwhile), a kept one unless another office has meanwhile put it on
    // another pair.
    std::vector<std::uint64_t> next_numbers;
    for (Start& row : rows) {
      const auto number = numbers.find(row.entry);
      if (number == numbers.end()) continue;
      next_numbers.push_back(row.entry);
      row.start_number = number->second.number;
    }
    changes.push_back(starts_set(class_id, std::move(rows), std::move(next_numbers)));
  }
}

EntryChanges place_in_class(const ShowState& state, const Class& cls, std::uint64_t entry,
                            const std::optional<std::string>& team) {
  std::vector<const Class*> phases;
  for (const std::string& id : cls.phases) {
    const auto phase = state.classes.find(id);
    if (phase != state.classes.end() && phase->second.phase) phases.push_back(&phase->second);
  }
  if (phases.empty()) return place_start(state, cls, entry, team);
  // The phases' start numbers count together, so every phase gives the
  // competitor the same one.
  EntryChanges changes;
  for (const Class* phase : phases) {
    for (show::Change& change : place_start(state, *phase, entry, team)) {
      changes.push_back(std::move(change));
    }
  }
  return changes;
}

EntryChanges place_in_published(const ShowState& state, std::uint64_t published,
                                std::uint64_t entry, const std::optional<std::string>& team) {
  const Class* chosen = show::late_entry_class(state, published, team);
  if (!chosen) return {};
  return place_in_class(state, *chosen, entry, team);
}

std::vector<std::uint64_t> unplaced_entries_of_published(const ShowState& state,
                                                         std::uint64_t published) {
  const std::vector<const Class*> classes = collect_matching_classes(state, published);
  std::vector<std::uint64_t> unplaced;
  if (classes.empty()) return unplaced;
  const auto take = [&](std::uint64_t id, const show::Entry& entry) {
    if (entry.published != published || entry.waiting_list ||
        entry.status != show::EntryStatus::Entered) {
      return;
    }
    const bool placed = std::ranges::any_of(classes, [&](const Class* cls) {
      const auto rows = state.start_lists.find(cls->id);
      return rows != state.start_lists.end() && holds_entry(rows->second, id);
    });
    if (!placed) unplaced.push_back(id);
  };
  // The published class's own entries when the state keeps them by class.
  if (const auto ids = show::entries_of_published(state, published)) {
    for (const std::uint64_t id : *ids) {
      if (const auto entry = state.entries.find(id); entry != state.entries.end()) {
        take(id, entry->second);
      }
    }
    return unplaced;
  }
  for (const auto& [id, entry] : state.entries) take(id, entry);
  return unplaced;
}

void find_entry_in_open_class(const ShowState& state, std::uint64_t entry) {
  if (const show::Class* cls = show::final_class_listing(state, entry)) {
    base::fail("class {} is final; reopen it first", cls->number);
  }
}

EntryChanges prepare_place_entry(const ShowState& state, std::uint64_t entry,
                                 const std::string& class_id) {
  const show::Entry& held = held_entry(state, entry);
  const auto cls = state.classes.find(class_id);
  if (cls == state.classes.end()) base::fail("unknown class {}", class_id);
  if (cls->second.published != held.published) base::fail("the entry is for another class");
  if (show::effective_class_status(state, cls->second) == show::ClassStatus::Final) {
    base::fail("class {} is final; reopen it first", cls->second.number);
  }
  if (std::ranges::count(unplaced_entries_of_published(state, held.published), entry) == 0) {
    base::fail("the entry is on a start list already");
  }
  if (const auto start = show::pair_start(held)) show::refuse_repeated_pair(state, *start, entry);
  return place_in_class(state, cls->second, entry, held.team);
}

EntryChanges prepare_move_to_class(const ShowState& state, std::uint64_t entry,
                                   std::uint64_t published) {
  const show::Entry& held = held_entry(state, entry);
  if (held.published == published) return {};
  const auto present = state.published_classes.find(held.published);
  const auto target = state.published_classes.find(published);
  if (target == state.published_classes.end()) base::fail("unknown published class {}", published);
  const bool has_present = present != state.published_classes.end();
  if (has_present && present->second.discipline != target->second.discipline) {
    base::fail("an entry moves to a class of the same discipline");
  }
  if ((has_present && present->second.team_size) || target->second.team_size || held.team) {
    base::fail("team classes: entries move with their team (not yet in the app)");
  }
  find_entry_in_open_class(state, entry);
  refuse_final_classes(state, published);
  if (auto start = show::pair_start(held)) {
    start->published = published;
    show::refuse_repeated_pair(state, *start, entry);
  }
  EntryChanges changes = removals_with_entry(state, entry);
  for (const auto& [class_id, rows] : state.start_lists) {
    if (!holds_entry(rows, entry)) continue;
    std::vector<Start> kept = find_record_by_id(state.start_lists, class_id);
    std::erase_if(kept, [entry](const Start& row) { return row.entry == entry; });
    std::uint32_t order = 0;
    for (Start& row : kept) row.order = ++order;
    changes.push_back(starts_set(class_id, std::move(kept)));
  }
  show::EntryEdit edit;
  edit.published = published;
  changes.push_back(show::EntryEdited{entry, std::move(edit)});
  for (show::Change& change : place_in_published(state, published, entry, std::nullopt)) {
    changes.push_back(std::move(change));
  }
  return changes;
}

EntryChanges prepare_move_entry(const ShowState& state, std::uint64_t entry,
                                const std::string& from, const std::string& to) {
  const Class& source = editable_class(state, from);
  const Class& target = editable_class(state, to);
  if (source.published != target.published) base::fail("only to another section of the same class");
  // One list cannot hold the entry twice; the page offers only other sections.
  if (from == to) base::fail("the entry is in this class already");
  std::vector<Start> source_rows = find_record_by_id(state.start_lists, from);
  const auto moved = std::ranges::find(source_rows, entry, &Start::entry);
  if (moved == source_rows.end()) base::fail("not a starter of this class");
  Start row = *moved;
  source_rows.erase(moved);
  std::uint32_t order = 0;
  for (Start& kept : source_rows) kept.order = ++order;
  std::vector<Start> target_rows = find_record_by_id(state.start_lists, to);
  row.order = highest_order(target_rows) + 1;
  // A number the target list already carries would start two riders under
  // one number: the row then comes in as an incoming row does, without a
  // number while the target's numbers are not given, else with its pair's or
  // the next free one, which is left to the state to give when the list is
  // merged.
  const show::TravellingNumber number =
      show::travelling_start_number(state, target, entry, row.start_number, target_rows);
  row.start_number = number.number;
  std::vector<std::uint64_t> next_numbers;
  if (number.fresh) next_numbers.push_back(entry);
  target_rows.push_back(row);
  EntryChanges changes;
  changes.push_back(starts_set(from, std::move(source_rows)));
  changes.push_back(starts_set(to, std::move(target_rows), std::move(next_numbers)));
  return changes;
}

}  // namespace corvano::edits
