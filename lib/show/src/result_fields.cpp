/*
 * Decides which result fields a class shows and how its totals and times are written. Classes
 * scored by a scoring table take their columns from the table's JSON definition; the driving
 * phases take field names from their kind and their counts of obstacles or rounds.
 * `class_value_scales` settles once per class how its values are to be read, and the text
 * functions at the end follow the `ValueScales` they are handed. Nothing here changes the state,
 * and a missing or unreadable table leads to an empty or false answer.
 */
#include "corvano/show/result_fields.hpp"

#include <algorithm>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/scoring/jumping_table.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/driving_counts.hpp"

namespace corvano::show {

namespace {

// The jumping result fields in column order.
constexpr std::string_view kJumpingColumns[] = {
    "strafpunkte_initial_1", "zeit_initial_1", "strafpunkte_initial_2", "zeit_initial_2",
    "strafpunkte_stechen_1", "zeit_stechen_1", "strafpunkte_stechen_2", "zeit_stechen_2",
    "strafpunkte_stechen_3", "zeit_stechen_3", "strafpunkte_stechen_4", "zeit_stechen_4"};

// `fixed`, then each pattern filled with 1 to `count`, number by number.
std::vector<std::string> fields_of(std::initializer_list<std::string_view> fixed,
                                   std::initializer_list<std::string_view> patterns,
                                   std::uint32_t count) {
  std::vector<std::string> fields(fixed.begin(), fixed.end());
  for (std::uint32_t n = 1; n <= count; ++n) {
    for (const std::string_view pattern : patterns) fields.push_back(base::fill(pattern, n));
  }
  return fields;
}

// Null both for a class that names no table and for an id the state does not hold. The pointer
// leads into `state.scoring_tables`, so it must not outlive that record.
const ScoringTableDef* class_table(const ShowState& state, const Class& cls) {
  if (!cls.scoring_table) return nullptr;
  const auto found = state.scoring_tables.find(*cls.scoring_table);
  return found == state.scoring_tables.end() ? nullptr : &found->second;
}

// None when there is no table or when its definition parses to anything but a jumping table. The
// phase kind is not asked here, so a caller that depends on it checks `results_by_scoring_table`
// itself, as `first_round_fields` does.
std::optional<scoring::JumpingTable> parsed_table(const ShowState& state, const Class& cls) {
  const ScoringTableDef* table = class_table(state, cls);
  if (table == nullptr) return std::nullopt;
  auto parsed =
      scoring::parse_field_definition(table->id, table->code, table->name, table->definition);
  auto* read = std::get_if<scoring::JumpingTable>(&parsed);
  if (read == nullptr) return std::nullopt;
  return std::move(*read);
}

std::vector<std::string> table_columns(const ShowState& state, const Class& cls) {
  const ScoringTableDef* table = result_scoring_table(state, cls);
  if (table == nullptr) return {};
  nlohmann::json definition;
  try {
    // A definition that cannot be parsed leaves the class without columns instead of passing the
    // failure on to whoever asks for the fields.
    definition = scoring::parse_json_lenient(
        scoring::default_field_definition(table->code, table->definition));
  } catch (const base::Failure&) {
    return {};
  }
  if (!definition.is_object()) return {};
  const auto visible = definition.find("sichtbare_felder");
  if (visible == definition.end() || !visible->is_array()) return {};
  std::vector<std::string> fields;
  // Walking the known columns, not the definition's list, fixes the order and drops unknown or
  // repeated names: a list of "zeit_initial_1", "x", "strafpunkte_initial_1" gives
  // strafpunkte_initial_1, then zeit_initial_1.
  for (const std::string_view column : kJumpingColumns) {
    if (std::ranges::find(*visible, nlohmann::json(column)) != visible->end()) {
      fields.emplace_back(column);
    }
  }
  return fields;
}

// A field's place in the jumping columns; ids outside them come after.
std::size_t column_of(std::string_view field) {
  // A field not found gives 12, the length of the array, which sorts behind the last real column
  // at 11.
  return static_cast<std::size_t>(std::ranges::find(kJumpingColumns, field) -
                                  std::begin(kJumpingColumns));
}

}  // namespace

// A class outside any phase counts as scored by table. The switch names each kind and has no
// default, so a compiler can point out a kind added later.
bool results_by_scoring_table(const Class& cls) {
  if (!cls.phase) return true;
  switch (cls.phase->kind) {
    case PhaseKind::Dressage:
    case PhaseKind::Jumping:
    case PhaseKind::Cross:
      return true;
    case PhaseKind::Marathon:
    case PhaseKind::Cones:
    case PhaseKind::Derby:
    case PhaseKind::Open:
    case PhaseKind::Presentation:
    case PhaseKind::Multitest:
      break;
  }
  return false;
}

// A table named by, say, a marathon phase is ignored here, although `class_table` would find it.
const ScoringTableDef* result_scoring_table(const ShowState& state, const Class& cls) {
  return results_by_scoring_table(cls) ? class_table(state, cls) : nullptr;
}

std::vector<std::string> visible_result_fields(const ShowState& state, const Class& cls) {
  // This test has to come first: it is true for a class without a phase, so `cls.phase` is known
  // to be set where the switch reads it.
  if (results_by_scoring_table(cls)) return table_columns(state, cls);
  switch (cls.phase->kind) {
    case PhaseKind::Marathon:
      // The numbered fields go obstacle by obstacle: two obstacles add h1_time, h1_penalties,
      // h1_neutralised, then the same three for h2.
      return fields_of({"a_start", "a_finish", "a_penalties", "a_neutralised", "b_start",
                        "b_finish", "b_penalties", "b_neutralised"},
                       {"h{}_time", "h{}_penalties", "h{}_neutralised"},
                       class_marathon_obstacles(state, cls));
    case PhaseKind::Cones:
      return fields_of({}, {"zeit_{}", "hindernis_{}", "andere_{}"},
                       class_cones_rounds(state, cls));
    case PhaseKind::Derby:
      return {"zeit", "abwuerfe", "uebrige"};
    case PhaseKind::Open:
      return {"sekunden", "punkte"};
    case PhaseKind::Presentation:
      return {"note_1", "note_2", "note_3"};
    case PhaseKind::Multitest:
    case PhaseKind::Dressage:
    case PhaseKind::Jumping:
    case PhaseKind::Cross:
      break;
  }
  return {};
}

bool table_is_two_phase(const ShowState& state, const Class& cls) {
  const auto table = parsed_table(state, cls);
  return table && table->two_phase != 0;
}

bool table_has_prog_block(const ShowState& state, const Class& cls) {
  const auto table = parsed_table(state, cls);
  return table && std::ranges::any_of(table->blocks, &scoring::JumpingBlock::prog);
}

namespace {

// Time is the kind when the class has no driving options as well as when they leave `open` unset.
OpenKind open_kind(const Class& cls) {
  return cls.options.driving ? cls.options.driving->open.value_or(OpenKind::time) : OpenKind::time;
}

}  // namespace

bool class_times_on_clock(const ShowState& state, const Class& cls) {
  // Inside a phase its kind alone decides; the discipline code is asked only of a class without
  // one.
  if (cls.phase) {
    return cls.phase->kind == PhaseKind::Cross || cls.phase->kind == PhaseKind::Marathon;
  }
  return class_discipline_code(state, cls) == "CROSS";
}

ValueScales class_value_scales(const ShowState& state, const Class& cls) {
  ValueScales scales;
  if (!cls.phases.empty()) {
    // The overall's total; each phase's cells take `overall_cell_scales`.
    scales.fixed = !class_phase_kinds(state, cls);
    return scales;
  }
  const std::optional<PhaseKind> kind = cls.phase ? std::optional(cls.phase->kind) : std::nullopt;
  scales.clock = class_times_on_clock(state, cls);
  scales.fixed = kind && class_is_driving(state, cls);
  if (kind == PhaseKind::Open) {
    switch (open_kind(cls)) {
      case OpenKind::time:
        scales.counts = "seconds";
        break;
      case OpenKind::points:
      case OpenKind::points_then_time:
        scales.counts = "points";
        break;
      // Leaves `counts` at its default. An open phase never reaches the table question below,
      // whatever table it names.
      case OpenKind::penalty_points:
        break;
    }
  } else if (kind == PhaseKind::Multitest || table_has_prog_block(state, cls)) {
    scales.counts = "points";
  }
  return scales;
}

ValueScales overall_cell_scales(const ShowState& state, const Class& parent, const Class& phase) {
  ValueScales scales = class_value_scales(state, phase);
  // A rank is whole, whatever the phase's own values.
  if (class_phase_kinds(state, parent) || class_phase_kinds(state, phase)) scales.fixed = false;
  return scales;
}

std::string two_decimals_text(const std::optional<base::Decimal>& value) {
  if (!value) return "";
  // Cuts, never rounds, then pads to two places by scaling the coefficient: 3.129 gives 3.12, 7.5
  // (75 at scale 1) becomes 750 at scale 2 and reads 7.50, and 7 becomes 700 and reads 7.00. The
  // sign travels apart from the coefficient.
  base::Decimal cut = base::truncate_places(*value, 2);
  if (cut.scale() < 2) {
    cut = base::Decimal::from_parts(cut.is_negative(),
                                    cut.coefficient() * (cut.scale() == 0 ? 100 : 10), 2);
  }
  return cut.to_string();
}

std::string clock_text(const base::Decimal& seconds) {
  // Whole minutes toward zero, then what is left of the seconds.
  const base::Decimal minutes = base::truncate_places(seconds / 60, 0);
  // The remainder keeps its fractions but loses trailing zeros, and gets a leading zero below ten:
  // 125.50 seconds are 2 minutes and 5.5, written 2:05.5, while 75 gives 1:15.
  const base::Decimal rest = base::trim_trailing_zeros(seconds - minutes * 60);
  std::string text = minutes.to_string() + ":";
  if (rest < base::Decimal(10)) text += "0";
  return text + rest.to_string();
}

std::string total_text(const std::optional<base::Decimal>& value, const ValueScales& scales) {
  // No value gives an empty text, which keeps it apart from a zero. With `fixed` 12.50 stays
  // 12.50, otherwise it becomes 12.5.
  if (!value) return "";
  return scales.fixed ? two_decimals_text(value) : base::trim_trailing_zeros(*value).to_string();
}

std::string time_text(const std::optional<base::Decimal>& value, const ValueScales& scales) {
  if (!value) return "";
  // `fixed` plays no part for times: off the clock they are written with two decimals in any case.
  return scales.clock ? clock_text(*value) : two_decimals_text(value);
}

std::vector<std::string> uncounted_result_fields(const Class& cls) {
  // An open phase decided by time still shows "punkte" among its visible fields, so it is named
  // here as one that does not count.
  if (cls.phase && cls.phase->kind == PhaseKind::Open && open_kind(cls) == OpenKind::time) {
    return {"punkte"};
  }
  return {};
}

std::vector<std::string> first_round_fields(const ShowState& state, const Class& cls) {
  if (!results_by_scoring_table(cls)) return {};
  const auto table = parsed_table(state, cls);
  if (!table || table->blocks.empty()) return {};
  // The first round is the last of the table's blocks; the check for empty blocks above is what
  // allows `back()`.
  const scoring::JumpingBlock& round = table->blocks.back();
  std::vector<std::string> fields;
  if (table->knock_out) {
    fields = round.strafpunkte;
    fields.insert(fields.end(), round.zeit.begin(), round.zeit.end());
  } else {
    for (const std::string& field : round.definierte_felder) {
      // In a `prog` block the time fields are left out of the round's fields; a knock-out table
      // took its penalties and times whole in the branch above.
      if (round.prog && std::ranges::find(round.zeit, field) != round.zeit.end()) continue;
      fields.push_back(field);
    }
  }
  // `unique` removes only equal neighbours, so it must follow the sort, which brings repeats of a
  // column together. Ids outside the columns share one sort key and keep the order they came in.
  std::ranges::stable_sort(fields, {}, [](const std::string& field) { return column_of(field); });
  const auto [first, last] = std::ranges::unique(fields);
  fields.erase(first, last);
  return fields;
}

}  // namespace corvano::show
