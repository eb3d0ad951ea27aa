// What a final class's ranking reads, and the changes that would alter it.

#include "corvano/show/final_lines.hpp"

#include <algorithm>
#include <concepts>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/state.hpp"
#include "state_apply.hpp"

namespace corvano::show {

namespace {

// A null value with static lifetime, so object_member can return a reference even when there is no
// member. A missing member and one that is null therefore compare equal.
const nlohmann::json kAbsent;

// The member of an entry's federation record that names its turnout, which
// a driving ranking reads for its bonus.
constexpr const char* kTurnout = "fahren_gespann";

// The member of an object (a horse object, a federation record); null when
// it is no object or has none.
const nlohmann::json& object_member(const nlohmann::json& horse, const char* name) {
  // The result refers into the object passed in or to kAbsent; nothing is copied, so it must not
  // outlive that object.
  if (!horse.is_object()) return kAbsent;
  const auto member = horse.find(name);
  return member == horse.end() ? kAbsent : *member;
}

// What a ranking reads of the horse objects: each horse and its phases.
bool horse_objects_differ(const std::vector<nlohmann::json>& held,
                          const std::vector<nlohmann::json>& incoming) {
  // Horses are compared place by place, so the same horses in another order count as a difference.
  // Other members of the horse objects are ignored.
  if (held.size() != incoming.size()) return true;
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (object_member(held[i], "pferd_id") != object_member(incoming[i], "pferd_id") ||
        object_member(held[i], "einsaetze") != object_member(incoming[i], "einsaetze")) {
      return true;
    }
  }
  return false;
}

// In an edit, stage 0 means that the entry is to have no stage. With stage 2 held, an edit to 0
// becomes empty and so differs; with no stage held it changes nothing.
std::optional<std::int64_t> stage_after(const std::optional<std::int64_t>& stage) {
  if (stage && *stage == 0) return std::nullopt;
  return stage;
}

// Whether the class's ranking stays as it was finalised: the class counts
// as final, or the operation being offered to the state came too late for
// the class's finalisation (the late rule). Every kind's question "which
// final class does this change alter" is so also the late rule's.
bool is_final(const ShowState& state, const Class& cls) { return detail::ranking_held(state, cls); }

// Two definition texts say the same: equal texts, or equal JSON values (a
// delivered text need not be written as the office normalises it). A text
// that is not JSON equals only itself.
bool same_definition_text(const std::string& held, const std::string& incoming) {
  // Equal texts are settled here without parsing, which also covers equal texts that are not JSON.
  if (held == incoming) return true;
  try {
    return base::json::raw_json_equal(base::json::parse_json_value(held),
                                      base::json::parse_json_value(incoming));
  } catch (const base::Failure&) {
    return false;
  }
}

// Whether the class's ranking reads the programme: its own, or the one a
// rider of its start list chose.
bool ranked_by_programme(const ShowState& state, const Class& cls, std::uint32_t id) {
  if (cls.programme == id) return true;
  const auto starts = state.start_lists.find(cls.id);
  if (starts == state.start_lists.end()) return false;
  // A start whose entry is no longer held is passed over, as there is no choice of programme to
  // read from it.
  return std::ranges::any_of(starts->second, [&](const Start& start) {
    const auto entry = state.entries.find(start.entry);
    return entry != state.entries.end() && entry->second.programme == id;
  });
}

// The id goes into the conflict's JSON under `kind`, while `word` and `name` serve the message for
// the reader. The change itself must be held back by the caller; this only records that it was.
void record_final_kept_definition(ShowState& state, const Operation& operation, const Class& cls,
                                  const char* kind, const char* word, std::uint32_t id,
                                  const std::string& name) {
  record_conflict(
      state, operation, cls.id, ConflictKind::FinalKept,
      base::fill("class {} is final: the change of {} {} is not taken; reopen the class to make it",
                 cls.number, word, name),
      std::nullopt, {}, nlohmann::json{{kind, id}});
}

// Whether the assignment makes its person a judge of a class: the ranking
// reads the class's judges' sheets, in the order of their letters.
bool judges_class(const Assignment& assignment) {
  return assignment.class_id && assignment.role == "DRI";
}

// The final class the assignment judges in; none when it judges in none.
const Class* final_class_judged(const ShowState& state, const Assignment& assignment) {
  // The test comes before the lookup because class_id may be empty, and dereferencing it is
  // allowed only for an assignment that judges a class.
  if (!judges_class(assignment)) return nullptr;
  const auto cls = state.classes.find(*assignment.class_id);
  return cls != state.classes.end() && is_final(state, cls->second) ? &cls->second : nullptr;
}

}  // namespace

