#pragma once
// The result fields a class shows, in column order, and two facts of its
// scoring table's definition: whether it is a two-phase table and whether a
// block of it counts points (the higher value ranks first). The result entry
// views, the prints and the edit checks read them; none of them fails.

#include <optional>
#include <string>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

// Whether the class's results hold the round fields of its scoring table:
// a class of its own and a dressage, jumping or cross phase do; a driving
// phase's results are the fields of its kind. The timekeeper's file carries
// the scoring table's round fields only, so it serves these classes alone.
bool results_by_scoring_table(const Class& cls);

// The scoring table whose round fields the class's results hold: none for a
// class whose results are not by its table, none without a table the show
// holds.
const ScoringTableDef* result_scoring_table(const ShowState& state, const Class& cls);

// A driving phase by its kind: marathon sections and obstacles, cones
// rounds, derby, open and presentation fields, none for a multitest; every
// other class the jumping fields its scoring table's "sichtbare_felder"
// lists, in the jumping fields' order; none without a table the show holds
// or whose definition does not read.
std::vector<std::string> visible_result_fields(const ShowState& state, const Class& cls);

// The class's scoring table is a two-phase table; false without a readable
// table.
bool table_is_two_phase(const ShowState& state, const Class& cls);

// A block of the class's scoring table has "prog" set; false without a
// readable table.
bool table_has_prog_block(const ShowState& state, const Class& cls);

// What a class's ranking counts and how its values are written, the same on
// the ranking screen, in the result entry and on paper.
struct ValueScales {
  // What a line's total holds: "penalties", "points" (the higher ranks
  // first) or "seconds" (an open test ranked by its time).
  std::string counts = "penalties";
  // The total with exactly two decimals (a phase of a driving class, as its
  // print's total column), else in its short form.
  bool fixed = false;
  // Times in minutes and seconds (a cross, a marathon), else seconds with two
  // decimals.
  bool clock = false;
};

// A phase of a driving class writes its totals with two decimals; a class
// made of phases writes its total with two decimals too, unless it adds
// ranks (rank points), which are whole.
ValueScales class_value_scales(const ShowState& state, const Class& cls);

// How the overall of `parent` writes what its phase `phase` counts: as the
// phase's own ranking writes its values (a jumping's or a cross's penalties
// in short form, a driving phase's with two decimals), a phase counted by
// its rank whole.
ValueScales overall_cell_scales(const ShowState& state, const Class& parent, const Class& phase);

// The forms in which a view's texts and every print write a class's values,
// the same as the page's `ui/src/i18n/numbers.ts`; an absent value is empty.
//
//   time_text(Decimal(545), {.clock = true}) == "9:05"
//   total_text(four, class_value_scales(state, cones)) == "4.00"

// Exactly two decimals, further digits cut off: 68.456 gives 68.45, 12
// gives 12.00.
std::string two_decimals_text(const std::optional<base::Decimal>& value);
// Seconds as whole minutes, a colon and the seconds in two digits, the
// fraction kept: 545 gives 9:05, 545.5 gives 9:05.5.
std::string clock_text(const base::Decimal& seconds);
// A line's total (faults, points or seconds): with two decimals when the
// scales are `fixed`, else without trailing zeros (4.0 gives 4).
std::string total_text(const std::optional<base::Decimal>& value, const ValueScales& scales);
// A time: on a clock when the scales say so, else with two decimals.
std::string time_text(const std::optional<base::Decimal>& value, const ValueScales& scales);

// The `clock` of the class's scales alone, without reading its table.
bool class_times_on_clock(const ShowState& state, const Class& cls);

// The visible result fields that the class's ranking does not count, which
// the entry offers disabled: the points of an open test ranked by its time.
std::vector<std::string> uncounted_result_fields(const Class& cls);

// The fields a starter's first round needs before the starter can be ranked:
// the defined fields of the table's first round (its last block), less its
// time fields when the round has "prog" (a time may be missing there); for a
// knock-out table the round's penalty and time fields. In the jumping
// fields' column order, other ids after them. None for the driving phases and
// without a readable table.
std::vector<std::string> first_round_fields(const ShowState& state, const Class& cls);

}  // namespace corvano::show

CORVANO_JSON_TYPE(corvano::show::ValueScales);
