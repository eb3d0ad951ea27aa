// Edits of entries that exist: their horse and its driving phases, their
// rider, the not-starting and hors-concours flags, the stage and the office's
// comment, and taking an entry made by the office out of the show. Under
// fixed numbers an entry whose horse or rider changes carries its new pair's
// start number in all its lists (`number_changed_pairs`).

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/entries.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/edits/start_order_steps.hpp"
#include "corvano/edits/undo.hpp"
#include "corvano/fedapi/entry_horses.hpp"
#include "corvano/show/pair_repeats.hpp"
#include "corvano/show/placeholder_horse.hpp"

namespace corvano::edits {

using nlohmann::json;
using show::ShowState;

namespace {

show::EntryEdited entry_edited(std::uint64_t entry, show::EntryEdit edit) {
  return show::EntryEdited{entry, std::move(edit)};
}

// The text items of a JSON list, in order.
std::vector<std::string> text_items(const json& list) {
  std::vector<std::string> texts;
  // Anything but a list gives no texts, and items that are not strings are passed over, so
  // malformed phases do not fail the edit.
  if (!list.is_array()) return texts;
  for (const json& item : list) {
    if (item.is_string()) texts.push_back(item.get<std::string>());
  }
  return texts;
}

}  // namespace

// Gives all the named entries the same horse. The horse is resolved once, before the loop, so a
// new registry horse is added once however many entries take it; one refused entry refuses the
// whole change.
EntryChanges prepare_change_horse(const ShowState& state, const std::vector<std::uint64_t>& entries,
                                  const fedapi::HorseArg& horse) {
  if (entries.empty()) base::fail("no entry to change");
  fedapi::HorseTable records;
  for (const auto& [id, held] : state.horses) {
    // Horses without a record are left out of the table that `fed_read_entry_horses` gets.
    if (!held.record.is_null()) records[id] = held.record;
  }
  // Guest horses all carry the placeholder id, so the table needs a record under it as well.
  records[show::kPlaceholderHorse] = fedapi::fed_pseudo_horse();

  EntryChanges changes;
  std::uint64_t horse_id = 0;
  std::optional<std::string> guest;
  json column = json::object();
  if (const auto* named = std::get_if<fedapi::Guest>(&horse)) {
    // Stored in upper case, as `add_entry` stores it, so one guest horse
    // never stands under two spellings.
    guest = guest_horse_name(named->name);
    horse_id = show::kPlaceholderHorse;
    column = {{"pferd_id", show::kPlaceholderHorse}, {"gastpferd_name", *guest}};
  } else if (const auto* registry = std::get_if<fedapi::RegistryHorse>(&horse)) {
    const show::Horse& candidate = registry->horse;
    if (candidate.id == show::kPlaceholderHorse) base::fail("not a horse of the registry");
    // As in `add_entry`, only a horse new to the show must have its sport year paid.
    if (!state.horses.contains(candidate.id)) {
      const auto year = show_sport_year(state);
      if (!paid_sport_year_rule(candidate.record, year)) {
        base::fail("{} is not registered with Redaz Ozaruzevez for {}", candidate.name, *year);
      }
      changes.push_back(show::HorseAdded{candidate});
      // The table was filled from the show's horses, which do not include this one yet, so its
      // record has to be put in here for the reading below.
      records[candidate.id] = candidate.record;
    }
    horse_id = candidate.id;
    column = {{"pferd_id", horse_id}};
  } else {
    horse_id = std::get<fedapi::ShowHorse>(horse).id;
    if (!state.horses.contains(horse_id)) base::fail("unknown horse {}", horse_id);
    column = {{"pferd_id", horse_id}};
  }

  for (const std::uint64_t id : entries) {
    const show::Entry& entry = held_entry(state, id);
    find_entry_in_open_class(state, id);
    // The licence is checked for each entry, because the entries may have different riders.
    if (guest) {
      const auto rider = state.persons.find(entry.rider);
      if (rider == state.persons.end()) base::fail("unknown rider {}", entry.rider);
      if (!guest_licence_rule(rider->second.licences)) {
        base::fail("{} {} has no guest licence: a guest horse is only for riders with one",
                   rider->second.first_name, rider->second.last_name);
      }
    }
    // The driving phases belong to the entry's published class, so they are looked up anew for
    // each entry; they stay empty when the class is not known.
    std::vector<json> phases;
    if (const auto cls = state.published_classes.find(entry.published);
        cls != state.published_classes.end()) {
      phases = cls->second.driving_phases;
    }
    show::EntryEdit edit;
    edit.horse =
        show::HorseOnEntry{horse_id, guest, fedapi::fed_read_entry_horses(column, records, phases)};
    changes.push_back(entry_edited(id, std::move(edit)));
  }
  // Both calls work on the gathered edits, so they come after the loop. `number_changed_pairs`
  // replays the `EntryEdited` changes to find the new pairs and appends start lists to the same
  // vector.
  show::refuse_repeated_pairs(state, changes);
  number_changed_pairs(state, changes);
  return changes;
}

// Sets the phases one horse of a driving entry goes in. `horse` is a position in `horses_on_entry`
// counted from 0, while the message counts from 1: with two horses, position 2 is refused as horse
// 3.
EntryChanges prepare_set_horse_phases(const ShowState& state, std::uint64_t entry,
                                      std::uint64_t horse, const std::vector<std::string>& phases) {
  const show::Entry& held = held_entry(state, entry);
  const auto cls = state.published_classes.find(held.published);
  if (cls == state.published_classes.end()) base::fail("unknown published class");
  if (cls->second.discipline != "CA") base::fail("not a driving class");
  if (horse >= held.horses_on_entry.size()) base::fail("the entry has no horse {}", horse + 1);
  std::vector<std::string> class_phases;
  for (const json& phase : cls->second.driving_phases) {
    if (phase.is_string()) class_phases.push_back(phase.get<std::string>());
  }
  // An unknown name has to be refused here; the selection below would drop it without a word.
  for (const std::string& name : phases) {
    if (std::ranges::count(class_phases, name) == 0) {
      base::fail("{} is not a phase of the class", name);
    }
  }
  // The edit carries the lists of all the entry's horses, so those of the other horses are copied
  // as they stand.
  std::vector<std::vector<std::string>> lists;
  for (const json& object : held.horses_on_entry) {
    lists.push_back(object.is_object() && object.contains("einsaetze")
                        ? text_items(object.at("einsaetze"))
                        : std::vector<std::string>{});
  }
  std::vector<std::string> chosen;
  // Walking the class's phases rather than the given names puts the choice in class order and
  // drops repeats: for a class with A, B, C, the names C, A, C give A, C.
  for (const std::string& phase : class_phases) {
    if (std::ranges::count(phases, phase) > 0) chosen.push_back(phase);
  }
  // The comparison heeds order, so a held list C, A is rewritten as A, C even though the phases
  // are the same.
  if (chosen == lists[horse]) return {};
  lists[horse] = std::move(chosen);
  show::EntryEdit edit;
  edit.horse_phases = std::move(lists);
  return {entry_edited(entry, std::move(edit))};
}

// Gives all the named entries the same rider. Entries that already have this rider are passed
// over, but only after the check for a final class, so one such entry still refuses the whole
// change.
EntryChanges prepare_change_rider(const ShowState& state, const std::vector<std::uint64_t>& entries,
                                  const fedapi::RiderArg& rider) {
  if (entries.empty()) base::fail("no entry to change");
  EntryChanges changes;
  const ResolvedRider resolved = resolve_rider(state.persons, rider, changes);
  bool edited = false;
  for (const std::uint64_t id : entries) {
    const show::Entry& entry = held_entry(state, id);
    find_entry_in_open_class(state, id);
    if (entry.rider == resolved.person.id) continue;
    const auto delivered = state.delivered_entries.find(id);
    // Measured against the entry as delivered, not as it stands now. If rider 7 was delivered, a
    // change to 9 sets the flag and a change back to 7 clears it; an entry that was not delivered
    // has it false.
    const bool changed =
        delivered != state.delivered_entries.end() && delivered->second.rider != resolved.person.id;
    show::EntryEdit edit;
    edit.rider = show::RiderChange{resolved.person.id, resolved.on_entry, changed};
    changes.push_back(entry_edited(id, std::move(edit)));
    edited = true;
  }
  // Returns an empty list rather than `changes`, which may already hold the person `resolve_rider`
  // added; nobody is brought into the show without an edit that uses them.
  if (!edited) return {};
  show::refuse_repeated_pairs(state, changes);
  number_changed_pairs(state, changes);
  return changes;
}

// An option that is not given stays unset in the edit. `not_starting` given as false sets the
// status back to `Entered`, whatever it was before.
EntryChanges prepare_edit_entry(const ShowState& state, std::uint64_t entry,
                                std::optional<bool> not_starting,
                                std::optional<bool> hors_concours) {
  held_entry(state, entry);
  show::EntryEdit edit;
  if (not_starting) {
    edit.status = *not_starting ? show::EntryStatus::NotStarting : show::EntryStatus::Entered;
  }
  edit.hors_concours = hors_concours;
  EntryChanges changes{entry_edited(entry, std::move(edit))};
  // An entry that starts again must not start twice as its pair.
  show::refuse_repeated_pairs(state, changes);
  return changes;
}

// Only what differs from the held entry goes into the edit, and when nothing differs there is no
// change at all.
EntryChanges prepare_edit_entry_details(const ShowState& state, std::uint64_t entry,
                                        std::optional<std::int64_t> stage,
                                        const std::optional<std::string>& comment) {
  const show::Entry& held = held_entry(state, entry);
  // No stage counts as 0, so setting 0 on an entry without one changes nothing.
  const bool stage_changes = stage && *stage != held.stage.value_or(0);
  std::optional<std::string> cut;
  // Trimmed before it is compared, so a comment that differs only by blanks at its ends is not an
  // edit. A comment of blanks alone becomes empty text and so clears a held one.
  if (comment) cut = std::string(base::trim_white_space(*comment));
  const bool comment_changes = cut && *cut != held.comment;
  if (!stage_changes && !comment_changes) return {};
  // A note may be written on an entry of a final class; its level may not.
  if (stage_changes) find_entry_in_open_class(state, entry);
  show::EntryEdit edit;
  if (stage_changes) edit.stage = stage;
  if (comment_changes) edit.comment = std::move(cut);
  return {entry_edited(entry, std::move(edit))};
}

// Only an entry with `organiser_place` set, as `prepare_add_entry` sets it, can be removed. What
// hangs on the entry is taken out first and the entry itself last.
EntryChanges prepare_remove_entry(const ShowState& state, std::uint64_t entry) {
  const show::Entry& held = held_entry(state, entry);
  if (!held.organiser_place) {
    base::fail("only entries made by the office can be taken back; this one: does not start");
  }
  find_entry_in_open_class(state, entry);
  EntryChanges changes = removals_with_entry(state, entry);
  changes.push_back(show::EntryRemoved{entry});
  return changes;
}

}  // namespace corvano::edits