// Becoming a judge of a class, or ceasing to be one, is a difference by itself. For two judging
// assignments the class and the letter are compared; two that judge nothing do not differ,
// whatever else changed.
bool assignment_ranked_parts_differ(const Assignment& held, const Assignment& incoming) {
  const bool judged = judges_class(held);
  if (judged != judges_class(incoming)) return true;
  return judged && (held.class_id != incoming.class_id || held.letter != incoming.letter);
}

// Plain fields are compared first, so the JSON forms are built only when those agree.
bool class_ranked_settings_differ(const Class& held, const Class& incoming) {
  if (held.published != incoming.published || held.scoring_table != incoming.scoring_table ||
      held.programme != incoming.programme || held.teams != incoming.teams ||
      held.phases != incoming.phases) {
    return true;
  }
  // The settings of records of their own, as their JSON forms write them.
  const nlohmann::json before = base::json::to_value(held);
  const nlohmann::json after = base::json::to_value(incoming);
  for (const char* key : {"options", "extra_fields", "phase"}) {
    const auto was = before.find(key);
    const auto is = after.find(key);
    // A key written in just one of the two forms is a difference. Past this line both iterators
    // are valid or both are at the end, so the next line needs to test only one before it reads
    // them.
    if ((was == before.end()) != (is == after.end())) return true;
    if (was != before.end() && *was != *is) return true;
  }
  return false;
}

// With an entry, its id appears both in the message and, as text, in the conflict's subjects;
// without one the subjects stay empty and the message speaks of the class alone.
void record_final_kept(ShowState& state, const Operation& operation, const Class& cls,
                       std::optional<std::uint64_t> entry) {
  std::vector<std::string> subjects;
  if (entry) subjects.push_back(std::to_string(*entry));
  const std::string message =
      entry ? base::fill(
                  "class {} is final: the change of entry {} is not taken; reopen the "
                  "class to make it",
                  cls.number, *entry)
            : base::fill("class {} is final: the change is not taken; reopen the class to make it",
                         cls.number);
  record_conflict(state, operation, cls.id, ConflictKind::FinalKept, message, std::nullopt,
                  std::move(subjects), nullptr);
}

void record_final_refused(ShowState& state, const Operation& operation,
                          const std::string& class_id) {
  const auto cls = state.classes.find(class_id);
  // A conflict needs the class's number for its message, so nothing is recorded for a class that
  // is not held.
  if (cls == state.classes.end()) return;
  const std::optional<std::uint64_t> entry = std::visit(
      [](const auto& c) -> std::optional<std::uint64_t> {
        // Picks out, at compile time, the kinds of change that have an `entry` member convertible
        // to an id. The other kinds give no entry, and the conflict then names just the class.
        if constexpr (requires {
                        { c.entry } -> std::convertible_to<std::uint64_t>;
                      }) {
          return c.entry;
        } else {
          return std::nullopt;
        }
      },
      operation.change);
  record_final_kept(state, operation, cls->second, entry);
}

// The fields compared here and those copied by keep_ranked_fields belong together: after that copy
// this function finds no difference. A field added here has to be added there as well, or a
// held-back change would still alter the ranking.
bool entry_ranked_fields_differ(const Entry& held, const Entry& incoming) {
  return held.rider != incoming.rider || held.status != incoming.status ||
         held.hors_concours != incoming.hors_concours ||
         held.waiting_list != incoming.waiting_list || held.team != incoming.team ||
         held.published != incoming.published || held.stage != incoming.stage ||
         held.programme != incoming.programme || held.horse != incoming.horse ||
         held.guest_horse != incoming.guest_horse || held.other_horses != incoming.other_horses ||
         horse_objects_differ(held.horses_on_entry, incoming.horses_on_entry) ||
         object_member(held.record, kTurnout) != object_member(incoming.record, kTurnout);
}

