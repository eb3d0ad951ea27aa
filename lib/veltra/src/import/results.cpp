// The results chapter: every record of `resultate` becomes the changes of
// the starter it belongs to (a rank set by hand, the result with its values
// and reason for not finishing, one sheet per judge), or of its team (a rank
// set by hand and, for dressage, the team's reason and judges' marks).
//
// The values of a result are named by the kind of its class. The driving
// phases (marathon, cones, derby, open driving) take theirs from fixed
// places in the record's details; every other class takes the details whose
// names begin with "zeit_" or "strafpunkte_", the field names of the jumping
// scoring tables, unchanged.
//
// A record that cannot be taken over is left out whole and noted, so the rest
// of the file still comes in: a class the import did not make, a starter the
// file does not hold, a value of a plain class that is not a number.

#include <array>
#include <bit>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/veltra/swiss_time.hpp"
#include "import_values.hpp"
#include "result_chapters.hpp"

namespace corvano::veltra {
namespace {

using namespace import;
using nlohmann::json;

constexpr std::string_view kHandRankReason = "set by hand in Veltra";
constexpr int kMarathonObstacles = 12;

bool is_text(const json& value, std::string_view text) {
  return value.is_string() && value.get_ref<const std::string&>() == text;
}

bool starts_with(const std::string& name, std::string_view prefix) {
  return name.compare(0, prefix.size(), prefix) == 0;
}

// A decimal, none for a value that is missing, null or not a number.
std::optional<base::Decimal> lenient_decimal(const json& value) {
  try {
    return value_as_decimal(value);
  } catch (const base::Failure&) {
    return std::nullopt;
  }
}

// Where a value of a driving phase lies: a member of `details`, or of an
// object that `details` (or an object in it) holds; read as a decimal or,
// for the start and finish of a marathon section, as a time of day.
struct PhaseValue {
  std::string name;
  std::vector<std::string> path;
  std::string member;
  bool time_of_day = false;
};

std::vector<PhaseValue> marathon_values() {
  std::vector<PhaseValue> values;
  for (const char* section : {"a", "b"}) {
    const std::string object = std::string("phase_") + section;
    const std::string prefix = std::string(section) + "_";
    values.push_back({prefix + "start", {object}, "startzeit", true});
    values.push_back({prefix + "finish", {object}, "zielzeit", true});
    values.push_back({prefix + "penalties", {object}, "punkte"});
    values.push_back({prefix + "neutralised", {object}, "neutralisation"});
  }
  // The obstacle members count from 0, the value names from 1.
  for (int k = 0; k < kMarathonObstacles; ++k) {
    const std::vector<std::string> path = {"phase_b", "hindernis_" + std::to_string(k)};
    std::string prefix = "h";
    prefix += std::to_string(k + 1);
    prefix += '_';
    values.push_back({prefix + "time", path, "zeit"});
    values.push_back({prefix + "penalties", path, "punkte"});
    values.push_back({prefix + "neutralised", path, "neutralisation"});
  }
  return values;
}

std::vector<PhaseValue> cones_values() {
  std::vector<PhaseValue> values;
  for (const char* round : {"1", "2"}) {
    const std::vector<std::string> path = {std::string("umgang") + round};
    values.push_back({std::string("zeit_") + round, path, "zeit"});
    values.push_back({std::string("hindernis_") + round, path, "hindernis_fehler"});
    values.push_back({std::string("andere_") + round, path, "andere_fehler"});
  }
  return values;
}

const std::vector<PhaseValue>& phase_values(show::PhaseKind kind) {
  static const std::vector<PhaseValue> marathon = marathon_values();
  static const std::vector<PhaseValue> cones = cones_values();
  static const std::vector<PhaseValue> derby = {{"zeit", {}, "gefahrene_zeit"},
                                                {"abwuerfe", {}, "strafsekunden_abwuerfe"},
                                                {"uebrige", {}, "strafsekunden_uebrige"}};
  static const std::vector<PhaseValue> open = {{"sekunden", {}, "sekunden"},
                                               {"punkte", {}, "punkte"}};
  static const std::vector<PhaseValue> none;
  switch (kind) {
    case show::PhaseKind::Marathon:
      return marathon;
    case show::PhaseKind::Cones:
      return cones;
    case show::PhaseKind::Derby:
      return derby;
    case show::PhaseKind::Open:
      return open;
    default:
      return none;
  }
}

std::map<std::string, base::Decimal> read_phase_values(const json& details, show::PhaseKind kind) {
  std::map<std::string, base::Decimal> values;
  for (const PhaseValue& place : phase_values(kind)) {
    const json* object = &details;
    for (const std::string& step : place.path) object = &member(*object, step);
    const json& value = member(*object, place.member);
    std::optional<base::Decimal> read;
    if (place.time_of_day) {
      if (value.is_string()) read = swiss_local_seconds(value.get_ref<const std::string&>());
    } else {
      read = lenient_decimal(value);
    }
    if (read) values.emplace(place.name, *read);
  }
  return values;
}

// The values of a plain class. Throws the reason a value is not a number.
std::map<std::string, base::Decimal> read_plain_values(const json& details) {
  std::map<std::string, base::Decimal> values;
  if (!details.is_object()) return values;
  for (const auto& [name, value] : details.items()) {
    const bool time = starts_with(name, "zeit_");
    if (!time && !starts_with(name, "strafpunkte_")) continue;
    if (time && value.is_string() &&
        value.get_ref<const std::string&>().find(':') != std::string::npos) {
      if (const auto seconds = read_time_text(value)) values.emplace(name, *seconds);
      continue;
    }
    try {
      if (const auto read = value_as_decimal(value)) values.emplace(name, *read);
    } catch (const base::Failure& failure) {
      throw base::Failure(base::fill("{}: {}", name, failure.message()));
    }
  }
  return values;
}

// The reason for not finishing: the whole part of `aufgabe` above 0, 0 for
// a whole number that does not fit in 32 bits.
std::optional<std::uint32_t> read_out(const json& details) {
  const auto value = lenient_decimal(member(details, "aufgabe"));
  if (!value || value->is_negative() || value->is_zero()) return std::nullopt;
  const auto whole = base::truncate_places(*value, 0).to_i64();
  if (!whole || *whole > static_cast<std::int64_t>(UINT32_MAX)) return std::uint32_t{0};
  return static_cast<std::uint32_t>(*whole);
}

// The penalties of the judge's sheet: each checked element of the arrays of
// the record's `strafpunkte` for the judge gives points, else percent, else
// the exclusion.
void read_sheet_penalties(const json& record, const std::string& judge, show::JudgeSheet& sheet) {
  const json& penalties = member(member(record, "strafpunkte"), judge);
  if (!penalties.is_object()) return;
  for (const auto& [name, list] : penalties.items()) {
    if (!list.is_array()) continue;
    for (const json& element : list) {
      if (!yes_of(element, "checked")) continue;
      const auto points = lenient_decimal(member(element, "strafpunkte"));
      if (points && !points->is_zero()) {
        sheet.penalty_points.push_back(*points);
        continue;
      }
      const auto percent = lenient_decimal(member(element, "strafprozente"));
      if (percent && !percent->is_zero()) {
        sheet.penalty_percent.push_back(*percent);
        continue;
      }
      sheet.excluded = true;
    }
  }
}

// Reads the records of `resultate` and pushes their changes.
class ResultChapter {
 public:
  ResultChapter(const json& tables, ImportContext& context)
      : kinds_(veltra_phase_kinds(store(tables, "zwischenpruefungen"))), context_(context) {
    for (const json& record : store(tables, "offizielle_zuweisungen"))
      judges_.insert(value_as_text(member(record, "id")));
  }

