// Judges' sheets of an entry or a team: the reading of typed-in marks and
// totals, the checks of marks (movements in halves or tenths, multitest
// items and penalties), the penalties a programme's list names, and the one
// change an edit of a sheet makes.

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/judging_sheets.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/scoring/multitest.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "sheet_rules.hpp"

namespace corvano::edits {

namespace {

using base::Decimal;
using nlohmann::json;
using show::ShowState;

// Decimal input that does not read gives none, like a blank one.
std::optional<Decimal> parse_or_none(std::string_view text) {
  // The parser reports bad text by throwing base::Failure. Catching it here lets each caller name
  // the movement or field in its own message instead of passing on the parser's.
  try {
    return base::parse_decimal_input(text);
  } catch (const base::Failure&) {
    return std::nullopt;
  }
}

bool is_whole(const Decimal& value) {
  return base::truncate_places(value, 0) == value;
}

// 0 to `most` (none: no upper bound) in steps of 1 / `per_unit`.
bool mark_fits(const Decimal& mark, std::int64_t per_unit, std::optional<std::int64_t> most) {
  // A negative zero passes: its sign alone is no reason to refuse it, so both conditions must
  // hold.
  if (mark.is_negative() && !mark.is_zero()) return false;
  if (most && Decimal(*most) < mark) return false;
  // Scaling by the step turns the step test into a test for a whole number. With per_unit 2, 7.5
  // becomes 15 and fits, while 7.3 becomes 14.6 and does not; with per_unit 10, 7.3 becomes 73 and
  // fits.
  return is_whole(mark * Decimal(per_unit));
}

// An item number of a multitest: an optional "+", then digits only.
std::optional<std::size_t> item_number(std::string_view key) {
  // One sign is dropped, so "+3" and "3" name the same item; a lone "+" leaves an empty key and
  // gives none.
  if (!key.empty() && key.front() == '+') key.remove_prefix(1);
  if (key.empty() || !std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::size_t value = 0;
  for (char c : key) {
    value = value * 10 + static_cast<std::size_t>(c - '0');
    // Testing after each digit keeps the product small, since value is at most 1000 before the
    // next multiplication. A very long run of digits therefore ends here and cannot overflow.
    if (value > 1000) return std::nullopt;  // far beyond any item count
  }
  return value;
}

// The pointer leads into state.programmes, so it must not outlive the state. A class without a
// programme and an id that is not held both give nullptr.
const show::ProgrammeDef* find_programme(const ShowState& state,
                                         const std::optional<std::uint32_t>& id) {
  if (!id) return nullptr;
  const auto found = state.programmes.find(*id);
  return found == state.programmes.end() ? nullptr : &found->second;
}

}  // namespace

void require_class_judge(const ShowState& state, const show::Class& cls,
                         const std::string& class_id, const std::string& judge) {
  const std::vector<const show::Assignment*> judges = show::class_judge_positions(state, class_id);
  const bool known = std::ranges::any_of(
      judges, [&](const show::Assignment* assignment) { return assignment->id == judge; });
  if (!known) base::fail("class {} has no judge {}", cls.number, judge);
}

void require_class_team(const ShowState& state, const show::Class& cls, const std::string& class_id,
                        const std::string& team) {
  const bool known =
      std::ranges::any_of(show::collect_team_rows(state, class_id),
                          [&](const show::TeamMembers& row) { return row.team == team; });
  if (!known) base::fail("class {}: no team {}", cls.number, team);
}

// A null or blank text keeps its key with no mark, which differs from a key that is absent: check
// functions skip it, but the edit still carries it. JSON that is not an object gives an empty map.
SheetMarks read_sheet_marks(const json& marks) {
  SheetMarks read;
  if (!marks.is_object()) return read;
  for (const auto& [key, value] : marks.items()) {
    if (value.is_null()) {
      read[key] = std::nullopt;
    } else if (value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      if (base::trim_white_space(text).empty()) {
        read[key] = std::nullopt;
        continue;
      }
      const std::optional<Decimal> mark = parse_or_none(text);
      if (!mark) base::fail("movement {}: {} is not a number", key, text);
      read[key] = mark;
    } else {
      // A JSON number goes through its text, so it meets the same decimal parser as typed input.
      // Booleans, arrays and objects become none and fail on the next line.
      const std::optional<Decimal> mark =
          value.is_number() ? parse_or_none(base::json::json_value_to_text(value)) : std::nullopt;
      if (!mark) base::fail("movement {}: not a number", key);
      read[key] = mark;
    }
  }
  return read;
}

Decimal read_typed_decimal(const json& value, std::string_view message) {
  const std::string text =
      value.is_string() ? value.get<std::string>() : base::json::json_value_to_text(value);
  const std::optional<Decimal> read = parse_or_none(text);
  // The caller's message is thrown as it stands, while base::fail would take its first argument as
  // a format with placeholders.
  if (!read) throw base::Failure(std::string(message));
  return *read;
}

// None, for a value that is not an array, means that penalties are not part of the edit; an empty
// array gives an empty list, which sets a sheet to no penalties. Items that are not whole numbers
// from 0 up are passed over, so [0, -1, "2", 3] gives 0 and 3.
std::optional<PenaltyIndexes> read_penalty_indexes(const json& value) {
  if (!value.is_array()) return std::nullopt;
  PenaltyIndexes indexes;
  for (const json& item : value) {
    if (item.is_number_unsigned()) {
      indexes.push_back(item.get<std::uint64_t>());
    } else if (item.is_number_integer() && item.get<std::int64_t>() >= 0) {
      indexes.push_back(static_cast<std::uint64_t>(item.get<std::int64_t>()));
    }
  }
  return indexes;
}

const show::ProgrammeDef* programme_for_entry(const ShowState& state, const show::Class& cls,
                                              std::uint64_t entry) {
  const show::ProgrammeDef* programme = find_programme(state, cls.programme);
  // The entry matters only when the programme is one the rider chooses. Otherwise the class's
  // programme, or nullptr, is returned without looking the entry up, so a result here does not
  // prove that the entry exists.
  if (programme == nullptr || !show::programme_chosen_by_rider(*programme)) return programme;
  const auto found = state.entries.find(entry);
  if (found == state.entries.end()) return nullptr;
  return find_programme(state, found->second.programme);
}

void check_movement_marks(const SheetMarks& marks, bool tenths) {
  for (const auto& [key, mark] : marks) {
    // Blank marks pass, as they clear a movement. The keys are not checked here, only the values:
    // 7.3 passes in tenths but fails in halves, and 10.5 fails in both because of the upper bound.
    if (!mark || mark_fits(*mark, tenths ? 10 : 2, 10)) continue;
    base::fail("movement {}: {} is not a mark (0 to 10, in {})", key, mark->to_string(),
               tenths ? "tenths" : "halves");
  }
}

void check_multitest_marks(const show::Class& cls, const SheetMarks& marks) {
  const std::optional<show::DrivingSettings>& driving = cls.options.driving;
  // Without driving settings, or with no multitest named in them, the class counts as "B4"; the
  // code decides how many item numbers are accepted below.
  const std::string code = driving && driving->multitest ? *driving->multitest : "B4";
  const std::size_t items = scoring::multitest_coefficients(code).size();
  for (const auto& [key, mark] : marks) {
    // A blank mark is skipped before its key is looked at, so the checks of item numbers apply to
    // filled marks only.
    if (!mark) continue;
    bool fits = false;
    if (key == "strafpunkte_a" || key == "strafpunkte_c") {
      // Penalties have no upper bound, unlike the items: A and C go in whole points, and B below
      // in halves, so 2.5 fits B but not A.
      fits = mark_fits(*mark, 1, std::nullopt);
    } else if (key == "strafpunkte_b") {
      fits = mark_fits(*mark, 2, std::nullopt);
    } else {
      const std::optional<std::size_t> item = item_number(key);
      // Items count from 1 to the number of coefficients, so 0 is refused along with keys that are
      // no number at all.
      if (!item || *item < 1 || *item > items)
        base::fail("{} is not an item of the multitest", key);
      fits = mark_fits(*mark, 10, 10);
    }
    if (!fits) {
      base::fail(
          "{}: {} is not allowed (items 0 to 10 in tenths; penalties A and C whole, B in halves)",
          key, mark->to_string());
    }
  }
}

// Indexes count the rows in the order programme_penalty_rows gives them, from 0. An index named
// twice adds its penalty twice, and an empty list gives penalties with nothing in them and no
// exclusion.
show::SheetPenalties check_sheet_penalties(const show::ProgrammeDef& programme,
                                           const PenaltyIndexes& indexes) {
  const std::vector<PenaltyRow> rows = programme_penalty_rows(programme);
  show::SheetPenalties penalties;
  for (const std::uint64_t index : indexes) {
    if (index >= rows.size()) base::fail("no penalty {}", index);
    const PenaltyRow& row = rows[index];
    // Points win when a row has both values. A row with neither is an exclusion, so the order of
    // these branches decides what a row means.
    if (row.points) {
      penalties.points.push_back(*row.points);
    } else if (row.percent) {
      penalties.percent.push_back(*row.percent);
    } else {
      penalties.excluded = true;
    }
  }
  return penalties;
}

JudgingChanges prepare_edit_sheet(const ShowState& state, const std::string& class_id,
                                  std::uint64_t entry, const std::string& judge,
                                  const SheetMarks& marks,
                                  const std::optional<PenaltyIndexes>& penalties,
                                  const SheetTotal& total) {
  // This comes first because it both refuses an unknown or final class and gives the record the
  // later checks read.
  const show::Class& cls = editable_class(state, class_id);
  require_class_judge(state, cls, class_id, judge);
  const bool totals = cls.options.totals_per_judge;
  // The total is optional twice over: one that is not given and one given as blank both skip the
  // checks, and the difference is kept when the value is copied into the edit below.
  if (total && *total) {
    if (!totals) base::fail("class {}: the judges mark each movement", cls.number);
    const show::ProgrammeDef* programme = programme_for_entry(state, cls, entry);
    // A maximum of 0 points counts as no maximum, as does a missing programme; the total then has
    // only the lower bound of 0.
    const bool capped = programme != nullptr && !programme->max_points.is_zero();
    const Decimal& value = **total;
    if ((value.is_negative() && !value.is_zero()) || (capped && programme->max_points < value)) {
      base::fail("{} is not a total (0 to the programme's maximum)", value.to_string());
    }
  }
  // Only filled marks clash with a class judged by totals; blank ones pass, so old marks can still
  // be cleared.
  if (totals &&
      std::ranges::any_of(marks, [](const auto& mark) { return mark.second.has_value(); })) {
    base::fail("class {}: the judges give a total, not marks", cls.number);
  }
  show::SheetEdited edited{class_id, entry, judge, marks, std::nullopt, std::nullopt};
  // A multitest's penalties arrive as marks under their own keys, so this branch has its own check
  // and returns with the penalties and total of the edit unset.
  if (cls.phase && cls.phase->kind == show::PhaseKind::Multitest) {
    check_multitest_marks(cls, marks);
    return {std::move(edited)};
  }
  const show::ProgrammeDef* programme = programme_for_entry(state, cls, entry);
  // Without a programme the marks fall back to halves.
  check_movement_marks(marks, programme != nullptr && show::programme_code_is_jp(*programme));
  if (penalties) {
    // programme_for_entry may return the class's programme for an entry that is not held, or
    // nullptr for one whose rider should choose. Checking the entry first gives the accurate
    // message in both cases.
    if (!state.entries.contains(entry)) base::fail("unknown entry {}", entry);
    if (programme == nullptr) base::fail("the class has no programme");
    edited.penalties = check_sheet_penalties(*programme, *penalties);
  }
  edited.total = total;
  return {std::move(edited)};
}

JudgingChanges prepare_edit_team_sheet(const ShowState& state, const std::string& class_id,
                                       const std::string& team, const std::string& judge,
                                       const SheetMarks& marks,
                                       const std::optional<PenaltyIndexes>& penalties) {
  const show::Class& cls = editable_class(state, class_id);
  require_class_team(state, cls, class_id, team);
  require_class_judge(state, cls, class_id, judge);
  // The class's own programme: a rider's choice is not replaced for a team.
  const show::ProgrammeDef* programme = find_programme(state, cls.programme);
  // With no programme the marks are checked in halves, and the edit goes through as long as no
  // penalties are given.
  check_movement_marks(marks, programme != nullptr && show::programme_code_is_jp(*programme));
  show::TeamSheetEdited edited{class_id, team, judge, marks, std::nullopt};
  if (penalties) {
    if (programme == nullptr) base::fail("the class has no programme");
    edited.penalties = check_sheet_penalties(*programme, *penalties);
  }
  return {std::move(edited)};
}

}  // namespace corvano::edits
