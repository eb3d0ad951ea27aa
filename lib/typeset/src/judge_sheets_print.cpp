// The dressage judges' sheets: for each dressage judge of the class, in
// position order, one sheet per starter (per team in a team class) with the
// test the starter rides, headed on request by a memo sheet of the judge's
// test. In team dressage with five judges (option team_3_2) the judges at
// H, C and M each judge one member of every team on the individual test,
// and E and B the whole team on the team test.

#include "corvano/typeset/judge_sheets_print.hpp"

#include <algorithm>
#include <charconv>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/placeholder_horse.hpp"
#include "corvano/typeset/class_facts.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/views/entry_rows.hpp"
#include "starting_riders.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// The team tests of the regional federations are named as the individual
// test with this prefix.
constexpr std::string_view kTeamTestPrefix = "okvmannschaftsdressur";

struct Word {
  std::string_view key;
  std::string_view french;
  std::string_view german;
};

constexpr Word kSheetWords[] = {
    {"start_number", "N° de départ", "Start-Nr."},
    {"rider", "Cavalier/ère", "Reiter/in"},
    {"horse", "Cheval", "Pferd"},
    {"class_number", "Épreuve n°", "Prüfungs-Nr."},
    {"judge", "Juge (position)", "Richter/in (Position)"},
    {"date_place", "Date/Lieu", "Datum/Ort"},
    {"number", "N°", "Nr."},
    {"criteria", "Critères de jugement", "Bewertungskriterien"},
    {"mark", "Note", "Note"},
    {"correction", "Corr.", "Korr."},
    {"coefficient", "Coeff.", "Koeff."},
    {"remarks", "Remarques", "Bemerkungen"},
    {"movements", "Figures", "Aufgaben"},
    {"ideas", "Idées directrices", "Leitgedanken"},
    {"subtotal", "Total intermédiaire", "Zwischentotal"},
    {"penalties", "Points de pénalité", "Strafpunkte"},
    {"result", "Résultat", "Resultat"},
    {"total_points", "Total des points", "Total Punkte"},
    {"percent", "Résultat en pourcentage", "Resultat in Prozent"},
    {"max_points", "Points max.", "Max. Punkte"},
    {"total_a", "Total note A / 2", "Total Note A / 2"},
    {"total_b", "Total note B / 2", "Total Note B / 2"},
    {"total_a_children", "Total note A", "Total Note A"},
    {"total_b_children", "Total note B", "Total Note B"},
    {"signature", "Signature du juge / de la juge :", "Unterschrift des Richters/der Richterin:"},
    {"carried_from", "Report de la page", "Übertrag von Seite"},
    {"carried_to", "Report à la page", "Übertrag auf Seite"},
    {"memo", "JUGE", "RICHTER"},
};

// A driving class names the carriage and the driver, and its result in
// penalty points.
constexpr Word kDrivingWords[] = {
    {"start_number", "N° de voiture", "Wagen-Nr."},
    {"rider", "Meneur/euse", "Fahrer/in"},
    {"driving_result", "Résultat en points de pénalité", "Resultat in Strafpunkten"},
};

// A driven dressage is totalled as the plain sum of its marks, without
// coefficients, turned into penalty points out of 160: each of its tests
// states the most that sum can reach, 10 a movement, as the scoring counts
// the movements.
void driving_maximum_points(const show::ShowState& state, json& tests) {
  for (auto& [key, test] : tests.items()) {
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
    if (error != std::errc() || end != key.data() + key.size()) continue;
    const auto programme = state.programmes.find(id);
    if (programme == state.programmes.end()) continue;
    try {
      const std::size_t movements =
          show::master_programme_from_json(programme->second).movements.size();
      test["max_points"] = std::to_string(movements * 10);
    } catch (const base::Failure&) {
      test["max_points"] = "";
    }
  }
}

// The class date year-month-day as day.month.year: the pieces between "-"
// from last to first.
std::string day_month_year(std::string_view date) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dash = date.find('-', start);
    pieces.push_back(date.substr(start, dash - start));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  std::string out;
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
    if (piece != pieces.rbegin()) out += ".";
    out += *piece;
  }
  return out;
}

