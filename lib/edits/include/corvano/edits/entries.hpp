#pragma once
// Change builders of the entry and team commands: late entries, the horse and
// rider of an entry, its flags and details, placing an entry in a start list
// and moving it to another section or published class, removing it, and the
// team order, names and withdrawals of team classes.
//
// Every builder reads the show state and the command's read arguments and
// returns the ordered changes for the editing road (empty: nothing to
// change), or throws `base::Failure` with the command's English message.
// None of them writes; `ClassSet` and `StartsSet` leave `seen` for the road.
//
// Start lists stay sound: a new or moved row takes the highest order of its
// list (of its team, in a team class) plus one and a start number no other
// row of the list carries, so no builder leaves two rows of one list with the
// same order or number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/edits/entries_people.hpp"
#include "corvano/fedapi/persons.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

using EntryChanges = std::vector<show::Change>;

// --- Placing ----------------------------------------------------------------

// The changes that give the entry a start row at the end of the class's list:
// a `ClassSet` first when the entry's team is new to a team class, then the
// `StartsSet` with the whole list. Its `next_numbers` names the entry, so
// that the state gives it the next free number when it merges the list,
// unless the row carries the number its rider and horse already have in the
// show (under fixed numbers) or in the other phases of its class. Never fails.
EntryChanges place_start(const show::ShowState& state, const show::Class& cls, std::uint64_t entry,
                         const std::optional<std::string>& team);

// The start number of the entry's new row in the class, by the rule of
// `show::incoming_start_number`: none while numbering is off; the number the
// entry's rider and horse carry (in the whole show with the event's fixed
// numbers, else in the phases of the class); else one past the greatest
// there.
std::optional<std::uint32_t> next_start_number(const show::ShowState& state, const show::Class& cls,
                                               std::uint64_t entry);

// Under fixed numbers already given, the entries whose rider or horse the
// `EntryEdited` changes among `changes` change take their new pair's number
// (`show::PairNumbers`: the number the pair carries, else the entry's own
// when no other entry carries it, else a new one) in every list they start
// in; appends a `StartsSet` for each list whose rows change, whose
// `next_numbers` names the entries with a new number, for the state to give
// as the next free one when it merges the list. Nothing without fixed
// numbers.
void number_changed_pairs(const show::ShowState& state, EntryChanges& changes);

// The entry's start in the class: `place_start` there, or for a class made of
// phases (eventing, combined driving) in every one of its phases, in phase
// order, which share one start number.
EntryChanges place_in_class(const show::ShowState& state, const show::Class& cls,
                            std::uint64_t entry, const std::optional<std::string>& team);

// `place_in_class` in the class of the published class where the entry
// starts, among the classes set up from it that are not phases (a phase
// starts its entries through its class): the first (by id) whose teams hold
// the team, else the last; nothing when no class is set up from it.
EntryChanges place_in_published(const show::ShowState& state, std::uint64_t published,
                                std::uint64_t entry, const std::optional<std::string>& team);

// The published class's entered entries, not on the waiting list, without a
// row in any class set up from it, ascending; empty when none is set up.
std::vector<std::uint64_t> unplaced_entries_of_published(const show::ShowState& state,
                                                         std::uint64_t published);

// Fails with "class {} is final; reopen it first" when a class holding a row
// of the entry is final, by its effective status (a phase whose parent class
// is final counts as final): `show::final_class_listing`.
void find_entry_in_open_class(const show::ShowState& state, std::uint64_t entry);

// `place_entry`: a row for an unplaced entry in a class of its published class.
EntryChanges prepare_place_entry(const show::ShowState& state, std::uint64_t entry,
                                 const std::string& class_id);

// `move_to_class`: the entry's results and judges' sheets
// (`removals_with_entry`) and rows taken away, its published
// class changed, and its new row in the target's last class.
EntryChanges prepare_move_to_class(const show::ShowState& state, std::uint64_t entry,
                                   std::uint64_t published);

// `move_entry`: the entry's row moved from one section's list to the end of
// another's. Refuses `from` = `to`; the row loses its start number when the
// target list already carries that number.
EntryChanges prepare_move_entry(const show::ShowState& state, std::uint64_t entry,
                                const std::string& from, const std::string& to);

// --- Adding -----------------------------------------------------------------

// The team of a new entry: join an existing team by id, or found one by name.
struct JoinTeam {
  std::string id;
};
struct FoundTeam {
  std::string name;
};
using TeamChoice = std::variant<JoinTeam, FoundTeam>;

