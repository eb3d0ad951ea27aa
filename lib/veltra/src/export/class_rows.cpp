// The class rows, the phase rows made from them, and the start rows.

#include "corvano/show/class_rows.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <variant>

#include "common.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/driving_counts.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {

namespace {

using nlohmann::json;

// Whole seconds of a decimal rounded half to even; negative values count as 0.
std::uint64_t whole_seconds_half_even(const base::Decimal& value) {
  const double seconds = std::nearbyint(value.to_double());
  return seconds <= 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

// "MM:SS" of the ideal time, minutes with at least two digits.
std::string ideal_time_text(const base::Decimal& value) {
  const std::uint64_t seconds = whole_seconds_half_even(value);
  return two_digits(seconds / 60) + ":" + two_digits(seconds % 60);
}

// "MM:SS:HH" of a time in seconds, hundredths rounded half to even.
std::string hundredths_text(const base::Decimal& value) {
  const double scaled = std::nearbyint((value * base::Decimal(100)).to_double());
  const std::uint64_t hundredths = scaled <= 0 ? 0 : static_cast<std::uint64_t>(scaled);
  return two_digits(hundredths / 6000) + ":" + two_digits((hundredths / 100) % 60) + ":" +
         two_digits(hundredths % 100);
}

// "H:M:S" of whole seconds cut toward zero, no leading zeros; a negative
// time counts as 0.
std::string seconds_text(const base::Decimal& value) {
  const auto whole = base::truncate_places(value, 0).to_i64().value_or(0);
  const std::uint64_t seconds = whole < 0 ? 0 : static_cast<std::uint64_t>(whole);
  return std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" +
         std::to_string(seconds % 60);
}

// The number, or the floating-point 1.0 when the setting is not set.
json factor_value(const std::optional<base::Decimal>& value) {
  return value ? decimal_to_value(*value) : json(1.0);
}

void marathon_keys(const show::DrivingSettings& driving, json& row) {
  // A section's maximum time: its own, else 1.2 (A) or 2 (B) times the
  // allowed time.
  const auto maximum = [](const std::optional<base::Decimal>& own,
                          const std::optional<base::Decimal>& allowed, base::Decimal factor) {
    if (own) return own;
    if (allowed) return std::optional(*allowed * factor);
    return std::optional<base::Decimal>();
  };
  const auto section = [](const std::optional<base::Decimal>& allowed,
                          const std::optional<base::Decimal>& minimum,
                          const std::optional<base::Decimal>& most) {
    json object = json::object();
    if (allowed) object["erlaubte_zeit"] = seconds_text(*allowed);
    if (minimum) object["min_zeit"] = seconds_text(*minimum);
    if (most) object["max_zeit"] = seconds_text(*most);
    return object;
  };
  row["phase_a"] = section(
      driving.a_allowed, driving.a_minimum,
      maximum(driving.a_maximum, driving.a_allowed, base::Decimal::from_parts(false, 12, 1)));
  json b = section(driving.b_allowed, driving.b_minimum,
                   maximum(driving.b_maximum, driving.b_allowed, base::Decimal(2)));
  b["faktor"] = factor_value(driving.factor);
  b["anzahl_hindernisse"] = std::to_string(show::set_marathon_obstacles(driving));
  if (driving.transfer)
    b["ueberfuehrungszeit"] = base::trim_trailing_zeros(*driving.transfer).to_string();
  row["phase_b"] = std::move(b);
}

void cones_keys(const show::DrivingSettings& driving, json& row) {
  const std::uint32_t rounds = show::set_cones_rounds(driving);
  switch (driving.cones.value_or(show::ConesKind::a)) {
    case show::ConesKind::a:
      row["wertung_id"] = rounds == 1 ? 1 : 2;
      break;
    case show::ConesKind::b:
      row["wertung_id"] = rounds == 1 ? 5 : 6;
      break;
    case show::ConesKind::junior_cup:
      row["wertung_id"] = 7;
      break;
  }
  for (const std::string round : {"1", "2"}) {
    const std::string prefix = round + ":";
    json object = json::object();
    for (const auto& [key, allowed] : driving.allowed) {
      if (!key.starts_with(prefix)) continue;
      const std::string rest = key.substr(prefix.size());
      object["erlaubte_zeit_" + rest] = decimal_to_value(allowed);
      const auto most = driving.maximum.find(key);
      object["max_zeit_" + rest] = decimal_to_value(
          most == driving.maximum.end() ? allowed * base::Decimal(2) : most->second);
    }
    for (const auto& [key, most] : driving.maximum)
      if (key.starts_with(prefix))
        object["max_zeit_" + key.substr(prefix.size())] = decimal_to_value(most);
    if (!object.empty()) row["umgang" + round] = std::move(object);
  }
  row["mitInternationalerWertung"] = driving.international;
  if (!driving.bonus.empty()) {
    json bonus = json::object();
    for (const auto& [key, value] : driving.bonus) bonus[key] = decimal_to_value(value);
    row["bonus"] = std::move(bonus);
  }
}

int open_scoring_id(std::optional<show::OpenKind> kind) {
  switch (kind.value_or(show::OpenKind::time)) {
    case show::OpenKind::time:
      return 1;
    case show::OpenKind::points:
      return 2;
    case show::OpenKind::penalty_points:
      return 3;
    case show::OpenKind::points_then_time:
      return 4;
  }
  return 1;
}

// The time limits and scoring settings of a driving phase.
void driving_keys(show::PhaseKind kind, const show::DrivingSettings& driving, json& row) {
  switch (kind) {
    case show::PhaseKind::Marathon:
      marathon_keys(driving, row);
      break;
    case show::PhaseKind::Cones:
      cones_keys(driving, row);
      break;
    case show::PhaseKind::Derby:
      row["zeitfaktor"] = factor_value(driving.time_factor);
      break;
    case show::PhaseKind::Open:
      row["wertung_id"] = open_scoring_id(driving.open);
      break;
    case show::PhaseKind::Multitest:
      row["multitest_typ"] = driving.multitest.value_or("B4");
      break;
    default:
      break;
  }
}

bool has_text(const std::vector<std::string>& texts, std::string_view text) {
  for (const std::string& t : texts)
    if (t == text) return true;
  return false;
}

// A phase's row: the class row without the keys of a whole class, with its
// link to the class it belongs to, its code, place and number.
json phase_row(const show::ShowState& state, const show::Class& cls, json row) {
  const show::Phase& phase = *cls.phase;
  row.erase("equipen");
  row.erase("zwischenpruefungen");
  row.erase("kombination");
  std::size_t sorter = 0;
  const auto parent = state.classes.find(phase.of);
  row["parent_pruefung_id"] = phase.of;
  if (parent != state.classes.end()) {
    const auto& ids = parent->second.phases;
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == cls.id) {
        sorter = i;
        break;
      }
    row["wertung_nach"] =
        show::class_phase_kinds(state, parent->second) ? "rangpunkte" : "strafpunkte";
  }
  if (show::class_is_driving(state, cls)) row["customBuchstaben"] = "CRSPV";
  const std::string code = phase_code(phase.kind);
  row["code"] = code;
  row["zwischenpruefung"] = true;
  row["sorter"] = sorter;
  row["nummer"] = cls.number + "_" + code;
  row["idealzeit_berechnen"] = cls.options.ideal_time_penalties;
  row["max_zeit_berechnen"] = cls.options.max_time_penalties;
  if (cls.options.driving) {
    // The cones are written with the rule they are scored by: a phase of a
    // full driving event drives table A under the international rule,
    // whatever the show stored; the obstacles and rounds as many as the
    // class counts, so that the file says every one that holds a value.
    show::DrivingSettings scored = show::counted_driving_settings(state, cls);
    if (phase.kind == show::PhaseKind::Cones) {
      scored.cones = show::class_cones_kind(state, cls);
      scored.international = show::class_cones_international(state, cls);
    }
    driving_keys(phase.kind, scored, row);
  }
  if (cls.options.max_time) row["max_zeit"] = hundredths_text(*cls.options.max_time);
  return row;
}

}  // namespace

