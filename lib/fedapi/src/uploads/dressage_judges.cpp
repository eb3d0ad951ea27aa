// Dressage judging in the class results: judge objects with points,
// percentages and the judges' own ranks, the row totals and percentages, and
// the part values of freestyle and children's programmes.

#include "uploads/dressage_judges.hpp"

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "uploads/upload_parts.hpp"

namespace corvano::fedapi {

namespace {

using base::Decimal;
using nlohmann::json;

// Null covers both a text that is no entry id and an id without an entry. The pointer refers into
// the state's own map.
const show::Entry* entry_of_line(const show::ShowState& state, const std::string& line_id) {
  const auto id = show::entry_id_of_text(line_id);
  if (!id) return nullptr;
  const auto entry = state.entries.find(*id);
  return entry == state.entries.end() ? nullptr : &entry->second;
}

Decimal judges_sum(const show::RankedRow& line) {
  Decimal sum;
  for (const auto& [judge, total] : line.judges) sum += total;
  return sum;
}

// A line without a percentage is sent as zero with two places, not left out.
std::string row_percentage(const show::RankedRow& line) {
  return fed_fixed_places(base::round_half_away(line.percentage.value_or(Decimal()), 2), 2);
}

// One judge's mark for one line. fed_dressage_judges collects all of these before building any
// output, because a judge's rank for a line depends on that judge's marks for the others.
struct JudgeItem {
  std::string line;
  const show::Assignment* judge = nullptr;
  Decimal points;
  // Already rounded to two places, and ranks compare this rounded value, so marks that are shown
  // as equal share a rank.
  Decimal percentage;
};

}  // namespace

// With by_rider the entry's own programme decides and the class id is not used; otherwise the
// class's programme does. Unknown is returned for a missing entry, class or definition, and for a
// definition that can't be read.
FedProgrammeKind fed_programme_kind(const show::ShowState& state, const std::string& class_id,
                                    const std::string& entry_id, bool by_rider) {
  std::optional<std::uint32_t> programme;
  if (by_rider) {
    const show::Entry* entry = entry_of_line(state, entry_id);
    if (entry == nullptr) return FedProgrammeKind::Unknown;
    programme = entry->programme;
  } else {
    const auto cls = state.classes.find(class_id);
    if (cls == state.classes.end()) return FedProgrammeKind::Unknown;
    programme = cls->second.programme;
  }
  const show::ProgrammeDef* definition = uploads::programme_def(state, programme);
  if (definition == nullptr) return FedProgrammeKind::Unknown;
  try {
    switch (show::master_programme_from_json(*definition).kind) {
      case show::ProgrammeKind::Kuer:
        return FedProgrammeKind::Freestyle;
      case show::ProgrammeKind::Children:
        return FedProgrammeKind::Children;
      case show::ProgrammeKind::Standard:
        // Leaves the switch for the Standard return after the try block.
        break;
    }
  } catch (const base::Failure&) {
    return FedProgrammeKind::Unknown;
  }
  return FedProgrammeKind::Standard;
}

// Works in three steps: collect the marks, build each line's judge list with ranks, then reduce
// the lists of children's programmes to two part entries. A line without any usable mark gets no
// key in the result, so callers must handle a failed lookup.
JudgeLists fed_dressage_judges(const show::ShowState& state, const show::Class& cls,
                               ResultsKind kind, const std::vector<show::RankedRow>& rows,
                               bool by_rider) {
  const bool teams = kind == ResultsKind::DressageTeams;
  const std::vector<const show::Assignment*> judges = show::class_judge_positions(state, cls.id);
  std::vector<JudgeItem> items;
  for (const show::RankedRow& line : rows) {
    // Team uploads use only team lines and the other kinds only rider lines, which also keeps the
    // two from being ranked against each other.
    if (line.team != teams) continue;
    std::optional<std::uint32_t> programme = cls.programme;
    if (kind == ResultsKind::DressageRiders && by_rider) {
      const show::Entry* entry = entry_of_line(state, line.id);
      programme = entry == nullptr ? std::nullopt : entry->programme;
    }
    const show::ProgrammeDef* definition = uploads::programme_def(state, programme);
    // The maximum is the divisor below, so a programme with a maximum of zero yields no judge
    // objects.
    if (definition == nullptr || definition->max_points.is_zero()) continue;
    for (const show::Assignment* judge : judges) {
      const auto total = line.judges.find(judge->id);
      if (total == line.judges.end()) continue;
      // For example, 200 points out of a maximum of 300 give 66.67.
      const Decimal percentage =
          base::round_half_away(total->second / definition->max_points * Decimal(100), 2);
      items.push_back({line.id, judge, total->second, percentage});
    }
  }

  JudgeLists lists;
  for (const JudgeItem& item : items) {
    json judge = {{"person_id", item.judge->person},
                  {"buchstabe", item.judge->letter.value_or("")},
                  {"punkte", fed_decimal_value(item.points)},
                  {"prozent", fed_fixed_places(item.percentage, 2)}};
    std::size_t marked = 0;
    std::uint32_t better = 0;
    for (const JudgeItem& other : items) {
      // Comparing pointers is enough to recognise a judge, since all items take theirs from the
      // one judges vector.
      if (other.judge != item.judge) continue;
      ++marked;
      if (other.percentage > item.percentage) ++better;
    }
    // The count of marks includes this one, so a judge with a single mark gets no rank.
    // Percentages of 70, 68, 68 and 65 from one judge give ranks 1, 2, 2 and 4.
    if (marked >= 2) judge["rang"] = better + 1;
    // The team flag is compared along with the id, so a rider row with the same id text can't
    // stand in for a team.
    const auto line = std::ranges::find_if(
        rows, [&](const show::RankedRow& row) { return row.id == item.line && row.team == teams; });
    if (line != rows.end()) {
      const auto detail = line->judge_details.find(item.judge->id);
      if (detail != line->judge_details.end()) {
        const scoring::JudgeParts& parts = detail->second;
        if (parts.part_a) judge["prozent_a"] = fed_fixed_places(*parts.part_a, 2);
        if (parts.part_b) judge["prozent_b"] = fed_fixed_places(*parts.part_b, 2);
        // These two keys are what fed_split_judge_parts later turns into "punkte", so they have to
        // be set before the reduction at the end.
        if (kind == ResultsKind::DressageRiders &&
            fed_programme_kind(state, cls.id, item.line, by_rider) == FedProgrammeKind::Children) {
          judge["punkte_a"] = fed_fixed_places(parts.points_a, 1);
          judge["punkte_b"] = fed_fixed_places(parts.points_b, 1);
        }
      }
    }
    auto& list = lists[item.line];
    if (list.is_null()) list = json::array();
    list.push_back(std::move(judge));
  }

  // A children's line keeps one judge's marks, shown as two parts. The judge chosen is the first
  // with points other than zero, or the first in the list if there is none.
  if (kind == ResultsKind::DressageRiders) {
    for (auto& [line, list] : lists) {
      if (list.empty() ||
          fed_programme_kind(state, cls.id, line, by_rider) != FedProgrammeKind::Children) {
        continue;
      }
      const auto marked = std::ranges::find_if(list, [](const json& judge) {
        const json& points = judge.at("punkte");
        return points.is_number() && points != 0;
      });
      // The split returns a new array before the assignment replaces the list that marked points
      // into.
      list = fed_split_judge_parts(marked == list.end() ? list.front() : *marked);
    }
  }
  return lists;
}

// Turns one judge object into two that share person and rank. With "prozent_a" 72.00 and
// "prozent_b" 68.50, the "C (A)" entry gets "prozent" 72.00 and the "E (B)" entry 68.50.
json fed_split_judge_parts(const json& judge) {
  json parts = json::array();
  for (const auto& [letter, suffix] : {std::pair{"C (A)", "a"}, std::pair{"E (B)", "b"}}) {
    json part = {{"buchstabe", letter}};
    const auto copy = [&](const std::string& from, const char* to) {
      // A key the judge doesn't have is left out of the part, not sent as null.
      if (judge.contains(from)) part[to] = judge.at(from);
    };
    copy("person_id", "person_id");
    copy(std::string("prozent_") + suffix, "prozent");
    copy(std::string("punkte_") + suffix, "punkte");
    copy("rang", "rang");
    parts.push_back(std::move(part));
  }
  return parts;
}

// Judges without a text letter are dropped. An empty letter is a real match, because
// fed_dressage_judges writes an empty text for a judge who has none.
json fed_judges_with_letter(const json& judges, const std::string& letter) {
  json kept = json::array();
  for (const json& judge : judges) {
    const json& at = judge.contains("buchstabe") ? judge.at("buchstabe") : json();
    if (at.is_string() && at.get_ref<const std::string&>() == letter) kept.push_back(judge);
  }
  return kept;
}

// Without team_3_2 the list passes through unchanged; with it, only letters E and B remain, in
// their existing order.
json fed_keep_e_b_judges(const json& judges, bool team_3_2) {
  if (!team_3_2) return judges;
  json kept = json::array();
  for (const json& judge : judges) {
    const json& at = judge.contains("buchstabe") ? judge.at("buchstabe") : json();
    if (at == "E" || at == "B") kept.push_back(judge);
  }
  return kept;
}

// Maps a rider line to the id of the first judge who marked it. Lines without marks are absent,
// and without team_3_2 the whole map is empty, which makes fed_dressage_row_keys add nothing to
// riders of a team class.
std::map<std::string, std::string> fed_rider_first_judge(const std::vector<show::RankedRow>& rows,
                                                         bool team_3_2) {
  std::map<std::string, std::string> first;
  if (!team_3_2) return first;
  for (const show::RankedRow& line : rows) {
    if (!line.team && !line.judges.empty()) first.emplace(line.id, line.judges.begin()->first);
  }
  return first;
}

// Prepares once what the row functions need for each line, so the judge lists and ranks aren't
// rebuilt per row. A class without a known programme counts as not chosen by the rider.
DressageRows fed_dressage_rows(const show::ShowState& state, const show::Class& cls,
                               ResultsKind kind, const std::vector<show::RankedRow>& rows) {
  const show::ProgrammeDef* programme = uploads::programme_def(state, cls.programme);
  const bool by_rider = programme != nullptr && show::programme_chosen_by_rider(*programme);
  const bool team_3_2 = kind == ResultsKind::DressageTeams && cls.options.team_3_2;
  return {state,
          cls,
          kind,
          by_rider,
          team_3_2,
          fed_dressage_judges(state, cls, kind, rows, by_rider),
          fed_rider_first_judge(rows, team_3_2)};
}

// In a team class a rider row gets only "pro_richter", and only if the rider has a first judge. In
// the other kinds it also gets the totals, the freestyle parts and the rider's own programme.
void fed_dressage_row_keys(json& row, const DressageRows& dressage, const show::RankedRow& line,
                           const show::Entry& entry) {
  const show::ShowState& state = dressage.state;
  if (dressage.kind == ResultsKind::DressageTeams) {
    const auto first = dressage.first_judge.find(line.id);
    if (first == dressage.first_judge.end()) return;
    const auto judge = state.assignments.find(first->second);
    const std::string letter =
        judge == state.assignments.end() ? std::string() : judge->second.letter.value_or("");
    // Lists in a team class are keyed by team line, so the lookup goes through the entry's team
    // and then keeps the judges with the same letter as the rider's first judge.
    const auto team = dressage.judges.find(entry.team.value_or(""));
    row["pro_richter"] = fed_judges_with_letter(
        team == dressage.judges.end() ? json::array() : team->second, letter);
    return;
  }
  const auto judges = dressage.judges.find(line.id);
  // A line without marks sends an empty array, so the key is present either way.
  row["pro_richter"] = judges == dressage.judges.end() ? json::array() : judges->second;
  row["punkte_total"] = fed_decimal_value(judges_sum(line));
  row["punkte_prozent"] = row_percentage(line);
  if (fed_programme_kind(state, dressage.cls.id, line.id, dressage.by_rider) ==
      FedProgrammeKind::Freestyle) {
    if (line.part_a) row["punkte_prozent_a"] = fed_fixed_places(*line.part_a, 2);
    if (line.part_b) row["punkte_prozent_b"] = fed_fixed_places(*line.part_b, 2);
  }
  // Category and code are added per row only where riders choose their programme, since rows of
  // one class may then differ.
  if (!dressage.by_rider || !entry.programme) return;
  if (const show::CategoryDef* category = category_for_programme(state, *entry.programme)) {
    row["kategorie_id"] = category->record;
  }
  if (const show::ProgrammeDef* own = uploads::programme_def(state, entry.programme)) {
    row["kategorie_code"] = own->name;
  }
}

void fed_dressage_team_keys(json& row, const DressageRows& dressage, const show::RankedRow& line) {
  const auto judges = dressage.judges.find(line.id);
  // The filter narrows only the list of judges; the total and the percentage below are still taken
  // from the whole line.
  row["pro_richter"] = fed_keep_e_b_judges(
      judges == dressage.judges.end() ? json::array() : judges->second, dressage.team_3_2);
  row["punkte_total"] = fed_decimal_value(judges_sum(line));
  row["punkte_prozent"] = row_percentage(line);
}

}  // namespace corvano::fedapi