// The show's teams of the published class in byte order of their ids, each
// with the number of its entries (any status) not on the waiting list.
std::vector<std::pair<std::string, std::uint64_t>> collect_published_teams(
    const show::ShowState& state, std::uint64_t published);

// One class's changes of `add_entry` for the entry id chosen.
EntryChanges prepare_add_entry(const show::ShowState& state, std::uint64_t published,
                               const fedapi::RiderArg& rider, const fedapi::HorseArg& horse,
                               const std::optional<TeamChoice>& team, std::uint64_t entry);

// Late entries' ids: the millisecond of the edit times `kLateEntryIdStep`
// plus a part of the number that stands for the device (0 to 999, from its
// id), so that two offices of one online show that add entries in the same
// millisecond give different ids. A taken id moves on by whole steps and so
// keeps the device's part.
inline constexpr std::uint64_t kLateEntryIdStep = 1000;
std::uint64_t late_entry_first_id(std::uint64_t millis, std::string_view device);

// The whole of `add_entry`: refuses team classes among several, gives each
// class the smallest free id of the form `first` + k × `kLateEntryIdStep`
// (increasing over the classes), and gathers their changes, a change equal
// to one already listed dropped. The ids given out, in order, go to `ids`.
EntryChanges prepare_add_entries(const show::ShowState& state,
                                 const std::vector<std::uint64_t>& published,
                                 const fedapi::RiderArg& rider, const fedapi::HorseArg& horse,
                                 const std::optional<TeamChoice>& team, std::uint64_t first,
                                 std::vector<std::uint64_t>& ids);

// --- Horse, rider, flags and details ----------------------------------------

// `change_horse`: the horse put on every entry, its horse objects rebuilt
// with the phases of each entry's class; a registry horse new to the show is
// added once, first.
EntryChanges prepare_change_horse(const show::ShowState& state,
                                  const std::vector<std::uint64_t>& entries,
                                  const fedapi::HorseArg& horse);

// `set_horse_phases`: the phases of one horse (0-based) of a driving entry.
EntryChanges prepare_set_horse_phases(const show::ShowState& state, std::uint64_t entry,
                                      std::uint64_t horse, const std::vector<std::string>& phases);

// `change_rider`: the rider put on every entry that has another one.
EntryChanges prepare_change_rider(const show::ShowState& state,
                                  const std::vector<std::uint64_t>& entries,
                                  const fedapi::RiderArg& rider);

// `edit_entry`: one edit of the flags given, compared with nothing.
EntryChanges prepare_edit_entry(const show::ShowState& state, std::uint64_t entry,
                                std::optional<bool> not_starting,
                                std::optional<bool> hors_concours);

// `edit_entry_details`: the stage and the trimmed comment where they differ.
EntryChanges prepare_edit_entry_details(const show::ShowState& state, std::uint64_t entry,
                                        std::optional<std::int64_t> stage,
                                        const std::optional<std::string>& comment);

// `remove_entry`: what goes with an entry made by the office (her results and
// judges' sheets, `removals_with_entry`), then the entry.
EntryChanges prepare_remove_entry(const show::ShowState& state, std::uint64_t entry);

// --- Teams and a rider's horses ---------------------------------------------

// `move_team` to a place of the team order (counted from 0); the team rows'
// `team_order` follows.
EntryChanges prepare_move_team_to(const show::ShowState& state, const std::string& class_id,
                                  const std::string& team, std::uint64_t to);
// `move_team` by a step, negative towards the front.
EntryChanges prepare_move_team_step(const show::ShowState& state, const std::string& class_id,
                                    const std::string& team, std::int32_t step);

// The rows with `team_order` set to the place (from 1) of their entry's team
// in the new team order; rows of other entries unchanged.
void collect_team_moves(const show::ShowState& state, const std::vector<std::string>& teams,
                        std::vector<show::Start>& rows);

// `team_not_starting`: the status of every entry of the team that differs.
EntryChanges prepare_team_not_starting(const show::ShowState& state, const std::string& team,
                                       bool not_starting);

// `rename_team`: the team with the trimmed name, or nothing when it has it.
EntryChanges prepare_rename_team(const show::ShowState& state, const std::string& team,
                                 const std::string& name);

// `rearrange_rider`: the rider's horses in the given order at the rider's
// places; the numbers follow the places or stay with the horses.
EntryChanges prepare_rearrange_rider(const show::ShowState& state, const std::string& class_id,
                                     const std::vector<std::uint64_t>& entries,
                                     bool numbers_follow);

}  // namespace corvano::edits
