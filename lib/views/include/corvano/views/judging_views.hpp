#pragma once
// The views of judging and result entry: a programme (test) read from its
// federation definition into titles, sections of movements and penalty rows;
// the judges' sheets of a dressage or driving class, by rider or by team,
// with the sheets set aside; the marks of a multitest phase; and the result
// table of a field-scored class. Each is built afresh from the state.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/ranking.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/class_row.hpp"
#include "corvano/views/small_views.hpp"

namespace corvano::views {

// --- Programme -----------------------------------------------------------

struct MovementView {
  std::string number;
  std::string de;
  std::string fr;
  std::string it;
  base::Decimal coefficient;  // 1 when the definition gives none or zero
};

struct SectionView {
  std::string title_de;
  std::string title_fr;
  std::string title_it;
  std::vector<MovementView> movements;
};

struct PenaltyView {
  std::string de;
  std::string fr;
  std::string it;
  std::string cost_de;
  std::string cost_fr;
  std::string cost_it;
  std::optional<base::Decimal> points;
  std::optional<base::Decimal> percent;
};

struct ProgrammeView {
  std::uint32_t id = 0;
  std::string name;
  std::string title_de;
  std::string title_fr;
  std::string title_it;
  base::Decimal max_points;
  std::vector<SectionView> sections;
  // The sheets refer to these rows by their position.
  std::vector<PenaltyView> penalties;
  std::string kind;  // "freestyle", "children", "joint" or "standard"
};

// None when the definition is not JSON or has no "tabellen" array.
std::optional<ProgrammeView> programme_view_from_definition(const show::ProgrammeDef& programme);

// One movement per element of a table's "felder", appended.
void read_programme_movements(const nlohmann::json& fields, std::vector<MovementView>& out);

// One penalty row per element of a penalty table's "felder", appended.
void read_programme_penalties(const nlohmann::json& fields, std::vector<PenaltyView>& out);

// A movement's description in one language ("de", "fr", "it"): each item's
// trimmed position and theme, the items of an array joined with " · ".
std::string join_value_texts(const nlohmann::json& value, std::string_view language);

// The trimmed text under `base` + "_it" when not blank, else under
// `base` + "_de", else empty.
std::string italian_or_german_text(const nlohmann::json& object, std::string_view base);

// --- Shared by the judging views -------------------------------------------

struct ReasonView {
  std::uint32_t code = 0;
  std::string name;
};

// The reasons of the discipline the class reads them from (a phase's, see
// `class_reasons_discipline`) by code, with any other that a result of the
// class holds; all of them when the show has none of that discipline.
std::vector<ReasonView> class_reason_views(const show::ShowState& state, const show::Class& cls);

// --- Judges' sheets ----------------------------------------------------------

struct SheetView {
  std::map<std::string, base::Decimal> marks;
  std::vector<std::uint32_t> penalties;
  bool complete = false;
  std::optional<base::Decimal> total;
  std::optional<base::Decimal> percent;
  std::optional<base::Decimal> entered;
};

struct SheetRider {
  std::uint64_t entry = 0;
  std::uint32_t position = 0;
  std::optional<std::uint32_t> start_number;
  std::string rider;
  std::string horse;
  bool not_starting = false;
  std::optional<std::uint32_t> programme;
  std::map<std::string, SheetView> sheets;  // by judge assignment
  std::vector<std::uint32_t> penalties;
  std::optional<base::Decimal> percentage;
  std::optional<base::Decimal> part_a;
  std::optional<base::Decimal> part_b;
  std::optional<std::uint32_t> out;
  // The class holds a sheet or a result of the line (its status reads "in
  // the class" from then on, before it a dash).
  bool has_result = false;
  std::optional<std::uint32_t> rank;
  std::optional<std::string> team;                                 // left out when none
  std::optional<std::map<std::string, std::string>> judge_riders;  // left out when none
};

struct AsideView {
  std::uint32_t slot = 0;
  std::uint64_t marks = 0;
  std::vector<base::Decimal> first;
  std::optional<base::Decimal> total;
};

struct SheetsView {
  ClassRow class_row;  // "class"
  std::map<std::string, ProgrammeView> programmes;
  std::vector<JudgeView> judges;
  std::vector<ReasonView> reasons;
  std::vector<SheetRider> riders;
  std::vector<AsideView> aside;
  bool totals_per_judge = false;
  bool teams = false;
  bool driving = false;
};

// Throws "unknown class {}" or the start list's own failure.
SheetsView build_sheets_view(const show::ShowState& state, std::string_view class_id);

// The team form of a dressage team class: one line per team row.
SheetsView build_team_sheets_view(const show::ShowState& state, const show::Class& cls,
                                  std::vector<JudgeView> judges,
                                  const std::optional<std::vector<show::RankedRow>>& ranking);

// The positions in `penalties` of the penalties written on the sheet: each
// value takes the first row of equal points (then percent) not yet taken, an
// excluded sheet every row left with neither; ascending.
std::vector<std::uint32_t> sheet_penalty_positions(const show::JudgeSheet& sheet,
                                                   const std::vector<PenaltyView>& penalties);

// --- Multitest ---------------------------------------------------------------

struct MultitestItem {
  std::string number;
  base::Decimal coefficient;
};

struct MultitestLine {
  std::uint64_t entry = 0;
  std::uint32_t position = 0;
  std::optional<std::uint32_t> start_number;
  std::string rider;
  std::string horse;
  bool not_starting = false;
  std::optional<std::uint32_t> out;
  bool has_result = false;  // the class holds a sheet or a result of the line
  std::map<std::string, std::map<std::string, base::Decimal>> marks;  // by judge assignment
  std::map<std::string, base::Decimal> totals;                        // complete sheets only
  std::optional<base::Decimal> total;
  std::optional<std::uint32_t> rank;
  bool placed = false;
};

struct MultitestView {
  ClassRow class_row;  // "class"
  std::string programme;
  std::vector<MultitestItem> items;
  std::vector<JudgeView> judges;
  std::vector<ReasonView> reasons;
  std::vector<MultitestLine> lines;
  // How its totals are written, as on the ranking screen and the print.
  show::ValueScales scales;
};

// Throws "unknown class {}", "class {} is not a multitest" (its number) or the
// start list's own failure.
MultitestView build_multitest_view(const show::ShowState& state, std::string_view class_id);

// The (mark, coefficient) pairs of a sheet in item order; none when an item
// has no mark.
std::optional<std::vector<std::pair<base::Decimal, base::Decimal>>> build_multitest_line(
    const show::JudgeSheet& sheet, const std::vector<base::Decimal>& coefficients);

// --- Results -----------------------------------------------------------------

struct ResultLine {
  std::uint64_t entry = 0;
  std::uint32_t position = 0;
  std::optional<std::uint32_t> start_number;
  std::string rider;
  std::string horse;
  bool not_starting = false;
  bool hors_concours = false;
  std::map<std::string, base::Decimal> values;
  std::optional<std::uint32_t> out;
  bool over_maximum = false;
  bool has_result = false;
  std::optional<std::uint32_t> rank;
  bool manual_rank = false;
  bool placed = false;
  std::optional<base::Decimal> faults;
  std::optional<base::Decimal> time;
  std::optional<base::Decimal> carried;
  // The first-round fields that keep a line with a result, without a reason
  // and without a place, from being ranked; empty otherwise.
  std::vector<std::string> missing;
};

struct ResultsView {
  ClassRow class_row;  // "class"
  std::vector<std::string> fields;
  bool two_phase = false;
  bool points = false;
  std::vector<ReasonView> reasons;
  std::optional<std::string> qualifier;
  // The lines placed, all of those tied at the last place counted.
  std::uint64_t placed_count = 0;
  std::optional<std::string> ranking_error;
  bool faults_in_seconds = false;
  // The timekeeper's file serves the class: its results are the round fields
  // of its scoring table, the file's columns (not a driving phase's own).
  bool timekeeper_file = false;
  std::vector<ResultLine> lines;
  // What the lines' totals count and how their values are written, as on
  // the ranking screen and the print.
  show::ValueScales scales;
  // The fields offered disabled: their values count nothing in the class.
  std::vector<std::string> uncounted;
};

// Throws "unknown class {}"; a class that cannot be ranked still lists its
// starts, with the ranking's error.
ResultsView build_results_view(const show::ShowState& state, std::string_view class_id);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::MovementView);
CORVANO_JSON_TYPE(corvano::views::SectionView);
CORVANO_JSON_TYPE(corvano::views::PenaltyView);
CORVANO_JSON_TYPE(corvano::views::ProgrammeView);
CORVANO_JSON_TYPE(corvano::views::ReasonView);
CORVANO_JSON_TYPE(corvano::views::SheetView);
CORVANO_JSON_TYPE(corvano::views::SheetRider);
CORVANO_JSON_TYPE(corvano::views::AsideView);
CORVANO_JSON_TYPE(corvano::views::SheetsView);
CORVANO_JSON_TYPE(corvano::views::MultitestItem);
CORVANO_JSON_TYPE(corvano::views::MultitestLine);
CORVANO_JSON_TYPE(corvano::views::MultitestView);
CORVANO_JSON_TYPE(corvano::views::ResultLine);
CORVANO_JSON_TYPE(corvano::views::ResultsView);
