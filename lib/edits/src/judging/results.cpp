// Results and ranks set by hand: the checks of an edit against the class, the
// field changes against the stored result, and the rank set by hand.

#include <algorithm>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/classes_details.hpp"
#include "corvano/edits/judging.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/scoring/jumping_table.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/qualifier.hpp"
#include "corvano/show/result_fields.hpp"

namespace corvano::edits {

namespace {

using base::Decimal;
using show::PhaseKind;
using show::ShowState;

bool ends_with(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void require_reason(const ShowState& state, std::uint32_t reason) {
  if (!state.reasons.contains(reason)) base::fail("unknown reason {}", reason);
}

bool starts_in(const ShowState& state, const std::string& class_id, std::uint64_t entry) {
  const auto list = state.start_lists.find(class_id);
  if (list == state.start_lists.end()) return false;
  return std::ranges::any_of(list->second, [&](const show::Start& row) { return row.entry == entry; });
}

bool team_in(const ShowState& state, const std::string& class_id, const std::string& team) {
  return std::ranges::any_of(show::collect_team_rows(state, class_id),
                             [&](const show::TeamMembers& row) { return row.team == team; });
}

void require_starter(const ShowState& state, const show::Class& cls, const std::string& class_id,
                     std::uint64_t entry) {
  if (!starts_in(state, class_id, entry)) {
    base::fail("entry {} does not start in class {}", entry, cls.number);
  }
}

void require_team(const ShowState& state, const show::Class& cls, const std::string& class_id,
                  const std::string& team) {
  if (!team_in(state, class_id, team)) base::fail("class {}: no team {}", cls.number, team);
}

bool is_half_mark(const Decimal& value) {
  const Decimal twice = value * Decimal(2);
  return value <= Decimal(10) && base::truncate_places(twice, 0) == twice;
}

std::optional<Decimal> reason_value(std::optional<std::uint32_t> reason) {
  if (!reason) return std::nullopt;
  return Decimal(static_cast<std::int64_t>(*reason));
}

}  // namespace

const show::Class& editable_result_class(const ShowState& state, const std::string& class_id) {
  return editable_class(state, class_id);
}

std::vector<std::string> result_fields(const ShowState& state, const show::Class& cls) {
  return show::visible_result_fields(state, cls);
}

std::optional<Decimal> read_result_value(const std::string& key, const nlohmann::json& value) {
  try {
    if (value.is_null()) return std::nullopt;
    if (value.is_number()) {
      std::optional<Decimal> read;
      try {
        read = base::parse_decimal_input(value.dump());
      } catch (const base::Failure&) {
      }
      if (!read) base::fail("not a number");
      return read;
    }
    if (!value.is_string()) base::fail("not a number");
    const std::string& text = value.get_ref<const std::string&>();
    if (text.find(':') != std::string::npos) {
      if (ends_with(key, "_start") || ends_with(key, "_finish")) return parse_time_of_day(text);
      return parse_duration(text);
    }
    std::string cleaned(base::trim_white_space(text));
    std::ranges::replace(cleaned, ',', '.');
    if (cleaned.empty()) return std::nullopt;
    std::optional<Decimal> read;
    try {
      read = base::parse_decimal_input(cleaned);
    } catch (const base::Failure&) {
    }
    if (!read) base::fail("{} is not a number", cleaned);
    return read;
  } catch (const base::Failure& failure) {
    base::fail("{}: {}", key, failure.message());
  }
}

JudgingChanges check_result(const ShowState& state, const std::string& class_id,
                            std::uint64_t entry, const ResultInput& values, const OutInput& out) {
  const show::Class& cls = editable_result_class(state, class_id);
  require_starter(state, cls, class_id, entry);
  const std::vector<std::string> fields = result_fields(state, cls);
  for (const auto& [key, value] : values) {
    if (std::ranges::find(fields, key) == fields.end()) {
      base::fail("class {} has no field {}", cls.number, key);
    }
  }
  // A field the class's kind does not count (the points of an open test
  // ranked by time) takes no value: stored, it would be printed and sent
  // though it changes nothing. A value held from before may be cleared.
  const std::vector<std::string> uncounted = show::uncounted_result_fields(cls);
  for (const auto& [key, value] : values) {
    if (value && std::ranges::find(uncounted, key) != uncounted.end()) {
      base::fail("class {} is ranked by time: its {} count nothing and take no value", cls.number,
                 key);
    }
  }
  if (out && *out) require_reason(state, **out);
  for (const auto& [key, value] : values) {
    if (value && value->is_negative()) base::fail("penalties and times are not negative");
  }
  if (cls.phase && cls.phase->kind == PhaseKind::Presentation) {
    for (const auto& [key, value] : values) {
      if (value && !is_half_mark(*value)) {
        base::fail("{}: {} is not a mark (0 to 10, in halves)", key, value->to_string());
      }
    }
  }
  const auto stored = state.results.find({class_id, entry});
  show::ResultRecord copy;
  if (stored != state.results.end()) copy = stored->second;
  std::vector<show::FieldChange> changes;
  for (const auto& [key, value] : values) {
    const auto held = copy.values.find(key);
    const std::optional<Decimal> from =
        held == copy.values.end() ? std::nullopt : std::optional<Decimal>(held->second);
    if (from.has_value() == value.has_value() && (!from || *from == *value)) continue;
    changes.push_back(show::FieldChange{key, from, value});
    if (value) {
      copy.values[key] = *value;
    } else {
      copy.values.erase(key);
    }
  }
  if (out && *out != copy.out) {
    changes.push_back(show::FieldChange{"out", reason_value(copy.out), reason_value(*out)});
    copy.out = *out;
  }
  if (changes.empty()) return {};
  if (!copy.values.empty() || copy.out) {
    return {show::ResultEdited{class_id, entry, std::move(changes)}};
  }
  if (stored != state.results.end()) return {show::ResultRemoved{class_id, entry}};
  return {};
}

JudgingChanges prepare_edit_team_result(const ShowState& state, const std::string& class_id,
                                        const std::string& team, const OutInput& out) {
  const show::Class& cls = editable_result_class(state, class_id);
  require_team(state, cls, class_id, team);
  if (out && *out) require_reason(state, **out);
  const auto stored = state.team_results.find({class_id, team});
  const std::optional<std::uint32_t> held =
      stored == state.team_results.end() ? std::nullopt : stored->second.out;
  if (!out || *out == held) return {};
  std::map<std::string, Decimal> values;
  if (stored != state.team_results.end()) values = stored->second.values;
  return {show::TeamResultEntered{class_id, team, std::move(values), *out}};
}

JudgingChanges prepare_set_rank(const ShowState& state, const std::string& class_id,
                                const show::Competitor& competitor,
                                std::optional<std::uint32_t> rank, const std::string& reason) {
  const show::Class& cls = editable_result_class(state, class_id);
  if (const auto* entry = std::get_if<show::Competitor::Entry>(&competitor.value)) {
    require_starter(state, cls, class_id, entry->id);
  } else {
    require_team(state, cls, class_id, std::get<show::Competitor::Team>(competitor.value).id);
  }
  if (rank && *rank == 0) base::fail("a rank is 1 or more");
  const auto stored = state.ranks.find(show::RankKey{class_id, competitor});
  const std::optional<std::uint32_t> held =
      stored == state.ranks.end() ? std::nullopt : std::optional<std::uint32_t>(stored->second.rank);
  if (held == rank) return {};
  return {show::RankSet{class_id, competitor, rank, reason}};
}

JudgingChanges prepare_reverse_order(const ShowState& state, const std::string& class_id) {
  const show::Class& cls = editable_result_class(state, class_id);
  if (!cls.teams.empty()) base::fail("team classes: the order is set by teams");
  const std::vector<std::uint64_t> order = show::reversed_start_order(state, class_id);
  std::vector<show::Start> present = find_record_by_id(state.start_lists, class_id);
  // Each start is used once, so a second start of the same entry keeps its
  // own number instead of repeating the first one's.
  std::vector<bool> used(present.size(), false);
  show::StartsSet set;
  set.class_id = class_id;
  for (const std::uint64_t entry : order) {
    for (std::size_t i = 0; i < present.size(); ++i) {
      if (used[i] || present[i].entry != entry) continue;
      used[i] = true;
      show::Start start = present[i];
      start.order = static_cast<std::uint32_t>(set.starts.size() + 1);
      set.starts.push_back(start);
      break;
    }
  }
  return {std::move(set)};
}

}  // namespace corvano::edits
