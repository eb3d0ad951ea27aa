// Record lookups and copies for the change builders. The records are plain
// values, so a copy is the record's own copy; the copies are named so that a
// builder says which record it takes as the base of its change.

#include "corvano/edits/lookups.hpp"

#include <algorithm>

#include "corvano/base/failure.hpp"

namespace corvano::edits {

using namespace corvano::show;

// The gate that the sheet builders pass before anything else. The reference leads into
// state.classes, so it holds only while the state keeps that class.
const Class& editable_class(const ShowState& state, const std::string& class_id) {
  auto held = state.classes.find(class_id);
  if (held == state.classes.end()) base::fail("unknown class {}", class_id);
  // The test uses the effective status worked out from the state, which need not be the status
  // stored in the record.
  if (effective_class_status(state, held->second) == ClassStatus::Final) {
    base::fail("class {} is final; reopen it first", held->second.number);
  }
  return held->second;
}

const show::Entry& held_entry(const ShowState& state, std::uint64_t entry) {
  const auto held = state.entries.find(entry);
  if (held == state.entries.end()) base::fail("unknown entry {}", entry);
  return held->second;
}

std::vector<Start> find_record_by_id(const std::map<std::string, std::vector<Start>>& start_lists,
                                     const std::string& class_id) {
  auto held = start_lists.find(class_id);
  if (held == start_lists.end()) return {};
  // Sorting works on a copy, so the state's own list keeps its order and the caller may change the
  // rows freely.
  std::vector<Start> rows = held->second;
  // The stable sort keeps rows with equal order as they were stored: orders 2, 1, 2 come out as 1,
  // the first 2, then the second 2.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Start& a, const Start& b) { return a.order < b.order; });
  return rows;
}

// Riders' sheets and aside sheets lie in two maps with different keys, and the kind of place picks
// the map. An empty place gives nullptr, which the callers turn into their own message; otherwise
// the pointer leads into the state.
const JudgeSheet* find_sheet(const ShowState& state, const std::string& class_id,
                             const SheetPlace& place) {
  if (const auto* rider = std::get_if<SheetPlace::Rider>(&place.value)) {
    auto held = state.sheets.find(SheetKey{class_id, rider->entry, rider->judge});
    return held == state.sheets.end() ? nullptr : &held->second;
  }
  const auto& aside = std::get<SheetPlace::Aside>(place.value);
  auto held = state.aside_sheets.find(AsideKey{class_id, aside.slot});
  return held == state.aside_sheets.end() ? nullptr : &held->second;
}

ClassOptions copy_class_options(const ClassOptions& options) {
  return options;
}

Class copy_class_for_change(const Class& cls) {
  Class copy = cls;
  // The first copy already holds the options; this line sends them through copy_class_options, so
  // both ways of copying options stay the same.
  copy.options = copy_class_options(cls.options);
  return copy;
}

Class copy_class_record_for_conflict(const Class& cls) {
  return cls;
}

Entry copy_entry_record(const Entry& entry) {
  return entry;
}

Horse copy_model_record(const Horse& horse) {
  return horse;
}

Person clone_text_fields_record(const Person& person) {
  return person;
}

Prizes copy_prizes_record(const Prizes& prizes) {
  return prizes;
}

Assignment copy_assignment(const Assignment& assignment) {
  return assignment;
}

}  // namespace corvano::edits
