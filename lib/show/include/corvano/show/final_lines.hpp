#pragma once
// A final class stays as it was finalised. What its ranking reads of an
// entry (rider, horse and the horses of its phases, status, hors concours,
// waiting list, team, level, programme, published class, the turnout its
// federation record names), the entry itself,
// the class's settings the ranking reads (scoring table, programme,
// options, extra fields, teams, phases), the names and numbers of its
// teams, the teams it lists, and what its ranking reads of the scoring table
// and the programmes it is ranked by (their codes or names, maximum points
// and definitions), its judges and their letters, its published class's
// ranked parts and the meaning of the reasons its lines are out for change
// only once it is reopened. Every road asks here:
//
//   refuse_final_class_changes(state, changes);  // the editing road, undo,
//                                                // redo, the definition
//                                                // builders: "class {} is
//                                                // final; reopen it first"
//
// What the office cannot refuse, two offices' work merged, a pull or a
// federation delivery, the state leaves as the class was finalised and
// records as a conflict naming the class and the rider, or the scoring table
// or programme (`ConflictKind::FinalKept`), so that the secretary reopens the
// class if the change is to count. A change that touches nothing the ranking
// reads (a note, a fee, the name of a team, rider or horse delivered, a
// scoring table's name) goes through. An edit or removal of an entry stamped
// before a finalisation of a class that listed the entry, and that the
// finalisation did not know (`ClassFinalised::listed_entries` and
// `entry_edits`), stays out the same way, as the results made before a
// finalisation that it did not know do. While an operation is offered to the
// state, a class whose finalisation never saw it (corvano/show/late_rule.hpp)
// counts here as final too: every kind below answers the late rule as well.
//
// A published class and a reason are the federation's: a delivery keeps what
// a final class's ranking reads of them (a published class's discipline, team
// size and driving licences; a reason's meaning, by its held name) and takes
// the rest, recording the class kept.
//
// A definition is shared by every class that uses it, and the state holds it
// once: a change of it from elsewhere is refused whole while a final class
// reads it (a delivery keeps the held parts the ranking reads), so that a
// stored log still replays to the rankings it was finalised with, and the
// change is made again once the class is reopened, as an entry's is.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corvano/show/change.hpp"

