// Applying results, judges' sheets and ranks. Each kind is refused once its
// class counts as final; a class the show does not hold passes. The class id
// of each change is copied, never moved: the finalisation rule and the touch
// times read it after the apply.

#include <string>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/show/state_trial.hpp"
#include "state_apply.hpp"

namespace corvano::show::detail {

namespace {

// The piece key of a result field, built in a text the thread keeps (valid
// until its next call): a replay makes one for each result field it writes,
// and most name a piece already held.
const std::string& result_key(const std::string& class_id, std::uint64_t entry,
                              const std::string& field) {
  thread_local std::string key;
  key.assign("r/").append(class_id).append(1, '/');
  key.append(std::to_string(entry)).append(1, '/').append(field);
  return key;
}

// set_last_writer, copying the key only for a piece not held yet.
void set_result_writer(ShowState& state, const std::string& key, const Operation& operation) {
  auto held = state.last_writers.find(key);
  if (held == state.last_writers.end()) {
    set_last_writer(state, key, operation);
    return;
  }
  StateTrial::keep_writer(state, key);
  held->second.stamp = operation.stamp;
  held->second.operation = operation.id;
}

std::string decimal_text(const std::optional<Decimal>& value) {
  return value ? value->to_string() : std::string("empty");
}

bool is_empty(const JudgeSheet& sheet) {
  return sheet.marks.empty() && sheet.penalty_points.empty() && sheet.penalty_percent.empty() &&
         !sheet.excluded && !sheet.total;
}

// Takes the value stored under a key out of its map.
template <typename Map>
std::optional<typename Map::mapped_type> take(Map& map, const typename Map::key_type& key) {
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  std::optional<typename Map::mapped_type> value = std::move(it->second);
  map.erase(it);
  return value;
}

std::optional<JudgeSheet> take_sheet_at(ShowState& state, const std::string& class_id,
                                        const SheetPlace& place) {
  if (const auto* rider = std::get_if<SheetPlace::Rider>(&place.value)) {
    return take(state.sheets, SheetKey{class_id, rider->entry, rider->judge});
  }
  return take(state.aside_sheets,
              AsideKey{class_id, std::get<SheetPlace::Aside>(place.value).slot});
}

void put_sheet_at(ShowState& state, const std::string& class_id, const SheetPlace& place,
                  JudgeSheet sheet) {
  if (const auto* rider = std::get_if<SheetPlace::Rider>(&place.value)) {
    state.sheets.insert_or_assign(SheetKey{class_id, rider->entry, rider->judge}, std::move(sheet));
  } else {
    state.aside_sheets.insert_or_assign(
        AsideKey{class_id, std::get<SheetPlace::Aside>(place.value).slot}, std::move(sheet));
  }
}

// Marks and penalties edited on a stored sheet, in place; an edit that
// leaves the sheet empty removes it.
template <typename Map, typename Edit>
void edit_sheet(Map& sheets, const typename Map::key_type& key, const Edit& edit) {
  auto held = sheets.find(key);
  JudgeSheet fresh;
  JudgeSheet& sheet = held == sheets.end() ? fresh : held->second;
  for (const auto& [movement, mark] : edit.marks) {
    if (mark) {
      sheet.marks.insert_or_assign(movement, *mark);
    } else {
      sheet.marks.erase(movement);
    }
  }
  if (edit.penalties) {
    sheet.penalty_points = edit.penalties->points;
    sheet.penalty_percent = edit.penalties->percent;
    sheet.excluded = edit.penalties->excluded;
  }
  if constexpr (requires { edit.total; }) {
    if (edit.total) sheet.total = *edit.total;
  }
  if (held == sheets.end()) {
    if (!is_empty(sheet)) sheets.emplace(key, std::move(sheet));
  } else if (is_empty(sheet)) {
    sheets.erase(held);
  }
}

// The whole part of a value that fits an out code; none otherwise.
std::optional<std::uint32_t> out_code(const std::optional<Decimal>& value) {
  if (!value || value->is_negative()) return std::nullopt;
  std::optional<std::int64_t> whole = value->to_i64();
  if (!whole || *whole > static_cast<std::int64_t>(UINT32_MAX)) return std::nullopt;
  return static_cast<std::uint32_t>(*whole);
}

}  // namespace

Refusal apply_change(ShowState& state, const Operation& operation, ResultEdited& change) {
  if (change.changes.empty()) return std::nullopt;
  ResultRecord& record = state.results[ResultKey{change.class_id, change.entry}];
  for (FieldChange& field : change.changes) {
    const bool is_out = field.field == "out";
    std::optional<Decimal> stored;
    if (is_out) {
      if (record.out) stored = Decimal(static_cast<std::int64_t>(*record.out));
    } else if (auto value = record.values.find(field.field); value != record.values.end()) {
      stored = value->second;
    }
    const std::string& key = result_key(change.class_id, change.entry, field.field);
    if (field.from != stored) {
      nlohmann::json detail = nlohmann::json::object();
      detail[field.field] = stored ? nlohmann::json(stored->to_string()) : nlohmann::json();
      record_conflict(
          state, operation, change.class_id, ConflictKind::ResultField,
          base::fill("entry {}, {}: author saw {}, was {}, now {}", change.entry, field.field,
                     decimal_text(field.from), decimal_text(stored), decimal_text(field.to)),
          last_writer_operation(state, key), {std::to_string(change.entry), field.field},
          std::move(detail));
    }
    set_result_writer(state, key, operation);
    if (is_out) {
      record.out = out_code(field.to);
    } else if (field.to) {
      record.values.insert_or_assign(std::move(field.field), *field.to);
    } else {
      record.values.erase(field.field);
    }
  }
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation& operation, ResultEntered& change) {
  for (const auto& [field, value] : change.values) {
    set_result_writer(state, result_key(change.class_id, change.entry, field), operation);
  }
  set_result_writer(state, result_key(change.class_id, change.entry, "out"), operation);
  state.results.insert_or_assign(ResultKey{change.class_id, change.entry},
                                 ResultRecord{change.out, std::move(change.values)});
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, ResultRemoved& change) {
  state.results.erase(ResultKey{change.class_id, change.entry});
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, JudgeSheetEntered& change) {
  state.sheets.insert_or_assign(SheetKey{change.class_id, change.entry, std::move(change.judge)},
                                std::move(change.sheet));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, SheetEdited& change) {
  edit_sheet(state.sheets, SheetKey{change.class_id, change.entry, change.judge}, change);
  return std::nullopt;
}

// A move whose source another computer emptied meanwhile is refused: it
// would otherwise bring the destination's sheet to the source.
Refusal apply_change(ShowState& state, const Operation&, SheetMoved& change) {
  std::optional<JudgeSheet> from = take_sheet_at(state, change.class_id, change.from);
  if (!from) return std::string("the sheet to move is no longer there");
  std::optional<JudgeSheet> to = take_sheet_at(state, change.class_id, change.to);
  put_sheet_at(state, change.class_id, change.to, std::move(*from));
  if (to) put_sheet_at(state, change.class_id, change.from, std::move(*to));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, SheetSet& change) {
  take_sheet_at(state, change.class_id, change.place);
  if (change.sheet) put_sheet_at(state, change.class_id, change.place, std::move(*change.sheet));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, TeamSheetEdited& change) {
  edit_sheet(state.team_sheets, TeamSheetKey{change.class_id, change.team, change.judge}, change);
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, TeamResultEntered& change) {
  TeamResultKey key{change.class_id, change.team};
  // A team result without values and without a reason is no result: it is
  // taken away, so that the class does not count as having results (the undo
  // of a team's first result stores such a change).
  if (change.values.empty() && !change.out) {
    state.team_results.erase(key);
    return std::nullopt;
  }
  state.team_results.insert_or_assign(std::move(key),
                                      ResultRecord{change.out, std::move(change.values)});
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, RankSet& change) {
  RankKey key{change.class_id, change.competitor};
  if (change.rank) {
    state.ranks.insert_or_assign(std::move(key), HandRank{*change.rank, std::move(change.reason)});
  } else {
    state.ranks.erase(key);
  }
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, JuryPenaltySet& change) {
  ResultKey key{change.class_id, change.entry};
  if (change.points) {
    state.jury_penalties.insert_or_assign(std::move(key), *change.points);
  } else {
    state.jury_penalties.erase(key);
  }
  return std::nullopt;
}

}  // namespace corvano::show::detail
