#pragma once
// The rows of a class ready for ranking, built from its recorded results and
// judges' sheets by the kind of class (jumping, jumping teams, cross,
// dressage, team dressage, classes made of phases, driving phases, cones
// teams, driven dressage), and the class's ranking through `rank_class`.
// Everything is computed from the state on demand; nothing is stored.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/ranking.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

// An entry with a result or a judges' sheet in a class; an entry with sheets
// only has an empty result.
struct ClassEntry {
  const Entry* entry = nullptr;
  const ResultRecord* result = nullptr;
};

// A class entry as a reader of its ranked rows finds it by entry id: the
// entry and its result record, null for an entry with sheets only, and the
// result's reason (`ResultRecord::out`), copied while the record was read
// so that a reader of many need not read the records again.
struct ClassRowRecords {
  std::uint64_t id = 0;
  const Entry* entry = nullptr;
  const ResultRecord* result = nullptr;
  std::optional<std::uint32_t> out;
};

// A team of a class with its members in team order.
struct TeamMembers {
  std::string team;
  std::vector<const Entry*> members;
};

// A member of a team (its entry id as text) with the entry the show holds.
struct TeamMemberEntry {
  std::string member;
  const Entry* entry = nullptr;
};

// The members of a team with their entries, in member order: a member whose
// entry the show does not hold, or whose entry names no team, is left out.
// No team gives none.
std::vector<TeamMemberEntry> team_member_entries(const RankingTeam* team,
                                                 const std::map<std::uint64_t, Entry>& entries);

// The entries with a result or a sheet in the class, by entry id; entries
// the show no longer holds are left out.
std::vector<ClassEntry> class_result_entries(const ShowState& state, const std::string& class_id);

// The teams of the class's start list: its starts whose entry has a team,
// by team order (absent last), team id and start order, grouped by team in
// the order of their first member.
std::vector<TeamMembers> collect_team_rows(const ShowState& state, const std::string& class_id);

// The phase a team driving class is ranked in: its first cones phase, when
// that has teams.
std::optional<std::string> team_ranking_phase(const ShowState& state, const Class& cls);

// The class's rows; every failure is a `Failed` input with its text.
RankingInput class_result_rows(const ShowState& state, const std::string& class_id);

// The number of starters the default placed count is taken from.
std::uint64_t class_starter_count(const ShowState& state, const std::string& class_id);

// The class's ranking (a team driving class in its cones phase). Throws a
// `Failure` "unknown class {}" or with the text of a failed input.
RankedClass rank_class_results(const ShowState& state, const std::string& class_id);

// The class's ranking with the rows it was ranked from (those of the cones
// phase for a team driving class ranked there), for a caller that reads
// both: the rows are built once. The rows of a class of single jumping
// riders come back empty, their table kept: nothing is read of them once
// ranked.
struct RankedClassWithRows {
  RankingInput rows;
  RankedClass ranked;
  // The entries with a result or a sheet in the ranked class, by entry id, as
  // the rows were read from them; none when the rows failed before that.
  std::optional<std::vector<ClassRowRecords>> entries;
};
RankedClassWithRows rank_class_results_with_rows(const ShowState& state,
                                                 const std::string& class_id);

// In a full driving event (dressage, marathon and cones without a derby) a
// competitor out of a phase counts 1.25 times the largest value of those
// ranked in it (`ranking`, the phase's own ranking), 0 when none is; none in
// any other class, where an out competitor is out of the total.
std::optional<Decimal> phase_substitute_value(const ShowState& state, const Class& parent,
                                              const std::string& phase_id,
                                              const RankedClass& ranking);

// Why the overall result of a class made of phases is not complete: the
// first phase, in the class's order, that holds results but cannot be ranked
// ("... while class 10 cones does not count: " and the phase's own failure,
// which names the starter and what to set) or, being a driving phase judged
// in fields, shows no result fields ("it holds results but shows no result
// fields"); none when every phase with results counts. The parent's ranking leaves
// such a phase out, so its standings are provisional: they are shown, but not printed, sent or
// finalised.
std::optional<std::string> overall_phase_failure(const ShowState& state, const Class& cls);

// The refusal to print, send or finalise the results of a class that cannot
// be ranked, naming the class and, for a phase, its phase ("the results of
// class 1 cross are not printed, sent or finalised while it cannot be ranked: "
// and `failure`, the ranking's own failure, which names no class).
std::string unranked_results_refusal(const Class& cls, std::string_view failure);
// Why the results of the class are not printed, sent or finalised: a class
// made of phases while a phase with results does not count
// (`overall_phase_failure`), any class while it cannot be ranked (that
// refusal); none when they may go. The print, the send and its check before
// the page asks anything, and the finalisation all refuse by it.
std::optional<std::string> class_ranking_refusal(const ShowState& state, const Class& cls);
// `class_ranking_refusal` of a class that the caller has just ranked without
// a failure: what is left of it, the class not ranked again.
std::optional<std::string> ranked_class_ranking_refusal(const ShowState& state, const Class& cls);

// Why the results of the class are not final while a line is incomplete (the
// ranking would place a competitor on what she has, counting the rest as
// nothing): a class made of phases while a competitor with a result in a
// phase and out of none has no result in another; a dressage or multitest
// class while a starter who is not out has a sheet, but another judge has
// none or a sheet lacks marks; a team class while a member of a team with
// results has neither a result nor an out reason. A class made of phases
// answers for its phases' lines too. Each competitor is named once before
// what she lacks ("start number 3 Anna Muster: ..."), at most 8 of them,
// then how many competitors more ("and 3 more competitors"). None when every
// line is complete.
std::optional<std::string> incomplete_results_refusal(const ShowState& state, const Class& cls);
// Why the results of the class are not declared or sent as final:
// `class_ranking_refusal`, else `incomplete_results_refusal`. The
// finalisation refuses by it, and so does the send of a class that is
// final, which goes without a question.
std::optional<std::string> class_final_refusal(const ShowState& state, const Class& cls);
// Why `finalise` refuses the class: `class_final_refusal` when the class or
// a phase of it holds a result or a judge's sheet (a class without results
// closes as it is: there is nothing to rank); none for a class already final.
// The finalisation refuses by it, and the page says it before it asks
// anything about the class's starters.
std::optional<std::string> finalise_refusal(const ShowState& state, const Class& cls);
// The same for a class that the caller has just ranked without a failure
// (`rank_class_results_with_rows`), `rows` the class's own rows of that
// ranking (the class's, not its cones phase's, for a team driving class
// ranked there): neither the ranking nor its rows are made again. The
// ranking view asks it beside the ranking it shows.
std::optional<std::string> finalise_refusal(const ShowState& state, const Class& cls,
                                            const RankingInput& rows);

}  // namespace corvano::show