namespace corvano::show {

struct Assignment;
struct Class;
struct Entry;
struct EntryEdit;
struct ProgrammeDef;
struct PublishedClass;
struct ReasonDef;
struct ScoringTableDef;
struct ShowState;

// Whether the two versions of an entry differ in what a ranking reads of it.
bool entry_ranked_fields_differ(const Entry& held, const Entry& incoming);

// Whether the edit, applied to the entry, changes what a ranking reads of it.
bool edit_changes_ranked_fields(const Entry& held, const EntryEdit& edit);

// Whether two versions of a class differ in a setting its ranking reads.
bool class_ranked_settings_differ(const Class& held, const Class& incoming);

// Puts the held entry's ranked fields (and the texts that go with them: the
// rider's names, the federation's status, the horse objects, the record's
// turnout) into `incoming`.
void keep_ranked_fields(Entry& incoming, const Entry& held);

// Whether two versions of a scoring table differ in what a ranking reads of
// it (code, definition as JSON); of a programme (name, maximum points,
// definition as JSON).
bool table_ranked_parts_differ(const ScoringTableDef& held, const ScoringTableDef& incoming);
bool programme_ranked_parts_differ(const ProgrammeDef& held, const ProgrammeDef& incoming);

// Whether two versions of an assignment differ in what a ranking reads of it:
// whether it makes its person a judge of a class (a class and the role
// "DRI"), of which class, and under which letter (the judges' order). The
// person, days and the federation's fields rank nothing.
bool assignment_ranked_parts_differ(const Assignment& held, const Assignment& incoming);

// Whether two versions of a published class differ in what a ranking reads
// of it: its discipline (and the discipline's id), its team size and the
// driving licences its record lists ("fahren_lizenzen").
bool published_ranked_parts_differ(const PublishedClass& held, const PublishedClass& incoming);

// Puts the held definition's ranked parts into `incoming`; its names and the
// rest stay the incoming ones.
void keep_ranked_parts(ScoringTableDef& incoming, const ScoringTableDef& held);
void keep_ranked_parts(ProgrammeDef& incoming, const ProgrammeDef& held);
void keep_ranked_parts(PublishedClass& incoming, const PublishedClass& held);
// A reason's ranked meaning is read from its name: the held name stays.
void keep_ranked_parts(ReasonDef& incoming, const ReasonDef& held);

// The first class (by id) whose effective status is final and whose ranking
// reads the scoring table (its `scoring_table`), or the programme (its
// `programme`, or the programme a rider of its start list chose); none when
// there is none.
const Class* final_class_using_table(const ShowState& state, std::uint32_t table);
const Class* final_class_using_programme(const ShowState& state, std::uint32_t programme);

// The first class (by id) whose effective status is final and whose start
// list holds the entry; none when there is none.
const Class* final_class_listing(const ShowState& state, std::uint64_t entry);

// Every entry on the start list of a final class, with the first such class
// by id: what `final_class_listing` answers for each of them, found in one
// pass (a view that asks for every entry of the show).
std::map<std::uint64_t, const Class*> final_classes_listing(const ShowState& state);
// For each of `entries` (ascending), what `final_class_listing` answers for
// her, null when none, in the same pass and without a map of every listed
// entry of the show (a view that asks for the entries of one start list).
std::vector<const Class*> final_classes_listing(const ShowState& state,
                                                const std::vector<std::uint64_t>& entries);

// Records that the state kept the final class as it was finalised against
// the operation's change of the entry's lines (the entry id as its subject;
// none for a change of the class or of its teams).
void record_final_kept(ShowState& state, const Operation& operation, const Class& cls,
                       std::optional<std::uint64_t> entry);
// The same against a change of a scoring table or programme the class is
// ranked by: no subjects, the detail {"scoring_table": id} or
// {"programme": id}.
void record_final_kept(ShowState& state, const Operation& operation, const Class& cls,
                       const ScoringTableDef& table);
void record_final_kept(ShowState& state, const Operation& operation, const Class& cls,
                       const ProgrammeDef& programme);
// The same against a change of the class's judges: no subjects, the detail
// {"official": person}.
void record_final_kept(ShowState& state, const Operation& operation, const Class& cls,
                       const Assignment& assignment);

// The same against a change that came while its class (or the class its
// phase belongs to) was final and that the state refused as such: a result,
// marks, a rank, a start list, the class's removal. The change's entry, when
// it names one, is the subject. Only what came from elsewhere meets it: the
// editing road refuses such a change before it is stored.
void record_final_refused(ShowState& state, const Operation& operation,
                          const std::string& class_id);

// The final class whose ranked lines the change, applied to the state as it
// stands, would alter; none when it alters none. Entry edits and removals,
// class settings, teams set or removed, and scoring tables and programmes
// (a new version of a held one), and the judges of a class (an assignment
// set or removed) are asked here; results and start lists are
// refused by the state's own check of their class.
const Class* final_class_changed_by(const ShowState& state, const Change& change);
const Class* final_class_changed_by(const ShowState& state, const EntryEdited& edited);
const Class* final_class_changed_by(const ShowState& state, const EntryRemoved& removed);
const Class* final_class_changed_by(const ShowState& state, const ClassSet& set);
const Class* final_class_changed_by(const ShowState& state, const TeamSet& set);
const Class* final_class_changed_by(const ShowState& state, const TeamRemoved& removed);
const Class* final_class_changed_by(const ShowState& state, const ScoringTableSet& set);
const Class* final_class_changed_by(const ShowState& state, const ProgrammeSet& set);
const Class* final_class_changed_by(const ShowState& state, const AssignmentSet& set);
const Class* final_class_changed_by(const ShowState& state, const AssignmentRemoved& removed);
const Class* final_class_changed_by(const ShowState& state, const ScoringTableDef& table);
const Class* final_class_changed_by(const ShowState& state, const ProgrammeDef& programme);
// A delivered published class that differs from the held one in what a
// ranking reads: the first final class (by id) that reads it, itself or as
// its phase's class.
const Class* final_class_changed_by(const ShowState& state, const PublishedClass& published);
// A delivered reason whose name gives a held reason another meaning in the
// rankings (eliminated, retired, withdrawn or other): the first final class
// (by id) that holds a line out for it. Another word of the same meaning
// ranks the same.
const Class* final_class_changed_by(const ShowState& state, const ReasonDef& reason);

// The refusal of a change to the final class's ranked lines: "class {} is
// final; reopen it first" (the class's number), for a phase "class {} {} is
// final; reopen this phase first" (its number and kind). The page shows it
// beside an entry's controls before anything is asked.
std::string final_class_refusal(const Class& cls);

// Fails with "class {} is final; reopen it first" (the class's number), or
// for a phase "class {} {} is final; reopen this phase first" (its number
// and kind), for the first change of the list that would alter a final
// class's ranked lines; for a scoring table or programme, with "class {}
// uses it and is final: reopen it first" (the number of the first final
// class, by id, that uses it).
void refuse_final_class_changes(const ShowState& state, const std::vector<Change>& changes);

}  // namespace corvano::show
