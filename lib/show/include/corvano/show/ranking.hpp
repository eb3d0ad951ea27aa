#pragma once
// The ranking of one class: its ranking input (one of nine kinds, filled from
// the show state) goes through the scoring pipeline of its kind, the ranks set
// by hand are merged in, and the results come out in one row form that the
// views, prints, exports, federation results and combined rankings read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/scoring/dressage.hpp"
#include "corvano/scoring/jumping.hpp"
#include "corvano/scoring/jumping_team.hpp"
#include "corvano/scoring/pipelines.hpp"
#include "corvano/scoring/results.hpp"

namespace corvano::show {

using base::Decimal;

// --- Ranking input ----------------------------------------------------------

// A dressage class: the judges (key and position letter, in position order),
// the programme, one row per competitor with its sheets by judge key.
struct RankingInputDressage {
  std::vector<scoring::JudgePosition> judges;
  scoring::DressageProgramme programme;
  std::vector<scoring::DressageCompetitor> rows;
  // The dressage phase of an eventing class.
  bool eventing = false;
  // In a class whose riders choose their programme: the programme of each row
  // that rides another than `programme`, by row id.
  std::map<std::string, scoring::DressageProgramme> row_programmes;
  // How a message names each row's starter ("start number 12 Anna Muster",
  // "rider Anna Muster"), by row id; a row without one is named by its id.
  std::map<std::string, std::string> row_starters;
};

// A team of a class: its id and its members' entry ids, in team order.
struct RankingTeam {
  std::string id;
  std::vector<std::string> members;
};

// A team dressage class: one row per team with the team's sheets.
struct RankingInputDressageTeams {
  std::vector<scoring::JudgePosition> judges;
  scoring::DressageProgramme programme;
  std::vector<scoring::DressageCompetitor> rows;
  std::vector<RankingTeam> teams;
  scoring::TeamMode team_mode = scoring::TeamMode::none;
  // The first three members of a team are each judged by one judge (H, C, M).
  bool one_judge_per_member = false;
};

struct RankingInputJumping {
  scoring::JumpingTable table;
  std::vector<scoring::JumpingEntry> rows;
};

struct RankingInputJumpingTeams {
  scoring::JumpingTable table;
  std::vector<scoring::JumpingTeam> teams;
  // Member entry id to team id.
  std::map<std::string, std::string> member_teams;
  bool team_count_all = false;
};

struct RankingInputCross {
  std::vector<scoring::CrossRow> rows;
  // The class's ideal time.
  Decimal reference;
  bool ideal_time_penalties = false;
};

// A class made of phase classes (eventing or combined driving).
struct RankingInputPhaseClasses {
  std::vector<scoring::PhaseClassRow> rows;
};

// A cones phase ranked by teams.
struct RankingInputConesTeams {
  std::vector<scoring::TeamRow> rows;
  // (member entry id, team id), in order.
  std::vector<std::pair<std::string, std::string>> members;
};

// One competitor of a driving phase or of driven dressage.
struct DrivingPhaseInputRow {
  std::string id;
  std::string name;
  std::vector<scoring::TieBreak> tie_breaks;
  std::optional<Decimal> value;
  std::optional<Decimal> time;
  std::optional<Decimal> gap;  // to the ideal time
  std::map<std::string, Decimal> judges;
  bool out = false;
};

struct RankingInputDrivingPhase {
  std::vector<DrivingPhaseInputRow> rows;
  bool higher_is_better = false;
};

// The input that could not be built, with the reason.
struct RankingInputFailed {
  std::string error;
};

struct RankingInput {
  using Dressage = RankingInputDressage;
  using DressageTeams = RankingInputDressageTeams;
  using Jumping = RankingInputJumping;
  using JumpingTeams = RankingInputJumpingTeams;
  using Cross = RankingInputCross;
  using PhaseClasses = RankingInputPhaseClasses;
  using ConesTeams = RankingInputConesTeams;
  using DrivingPhase = RankingInputDrivingPhase;
  using Failed = RankingInputFailed;
  std::variant<Dressage, DressageTeams, Jumping, JumpingTeams, Cross, PhaseClasses, ConesTeams,
               DrivingPhase, Failed>
      value;
};

struct RankOptions {
  std::optional<std::uint32_t> placed_count;
  // Used only for the default placed count.
  std::uint64_t starter_count = 0;
  // Competitor id (entry id or team id) to the place set by hand.
  scoring::HandRanks hand_ranks;
  std::optional<Decimal> ideal_time;
  bool medal_jump_offs = false;
  bool youth_final = false;
};

// --- Ranking -----------------------------------------------------------------

// One line of a class's ranking.
struct RankedRow {
  // A constructor of its own, so that a new row (`emplace_back()`, `resize`)
  // starts from its members' initialisers alone, never the whole row zeroed
  // first.
  RankedRow() {}

  std::string id;  // entry id, or team id for a team row
  scoring::OptionalPlace rank;
  scoring::OptionalPlace computed_rank;  // before the ranks set by hand
  std::optional<std::uint32_t> rank_points;
  std::map<std::string, Decimal> judges;
  std::map<std::string, Decimal> judge_percentages;
  std::map<std::string, scoring::JudgeParts> judge_details;
  std::optional<Decimal> faults;
  std::optional<Decimal> time;
  std::optional<Decimal> ideal_time_gap;
  std::optional<Decimal> percentage;
  std::optional<Decimal> part_a;
  std::optional<Decimal> part_b;
  bool team = false;
  bool manual = false;
  bool placed = false;
  bool placeable = false;
  bool draw = false;  // youth final: shares one of the first three places
};

struct RankedClass {
  std::vector<RankedRow> rows;
  // The places the class gives: its placed count, or the default. Lines tied
  // at the last of them are all placed, so more lines may be placed than
  // this; `PlacedCount` says how many are.
  std::uint64_t placed_count = 0;
};

// How many were placed: the lines marked placed, of any kind of line that
// has a `placed` flag (ranked rows, the lines of a view, the rows of an
// upload). Lines tied at the last place a class gives are all placed, and
// all counted. Every summary and upload that says how many were placed
// counts with it, over the lines it shows or sends: added one by one as
// they are made, or counted as a whole list by `placed_line_count`.
class PlacedCount {
 public:
  template <class Line>
  void add(const Line& line) {
    if (line.placed) ++count_;
  }
  std::uint64_t count() const { return count_; }

 private:
  std::uint64_t count_ = 0;
};

template <class Lines>
std::uint64_t placed_line_count(const Lines& lines) {
  PlacedCount placed;
  for (const auto& line : lines) placed.add(line);
  return placed.count();
}

// How many competitors the ranking places: its placed lines, and in a class
// ranked by teams (a line is a team's) its placed teams alone, since the
// members' own places place nobody; the ranking tab (whose member lines are
// never placed) and the upload count the same. For what counts the ranking
// itself, not lines shown from it (the Veltra export).
std::uint64_t placed_competitor_count(const RankedClass& ranked);

// 30 % of the starters, rounded up.
std::uint64_t default_placed_count(std::uint64_t starter_count);

// The class's ranking. Throws a `Failure` with the text of a `Failed` input,
// or with the first error of the dressage sheet totals ("entry {}: {}",
// "team {}: {}").
RankedClass rank_class(const RankingInput& input, const RankOptions& options);

}  // namespace corvano::show
