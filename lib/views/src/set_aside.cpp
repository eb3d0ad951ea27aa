// What a change the show did not take would have done to its entry, part by
// part, with the names a secretary reads.

#include "corvano/views/set_aside.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <concepts>
#include <type_traits>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/final_lines.hpp"
#include "corvano/show/startlist_order.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/small_views.hpp"

// Both `what` and `to` are written even when empty. `field` is dropped when empty and takes its
// default when absent, so an empty one and a missing one read the same. The form is static and
// built once, on first use.
CORVANO_JSON_DEFINE(corvano::views::SetAsidePart) {
  using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)
  using P = corvano::views::SetAsidePart;
  static const Record<P> form("struct SetAsidePart", {
                                                         field("what", &P::what),
                                                         field("to", &P::to),
                                                         field("field", &P::field)
                                                             .defaulted()
                                                             .omit(Omit::WhenEmpty),
                                                     });
  return form;
}

namespace corvano::views {

namespace {

using show::Change;
using show::Entry;
using show::ShowState;

// What kind of change it was, in the page's words.
std::string what_of(const Change& change) {
  // The kind is chosen at compile time from the type held. set_aside_of compares the returned text
  // with "result", "change" and "entry_edit", so those three words have to stay the same in both
  // places.
  return std::visit(
      [](const auto& c) -> std::string {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, show::ResultEdited> ||
                      std::is_same_v<T, show::ResultEntered> ||
                      std::is_same_v<T, show::ResultRemoved> ||
                      std::is_same_v<T, show::TeamResultEntered>) {
          return "result";
        } else if constexpr (std::is_same_v<T, show::JudgeSheetEntered> ||
                             std::is_same_v<T, show::SheetEdited> ||
                             std::is_same_v<T, show::SheetMoved> ||
                             std::is_same_v<T, show::SheetSet> ||
                             std::is_same_v<T, show::TeamSheetEdited>) {
          return "marks";
        } else if constexpr (std::is_same_v<T, show::RankSet>) {
          return "rank";
        } else if constexpr (std::is_same_v<T, show::JuryPenaltySet>) {
          return "penalty";
        } else if constexpr (std::is_same_v<T, show::EntryEdited>) {
          return "entry_edit";
        } else if constexpr (std::is_same_v<T, show::EntryAdded> ||
                             std::is_same_v<T, show::EntryDelivered>) {
          return "entry";
        } else if constexpr (std::is_same_v<T, show::EntryRemoved>) {
          return "removal";
        } else if constexpr (std::is_same_v<T, show::StartsSet>) {
          return "start_list";
        } else if constexpr (std::is_same_v<T, show::ClassSet> ||
                             std::is_same_v<T, show::ClassRemoved>) {
          return "class";
        } else if constexpr (std::is_same_v<T, show::AssignmentSet> ||
                             std::is_same_v<T, show::AssignmentRemoved>) {
          return "judge";
        } else {
          // A kind of change not listed above still compiles and lands here, so a new one shows as
          // "change" until it is given a word of its own.
          return "change";
        }
      },
      change);
}

// The entry and the class the change names, where it names one.
void subject_of(const Change& change, SetAside& aside) {
  std::visit(
      [&aside](const auto& c) {
        // The members are found by their shape, not by a list of types: `entry` may be an id or a
        // whole entry with an id. A change with neither leaves aside.entry unset.
        if constexpr (requires {
                        { c.entry } -> std::convertible_to<std::uint64_t>;
                      }) {
          aside.entry = c.entry;
        } else if constexpr (requires {
                               { c.entry.id } -> std::convertible_to<std::uint64_t>;
                             }) {
          aside.entry = c.entry.id;
        }
        if constexpr (requires {
                        { c.class_id } -> std::convertible_to<std::string>;
                      }) {
          aside.class_id = c.class_id;
        } else if constexpr (requires { c.class_->id; }) {
          // A ClassSet reaches its id through a pointer, and an AssignmentSet may name no class at
          // all. An AssignmentRemoved carries just the assignment's id, so set_aside_of looks up
          // its class in the state.
          aside.class_id = c.class_->id;
        } else if constexpr (requires { c.assignment.class_id; }) {
          aside.class_id = c.assignment.class_id;
        }
      },
      change);
}

// The entry as the show holds it, else as it stood when it was removed.
const Entry* held_entry(const ShowState& state, std::uint64_t id) {
  // A live entry goes before a removed one with the same id. The result is null when the state
  // knows neither, and a removed entry's pointer leads into the state, so it must not outlive it.
  if (const Entry* entry = show::state_entry(state, id)) return entry;
  const auto removed = state.removed_entries.find(id);
  return removed == state.removed_entries.end() ? nullptr : &removed->second.entry;
}

// The parts of what a ranking reads that an edit sets: each part the edit
// carries, whatever the entry holds now (the same change may have been made
// again since), named as the entry `after` the edit has it.
void edit_parts(const ShowState& state, const show::EntryEdit& edit, const Entry& after,
                std::vector<SetAsidePart>& parts) {
  // Just the presence of a member in the edit counts here. Any status other than NotStarting reads
  // as "starting".
  if (edit.status) {
    parts.push_back(
        {*edit.status == show::EntryStatus::NotStarting ? "not_starting" : "starting", "", ""});
  }
  if (edit.hors_concours)
    parts.push_back({*edit.hors_concours ? "hors_concours" : "in_competition", "", ""});
  if (edit.rider) parts.push_back({"rider", rider_display(state, after).name, ""});
  if (edit.horse) parts.push_back({"horse", horse_name(state, after), ""});
  if (edit.published) {
    // The edit carries the id of the published class; the reader gets its number, or the bare id
    // when the state does not hold that class.
    const auto published = state.published_classes.find(*edit.published);
    parts.push_back({"published", published == state.published_classes.end()
                                      ? std::to_string(*edit.published)
                                      : published->second.number, ""});
  }
  // The text comes from `after`, not from the edit, so a stage that is taken away shows as empty
  // instead of as the 0 that delivery_parts puts into the edit.
  if (edit.stage) parts.push_back({"stage", after.stage ? std::to_string(*after.stage) : "", ""});
  // A changed horse already has its own part, so the phases are named only when the horse stays.
  if (edit.horse_phases && !edit.horse) parts.push_back({"horse_phases", "", ""});
}

// The parts of what a ranking reads in which a delivered entry differs from
// the entry held.
void delivery_parts(const ShowState& state, const Entry& held, const Entry& delivered,
                    std::vector<SetAsidePart>& parts) {
  // Builds an edit holding just the differences and hands it to edit_parts, so a delivery and an
  // edit are worded alike. For rider, horse and stage the edit only marks the difference; their
  // text is read from `delivered`.
  show::EntryEdit edit;
  if (delivered.status != held.status) edit.status = delivered.status;
  if (delivered.hors_concours != held.hors_concours) edit.hors_concours = delivered.hors_concours;
  // The same rider id under another displayed name counts as a change too, hence the second
  // comparison.
  if (delivered.rider != held.rider ||
      rider_display(state, delivered).name != rider_display(state, held).name) {
    edit.rider = show::RiderChange{delivered.rider, delivered.rider_on_entry, false};
  }
  if (delivered.horse != held.horse || delivered.guest_horse != held.guest_horse) {
    edit.horse = show::HorseOnEntry{delivered.horse, delivered.guest_horse, {}};
  }
  if (delivered.published != held.published) edit.published = delivered.published;
  if (delivered.stage != held.stage) edit.stage = delivered.stage.value_or(0);
  if (!edit.horse && delivered.horses_on_entry != held.horses_on_entry) {
    // edit_parts only looks at whether the phases are set, so an empty list is enough to mark the
    // difference.
    edit.horse_phases = std::vector<std::vector<std::string>>{};
  }
  edit_parts(state, edit, delivered, parts);
}

// The values of a result as "<field> <value>", joined by ", ".
std::string values_text(const std::vector<std::pair<std::string, std::string>>& values) {
  // The pairs ("faults", "4") and ("time", "61.2") become "faults 4, time 61.2"; no pairs give an
  // empty text.
  std::string text;
  for (const auto& [field, value] : values) {
    if (!text.empty()) text += ", ";
    text += field + " " + value;
  }
  return text;
}

// The values a result change sets, field by field; a line that is out is
// named by its reason, as the ranking names it (its code where the show
// holds no such reason), and a value taken away as "—".
std::vector<std::pair<std::string, std::string>> result_values(const ShowState& state,
                                                                const Change& change) {
  // Only ResultEntered and ResultEdited fill the list. Any other change, a removed result
  // included, returns it empty.
  std::vector<std::pair<std::string, std::string>> values;
  const auto reason_text = [&state](std::uint32_t out) {
    const auto reason = show::stored_reason_name(state, out);
    return reason ? std::string(*reason) : std::to_string(out);
  };
  if (const auto* entered = std::get_if<show::ResultEntered>(&change)) {
    if (entered->out) values.emplace_back("out", reason_text(*entered->out));
    for (const auto& [field, value] : entered->values)
      values.emplace_back(field, value.to_string());
  } else if (const auto* edited = std::get_if<show::ResultEdited>(&change)) {
    for (const show::FieldChange& field : edited->changes) {
      std::string to = "—";
      // Only the field "out" is read as a reason number. When its text does not read as an
      // unsigned number, the value is shown as it was typed, and the UINT32_MAX bound goes with
      // the narrowing cast below.
      const std::optional<std::uint64_t> out =
          field.to && field.field == "out" ? show::read_unsigned_text(field.to->to_string(), UINT32_MAX)
                                           : std::nullopt;
      if (out) {
        to = reason_text(static_cast<std::uint32_t>(*out));
      } else if (field.to) {
        to = field.to->to_string();
      }
      values.emplace_back(field.field, std::move(to));
    }
  }
  return values;
}

// The entry a delivery brings under the id.
const Entry* delivered_entry(const Change& change, std::uint64_t id) {
  // A single delivery is matched by its one entry, an import by the first of its entries with the
  // id. The pointer leads into the change and is valid only as long as the change is.
  if (const auto* delivered = std::get_if<show::EntryDelivered>(&change)) {
    return delivered->entry.id == id ? &delivered->entry : nullptr;
  }
  if (const auto* imported = std::get_if<show::EventImported>(&change)) {
    for (const Entry& entry : imported->entries) {
      if (entry.id == id) return &entry;
    }
  }
  return nullptr;
}

// A start list that would give one entry another number (as a changed pair
// takes one) names that entry, and the number when the list gives it.
void start_parts(const ShowState& state, const show::StartsSet& starts, SetAside& aside) {
  const auto held = state.start_lists.find(starts.class_id);
  // A rider the list brings that the class did not list: a late entry, or
  // one moved into the class. Not listed in the list its author saw, else
  // in the list the class holds.
  const std::vector<show::Start>* before =
      starts.seen ? &*starts.seen : held != state.start_lists.end() ? &held->second : nullptr;
  // Late entries are looked for only in a class the state holds. With neither a seen nor a held
  // list, `before` is null and each start counts as brought in.
  if (state.classes.contains(starts.class_id)) {
    std::vector<std::uint64_t> brought;
    for (const show::Start& start : starts.starts) {
      if (before && std::ranges::find(*before, start.entry, &show::Start::entry) != before->end())
        continue;
      // An entry that occurs twice in the list is counted once, so repeats do not push the count
      // over the limit below.
      if (std::ranges::count(brought, start.entry) == 0) brought.push_back(start.entry);
    }
    // One or two new entries make a late entry, named by the first of them. If the list before had
    // 11 and 12 and the new one has 11, 12 and 15, the entry is 15. With three or more, the start
    // numbers are compared instead.
    if (!brought.empty() && brought.size() <= 2) {
      aside.entry = brought.front();
      aside.parts.push_back({"late_entry", "", ""});
      return;
    }
  }
  // Begins with the entries whose number the merge is to settle; the loop adds those whose given
  // number differs from the one held. Entries absent from the held list are passed over.
  std::vector<std::uint64_t> renumbered = starts.next_numbers;
  for (const show::Start& start : starts.starts) {
    if (held == state.start_lists.end() || std::ranges::count(renumbered, start.entry) > 0)
      continue;
    const auto now = std::ranges::find(held->second, start.entry, &show::Start::entry);
    if (now != held->second.end() && now->start_number != start.start_number) {
      renumbered.push_back(start.entry);
    }
  }
  // With no renumbered entry or several, nothing is added here, and set_aside_of falls back to the
  // plain "start_list" part.
  if (renumbered.size() != 1) return;
  aside.entry = renumbered.front();
  // A number the merge settles is not known before it.
  const auto given = std::ranges::find(starts.starts, renumbered.front(), &show::Start::entry);
  // Held number 7 and given number 9 yield "start_number" with "9". When the merge still has to
  // settle the number, the text stays empty, and `bare` can then drop the part beside a fuller
  // one.
  const bool settled = starts.next_numbers.empty();
  aside.parts.push_back(
      {"start_number",
       settled && given != starts.starts.end() && given->start_number
           ? std::to_string(*given->start_number)
           : "",
       ""});
}

// A class as its JSON form writes it; null when it cannot be written.
nlohmann::json class_form(const show::Class& cls) {
  // A class that cannot be written counts as one without settings: differing_paths reads null as
  // an object with no members, so the failure does not stop the whole view.
  try {
    return base::json::to_value(cls);
  } catch (const base::Failure&) {
    return nullptr;
  }
}

// The paths ("options.placed_count") at which two JSON forms of a class
// differ, through their objects; the class's id and status are no settings.
void differing_paths(const nlohmann::json& before, const nlohmann::json& after,
                     const std::string& prefix, std::vector<std::string>& paths) {
  // Null stands in for a missing key, so a setting that is absent on one side and null on the
  // other is no difference. It is static because references are bound to it.
  static const nlohmann::json kNone;
  // Collects the keys of both sides, so that settings added and settings dropped are both found.
  std::vector<std::string> keys;
  for (const nlohmann::json* side : {&before, &after}) {
    if (!side->is_object()) continue;
    for (const auto& [key, value] : side->items()) {
      if (std::ranges::count(keys, key) == 0) keys.push_back(key);
    }
  }
  // Sorting fixes the order of the paths, and with it the order in which the setting parts appear.
  std::ranges::sort(keys);
  for (const std::string& key : keys) {
    // Skipped at the top level only; a nested member called "id" or "status" is still compared.
    if (prefix.empty() && (key == "id" || key == "status")) continue;
    const auto was = before.is_object() ? before.find(key) : before.end();
    const auto is = after.is_object() ? after.find(key) : after.end();
    const nlohmann::json& old_value = before.is_object() && was != before.end() ? *was : kNone;
    const nlohmann::json& new_value = after.is_object() && is != after.end() ? *is : kNone;
    if (old_value == new_value) continue;
    const std::string path = prefix.empty() ? key : prefix + "." + key;
    // Goes deeper only where both sides are objects. A placed_count of 5 against 8 gives
    // "options.placed_count", but if one side has no options at all, the single path "options" is
    // given. Arrays are compared whole.
    if (old_value.is_object() && new_value.is_object()) {
      differing_paths(old_value, new_value, path, paths);
    } else {
      paths.push_back(path);
    }
  }
}

// The value at a dotted path through objects; null when there is none.
const nlohmann::json& at_path(const nlohmann::json& value, std::string_view path) {
  // Returned by reference for a path that leads nowhere, so it has to live on after the call.
  // Other results point into `value` and must not outlive it.
  static const nlohmann::json kNone;
  const nlohmann::json* at = &value;
  while (true) {
    // Takes one key per turn: "options.placed_count" first finds "options", then drops 8
    // characters and finds "placed_count", which has no dot and ends the walk. A key that itself
    // contains a dot cannot be reached.
    const std::size_t dot = path.find('.');
    if (!at->is_object()) return kNone;
    const auto member = at->find(std::string(path.substr(0, dot)));
    if (member == at->end()) return kNone;
    at = &*member;
    if (dot == std::string_view::npos) return *at;
    path.remove_prefix(dot + 1);
  }
}

// The settings a ClassSet sets otherwise than its author saw (without what
// it saw, otherwise than the class holds now).
std::vector<std::string> set_paths(const ShowState& state, const show::ClassSet& set,
                                   const nlohmann::json& after) {
  // Stays null for a class that was neither seen nor is held, so the new class's non-null members
  // are all listed, apart from its id and status.
  nlohmann::json before;
  if (set.seen) {
    before = class_form(**set.seen);
  } else if (const auto held = state.classes.find(set.class_->id); held != state.classes.end()) {
    before = class_form(held->second);
  }
  std::vector<std::string> paths;
  differing_paths(before, after, "", paths);
  return paths;
}

// Each part carries the readable value in `to` and the dotted path in `field`. A setting the
// change clears has an empty `to`, since at_path then gives null.
void setting_parts(const ShowState& state, const show::ClassSet& set,
                   std::vector<SetAsidePart>& parts) {
  const nlohmann::json after = class_form(*set.class_);
  for (const std::string& path : set_paths(state, set, after)) {
    parts.push_back({"setting", setting_text(state, path, at_path(after, path)), path});
  }
}

// "<first name> <last name>" of an official, "#<id>" when the show knows
// no such person.
std::string official_name(const ShowState& state, std::uint64_t person) {
  std::string name = find_person_and_official(state, person).first;
  // A name without its first or last part.
  const std::size_t first = name.find_first_not_of(' ');
  // A name of nothing but spaces must return here, because substr throws when its start lies past
  // the end. Otherwise the outer spaces left by a missing first or last part are cut off.
  if (first == std::string::npos) return "";
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// A judge of a class by letter and name; another official by role.
SetAsidePart assignment_part(const ShowState& state, const show::Assignment& assignment,
                             bool removal) {
  // Both conditions are needed: the role "DRI" without a class is still shown as an official. The
  // last member of the part is the judge's letter, possibly empty, or the official's role.
  const bool judge = assignment.class_id && assignment.role == "DRI";
  std::string what = judge ? "judge" : "official";
  if (removal) what += "_removal";
  return {std::move(what), official_name(state, assignment.person),
          judge ? assignment.letter.value_or("") : assignment.role};
}

}  // namespace

// Finds the kind and the subject first, then lets the first matching branch below add the parts.
// An entry passed by the caller replaces the one the change names, and the returned aside has at
// least one part.
SetAside set_aside_of(const ShowState& state, const Change& change,
                      std::optional<std::uint64_t> entry) {
  SetAside aside;
  aside.what = what_of(change);
  subject_of(change, aside);
  if (entry) aside.entry = entry;
  const Entry* held = aside.entry ? held_entry(state, *aside.entry) : nullptr;
  if (const auto* edited = std::get_if<show::EntryEdited>(&change)) {
    // Works on a copy, so the state is untouched. Without a held entry the edit is applied to an
    // empty one. The texts are derived after the edit, so that they follow the edited fields.
    Entry after = held ? *held : Entry{};
    show::apply_entry_edit(after, edited->edit);
    show::derive_entry_texts(after);
    edit_parts(state, edited->edit, after, aside.parts);
  } else if (const Entry* incoming = held ? delivered_entry(change, *aside.entry) : nullptr) {
    Entry after = *incoming;
    show::derive_entry_texts(after);
    delivery_parts(state, *held, after, aside.parts);
    // what_of has no word of its own for an import, so one that touches a known entry is shown as
    // an edit of that entry. A single delivery keeps "entry".
    if (aside.what == "change") aside.what = "entry_edit";
  } else if (const auto* team = std::get_if<show::TeamSet>(&change)) {
    aside.parts.push_back({"team", team->team.name, ""});
  } else if (const auto* starts = std::get_if<show::StartsSet>(&change)) {
    start_parts(state, *starts, aside);
  } else if (const auto* set = std::get_if<show::ClassSet>(&change)) {
    setting_parts(state, *set, aside.parts);
  } else if (std::holds_alternative<show::ClassRemoved>(change)) {
    aside.parts.push_back({"class_removed", "", ""});
  } else if (const auto* assigned = std::get_if<show::AssignmentSet>(&change)) {
    aside.parts.push_back(assignment_part(state, assigned->assignment, false));
  } else if (const auto* unassigned = std::get_if<show::AssignmentRemoved>(&change)) {
    // A removal holds only the assignment's id; class, person and role are read from the state. If
    // the assignment is already gone, no part is added and the fallback names the kind.
    if (const auto held = state.assignments.find(unassigned->assignment);
        held != state.assignments.end()) {
      if (!aside.class_id) aside.class_id = held->second.class_id;
      aside.parts.push_back(assignment_part(state, held->second, true));
    }
  } else if (const auto* table = std::get_if<show::ScoringTableSet>(&change)) {
    aside.parts.push_back({"scoring_table", table->table.code, ""});
  } else if (const auto* programme = std::get_if<show::ProgrammeSet>(&change)) {
    aside.parts.push_back({"programme", programme->programme.name, ""});
  } else if (aside.what == "result") {
    // A removed result and a team result have no values in result_values, so their part has an
    // empty text.
    aside.parts.push_back({"result", values_text(result_values(state, change)), ""});
  }
  // "entry_edit" is turned into "change", the word `bare` tests for, so an edit with nothing to
  // tell gives way to any fuller part of the same entry.
  if (aside.parts.empty())
    aside.parts.push_back({aside.what == "entry_edit" ? "change" : aside.what, "", ""});
  return aside;
}

namespace {

// Narrower than the kind "result": a team result is left out, as result_values reads nothing from
// it and it is merged like any other part.
bool is_result(const Change& change) {
  return std::holds_alternative<show::ResultEdited>(change) ||
         std::holds_alternative<show::ResultEntered>(change) ||
         std::holds_alternative<show::ResultRemoved>(change);
}

// The class and entry of a result change.
std::pair<std::string, std::uint64_t> result_key(const Change& change) {
  return std::visit(
      [](const auto& c) -> std::pair<std::string, std::uint64_t> {
        // Chosen by the members the type has. The empty class with entry 0 is only a filler, so
        // callers should first check that the change is a result.
        if constexpr (requires {
                        { c.class_id } -> std::convertible_to<std::string>;
                        { c.entry } -> std::convertible_to<std::uint64_t>;
                      }) {
          return {c.class_id, c.entry};
        } else {
          return {"", 0};
        }
      },
      change);
}

// Parts that only say the kind of a change, or a number nobody gave: left
// out beside a part that says more.
bool bare(const SetAsidePart& part) {
  // A start number that is known has a text and is therefore kept; only the empty one counts as
  // saying nothing.
  return part.to.empty() &&
         (part.what == "start_number" || part.what == "start_list" || part.what == "change");
}

// The value of a result field as the show holds it: "out" as its number.
std::optional<base::Decimal> held_result_value(const ShowState& state, const std::string& class_id,
                                               std::uint64_t entry, const std::string& field) {
  // No value means no result, no such field, or a competitor who is not out. set_aside_holds
  // relies on this when it compares with a field that was taken away. "out" is turned into a
  // decimal so that it compares with typed values.
  const auto result = state.results.find({class_id, entry});
  if (result == state.results.end()) return std::nullopt;
  if (field == "out") {
    if (!result->second.out) return std::nullopt;
    return base::parse_decimal_plain(std::to_string(*result->second.out));
  }
  const auto value = result->second.values.find(field);
  if (value == result->second.values.end()) return std::nullopt;
  return value->second;
}

}  // namespace

// A result's values typed: a removal takes the result away whole.
bool is_typed_result(const Change& change) {
  return std::holds_alternative<show::ResultEdited>(change) ||
         std::holds_alternative<show::ResultEntered>(change);
}

// Two operations of one device share a key when they carry the same millisecond or type the same
// entry's result in the same class, however far apart in time. The letters "m" and "r" keep the
// two sorts of key from colliding.
std::vector<std::string> made_together_keys(const show::Operation& operation) {
  // Device texts hold no NUL.
  const std::string device = operation.stamp.device + '\0';
  // The NUL is appended as a character; as a string literal it would add nothing, and device and
  // key would run together.
  std::vector<std::string> keys{device + "m" + std::to_string(operation.stamp.millis)};
  if (is_typed_result(operation.change)) {
    const auto [class_id, entry] = result_key(operation.change);
    keys.push_back(device + "r" + class_id + '\0' + std::to_string(entry));
  }
  return keys;
}

// One shared key is enough, so the relation does not carry over: a and b may share a millisecond
// and b and c a result while a and c share nothing.
bool made_together(const show::Operation& a, const show::Operation& b) {
  const std::vector<std::string> keys = made_together_keys(b);
  return std::ranges::any_of(made_together_keys(a), [&keys](const std::string& key) {
    return std::ranges::count(keys, key) > 0;
  });
}

// Merges the changes into one aside per entry, in the order the entries first appear. The kind
// comes from the first change of that entry, and result values are gathered separately until the
// end.
std::vector<SetAside> set_aside_of(const ShowState& state, const std::vector<MadeChange>& made) {
  std::vector<SetAside> asides;
  // A class removed with its results: the removal says it all. Removed
  // beside classes it sets up (a division into sections, or sections
  // joined), the sections made say it.
  for (const MadeChange& one : made) {
    // The first class removal found, wherever it stands in the list, becomes the only aside
    // returned; the other changes are used just for the sections.
    if (!one.operation || !std::holds_alternative<show::ClassRemoved>(one.operation->change))
      continue;
    SetAside aside = set_aside_of(state, one.operation->change);
    std::string sections;
    for (const MadeChange& other : made) {
      const auto* set = other.operation ? std::get_if<show::ClassSet>(&other.operation->change)
                                        : nullptr;
      // Only classes the state does not hold yet count as sections made. New classes numbered 5a
      // and 5b give "5a, 5b", which replaces the "class_removed" part.
      if (!set || state.classes.contains(set->class_->id)) continue;
      sections += (sections.empty() ? "" : ", ") + set->class_->number;
    }
    if (!sections.empty()) aside.parts = {{"sections", std::move(sections), ""}};
    asides.push_back(std::move(aside));
    return asides;
  }
  // The values of each entry's result, field by field, the later value of a
  // field in the earlier one's place.
  std::vector<std::vector<std::pair<std::string, std::string>>> values;
  // `values` and `has_result` run parallel to `asides` by index, so an aside must never be added
  // without adding to all three.
  std::vector<bool> has_result;
  for (const MadeChange& one : made) {
    if (!one.operation) continue;
    SetAside aside = set_aside_of(state, one.operation->change, one.entry);
    // A change that names no entry joins the first aside. So only the first aside can ever be
    // without an entry, and checking the front below is enough.
    auto same = std::ranges::find_if(asides, [&](const SetAside& held) {
      return held.entry == aside.entry || !aside.entry;
    });
    if (same == asides.end() && !asides.empty() && !asides.front().entry) {
      // A change that named no entry takes the first one named.
      same = asides.begin();
      same->entry = aside.entry;
    }
    if (same == asides.end()) {
      asides.push_back(SetAside{aside.what, aside.entry, aside.class_id, {}});
      values.emplace_back();
      has_result.push_back(false);
      // Adding to the vector may move its elements, so the iterator is taken again before use.
      same = asides.end() - 1;
    }
    const std::size_t at = static_cast<std::size_t>(same - asides.begin());
    if (!same->class_id) same->class_id = aside.class_id;
    if (is_result(one.operation->change)) {
      // Marks the place of the result among the parts once; its text is filled in after the loop,
      // when the last values are known.
      if (!has_result[at]) same->parts.push_back({"result", "", ""});
      has_result[at] = true;
      for (auto& [field, value] : result_values(state, one.operation->change)) {
        auto held = std::ranges::find(values[at], field, &std::pair<std::string, std::string>::first);
        if (held == values[at].end()) {
          values[at].emplace_back(field, std::move(value));
        } else {
          // Faults 4, time 61 and then faults 8 read "faults 8, time 61": the value is replaced
          // and the field keeps its place.
          held->second = std::move(value);
        }
      }
      continue;
    }
    for (SetAsidePart& part : aside.parts) {
      // Changes made together often repeat a part; one that is equal in all three members is added
      // once.
      const bool known = std::ranges::any_of(same->parts, [&](const SetAsidePart& held) {
        return held.what == part.what && held.to == part.to && held.field == part.field;
      });
      if (!known) same->parts.push_back(std::move(part));
    }
  }
  for (std::size_t i = 0; i < asides.size(); ++i) {
    std::vector<SetAsidePart>& parts = asides[i].parts;
    for (SetAsidePart& part : parts) {
      if (part.what == "result") part.to = values_text(values[i]);
    }
    // If all the parts are bare, none is erased, so an aside never ends up empty.
    if (!std::ranges::all_of(parts, bare)) std::erase_if(parts, bare);
  }
  return asides;
}

// Tells whether the state already shows what the change would have done. Each kind has its own
// test, and a kind without one answers false.
bool set_aside_holds(const ShowState& state, const Change& change) {
  if (const auto* edited = std::get_if<show::EntryEdited>(&change)) {
    // Looks at live entries only, unlike held_entry: an edit of a removed entry does not hold.
    const Entry* held = show::state_entry(state, edited->entry);
    return held && !show::edit_changes_ranked_fields(*held, edited->edit);
  }
  if (const auto* removed = std::get_if<show::EntryRemoved>(&change)) {
    return show::state_entry(state, removed->entry) == nullptr;
  }
  if (const auto* added = std::get_if<show::EntryAdded>(&change)) {
    const Entry* held = show::state_entry(state, added->entry.id);
    return held && !show::entry_ranked_fields_differ(*held, added->entry);
  }
  if (const auto* entered = std::get_if<show::ResultEntered>(&change)) {
    const auto result = state.results.find({entered->class_id, entered->entry});
    return result != state.results.end() && result->second.values == entered->values &&
           result->second.out == entered->out;
  }
  if (const auto* edited = std::get_if<show::ResultEdited>(&change)) {
    return std::ranges::all_of(edited->changes, [&](const show::FieldChange& field) {
      // Compares two optionals, so a field the edit takes away holds exactly when the show has no
      // value for it.
      return held_result_value(state, edited->class_id, edited->entry, field.field) == field.to;
    });
  }
  if (const auto* removed = std::get_if<show::ResultRemoved>(&change)) {
    return !state.results.contains({removed->class_id, removed->entry});
  }
  if (const auto* starts = std::get_if<show::StartsSet>(&change)) {
    const auto held = state.start_lists.find(starts->class_id);
    // Without a held list, only a list that brings no starts can count as held.
    if (held == state.start_lists.end()) return starts->starts.empty();
    const bool settled = starts->next_numbers.empty();
    return std::ranges::all_of(starts->starts, [&](const show::Start& start) {
      const auto now = std::ranges::find(held->second, start.entry, &show::Start::entry);
      // Each start of the change has to be listed. Numbers are compared only when the merge has
      // none to settle and the start gives one. Neither the order nor further starts in the held
      // list matter.
      return now != held->second.end() &&
             (!settled || !start.start_number || now->start_number == start.start_number);
    });
  }
  if (const auto* set = std::get_if<show::ClassSet>(&change)) {
    const auto held = state.classes.find(set->class_->id);
    if (held == state.classes.end()) return false;
    const nlohmann::json after = class_form(*set->class_);
    const nlohmann::json now = class_form(held->second);
    // Only the settings the change itself altered are compared, so later changes to other settings
    // do not matter. A change that alters no setting holds.
    return std::ranges::all_of(set_paths(state, *set, after), [&](const std::string& path) {
      return at_path(now, path) == at_path(after, path);
    });
  }
  if (const auto* removed = std::get_if<show::ClassRemoved>(&change)) {
    return !state.classes.contains(removed->class_id);
  }
  if (const auto* assigned = std::get_if<show::AssignmentSet>(&change)) {
    const auto held = state.assignments.find(assigned->assignment.id);
    return held != state.assignments.end() && held->second.person == assigned->assignment.person &&
           !show::assignment_ranked_parts_differ(held->second, assigned->assignment);
  }
  if (const auto* unassigned = std::get_if<show::AssignmentRemoved>(&change)) {
    return !state.assignments.contains(unassigned->assignment);
  }
  if (const auto* team = std::get_if<show::TeamSet>(&change)) {
    const auto held = state.teams.find(team->team.id);
    // Only the name and the start number are compared for a team.
    return held != state.teams.end() && held->second.name == team->team.name &&
           held->second.start_number == team->team.start_number;
  }
  return false;
}

bool set_aside_holds(const ShowState& state,
                     const std::vector<const show::Operation*>& operations) {
  // all_of is true for an empty range, so without this check no operations at all would count as
  // held.
  if (operations.empty()) return false;
  // The last value of each result field typed, by class and entry.
  std::map<std::tuple<std::string, std::uint64_t, std::string>, std::optional<base::Decimal>> typed;
  // Edits of one result field are judged by the last value: if 4 and then 8 were typed, only 8 has
  // to be in the show. Changes of another kind are each tested alone, and the first that does not
  // hold ends the check.
  for (const show::Operation* operation : operations) {
    if (const auto* edited = std::get_if<show::ResultEdited>(&operation->change)) {
      for (const show::FieldChange& field : edited->changes)
        typed[{edited->class_id, edited->entry, field.field}] = field.to;
    } else if (!set_aside_holds(state, operation->change)) {
      return false;
    }
  }
  return std::ranges::all_of(typed, [&state](const auto& field) {
    const auto& [class_id, entry, name] = field.first;
    return held_result_value(state, class_id, entry, name) == field.second;
  });
}

// The path must match whole for a number to be read as an id. An id the state does not know, a
// negative number and any other kind of value come out as plain JSON text.
std::string setting_text(const ShowState& state, std::string_view path,
                         const nlohmann::json& value) {
  if (value.is_null()) return "";
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    const std::uint64_t id = value.get<std::uint64_t>();
    // The bound is checked before the cast, because a larger id would wrap to another one:
    // 4294967297 would become 1.
    if (path == "programme" && id <= UINT32_MAX) {
      auto found = state.programmes.find(static_cast<std::uint32_t>(id));
      if (found != state.programmes.end()) return found->second.name;
    } else if (path == "scoring_table" && id <= UINT32_MAX) {
      auto found = state.scoring_tables.find(static_cast<std::uint32_t>(id));
      if (found != state.scoring_tables.end()) return found->second.code;
    } else if (path == "official") {
      if (state.persons.contains(id) || state.officials.contains(id))
        return find_person_and_official(state, id).first;
    }
  }
  return base::json::json_value_to_text(value);
}

}  // namespace corvano::views
