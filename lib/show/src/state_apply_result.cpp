// Applying results, judges' sheets and ranks. Each kind is refused once its
// class counts as final; a class the show does not hold passes. The class id
// of each change is copied, never moved: the finalisation rule and the touch
// times read it after the apply.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/show/state_trial.hpp"
#include "replay.hpp"
#include "state_apply.hpp"

namespace corvano::show::detail {

namespace {

// Serves the conflict texts only, where a missing value must still read as something, so none
// becomes the word "empty".
std::string decimal_text(const std::optional<Decimal>& value) {
  return value ? value->to_string() : std::string("empty");
}

// A sheet counts as empty only when nothing at all is on it: a total alone or the exclusion alone
// keeps it stored. `edit_sheet_at` relies on this to decide whether a sheet stays in its map.
bool is_empty(const JudgeSheet& sheet) {
  return sheet.marks.empty() && sheet.penalty_points.empty() && sheet.penalty_percent.empty() &&
         !sheet.excluded && !sheet.total;
}

// Takes the value stored under a key out of its map.
template <typename Map>
std::optional<typename Map::mapped_type> take(Map& map, const typename Map::key_type& key) {
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  // The value is moved out before the erase, which destroys the element and ends the iterator. A
  // key that is not there leaves the map as it was.
  std::optional<typename Map::mapped_type> value = std::move(it->second);
  map.erase(it);
  return value;
}

// A place names either a rider's sheet, kept under class, entry and judge, or one laid aside, kept
// under class and slot. The sheet leaves its map, so an iterator to it held elsewhere is no longer
// valid afterwards.
std::optional<JudgeSheet> take_sheet_at(ShowState& state, const std::string& class_id,
                                        const SheetPlace& place) {
  if (const auto* rider = std::get_if<SheetPlace::Rider>(&place.value)) {
    return take(state.sheets, SheetKey{class_id, rider->entry, rider->judge});
  }
  return take(state.aside_sheets,
              AsideKey{class_id, std::get<SheetPlace::Aside>(place.value).slot});
}

// Overwrites whatever stands at the place. A caller that still needs the sheet there takes it out
// first, as the move of a sheet does.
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
                                     const typename Map::key_type& key, const Edit& edit,
                                     typename Map::iterator hint) {
  // Without a stored sheet the edit works on a fresh one, which reaches the map only if something
  // is left on it. Erasing a mark from a sheet that does not exist therefore stores nothing and
  // gives back the end.
  JudgeSheet fresh;
  JudgeSheet& sheet = held == sheets.end() ? fresh : held->second;
  // Only the movements named in the edit change: one with a mark is set, one without a mark is
  // erased, and the others keep what they had.
  for (const auto& [movement, mark] : edit.marks) {
    if (mark) {
      sheet.marks.insert_or_assign(movement, *mark);
    } else {
      sheet.marks.erase(movement);
    }
  }
  // Penalties are replaced as a whole, not merged: points the edit does not repeat are gone, and
  // so is an exclusion it does not carry.
  if (edit.penalties) {
    sheet.penalty_points = edit.penalties->points;
    sheet.penalty_percent = edit.penalties->percent;
    sheet.excluded = edit.penalties->excluded;
  }
  // Checked at compile time, so that kinds of edit without a total can share this code. An edit
  // that has the member but leaves it unset keeps the stored total.
  if constexpr (requires { edit.total; }) {
    if (edit.total) sheet.total = *edit.total;
  }
  if (held == sheets.end()) {
    if (!is_empty(sheet)) return sheets.emplace_hint(hint, key, std::move(sheet));
  } else if (is_empty(sheet)) {
    // The erase ends `held`, so the end is returned in its place; a caller that keeps places must
    // not keep this one.
    sheets.erase(held);
    return sheets.end();
  }
  return held;
}

template <typename Map, typename Edit>
void edit_sheet(Map& sheets, const typename Map::key_type& key, const Edit& edit) {
  const auto held = sheets.find(key);
  edit_sheet_at(sheets, held, key, edit, held);
}

// The whole part of a value that fits an out code; none otherwise.
std::optional<std::uint32_t> out_code(const std::optional<Decimal>& value) {
  // Negative values and values above 4294967295 give none, so the cast below cannot wrap:
  // 4294967295 passes, 4294967296 does not.
  if (!value || value->is_negative()) return std::nullopt;
  std::optional<std::int64_t> whole = value->to_i64();
  if (!whole || *whole > static_cast<std::int64_t>(UINT32_MAX)) return std::nullopt;
  return static_cast<std::uint32_t>(*whole);
}

}  // namespace

