#pragma once
// The result fields a class shows, in column order, and two facts of its
// scoring table's definition: whether it is a two-phase table and whether a
// block of it counts points (the higher value ranks first). The result entry
// views, the prints and the edit checks read them; none of them fails.

#include <string>
#include <vector>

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

// The fields a starter's first round needs before the starter can be ranked:
// the defined fields of the table's first round (its last block), less its
// time fields when the round has "prog" (a time may be missing there); for a
// knock-out table the round's penalty and time fields. In the jumping
// fields' column order, other ids after them. None for the driving phases and
// without a readable table.
std::vector<std::string> first_round_fields(const ShowState& state, const Class& cls);

}  // namespace corvano::show
