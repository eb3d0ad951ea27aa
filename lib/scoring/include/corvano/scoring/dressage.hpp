#pragma once
// Dressage: the totals of a competitor's judges' sheets (single, freestyle,
// children's and eventing tests, teams) and the ranking of a class by them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/scoring/ranking.hpp"
#include "corvano/scoring/sheet.hpp"

namespace corvano::scoring {

using base::Decimal;

enum class DressageKind { standard, freestyle, children };

// The part of a freestyle or children's test that a movement belongs to.
enum class MovementPart { A, B };

struct DressageMovement {
  std::string number;
  Decimal coefficient;
  std::optional<MovementPart> part;  // none in a standard test
};

struct DressageProgramme {
  std::vector<DressageMovement> movements;
  // Movements whose marks decide ties among the first three places.
  std::optional<std::vector<std::string>> tie_break_movements;
  std::vector<std::string> judge_ids;  // in the class's judge order
  Decimal max_points;                  // for one judge
  DressageKind kind = DressageKind::standard;
};

struct DressageCompetitor {
  std::string id;
  std::string name;
  std::map<std::string, DressageSheet> sheets;  // by judge id
  bool out = false;
};

struct JudgeParts {
  std::optional<Decimal> part_a;
  std::optional<Decimal> part_b;
  Decimal points_a;
  Decimal points_b;
};

struct DressageTotals {
  std::string id;
  std::string name;
  std::vector<Decimal> tie_break_marks;
  std::map<std::string, Decimal> judges;             // each judge's sheet total
  std::map<std::string, Decimal> judge_percentages;  // of `max_points`
  Decimal total_max_points;
  std::map<std::string, JudgeParts> judge_details;
  std::optional<Decimal> percentage;          // 2 places
  std::optional<Decimal> ranking_percentage;  // up to 4 places, at least 2
  std::optional<Decimal> part_a;
  std::optional<Decimal> part_b;
  std::optional<Decimal> tie_value;
  bool out = false;
};

// The failure of the totals. Its message is the error's debug form:
// `NoJudges`, or `UnknownMovement { judge: "…", movement: "…" }`; callers put
// the competitor in front of it.
class DressageError : public base::Failure {
 public:
  enum class Kind { UnknownMovement, NoJudges };

  static DressageError unknown_movement(std::string judge, std::string movement);
  static DressageError no_judges();

  Kind kind() const { return kind_; }
  const std::string& judge() const { return judge_; }
  const std::string& movement() const { return movement_; }

 private:
  DressageError(Kind kind, std::string judge, std::string movement);

  Kind kind_;
  std::string judge_;
  std::string movement_;
};

// How a team's percentage is made from its judges' percentages.
enum class TeamMode { none, three_two, group_means };

// A judge of a class: its id and position letter (E, H, C, M or B).
struct JudgePosition {
  std::string id;
  std::string letter;
};

struct SheetPoints {
  Decimal total;
  Decimal points_a;
  Decimal points_b;
};

// 10 times the movement's coefficient.
Decimal movement_maximum(const DressageMovement& movement);

// The weighted marks of a sheet, in all and per part; a written total is
// taken as it is. Throws `DressageError` for a mark of an unknown movement.
SheetPoints sheet_points(const std::vector<DressageMovement>& movements, const std::string& judge,
                         const DressageSheet& sheet);

// The sheet's points less its percent penalties (rounded to 1 place) and its
// penalty points, rounded to 2 places; a marked freestyle sheet is halved.
Decimal sheet_total(const DressageProgramme& programme, const std::string& judge,
                    const DressageSheet& sheet);

// x of y in percent, rounded to 2 places; none when y is zero.
std::optional<Decimal> percent_of(const Decimal& x, const Decimal& y);

// x of y in percent in its ranking form: rounded to 4 places, trailing zeros
// removed, at least 2 places; none when y is zero.
std::optional<Decimal> ranking_percent_of(const Decimal& x, const Decimal& y);

// A judge's total in percent of the programme's maximum (not zero), 2 places.
Decimal judge_percent(const Decimal& total, const Decimal& max_points);

// The judge's total in `totals` (0 when absent) in percent of `maximum`,
// 2 places; 0 when the maximum is zero.
Decimal team_judge_percent(const std::map<std::string, Decimal>& totals, const Decimal& maximum,
                           const std::string& judge);

// The totals of one competitor. Throws `DressageError`.
DressageTotals dressage_sheet_totals(const DressageProgramme& programme, std::uint32_t judge_count,
                                     const DressageCompetitor& competitor);

// The totals of the dressage phase of an eventing class: a standard test's
// percentage is the mean of the judges' percentages over all judges of the
// class. Throws `DressageError`.
DressageTotals dressage_eventing_sheet_totals(const DressageProgramme& programme,
                                              std::uint32_t judge_count,
                                              const DressageCompetitor& competitor);

// The totals of a team; in the modes `three_two` and `group_means` its
// percentage comes from the judges' percentages in the two groups H/C/M and
// E/B. Throws `DressageError`.
DressageTotals dressage_team_sheet_totals(const DressageProgramme& programme,
                                          const DressageCompetitor& team,
                                          const std::vector<JudgePosition>& judges, TeamMode mode);

// Ranks the competitors that have a percentage and are not out; ties among
// the first three places are broken by the tie-break marks, remaining ties
// are ordered by name. The out competitors follow without a place.
std::vector<RankedId> dressage_ranking_pipeline(const std::vector<DressageTotals>& rows);

}  // namespace corvano::scoring
