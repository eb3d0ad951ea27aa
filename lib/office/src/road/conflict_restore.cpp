// Putting back the version of a show's data that a conflict replaced: one
// change made from the conflict record, the state and the stored operations,
// stored on the editing road under "restore_conflict". The restored conflict
// and the conflicts that the stored change itself raised are then marked as
// seen; conflicts that another command brought in meanwhile stay new.

#include <algorithm>

#include "../commands/entries_touched.hpp"
#include "conflicts.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/edits/entries.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/fedapi/values.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/pair_repeats.hpp"
#include "corvano/show/start_numbers.hpp"
#include "corvano/show/startlist_order.hpp"
#include "corvano/show/store_meta.hpp"
#include "road_internal.hpp"

namespace corvano::office {

using show::ConflictKind;

namespace {

constexpr std::string_view kOtherUnknown = "the other version is not known";

// Writes the value into the object at the dotted path: missing members on the
// way are made, null ones become objects; a member of another kind on the way
// leaves no place to write, and the other version is then not known.
void write_at_path(nlohmann::json& target, std::string_view path, nlohmann::json value) {
  nlohmann::json* at = &target;
  for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
    nlohmann::json& member = (*at)[std::string(path.substr(0, dot))];
    if (member.is_null()) member = nlohmann::json::object();
    if (!member.is_object()) throw base::Failure(std::string(kOtherUnknown));
    at = &member;
    path.remove_prefix(dot + 1);
  }
  (*at)[std::string(path)] = std::move(value);
}

// `values` are the version to put back, by setting path.
show::Change restored_class(const show::ConflictRecord& record, const nlohmann::json& values,
                            const show::Class& cls) {
  nlohmann::json form = base::json::to_value(cls);
  for (const std::string& path : record.items) {
    nlohmann::json value;
    if (values.is_object()) {
      auto other = values.find(path);
      if (other != values.end()) value = *other;
    }
    write_at_path(form, path, std::move(value));
  }
  return show::ClassSet{base::json::from_value<show::Class>(form), std::nullopt};
}

show::Change restored_result(const show::ShowState& state, const show::ConflictRecord& record,
                             const nlohmann::json& values) {
  std::optional<std::uint64_t> entry;
  if (record.items.size() == 2) entry = show::read_unsigned_text(record.items[0]);
  if (!entry) throw base::Failure(std::string(kOtherUnknown));
  const std::string& field = record.items[1];
  return show::ResultEdited{
      record.class_id,
      *entry,
      {show::FieldChange{field, present_result_value(state, record.class_id, *entry, field),
                         other_result_value(values, field)}}};
}

// The entry left out, back under a new id: a team of another class under its
// team id (the ids of founded teams are the founding entry's id, given twice
// too) gives way to a team of its own; rows that the other office placed
// under the old id, in classes of the entry's own class, take the new id,
// and without such a row the entry is placed as a late entry is.
std::vector<show::Change> restored_entry(const show::ShowState& state,
                                         const show::ConflictRecord& record,
                                         std::uint64_t first_entry_id) {
  std::optional<show::Entry> entry = conflict_entry(record);
  if (!entry) throw base::Failure(std::string(kOtherUnknown));
  if (!state.published_classes.contains(entry->published)) {
    base::fail("unknown published class {}", entry->published);
  }
  const std::uint64_t old_id = entry->id;
  std::uint64_t id = first_entry_id;
  while (state.entries.contains(id)) id += edits::kLateEntryIdStep;
  entry->id = id;

  std::vector<show::Change> changes;
  if (entry->team) {
    auto team = state.teams.find(*entry->team);
    if (team == state.teams.end() || team->second.published != entry->published) {
      std::string name = team == state.teams.end() ? *entry->team : team->second.name;
      show::Team founded{std::to_string(id), entry->published, std::move(name), std::nullopt};
      entry->team = founded.id;
      changes.push_back(show::TeamSet{std::move(founded)});
    }
  }
  const std::optional<std::string> team = entry->team;
  const std::uint64_t published = entry->published;
  auto held = state.entries.find(old_id);
  const bool held_here = held != state.entries.end() && held->second.published == published;
  changes.push_back(show::EntryAdded{std::move(*entry)});

  bool placed = false;
  if (!held_here) {
    for (const auto& [class_id, cls] : state.classes) {
      if (cls.published != published) continue;
      auto rows = state.start_lists.find(class_id);
      if (rows == state.start_lists.end()) continue;
      std::vector<show::Start> starts = rows->second;
      bool moved = false;
      for (show::Start& start : starts) {
        if (start.entry == old_id) {
          start.entry = id;
          moved = true;
        }
      }
      if (!moved) continue;
      // Under fixed numbers the rows carry the number the merge gave the
      // kept entry's pair; the entry put back takes its own pair's, or the
      // next free one, when the state merges the list.
      std::vector<std::uint64_t> next_numbers;
      if (show::fixed_numbers_given(state)) next_numbers.push_back(id);
      changes.push_back(show::StartsSet{class_id, std::move(starts), std::nullopt,
                                        std::move(next_numbers), false});
      placed = true;
    }
  }
  if (!placed) {
    for (show::Change& change : edits::place_in_published(state, published, id, team)) {
      changes.push_back(std::move(change));
    }
  }
  return changes;
}

}  // namespace

