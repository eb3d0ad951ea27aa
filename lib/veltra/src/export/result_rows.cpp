// The result rows of one class in a written Veltra file: one row per entry of
// the start list that has a result, a sheet of a federation judge or a rank
// set by hand, with its details, judges' penalty checks, rank and links to
// the class, start, entry and team; then the rows of dressage teams and the
// short rows of teams that have only a rank set by hand.

#include <set>
#include <string>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/model_judging.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"
#include "corvano/veltra/values.hpp"
#include "result_details.hpp"

namespace corvano::veltra {

namespace {

using nlohmann::json;

// What every row of the class shares, worked out once.
struct ClassResults {
  // Takes only what the caller passes in; class_results fills the other members. The state and the
  // class are held by reference and must outlive this object.
  ClassResults(const show::ShowState& s, const show::Class& c, std::uint64_t event)
      : state(s), cls(c), event_id(event) {}
  const show::ShowState& state;
  const show::Class& cls;
  std::uint64_t event_id;
  DrivingPhase driving = DrivingPhase::none;
  bool dressage = false;
  bool cross_country = false;
  std::string type;
  // The class a phase belongs to, else the class itself.
  std::string link;
  // Stays empty when the class cannot be ranked; ranking_line then finds nothing and the rows
  // carry no rang.
  std::vector<show::RankedRow> ranking;
  // Points into the state's assignments, so the state must not change while rows are being built.
  std::vector<const show::Assignment*> judges;
  PenaltyTables tables;
};

// The driving phase is decided before the discipline: a marathon phase is gelaende whatever its
// discipline code, and only a class with driving phase none is told apart by CD and CROSS.
std::string row_type(DrivingPhase driving, const std::string& discipline) {
  switch (driving) {
    case DrivingPhase::marathon:
      return "gelaende";
    case DrivingPhase::cones:
      return "hindernis";
    case DrivingPhase::derby:
      return "derby";
    case DrivingPhase::open:
      return "offene";
    case DrivingPhase::multitest:
      return "multitest";
    case DrivingPhase::none:
      break;
  }
  if (discipline == "CD") return "dressur";
  if (discipline == "CROSS") return "cross";
  return "springen";
}

// Gathers the shared values once per class, so the row builders only read them. The driving phase
// and the discipline come first because the row type is derived from both.
ClassResults class_results(const show::ShowState& state, const show::Class& cls,
                           std::uint64_t event_id) {
  ClassResults c(state, cls, event_id);
  const std::string discipline = show::class_discipline_code(state, cls);
  c.driving = driving_phase_of(cls);
  c.dressage = discipline == "CD";
  c.cross_country = discipline == "CROSS";
  c.type = row_type(c.driving, discipline);
  c.link = cls.phase ? cls.phase->of : cls.id;
  try {
    c.ranking = show::rank_class_results(state, cls.id).rows;
  } catch (const base::Failure&) {
    // A class that cannot be ranked is written without ranks.
  }
  // Only assignments of this class with a federation id are kept. Sheets are looked up through
  // this list, so a sheet of another judge neither appears in a row nor causes one to be written.
  for (const auto& [id, assignment] : state.assignments)
    if (assignment.class_id == cls.id && show::is_federation_id(assignment))
      c.judges.push_back(&assignment);
  c.tables = class_penalty_tables(state, cls);
  return c;
}

// The team flag is compared along with the id, because an entry's number and a team's id could be
// the same text. The pointer leads into the ranking of c and is valid only as long as that is
// unchanged.
const show::RankedRow* ranking_line(const ClassResults& c, const std::string& id, bool team) {
  for (const show::RankedRow& row : c.ranking)
    if (row.team == team && row.id == id) return &row;
  return nullptr;
}

// Returns null when no rank was set by hand for this competitor in this class.
const show::HandRank* hand_rank(const ClassResults& c, show::Competitor competitor) {
  const auto found = c.state.ranks.find(show::RankKey{c.cls.id, std::move(competitor)});
  return found == c.state.ranks.end() ? nullptr : &found->second;
}

// Either pointer may be null, and its keys are then left out. A ranked line without a rank is
// written as 99. The hand-set rank goes beside the computed one and does not replace it.
void set_rank(json& row, const show::RankedRow* line, const show::HandRank* by_hand) {
  if (line) {
    row["rang"] = line->rank.value_or(99u);
    row["klassiert"] = line->placed;
  }
  if (by_hand) row["customRang"] = by_hand->rank;
}

// Returns nothing when the entry has no result, no sheet from the judges in c and no hand-set
// rank; one of the three is enough for a row.
std::optional<json> entry_result_row(const ClassResults& c, const EntryRows& entries,
                                     std::uint64_t entry_id) {
  const auto result = c.state.results.find(show::ResultKey{c.cls.id, entry_id});
  std::vector<JudgeSheetOf> sheets;
  for (const show::Assignment* judge : c.judges) {
    const auto sheet = c.state.sheets.find(show::SheetKey{c.cls.id, entry_id, judge->id});
    if (sheet != c.state.sheets.end()) sheets.push_back({judge->id, &sheet->second});
  }
  const show::HandRank* by_hand = hand_rank(c, show::Competitor{show::Competitor::Entry{entry_id}});
  if (result == c.state.results.end() && sheets.empty() && !by_hand) return std::nullopt;

  json details = result_details(c.state, c.cls, entry_id,
                                result == c.state.results.end() ? nullptr : &result->second,
                                c.driving, c.cross_country);
  // Besides returning the checks, this call adds each judge's total or marks to the details. It
  // must therefore run before the details are moved into the row, and it runs for classes other
  // than dressage too, although their checks are not written.
  json checks = build_veltra_sheet_checks(sheets, c.tables, details);
  const std::string entry_text = std::to_string(entry_id);
  const std::string event_text = std::to_string(c.event_id);
  const auto entry = c.state.entries.find(entry_id);
  // An entry missing from the state does not stop the row: its stage and team are written as null.
  const show::Entry* e = entry == c.state.entries.end() ? nullptr : &entry->second;
  const auto entry_row = entries.find(entry_id);

  json row = json::object();
  row["id"] = event_text + "_r_" + c.cls.id + "_" + entry_text;
  row["typ"] = c.type;
  // For a phase this names the class it belongs to, while the row's id and starter_id are built
  // from the phase's own id. A phase P of class K has pruefung_id K, and P again under
  // zwischenpruefung_id.
  row["pruefung_id"] = c.link;
  row["starter_id"] = event_text + "_s_" + c.cls.id + "_" + entry_text;
  row["veranstaltung_id"] = c.event_id;
  row["details"] = std::move(details);
  row["stufe"] = e && e->stage ? json(*e->stage) : json(nullptr);
  row["equipe_id"] = e && e->team ? id_value(*e->team) : json(nullptr);
  row["nennung"] = entry_row == entries.end() ? json(nullptr) : entry_row->second;
  if (c.dressage) row["strafpunkte"] = std::move(checks);
  if (c.cls.phase) row["zwischenpruefung_id"] = c.cls.id;
  set_rank(row, ranking_line(c, entry_text, false), by_hand);
  return row;
}

// Exactly two digits after the point, further digits cut off.
std::string two_places_cut(const base::Decimal& value) {
  // Cuts and then pads: 71.239 gives 71.23, 71.5 gives 71.50, and 71 first gets its point and then
  // two zeros, 71.00.
  std::string text = base::truncate_places(value, 2).to_string();
  const std::size_t point = text.find('.');
  const std::size_t places = point == std::string::npos ? 0 : text.size() - point - 1;
  if (point == std::string::npos) text += '.';
  // Relies on the cut above leaving at most two places; with more, the unsigned difference would
  // wrap to a huge count.
  text.append(2 - places, '0');
  return text;
}

// The team's id goes through id_value first, so that it is compared in the same JSON form as is
// written for equipe_id. Gives a copy of the first matching row, or null.
json class_team_row_of(const std::vector<json>& team_rows, const std::string& team) {
  const json id = id_value(team);
  for (const json& row : team_rows)
    if (base::json::raw_json_equal(member(row, "id"), id)) return row;
  return nullptr;
}

// Follows the same pattern as the entry rows, with the team's own sheets and results. Each team
// that gets a row is entered in written, which keeps hand_ranked_team_rows from adding a second
// one.
void dressage_team_rows(const ClassResults& c, const std::vector<json>& team_rows,
                        std::set<std::string>& written, std::vector<json>& rows) {
  const std::string event_text = std::to_string(c.event_id);
  for (const show::TeamMembers& members : show::collect_team_rows(c.state, c.cls.id)) {
    const std::string& team = members.team;
    std::vector<JudgeSheetOf> sheets;
    for (const show::Assignment* judge : c.judges) {
      const auto sheet = c.state.team_sheets.find(show::TeamSheetKey{c.cls.id, team, judge->id});
      if (sheet != c.state.team_sheets.end()) sheets.push_back({judge->id, &sheet->second});
    }
    const auto result = c.state.team_results.find(show::TeamResultKey{c.cls.id, team});
    const show::HandRank* by_hand = hand_rank(c, show::Competitor{show::Competitor::Team{team}});
    // A team skipped here has no hand-set rank either, so the later pass does not pick it up.
    if (!by_hand && result == c.state.team_results.end() && sheets.empty()) continue;

    json details = json::object();
    details["aufgabe"] =
        result == c.state.team_results.end() ? 0u : result->second.out.value_or(0u);
    json checks = build_veltra_sheet_checks(sheets, c.tables, details);
    const show::RankedRow* line = ranking_line(c, team, true);
    // The judges' values come from the ranking line; without a line the object stays empty.
    json total = json::object();
    if (line)
      for (const auto& [name, value] : line->judges) total[name] = decimal_to_value(value);

    json row = json::object();
    row["id"] = event_text + "_t_" + c.cls.id + "_" + team;
    row["typ"] = "dressur";
    row["pruefung_id"] = c.cls.id;
    row["equipe_id"] = id_value(team);
    row["veranstaltung_id"] = c.event_id;
    row["details"] = std::move(details);
    row["strafpunkte"] = std::move(checks);
    row["total"] = std::move(total);
    row["gesamttotal"] =
        line && line->percentage ? json(two_places_cut(*line->percentage)) : json(nullptr);
    // Counts the sheets found for the team, not the judges assigned to the class.
    row["anzahlResultate"] = sheets.size();
    row["equipe"] = class_team_row_of(team_rows, team);
    set_rank(row, line, by_hand);
    rows.push_back(std::move(row));
    written.insert(team);
  }
}

// Collects the teams in a map first, so the rows come out in order of team id, whatever the order
// of the ranks.
void hand_ranked_team_rows(const ClassResults& c, const std::set<std::string>& written,
                           std::vector<json>& rows) {
  std::map<std::string, std::uint32_t> teams;
  for (const auto& [key, rank] : c.state.ranks)
    if (key.class_id == c.cls.id)
      if (const auto* team = std::get_if<show::Competitor::Team>(&key.competitor.value))
        teams.emplace(team->id, rank.rank);
  const std::string event_text = std::to_string(c.event_id);
  for (const auto& [team, rank] : teams) {
    // Such a team already has its full row, under the same id and with the same hand-set rank.
    if (written.contains(team)) continue;
    json row = json::object();
    row["customRang"] = rank;
    row["details"] = json::object();
    row["equipe_id"] = id_value(team);
    row["id"] = event_text + "_t_" + c.cls.id + "_" + team;
    row["pruefung_id"] = c.cls.id;
    row["typ"] = c.dressage ? "dressur" : "springen";
    row["veranstaltung_id"] = c.event_id;
    rows.push_back(std::move(row));
  }
}

}  // namespace

// Entry rows come first, in start list order, then the team rows.
std::vector<json> build_veltra_results(const show::ShowState& state, const show::Class& cls,
                                       const std::vector<show::Start>& starts,
                                       const EntryRows& entries, std::uint64_t event_id,
                                       const std::vector<json>& team_rows) {
  const ClassResults c = class_results(state, cls, event_id);
  std::vector<json> rows;
  // An entry listed twice in a start list gets one row: the row's id names
  // the class and the entry, and Veltra takes ids as unique.
  std::set<std::uint64_t> done;
  for (const show::Start& start : starts) {
    if (!done.insert(start.entry).second) continue;
    if (auto row = entry_result_row(c, entries, start.entry)) rows.push_back(std::move(*row));
  }
  // Filled by the dressage pass and read by the next one, so the two calls must keep this order.
  // In other classes it stays empty and every team ranked by hand gets a short row.
  std::set<std::string> written;
  if (c.dressage) dressage_team_rows(c, team_rows, written, rows);
  hand_ranked_team_rows(c, written, rows);
  return rows;
}

}  // namespace corvano::veltra
