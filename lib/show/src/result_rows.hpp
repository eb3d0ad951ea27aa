#pragma once
// The row builders of each kind of class, called by the dispatch of
// `class_result_rows`. A builder throws a `Failure` for a class whose rows
// cannot be built; the dispatch turns it into a `Failed` input.

#include <optional>
#include <string>
#include <vector>

#include "corvano/scoring/sheet.hpp"
#include "corvano/show/class_rows.hpp"

namespace corvano::show::rows {

// The entry's guest horse, else the name of its registered horse.
std::optional<std::string> horse_name(const ShowState& state, const Entry& entry);

// A stored sheet as the dressage scoring reads it.
scoring::DressageSheet dressage_sheet(const JudgeSheet& sheet);

// The class's judges as (assignment id, letter), in position order.
std::vector<scoring::JudgePosition> judge_positions(const ShowState& state,
                                                    const std::string& class_id);

// "CS": riders, or teams when the class ranks team results or has members
// of teams.
RankingInput collect_jumping_rows(const ShowState& state, const Class& cls,
                                  const std::vector<ClassEntry>& entries, bool team_members);

// "CROSS": needs the class's ideal time.
RankingInput collect_cross_rows(const ShowState& state, const Class& cls,
                                const std::vector<ClassEntry>& entries);

// "CD": riders one by one.
RankingInput collect_dressage_rows(const ShowState& state, const Class& cls,
                                   const std::vector<ClassEntry>& entries);

// "CD" of a team class: the teams of the start list whose members all start.
RankingInput collect_team_dressage_rows(const ShowState& state, const Class& cls);

// "CD" of a driving class: each judge's penalty points of the driven test.
RankingInput collect_driving_dressage_rows(const ShowState& state, const Class& cls,
                                           const std::vector<ClassEntry>& entries);

// "GE", "HI", "DE", "OF", "MT", "PR"; a cones phase with teams gives its
// team rows.
RankingInput collect_driving_rows(const ShowState& state, const Class& cls,
                                  const std::vector<ClassEntry>& entries);

// The team rows of a cones phase.
RankingInput collect_driving_team_rows(const ShowState& state, const Class& cls);

// What a phase adds to a competitor's total: 100 less its dressage
// percentage (2 places), else its faults, plus the jury's penalty.
std::optional<Decimal> phase_value(const ShowState& state, const std::string& phase_id,
                                   PhaseKind kind, const RankedRow& row);

// "CC", and "CA" not ranked in a phase: each phase ranked, its places as
// cells.
RankingInput collect_phase_rows(const ShowState& state, const Class& cls);

}  // namespace corvano::show::rows
