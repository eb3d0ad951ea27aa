// Applying what comes from outside the office: the event import, the
// federation's deliveries, and the records of what was sent back. Deliveries
// overwrite what they carry and never delete what they do not mention.

#include <map>
#include <type_traits>
#include <utility>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/show/delivered.hpp"
#include "corvano/show/final_lines.hpp"
#include "corvano/show/start_numbers.hpp"
#include "state_apply.hpp"

namespace corvano::show::detail {

namespace {

// Stores each record under its key, a later record of the list winning; the
// records are copied from a list given as a constant, moved out of any other.
template <typename Map, typename Records, typename Key>
void upsert_all(Map& map, Records&& records, Key key) {
  for (auto& record : records) {
    if constexpr (std::is_const_v<std::remove_reference_t<Records>>) {
      map.insert_or_assign(key(record), record);
    } else {
      map.insert_or_assign(key(record), std::move(record));
    }
  }
}

constexpr auto by_id = [](const auto& record) { return record.id; };

// The town the office set for a person, when it set one and the show holds it.
const std::string* office_town(const ShowState& state, std::uint64_t person) {
  if (!state.local_address_persons.contains(person)) return nullptr;
  auto held = state.persons.find(person);
  if (held == state.persons.end() || held->second.town.empty()) return nullptr;
  return &held->second.town;
}

// The delivered entries whose rider or horse differs from the entry the show
// holds, with the pairs they become.
std::vector<ChangedPair> changed_pairs(const ShowState& state, const std::vector<Entry>& entries) {
  std::vector<ChangedPair> changed;
  for (const Entry& entry : entries) {
    const auto held = state.entries.find(entry.id);
    if (held != state.entries.end() &&
        start_number_pair(held->second) != start_number_pair(entry)) {
      changed.push_back(ChangedPair{entry.id, start_number_pair(entry)});
    }
  }
  return changed;
}

// Under fixed numbers given, the rows of entries whose rider or horse a
// delivery changes take their new pairs' numbers (`give_changed_pairs`, as
// on every road that changes a pair) in every list that is not final; the
// operation writes those numbers.
void number_delivered_pairs(ShowState& state, const Operation& operation,
                            const std::vector<ChangedPair>& changed) {
  std::map<std::uint64_t, std::uint32_t> numbers;
  for (const auto& [entry, given] : give_changed_pairs(state, changed)) {
    numbers.insert_or_assign(entry, given.number);
  }
  if (numbers.empty()) return;
  for (auto& [class_id, rows] : state.start_lists) {
    // A final class's numbers stand as its results were made.
    const auto cls = state.classes.find(class_id);
    if (cls != state.classes.end() && ranking_held(state, cls->second)) continue;
    for (Start& row : rows) {
      const auto number = numbers.find(row.entry);
      if (number == numbers.end() || row.start_number == number->second) continue;
      row.start_number = number->second;
      set_last_writer(state, piece_key('n', class_id, row.entry), operation);
    }
  }
}

// The entry as the state takes it from a delivery: what a ranking reads of
// it stays as the held entry has it while a final class lists it, and the
// state records that the class was kept; the rest is the delivery's.
// Whether it was kept.
bool keep_final_lines(ShowState& state, const Operation& operation, const Entry* held,
                      Entry& incoming) {
  if (!held || !entry_ranked_fields_differ(*held, incoming)) return false;
  const Class* cls = final_class_listing(state, held->id);
  if (!cls) return false;
  keep_ranked_fields(incoming, *held);
  record_final_kept(state, operation, *cls, held->id);
  return true;
}

// Upserts the delivered scoring tables or programmes; what a ranking reads
// of one that a final class is ranked by stays as held, and the state
// records that the class was kept.
template <typename Map, typename Records>
void upsert_definitions(ShowState& state, const Operation& operation, Map& map,
                        Records& records) {
  for (auto& record : records) {
    if (const Class* cls = final_class_changed_by(state, record)) {
      keep_ranked_parts(record, map.at(record.id));
      record_final_kept(state, operation, *cls, record);
    }
    map.insert_or_assign(record.id, std::move(record));
  }
}

// Upserts the delivered published classes or reasons; what a final class's
// ranking reads of one stays as held, and the state records that the class
// was kept.
template <typename Map, typename Records>
void upsert_federation_records(ShowState& state, const Operation& operation, Map& map,
                               Records& records) {
  for (auto& record : records) {
    if (const Class* cls = final_class_changed_by(state, record)) {
      keep_ranked_parts(record, map.at(record.id));
      record_final_kept(state, operation, *cls, std::nullopt);
    }
    map.insert_or_assign(record.id, std::move(record));
  }
}

// Upserts the delivered teams; a team a final class lists keeps the name
// and start number its ranking reads, and the state records that the class
// was kept.
void upsert_teams(ShowState& state, const Operation& operation, std::vector<Team>& teams) {
  for (Team& team : teams) {
    if (const Class* cls = final_class_changed_by(state, TeamSet{team})) {
      const Team& held = state.teams.at(team.id);
      team.name = held.name;
      team.start_number = held.start_number;
      record_final_kept(state, operation, *cls, std::nullopt);
    }
    state.teams.insert_or_assign(team.id, std::move(team));
  }
}

}  // namespace

Refusal apply_change(ShowState& state, const Operation& operation, EventImported& change) {
  for (auto& [table, rows] : change.master) state.master.insert_or_assign(table, std::move(rows));
  upsert_federation_records(state, operation, state.reasons, change.reasons);
  upsert_all(state.categories, change.categories, by_id);
  // The entries as the show takes them; the delivered copies stay as
  // delivered.
  std::vector<Entry> taken = change.entries;
  for (Entry& entry : taken)
    keep_final_lines(state, operation, state_entry(state, entry.id), entry);
  const std::vector<ChangedPair> changed = changed_pairs(state, taken);
  state.event = std::move(change.event);
  upsert_federation_records(state, operation, state.published_classes, change.published_classes);
  for (Person& person : change.persons) {
    if (const std::string* town = office_town(state, person.id)) person.town = *town;
    const std::uint64_t id = person.id;
    store_person(state, id, std::move(person));
  }
  for (Horse& horse : change.horses) {
    const std::uint64_t id = horse.id;
    store_horse(state, id, std::move(horse));
  }
  std::map<std::uint64_t, std::optional<PairStart>> starts;
  for (Entry& entry : taken) {
    if (!starts.contains(entry.id)) {
      const Entry* held = state_entry(state, entry.id);
      starts.emplace(entry.id, held ? pair_start(*held) : std::nullopt);
    }
    const std::uint64_t id = entry.id;
    store_entry(state, id, std::move(entry));
  }
  note_pair_repeats(state, operation, starts);
  upsert_all(state.delivered_entries, change.entries, by_id);
  upsert_teams(state, operation, change.teams);
  upsert_definitions(state, operation, state.scoring_tables, change.scoring_tables);
  upsert_definitions(state, operation, state.programmes, change.programmes);
  number_delivered_pairs(state, operation, changed);
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, PrivateDataDelivered& change) {
  for (Contact& contact : change.contacts) {
    if (!state.local_address_persons.contains(contact.person)) {
      state.contacts.insert_or_assign(contact.person, std::move(contact));
    }
  }
  for (EntryNote& note : change.notes) {
    if (note.remarks.empty() && note.companion.empty()) {
      state.notes.erase(note.entry);
    } else {
      state.notes.insert_or_assign(note.entry, std::move(note));
    }
  }
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation& operation, EntryDelivered& change) {
  Entry& delivered = change.entry;
  const std::uint64_t id = delivered.id;
  Entry merged;
  auto current = state.entries.find(id);
  auto previous = state.delivered_entries.find(id);
  const std::optional<PairStart> before =
      current == state.entries.end() ? std::nullopt : pair_start(current->second);
  if (current != state.entries.end() && previous != state.delivered_entries.end()) {
    DeliveredMerge merge = apply_delivered(current->second, previous->second, delivered);
    for (std::string& text : merge.notices) {
      state.delivery_notices.push_back(DeliveryNotice{operation.id, std::move(text), id});
    }
    merged = std::move(merge.entry);
  } else {
    merged = delivered;
  }
  if (current != state.entries.end()) keep_final_lines(state, operation, &current->second, merged);
  if (merged.rider_on_entry) {
    if (const std::string* town = office_town(state, merged.rider)) {
      merged.rider_on_entry->town = *town;
    }
  }
  // The entry's rows carry its new rider and horse's number, as on every
  // road that changes an entry's pair.
  if (current != state.entries.end() &&
      start_number_pair(current->second) != start_number_pair(merged)) {
    number_delivered_pairs(state, operation, {{id, start_number_pair(merged)}});
  }
  store_entry(state, id, std::move(merged));
  state.delivered_entries.insert_or_assign(id, std::move(delivered));
  note_pair_repeat(state, operation, before, id);
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, RolesDelivered& change) {
  state.roles = std::move(change.roles);
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, OfficialsDelivered& change) {
  state.officials.clear();
  upsert_all(state.officials, change.officials, [](const Official& o) { return o.person; });
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, AssignmentLookedUp& change) {
  auto held = state.assignments.find(change.assignment);
  if (held == state.assignments.end()) {
    return base::fill("unknown assignment {}", change.assignment);
  }
  held->second.looked_up = true;
  if (change.fed_id) held->second.fed_id = change.fed_id;
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation& operation, Uploaded& change) {
  if (const auto* withdrawn = std::get_if<Upload::StartListsWithdrawn>(&change.upload.value)) {
    state.uploads.erase(Upload{Upload::StartLists{withdrawn->published}});
  }
  state.uploads.insert_or_assign(
      std::move(change.upload),
      UploadRecord{operation.author, operation.id, operation.stamp.millis});
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, EventNumbersSet& change) {
  if (!state.event) return std::string("no event");
  state.event->fixed_start_numbers = change.fixed;
  state.event->start_numbers_assigned = change.assigned;
  return std::nullopt;
}

}  // namespace corvano::show::detail
