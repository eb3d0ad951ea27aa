// Applying results, judges' sheets and ranks. Each kind is refused once its
// class counts as final; a class the show does not hold passes. The class id
// of each change is copied, never moved: the finalisation rule and the touch
// times read it after the apply.

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/show/state_trial.hpp"
#include "replay.hpp"
#include "state_apply.hpp"

namespace corvano::show::detail {

namespace {

// The piece key of a result field, built in a text the thread keeps (valid
// until its next call): a replay makes one for each result field it writes,
// and most name a piece already held.
const std::string& result_key(const std::string& class_id, std::uint64_t entry,
                              std::string_view field) {
  thread_local std::string key;
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, entry).ptr;
  key.assign("r/").append(class_id).append(1, '/');
  key.append(digits, static_cast<std::size_t>(end - digits)).append(1, '/').append(field);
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

// Marks and penalties edited on a stored sheet (`held`, the sheet under the
// key or the map's end), in place; an edit that leaves the sheet empty
// removes it. Gives the sheet under the key after the edit, or the end.
template <typename Map, typename Edit>
typename Map::iterator edit_sheet_at(Map& sheets, typename Map::iterator held,
                                     const typename Map::key_type& key, const Edit& edit) {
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
    if (!is_empty(sheet)) return sheets.emplace(key, std::move(sheet)).first;
  } else if (is_empty(sheet)) {
    sheets.erase(held);
    return sheets.end();
  }
  return held;
}

template <typename Map, typename Edit>
void edit_sheet(Map& sheets, const typename Map::key_type& key, const Edit& edit) {
  edit_sheet_at(sheets, sheets.find(key), key, edit);
}

// The whole part of a value that fits an out code; none otherwise.
std::optional<std::uint32_t> out_code(const std::optional<Decimal>& value) {
  if (!value || value->is_negative()) return std::nullopt;
  std::optional<std::int64_t> whole = value->to_i64();
  if (!whole || *whole > static_cast<std::int64_t>(UINT32_MAX)) return std::nullopt;
  return static_cast<std::uint32_t>(*whole);
}

}  // namespace