  void take(const json& record) {
    if (is_text(member(record, "typ"), "gesamt") || yes_of(record, "gestrichen")) return;
    const std::string id = value_as_text(member(record, "id"));
    std::string class_id = value_as_text(member(record, "zwischenpruefung_id"));
    if (class_id.empty()) class_id = value_as_text(member(record, "pruefung_id"));
    if (!context_.classes.contains(class_id)) {
      note("result {}: class {} is not in the show", id, class_id);
      return;
    }
    std::optional<std::uint32_t> hand_rank;
    if (const auto rank = id_of(record, "customRang"); rank && *rank != 0)
      hand_rank = static_cast<std::uint32_t>(*rank);

    const std::string starter = value_as_text(member(record, "starter_id"));
    if (const auto found = context_.starters.find(starter); found != context_.starters.end()) {
      take_entry(record, id, class_id, found->second.entry, hand_rank);
      return;
    }
    const std::string team = value_as_text(member(record, "equipe_id"));
    if (team.empty()) {
      note("result {}: starter {} is not in the file", id, starter);
      return;
    }
    take_team(record, id, class_id, team, hand_rank);
  }

 private:
  template <typename... Args>
  void note(std::string_view text, Args&&... args) {
    context_.notes.push_back(base::fill(text, std::forward<Args>(args)...));
  }

  void take_entry(const json& record, const std::string& id, const std::string& class_id,
                  std::uint64_t entry, std::optional<std::uint32_t> hand_rank) {
    if (entry == 0) {
      note("result {}: its starter names no entry", id);
      return;
    }
    const json& details = member(record, "details");
    show::ResultEntered result{class_id, entry, {}, read_out(details)};
    if (const auto kind = kinds_.find(class_id);
        !is_plain_result_class(kinds_, class_id) && kind != kinds_.end()) {
      result.values = read_phase_values(details, kind->second);
    } else {
      try {
        result.values = read_plain_values(details);
      } catch (const base::Failure& failure) {
        note("result {}: {}", id, failure.message());
        return;
      }
    }
    if (hand_rank)
      push(show::RankSet{class_id, show::Competitor{show::Competitor::Entry{entry}}, *hand_rank,
                         std::string(kHandRankReason)});
    push(std::move(result));
    for_each_sheet(record, [&](const std::string& judge, show::JudgeSheet sheet) {
      push(show::JudgeSheetEntered{class_id, entry, judge, std::move(sheet)});
    });
  }

