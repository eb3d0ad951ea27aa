// Applying the changes with which the office adds, edits and removes entries
// and keeps the persons, horses, addresses and teams they refer to.

#include <algorithm>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/final_lines.hpp"
#include "state_apply.hpp"

namespace corvano::show::detail {

Refusal keep_final_class(ShowState& state, const Operation& operation, const Class* cls,
                         std::optional<std::uint64_t> entry) {
  if (!cls) return std::nullopt;
  record_final_kept(state, operation, *cls, entry);
  return kept_refusal(state, *cls);
}

namespace {

// An edit or removal of an entry stamped before a finalisation of a class
// that listed the entry and did not know it stays out, as the results made
// before a finalisation that it did not know do: the class stays as it was
// finalised, and the state records that it was kept.
Refusal hold_back_late_edit(ShowState& state, const Operation& operation, std::uint64_t entry) {
  if (state.finalisations.empty()) return std::nullopt;
  const Finalisation* late = late_entry_edit(state, operation, entry);
  if (!late) return std::nullopt;
  const Class& cls = state.classes.at(late->class_id);
  record_final_kept(state, operation, cls, entry);
  return base::fill("late change for final class {}", cls.number);
}

// Notes an accepted edit or removal of the entry, for the finalisations to
// come.
void note_entry_edit(ShowState& state, const Operation& operation, std::uint64_t entry) {
  state.entry_edit_operations[entry].push_back(operation.id);
}

}  // namespace

Refusal apply_change(ShowState& state, const Operation& operation, EntryAdded& change) {
  const Entry& incoming = change.entry;
  if (auto held = state.entries.find(incoming.id); held != state.entries.end()) {
    // Two offices gave one id to two different entries: the later one stays
    // out of the show, and a conflict keeps it whole so that it can be put
    // back under an id of its own.
    if (base::json::to_value(held->second) != base::json::to_value(incoming)) {
      std::string class_id;
      for (const auto& [id, cls] : state.classes) {
        if (cls.published == incoming.published) {
          class_id = id;
          break;
        }
      }
      record_conflict(state, operation, class_id, ConflictKind::EntryTwice,
                      base::fill("entry {} given on two devices", incoming.id), std::nullopt,
                      {std::to_string(incoming.id)}, base::json::to_value(incoming));
    }
    return base::fill("entry {} exists", incoming.id);
  }
  const std::uint64_t id = incoming.id;
  state.removed_entries.erase(id);
  store_entry(state, id, std::move(change.entry));
  note_pair_repeat(state, operation, std::nullopt, id);
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation& operation, EntryEdited& change) {
  auto held = state.entries.find(change.entry);
  if (held == state.entries.end()) return base::fill("unknown entry {}", change.entry);
  if (Refusal refusal =
          keep_final_class(state, operation, final_class_changed_by(state, change), change.entry))
    return refusal;
  if (edit_changes_ranked_fields(held->second, change.edit)) {
    if (Refusal refusal = hold_back_late_edit(state, operation, change.entry)) return refusal;
  }
  note_entry_edit(state, operation, change.entry);
  const std::uint64_t published = held->second.published;
  const std::optional<PairStart> before = pair_start(held->second);
  apply_entry_edit(held->second, change.edit);
  derive_entry_texts(held->second);
  move_entry_index(state, held->first, published, held->second.published);
  note_pair_repeat(state, operation, before, change.entry);
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation& operation, EntryRemoved& change) {
  auto held = state.entries.find(change.entry);
  if (held == state.entries.end()) return base::fill("unknown entry {}", change.entry);
  if (Refusal refusal =
          keep_final_class(state, operation, final_class_changed_by(state, change), change.entry))
    return refusal;
  if (Refusal refusal = hold_back_late_edit(state, operation, change.entry)) return refusal;
  note_entry_edit(state, operation, change.entry);
  // Kept so that what still names the entry (a conflict's card, a result
  // typed meanwhile on another computer) names the rider and the horse.
  RemovedEntry removed{held->second, operation.stamp.device, {}};
  erase_entry(state, change.entry);
  for (auto& [class_id, starts] : state.start_lists) {
    std::erase_if(starts, [&](const Start& start) {
      if (start.entry != change.entry) return false;
      removed.numbers.insert_or_assign(class_id, start.start_number);
      return true;
    });
  }
  state.removed_entries.insert_or_assign(change.entry, std::move(removed));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, PersonAdded& change) {
  const std::uint64_t id = change.person.id;
  add_person(state, id, std::move(change.person));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, HorseAdded& change) {
  const std::uint64_t id = change.horse.id;
  add_horse(state, id, std::move(change.horse));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, AddressSet& change) {
  return apply_address(state, change, nullptr);
}

Refusal apply_address(ShowState& state, AddressSet& change,
                      const std::vector<std::uint64_t>* candidates) {
  change.contact.person = change.person;
  state.contacts.insert_or_assign(change.person, std::move(change.contact));
  auto person = state.persons.find(change.person);
  if (person != state.persons.end()) person->second.town = change.town;
  const auto set_town = [&change](Entry& entry) {
    if (entry.rider == change.person && entry.rider_on_entry) {
      entry.rider_on_entry->town = change.town;
      derive_entry_texts(entry);
    }
  };
  if (candidates) {
    for (std::uint64_t id : *candidates) {
      if (auto held = state.entries.find(id); held != state.entries.end()) set_town(held->second);
    }
  } else {
    for (auto& [id, entry] : state.entries) set_town(entry);
  }
  state.local_address_persons.insert(change.person);
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation& operation, TeamSet& change) {
  if (Refusal refusal =
          keep_final_class(state, operation, final_class_changed_by(state, change), std::nullopt))
    return refusal;
  state.teams.insert_or_assign(change.team.id, std::move(change.team));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation& operation, TeamRemoved& change) {
  const bool named = std::any_of(state.entries.begin(), state.entries.end(),
                                 [&](const auto& held) { return held.second.team == change.team; });
  if (named) return base::fill("team {} has entries", change.team);
  // A final class's teams stay as it was finalised.
  if (Refusal refusal =
          keep_final_class(state, operation, final_class_changed_by(state, change), std::nullopt))
    return refusal;
  state.teams.erase(change.team);
  for (auto& [id, cls] : state.classes) std::erase(cls.teams, change.team);
  return std::nullopt;
}

}  // namespace corvano::show::detail