// Answers for a partial edit what entry_ranked_fields_differ answers for a whole entry. A part the
// edit leaves empty means no change, and a part that repeats the held value is no change either,
// so resending a form as it stood does not touch a final class.
bool edit_changes_ranked_fields(const Entry& held, const EntryEdit& edit) {
  if (edit.status && *edit.status != held.status) return true;
  if (edit.hors_concours && *edit.hors_concours != held.hors_concours) return true;
  if (edit.rider && edit.rider->rider != held.rider) return true;
  if (edit.published && *edit.published != held.published) return true;
  // The edit's stage goes through stage_after first, because the held entry has an empty stage
  // where the edit writes 0.
  if (edit.stage && stage_after(edit.stage) != held.stage) return true;
  if (edit.horse) {
    if (edit.horse->horse != held.horse || edit.horse->guest_horse != held.guest_horse ||
        horse_objects_differ(held.horses_on_entry, edit.horse->horses_on_entry)) {
      return true;
    }
  }
  if (edit.horse_phases) {
    // The horse objects the phases go into: the edit's own when it brings
    // horses, else the entry's.
    const std::vector<nlohmann::json>& horses =
        edit.horse ? edit.horse->horses_on_entry : held.horses_on_entry;
    // Phases are matched to horses by position. With three phase lists and two horses the third is
    // ignored, and the shorter length keeps both indexes in range.
    const std::size_t n = std::min(edit.horse_phases->size(), horses.size());
    for (std::size_t i = 0; i < n; ++i) {
      // A horse that is no object has no place for phases, so its list cannot change anything
      // here.
      if (horses[i].is_object() &&
          object_member(horses[i], "einsaetze") != nlohmann::json((*edit.horse_phases)[i])) {
        return true;
      }
    }
  }
  return false;
}

// Overwrites the ranked fields of an incoming entry with the held ones and leaves its other fields
// as delivered. The rider's and status's companion fields (rider_on_entry, rider_changed,
// fed_status) are copied along, though entry_ranked_fields_differ does not compare them, so that
// they still match the rider and status kept.
void keep_ranked_fields(Entry& incoming, const Entry& held) {
  incoming.rider = held.rider;
  incoming.rider_on_entry = held.rider_on_entry;
  incoming.rider_changed = held.rider_changed;
  incoming.status = held.status;
  incoming.fed_status = held.fed_status;
  incoming.hors_concours = held.hors_concours;
  incoming.waiting_list = held.waiting_list;
  incoming.team = held.team;
  incoming.published = held.published;
  incoming.stage = held.stage;
  incoming.programme = held.programme;
  incoming.horse = held.horse;
  incoming.guest_horse = held.guest_horse;
  incoming.other_horses = held.other_horses;
  incoming.horses_on_entry = held.horses_on_entry;
  const nlohmann::json& turnout = object_member(held.record, kTurnout);
  if (!turnout.is_null()) {
    // Writing a member by name into a JSON value that is neither an object nor null throws, so a
    // record of another kind is replaced by an empty object first.
    if (!incoming.record.is_object()) incoming.record = nlohmann::json::object();
    incoming.record[kTurnout] = turnout;
  } else if (incoming.record.is_object()) {
    // With no turnout held, one that came in must go too; leaving it would count as a difference
    // in the ranked fields.
    incoming.record.erase(kTurnout);
  }
}

namespace {

// Each class whose effective status is final and that has a start list, by
// id, with that list, until `visit` answers true: the classes that list an
// entry in the order in which the first of them names her.
template <class Visit>
void walk_final_lists(const ShowState& state, Visit&& visit) {
  for (const auto& [class_id, cls] : state.classes) {
    if (!is_final(state, cls)) continue;
    const auto rows = state.start_lists.find(class_id);
    if (rows == state.start_lists.end()) continue;
    if (visit(cls, rows->second)) return;
  }
}

}  // namespace

// The visitor stops the walk at the first list that names the entry. The returned pointer refers
// into the state's classes, so it is valid only while that class stays there.
const Class* final_class_listing(const ShowState& state, std::uint64_t entry) {
  const Class* listing = nullptr;
  walk_final_lists(state, [&](const Class& cls, const std::vector<Start>& rows) {
    if (std::ranges::any_of(rows, [entry](const Start& row) { return row.entry == entry; }))
      listing = &cls;
    return listing != nullptr;
  });
  return listing;
}

std::map<std::uint64_t, const Class*> final_classes_listing(const ShowState& state) {
  std::map<std::uint64_t, const Class*> listing;
  walk_final_lists(state, [&](const Class& cls, const std::vector<Start>& rows) {
    // An entry keeps the first class that lists it.
    for (const Start& row : rows) listing.emplace(row.entry, &cls);
    // Goes through the final lists to the end, since the entries to be found are not known
    // beforehand.
    return false;
  });
  return listing;
}