json class_row(const show::ShowState& state, const show::Class& cls, std::vector<json> team_rows,
               std::uint64_t event_id) {
  json row = json::object();
  row["id"] = cls.id;
  row["ausschreibung_pruefung_id"] = cls.published;
  row["veranstaltung_id"] = event_id;
  row["nummer"] = cls.number;
  row["name"] = cls.name;
  row["datum"] = veltra_day_text(cls.date);
  row["uhrzeit"] = cls.time_text;
  row["wertung_id"] = or_null(cls.scoring_table);
  row["wertung_text"] = or_null(cls.scoring_text);
  row["programm_id"] = or_null(cls.programme);
  if (cls.programme) {
    const auto programme = state.programmes.find(*cls.programme);
    if (programme != state.programmes.end()) row["programmName"] = programme->second.name;
  }
  row["position"] = or_null(cls.position);
  if (cls.logo) row["logo"] = *cls.logo;
  if (cls.extra_fields) {
    json fields = json::array();
    for (const show::ExtraField& field : *cls.extra_fields)
      fields.push_back({{"key", field.key}, {"value", field.value}});
    row["weitere_felder"] = std::move(fields);
  }
  row["sponsor_etiketten"] = cls.sponsor;
  row["startnummern_schon_vergeben"] = cls.start_numbers_assigned;
  row["definitiv"] = cls.status == show::ClassStatus::Final;
  row["customKlassierte"] = cls.options.placed_count.has_value();
  row["manuelle_eingabe"] = cls.options.totals_per_judge;
  row["mannschaft"] = cls.options.team_3_2;
  if (cls.options.ideal_time) row["idealzeit"] = ideal_time_text(*cls.options.ideal_time);

  const bool combination = has_text(cls.options.not_covered, "kombination");
  if (cls.phases.empty()) {
    row["kombination"] = combination;
  } else {
    const auto published = state.published_classes.find(cls.published);
    if (published != state.published_classes.end() && published->second.discipline == "CA") {
      row["kombination"] = combination;
      row["fahren"] = true;
      row["customBuchstaben"] = "CBEHM";
    } else {
      row["kombination"] = true;
    }
    row["wertung_nach"] = show::class_phase_kinds(state, cls) ? "rangpunkte" : "strafpunkte";
  }

  bool start_times = false;
  bool move_up = false;
  std::visit(
      [&](const auto& layout) {
        using Layout = std::decay_t<decltype(layout)>;
        if constexpr (std::is_same_v<Layout, show::StartListLayout::Plain>) {
          row["type"] = "springen";
        } else if constexpr (std::is_same_v<Layout, show::StartListLayout::Blocks>) {
          row["type"] = "block";
          row["proBlock"] = layout.size;
          row["bloecke"] = layout.headings;
          move_up = layout.move_up;
        } else {
          start_times = true;
          row["type"] = "time";
          row["zeit"] = veltra_time_text(layout.first.minutes);
          row["programmDuration"] = layout.minutes;
          json breaks = json::array();
          for (const auto& [start, end] : layout.breaks)
            breaks.push_back({{"end", veltra_time_text(end)}, {"start", veltra_time_text(start)}});
          row["pausen"] = std::move(breaks);
          move_up = layout.move_up;
        }
      },
      cls.start_list.layout.value);
  if (!row.contains("pausen")) row["pausen"] = json::array();
  if (!cls.phases.empty() || cls.phase)
    row["zwischenpruefung_typ"] = start_times ? "mitStartzeit" : "ohneStartzeit";
  row["nachruecken"] = move_up;
  row["platzpflege_nach"] = cls.start_list.line_after ? cls.start_list.line_after->first : 0u;
  row["platzpflege_text"] =
      cls.start_list.line_after ? cls.start_list.line_after->second : std::string();
  // The placed count: the class's setting, carried as such beside
  // `customKlassierte` so that an import makes the same setting again;
  // without one, the competitors the ranking places (those tied at the last
  // place all count, a team class its teams), which the import, seeing no
  // setting, leaves alone.
  try {
    const show::RankedClass ranked = show::rank_class_results(state, cls.id);
    row["anzahlKlassiert"] = cls.options.placed_count
                                 ? std::uint64_t{*cls.options.placed_count}
                                 : show::placed_competitor_count(ranked);
  } catch (const base::Failure&) {
    // A class that cannot be ranked is written without its placed count.
  }
  json teams = json::array();
  for (json& team : team_rows) teams.push_back(std::move(team));
  row["equipen"] = std::move(teams);
  row["zwischenpruefungen"] = json::object();
  // Flags the show does not model travel as true, but never over a key the
  // writer set (an imported file could otherwise replace the row's links).
  for (const std::string& flag : cls.options.not_covered)
    if (!row.contains(flag)) row[flag] = true;
  return cls.phase ? phase_row(state, cls, std::move(row)) : row;
}

json start_row(const show::ShowState& state, const show::Class& cls, const show::Start& start,
               std::uint64_t event_id) {
  json row = json::object();
  row["ausschreibung_pruefung_id"] = cls.published;
  const auto entry = state.entries.find(start.entry);
  if (entry != state.entries.end() && entry->second.team)
    row["equipe_id"] = id_value(*entry->second.team);
  if (start.team_order) row["equipe_reihenfolge"] = *start.team_order;
  row["id"] = std::to_string(event_id) + "_s_" + cls.id + "_" + std::to_string(start.entry);
  row["nennung_id"] = start.entry;
  row["pruefung_id"] = cls.phase ? cls.phase->of : cls.id;
  row["reihenfolge"] = start.order;
  row["startnummer"] = or_null(start.start_number);
  row["veranstaltung_id"] = event_id;
  if (cls.phase) row["zwischenpruefung_id"] = cls.id;
  return row;
}

}  // namespace corvano::veltra
