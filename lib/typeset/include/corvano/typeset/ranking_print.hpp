#pragma once
// The ranking prints: the ranking of one or more classes (template 1) and
// the ranking over several classes (template 3), with the line builders of
// their tables and the words of their column heads.
//
//   PrintDocument doc = build_ranking_print(state, {"12", "14"}, false,
//                                           Language::German, printed);
//
// A class is printed by its kind: a class made of phases from its overall
// view (`ranking_print_lines`), a phase of a driving class with columns by
// its phase kind (`driving_phase_ranking_lines`), every other class with its
// judges' columns (dressage) or the result fields its scoring table shows
// (`class_ranking_lines`). Each line is the JSON object the template reads:
// "rank", "placed", "team", "rider", "rider_sub", "horse", "horse_sub" and
// "cells", one cell per column, the last printed bold. The line builders
// never fail; the documents fail with the views' own failures.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/show/state.hpp"
#include "corvano/typeset/print_document.hpp"
#include "corvano/typeset/print_head.hpp"
#include "corvano/views/combined_view.hpp"
#include "corvano/views/judging_views.hpp"
#include "corvano/views/overall_view.hpp"
#include "corvano/views/ranking_view.hpp"

namespace corvano::typeset {

// Exactly two decimals, further digits cut off (68.456 gives "68.45", 12
// gives "12.00"); empty when absent.
std::string two_places(const std::optional<base::Decimal>& value);

// --- Column heads ------------------------------------------------------------

// "Pén. n" / "Strafp. n" and "Temps n" / "Zeit n".
std::pair<std::string, std::string> short_result_heads(std::uint32_t number, Language language);
// "Note n" for every n from `first` to `last`; none when `last` < `first`.
std::vector<std::string> mark_column_heads(std::uint32_t first, std::uint32_t last,
                                           Language language);
// "Obst. n" / "Hind. n" for every n from `first` to `last`.
std::vector<std::string> obstacle_column_heads(std::uint32_t first, std::uint32_t last,
                                               Language language);
// Each field name without its leading "strafpunkte_"s, then "zeit_"s
// ("zeit_stechen_2" gives "stechen_2").
std::vector<std::string> result_field_suffixes(const std::vector<std::string>& fields);

// The positions, each once, in byte order, then stably by their place in
// `order` ("EHCMB" or "HCMEB"); positions not in it stay last.
std::vector<std::string> sorted_judge_positions(std::vector<std::string> positions,
                                                std::string_view order);

// --- Lines ---------------------------------------------------------------------

// What the lines of a phase of a driving class are printed with.
struct DrivingPhaseColumns {
  show::PhaseKind kind = show::PhaseKind::Dressage;
  std::vector<std::string> judge_letters;  // the dressage judges' columns
  std::uint32_t obstacles = 5;             // the marathon's obstacles
  std::uint32_t rounds = 1;                // the cones rounds
  bool open_points = true;                 // the open test's points count (not ranked by time)
  const views::MultitestView* multitest = nullptr;
};

// One line per line of the view, with the cells of the phase kind's
// columns and the total (or the out reason) last. The cones print the
// penalties and the time of each round, then the phase's time.
nlohmann::json driving_phase_ranking_lines(const show::ShowState& state, const show::Class& cls,
                                           const views::RankingView& view,
                                           const DrivingPhaseColumns& columns, Language language);

// What the lines of an ordinary class are printed with.
struct ClassRankingColumns {
  bool dressage = false;
  std::vector<std::string> judge_letters;
  bool by_judge = false;                    // each judge's own rank of a percentage
  bool team_lines = false;                  // a line of the view is a team's
  bool show_parts = false;                  // the "A %" and "B %" columns
  std::vector<std::string> visible_fields;  // not dressage: one column each
  bool cross = false;                       // a cross phase: its penalties as ranked
  show::ValueScales scales;                 // how its times are written (`class_value_scales`)
};

// The cells of a field are the values the ranking counts: a first round's
// penalties with the time penalty of the class's maximum time, and a cross's
// penalties with those of its ideal time (`cross_row_values`, the line's
// faults), so that the print and the screen show one figure.
nlohmann::json class_ranking_lines(const show::ShowState& state, const std::string& class_id,
                                   const std::vector<views::RankingLine>& lines,
                                   const ClassRankingColumns& columns, Language language);

// One line per line of an overall view: a cell per phase, then the total.
// A phase's cell is what it counts, over the phase's own result (as the view
// writes it) and rank; what it counts in the phase's scales (`cell_scales`,
// the view's phases' in order), the total in the class's `scales` (the
// view's): penalties with two decimals, rank points whole. A cell past the
// end of `cell_scales` takes `scales`.
nlohmann::json ranking_print_lines(const std::vector<views::OverallLine>& lines,
                                   const std::vector<show::ValueScales>& cell_scales,
                                   const show::ValueScales& scales, Language language);

// The method of a combined ranking as its lines print it.
struct CombinedColumns {
  bool percentages = false;
  bool penalties = false;
  std::string tie;  // "none", "faults", "result", "rank", "percentage"
  std::optional<std::size_t> tie_break_position;
  // How each class writes its faults and time (the view's `scales`).
  std::vector<show::ValueScales> scales;
};

// One line per line of a combined view: "rank", "placed", "rider",
// "rider_sub", "horse", "cells" ([main, second] per class), "total" and
// "tie_break".
nlohmann::json combined_ranking_lines(const std::vector<views::CombinedLineView>& lines,
                                      const CombinedColumns& columns, Language language);

// --- Documents -----------------------------------------------------------------

// Template 1 for the classes in the order of the ids. Throws "unknown class
// {}" or the failure of a view.
PrintDocument build_ranking_print(const show::ShowState& state,
                                  const std::vector<std::string>& class_ids, bool by_judge,
                                  Language language, std::string_view printed);

// Template 3 for the combined ranking with the id. Throws the combined
// view's failure ("unknown ranking {}").
PrintDocument build_combined_ranking_print(const show::ShowState& state, std::string_view id,
                                           Language language, std::string_view printed);

}  // namespace corvano::typeset