std::optional<show::Entry> conflict_entry(const show::ConflictRecord& record) {
  if (record.kind != ConflictKind::EntryTwice) return std::nullopt;
  try {
    return base::json::from_value<show::Entry>(record.detail);
  } catch (const base::Failure&) {
    return std::nullopt;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::optional<base::Decimal> present_result_value(const show::ShowState& state,
                                                  const std::string& class_id, std::uint64_t entry,
                                                  const std::string& field) {
  auto result = state.results.find(show::ResultKey{class_id, entry});
  if (result == state.results.end()) return std::nullopt;
  if (field == "out") {
    if (!result->second.out) return std::nullopt;
    return base::Decimal(static_cast<std::int64_t>(*result->second.out));
  }
  auto value = result->second.values.find(field);
  if (value == result->second.values.end()) return std::nullopt;
  return value->second;
}

std::optional<base::Decimal> other_result_value(const nlohmann::json& values,
                                                const std::string& field) {
  if (!values.is_object()) return std::nullopt;
  auto value = values.find(field);
  if (value == values.end() || !(value->is_number() || value->is_string())) return std::nullopt;
  try {
    return fedapi::value_decimal(*value);
  } catch (const base::Failure&) {
    return std::nullopt;
  }
}

const show::StartsSet* other_starts_set(const show::Operation* other) {
  if (!other) return nullptr;
  const auto* starts = std::get_if<show::StartsSet>(&other->change);
  return starts && starts->seen ? starts : nullptr;
}

bool conflict_restorable(const show::ShowState& state, const show::ConflictRecord& record,
                         const show::Class* cls, const show::Operation* other) {
  if (record.kind == ConflictKind::EntryTwice) {
    // Until the pair is entered in its class again, here or elsewhere.
    std::optional<show::Entry> entry = conflict_entry(record);
    if (!entry || !state.published_classes.contains(entry->published)) return false;
    for (const auto& [id, set_up] : state.classes) {
      if (set_up.published == entry->published &&
          show::effective_class_status(state, set_up) == show::ClassStatus::Final) {
        return false;
      }
    }
    const std::optional<show::PairStart> start = show::pair_start(*entry);
    return !start || show::pair_entries(state, *start).empty();
  }
  if (!cls || show::effective_class_status(state, *cls) == show::ClassStatus::Final) return false;
  switch (record.kind) {
    case ConflictKind::ResultField:
    case ConflictKind::ClassFields:
      return true;
    case ConflictKind::RidersMoved:
    case ConflictKind::NumbersGiven:
      return other_starts_set(other) != nullptr;
    default:
      return false;
  }
}

std::vector<show::Change> restore_conflict_change(const std::vector<show::Operation>& operations,
                                                  const show::ShowState& state,
                                                  const std::string& conflict_id,
                                                  std::uint64_t first_entry_id) {
  auto record = std::find_if(state.conflict_records.begin(), state.conflict_records.end(),
                             [&](const show::ConflictRecord& r) { return r.id == conflict_id; });
  if (record == state.conflict_records.end()) base::fail("no conflict {}", conflict_id);
  if (record->kind == ConflictKind::EntryTwice) {
    if (!conflict_restorable(state, *record, nullptr, nullptr)) {
      throw base::Failure("this entry is in the show already, or its class is final");
    }
    return restored_entry(state, *record, first_entry_id);
  }
  const show::Class& cls = edits::editable_class(state, record->class_id);
  const auto find = [&](const std::string& id) -> const show::Operation* {
    auto found = std::find_if(operations.begin(), operations.end(),
                              [&](const show::Operation& o) { return o.id == id; });
    return found == operations.end() ? nullptr : &*found;
  };
  switch (record->kind) {
    case ConflictKind::RidersMoved:
    case ConflictKind::NumbersGiven: {
      const show::StartsSet* starts =
          other_starts_set(record->other ? find(*record->other) : nullptr);
      if (!starts) throw base::Failure(std::string(kOtherUnknown));
      return {*starts};
    }
    // The version the show no longer holds: the other one, or the one the
    // collision kept when the other was put back since.
    case ConflictKind::ClassFields:
      return {restored_class(*record, conflict_sides(state, *record, find).values, cls)};
    case ConflictKind::ResultField:
      return {restored_result(state, *record, conflict_sides(state, *record, find).values)};
    default:
      throw base::Failure("this conflict has no other version to put back");
  }
}

nlohmann::json run_restore_conflict(Office& office, std::string_view show,
                                    const std::string& conflict_id) {
  std::vector<show::Operation> operations;
  with_open_show(office, show,
                 [&](show::ShowStore& store) { operations = show::store_all_operations(store); });

  const std::uint64_t first_entry_id =
      edits::late_entry_first_id(office.now_millis(), office.device_id());
  std::vector<show::Change> restored;
  StoredEdit edit = run_edit_road(
      office, show, "restore_conflict",
      [&](const show::ShowState& state) {
        restored = restore_conflict_change(operations, state, conflict_id, first_entry_id);
        return restored;
      },
      nlohmann::json::object(),
      // Named by the entry and the class of what it put back.
      [&](const show::ShowState& state) { return naming_changes(restored)(state); });

  // The change is stored and undoable from here on: what follows only marks
  // conflicts as seen, and its failure leaves them new without failing the
  // restoration.
  try {
    std::vector<std::string> ids{conflict_id};
    with_open_show(office, show, [&](show::ShowStore& store) {
      for (const show::ConflictRecord& record : store.state.conflict_records) {
        if (std::find(edit.operation_ids.begin(), edit.operation_ids.end(), record.operation) !=
            edit.operation_ids.end()) {
          ids.push_back(record.id);
        }
      }
    });
    mark_conflicts_seen(office, show, ids);
  } catch (const base::Failure&) {
  }
  return edit.answer;
}

}  // namespace corvano::office