// Edits single fields of a result. A field that changed since the author saw it is recorded as a
// conflict, yet the author's value is still written, so a clash does not refuse the operation.
// `places` only saves searches; without it the state is searched for each key.
Refusal apply_change(ShowState& state, const Operation& operation, ResultEdited& change,
                     ClassPlaces* places) {
  // Returns before a place for the result is asked for, so an edit without fields leaves the state
  // untouched.
  if (change.changes.empty()) return std::nullopt;
  ResultRecord& record = places ? places->result(state, change.class_id, change.entry)
                                : result_slot(state, change.class_id, change.entry)->second;
  for (FieldChange& field : change.changes) {
    const bool is_out = field.field == "out";
    std::optional<Decimal> stored;
    // The field's value, or where it goes (one search for both).
    auto value = record.values.end();
    bool held = false;
    if (is_out) {
      if (record.out) stored = Decimal(static_cast<std::int64_t>(*record.out));
    } else {
      // The lower bound is either the field itself or the spot where it belongs, so it serves the
      // comparison, the overwrite, the erase and the insertion hint. Nothing may change
      // `record.values` between here and those uses.
      value = record.values.lower_bound(field.field);
      held = value != record.values.end() && value->first == field.field;
      if (held) stored = value->second;
    }
    // Two empty values agree. If the author saw 6, the record holds 7 and the author enters 8, the
    // conflict keeps 7 in its detail and the record goes on to hold 8.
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
    // Set after the conflict is recorded, since the conflict names the operation that wrote the
    // stored value and this replaces it. Clearing a field or writing the same value again counts
    // as a write too.
    if (places) {
      places->set_writer(state, change.class_id, change.entry, field.field, operation);
    } else {
      set_last_writer(state, result_key(change.class_id, change.entry, field.field), operation);
    }
    // The out code has its own member and does not stand among the values. A value that fits no
    // out code clears it, as an empty one does.
    if (is_out) {
      record.out = out_code(field.to);
    } else if (field.to) {
      if (held) {
        value->second = *field.to;
      } else {
        // The field's name is moved only here, after the conflict and the writer have read it.
        record.values.emplace_hint(value, std::move(field.field), *field.to);
      }
    } else if (held) {
      record.values.erase(value);
    }
  }
  // Run once, after the last field, so that what it derives rests on the whole edited record and
  // not on a half-changed one.
  record.derive_block();
  return std::nullopt;
}

// Replaces the whole result: fields the earlier record had and this change lacks are gone. Nothing
// is compared with what the author saw, so no conflict arises here.
Refusal apply_change(ShowState& state, const Operation& operation, ResultEntered& change,
                     ClassPlaces* places) {
  const auto set_writer = [&](const std::string& field) {
    if (places) {
      places->set_writer(state, change.class_id, change.entry, field, operation);
    } else {
      set_last_writer(state, result_key(change.class_id, change.entry, field), operation);
    }
  };
  // The writers are noted first, because storing the record moves `change.values` away and their
  // names with it.
  for (const auto& [field, value] : change.values) set_writer(field);
  // Noted even when the change has no out code, since the replacement clears an earlier one.
  set_writer("out");
  if (places) {
    places->result(state, change.class_id, change.entry) =
        ResultRecord{change.out, std::move(change.values)};
  } else {
    store_result(state, change.class_id, change.entry,
                 ResultRecord{change.out, std::move(change.values)});
  }
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, ResultRemoved& change,
                     ClassPlaces* places) {
  // With `places` the erase must go through it, or it would go on handing out the place of a
  // result that is gone.
  if (places) {
    places->forget_result(state, change.class_id, change.entry);
  } else {
    erase_result(state, change.class_id, change.entry);
  }
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, JudgeSheetEntered& change) {
  state.sheets.insert_or_assign(SheetKey{change.class_id, change.entry, std::move(change.judge)},
                                std::move(change.sheet));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, SheetEdited& change, ClassPlaces* places) {
  const SheetKey key{change.class_id, change.entry, change.judge};
  if (!places) {
    edit_sheet(state.sheets, key, change);
    return std::nullopt;
  }
  // The sheet's place is dropped while it is valid: the edit may take the
  // sheet out.
  const auto held = places->sheet(state, key);
  // A hint is worth finding only for a sheet that is not stored yet; for a stored one
  // `edit_sheet_at` does not read it.
  const auto hint =
      held == state.sheets.end() ? places->new_sheet_hint(state, key) : state.sheets.end();
  places->drop_sheet(change.entry, held);
  // The edit returns where the sheet now stands, and that place is kept for the next edit. If the
  // edit emptied the sheet it returns the end, which `keep_sheet` ignores.
  places->keep_sheet(change.entry, change.judge,
                     edit_sheet_at(state.sheets, held, key, change, hint), state);
  return std::nullopt;
}

