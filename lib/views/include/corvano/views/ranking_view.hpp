#pragma once
// The ranking of one class as the page shows it, the ranking print prints
// it and the Excel export writes it: the class row, the placed count, a line
// per ranked rider or team with names, result values and marks per judge,
// the order of the judges' positions, and the scales its values are written
// in (the print's, so that the screen reads as the paper).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/ranking.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/class_row.hpp"

namespace corvano::views {

struct RankingLine {
  std::string id;
  bool team = false;
  std::optional<std::uint32_t> rank;
  bool manual = false;
  bool draw = false;
  bool placed = false;
  std::string rider;
  std::string horse;
  std::string club;
  std::optional<base::Decimal> faults;
  std::optional<base::Decimal> time;
  std::optional<base::Decimal> percentage;
  std::map<std::string, base::Decimal> judges;
  std::map<std::string, base::Decimal> judge_percentages;
  std::optional<base::Decimal> part_a;
  std::optional<base::Decimal> part_b;
  std::optional<std::uint32_t> rank_points;
  std::optional<std::string> out;
};

// A starter of the class who has neither a result (nor a sheet, nor an out
// reason) nor "not starting": a final ranking leaves her out without a word,
// so the page names her before the class is declared final.
struct StarterWithoutResult {
  std::uint64_t entry = 0;
  std::optional<std::uint32_t> start_number;
  std::string rider;
  std::string horse;
};

struct RankingView {
  ClassRow class_row;  // "class"
  // The lines placed, all of those tied at the last place counted.
  std::uint64_t placed_count = 0;
  // The places the class gives (its placed count, or the default share of
  // its starters), whatever the results: what the prizes are offered for.
  std::uint64_t places = 0;
  std::vector<RankingLine> lines;
  std::vector<std::string> judge_order;
  // What the lines' totals count and how their values are written.
  show::ValueScales scales;
  // The starters without a result, in start order.
  std::vector<StarterWithoutResult> without_result;
  // Why `finalise` refuses the class (`show::finalise_refusal`); none when
  // it may be finalised. The page says it before it asks anything.
  std::optional<std::string> finalise_refusal;
};

// Throws "unknown class {}" or the ranking's own failure.
RankingView build_ranking_view(const show::ShowState& state, std::string_view class_id);

// The answer's text of that view, byte for byte `to_value_text` of
// `build_ranking_view`, each line written as it is made (the `ranking`
// command's road). Throws as the view does.
std::string ranking_view_text(const show::ShowState& state, std::string_view class_id);

// One line of a ranked row. With `ranks_hidden` a rider line gets no rank
// and is not placed (the riders of a team class); team lines keep theirs.
RankingLine ranking_line(const show::RankedRow& row, const show::ShowState& state,
                         const std::string& class_id, bool ranks_hidden);

// The starters of the class's start list (for a class made of phases, of
// its phases' lists, a starter once) who are not marked not starting and
// have in none of those classes a result with values, an out reason, a
// judge's sheet, or a team result or team sheet of their team; in start
// order. A starter of a final phase is out of it when it has no value of
// hers, and is not named.
std::vector<StarterWithoutResult> starters_without_result(const show::ShowState& state,
                                                          const show::Class& cls);

// The letters of the assignments in the order given, those without one
// left out.
std::vector<std::string> collect_judge_order(const std::vector<const show::Assignment*>& judges);

// The name of a reason of the show; none for an unknown code or an empty name.
std::optional<std::string> reason_name(const show::ShowState& state,
                                       std::optional<std::uint32_t> code);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::RankingLine);
CORVANO_JSON_TYPE(corvano::views::StarterWithoutResult);
CORVANO_JSON_TYPE(corvano::views::RankingView);
