// The penalties of a test written once for all judges of a class, with the
// out reason an exclusion brings or takes away, and the jury's penalty of an
// eventing phase.

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/edits/judging_sheets.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "sheet_rules.hpp"

namespace corvano::edits {

namespace {

using base::Decimal;
using nlohmann::json;
using show::ShowState;

// None stands for a row that is not an object, a missing key, a value that does not read as a
// decimal, or zero. The caller relies on this to tell the kinds of rows apart.
std::optional<Decimal> penalty_value(const json& row, const char* key) {
  if (!row.is_object()) return std::nullopt;
  const auto found = row.find(key);
  if (found == row.end()) return std::nullopt;
  std::optional<Decimal> value = show::json_decimal_value(*found);
  // Dropping zero lets the other column decide: a row with 0 points and 5 percent is a percent
  // row, while one with 0 in both is an exclusion.
  if (value && value->is_zero()) return std::nullopt;
  return value;
}

// The reason named "ausgeschieden" among the reasons of the class's
// discipline, or among all reasons when none has that discipline.
std::optional<std::uint32_t> eliminated_reason(const ShowState& state, const show::Class& cls) {
  const std::string discipline = show::class_reasons_discipline(state, cls);
  const bool any_of_discipline = std::ranges::any_of(
      state.reasons, [&](const auto& reason) { return reason.second.discipline == discipline; });
  for (const auto& [id, reason] : state.reasons) {
    if (any_of_discipline && reason.discipline != discipline) continue;
    if (reason.name == "ausgeschieden") return id;
  }
  return std::nullopt;
}

}  // namespace

std::vector<PenaltyRow> programme_penalty_rows(const show::ProgrammeDef& programme) {
  json definition;
  try {
    // The definition is parsed anew on each call, and a text that does not parse counts as a
    // programme without penalties instead of failing the edit.
    definition = base::json::parse_json_value(programme.definition);
  } catch (const base::Failure&) {
    return {};
  }
  if (!definition.is_object()) return {};
  const auto tables = definition.find("tabellen");
  if (tables == definition.end() || !tables->is_array()) return {};
  std::vector<PenaltyRow> rows;
  for (const json& table : *tables) {
    if (!table.is_object()) continue;
    const auto layout = table.find("layout");
    // A layout that is not a string compares unequal too, so such a table is skipped without a
    // type error.
    if (layout == table.end() || *layout != "strafpunkte") continue;
    const auto fields = table.find("felder");
    if (fields == table.end() || !fields->is_array()) continue;
    for (const json& row : *fields) {
      // Each element of "felder" adds a row, even when neither value reads. Leaving one out would
      // shift the indexes of the rows after it. Numbering runs on across tables: after a first
      // table of three rows, the second starts at index 3.
      rows.push_back(
          PenaltyRow{penalty_value(row, "strafpunkte"), penalty_value(row, "strafprozente")});
    }
  }
  return rows;
}

JudgingChanges prepare_set_penalties(const ShowState& state, const std::string& class_id,
                                     const show::Competitor& competitor,
                                     const PenaltyIndexes& indexes) {
  const show::Class& cls = editable_class(state, class_id);
  // A null entry pointer marks the competitor as a team from here on, and the later branches test
  // it before they read the team's id.
  const auto* entry = std::get_if<show::Competitor::Entry>(&competitor.value);
  const show::ProgrammeDef* programme = nullptr;
  if (entry != nullptr) {
    if (!state.entries.contains(entry->id)) base::fail("unknown entry {}", entry->id);
    programme = programme_for_entry(state, cls, entry->id);
  } else {
    // A team the class does not have would get sheets no view shows.
    require_class_team(state, cls, class_id, std::get<show::Competitor::Team>(competitor.value).id);
    if (cls.programme) {
      const auto found = state.programmes.find(*cls.programme);
      if (found != state.programmes.end()) programme = &found->second;
    }
  }
  if (programme == nullptr) base::fail("the class has no programme");
  // The indexes are checked once, before any change is built, so each judge's sheet gets the same
  // penalties and a bad index fails the whole edit.
  const show::SheetPenalties penalties = check_sheet_penalties(*programme, indexes);
  const std::vector<const show::Assignment*> judges = show::class_judge_positions(state, class_id);
  if (judges.empty()) base::fail("class {} has no judges", cls.number);

  JudgingChanges changes;
  for (const show::Assignment* judge : judges) {
    if (entry != nullptr) {
      // The edit has no marks and no total; it carries the penalties alone.
      changes.push_back(
          show::SheetEdited{class_id, entry->id, judge->id, {}, penalties, std::nullopt});
    } else {
      changes.push_back(show::TeamSheetEdited{class_id,
                                              std::get<show::Competitor::Team>(competitor.value).id,
                                              judge->id,
                                              {},
                                              penalties});
    }
  }
  // Teams stop here: the steps below work on an entry's result, looked up by its id.
  if (entry == nullptr) return changes;

  // This reads the sheets as they are in the state, before the changes built above; one excluded
  // sheet among the class's judges is enough.
  const bool excluded_before = std::ranges::any_of(judges, [&](const show::Assignment* judge) {
    const auto sheet = state.sheets.find(show::SheetKey{class_id, entry->id, judge->id});
    return sheet != state.sheets.end() && sheet->second.excluded;
  });
  // The result is touched only when the exclusion comes or goes. Changing points on a sheet that
  // stays excluded, or was never excluded, leaves the out reason alone.
  if (excluded_before == penalties.excluded) return changes;
  const std::optional<std::uint32_t> reason = eliminated_reason(state, cls);
  // The reason is needed for taking an exclusion away as well, since it tells whether the result's
  // out reason is the one an exclusion brings.
  if (!reason) base::fail("the master data has no reason for eliminated");
  const auto result = state.results.find(show::ResultKey{class_id, entry->id});
  const bool out_eliminated = result != state.results.end() && result->second.out == *reason;
  OutInput out;
  if (penalties.excluded && !out_eliminated) {
    out.emplace(*reason);
  } else if (!penalties.excluded && out_eliminated) {
    // The outer optional says that the out reason is to change, the inner none that it is to be
    // cleared. A result that is out for a different reason falls to the last branch and keeps it.
    out.emplace(std::nullopt);
  } else {
    return changes;
  }
  // The result's changes follow those of the sheets and go through check_result, so its checks
  // apply here too; if it fails, none of the changes are returned.
  for (show::Change& change : check_result(state, class_id, entry->id, {}, out)) {
    changes.push_back(std::move(change));
  }
  return changes;
}

JudgingChanges prepare_set_jury_penalty(const ShowState& state, const std::string& class_id,
                                        std::uint64_t entry, const std::optional<Decimal>& points) {
  const show::Class& cls = editable_class(state, class_id);
  const bool phase = cls.phase && (cls.phase->kind == show::PhaseKind::Dressage ||
                                   cls.phase->kind == show::PhaseKind::Jumping);
  // The kind of phase alone is not enough: the class must also have a record from
  // class_published_record.
  if (!phase || !show::class_published_record(state, cls)) {
    base::fail("class {} is not an eventing dressage or jumping phase", cls.number);
  }
  const auto list = state.start_lists.find(class_id);
  // A class without a start list is treated like one whose list lacks the entry.
  const bool starts = list != state.start_lists.end() &&
                      std::ranges::any_of(list->second, [&](const show::Start& start) {
                        return start.entry == entry;
                      });
  if (!starts) base::fail("entry {} does not start in class {}", entry, cls.number);
  // None passes this check and goes into the change as it is; a given value must be above 0, so 0
  // is refused and does not stand for no penalty.
  if (points && (points->is_negative() || points->is_zero())) {
    base::fail("jury penalties are more than 0");
  }
  return {show::JuryPenaltySet{class_id, entry, points}};
}

}  // namespace corvano::edits