// A move whose source another computer emptied meanwhile is refused: it
// would otherwise bring the destination's sheet to the source.
Refusal apply_change(ShowState& state, const Operation&, SheetMoved& change, ClassPlaces* places) {
  // Both ends of the move may be taken out of the map, and they may belong to different entries,
  // so the kept sheet places of all entries are dropped before the first take.
  if (places) places->forget_sheets();
  std::optional<JudgeSheet> from = take_sheet_at(state, change.class_id, change.from);
  if (!from) return std::string("the sheet to move is no longer there");
  // Both sheets are out before either is put back, so two filled places swap and an empty
  // destination leaves the source empty. When both places are the same, this second take finds
  // nothing and the sheet returns to where it was.
  std::optional<JudgeSheet> to = take_sheet_at(state, change.class_id, change.to);
  put_sheet_at(state, change.class_id, change.to, std::move(*from));
  if (to) put_sheet_at(state, change.class_id, change.from, std::move(*to));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, SheetSet& change, ClassPlaces* places) {
  if (places) places->forget_sheets();
  // The old sheet is discarded first, so a change without a sheet empties the place.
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
  // No rank takes the hand-set rank away together with its reason; a reason sent without a rank is
  // not stored.
  if (change.rank) {
    state.ranks.insert_or_assign(std::move(key), HandRank{*change.rank, std::move(change.reason)});
  } else {
    state.ranks.erase(key);
  }
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, JuryPenaltySet& change) {
  ResultKey key{change.class_id, change.entry};
  // Zero points are still a value and are stored; only a change without points removes the
  // penalty.
  if (change.points) {
    state.jury_penalties.insert_or_assign(std::move(key), *change.points);
  } else {
    state.jury_penalties.erase(key);
  }
  return std::nullopt;
}

bool ClassPlaces::is_final(const ShowState& state, const std::string& class_id,
                           std::uint64_t generation) {
  // The answer holds for one generation: asked again at the same number it comes from `final_`, at
  // another it is worked out anew. The class id is not part of what is remembered, so one object
  // must serve one class only.
  if (!asked_ || asked_at_ != generation) {
    final_ = class_is_final(state.classes, class_id);
    asked_ = true;
    asked_at_ = generation;
  }
  return final_;
}

const std::vector<std::size_t>* ClassPlaces::finalisations(const ShowState& state,
                                                           const std::string& class_id) {
  // That the class has no finalisations is remembered too, as null, which is why a separate flag
  // tells whether the search was made. Unlike `is_final`, this does not look at a generation.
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
  // The place is searched once per entry and reused while `held` is set. A result kept here must
  // therefore be erased through `forget_result`, which lowers the flag.
  if (!of.held) {
    of.result = result_slot(state, class_id, entry);
    of.held = true;
  }
  return of.result->second;
}

void ClassPlaces::forget_result(ShowState& state, const std::string& class_id,
                                std::uint64_t entry) {
  auto of = entries_.find(entry);
  if (of != entries_.end() && of->second.held) {
    erase_result(state, of->second.result);
    of->second.held = false;
  } else {
    erase_result(state, class_id, entry);
  }
}