// Answers for many entries in one walk, with the result at the same index as the entry. The ids
// must be sorted in ascending order, for the binary search and for the count of distinct ids.
std::vector<const Class*> final_classes_listing(const ShowState& state,
                                                const std::vector<std::uint64_t>& entries) {
  std::vector<const Class*> listing(entries.size(), nullptr);
  // The entries still without a class (one of entries given twice): once
  // every entry has hers, the later classes change nothing.
  std::size_t open = 0;
  // Adds 1 for each id that differs from the one before it: 4, 4, 9 gives 1 + 0 + 1 = 2.
  for (std::size_t i = 0; i < entries.size(); ++i) open += i == 0 || entries[i - 1] != entries[i];
  walk_final_lists(state, [&](const Class& cls, const std::vector<Start>& rows) {
    for (const Start& row : rows) {
      // The search lands on the first of equal ids, so for 4, 4, 9 the second slot stays null.
      // That is why the count above takes repeated ids once; otherwise it could not reach 0.
      const auto at = std::ranges::lower_bound(entries, row.entry);
      if (at == entries.end() || *at != row.entry) continue;
      const Class*& first = listing[static_cast<std::size_t>(at - entries.begin())];
      // An entry keeps the first class that lists it.
      if (first == nullptr) {
        first = &cls;
        --open;
      }
    }
    return open == 0;
  });
  return listing;
}

// An entry that is not held has nothing to change, and an edit outside the ranked fields passes
// without a look at the start lists.
const Class* final_class_changed_by(const ShowState& state, const EntryEdited& edited) {
  const Entry* held = state_entry(state, edited.entry);
  if (!held || !edit_changes_ranked_fields(*held, edited.edit)) return nullptr;
  return final_class_listing(state, edited.entry);
}

// No fields are weighed for a removal: being named in a final start list is enough.
const Class* final_class_changed_by(const ShowState& state, const EntryRemoved& removed) {
  return final_class_listing(state, removed.entry);
}

// Whether the class is final is asked of the held class, not of the incoming one. The held class
// is also the one returned, so its number is what a message shows.
const Class* final_class_changed_by(const ShowState& state, const ClassSet& set) {
  const auto held = state.classes.find(set.class_->id);
  if (held == state.classes.end() || !is_final(state, held->second)) return nullptr;
  return class_ranked_settings_differ(held->second, *set.class_) ? &held->second : nullptr;
}

const Class* final_class_changed_by(const ShowState& state, const TeamSet& set) {
  const auto held = state.teams.find(set.team.id);
  // Of a team's own data the name and the start number count. A team not yet held, or one with
  // both unchanged, affects no final class.
  if (held == state.teams.end() ||
      (held->second.name == set.team.name && held->second.start_number == set.team.start_number)) {
    return nullptr;
  }
  for (const auto& [class_id, cls] : state.classes) {
    if (is_final(state, cls) && std::ranges::count(cls.teams, set.team.id) > 0) return &cls;
  }
  return nullptr;
}

// The team need not be held itself; what counts is whether a final class still lists it.
const Class* final_class_changed_by(const ShowState& state, const TeamRemoved& removed) {
  for (const auto& [class_id, cls] : state.classes) {
    if (is_final(state, cls) && std::ranges::count(cls.teams, removed.team) > 0) return &cls;
  }
  return nullptr;
}

bool table_ranked_parts_differ(const ScoringTableDef& held, const ScoringTableDef& incoming) {
  return held.code != incoming.code || !same_definition_text(held.definition, incoming.definition);
}

bool programme_ranked_parts_differ(const ProgrammeDef& held, const ProgrammeDef& incoming) {
  return held.name != incoming.name || held.max_points != incoming.max_points ||
         !same_definition_text(held.definition, incoming.definition);
}

// Copies the same fields that table_ranked_parts_differ compares, so the two have to change
// together. The same holds for the programme's pair of functions.
void keep_ranked_parts(ScoringTableDef& incoming, const ScoringTableDef& held) {
  incoming.code = held.code;
  incoming.definition = held.definition;
}

void keep_ranked_parts(ProgrammeDef& incoming, const ProgrammeDef& held) {
  incoming.name = held.name;
  incoming.max_points = held.max_points;
  incoming.definition = held.definition;
}