  void take_team(const json& record, const std::string& id, const std::string& class_id,
                 const std::string& team, std::optional<std::uint32_t> hand_rank) {
    if (hand_rank)
      push(show::RankSet{class_id, show::Competitor{show::Competitor::Team{team}}, *hand_rank,
                         std::string(kHandRankReason)});
    const json& details = member(record, "details");
    if (!is_text(member(record, "typ"), "dressur")) {
      if (details.is_object() && !details.empty())
        note("result {}: the result of team {} is not taken over (only dressage team results are)",
             id, team);
      return;
    }
    if (const auto out = read_out(details)) push(show::TeamResultEntered{class_id, team, {}, out});
    for_each_sheet(record, [&](const std::string& judge, show::JudgeSheet sheet) {
      if (sheet.total)
        note("result {}: the total {} of judge {} for team {} is not taken over", id,
             sheet.total->to_string(), judge, team);
      show::TeamSheetEdited edit{class_id, team, judge, {}, std::nullopt};
      for (auto& [mark, value] : sheet.marks) edit.marks.emplace(mark, value);
      edit.penalties = show::SheetPenalties{std::move(sheet.penalty_points),
                                            std::move(sheet.penalty_percent), sheet.excluded};
      push(std::move(edit));
    });
  }

  // The sheets of the judges named among the details, in the byte order of
  // their assignment ids.
  void for_each_sheet(const json& record,
                      const std::function<void(const std::string&, show::JudgeSheet)>& each) {
    const json& details = member(record, "details");
    if (!details.is_object()) return;
    for (const auto& [name, value] : details.items()) {
      if (!judges_.contains(name)) continue;
      if (auto sheet = veltra_judge_sheet(record, name, value, decimals_))
        each(name, std::move(*sheet));
    }
  }

  void push(show::Change change) { push_imported_change(context_, std::move(change)); }

  PhaseKinds kinds_;
  std::set<std::string> judges_;
  MarkDecimals decimals_;
  ImportContext& context_;
};

}  // namespace

PhaseKinds veltra_phase_kinds(const json& phases) {
  PhaseKinds kinds;
  if (!phases.is_array()) return kinds;
  for (const json& record : phases)
    if (const auto kind = show::phase_kind_from_code(value_as_json_text(member(record, "code"))))
      kinds.insert_or_assign(value_as_text(member(record, "id")), *kind);
  return kinds;
}

bool is_plain_result_class(const PhaseKinds& kinds, const std::string& class_id) {
  const auto found = kinds.find(class_id);
  if (found == kinds.end()) return true;
  switch (found->second) {
    case show::PhaseKind::Marathon:
    case show::PhaseKind::Cones:
    case show::PhaseKind::Derby:
    case show::PhaseKind::Open:
      return false;
    default:
      return true;
  }
}

std::optional<base::Decimal> MarkDecimals::operator()(const json& value) {
  if (!value.is_number_float()) return lenient_decimal(value);
  const auto [found, added] =
      doubles_.try_emplace(std::bit_cast<std::uint64_t>(value.get<double>()));
  if (added) found->second = lenient_decimal(value);
  return found->second;
}

std::optional<show::JudgeSheet> veltra_judge_sheet(const json& record, const std::string& judge,
                                                   const json& value, MarkDecimals& decimals) {
  show::JudgeSheet sheet;
  if (value.is_number() || value.is_string()) {
    const auto total = decimals(value);
    if (!total) return std::nullopt;
    sheet.total = *total;
  } else if (value.is_object()) {
    for (const auto& [name, mark] : value.items())
      if (const auto read = decimals(mark))
        sheet.marks.emplace_hint(sheet.marks.end(), name, *read);
  } else {
    return std::nullopt;
  }
  read_sheet_penalties(record, judge, sheet);
  return sheet;
}

std::optional<base::Decimal> swiss_local_seconds(std::string_view text) {
  // The seconds begin after the date, the letter T, the hours, the minutes
  // and their colons: 2024-05-01T08:30:
  constexpr std::size_t kSecondsAt = 17;
  if (!parse_utc_date_time(text) || text.size() < kSecondsAt) return std::nullopt;
  std::string_view seconds_text = text.substr(kSecondsAt);
  while (!seconds_text.empty() && seconds_text.back() == 'Z') seconds_text.remove_suffix(1);
  if (seconds_text.empty()) return std::nullopt;
  std::optional<base::Decimal> seconds = base::parse_decimal_plain(seconds_text);
  if (!seconds) seconds = base::parse_decimal_scientific(seconds_text);
  const auto minutes = swiss_local_time(text);
  if (!seconds || !minutes) return std::nullopt;
  return base::trim_trailing_zeros(base::Decimal(std::int64_t{*minutes}) * base::Decimal(60) +
                                   *seconds);
}

void import_veltra_results(const json& tables, ImportContext& context, json* taken) {
  ResultChapter chapter(tables, context);
  const json& records = store(tables, "resultate");
  for (std::size_t at = 0; at < records.size(); ++at) {
    chapter.take(records[at]);
    if (taken != nullptr) (*taken)[at] = nullptr;
  }
}

}  // namespace corvano::veltra
