// The small steps every row builder shares.

#include "corvano/show/class_rows_queries.hpp"
#include "result_rows.hpp"

namespace corvano::show::rows {

// A guest horse wins even when the entry also names a registered one. A registered horse that the
// state does not hold gives none.
std::optional<std::string> horse_name(const ShowState& state, const Entry& entry) {
  if (entry.guest_horse) return entry.guest_horse;
  if (entry.horse) {
    if (const Horse* horse = state_horse(state, *entry.horse)) return horse->name;
  }
  return std::nullopt;
}

scoring::DressageSheet dressage_sheet(const JudgeSheet& sheet) {
  return {scoring::sheet_penalty_list(sheet.penalty_points, sheet.penalty_percent), sheet.marks,
          sheet.total};
}

std::vector<scoring::JudgePosition> judge_positions(const ShowState& state,
                                                    const std::string& class_id) {
  std::vector<scoring::JudgePosition> judges;
  // A judge without a letter stays in the list with an empty one, since sheets are found by the
  // assignment id and not by the letter.
  for (const Assignment* judge : class_judge_positions(state, class_id)) {
    judges.push_back({judge->id, judge->letter.value_or("")});
  }
  return judges;
}

}  // namespace corvano::show::rows