const Class* final_class_using_table(const ShowState& state, std::uint32_t table) {
  for (const auto& [class_id, cls] : state.classes) {
    if (cls.scoring_table == table && is_final(state, cls)) return &cls;
  }
  return nullptr;
}

const Class* final_class_using_programme(const ShowState& state, std::uint32_t programme) {
  for (const auto& [class_id, cls] : state.classes) {
    // A programme can reach a class through a rider's own choice, so comparing the class's
    // programme is not enough; the start list is read too.
    if (is_final(state, cls) && ranked_by_programme(state, cls, programme)) return &cls;
  }
  return nullptr;
}

// The definitions are compared as JSON only when the texts differ and a
// final class uses them: a delivery brings every definition, mostly as held.
const Class* final_class_changed_by(const ShowState& state, const ScoringTableDef& table) {
  const auto held = state.scoring_tables.find(table.id);
  if (held == state.scoring_tables.end() ||
      (held->second.code == table.code && held->second.definition == table.definition)) {
    return nullptr;
  }
  const Class* cls = final_class_using_table(state, table.id);
  // The texts may differ in spacing alone, as {"a":1} and {"a": 1} do. The class found is then
  // dropped and the table counts as unchanged.
  return cls && table_ranked_parts_differ(held->second, table) ? cls : nullptr;
}

const Class* final_class_changed_by(const ShowState& state, const ProgrammeDef& programme) {
  const auto held = state.programmes.find(programme.id);
  if (held == state.programmes.end() ||
      (held->second.name == programme.name && held->second.max_points == programme.max_points &&
       held->second.definition == programme.definition)) {
    return nullptr;
  }
  const Class* cls = final_class_using_programme(state, programme.id);
  return cls && programme_ranked_parts_differ(held->second, programme) ? cls : nullptr;
}

const Class* final_class_changed_by(const ShowState& state, const ScoringTableSet& set) {
  return final_class_changed_by(state, set.table);
}

const Class* final_class_changed_by(const ShowState& state, const ProgrammeSet& set) {
  return final_class_changed_by(state, set.programme);
}

void record_final_kept(ShowState& state, const Operation& operation, const Class& cls,
                       const ScoringTableDef& table) {
  record_final_kept_definition(state, operation, cls, "scoring_table", "scoring table", table.id,
                               table.code);
}

void record_final_kept(ShowState& state, const Operation& operation, const Class& cls,
                       const ProgrammeDef& programme) {
  record_final_kept_definition(state, operation, cls, "programme", "programme", programme.id,
                               programme.name);
}

const Class* final_class_changed_by(const ShowState& state, const AssignmentSet& set) {
  const auto held = state.assignments.find(set.assignment.id);
  // A new assignment has no earlier class to protect, so only the class it would judge in matters.
  if (held == state.assignments.end()) return final_class_judged(state, set.assignment);
  if (!assignment_ranked_parts_differ(held->second, set.assignment)) return nullptr;
  // Moving a judge touches two classes, the one left and the one joined. The class left is asked
  // first and is the one named when both are final.
  if (const Class* cls = final_class_judged(state, held->second)) return cls;
  return final_class_judged(state, set.assignment);
}

const Class* final_class_changed_by(const ShowState& state, const AssignmentRemoved& removed) {
  const auto held = state.assignments.find(removed.assignment);
  return held == state.assignments.end() ? nullptr : final_class_judged(state, held->second);
}

void record_final_kept(ShowState& state, const Operation& operation, const Class& cls,
                       const Assignment& assignment) {
  record_conflict(
      state, operation, cls.id, ConflictKind::FinalKept,
      base::fill("class {} is final: the change of official {} is not taken; reopen the class "
                 "to make it",
                 cls.number, assignment.person),
      std::nullopt, {}, nlohmann::json{{"official", assignment.person}});
}

// The record is compared in one member alone; other differences in it do not hold a published
// class back. keep_ranked_parts below restores the same four parts.
bool published_ranked_parts_differ(const PublishedClass& held, const PublishedClass& incoming) {
  return held.discipline != incoming.discipline || held.discipline_id != incoming.discipline_id ||
         held.team_size != incoming.team_size ||
         object_member(held.record, "fahren_lizenzen") !=
             object_member(incoming.record, "fahren_lizenzen");
}

