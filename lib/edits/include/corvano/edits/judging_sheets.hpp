#pragma once
// Change builders of the judges' sheet commands: the marks, total and
// penalties of one judge's sheet of an entry or a team (`edit_sheet`), the
// penalties of every judge's sheet of a competitor (`set_penalties`), the
// jury's penalty in an eventing phase (`set_jury_penalty`), and moving,
// cutting, pasting and deleting sheets (`move_sheet`, `delete_sheet`).
//
//   SheetMarks marks = read_sheet_marks(args["marks"]);           // may throw
//   JudgingChanges changes =
//       prepare_edit_sheet(state, "c1", 12, "a1", marks, std::nullopt, std::nullopt);
//
// Every builder reads the show state and returns the changes for the editing
// road, or throws `base::Failure` with the command's English message; none
// of them writes. A sheet names its judge by the id of the judge's
// assignment in the class, and the builders that write a sheet refuse a
// judge the class does not have, so no sheet outlives its judge unseen.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/edits/judging.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

// The marks an edit gives, by movement key; none removes that mark.
using SheetMarks = std::map<std::string, std::optional<base::Decimal>>;

// An edit's total: absent leaves the stored total, an empty inner value
// removes it, a decimal sets it.
using SheetTotal = std::optional<std::optional<base::Decimal>>;

// Positions (from 0) in the penalty list of a programme.
using PenaltyIndexes = std::vector<std::uint64_t>;

// The `marks` of an edit: each member of an object is a mark (null, or a
// blank text, gives none; a text or number reads as decimal input, "," as
// the point). Fails with "movement {key}: {text} is not a number" for a text
// and "movement {key}: not a number" for any other value that does not read.
// A value that is no object gives no marks.
SheetMarks read_sheet_marks(const nlohmann::json& marks);

// A decimal typed in: a text trimmed, any other value by its JSON text, read
// as decimal input; an empty or unreadable text fails with `message`.
base::Decimal read_typed_decimal(const nlohmann::json& value, std::string_view message);

// The penalty indexes of an edit: the non-negative whole numbers of an
// array, in order, other items left out; none when the value is no array.
std::optional<PenaltyIndexes> read_penalty_indexes(const nlohmann::json& value);

// The programme that applies to an entry in a class: the class's own, or,
// when the riders choose theirs ("AChoix", "AlaCarte"), the entry's; none
// when the class, the entry or the show lacks it.
const show::ProgrammeDef* programme_for_entry(const show::ShowState& state, const show::Class& cls,
                                              std::uint64_t entry);

// Every mark that is not none lies in 0 to 10, in tenths or in halves; the
// first offending key in byte order is named.
void check_movement_marks(const SheetMarks& marks, bool tenths);

// The marks of a multitest sheet: items 1 to 17 ("B1") or 18 (any other
// code, "B4" without driving settings) in tenths from 0 to 10; the penalty
// keys "strafpunkte_a" and "strafpunkte_c" whole, "strafpunkte_b" in halves,
// each at least 0.
void check_multitest_marks(const show::Class& cls, const SheetMarks& marks);

// The penalties the indexes name in the programme's penalty list (points,
// percent, or exclusion for a row with neither), each counted as often as it
// is listed. Fails with "no penalty {index}".
show::SheetPenalties check_sheet_penalties(const show::ProgrammeDef& programme,
                                           const PenaltyIndexes& indexes);

// `edit_sheet` for an entry: one `SheetEdited` (a multitest sheet carries
// its marks alone).
JudgingChanges prepare_edit_sheet(const show::ShowState& state, const std::string& class_id,
                                  std::uint64_t entry, const std::string& judge,
                                  const SheetMarks& marks,
                                  const std::optional<PenaltyIndexes>& penalties,
                                  const SheetTotal& total);

// `edit_sheet` for a team of the class's start list: one `TeamSheetEdited`.
JudgingChanges prepare_edit_team_sheet(const show::ShowState& state, const std::string& class_id,
                                       const std::string& team, const std::string& judge,
                                       const SheetMarks& marks,
                                       const std::optional<PenaltyIndexes>& penalties);

// `set_penalties`: the same penalties on every judge's sheet of the
// competitor, in judge order; for an entry whose exclusion changes, the
// result change that puts it out as eliminated or takes that reason away.
JudgingChanges prepare_set_penalties(const show::ShowState& state, const std::string& class_id,
                                     const show::Competitor& competitor,
                                     const PenaltyIndexes& indexes);

// `set_jury_penalty`: one `JuryPenaltySet` for a starter of an eventing
// dressage or jumping phase; none removes the penalty.
JudgingChanges prepare_set_jury_penalty(const show::ShowState& state, const std::string& class_id,
                                        std::uint64_t entry,
                                        const std::optional<base::Decimal>& points);

// `move_sheet`: one `SheetMoved`, or nothing when both places are the same.
// Without a destination the sheet is cut to the slot above the class's
// highest aside slot. An aside slot of 4294967295 is refused as a
// destination, so a cut always has a slot left.
JudgingChanges prepare_move_sheet(const show::ShowState& state, const std::string& class_id,
                                  const show::SheetPlace& from,
                                  const std::optional<show::SheetPlace>& to);

// `delete_sheet` of an entry's sheet or an aside slot: one `SheetSet` with
// no sheet.
JudgingChanges prepare_delete_sheet(const show::ShowState& state, const std::string& class_id,
                                    const show::SheetPlace& place);

// `delete_sheet` of a team's sheet: one `TeamSheetEdited` clearing every mark
// and the penalties.
JudgingChanges prepare_delete_team_sheet(const show::ShowState& state, const std::string& class_id,
                                         const std::string& team, const std::string& judge);

}  // namespace corvano::edits
