#pragma once
// Walks over the show state's ordered maps that the result rows, rankings and
// numbering read: the keys of one class, the judges of a class, the numbers
// of the combined rankings. Results point into the state and stay valid while
// it is unchanged; none of them fails.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::show {

// The hand-set ranks of a class: the competitor's id text (an entry's id in
// decimal, a team's id) and the rank, in key order.
std::vector<std::pair<std::string, std::uint32_t>> class_manual_ranks(
    const std::map<RankKey, HandRank, RankKeyLess>& ranks, const std::string& class_id);

// The results of a class by entry id, ascending.
std::vector<std::pair<std::uint64_t, const ResultRecord*>> class_result_entries(
    const std::map<ResultKey, ResultRecord>& results, const std::string& class_id);

// The pairs whose entry the show still holds, with that entry, in order.
std::vector<std::pair<const Entry*, const ResultRecord*>> existing_entries_with_results(
    const std::vector<std::pair<std::uint64_t, const ResultRecord*>>& results,
    const std::map<std::uint64_t, Entry>& entries);

// The values of the named fields that the result holds, in the names' order.
std::vector<Decimal> result_values_for_fields(const std::map<std::string, Decimal>& values,
                                              const std::vector<std::string>& names);

// The judges of a class: its assignments with the role "DRI", in id order.
std::vector<const Assignment*> class_judge_assignments(
    const std::map<std::string, Assignment>& assignments, const std::string& class_id);

// The sheet of the first judge of the list who has one for the entry.
const JudgeSheet* first_judge_sheet(const std::map<SheetKey, JudgeSheet>& sheets,
                                    const std::string& class_id, std::uint64_t entry,
                                    const std::vector<const Assignment*>& judges);

// The combined rankings with a stored number: (id, number), in id order.
std::vector<std::pair<std::string, std::string>> stored_combined_numbers(
    const std::map<std::string, CombinedRanking>& combined);

// The phase kinds of the listed classes that the show holds and that are
// phases, in list order.
std::vector<PhaseKind> phase_kinds_of_classes(const std::vector<std::string>& class_ids,
                                              const std::map<std::string, Class>& classes);

}  // namespace corvano::show