Refusal apply_change(ShowState& state, const Operation& operation, ResultEdited& change,
                     ClassPlaces* places) {
  if (change.changes.empty()) return std::nullopt;
  ResultRecord& record = places ? places->result(state, change.class_id, change.entry)
                                : state.results[ResultKey{change.class_id, change.entry}];
  for (FieldChange& field : change.changes) {
    const bool is_out = field.field == "out";
    std::optional<Decimal> stored;
    if (is_out) {
      if (record.out) stored = Decimal(static_cast<std::int64_t>(*record.out));
    } else if (auto value = record.values.find(field.field); value != record.values.end()) {
      stored = value->second;
    }
    if (field.from != stored) {
      nlohmann::json detail = nlohmann::json::object();
      detail[field.field] = stored ? nlohmann::json(stored->to_string()) : nlohmann::json();
      record_conflict(
          state, operation, change.class_id, ConflictKind::ResultField,
          base::fill("entry {}, {}: author saw {}, was {}, now {}", change.entry, field.field,
                     decimal_text(field.from), decimal_text(stored), decimal_text(field.to)),
          last_writer_operation(state, result_key(change.class_id, change.entry, field.field)),
          {std::to_string(change.entry), field.field}, std::move(detail));
    }
    if (places) {
      places->set_writer(state, change.class_id, change.entry, field.field, operation);
    } else {
      set_result_writer(state, result_key(change.class_id, change.entry, field.field), operation);
    }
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

Refusal apply_change(ShowState& state, const Operation& operation, ResultEntered& change,
                     ClassPlaces* places) {
  const auto set_writer = [&](const std::string& field) {
    if (places) {
      places->set_writer(state, change.class_id, change.entry, field, operation);
    } else {
      set_result_writer(state, result_key(change.class_id, change.entry, field), operation);
    }
  };
  for (const auto& [field, value] : change.values) set_writer(field);
  set_writer("out");
  if (places) {
    places->result(state, change.class_id, change.entry) =
        ResultRecord{change.out, std::move(change.values)};
  } else {
    state.results.insert_or_assign(ResultKey{change.class_id, change.entry},
                                   ResultRecord{change.out, std::move(change.values)});
  }
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, ResultRemoved& change,
                     ClassPlaces* places) {
  if (places) {
    places->forget_result(state, change.class_id, change.entry);
  } else {
    state.results.erase(ResultKey{change.class_id, change.entry});
  }
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, JudgeSheetEntered& change) {
  state.sheets.insert_or_assign(SheetKey{change.class_id, change.entry, std::move(change.judge)},
                                std::move(change.sheet));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, SheetEdited& change,
                     ClassPlaces* places) {
  const SheetKey key{change.class_id, change.entry, change.judge};
  if (!places) {
    edit_sheet(state.sheets, key, change);
    return std::nullopt;
  }
  // The sheet's place is dropped while it is valid: the edit may take the
  // sheet out.
  const auto held = places->sheet(state, key);
  places->drop_sheet(change.entry, held);
  places->keep_sheet(change.entry, edit_sheet_at(state.sheets, held, key, change), state);
  return std::nullopt;
}

// A move whose source another computer emptied meanwhile is refused: it
// would otherwise bring the destination's sheet to the source.
Refusal apply_change(ShowState& state, const Operation&, SheetMoved& change,
                     ClassPlaces* places) {
  if (places) places->forget_sheets();
  std::optional<JudgeSheet> from = take_sheet_at(state, change.class_id, change.from);
  if (!from) return std::string("the sheet to move is no longer there");
  std::optional<JudgeSheet> to = take_sheet_at(state, change.class_id, change.to);
  put_sheet_at(state, change.class_id, change.to, std::move(*from));
  if (to) put_sheet_at(state, change.class_id, change.from, std::move(*to));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, SheetSet& change, ClassPlaces* places) {
  if (places) places->forget_sheets();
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

bool ClassPlaces::is_final(const ShowState& state, const std::string& class_id,
                           std::uint64_t generation) {
  if (!asked_ || asked_at_ != generation) {
    final_ = class_is_final(state.classes, class_id);
    asked_ = true;
    asked_at_ = generation;
  }
  return final_;
}

const std::vector<std::size_t>* ClassPlaces::finalisations(const ShowState& state,
                                                           const std::string& class_id) {
  if (!finalisations_found_) {
    const auto& by_class = state.finalisation_index.by_class;
    auto held = by_class.find(class_id);
    finalisations_ = held == by_class.end() ? nullptr : &held->second;
    finalisations_found_ = true;
  }
  return finalisations_;
}

ResultRecord& ClassPlaces::result(ShowState& state, const std::string& class_id,
                                  std::uint64_t entry) {
  OfEntry& of = of_entry(entry);
  if (!of.held) {
    of.result = state.results.try_emplace(ResultKey{class_id, entry}).first;
    of.held = true;
  }
  return of.result->second;
}

void ClassPlaces::forget_result(ShowState& state, const std::string& class_id,
                                std::uint64_t entry) {
  auto of = entries_.find(entry);
  if (of != entries_.end() && of->second.held) {
    state.results.erase(of->second.result);
    of->second.held = false;
  } else {
    state.results.erase(ResultKey{class_id, entry});
  }
}

ClassPlaces::SheetPlace ClassPlaces::sheet(ShowState& state, const SheetKey& key) {
  OfEntry& of = of_entry(std::get<1>(key));
  for (SheetPlace place : of.sheets) {
    if (std::get<2>(place->first) == std::get<2>(key)) return place;
  }
  return state.sheets.find(key);
}

void ClassPlaces::drop_sheet(std::uint64_t entry, SheetPlace place) {
  std::erase(of_entry(entry).sheets, place);
}

void ClassPlaces::keep_sheet(std::uint64_t entry, SheetPlace place, const ShowState& state) {
  if (place != state.sheets.end()) of_entry(entry).sheets.push_back(place);
}

void ClassPlaces::forget_sheets() {
  for (auto& [entry, of] : entries_) of.sheets.clear();
}

void ClassPlaces::set_writer(ShowState& state, const std::string& class_id, std::uint64_t entry,
                             std::string_view field, const Operation& operation) {
  OfEntry& of = of_entry(entry);
  WriterNode* node = nullptr;
  for (WriterNode* writer : of.writers) {
    if (std::string_view(writer->first).substr(of.prefix) == field) {
      node = writer;
      break;
    }
  }
  if (!node) {
    const std::string& key = result_key(class_id, entry, field);
    of.prefix = static_cast<std::uint32_t>(key.size() - field.size());
    node = &*state.last_writers.try_emplace(key).first;
    // Room for the usual fields of a result at once.
    if (of.writers.empty()) of.writers.reserve(8);
    of.writers.push_back(node);
  }
  node->second.stamp = operation.stamp;
  node->second.operation = operation.id;
}

}  // namespace corvano::show::detail