void keep_ranked_parts(PublishedClass& incoming, const PublishedClass& held) {
  incoming.discipline = held.discipline;
  incoming.discipline_id = held.discipline_id;
  incoming.team_size = held.team_size;
  const nlohmann::json& licences = object_member(held.record, "fahren_lizenzen");
  if (!licences.is_null()) {
    if (!incoming.record.is_object()) incoming.record = nlohmann::json::object();
    incoming.record["fahren_lizenzen"] = licences;
  } else if (incoming.record.is_object()) {
    // Works as for an entry's turnout: a member that was not held is removed from the incoming
    // record, so that the two records agree in it.
    incoming.record.erase("fahren_lizenzen");
  }
}

void keep_ranked_parts(ReasonDef& incoming, const ReasonDef& held) { incoming.name = held.name; }

const Class* final_class_changed_by(const ShowState& state, const PublishedClass& published) {
  const auto held = state.published_classes.find(published.id);
  if (held == state.published_classes.end() ||
      !published_ranked_parts_differ(held->second, published)) {
    return nullptr;
  }
  // A phase reads its own published class and its class's.
  for (const auto& [class_id, cls] : state.classes) {
    if ((cls.published == published.id || reference_class(state, cls).published == published.id) &&
        is_final(state, cls)) {
      return &cls;
    }
  }
  return nullptr;
}

const Class* final_class_changed_by(const ShowState& state, const ReasonDef& reason) {
  const auto held = state.reasons.find(reason.id);
  // Reasons are compared by the kind their names stand for, so a new wording of the same kind
  // changes no ranking and passes.
  if (held == state.reasons.end() ||
      withdrawal_reason_kind(held->second.name) == withdrawal_reason_kind(reason.name)) {
    return nullptr;
  }
  // The class of a rider's or a team's line out for the reason.
  const auto final_of = [&](const std::string& class_id) -> const Class* {
    const auto cls = state.classes.find(class_id);
    return cls != state.classes.end() && is_final(state, cls->second) ? &cls->second : nullptr;
  };
  // Goes by the results, not by the classes: a reason matters to a final class only where a line
  // is out for it. Riders' results are searched before the teams'.
  for (const auto& [key, result] : state.results) {
    if (result.out != reason.id) continue;
    if (const Class* cls = final_of(key.first)) return cls;
  }
  for (const auto& [key, result] : state.team_results) {
    if (result.out != reason.id) continue;
    if (const Class* cls = final_of(key.first)) return cls;
  }
  return nullptr;
}

const Class* final_class_changed_by(const ShowState& state, const Change& change) {
  return std::visit(
      [&state](const auto& c) -> const Class* {
        using T = std::decay_t<decltype(c)>;
        // The list must name each kind that has its own overload. Called with another kind, the
        // function could convert it back to a Change and call itself without end, so those kinds
        // answer null here.
        if constexpr (std::is_same_v<T, EntryEdited> || std::is_same_v<T, EntryRemoved> ||
                      std::is_same_v<T, ClassSet> || std::is_same_v<T, TeamSet> ||
                      std::is_same_v<T, TeamRemoved> || std::is_same_v<T, ScoringTableSet> ||
                      std::is_same_v<T, ProgrammeSet> || std::is_same_v<T, AssignmentSet> ||
                      std::is_same_v<T, AssignmentRemoved>) {
          return final_class_changed_by(state, c);
        } else {
          return nullptr;
        }
      },
      change);
}

std::string final_class_refusal(const Class& cls) {
  // A phase is named with its kind; reopening it reopens its class too.
  if (cls.phase) {
    return base::fill("class {} {} is final; reopen this phase first", cls.number,
                      phase_kind_name(cls.phase->kind));
  }
  return base::fill("class {} is final; reopen it first", cls.number);
}

// Stops at the first change that would alter a final class and throws; the changes after it are
// not looked at. Each change is tested against the state as passed in, without the effect of those
// before it, and the state is not modified.
void refuse_final_class_changes(const ShowState& state, const std::vector<Change>& changes) {
  for (const Change& change : changes) {
    const Class* cls = final_class_changed_by(state, change);
    if (!cls) continue;
    // A definition is shared by classes: the one that keeps it is named.
    if (std::holds_alternative<ScoringTableSet>(change) ||
        std::holds_alternative<ProgrammeSet>(change)) {
      // Names the class with the word "uses" because the user edited a table or programme and may
      // not have had this class in mind. Other kinds of change get the general refusal below.
      base::fail("class {} uses it and is final: reopen it first", cls->number);
    }
    throw base::Failure(final_class_refusal(*cls));
  }
}

}  // namespace corvano::show
