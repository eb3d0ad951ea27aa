// The intermediate results upload: the ranking of one phase of a class, with
// a head describing the phase, the parent class, and one line per ranked
// rider, or per team and team member of a cones phase ranked by teams.

#include "corvano/base/failure.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "corvano/scoring/driving.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/model_queries.hpp"
#include "corvano/show/result_rows_driving.hpp"
#include "uploads/upload_parts.hpp"

namespace corvano::fedapi {

namespace {

using base::Decimal;
using nlohmann::json;

// A missing value gives empty text, not "0.00", so a row without faults reads "P: " and can be
// told from one with zero faults.
std::string two_places(const std::optional<Decimal>& value) {
  return value ? fed_fixed_places(*value, 2) : std::string();
}

// Whole seconds as "m:ss" (65.9 gives 1:05); a negative time gives 0:00.
std::string minute_text(const Decimal& time) {
  // A time that to_i64 gives no value for counts as zero seconds.
  const std::int64_t seconds = std::max<std::int64_t>(0, time.to_i64().value_or(0));
  const std::string rest = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (rest.size() < 2 ? "0" + rest : rest);
}

// Builds the one-line result text of a rider. The switch has no default: a phase kind without its
// own case ends at the last return and shows only its points.
std::string result_layout(show::PhaseKind kind, const show::RankedRow& row) {
  using show::PhaseKind;
  const std::string points = "P: " + two_places(row.faults);
  switch (kind) {
    case PhaseKind::Dressage:
      // A percentage of 68.5 reads "68.50%"; a dressage row without a percentage falls back to its
      // points.
      if (row.percentage) return fed_fixed_places(*row.percentage, 2) + "%";
      return points;
    // Faults lose their trailing zeros and the time keeps two places: 4.00 faults in 62.3 seconds
    // read "4 / 62.30". A missing or zero time is left out together with the slash, so a row with
    // neither value gives empty text.
    case PhaseKind::Jumping: {
      std::string text;
      if (row.faults) text = base::trim_trailing_zeros(*row.faults).to_string();
      if (row.time && !row.time->is_zero()) {
        if (!text.empty()) text += " / ";
        text += fed_fixed_places(*row.time, 2);
      }
      return text;
    }
    case PhaseKind::Cross:
      return points + ", T: " + (row.time ? minute_text(*row.time) : std::string());
    case PhaseKind::Cones:
    case PhaseKind::Open:
      return points + ", T: " + two_places(row.time);
    case PhaseKind::Marathon:
    case PhaseKind::Derby:
    case PhaseKind::Multitest:
    case PhaseKind::Presentation:
      break;
  }
  return points;
}

// Changes only A to Z, whatever the locale; the bytes of other UTF-8 characters pass through
// untouched.
std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The name, town and horses of a rider or member line.
void put_rider(json& line, const show::ShowState& state, const show::Entry& entry,
               std::optional<show::PhaseKind> horses_of_phase) {
  const uploads::RiderNames names = uploads::entry_rider_names(state, entry);
  line["reiter_id"] = entry.rider;
  line["cache_reiter_name"] = uploads::rider_name_text(names);
  line["cache_reiter_ort"] = names.town;
  json horses = json::array();
  // With a phase kind, only the horses that show::horses_on_entry_for_phase picks for it are
  // listed; without one, all horses of the entry are.
  if (horses_of_phase) {
    for (const json* horse : show::horses_on_entry_for_phase(entry, *horses_of_phase)) {
      horses.push_back(*horse);
    }
  } else {
    for (const json& horse : entry.horses_on_entry) horses.push_back(horse);
  }
  line["pferde"] = std::move(horses);
}

// One team of a cones phase: its rounds, each with the member who drove it,
// and its members in team order.
struct TeamRound {
  std::uint64_t member = 0;
  std::uint32_t round = 0;
  Decimal penalties;
  Decimal time;
};
// The rounds of all members lie in one list, member after member. add_team_lines finds the struck
// round by its index in this list, so its order must not change between the two steps.
struct TeamRounds {
  std::string team;
  std::vector<TeamRound> rounds;
  // Borrowed pointers, not owned: the show state must outlive the team lines being built.
  std::vector<const show::Entry*> members;
};

std::vector<TeamRounds> team_round_results(const show::ShowState& state, const show::Class& cls) {
  std::vector<TeamRounds> teams;
  for (const show::TeamMembers& team : show::collect_team_rows(state, cls.id)) {
    TeamRounds rounds{team.team, {}, team.members};
    for (const show::Entry* member : team.members) {
      const auto result = state.results.find(show::ResultKey{cls.id, member->id});
      // A member without a stored result adds no rounds but stays in members, and so still gets a
      // line, with empty details and "P: 0.00".
      if (result == state.results.end()) continue;
      for (const show::ConesRoundFigures& round :
           show::driving_round_results(state, cls, *member, result->second.values)) {
        // A round without a time is carried with a time of zero, both in the comparison for the
        // struck round and in the printed text.
        rounds.rounds.push_back(
            {member->id, round.round, round.penalties, round.time.value_or(Decimal())});
      }
    }
    teams.push_back(std::move(rounds));
  }
  return teams;
}

// Writes one line for the team itself, followed by one per member. Member lines repeat the team's
// position, rank and team_id, which is what ties them to the team line above.
void add_team_lines(json& lines, const show::ShowState& state, const show::Class& cls,
                    const show::RankedClass& ranked) {
  const std::vector<TeamRounds> teams = team_round_results(state, cls);
  std::uint32_t position = 0;
  for (const show::RankedRow& row : ranked.rows) {
    // Rows that are not teams are passed over before the position is raised, so team positions run
    // from 1 without gaps.
    if (!row.team) continue;
    ++position;
    const std::uint32_t rank = uploads::rank_or_99(row);
    const json team_id = fed_id_value(row.id);
    lines.push_back({{"position", position},
                     {"rang", rank},
                     {"reiter_id", nullptr},
                     {"cache_reiter_name", uploads::team_name(state, row.id)},
                     {"cache_reiter_ort", ""},
                     {"pferde", json::array()},
                     {"resultat_details", ""},
                     {"resultat_layout", "P: " + two_places(row.faults)},
                     {"team_resultat", true},
                     {"team_id", team_id}});
    const auto team = std::ranges::find(teams, row.id, &TeamRounds::team);
    // A ranked team that collect_team_rows did not give keeps its own line but gets no member
    // lines.
    if (team == teams.end()) continue;
    std::vector<scoring::MemberResult> pairs;
    // One pair per round, in the same order as team->rounds, so that the index struck_result_index
    // returns can be used on both lists.
    for (const TeamRound& round : team->rounds) pairs.push_back({round.penalties, round.time});
    // The index counts only if drops is true. It is found once over the rounds of the whole team,
    // so at most one round of one member is struck.
    const auto [drops, dropped] = scoring::struck_result_index(pairs);
    for (const show::Entry* member : team->members) {
      json line = {
          {"position", position}, {"rang", rank}, {"team_mitglied", true}, {"team_id", team_id}};
      put_rider(line, state, *member, show::PhaseKind::Cones);
      json details = json::object();
      Decimal sum;
      for (std::size_t i = 0; i < team->rounds.size(); ++i) {
        const TeamRound& round = team->rounds[i];
        if (round.member != member->id) continue;
        std::string text =
            fed_fixed_places(round.penalties, 2) + " " + fed_fixed_places(round.time, 2);
        // The struck round stays visible in strike-through markup but is kept out of the member's
        // sum. A member with rounds of 3 and 6 penalties, the 6 struck, shows both and ends with
        // "P: 3.00".
        if (drops && i == dropped) {
          text = "<s>" + text + "</s>";
        } else {
          sum += round.penalties;
        }
        details["Umgang " + std::to_string(round.round)] = std::move(text);
      }
      line["resultat_details"] = std::move(details);
      line["resultat_layout"] = "P: " + fed_fixed_places(sum, 2);
      lines.push_back(std::move(line));
    }
  }
}

// Writes one line per ranked rider, with the judges' totals as details. The caller must have
// checked that cls is a phase, because cls.phase is read here without a test.
void add_rider_lines(json& lines, const show::ShowState& state, const show::Class& cls,
                     const show::RankedClass& ranked) {
  std::map<std::string, std::string> letters;
  for (const show::Assignment* judge : show::class_judge_positions(state, cls.id)) {
    letters[judge->id] = judge->letter.value_or("");
  }
  const bool driving = show::class_is_driving(state, cls);
  std::uint32_t position = 0;
  for (const show::RankedRow& row : ranked.rows) {
    // Raised before the lookups below, so it is the row's place in the ranking: if the second row
    // has no entry, the lines carry positions 1 and 3.
    ++position;
    const auto entry_id = show::entry_id_of_text(row.id);
    if (!entry_id) continue;
    const auto entry = state.entries.find(*entry_id);
    if (entry == state.entries.end()) continue;
    json line = {{"position", position}, {"rang", uploads::rank_or_99(row)}};
    put_rider(line, state, entry->second, driving ? std::optional(cls.phase->kind) : std::nullopt);
    json details = json::object();
    for (const auto& [judge, total] : row.judges) {
      const auto letter = letters.find(judge);
      // Totals are filed under the judge's letter, such as "C"; a judge who has no position in
      // this class is filed under the judge id instead.
      details[letter == letters.end() ? judge : letter->second] = fed_decimal_value(total);
    }
    line["resultat_details"] = std::move(details);
    line["resultat_layout"] = result_layout(cls.phase->kind, row);
    lines.push_back(std::move(line));
  }
}

}  // namespace

// The class must be a phase, its parent class must exist, and the parent must belong to a
// published class. Each found iterator is used right after its check, so this relies on base::fail
// not returning.
json fed_build_intermediate_results(const show::ShowState& state, const std::string& class_id,
                                    const FedCallContext& context) {
  const auto found = state.classes.find(class_id);
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::Class& phase = found->second;
  if (!phase.phase) base::fail("not a phase");
  const auto parent_found = state.classes.find(phase.phase->of);
  if (parent_found == state.classes.end()) base::fail("the phase's class is gone");
  const show::Class& parent = parent_found->second;
  const auto published = state.published_classes.find(parent.published);
  if (published == state.published_classes.end()) base::fail("no published class");

  const show::RankedClass ranked = show::rank_class_results(state, class_id);
  const show::PhaseKind kind = phase.phase->kind;
  // A single team row makes the whole ranking a team ranking. Outside cones such a ranking matches
  // neither branch below, so the lines stay empty and the build fails.
  const bool teams = std::ranges::any_of(ranked.rows, &show::RankedRow::team);
  json lines = json::array();
  if (teams && kind == show::PhaseKind::Cones) {
    add_team_lines(lines, state, phase, ranked);
  } else if (!teams) {
    add_rider_lines(lines, state, phase, ranked);
  }
  // A body without lines would be recorded as sent while the federation
  // received no result at all.
  if (lines.empty()) {
    base::fail("class {} ({}): no results to send", phase.number,
               show::phase_kind_display_name(kind));
  }

  const std::string_view code = show::phase_discipline_code(kind);
  // Stays empty when the phase has no programme or its definition is not in the state; the start
  // list words the second case as "Kein Programm" instead.
  std::string programme;
  if (phase.programme) {
    const auto definition = state.programmes.find(*phase.programme);
    if (definition != state.programmes.end()) {
      programme = show::programme_title(definition->second, "de");
    }
  }
  // The code is lowered only for the "code" key. The label lookup needs the upper-case form, since
  // its keys are compared exactly: "HI" gives the code "hi" and the name "Kegelfahren".
  json head = {{"code", lower_ascii(code)},
               {"datum", fed_date_text(phase.date)},
               {"name", fed_phase_label(FedLanguage::German, code)},
               {"programm_name", programme},
               {"uhrzeit", phase.time_text},
               {"veltra_zwischenpruefung_id", phase.id}};
  // These three keys are present even without a value, as null; the start list leaves its wertung
  // keys out instead.
  head["position"] = phase.position ? json(*phase.position) : json(nullptr);
  head["wertung_id"] = phase.scoring_table ? json(*phase.scoring_table) : json(nullptr);
  head["wertung_text"] = phase.scoring_text ? json(*phase.scoring_text) : json(nullptr);

  json parent_object = {
      {"ausschreibung_pruefung_id", parent.published},
      {"bezeichnung", parent.name},
      {"datum", fed_date_text(parent.date)},
      {"disziplin_id", published->second.discipline_id},
      {"nummer", parent.number},
      {"weitere_felder",
       fed_extra_fields_value(parent.extra_fields.value_or(std::vector<show::ExtraField>{}))}};
  // The category comes from the published class, while the name, date and number are those of the
  // parent class.
  parent_object["kategorie_id"] =
      published->second.category_id ? json(*published->second.category_id) : json(nullptr);

  json body = fed_credentials_object(context);
  body["kopf"] = std::move(head);
  body["pruefung"] = std::move(parent_object);
  body["zeilen"] = std::move(lines);
  return body;
}

}  // namespace corvano::fedapi
