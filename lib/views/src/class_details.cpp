/*
 * Turns one class of the show state into a single JSON object: its own fields and options, flags
 * derived from its results, phases and published class, and the days and scoring tables to choose
 * from. The helpers each make one value and answer null, false or an empty array where a link
 * leads nowhere, so build_class_details_view writes its members without checking them again. It
 * looks the class up first, gathers the facts that several members share, then fills the object.
 * The state is only read.
 */
#include "corvano/views/class_details.hpp"

#include <algorithm>
#include <set>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/scoring/jumping_table.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/driving_counts.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/views/small_views.hpp"

namespace corvano::views {

using nlohmann::json;
using show::ShowState;

namespace {

// An empty optional becomes an explicit null, so the member stays in the object. The test asks
// whether a value is held, not whether it is zero: a count of 0 is written as 0.
template <typename T>
json optional_value(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

// Gives the time as text, so 75 seconds become "1:15"; without a time the member is null, not an
// empty string.
json optional_time(const std::optional<base::Decimal>& seconds) {
  return seconds ? json(format_class_number(*seconds)) : json(nullptr);
}

// True when the class's table is held by the state, parses as a jumping table and has at least one
// block with idealzeit set. Any other kind of table makes get_if return null and so answers false
// instead of throwing.
bool ideal_table(const ShowState& state, const show::Class& cls) {
  if (!cls.scoring_table) return false;
  const auto table = state.scoring_tables.find(*cls.scoring_table);
  if (table == state.scoring_tables.end()) return false;
  const auto parsed = scoring::parse_field_definition(table->second.id, table->second.code,
                                                      table->second.name, table->second.definition);
  const auto* read = std::get_if<scoring::JumpingTable>(&parsed);
  return read != nullptr && std::ranges::any_of(read->blocks, &scoring::JumpingBlock::idealzeit);
}

// Lists every scoring table of the state, not just the one the class uses, and leaves out the
// definitions.
json scoring_table_rows(const ShowState& state) {
  json rows = json::array();
  for (const auto& [id, table] : state.scoring_tables) {
    rows.push_back({{"id", table.id},
                    {"code", table.code},
                    {"name", table.name},
                    {"name_fr", table.name_fr},
                    {"name_it", table.name_it}});
  }
  return rows;
}

json extra_field_rows(const show::Class& cls) {
  // Started as an array, so that a class without extra fields gives [] and not null.
  json rows = json::array();
  if (!cls.extra_fields) return rows;
  for (const show::ExtraField& field : *cls.extra_fields) {
    rows.push_back({{"key", field.key}, {"value", field.value}});
  }
  return rows;
}

// A member of the published record of the class a phase belongs to; null
// for a class that is no phase and whenever a link is missing.
json parent_published_member(const ShowState& state, const show::Class& cls, const char* member) {
  if (!cls.phase) return nullptr;
  const auto parent = state.classes.find(cls.phase->of);
  if (parent == state.classes.end()) return nullptr;
  const show::PublishedClass* published = show::class_published(state, parent->second);
  if (published == nullptr || !published->record.is_object()) return nullptr;
  const auto found = published->record.find(member);
  // The value is copied whatever its JSON type; a record without the member gives null.
  return found == published->record.end() ? json(nullptr) : *found;
}

}  // namespace

json build_class_details_view(std::string_view class_id, const ShowState& state) {
  const auto found = state.classes.find(std::string(class_id));
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::Class& cls = found->second;
  const show::ClassOptions& options = cls.options;
  const show::PublishedClass* published = show::class_published(state, cls);
  const std::string discipline = show::class_discipline_code(state, cls);

  // planned holds the event's own days, days adds the date of every class. An event from the 3rd
  // to the 4th with a class on the 6th gives two planned days and three days.
  std::vector<std::string> planned;
  if (state.event) planned = show_days(state.event->from, state.event->to);
  std::set<std::string> days(planned.begin(), planned.end());
  for (const auto& [id, other] : state.classes) days.insert(other.date);
  // A class without a date put an empty string into the set. Erasing by value does nothing when
  // there is none.
  days.erase(std::string());

  const bool has_results = show::class_has_results(state, cls.id);
  const bool aside = show::holds_class_key(state.aside_sheets, cls.id);
  // Stays null when the class names a programme the state does not hold; "programme" still shows
  // that name then, while "youth_programme" is false.
  const show::ProgrammeDef* programme = nullptr;
  if (cls.programme) {
    const auto held = state.programmes.find(*cls.programme);
    if (held != state.programmes.end()) programme = &held->second;
  }
  // Asks the published class, not the discipline worked out above for the class itself. A team
  // size of 0 counts like none, and a class without a published class is no team class.
  const auto team_class = [&](const char* code) {
    return published != nullptr && published->discipline == code && published->team_size &&
           *published->team_size != 0;
  };
  const bool full_event = show::class_in_full_driving_event(state, cls);

  json view = json::object();
  view["number"] = cls.number;
  view["date"] = cls.date;
  view["sponsor"] = cls.sponsor;
  view["placed_count"] = optional_value(options.placed_count);
  view["max_starters"] = optional_value(options.max_starters);
  view["extra_fields"] = extra_field_rows(cls);
  // A logo held as anything but a JSON string is shown as null.
  view["logo"] = cls.logo && cls.logo->is_string() ? *cls.logo : json(nullptr);
  view["days"] = days;
  view["planned_days"] = planned;
  view["ideal_table"] = ideal_table(state, cls);
  view["ideal_time"] = optional_time(options.ideal_time);
  view["scoring_table"] = optional_value(cls.scoring_table);
  // The tables are listed only for a class that has one itself; any other class gets an empty
  // array.
  view["scoring_tables"] = cls.scoring_table ? scoring_table_rows(state) : json::array();
  view["has_results"] = has_results;
  view["programme"] = optional_value(cls.programme);
  // A class made of phases rides its programme in its dressage phase, which
  // offers it there.
  view["uses_programme"] =
      cls.phases.empty() && (cls.programme.has_value() || discipline == "CD" ||
                             (cls.phase && cls.phase->kind == show::PhaseKind::Dressage));
  // One of three things locks the programme: results, marks, or a key of this class among the
  // sheets set aside.
  view["programme_locked"] = has_results || show::class_has_marks(state, cls.id) || aside;
  view["dressage"] = discipline == "CD";
  view["totals_per_judge"] = options.totals_per_judge;
  view["team_dressage"] = team_class("CD");
  view["team_3_2"] = options.team_3_2;
  view["team_jumping"] = team_class("CS");
  view["team_count_all"] = options.team_count_all;
  view["youth_programme"] =
      programme != nullptr && show::tdj_programme_codes(*programme).has_value();
  view["youth_final"] = options.youth_final;
  view["phase"] = cls.phase ? json(show::phase_kind_name(cls.phase->kind)) : json(nullptr);
  view["phases"] = !cls.phases.empty();
  view["ideal_time_penalties"] = options.ideal_time_penalties;
  view["max_time"] = optional_time(options.max_time);
  view["max_time_penalties"] = options.max_time_penalties;
  view["rank_points"] = options.rank_points;
  // A driving class of dressage, marathon and cones (with or without a derby
  // in place of the marathon) adds its phases up by the driving rules; the
  // rank-points option does not apply to it.
  const scoring::DrivingCombination combination = show::class_driving_phase_check(state, cls);
  view["rank_points_fixed"] = combination == scoring::DrivingCombination::dressage_marathon_cones ||
                              combination == scoring::DrivingCombination::dressage_derby;
  view["eventing"] = show::class_published_record(state, cls);
  // The obstacles and rounds shown are those that count: a class whose
  // results hold values beyond the count it sets (or the default) counts up
  // to the highest of them (show/driving_counts), and its field says so.
  if (options.driving && cls.phase) {
    // A copy, so that raising a count for display leaves the settings in the state untouched.
    show::DrivingSettings shown = *options.driving;
    const show::DrivingSettings counted = show::counted_driving_settings(state, cls);
    if (cls.phase->kind == show::PhaseKind::Marathon &&
        counted.obstacles != show::set_marathon_obstacles(shown)) {
      // Written only when the counts differ: with 6 set and 8 counted the view shows 8. When they
      // agree the field stays as stored, so a count that comes from the default is not written in
      // as if it had been set.
      shown.obstacles = counted.obstacles;
    }
    if (cls.phase->kind == show::PhaseKind::Cones &&
        counted.rounds != show::set_cones_rounds(shown)) {
      shown.rounds = counted.rounds;
    }
    view["driving"] = base::json::to_value(shown);
  } else {
    // Outside a phase, or without driving settings, the stored value goes out with no count
    // adjusted.
    view["driving"] = base::json::to_value(options.driving);
  }
  view["driving_full_event"] = full_event;
  view["driving_licences"] = parent_published_member(state, cls, "fahren_lizenzen");
  view["driving_turnouts"] = parent_published_member(state, cls, "fahren_gespanne");
  view["published"] = published_class_facts(state, cls.published);
  return view;
}

}  // namespace corvano::views
