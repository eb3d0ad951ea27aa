#pragma once
// The values of dressage judging in the class results: each judge's points,
// percentage and own rank of a rider (or team), the row's total and
// percentage, and for programmes in two parts the part values.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "corvano/show/ranking.hpp"
#include "corvano/show/state.hpp"

namespace corvano::fedapi {

// How the class results tell a class's result rows apart.
enum class ResultsKind { DressageRiders, DressageTeams, JumpingTeams, Other };

// The kind of programme that applies to an entry in a class.
enum class FedProgrammeKind { Standard, Freestyle, Children, Unknown };

// The programme of the entry (by rider) or of the class.
FedProgrammeKind fed_programme_kind(const show::ShowState& state, const std::string& class_id,
                                    const std::string& entry_id, bool by_rider);

// Line id to the judge objects of that line, in the order of the judges'
// places.
using JudgeLists = std::map<std::string, nlohmann::json>;

JudgeLists fed_dressage_judges(const show::ShowState& state, const show::Class& cls,
                               ResultsKind kind, const std::vector<show::RankedRow>& rows,
                               bool by_rider);

// The two judge objects "C (A)" and "E (B)" of one judge of a children's
// programme, carrying its part A and part B values.
nlohmann::json fed_split_judge_parts(const nlohmann::json& judge);

// Copies of the judge objects whose "buchstabe" is the letter.
nlohmann::json fed_judges_with_letter(const nlohmann::json& judges, const std::string& letter);

// With the flag, only the judge objects at "E" and "B"; else all.
nlohmann::json fed_keep_e_b_judges(const nlohmann::json& judges, bool team_3_2);

// With team_3_2, each rider line's id to the smallest key of its judges'
// totals; else empty.
std::map<std::string, std::string> fed_rider_first_judge(const std::vector<show::RankedRow>& rows,
                                                         bool team_3_2);

// What the dressage keys of a class's rows are made from.
struct DressageRows {
  const show::ShowState& state;
  const show::Class& cls;
  ResultsKind kind;
  bool by_rider;
  bool team_3_2;
  JudgeLists judges;
  std::map<std::string, std::string> first_judge;
};

// The class's judging facts, for the two dressage kinds.
DressageRows fed_dressage_rows(const show::ShowState& state, const show::Class& cls,
                               ResultsKind kind, const std::vector<show::RankedRow>& rows);

// The dressage keys of a rider row.
void fed_dressage_row_keys(nlohmann::json& row, const DressageRows& dressage,
                           const show::RankedRow& line, const show::Entry& entry);

// The dressage keys of a team row of a team dressage class.
void fed_dressage_team_keys(nlohmann::json& row, const DressageRows& dressage,
                            const show::RankedRow& line);

}  // namespace corvano::fedapi
