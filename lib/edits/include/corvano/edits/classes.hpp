#pragma once
// Change builders of the class commands: setting classes up from published
// classes (with their phases and presentations, or following another class),
// editing a class, its scoring table, its programme and scoring-table
// definitions, moving phases and classes in the timetable, finalising and
// reopening, deleting results and start lists, and prize money.
//
// Every builder reads the show state and the command's inputs and returns the
// ordered list of changes that the editing road stores (empty: nothing to
// change), or throws `base::Failure` with the command's English message. None
// of them writes anything; `ClassSet` and `StartsSet` leave `seen` empty for
// the road to fill. The class details are in "corvano/edits/classes_details.hpp".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

using Changes = std::vector<show::Change>;

// A value that a command may keep (outer none), clear (inner none) or set.
template <class T>
using ThreeWay = std::optional<std::optional<T>>;

// --- Setting classes up -----------------------------------------------------

// The code a phase class adds to its parent's id ("cd", "cs", "cross", "ge",
// "hi", "de", "of", "mt", "pr").
std::string phase_code(show::PhaseKind kind);

// A new class record for the published class: its id in decimal, number,
// date, scoring table, scoring text and the programme of its category.
// Fails when the published class is unknown or already set up.
show::Class set_up_class_from_published(const show::ShowState& state, std::uint64_t published);

// The phase kinds of a combined ("CC", "CA") published class: its listed
// phases that name a kind, else the discipline's three defaults; in kind
// order, each once.
std::vector<show::PhaseKind> combined_phase_kinds(const show::PublishedClass& published);

// `set_up_class`: the class (or a parent with one class per phase) and the
// drawn start list of the published class's entries.
Changes prepare_set_up_class(const show::ShowState& state, std::uint64_t published,
                             std::uint64_t seed);

// How many of a following class's riders were found in the model's start
// lists (`matched`, they start in the model's order), of how many (`riders`;
// the others start at the end of its last class).
struct FollowingMatch {
  std::size_t matched = 0;
  std::size_t riders = 0;
};

// `set_up_following`: one class per class of the model's published class,
// its riders in the model's order; `match`, when given, is told how many
// riders were found there.
Changes prepare_set_up_following(const show::ShowState& state, std::uint64_t published,
                                 std::uint64_t model, FollowingMatch* match = nullptr);

// The smallest class id (by bytes) set up from the published class.
std::optional<std::string> first_class_of_published(const show::ShowState& state,
                                                    std::uint64_t published);

// `add_presentation`: a presentation phase, first among the driving class's
// phases, with the first phase's start list.
Changes prepare_add_presentation(const show::ShowState& state, const std::string& class_id);

// --- Editing a class --------------------------------------------------------

// The values `edit_class` may change; none keeps a value.
struct ClassEdit {
  std::optional<std::string> name{};
  std::optional<std::string> date{};
  std::optional<std::string> time{};
  ThreeWay<std::string> qualifier{};
  std::optional<std::uint32_t> scoring_table{};
  ThreeWay<std::uint32_t> programme{};
};

// A calendar date written "YYYY-MM-DD" (proleptic Gregorian; year 0000 is a
// leap year).
bool is_valid_date(std::string_view text);

// `edit_class`: the class with the new values, or nothing when none differs.
Changes prepare_edit_class(const show::ShowState& state, const std::string& class_id,
                           const ClassEdit& edit);

// `set_scoring_table`.
Changes prepare_set_scoring_table(const show::ShowState& state, const std::string& class_id,
                                  std::uint32_t table);

// `set_definition`: the definition normalised (no white space, keys in byte
// order); nothing when it equals the stored one as JSON.
Changes prepare_set_scoring_table_definition(const show::ShowState& state, std::uint32_t id,
                                             const std::string& definition);
Changes prepare_set_programme_definition(const show::ShowState& state, std::uint32_t id,
                                         const std::string& definition);

// `move_phase`: the parent's phases with the phase at the index.
Changes prepare_move_phase(const show::ShowState& state, const std::string& phase_id,
                           std::uint64_t to);

// --- The timetable ----------------------------------------------------------

// The classes whose date is the text, in the order of their day.
std::vector<const show::Class*> classes_of_day(const show::ShowState& state,
                                               const std::string& date);

// One `ClassSet` for each class of the list whose position is not its place
// (offset + 1, offset + 2, ...), in list order.
Changes move_class_changes(const std::vector<const show::Class*>& classes,
                           std::uint32_t offset = 0);

// `move_class` to an index of a day (none: the class's own day). Fails with
// "class {} is final; reopen it first" when the move would change the date or
// position of a final class, the moved one or a renumbered neighbour.
Changes prepare_move_class_to_date(const show::ShowState& state, const std::string& class_id,
                                   const std::optional<std::string>& date, std::uint64_t to);

// `move_class` one place earlier (-1) or later (+1); 0 changes nothing.
Changes prepare_move_class_step(const show::ShowState& state, const std::string& class_id,
                                std::int64_t step);

// --- Finalising and reopening ----------------------------------------------

// `finalise`: the class's finalisation, or nothing when it is final already.
Changes prepare_finalise(const show::ShowState& state, const std::string& class_id);

// The class and then the parent, each when the show holds it and its own
// status is final.
std::vector<std::string> classes_to_reopen(const show::ShowState& state,
                                           const std::string& class_id,
                                           const std::optional<std::string>& parent);

// One `ClassReopened` per class, in order.
Changes reopen_changes(const std::vector<std::string>& class_ids, const std::string& reason);

// `reopen` with the trimmed reason: the class and, for a phase, its parent.
Changes prepare_reopen(const show::ShowState& state, const std::string& class_id,
                       const std::string& reason);

// --- Results, start lists and prizes ---------------------------------------

// `delete_results`: the class's results, sheets and hand ranks taken away.
Changes prepare_delete_results(const show::ShowState& state, const std::string& class_id);

// `remove_start_lists`: every class of the published class with its results
// and assignments.
Changes prepare_remove_start_lists(const show::ShowState& state, std::uint64_t published);

// `set_prizes`: the prizes normalised and checked (none clears).
Changes prepare_set_prizes(const show::ShowState& state, std::uint64_t published,
                           const std::optional<show::Prizes>& prizes);

}  // namespace corvano::edits
