// The `details` of a written result: a marathon's sections and obstacles, a
// cones phase's rounds, a derby's and an open phase's keys, and for every
// other class each value as text.

#include "result_details.hpp"

#include <string>

#include "corvano/show/class_rows_queries.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {

namespace {

using nlohmann::json;

// Sets keys of one object from the result's values, each only when the
// value is there.
struct ValueWriter {
  // Both members are references, so a writer must not outlive the class and the result it was
  // built from; result_details keeps one only for the length of its own call.
  const show::Class& cls;
  const std::map<std::string, base::Decimal>& values;

  // The pointer leads into the map itself and is null for a missing name, which is how the setters
  // below tell a missing value from a zero.
  const base::Decimal* find(const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
  }
  void number(json& object, const char* key, const std::string& name) const {
    if (const base::Decimal* value = find(name)) object[key] = decimal_to_value(*value);
  }
  // The value counts seconds of local time on the class's date. With the date 2024-07-01, 36000
  // (10:00 in summer time) becomes 2024-07-01T08:00:00.000Z.
  void time(json& object, const char* key, const std::string& name) const {
    if (const base::Decimal* value = find(name))
      object[key] = swiss_time_to_utc_text(cls.date, *value);
  }
};

// Both sections get their object even when it stays empty, while an obstacle appears only with at
// least one value.
void marathon_details(const ValueWriter& values, json& details) {
  for (const std::string section : {"a", "b"}) {
    json object = json::object();
    values.time(object, "startzeit", section + "_start");
    values.time(object, "zielzeit", section + "_finish");
    values.number(object, "punkte", section + "_penalties");
    values.number(object, "neutralisation", section + "_neutralised");
    if (section == "b") {
      // Obstacles count from 1 in the value names and from 0 in the written keys: h1_time ends up
      // as zeit in hindernis_0 of phase_b.
      for (int n = 1; n <= 12; ++n) {
        const std::string prefix = "h" + std::to_string(n);
        json obstacle = json::object();
        values.number(obstacle, "zeit", prefix + "_time");
        values.number(obstacle, "punkte", prefix + "_penalties");
        values.number(obstacle, "neutralisation", prefix + "_neutralised");
        // Leaving out an empty obstacle does not renumber the rest: without values for h3,
        // hindernis_2 is absent and h4 is still hindernis_3.
        if (!obstacle.empty()) object["hindernis_" + std::to_string(n - 1)] = std::move(obstacle);
      }
    }
    details["phase_" + section] = std::move(object);
  }
}

// The round's number is part of both names, so zeit_2 becomes zeit in umgang2. A round without
// values gets no object.
void cones_details(const ValueWriter& values, json& details) {
  for (const std::string round : {"1", "2"}) {
    json object = json::object();
    values.number(object, "zeit", "zeit_" + round);
    values.number(object, "hindernis_fehler", "hindernis_" + round);
    values.number(object, "andere_fehler", "andere_" + round);
    if (!object.empty()) details["umgang" + round] = std::move(object);
  }
}

}  // namespace

// A phase of a kind not listed here falls to none and is then written like a class without a
// phase.
DrivingPhase driving_phase_of(const show::Class& cls) {
  if (!cls.phase) return DrivingPhase::none;
  switch (cls.phase->kind) {
    case show::PhaseKind::Marathon:
      return DrivingPhase::marathon;
    case show::PhaseKind::Cones:
      return DrivingPhase::cones;
    case show::PhaseKind::Derby:
      return DrivingPhase::derby;
    case show::PhaseKind::Open:
      return DrivingPhase::open;
    case show::PhaseKind::Multitest:
      return DrivingPhase::multitest;
    default:
      return DrivingPhase::none;
  }
}

json result_details(const show::ShowState& state, const show::Class& cls, std::uint64_t entry,
                    const show::ResultRecord* result, DrivingPhase driving, bool cross_country) {
  json details = json::object();
  // Set before the check for a missing result, so an entry that has only a sheet or a hand-set
  // rank still carries its reason.
  details["aufgabe"] = show::entry_is_done_in_class(state, cls.id, entry).value_or(0u);
  if (result == nullptr) return details;
  const ValueWriter values{cls, result->values};
  switch (driving) {
    case DrivingPhase::marathon:
      marathon_details(values, details);
      break;
    case DrivingPhase::cones:
      cones_details(values, details);
      break;
    case DrivingPhase::derby:
      values.number(details, "gefahrene_zeit", "zeit");
      values.number(details, "strafsekunden_abwuerfe", "abwuerfe");
      values.number(details, "strafsekunden_uebrige", "uebrige");
      break;
    case DrivingPhase::open:
      values.number(details, "sekunden", "sekunden");
      values.number(details, "punkte", "punkte");
      break;
    case DrivingPhase::multitest:
      break;
    case DrivingPhase::none:
      // Names are kept as keys. In a cross-country class a name beginning with zeit is written as
      // a duration, so 754.5 becomes 12:34.5; other values keep their plain decimal text.
      for (const auto& [name, value] : result->values)
        details[name] = cross_country && name.starts_with("zeit") ? minutes_seconds_text(value)
                                                                  : value.to_string();
      break;
  }
  return details;
}

}  // namespace corvano::veltra
