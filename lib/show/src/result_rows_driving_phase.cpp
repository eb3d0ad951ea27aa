// The rows of the phases of a driving class scored from entered figures
// (marathon, cones, derby, open), of multitest and presentation, and the
// team rows of a cones phase.

#include "corvano/base/failure.hpp"
#include "corvano/scoring/driving.hpp"
#include "corvano/scoring/multitest.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/result_rows_driving.hpp"
#include "result_rows.hpp"

namespace corvano::show::rows {

namespace {

using Values = std::map<std::string, Decimal>;

// Holds references only, so it must not outlive the collecting call that builds it. Through
// higher_first a row function changes the ranking direction of the whole phase, even though the
// context itself is passed as const.
struct RowContext {
  const ShowState& state;
  const Class& cls;
  const DrivingSettings& settings;
  bool& higher_first;
};

// Whether the entry is out is settled before the early return, so an entry without a section time
// can still be marked out while its value stays empty. One section time is enough for a value.
void marathon_row(const RowContext& context, const ClassEntry& entry, DrivingPhaseInputRow& row) {
  const auto& values = entry.result->values;
  const scoring::MarathonReadings readings = read_finish_times(context.settings, values);
  // Adds to the flag that the caller set from the recorded result and never clears it.
  row.out = row.out || entry_is_out_by_values(context.state, context.cls, *entry.entry, values);
  const auto& a = readings.section_a.time;
  const auto& b = readings.section_b.time;
  if (!a && !b) return;
  row.value = scoring::compute_result_values(readings, section_a_limits(context.settings),
                                             section_b_limits(context.settings),
                                             marathon_factor(context.settings))
                  .total;
  // A total time needs both sections, so 1800 and 2400 give 4200, but 1800 alone gives none rather
  // than a misleadingly short time.
  if (a && b) row.time = *a + *b;
}

// Adds up the rounds of one entry. A missing allowed time makes driving_round_results fail, and as
// nothing here catches that, one such entry ends the collecting for the whole class.
void cones_row(const RowContext& context, const ClassEntry& entry, DrivingPhaseInputRow& row) {
  const auto rounds =
      driving_round_results(context.state, context.cls, *entry.entry, entry.result->values);
  // Without an entered round the value stays empty instead of becoming zero penalties, which would
  // look like a clear round.
  if (rounds.empty()) return;
  Decimal penalties;
  Decimal time;
  Decimal gap;
  for (const ConesRoundFigures& round : rounds) {
    // A single round over its limit puts the entry out for the whole phase.
    row.out = row.out || round.out;
    penalties += round.penalties;
    if (round.time) time += *round.time;
    gap += round.gap;
  }
  row.value = penalties;
  row.time = time;
  // The gap decides ties only for a junior cup that is not part of a full driving event. The first
  // condition asks for the class's own driving settings, so that default settings cannot select
  // this rule.
  const bool by_gap = context.cls.options.driving &&
                      context.settings.cones == ConesKind::junior_cup &&
                      !class_in_full_driving_event(context.state, context.cls);
  if (by_gap) {
    row.tie_breaks.push_back({"gap to the allowed time", gap});
    row.gap = gap;
  } else {
    row.tie_breaks.push_back({"time", time});
  }
}

// The time is indispensable, and without it the row keeps no value. The two penalty figures count
// as zero when absent, and the time factor falls back to the shared default.
void derby_row(const RowContext& context, const ClassEntry& entry, DrivingPhaseInputRow& row) {
  const auto& values = entry.result->values;
  const auto time = result_value(values, "zeit");
  if (!time) return;
  row.value = scoring::compute_entered_result_values(
      *time, result_value(values, "abwuerfe").value_or(Decimal()),
      result_value(values, "uebrige").value_or(Decimal()),
      context.settings.time_factor.value_or(default_driving_factor()));
  row.time = time;
}

// The open kind picks which figure ranks, with time as the choice when none is set. The seconds
// are put in the row's time for each kind, also where they do not rank. All rows share the same
// settings, so they agree on the direction they set.
void open_row(const RowContext& context, const ClassEntry& entry, DrivingPhaseInputRow& row) {
  const auto& values = entry.result->values;
  const auto points = result_value(values, "punkte");
  const auto seconds = result_value(values, "sekunden");
  row.time = seconds;
  switch (context.settings.open.value_or(OpenKind::time)) {
    case OpenKind::time:
      row.value = seconds;
      break;
    case OpenKind::points:
      row.value = points;
      context.higher_first = true;
      break;
    case OpenKind::penalty_points:
      row.value = points;
      break;
    // Ranks like points, with the seconds added as a tie break: two entries on 40 points are
    // compared by their times.
    case OpenKind::points_then_time:
      row.value = points;
      context.higher_first = true;
      row.tie_breaks.push_back({"time", seconds.value_or(Decimal())});
      break;
  }
}

// The value is the mean of the judges' complete sheets. With totals of 7 and 8 and a third sheet
// still lacking a mark, it is 7.5, since the unfinished sheet is not counted as zero.
void multitest_row(const RowContext& context, const ClassEntry& entry, DrivingPhaseInputRow& row) {
  const std::vector<Decimal> coefficients = class_multitest_coefficients(context.cls);
  std::vector<Decimal> totals;
  for (const Assignment* judge : class_judge_positions(context.state, context.cls.id)) {
    const auto sheet =
        context.state.sheets.find(SheetKey{context.cls.id, entry.entry->id, judge->id});
    if (sheet == context.state.sheets.end()) continue;
    // A sheet that lacks an item's mark has no total yet and counts nowhere.
    if (const auto total =
            scoring::complete_sheet_multitest_total(sheet->second.marks, coefficients))
      totals.push_back(*total);
  }
  row.value = base::mean_decimals(totals);
  context.higher_first = true;
}

// Takes the mean away from 10, so better notes give a smaller value and the ranking direction is
// left alone: 7, 8 and 9 give 2. Missing notes do not weigh in, so 7 and 8 alone give 2.5.
void presentation_row(const ClassEntry& entry, DrivingPhaseInputRow& row) {
  std::vector<Decimal> notes;
  for (const char* name : {"note_1", "note_2", "note_3"}) {
    if (const auto note = result_value(entry.result->values, name)) notes.push_back(*note);
  }
  if (const auto mean = base::mean_decimals(notes)) row.value = Decimal(10) - *mean;
}

}  // namespace

RankingInput collect_driving_team_rows(const ShowState& state, const Class& cls) {
  RankingInput::ConesTeams input;
  for (const TeamMembers& team : collect_team_rows(state, cls.id)) {
    scoring::TeamRow row;
    row.id = team.team;
    const auto named = state.teams.find(team.team);
    row.name = named == state.teams.end() ? team.team : named->second.name;
    for (const Entry* member : team.members) {
      // Recorded before the checks on results, so a member who has not driven yet is still linked
      // to the team although no figures are added to its row.
      input.members.emplace_back(std::to_string(member->id), team.team);
      const auto result = state.results.find(ResultKey{cls.id, member->id});
      if (result == state.results.end()) continue;
      const auto rounds = driving_round_results(state, cls, *member, result->second.values);
      if (rounds.empty()) continue;
      // A member's rounds are summed into one result, so penalties of 3 and 4 in two rounds reach
      // the team row as 7.
      scoring::MemberResult figures;
      for (const ConesRoundFigures& round : rounds) {
        figures.penalties += round.penalties;
        if (round.time) figures.time += *round.time;
      }
      row.members.push_back(figures);
    }
    row.has_result = !row.members.empty();
    const auto result = state.team_results.find(TeamResultKey{cls.id, team.team});
    // Read from the team's own result record; a team without such a record is not out.
    row.out = result != state.team_results.end() && result->second.out.has_value();
    input.rows.push_back(std::move(row));
  }
  return RankingInput{std::move(input)};
}

// The class must be a phase, and each entry must carry a result, because the row functions read it
// without a check.
RankingInput collect_driving_rows(const ShowState& state, const Class& cls,
                                  const std::vector<ClassEntry>& entries) {
  if (!cls.phase) base::fail("not a phase");
  const PhaseKind kind = cls.phase->kind;
  // As soon as a cones phase has a team row, the teams are ranked and the entries passed in are
  // not used.
  if (kind == PhaseKind::Cones && !collect_team_rows(state, cls.id).empty()) {
    return collect_driving_team_rows(state, cls);
  }
  const DrivingSettings settings = cls.options.driving.value_or(DrivingSettings{});
  RankingInput::DrivingPhase input;
  // Bound to the flag inside input, so input must stay in place until the loop is done; it is
  // moved out only in the final return.
  const RowContext context{state, cls, settings, input.higher_is_better};
  for (const ClassEntry& entry : entries) {
    DrivingPhaseInputRow row;
    row.id = std::to_string(entry.entry->id);
    row.name = horse_name(state, *entry.entry).value_or("");
    // Set before the switch because the marathon and cones rows add their own reasons to this
    // flag.
    row.out = entry.result->out.has_value();
    switch (kind) {
      case PhaseKind::Marathon:
        marathon_row(context, entry, row);
        break;
      case PhaseKind::Cones:
        cones_row(context, entry, row);
        break;
      case PhaseKind::Derby:
        derby_row(context, entry, row);
        break;
      case PhaseKind::Open:
        open_row(context, entry, row);
        break;
      case PhaseKind::Multitest:
        multitest_row(context, entry, row);
        break;
      case PhaseKind::Presentation:
        presentation_row(entry, row);
        break;
      case PhaseKind::Dressage:
      case PhaseKind::Jumping:
      case PhaseKind::Cross:
        base::fail("{} is not a driving phase", phase_kind_display_name(kind));
    }
    input.rows.push_back(std::move(row));
  }
  return RankingInput{std::move(input)};
}

}  // namespace corvano::show::rows
