// The class results upload: one class object with the class's facts, its
// officials and one result row per ranked line, with the officials of the
// event as a whole. Rows of a class made of phases carry each phase's value;
// dressage rows carry their judges; jumping team rows their team values.

#include <algorithm>
#include <set>

#include "corvano/base/failure.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "corvano/scoring/jumping_team.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/ranking.hpp"
#include "uploads/dressage_judges.hpp"
#include "uploads/upload_parts.hpp"

namespace corvano::fedapi {

namespace {

using base::Decimal;
using nlohmann::json;

// The values of one jumping team and why it is out.
struct TeamValues {
  std::map<std::string, Decimal> values;
  std::optional<std::uint32_t> out;
};

// One phase's result for a rider of a class made of phases.
struct PhaseItem {
  std::optional<Decimal> value;
  scoring::OptionalPlace rank;
  std::optional<std::uint32_t> out;
  show::PhaseKind kind = show::PhaseKind::Dressage;
};

struct Kind {
  ResultsKind kind = ResultsKind::Other;
  std::map<std::string, TeamValues> team_values;
};

// The kind of the class's rows; for jumping teams, each team's values.
Kind results_kind(const show::ShowState& state, const std::string& class_id) {
  show::RankingInput input;
  try {
    input = show::class_result_rows(state, class_id);
  } catch (const base::Failure&) {
    return {};
  }
  if (std::holds_alternative<show::RankingInput::Dressage>(input.value)) {
    return {ResultsKind::DressageRiders, {}};
  }
  if (std::holds_alternative<show::RankingInput::DressageTeams>(input.value)) {
    return {ResultsKind::DressageTeams, {}};
  }
  const auto* jumping = std::get_if<show::RankingInput::JumpingTeams>(&input.value);
  if (jumping == nullptr) return {};
  Kind kind{ResultsKind::JumpingTeams, {}};
  for (const scoring::JumpingTeam& team : jumping->teams) {
    const scoring::JumpingEntry entry =
        scoring::jumping_team_entry(jumping->table, team, jumping->team_count_all);
    kind.team_values.insert_or_assign(
        team.id,
        TeamValues{scoring::jumping_team_values(jumping->table, team, jumping->team_count_all),
                   entry.has_reason() ? std::optional(entry.reason_order) : std::nullopt});
  }
  return kind;
}

// Each line's phase items, in phase order. A line of the class that a final
// phase holds no value of is out there as not started
// (`show::phase_out_reason`), as the class's ranking counts it.
std::map<std::string, std::vector<PhaseItem>> phase_items(
    const show::ShowState& state, const show::Class& cls,
    const std::vector<show::RankedRow>& class_lines) {
  std::map<std::string, std::vector<PhaseItem>> items;
  for (const std::string& phase_id : cls.phases) {
    const auto phase = state.classes.find(phase_id);
    if (phase == state.classes.end() || !phase->second.phase) continue;
    const show::PhaseKind kind = phase->second.phase->kind;
    std::set<std::string> listed;
    const auto not_started = [&] {
      for (const show::RankedRow& line : class_lines) {
        if (line.team || listed.contains(line.id)) continue;
        const auto entry = show::entry_id_of_text(line.id);
        if (!entry) continue;
        if (const auto out = show::phase_out_reason(state, phase->second, *entry, false)) {
          items[line.id].push_back({std::nullopt, std::nullopt, out->code, kind});
        }
      }
    };
    show::RankedClass ranked;
    try {
      ranked = show::rank_class_results(state, phase_id);
    } catch (const base::Failure&) {
      not_started();
      continue;
    }
    for (const show::RankedRow& line : ranked.rows) {
      if (line.team) continue;
      std::optional<Decimal> value;
      if (kind == show::PhaseKind::Dressage && line.percentage) {
        value = base::round_half_away(Decimal(100) - *line.percentage, 2);
      } else {
        value = line.faults;
      }
      if (value) *value += show::jury_penalty_of(state, phase_id, line.id);
      std::optional<std::uint32_t> out;
      if (const auto entry = show::entry_id_of_text(line.id)) {
        out = show::entry_is_done_in_class(state, phase_id, *entry);
      }
      items[line.id].push_back({value, line.rank, out, kind});
      listed.insert(line.id);
    }
    not_started();
  }
  return items;
}

std::string_view phase_points_key(show::PhaseKind kind) {
  if (kind == show::PhaseKind::Dressage) return "punkte_dressur";
  if (kind == show::PhaseKind::Jumping) return "strafpunkte_springen_hindernis";
  return "strafpunkte_cross_hindernis";
}

void put_phase_keys(json& row, const std::vector<PhaseItem>& items, const show::RankedRow& line,
                    bool driving, bool rank_points) {
  const Decimal total = line.faults.value_or(Decimal());
  if (!driving) {
    row["punkte_total"] = fed_decimal_value(total);
    for (const PhaseItem& item : items) {
      row[std::string(phase_points_key(item.kind))] =
          fed_decimal_value(item.value.value_or(Decimal()));
    }
    return;
  }
  for (const PhaseItem& item : items) {
    const std::string word(phase_word(item.kind));
    if (rank_points) {
      row["rang_" + word] = item.rank ? json(*item.rank) : json(nullptr);
    } else {
      row["strafpunkte_" + word] = fed_decimal_value(item.value.value_or(Decimal()));
    }
    if (item.out) row["aufgabegrund_" + word + "_id"] = *item.out;
  }
  row[rank_points ? "rangpunkte_total" : "strafpunkte_total"] = fed_decimal_value(total);
}

// Everything a row is made from, fixed for the class.
struct ClassFacts {
  const show::ShowState& state;
  const show::Class& cls;
  const show::PublishedClass& published;
  const Kind& kind;
  const std::map<std::string, std::vector<PhaseItem>>& items;
  const DressageRows* dressage;
};

struct Counts {
  std::uint64_t started = 0;
  show::PlacedCount placed;
  std::uint64_t finished = 0;
  void count(const show::RankedRow& line, bool out) {
    ++started;
    placed.add(line);
    if (!out) ++finished;
  }
};

json team_row(const ClassFacts& facts, const show::RankedRow& line, json row) {
  const auto values = facts.kind.team_values.find(line.id);
  const TeamValues* team = values == facts.kind.team_values.end() ? nullptr : &values->second;
  if (team != nullptr && team->out) row["aufgabegrund_id"] = *team->out;
  row["reiter_id"] = nullptr;
  row["pferd_id"] = nullptr;
  row["team_resultat"] = true;
  row["reiter_name"] = uploads::team_name(facts.state, line.id);
  row["team_id"] = fed_id_value(line.id);
  if (team != nullptr) {
    for (const auto& [field, value] : team->values) {
      row[uploads::points_key(field)] = fed_decimal_value(value);
    }
  }
  if (facts.kind.kind == ResultsKind::DressageTeams) {
    fed_dressage_team_keys(row, *facts.dressage, line);
  }
  return row;
}

// A rider row and the reason it is out, if any.
std::pair<json, std::optional<std::uint32_t>> rider_row(const ClassFacts& facts,
                                                        const show::RankedRow& line, json row) {
  const show::ShowState& state = facts.state;
  const auto entry_id = show::entry_id_of_text(line.id);
  if (!entry_id) base::fail("entry id {}", line.id);
  const auto found = state.entries.find(*entry_id);
  if (found == state.entries.end()) base::fail("unknown entry {}", *entry_id);
  const show::Entry& entry = found->second;

  const auto items = facts.items.find(line.id);
  const auto result = state.results.find(show::ResultKey{facts.cls.id, entry.id});
  std::optional<std::uint32_t> reason;
  if (items != facts.items.end()) {
    const auto out = std::ranges::find_if(
        items->second, [](const PhaseItem& item) { return item.out.has_value(); });
    if (out != items->second.end()) reason = out->out;
  } else if (result != state.results.end()) {
    reason = result->second.out;
  }
  switch (facts.kind.kind) {
    case ResultsKind::DressageTeams:
      row.erase("rang");
      row.erase("klassiert");
      break;
    case ResultsKind::DressageRiders:
      if (reason) row["aufgabegrund_id"] = *reason;
      break;
    case ResultsKind::JumpingTeams:
    case ResultsKind::Other:
      row["aufgabegrund_id"] = reason.value_or(0);
      break;
  }

  const uploads::RiderNames names = uploads::entry_rider_names(state, entry);
  const bool driving = facts.published.discipline == "CA";
  row["reiter_id"] = entry.rider;
  row["reiter_name"] = uploads::rider_name_text(names);
  row["reiter_ort"] = names.town;
  uploads::put_first_horse(row, entry);
  row["stufe"] = uploads::stage_value(entry);
  if (items != facts.items.end()) {
    put_phase_keys(row, items->second, line, driving,
                   driving && show::class_phase_kinds(state, facts.cls));
  }
  row["pferde"] = fed_horses_in_use(entry.horses_on_entry, driving);
  if (facts.published.team_size) {
    row["team_mitglied"] = true;
    row["team_id"] = entry.team ? fed_id_value(*entry.team) : json(nullptr);
  }
  if (facts.dressage != nullptr) {
    fed_dressage_row_keys(row, *facts.dressage, line, entry);
  } else if (result != state.results.end()) {
    for (const auto& [field, value] : result->second.values) {
      row[uploads::points_key(field)] = value.to_string();
    }
  }
  return {std::move(row), reason};
}

}  // namespace

json fed_horses_in_use(const std::vector<json>& horses, bool driving) {
  json kept = json::array();
  for (const json& horse : horses) {
    if (driving) {
      const json& uses =
          horse.is_object() && horse.contains("einsaetze") ? horse.at("einsaetze") : json();
      if (!uses.is_array() || uses.empty()) continue;
    }
    kept.push_back(horse);
  }
  return kept;
}

const show::CategoryDef* category_for_programme(const show::ShowState& state,
                                                std::uint32_t programme) {
  for (const auto& [key, category] : state.categories) {
    if (category.programme == programme) return &category;
  }
  return nullptr;
}

json fed_build_results(const show::ShowState& state, const std::string& class_id,
                       const FedCallContext& context) {
  const auto found = state.classes.find(class_id);
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::Class& cls = found->second;
  const auto published = state.published_classes.find(cls.published);
  if (published == state.published_classes.end()) base::fail("no published class");
  const show::RankedClass ranked = show::rank_class_results(state, class_id);
  // A body without rows would be recorded as sent while the federation
  // received no result at all.
  if (ranked.rows.empty()) base::fail("class {}: no results to send", cls.number);

  const Kind kind = results_kind(state, class_id);
  json officials = fed_class_officials(state, class_id);
  std::optional<DressageRows> dressage;
  if (kind.kind == ResultsKind::DressageRiders || kind.kind == ResultsKind::DressageTeams) {
    dressage.emplace(fed_dressage_rows(state, cls, kind.kind, ranked.rows));
  }
  const auto items = phase_items(state, cls, ranked.rows);
  const ClassFacts facts{state, cls,   published->second,
                         kind,  items, dressage ? &*dressage : nullptr};
  const bool team_kind =
      kind.kind == ResultsKind::DressageTeams || kind.kind == ResultsKind::JumpingTeams;

  json rows = json::array();
  Counts counts;
  for (const show::RankedRow& line : ranked.rows) {
    json row = {{"pruefungs_nummer", cls.number},
                {"rang", uploads::rank_or_99(line)},
                {"klassiert", line.placed}};
    if (line.team) {
      row = team_row(facts, line, std::move(row));
      if (team_kind) counts.count(line, row.contains("aufgabegrund_id"));
    } else {
      auto [rider, reason] = rider_row(facts, line, std::move(row));
      row = std::move(rider);
      if (!team_kind) counts.count(line, reason.has_value());
    }
    rows.push_back(std::move(row));
  }

  const std::string& entered_class = cls.phases.empty() ? cls.id : cls.phases.front();
  json class_object = {{"anzahl_gemeldete_reiter", uploads::counted_starts(state, entered_class)},
                       {"anzahl_gestartete_reiter", counts.started},
                       {"anzahl_klassierte_reiter", counts.placed.count()},
                       {"anzahl_vollendete_reiter", counts.finished},
                       {"ausschreibung_pruefung_id", cls.published},
                       {"bezeichnung", cls.name},
                       {"datum", fed_date_text(cls.date)},
                       {"disziplin_id", published->second.discipline_id},
                       {"nummer", cls.number},
                       {"offizielle", std::move(officials)},
                       {"resultate", std::move(rows)}};
  const show::CategoryDef* category =
      cls.programme ? category_for_programme(state, *cls.programme) : nullptr;
  if (category != nullptr) {
    class_object["kategorie_id"] = category->id;
  } else {
    class_object["kategorie_id"] =
        published->second.category_id ? json(*published->second.category_id) : json(nullptr);
  }
  if (cls.extra_fields) class_object["weitere_felder"] = fed_extra_fields_value(*cls.extra_fields);
  if (cls.scoring_table) class_object["wertung_id"] = *cls.scoring_table;

  json body = fed_credentials_object(context);
  body["pruefungen"] = json::array({std::move(class_object)});
  body["veranstaltungsbeteiligungen"] = fed_event_participations(state);
  body["delete_veranstaltungsbeteiligungen"] = json::array();
  return body;
}

}  // namespace corvano::fedapi
