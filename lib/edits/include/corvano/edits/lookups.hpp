#pragma once
// Record lookups and copies shared by the change builders of the editing
// commands. A builder never changes a record of the state: it finds the record
// here, takes a complete copy, changes the copy and puts it into its change.
//
//   const show::Class& cls = edits::editable_class(state, class_id);  // may throw
//   show::Class changed = edits::copy_class_for_change(cls);
//   changed.name = name;
//   return {show::ClassSet{std::move(changed), std::nullopt}};
//
// Everything here only reads the state; only `editable_class` can fail.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::edits {

// The class a command is about, for a change: fails with "unknown class {}"
// (the id as given) when the state holds no class of that id (bytes compared),
// and with "class {} is final; reopen it first" (the class's number) when its
// effective status is Final: its own status is, or it is a phase whose parent
// class is held and Final.
const show::Class& editable_class(const show::ShowState& state, const std::string& class_id);

// The entry of that id: fails with "unknown entry {}" when the state holds
// none.
const show::Entry& held_entry(const show::ShowState& state, std::uint64_t entry);

// A copy of the class's start list sorted by `order` (stable: rows of equal
// order keep their stored order); empty when the class has none.
std::vector<show::Start> find_record_by_id(
    const std::map<std::string, std::vector<show::Start>>& start_lists,
    const std::string& class_id);

// The sheet at a place of a class: a rider's place among the judge sheets by
// entry and judge, an aside place among the aside sheets by slot; none when
// nothing lies there.
const show::JudgeSheet* find_sheet(const show::ShowState& state, const std::string& class_id,
                                   const show::SheetPlace& place);

// Complete, independent copies: every field, nested list, map, optional part
// and raw federation value; nothing is reset on the way.
show::ClassOptions copy_class_options(const show::ClassOptions& options);
show::Class copy_class_for_change(const show::Class& cls);
show::Class copy_class_record_for_conflict(const show::Class& cls);
show::Entry copy_entry_record(const show::Entry& entry);
show::Horse copy_model_record(const show::Horse& horse);
show::Person clone_text_fields_record(const show::Person& person);
show::Prizes copy_prizes_record(const show::Prizes& prizes);
show::Assignment copy_assignment(const show::Assignment& assignment);

}  // namespace corvano::edits
