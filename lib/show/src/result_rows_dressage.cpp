// The rows of dressage classes: riders one by one, teams, and the driven
// dressage test of a driving class.

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/scoring/driving.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "result_rows.hpp"

namespace corvano::show::rows {

namespace {

// Null for no id and for an id the state does not hold. The pointer leads into `state.programmes`,
// so two finds of one id give the same address, which `collect_dressage_rows` relies on to tell
// programmes apart.
const ProgrammeDef* find_programme(const ShowState& state, const std::optional<std::uint32_t>& id) {
  if (!id) return nullptr;
  const auto found = state.programmes.find(*id);
  return found == state.programmes.end() ? nullptr : &found->second;
}

scoring::DressageKind scoring_kind(ProgrammeKind kind) {
  switch (kind) {
    case ProgrammeKind::Standard:
      return scoring::DressageKind::standard;
    case ProgrammeKind::Kuer:
      return scoring::DressageKind::freestyle;
    case ProgrammeKind::Children:
      return scoring::DressageKind::children;
  }
  // Reached only by a value outside the named kinds; it is then scored as a standard programme.
  return scoring::DressageKind::standard;
}

std::optional<scoring::MovementPart> scoring_part(MovementSide side) {
  switch (side) {
    case MovementSide::A:
      return scoring::MovementPart::A;
    case MovementSide::B:
      return scoring::MovementPart::B;
    case MovementSide::None:
      break;
  }
  return std::nullopt;
}

// The programme read for ranking; a youth final's programme carries its
// tie-break movements and the judges' letters.
ParsedProgramme read_programme(const Class& cls, const ProgrammeDef& def,
                               const std::vector<scoring::JudgePosition>& judges) {
  ParsedProgramme parsed = master_programme_from_json(def);
  if (cls.options.youth_final) {
    // A youth final whose programme yields no such codes keeps the parts as
    // `master_programme_from_json` left them.
    if (const auto codes = tdj_programme_codes(def)) {
      std::vector<std::string> letters;
      for (const auto& judge : judges) {
        // Only letters of exactly one character are taken, so a judge without a letter, whom
        // `judge_positions` lists with an empty one, is left out here but still judges.
        if (judge.letter.size() == 1) letters.push_back(judge.letter);
      }
      parsed.tdj_parts.emplace(std::vector<std::string>{codes->first, codes->second},
                               std::move(letters));
    }
  }
  return parsed;
}

// Turns the parsed programme into the form the scoring takes. The judges' ids keep the order of
// `judges`, and of the tie-break parts only the movement codes go in, not the letters.
scoring::DressageProgramme scoring_programme(const ParsedProgramme& parsed,
                                             const std::vector<scoring::JudgePosition>& judges) {
  scoring::DressageProgramme programme;
  for (const ProgrammeMovement& movement : parsed.movements) {
    programme.movements.push_back(
        {movement.number, movement.coefficient, scoring_part(movement.side)});
  }
  if (parsed.tdj_parts) programme.tie_break_movements = parsed.tdj_parts->first;
  for (const auto& judge : judges) programme.judge_ids.push_back(judge.id);
  programme.max_points = parsed.max_points;
  programme.kind = scoring_kind(parsed.kind);
  return programme;
}

// The sheets of one competitor under (class, key), by judge.
template <typename Sheets, typename Key>
std::map<std::string, scoring::DressageSheet> sheets_of(const Sheets& sheets,
                                                        const std::string& class_id,
                                                        const Key& key) {
  std::map<std::string, scoring::DressageSheet> out;
  using SheetsKey = typename Sheets::key_type;
  // The keys sort by class, then competitor, then judge, so one competitor's sheets lie side by
  // side. The scan starts at the first of them and stops at the first key of another class or
  // competitor; a competitor without sheets gives an empty map.
  for (auto it = sheets.lower_bound(SheetsKey{class_id, key, ""});
       it != sheets.end() && std::get<0>(it->first) == class_id && std::get<1>(it->first) == key;
       ++it) {
    out.emplace(std::get<2>(it->first), dressage_sheet(it->second));
  }
  return out;
}

bool okv_team_dressage(const ProgrammeDef& programme) {
  try {
    const nlohmann::json definition = base::json::parse_json_value(programme.definition);
    if (!definition.is_object()) return false;
    const auto found = definition.find("okv_mannschaftsdressur");
    // Only a JSON true counts: a missing key, the number 1 or the text "true" gives false, as does
    // a definition that is no object or cannot be parsed.
    return found != definition.end() && found->is_boolean() && found->get<bool>();
  } catch (const base::Failure&) {
    return false;
  }
}

}  // namespace

RankingInput collect_dressage_rows(const ShowState& state, const Class& cls,
                                   const std::vector<ClassEntry>& entries) {
  RankingInput::Dressage input;
  input.judges = judge_positions(state, cls.id);
  input.eventing =
      cls.phase && cls.phase->kind == PhaseKind::Dressage && class_published_record(state, cls);
  const ProgrammeDef* class_programme = find_programme(state, cls.programme);
  // Whether riders choose is a property of the class's own programme, so a class without one never
  // looks at the entries' programmes.
  const bool chosen = class_programme != nullptr && programme_chosen_by_rider(*class_programme);
  // Riders who choose their programme are each totalled against their own;
  // the first row's programme is the class's, the others are kept by row.
  const ProgrammeDef* ridden = nullptr;
  for (const ClassEntry& entry : entries) {
    const ProgrammeDef* programme =
        chosen ? find_programme(state, entry.entry->programme) : class_programme;
    // Checked per entry, so a class without entries gives empty rows instead of a failure. One
    // rider without a programme of their own, where riders choose, fails the whole class.
    if (programme == nullptr) base::fail("no programme");
    if (ridden == nullptr) {
      ridden = programme;
      input.programme =
          scoring_programme(read_programme(cls, *programme, input.judges), input.judges);
    }
    scoring::DressageCompetitor row;
    row.id = std::to_string(entry.entry->id);
    // Compares addresses of records in the state. With riders on programmes 5, 5 and 7, programme
    // 5 becomes `input.programme` and only the third row gets one of its own; a row missing from
    // `row_programmes` is ridden on the class's.
    if (programme != ridden) {
      input.row_programmes.insert_or_assign(
          row.id, scoring_programme(read_programme(cls, *programme, input.judges), input.judges));
    }
    row.name = horse_name(state, *entry.entry).value_or("");
    row.sheets = sheets_of(state.sheets, cls.id, entry.entry->id);
    row.out = entry.result->out.has_value();
    // Named as the page's messages know a starter: by start number and name,
    // or as "rider …" before the list is numbered.
    std::string starter = starter_in_class(state, cls, *entry.entry);
    if (!start_number_in(state, cls, entry.entry->id)) starter = "rider " + starter;
    input.row_starters.insert_or_assign(row.id, std::move(starter));
    // The row is moved last, because its id is the key in `row_programmes` and `row_starters`.
    input.rows.push_back(std::move(row));
  }
  return RankingInput{std::move(input)};
}

RankingInput collect_team_dressage_rows(const ShowState& state, const Class& cls) {
  RankingInput::DressageTeams input;
  input.judges = judge_positions(state, cls.id);
  const ProgrammeDef* programme = find_programme(state, cls.programme);
  // Unlike the riders' rows, a team class fails without a programme even when it has no teams, and
  // one programme has to hold for all members.
  if (programme == nullptr) base::fail("no programme");
  if (programme_chosen_by_rider(*programme)) {
    base::fail("team dressage with programmes chosen by the riders");
  }
  input.programme = scoring_programme(read_programme(cls, *programme, input.judges), input.judges);
  // The class option goes before the programme's own flag; with neither, the team mode keeps its
  // default.
  if (cls.options.team_3_2) {
    input.team_mode = scoring::TeamMode::three_two;
  } else if (okv_team_dressage(*programme)) {
    input.team_mode = scoring::TeamMode::group_means;
  }
  input.one_judge_per_member = cls.options.team_3_2;
  for (const TeamMembers& team : collect_team_rows(state, cls.id)) {
    // One member who is not entered, or who rides hors concours, takes the whole team out of the
    // ranking; it is not ranked with the members left.
    const bool all_start = std::ranges::all_of(team.members, [](const Entry* member) {
      return member->status == EntryStatus::Entered && !member->hors_concours;
    });
    if (!all_start) continue;
    scoring::DressageCompetitor row;
    row.id = team.team;
    const auto named = state.teams.find(team.team);
    // A team the state has no record of is shown by its id.
    row.name = named == state.teams.end() ? team.team : named->second.name;
    row.sheets = sheets_of(state.team_sheets, cls.id, team.team);
    const auto result = state.team_results.find(TeamResultKey{cls.id, team.team});
    // A team without a stored result counts as not out.
    row.out = result != state.team_results.end() && result->second.out.has_value();
    input.rows.push_back(std::move(row));
    RankingTeam members{team.team, {}};
    for (const Entry* member : team.members) members.members.push_back(std::to_string(member->id));
    // Rows and teams are both added after the skip above, so the same position in the two lists is
    // the same team. The member ids are written as text, like the row ids of single riders.
    input.teams.push_back(std::move(members));
  }
  return RankingInput{std::move(input)};
}

RankingInput collect_driving_dressage_rows(const ShowState& state, const Class& cls,
                                           const std::vector<ClassEntry>& entries) {
  const std::vector<scoring::JudgePosition> judges = judge_positions(state, cls.id);
  const ProgrammeDef* programme = find_programme(state, cls.programme);
  if (programme == nullptr) base::fail("no programme");
  // Only the number of movements is needed here, as `dressage_judge_value` takes it with each
  // sheet; coefficients and tie-breaks play no part.
  const std::uint64_t movements = master_programme_from_json(*programme).movements.size();
  RankingInput::DrivingPhase input;
  for (const ClassEntry& entry : entries) {
    DrivingPhaseInputRow row;
    row.id = std::to_string(entry.entry->id);
    row.name = horse_name(state, *entry.entry).value_or("");
    std::vector<Decimal> totals;
    for (const auto& judge : judges) {
      const auto sheet = state.sheets.find(SheetKey{cls.id, entry.entry->id, judge.id});
      // A judge without a sheet, or whose sheet gives no value yet, gets no cell and does not
      // weigh on the mean as a zero: 40 and 44 from two of three judges give 42, not 28.
      if (sheet == state.sheets.end()) continue;
      if (const auto value =
              scoring::dressage_judge_value(dressage_sheet(sheet->second), movements)) {
        row.judges.insert_or_assign(judge.id, *value);
        totals.push_back(*value);
      }
    }
    // The mean is taken over the values found, not over the number of judges in the class.
    row.value = base::mean_decimals(totals);
    row.out = entry.result->out.has_value();
    input.rows.push_back(std::move(row));
  }
  return RankingInput{std::move(input)};
}

}  // namespace corvano::show::rows