// Turns a judge's or field's name into its position in a list that only grows, so a number once
// given stays right. The last one used is tried first, as edits often repeat it. With "A" and "B"
// listed, "B" gives 1, and a new "C" is appended and gives 2.
std::uint32_t ClassPlaces::number_of(std::vector<std::string>& texts, std::uint32_t& last,
                                     std::string_view text) {
  if (last < texts.size() && texts[last] == text) return last;
  for (std::uint32_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == text) return last = i;
  }
  texts.emplace_back(text);
  return last = static_cast<std::uint32_t>(texts.size() - 1);
}

// Gives the kept place, else searches the map, and returns the end when there is no such sheet. A
// place found by searching is not kept here; the caller does that once the edit is done.
ClassPlaces::SheetPlace ClassPlaces::sheet(ShowState& state, const SheetKey& key) {
  OfEntry& of = of_entry(std::get<1>(key));
  const std::uint32_t judge = number_of(judges_, last_judge_, std::get<2>(key));
  for (const Sheet& sheet : of.sheets) {
    if (sheet.judge == judge) return sheet.place;
  }
  return state.sheets.find(key);
}

ClassPlaces::SheetPlace ClassPlaces::new_sheet_hint(ShowState& state, const SheetKey& key) {
  // The entry's sheets kept here stand together in `sheets`, in the order of
  // their judges: the new one goes before the first of a later judge, else
  // after the last. A hint that misses only costs the usual search.
  const OfEntry& of = of_entry(std::get<1>(key));
  const std::string& judge = std::get<2>(key);
  const Sheet* before = nullptr;
  const Sheet* last = nullptr;
  // With sheets of judges B and E kept, a new C finds E as the first later judge and goes before
  // it, while a new F finds none later and goes after E. The kept sheets are in no set order, so
  // all are looked at.
  for (const Sheet& sheet : of.sheets) {
    const std::string& other = judges_[sheet.judge];
    if (judge < other) {
      if (!before || other < judges_[before->judge]) before = &sheet;
    } else if (!last || judges_[last->judge] < other) {
      last = &sheet;
    }
  }
  if (before) return before->place;
  if (last) return std::next(last->place);
  return state.sheets.end();
}

void ClassPlaces::drop_sheet(std::uint64_t entry, SheetPlace place) {
  // Compares iterators, so it has to run while `place` is still valid, before the sheet can be
  // erased. The end matches nothing, as it is not kept.
  std::erase_if(of_entry(entry).sheets, [&](const Sheet& sheet) { return sheet.place == place; });
}

void ClassPlaces::keep_sheet(std::uint64_t entry, std::string_view judge, SheetPlace place,
                             const ShowState& state) {
  // The list is not checked for a place already in it; the caller drops the old one first, so that
  // a sheet does not stand there twice.
  if (place == state.sheets.end()) return;
  of_entry(entry).sheets.push_back(Sheet{number_of(judges_, last_judge_, judge), place});
}

void ClassPlaces::forget_sheets() {
  // Only sheet places go. Results and writers live in other maps, which moving or setting a sheet
  // does not touch, so their places stay usable.
  for (auto& [entry, of] : entries_) of.sheets.clear();
}

void ClassPlaces::set_writer(ShowState& state, const std::string& class_id, std::uint64_t entry,
                             std::string_view field, const Operation& operation) {
  OfEntry& of = of_entry(entry);
  const std::uint32_t number = number_of(fields_, last_field_, field);
  WriterNode* node = nullptr;
  for (const Writer& writer : of.writers) {
    if (writer.field == number) {
      node = writer.node;
      break;
    }
  }
  if (!node) {
    // A writer already stored is found, a missing one is created, and the pointer to its node
    // spares later calls the building of the key and the search. It holds only as long as that
    // node stays in `last_writers`.
    node = &*state.last_writers.try_emplace(result_key(class_id, entry, field)).first;
    // Room for the usual fields of a result at once.
    if (of.writers.empty()) of.writers.reserve(8);
    of.writers.push_back(Writer{number, node});
  }
  // Stamp and operation are replaced together and without comparing stamps: the operation applied
  // last is the writer.
  node->second.stamp = operation.stamp;
  node->second.operation = operation.id;
}

}  // namespace corvano::show::detail