// The first four bytes of the date, when they end on a character boundary.
std::string year_of(std::string_view date) {
  if (date.size() < 4) return "";
  if (date.size() > 4 && (static_cast<unsigned char>(date[4]) & 0xC0) == 0x80) return "";
  return std::string(date.substr(0, 4));
}

// "name, town (letter)": the town of the show's person, else of the
// official, left out when empty.
std::string judge_text(const show::ShowState& state, const show::Assignment& judge) {
  std::string town;
  if (const auto person = state.persons.find(judge.person); person != state.persons.end()) {
    town = person->second.town;
  } else if (const auto official = state.officials.find(judge.person);
             official != state.officials.end()) {
    town = official->second.town;
  }
  std::string text = official_name_for_print(state, judge.person);
  if (!town.empty()) text += ", " + town;
  return text + " (" + judge.letter.value_or("") + ")";
}

// The programmes of a team class with five judges: the individual test for
// the judges at H, C and M and the team test for E and B, found by the
// class programme's key with and without the team prefix.
struct JudgeProgrammes {
  std::optional<std::uint32_t> individual;
  std::optional<std::uint32_t> team;
};

JudgeProgrammes judge_programmes(const show::ShowState& state, const show::Class& cls) {
  JudgeProgrammes out{cls.programme, cls.programme};
  if (!cls.options.team_3_2 || !cls.programme) return out;
  const auto programme = state.programmes.find(*cls.programme);
  if (programme == state.programmes.end()) return out;
  std::string rest = programme_key(programme->second.name);
  if (rest.starts_with(kTeamTestPrefix)) rest.erase(0, kTeamTestPrefix.size());
  out.individual = find_programme_by_key(state, rest).value_or(*cls.programme);
  out.team =
      find_programme_by_key(state, std::string(kTeamTestPrefix) + rest).value_or(*cls.programme);
  return out;
}

bool is_team_judge(const show::Assignment& judge) {
  return judge.letter == "E" || judge.letter == "B";
}

// The member a judge at H, C or M judges in a team of five judges: the
// first, second or third of the team.
std::optional<std::size_t> member_index(const show::Assignment& judge) {
  static constexpr std::string_view kLetters[] = {"H", "C", "M"};
  if (!judge.letter) return std::nullopt;
  const auto found = std::ranges::find(kLetters, *judge.letter);
  if (found == std::end(kLetters)) return std::nullopt;
  return static_cast<std::size_t>(found - std::begin(kLetters));
}

std::string number_text(std::optional<std::uint32_t> number) {
  return number ? std::to_string(*number) : std::string();
}

}  // namespace

json make_judge_sheet_record(const JudgeSheetContext& context, std::string_view test,
                             std::string number, std::string rider, std::string horse, bool memo) {
  const std::string date_place(base::trim_white_space(context.date + " " + context.place));
  return json{{"test", test},
              {"memo", memo},
              {"number", std::move(number)},
              {"rider", std::move(rider)},
              {"horse", std::move(horse)},
              {"class", context.cls.number},
              {"judge", context.judge},
              {"date_place", date_place}};
}

