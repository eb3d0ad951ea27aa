#pragma once
// The rows of classes made of phase classes with their tie-break lists, and
// the small per-competitor steps that prepare ranking input from sheets and
// team rows. The show state gathers the inputs (horse names, summaries,
// sheets) and hands them over as plain values.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/scoring/pipelines.hpp"
#include "corvano/scoring/sheet.hpp"

namespace corvano::scoring {

using base::Decimal;

// A competitor's values in one phase: gap to the ideal time, penalties, time.
struct PhaseSummary {
  std::optional<Decimal> gap;
  Decimal penalties;
  std::optional<Decimal> time;
};

// The phase summaries of one competitor that the tie-break lists read.
struct PhaseSummaries {
  std::optional<PhaseSummary> dressage;
  std::optional<PhaseSummary> jumping;
  std::optional<PhaseSummary> cross;
  std::optional<PhaseSummary> marathon;
  std::optional<PhaseSummary> derby;
};

// Which phases a driving class with phases has; it decides its tie-break list.
enum class DrivingCombination : std::uint8_t {
  dressage_marathon_cones = 0,  // dressage, marathon and cones, no derby
  dressage_derby = 1,           // dressage and derby, no marathon
  other = 2,                    // any other driving class with phases
  none = 3,                     // not a driving class with phases
};

// What is fixed for all competitors of one class.
struct PhaseClassContext {
  DrivingCombination driving_combination = DrivingCombination::none;
  bool eventing = false;
  std::vector<bool> finals_mask;  // per phase class: it is final
  // The phase kinds among the class's phases (eventing).
  bool has_dressage = false;
  bool has_jumping = false;
  bool has_cross = false;
};

struct PhaseClassCompetitor {
  std::string id;
  std::string horse;
  std::vector<PhaseResult> phase_results;
  PhaseSummaries summaries;
  // Absent when the id is not an entry id, no class is named for the value,
  // or the competitor has none.
  std::optional<Decimal> driven_dressage_value;
  bool marked = false;
};

// Once a phase class is final, nothing more comes into it: a competitor
// without a value there did not start it and is out of the class made of
// phases, whatever the discipline. Each result without a value of a phase
// class whose `finals` entry is set (up to the shorter of the two lists)
// becomes an out result (state 0, nothing added, `not_started` set).
void count_missing_final_values_out(std::vector<PhaseResult>& results,
                                    const std::vector<bool>& finals);

// The ranking row of one competitor of a class with phases: its tie-break
// list by driving combination or, for eventing, by the phases present; the
// missing results of final phase classes counted as out
// (`count_missing_final_values_out`).
PhaseClassRow phase_class_rank_row(const PhaseClassCompetitor& competitor,
                                   const PhaseClassContext& context);

// Per judge sheet in judge order (null when the judge has none), the sum of
// its marks under the movement numbers; judges without marks are skipped.
std::vector<Decimal> driven_movements_totals(const std::vector<const Marks*>& sheets,
                                             const std::vector<std::string>& movement_numbers);

// A team row: its key and its members' entry ids in order.
struct TeamMembers {
  std::string key;
  std::vector<std::uint64_t> members;
};

// (member entry id as text, team key) for every member of every row, in order.
std::vector<std::pair<std::string, std::string>> member_team_pairs(
    const std::vector<TeamMembers>& rows);

}  // namespace corvano::scoring
