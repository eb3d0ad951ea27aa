// Walks over the show state's ordered maps.

#include "corvano/show/collections.hpp"

#include <variant>

namespace corvano::show {

// The walk depends on RankKeyLess sorting by class id first and putting no competitor of a class
// before entry 0. It starts there and stops at the first key of another class.
std::vector<std::pair<std::string, std::uint32_t>> class_manual_ranks(
    const std::map<RankKey, HandRank, RankKeyLess>& ranks, const std::string& class_id) {
  std::vector<std::pair<std::string, std::uint32_t>> out;
  for (auto it = ranks.lower_bound(RankKey{class_id, Competitor{Competitor::Entry{0}}});
       it != ranks.end() && it->first.class_id == class_id; ++it) {
    const auto& competitor = it->first.competitor.value;
    // Both kinds of competitor come out as text: entry 42 gives "42", a team gives its own id.
    std::string id = std::holds_alternative<Competitor::Entry>(competitor)
                         ? std::to_string(std::get<Competitor::Entry>(competitor).id)
                         : std::get<Competitor::Team>(competitor).id;
    out.emplace_back(std::move(id), it->second.rank);
  }
  return out;
}

// The pointers lead into the map passed in, so they hold only while their records stay in it. Id 0
// is the least an unsigned id can be, so no entry of the class is passed over.
std::vector<std::pair<std::uint64_t, const ResultRecord*>> class_result_entries(
    const std::map<ResultKey, ResultRecord>& results, const std::string& class_id) {
  std::vector<std::pair<std::uint64_t, const ResultRecord*>> out;
  for (auto it = results.lower_bound(ResultKey{class_id, 0});
       it != results.end() && it->first.first == class_id; ++it) {
    out.emplace_back(it->first.second, &it->second);
  }
  return out;
}

// Keeps the order of the results and drops a result whose entry is not in the map. The returned
// pointers lead to the entries in that map and to the records the caller passed.
std::vector<std::pair<const Entry*, const ResultRecord*>> existing_entries_with_results(
    const std::vector<std::pair<std::uint64_t, const ResultRecord*>>& results,
    const std::map<std::uint64_t, Entry>& entries) {
  std::vector<std::pair<const Entry*, const ResultRecord*>> out;
  for (const auto& [id, result] : results) {
    if (auto entry = entries.find(id); entry != entries.end()) {
      out.emplace_back(&entry->second, result);
    }
  }
  return out;
}

// Values follow the order of the names, not of the map. A name without a value adds nothing, so
// positions need not match: names a, b, c with values for a and c give two elements.
std::vector<Decimal> result_values_for_fields(const std::map<std::string, Decimal>& values,
                                              const std::vector<std::string>& names) {
  std::vector<Decimal> out;
  for (const std::string& name : names) {
    if (auto value = values.find(name); value != values.end()) out.push_back(value->second);
  }
  return out;
}

// The map is keyed by assignment id, not by class, so the whole of it is scanned. The role is
// compared exactly.
std::vector<const Assignment*> class_judge_assignments(
    const std::map<std::string, Assignment>& assignments, const std::string& class_id) {
  std::vector<const Assignment*> out;
  for (const auto& [id, assignment] : assignments) {
    if (assignment.class_id == class_id && assignment.role == "DRI") out.push_back(&assignment);
  }
  return out;
}

// The order of the judges decides which sheet is found, not the order of the sheets. Null means
// that none of these judges has a sheet for the entry.
const JudgeSheet* first_judge_sheet(const std::map<SheetKey, JudgeSheet>& sheets,
                                    const std::string& class_id, std::uint64_t entry,
                                    const std::vector<const Assignment*>& judges) {
  for (const Assignment* judge : judges) {
    if (auto sheet = sheets.find(SheetKey{class_id, entry, judge->id}); sheet != sheets.end()) {
      return &sheet->second;
    }
  }
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> stored_combined_numbers(
    const std::map<std::string, CombinedRanking>& combined) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [id, ranking] : combined) {
    if (ranking.number) out.emplace_back(id, *ranking.number);
  }
  return out;
}

// Follows the order of the class ids and keeps repeated kinds. Unknown ids and classes without a
// phase add nothing, so the result can be shorter than the list.
std::vector<PhaseKind> phase_kinds_of_classes(const std::vector<std::string>& class_ids,
                                              const std::map<std::string, Class>& classes) {
  std::vector<PhaseKind> out;
  for (const std::string& id : class_ids) {
    if (auto cls = classes.find(id); cls != classes.end() && cls->second.phase) {
      out.push_back(cls->second.phase->kind);
    }
  }
  return out;
}

}  // namespace corvano::show