PrintDocument build_dressage_sheets_print(const show::ShowState& state, const std::string& class_id,
                                          const std::optional<std::string>& judge, bool memo,
                                          Language language, std::string_view printed) {
  const auto word = [language](std::string_view fr, std::string_view de) {
    return print_word(fr, de, language);
  };
  const auto found = state.classes.find(class_id);
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::Class& cls = found->second;

  std::vector<const show::Assignment*> judges = show::class_judge_positions(state, class_id);
  if (judge) std::erase_if(judges, [&](const show::Assignment* a) { return a->id != *judge; });
  if (judges.empty()) {
    throw base::Failure(
        word("L\u2019épreuve n\u2019a pas de juge de dressage : attribuez-les dans Officiels.",
             "Die Prüfung hat keine Dressurrichter: unter Offizielle zuteilen."));
  }
  const std::vector<StartingRider> starters = starting_riders(state, class_id);

  const std::string date = day_month_year(cls.date);
  const std::string place = state.event ? state.event->place : std::string();
  const show::PublishedClass* published = show::class_published(state, cls);
  const bool team_class = published != nullptr && published->discipline == "CD" &&
                          published->team_size.value_or(0) != 0;
  const std::vector<show::TeamMembers> teams =
      team_class ? show::collect_team_rows(state, class_id) : std::vector<show::TeamMembers>{};
  const JudgeProgrammes programmes = judge_programmes(state, cls);
  const std::string team_prefix = word("Équipe : ", "Mannschaft: ");

  ProgrammeReadContext tests(state, language);
  json sheets = json::array();
  for (const show::Assignment* assignment : judges) {
    const JudgeSheetContext context{cls, judge_text(state, *assignment), date, place};
    const std::optional<std::uint32_t> programme =
        is_team_judge(*assignment) ? programmes.team : programmes.individual;
    json set = json::array();
    if (!teams.empty()) {
      for (const show::TeamMembers& team : teams) {
        const bool entered = std::ranges::any_of(team.members, [](const show::Entry* member) {
          return member->status == show::EntryStatus::Entered;
        });
        if (!entered) continue;
        const std::optional<std::string> test = read_programme_definition(tests, programme);
        if (!test) continue;
        const auto record = state.teams.find(team.team);
        const show::Team* team_record = record == state.teams.end() ? nullptr : &record->second;
        std::string number = team_record ? number_text(team_record->start_number) : "";
        const std::string name = team_record ? team_record->name : std::string();
        const std::optional<std::size_t> index =
            cls.options.team_3_2 ? member_index(*assignment) : std::nullopt;
        if (index && *index < team.members.size()) {
          const show::Entry& member = *team.members[*index];
          std::string rider = rider_name_parts(state, member).name + " (" +
                              std::to_string(member.rider) + ") · " + name;
          set.push_back(make_judge_sheet_record(context, *test, std::move(number), std::move(rider),
                                                views::horse_name(state, member), false));
        } else {
          set.push_back(make_judge_sheet_record(context, *test, std::move(number),
                                                team_prefix + name, "", false));
        }
      }
    } else {
      for (const StartingRider& starter : starters) {
        const show::Entry& entry = state.entries.at(starter.entry);
        const std::optional<std::string> test =
            read_programme_definition(tests, entry.programme ? entry.programme : cls.programme);
        if (!test) continue;
        std::string rider =
            rider_name_parts(state, entry).name + " (" + std::to_string(entry.rider) + ")";
        std::string horse = views::horse_name(state, entry);
        if (entry.horse && *entry.horse != show::kPlaceholderHorse) {
          horse += " (" + std::to_string(*entry.horse) + ")";
        }
        set.push_back(make_judge_sheet_record(context, *test, number_text(starter.start_number),
                                              std::move(rider), std::move(horse), false));
      }
    }
    if (memo) {
      std::optional<std::string> test =
          read_programme_definition(tests, teams.empty() ? cls.programme : programme);
      if (!test && !set.empty()) test = set.front()["test"].get<std::string>();
      if (test) {
        set.insert(set.begin(), make_judge_sheet_record(context, *test, "", "", "", true));
      }
    }
    for (json& sheet : set) sheets.push_back(std::move(sheet));
  }
  if (sheets.empty()) {
    throw base::Failure(word("Aucune reprise pour les cavaliers de l\u2019épreuve.",
                             "Kein Programm für die Reiter der Prüfung."));
  }

  // The sets with memo sheets and one judge's sheets are documents of their
  // own beside every judge's sheets: their titles, and so their files, say so.
  std::string title = word("Feuilles de juge", "Richterblätter");
  if (memo) title += " " + word("avec aide-mémoire", "mit Merkblatt");
  title += " " + class_number_for_title(cls, language);
  if (judge) {
    const show::Assignment& only = *judges.front();
    const std::string letter(base::trim_white_space(only.letter.value_or("")));
    title += " (" + (letter.empty() ? official_name_for_print(state, only.person) : letter) + ")";
  }
  const bool driving = show::class_is_driving(state, cls);
  json data = print_event_head(state, language, title, printed);
  data["driving"] = driving;
  data["sheets"] = std::move(sheets);
  if (driving) driving_maximum_points(state, tests.tests);
  data["tests"] = std::move(tests.tests);
  data["year"] = year_of(cls.date);
  json& labels = data["labels"];
  for (const Word& w : kSheetWords) labels[std::string(w.key)] = word(w.french, w.german);
  if (driving) {
    for (const Word& w : kDrivingWords) labels[std::string(w.key)] = word(w.french, w.german);
  }
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 2};
}

}  // namespace corvano::typeset
