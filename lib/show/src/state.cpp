// The replay of a show's log and the offering of one operation to the state:
// the rule for changes made before a finalisation, the dispatch by kind, the
// touch times of classes and the conflict bookkeeping.

#include "corvano/show/state.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/show/final_lines.hpp"
#include "corvano/show/state_trial.hpp"
#include "replay.hpp"
#include "state_apply.hpp"

namespace corvano::show {

namespace {

using detail::kResultKind;

// The class whose start list an applied change may alter: StartsSet and
// ClassRemoved.
const std::string* start_list_class_of(const Change& change) {
  if (const auto* starts = std::get_if<StartsSet>(&change)) return &starts->class_id;
  if (const auto* removed = std::get_if<ClassRemoved>(&change)) return &removed->class_id;
  return nullptr;
}

template <typename Key>
void touch(std::map<Key, std::uint64_t>& times, const Key& key, std::uint64_t millis) {
  auto [it, inserted] = times.try_emplace(key, millis);
  if (!inserted) it->second = std::max(it->second, millis);
}

void touch_published_of_class(ShowState& state, const std::string& class_id, std::uint64_t millis) {
  auto cls = state.classes.find(class_id);
  if (cls != state.classes.end()) touch(state.published_changed_at, cls->second.published, millis);
}

// An entry's classes with a result of it, and its published class. The
// classes whose start list holds the entry come from the replay's index when
// there is one, else from a walk over every start list.
void touch_entry(ShowState& state, std::uint64_t entry, std::uint64_t millis,
                 const detail::StartListIndex* index) {
  if (index) {
    for (const std::string* class_id : index->classes_listing(entry)) {
      if (state.results.contains(ResultKey{*class_id, entry})) {
        touch(state.class_changed_at, *class_id, millis);
      }
    }
  } else {
    for (const auto& [class_id, starts] : state.start_lists) {
      if (!state.results.contains(ResultKey{class_id, entry})) continue;
      const bool listed = std::any_of(starts.begin(), starts.end(),
                                      [entry](const Start& s) { return s.entry == entry; });
      if (listed) touch(state.class_changed_at, class_id, millis);
    }
  }
  auto held = state.entries.find(entry);
  if (held != state.entries.end())
    touch(state.published_changed_at, held->second.published, millis);
}

// What an applied operation touches, read from its change before the apply
// (which may move the change's records into the state). The class ids of
// ClassSet and AssignmentSet are copied, as their apply moves the record
// that holds them; every other kind keeps its class id in place.
struct Touch {
  enum class What : std::uint8_t {
    Nothing,
    Entry,
    PublishedOfClass,
    ClassAndPublished,
    Class,
    Penalty
  };
  What what = What::Nothing;
  std::uint64_t entry = 0;
  std::string copied;
  const std::string* class_id = nullptr;
};

Touch touch_of(const Change& change) {
  return std::visit(
      [](const auto& c) -> Touch {
        using T = std::decay_t<decltype(c)>;
        using What = Touch::What;
        if constexpr (std::is_same_v<T, EntryDelivered> || std::is_same_v<T, EntryAdded>) {
          return Touch{What::Entry, c.entry.id, {}, nullptr};
        } else if constexpr (std::is_same_v<T, EntryEdited>) {
          return Touch{What::Entry, c.entry, {}, nullptr};
        } else if constexpr (std::is_same_v<T, ClassSet>) {
          return Touch{What::PublishedOfClass, 0, c.class_->id, nullptr};
        } else if constexpr (std::is_same_v<T, StartsSet>) {
          return Touch{What::PublishedOfClass, 0, {}, &c.class_id};
        } else if constexpr (std::is_same_v<T, AssignmentSet>) {
          if (!c.assignment.class_id) return Touch{};
          return Touch{What::ClassAndPublished, 0, *c.assignment.class_id, nullptr};
        } else if constexpr (std::is_same_v<T, JuryPenaltySet>) {
          return Touch{What::Penalty, 0, {}, &c.class_id};
        } else if constexpr (kResultKind<T>) {
          return Touch{What::Class, 0, {}, &c.class_id};
        } else {
          return Touch{};
        }
      },
      change);
}

// The classes and published classes an applied operation touched.
void touch_classes(ShowState& state, const Touch& touched, std::uint64_t millis,
                   const detail::StartListIndex* index) {
  const std::string& class_id = touched.class_id ? *touched.class_id : touched.copied;
  switch (touched.what) {
    case Touch::What::Nothing:
      break;
    case Touch::What::Entry:
      touch_entry(state, touched.entry, millis, index);
      break;
    case Touch::What::PublishedOfClass:
      touch_published_of_class(state, class_id, millis);
      break;
    case Touch::What::ClassAndPublished:
      touch(state.class_changed_at, class_id, millis);
      touch_published_of_class(state, class_id, millis);
      break;
    case Touch::What::Class:
      touch(state.class_changed_at, class_id, millis);
      break;
    case Touch::What::Penalty: {
      touch(state.class_changed_at, class_id, millis);
      auto cls = state.classes.find(class_id);
      if (cls != state.classes.end() && cls->second.phase) {
        touch(state.class_changed_at, cls->second.phase->of, millis);
      }
      break;
    }
  }
}

// Adds the finalisation an operation makes, if it is a ClassFinalised.
void add_finalisation(std::vector<Finalisation>& finalisations, const Operation& operation) {
  const auto* finalised = std::get_if<ClassFinalised>(&operation.change);
  if (!finalised) return;
  finalisations.push_back(finalisation_of(*finalised, operation.stamp, operation.id));
}

}  // namespace

const Finalisation* detail::late_entry_edit(const ShowState& state, const Operation& operation,
                                            std::uint64_t entry) {
  // As for results, only the first finalisation of each class stamped after
  // the operation decides.
  std::vector<std::string_view> decided;
  for (const Finalisation& finalisation : state.finalisations) {
    if (!(finalisation.stamp > operation.stamp)) continue;
    if (std::find(decided.begin(), decided.end(), finalisation.class_id) != decided.end()) continue;
    decided.push_back(finalisation.class_id);
    if (finalisation.holds_back(entry, operation.id) &&
        state.classes.contains(finalisation.class_id)) {
      return &finalisation;
    }
  }
  return nullptr;
}

namespace {

// Notes the riders of the entries an applied change put or edited.
void note_riders(const ShowState& state, const Change& change, const Touch& touched,
                 detail::RiderIndex& riders) {
  if (std::holds_alternative<EventImported>(change)) {
    riders.reserve(state.entries.size());
    for (const auto& [id, entry] : state.entries) riders.note(entry.rider, id);
  } else if (touched.what == Touch::What::Entry) {
    auto held = state.entries.find(touched.entry);
    if (held != state.entries.end()) riders.note(held->second.rider, held->first);
  }
}

// The change applied, with the replay's index when there is one.
detail::Refusal apply_with(ShowState& state, Operation& operation, detail::ReplayIndex* replay) {
  if (replay) {
    if (auto* address = std::get_if<AddressSet>(&operation.change)) {
      return detail::apply_address(state, *address, &replay->riders.entries_of(address->person));
    }
  }
  return detail::state_apply_change(state, operation);
}

// The class's result operations in the state, through the replay's last
// class when there is a replay. A replay that expects a number of operations
// makes room in a class's set, when it is new, for the class's share of them
// among the classes held (ids of about the size of `id`), bounded so that a
// class made while few are held asks no room for the whole show.
OperationIds& result_operations_of(ShowState& state, detail::ReplayIndex* replay,
                                   const std::string& class_id, std::string_view id) {
  if (!replay) return state.class_result_operations[class_id];
  detail::ReplayIndex::LastClass& last = replay->last_class;
  if (!last.operations || !detail::same_text(last.id, class_id)) {
    last.id = class_id;
    auto [held, made] = state.class_result_operations.try_emplace(class_id);
    if (made && replay->expected_operations != 0) {
      constexpr std::size_t kBound = 1 << 13;
      const std::size_t share =
          replay->expected_operations / std::max<std::size_t>(1, state.classes.size());
      held->second.reserve(std::min(share, kBound), id.size());
    }
    last.operations = &held->second;
    last.changed_at = nullptr;
  }
  return *last.operations;
}

// touch of `class_changed_at` for the replay's last class.
void touch_last_class(ShowState& state, detail::ReplayIndex::LastClass& last,
                      std::uint64_t millis) {
  if (!last.changed_at) {
    last.changed_at = &state.class_changed_at.try_emplace(last.id, millis).first->second;
  }
  *last.changed_at = std::max(*last.changed_at, millis);
}

// Offers one operation (see state_apply_operation), moving the change's
// records into the state; the replay's index, when given, follows every
// start list the operation changes and every entry it puts.
detail::Refusal offer_operation(ShowState& state, Operation& operation,
                                detail::ReplayIndex* replay) {
  if (detail::offer_check && !StateTrial::runs_on(state)) {
    const std::uint64_t trials = StateTrial::begun();
    detail::offer_check(state, operation);
    // A trial that the check ran and took back may have put records back
    // in new places.
    if (replay && StateTrial::begun() != trials) replay->forget_places();
  }
  const Touch touched = touch_of(operation.change);
  detail::StartListIndex* index = replay ? &replay->start_lists : nullptr;
  // The start list an applied change may alter, with the entries it holds.
  const std::string* relisted = nullptr;
  std::vector<std::uint64_t> before;
  if (index) {
    relisted = start_list_class_of(operation.change);
    if (relisted) {
      if (auto held = state.start_lists.find(*relisted); held != state.start_lists.end()) {
        for (const Start& start : held->second) before.push_back(start.entry);
      }
    }
  }
  detail::Refusal refusal;
  // What a finalisation made from now on has seen of the operation's
  // computer.
  detail::note_device_mark(state, operation.stamp);
  // The final class rules keep a class's ranking against the operation when
  // it came too late for the class's finalisation, too.
  const detail::OfferedOperation offered(state, operation);
  const std::string* class_id = detail::rule_class_of(operation.change);
  refusal = detail::set_aside_division(state, operation);
  if (refusal) class_id = nullptr;
  // The places a replay keeps of the class; only a replay on a state that
  // no trial runs on keeps them.
  detail::ClassPlaces* places = nullptr;
  if (replay) {
    if (!class_id) {
      ++replay->class_generation;
    } else if (StateTrial::runs_on(state)) {
      replay->forget_places();
    } else {
      places = &replay->places_of(*class_id);
      places->is_final(state, *class_id, replay->class_generation);
    }
  }
  if (refusal) {
    // Set aside with the division it belongs to.
  } else if (class_id) {
    // Only the first finalisation of the class (or of the class its phase
    // belongs to) stamped after the operation decides whether the operation
    // came too late.
    const Finalisation* decider =
        detail::deciding_finalisation(state, *class_id, operation.stamp, places);
    // A change made while its class was final is refused as such, whatever
    // a finalisation after a reopening knows: it was told when the class was
    // first final, and is not told again as late when the class is finalised
    // once more.
    const bool final_now = places ? places->final() : class_is_final(state.classes, *class_id);
    if (decider && !final_now && !decider->saw(operation.stamp, operation.id)) {
      record_conflict(state, operation, *class_id, ConflictKind::BeforeFinalised,
                      "made before the class was finalised, but not known to the finalisation",
                      std::nullopt, {}, nullptr);
      refusal = base::fill("late change for final class {}", class_label(state.classes, *class_id));
    }
    if (!refusal) {
      refusal = detail::state_apply_change(state, operation, places);
      if (!refusal) {
        result_operations_of(state, replay, *class_id, operation.id).insert(operation.id);
      } else if (final_now && *refusal == detail::final_refusal(state, *class_id)) {
        // Come from elsewhere while the class was final: carded as kept out.
        record_final_refused(state, operation, *class_id);
      }
    }
  } else {
    refusal = apply_with(state, operation, replay);
  }
  if (!refusal) {
    if (replay && touched.what == Touch::What::Class) {
      // A result kind: its class is the replay's last class, just set.
      touch_last_class(state, replay->last_class, operation.stamp.millis);
    } else {
      touch_classes(state, touched, operation.stamp.millis, index);
    }
    if (replay) note_riders(state, operation.change, touched, replay->riders);
    if (relisted) {
      auto listed = state.start_lists.find(*relisted);
      index->relist(*relisted, before,
                    listed == state.start_lists.end() ? nullptr : &listed->second);
    } else if (index) {
      if (const auto* removed = std::get_if<EntryRemoved>(&operation.change)) {
        index->forget(removed->entry);
      }
    }
  }
  state.last_stamp = operation.stamp;
  if (refusal) state.conflicts.push_back(Conflict{operation.id, *refusal});
  return refusal;
}

}  // namespace

void move_entry_index(ShowState& state, std::uint64_t id, std::uint64_t from, std::uint64_t to) {
  if (from == to) return;
  state.entries_by_published.erase(from, id);
  state.entries_by_published.insert(to, id);
}

void store_entry(ShowState& state, std::uint64_t id, Entry entry) {
  derive_entry_texts(entry);
  auto held = state.entries.find(id);
  if (held == state.entries.end()) {
    held = state.entries.emplace(id, std::move(entry)).first;
    state.entries_by_published.insert(held->second.published, id);
    state.entry_index.put(id, &held->second);
    return;
  }
  const std::uint64_t from = held->second.published;
  held->second = std::move(entry);
  move_entry_index(state, id, from, held->second.published);
}

void erase_entry(ShowState& state, std::uint64_t id) {
  const auto held = state.entries.find(id);
  if (held == state.entries.end()) return;
  state.entries_by_published.erase(held->second.published, id);
  state.entry_index.erase(id);
  state.entries.erase(held);
}

namespace {

// A record of a map kept with its index by id: stored in place of the one
// held, added unless one is held, or taken out.
template <typename Record>
void store_indexed(std::map<std::uint64_t, Record>& map, IdIndex<Record>& index, std::uint64_t id,
                   Record record, bool replace) {
  const auto [held, added] = replace ? map.insert_or_assign(id, std::move(record))
                                     : map.try_emplace(id, std::move(record));
  if (added) index.put(id, &held->second);
}

template <typename Record>
void erase_indexed(std::map<std::uint64_t, Record>& map, IdIndex<Record>& index, std::uint64_t id) {
  index.erase(id);
  map.erase(id);
}

}  // namespace

void store_person(ShowState& state, std::uint64_t id, Person person) {
  store_indexed(state.persons, state.person_index, id, std::move(person), true);
}

void add_person(ShowState& state, std::uint64_t id, Person person) {
  store_indexed(state.persons, state.person_index, id, std::move(person), false);
}

void erase_person(ShowState& state, std::uint64_t id) {
  erase_indexed(state.persons, state.person_index, id);
}

void store_horse(ShowState& state, std::uint64_t id, Horse horse) {
  store_indexed(state.horses, state.horse_index, id, std::move(horse), true);
}

void add_horse(ShowState& state, std::uint64_t id, Horse horse) {
  store_indexed(state.horses, state.horse_index, id, std::move(horse), false);
}

void erase_horse(ShowState& state, std::uint64_t id) {
  erase_indexed(state.horses, state.horse_index, id);
}

void rebuild_id_indexes(ShowState& state) {
  state.entry_index.clear();
  for (const auto& [id, entry] : state.entries) state.entry_index.put(id, &entry);
  state.person_index.clear();
  for (const auto& [id, person] : state.persons) state.person_index.put(id, &person);
  state.horse_index.clear();
  for (const auto& [id, horse] : state.horses) state.horse_index.put(id, &horse);
  state.result_index.clear();
  for (const auto& [key, result] : state.results) {
    state.result_index.put(key.first, key.second, &result);
  }
}

std::map<ResultKey, ResultRecord>::iterator result_slot(ShowState& state,
                                                        const std::string& class_id,
                                                        std::uint64_t entry) {
  const auto [held, added] = state.results.try_emplace(ResultKey{class_id, entry});
  if (added) state.result_index.put(class_id, entry, &held->second);
  return held;
}

void store_result(ShowState& state, const std::string& class_id, std::uint64_t entry,
                  ResultRecord record) {
  result_slot(state, class_id, entry)->second = std::move(record);
}

void erase_result(ShowState& state, const std::string& class_id, std::uint64_t entry) {
  const auto held = state.results.find(ResultKey{class_id, entry});
  if (held != state.results.end()) erase_result(state, held);
}

void erase_result(ShowState& state, std::map<ResultKey, ResultRecord>::iterator result) {
  state.result_index.erase(result->first.first, result->first.second);
  state.results.erase(result);
}

std::vector<ClassResultIndex::Pair> class_results(const ShowState& state,
                                                  const std::string& class_id) {
  if (state.result_index.size() == state.results.size()) {
    const auto* pairs = state.result_index.of_class(class_id);
    return pairs == nullptr ? std::vector<ClassResultIndex::Pair>{} : *pairs;
  }
  std::vector<ClassResultIndex::Pair> out;
  for (auto it = state.results.lower_bound(ResultKey{class_id, 0});
       it != state.results.end() && it->first.first == class_id; ++it) {
    out.emplace_back(it->first.second, &it->second);
  }
  return out;
}

std::optional<std::vector<std::uint64_t>> entries_of_published(const ShowState& state,
                                                               std::uint64_t published) {
  if (state.entries_by_published.size() != state.entries.size()) return std::nullopt;
  const std::vector<std::uint64_t>* ids = state.entries_by_published.of_published(published);
  return ids == nullptr ? std::vector<std::uint64_t>{} : *ids;
}

void set_finalisations(ShowState& state, std::vector<Finalisation> finalisations) {
  state.finalisations = std::move(finalisations);
  state.finalisation_index = {};
  for (std::size_t i = 0; i < state.finalisations.size(); ++i) {
    state.finalisation_index.by_class[state.finalisations[i].class_id].push_back(i);
  }
  state.finalisation_index.count = state.finalisations.size();
}

bool RankKeyLess::operator()(const RankKey& a, const RankKey& b) const {
  if (a.class_id != b.class_id) return a.class_id < b.class_id;
  const auto& x = a.competitor.value;
  const auto& y = b.competitor.value;
  if (x.index() != y.index()) return x.index() < y.index();
  if (const auto* entry = std::get_if<Competitor::Entry>(&x)) {
    return entry->id < std::get<Competitor::Entry>(y).id;
  }
  return std::get<Competitor::Team>(x).id < std::get<Competitor::Team>(y).id;
}

bool UploadLess::operator()(const Upload& a, const Upload& b) const {
  if (a.value.index() != b.value.index()) return a.value.index() < b.value.index();
  return std::visit(
      [&b](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b.value);
        if constexpr (std::is_same_v<T, Upload::Results>) {
          return x.class_id < y.class_id;
        } else if constexpr (std::is_same_v<T, Upload::Combined>) {
          return x.ranking < y.ranking;
        } else if constexpr (std::is_same_v<T, Upload::Event>) {
          return false;
        } else {
          return x.published < y.published;
        }
      },
      a.value);
}

std::vector<Finalisation> collect_finalisations(const std::vector<Operation>& operations) {
  std::vector<Finalisation> out;
  for (const Operation& operation : operations) add_finalisation(out, operation);
  return out;
}

ShowState rebuild_show_state(std::vector<Operation> operations) {
  // Operations are large; the order is sorted as positions (stably, so equal
  // stamps keep their input order) and the log is read through it.
  std::vector<Operation*> order;
  order.reserve(operations.size());
  for (Operation& operation : operations) order.push_back(&operation);
  std::stable_sort(order.begin(), order.end(),
                   [](const Operation* a, const Operation* b) { return a->stamp < b->stamp; });
  std::vector<Finalisation> finalisations;
  for (Operation* operation : order) add_finalisation(finalisations, *operation);
  detail::Replay replay(std::move(finalisations));
  replay.expect(order.size());
  for (Operation* operation : order) replay.offer(*operation);
  return replay.take();
}

namespace {

// The results and marks the state keeps for entries it does not hold.
std::set<LostResult> lost_results(const ShowState& state) {
  std::set<LostResult> lost;
  for (const auto& [key, result] : state.results) {
    LostResult kept{key.first, key.second, false};
    if (still_lost(state, kept)) lost.insert(std::move(kept));
  }
  for (const auto& [key, sheet] : state.sheets) {
    const auto& [class_id, entry, judge] = key;
    LostResult kept{class_id, entry, true};
    if (still_lost(state, kept)) lost.insert(std::move(kept));
  }
  return lost;
}

auto renumbered_key(const Renumbered& given) {
  return std::tuple(given.operation, given.class_id, given.entry, given.from, given.to);
}

}  // namespace

bool still_lost(const ShowState& state, const LostResult& lost) {
  if (state_entry(state, lost.entry)) return false;
  if (!lost.marks) return state.results.contains(ResultKey{lost.class_id, lost.entry});
  // The sheets of one (class, entry) lie together, every judge after the
  // empty text.
  const auto first = state.sheets.lower_bound({lost.class_id, lost.entry, std::string()});
  return first != state.sheets.end() && std::get<0>(first->first) == lost.class_id &&
         std::get<1>(first->first) == lost.entry;
}

ReplayMark::ReplayMark(const ShowState& state) : lost_(lost_results(state)) {
  for (const Conflict& conflict : state.conflicts) refused_.insert(conflict.operation);
  for (const Renumbered& given : state.renumbered) renumbered_.insert(renumbered_key(given));
  for (const auto& [id, entry] : state.entries) entries_.insert(id);
  for (const auto& [id, cls] : state.classes)
    classes_.emplace(id, ClassShown{cls.published, cls.number});
  for (const auto& [class_id, rows] : state.start_lists) {
    for (const Start& row : rows) numbers_[row.entry].insert_or_assign(class_id, row.start_number);
  }
}

std::vector<NumberShownAnew> ReplayMark::numbers_shown_anew(const ShowState& state) const {
  std::vector<NumberShownAnew> shown;
  std::set<std::pair<std::string, std::uint64_t>> told;
  // The number the entry carries in the class's list, if it starts there.
  const auto carried = [&state](const std::string& class_id,
                                std::uint64_t entry) -> std::optional<std::uint32_t> {
    const auto list = state.start_lists.find(class_id);
    if (list == state.start_lists.end() || !state.classes.contains(class_id)) return std::nullopt;
    const auto row = std::ranges::find(list->second, entry, &Start::entry);
    return row == list->second.end() ? std::nullopt : row->start_number;
  };
  // The rows whose number the merge now gives otherwise than at the mark:
  // those it numbers anew since (a record the mark does not hold), and those
  // it numbered anew then and no longer does (a record the mark holds that
  // the state does not). A row the merge now gives the very number it came
  // with holds no record: an office's late entry of a pair that the other
  // office entered too came with the next free number, showed its pair's
  // here, and takes that next free number once the other entry holds its
  // pair's.
  std::vector<std::pair<std::string, std::uint64_t>> rows;
  decltype(renumbered_) now;
  for (const Renumbered& given : state.renumbered) {
    now.insert(renumbered_key(given));
    if (!renumbered_.contains(renumbered_key(given))) {
      rows.emplace_back(given.class_id, given.entry);
    }
  }
  for (const auto& key : renumbered_) {
    if (!now.contains(key)) rows.emplace_back(std::get<1>(key), std::get<2>(key));
  }
  for (const auto& [numbered_in, entry_id] : rows) {
    // An entry that came with the operations was never shown here: what its
    // number was on the computer that made it is that computer's to tell.
    const Entry* entry = state_entry(state, entry_id);
    if (!entry || !entries_.contains(entry_id)) continue;
    // The class the entry now starts in: the one the merge numbered it in,
    // or, when that one is gone (divided or joined since), those of its
    // published class.
    std::vector<std::string> classes;
    if (carried(numbered_in, entry_id)) {
      classes.push_back(numbered_in);
    } else {
      for (const auto& [id, cls] : state.classes) {
        if (cls.published == entry->published && carried(id, entry_id)) classes.push_back(id);
      }
    }
    const auto before = numbers_.find(entry_id);
    for (const std::string& class_id : classes) {
      if (!told.emplace(class_id, entry_id).second) continue;
      // The number it carried here in that class, else in the class of its
      // published class it started in.
      std::optional<std::uint32_t> from;
      if (before != numbers_.end()) {
        if (const auto held = before->second.find(class_id); held != before->second.end()) {
          from = held->second;
        } else {
          for (const auto& [id, number] : before->second) {
            const auto cls = classes_.find(id);
            if (cls != classes_.end() && cls->second.published == entry->published && number) {
              from = number;
              break;
            }
          }
        }
      }
      const std::uint32_t to = *carried(class_id, entry_id);
      if (from != to) shown.push_back(NumberShownAnew{class_id, entry_id, from, to});
    }
  }
  return shown;
}

ReplayNews ReplayMark::news(const ShowState& state) const {
  ReplayNews news;
  for (const Conflict& conflict : state.conflicts) {
    if (!refused_.contains(conflict.operation)) news.refused.push_back(conflict);
  }
  for (const LostResult& lost : lost_results(state)) {
    // A result and marks of one rider in one class are one loss.
    const bool told = !news.lost.empty() && news.lost.back().class_id == lost.class_id &&
                      news.lost.back().entry == lost.entry;
    if (!lost_.contains(lost) && !told) news.lost.push_back(lost);
  }
  news.renumbered = numbers_shown_anew(state);
  for (const auto& [id, cls] : classes_) {
    if (!state.classes.contains(id)) news.classes_gone.emplace(id, cls.number);
  }
  return news;
}

std::optional<std::string> state_apply_operation(ShowState& state, const Operation& operation) {
  Operation taken = operation;
  return offer_operation(state, taken, nullptr);
}

std::optional<std::string> state_apply_operation(ShowState& state, Operation&& operation) {
  return offer_operation(state, operation, nullptr);
}

namespace detail {

namespace {

// A hash of an id from its length and its first and last eight bytes (all
// of it when shorter). Operation ids differ in their stamps, near their end,
// so that spreads them; ids alike there only cost a few more probes.
std::uint64_t id_hash(std::string_view id) {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  if (id.size() >= 8) {
    std::memcpy(&head, id.data(), 8);
    std::memcpy(&tail, id.data() + id.size() - 8, 8);
  } else {
    for (const char c : id) tail = tail << 8 | static_cast<unsigned char>(c);
  }
  std::uint64_t mixed = head ^ (tail * 0x9e3779b97f4a7c15ULL) ^ id.size();
  mixed ^= mixed >> 32;
  mixed *= 0xbf58476d1ce4e5b9ULL;
  return mixed ^ (mixed >> 29);
}

// The ids of a set hashed into a table of at least twice their number (open
// addressing), for many lookups of whether an id is among them. A slot holds
// the id's place in the set plus one, 0 when empty. The table's room is the
// caller's, kept from one set to the next.
class IdLookup {
 public:
  IdLookup(const SortedIds& ids, std::vector<std::uint32_t>& slots) : ids_(ids), slots_(slots) {
    std::size_t size = 16;
    while (size < 2 * ids.size()) size *= 2;
    slots_.assign(size, 0);
    mask_ = size - 1;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      std::size_t slot = id_hash(ids[i]) & mask_;
      while (slots_[slot] != 0) slot = (slot + 1) & mask_;
      slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
  }
  bool contains(std::string_view id) const {
    for (std::size_t slot = id_hash(id) & mask_; slots_[slot] != 0; slot = (slot + 1) & mask_) {
      if (ids_[slots_[slot] - 1] == id) return true;
    }
    return false;
  }

 private:
  const SortedIds& ids_;
  std::vector<std::uint32_t>& slots_;
  std::size_t mask_ = 0;
};

}  // namespace

}  // namespace detail

namespace {

// Whether a finalisation appended now decides nothing otherwise than the
// state did: it lists every accepted result and start-list operation of its
// class, and every refused operation that it would decide (`refused_under`
// tells those apart; unset, every refused operation counts).
bool decides_as_the_state(const ShowState& state, const Finalisation& finalisation,
                          const RefusedUnder& refused_under) {
  const auto applied = state.class_result_operations.find(finalisation.class_id);
  const bool any_applied = applied != state.class_result_operations.end();
  const std::size_t asked = (any_applied ? applied->second.added() : 0) + state.conflicts.size();
  // A class's finalisation lists hundreds of ids, each looked up once:
  // hashed then, rather than searched in the sorted list.
  std::vector<std::uint32_t> slots;
  const std::optional<detail::IdLookup> lookup =
      asked > 16 ? std::optional<detail::IdLookup>(std::in_place, finalisation.based_on, slots)
                 : std::nullopt;
  const auto known = [&](std::string_view id) {
    return lookup ? lookup->contains(id) : finalisation.knows(id);
  };
  if (any_applied) {
    for (std::size_t i = 0; i < applied->second.added(); ++i) {
      if (!known(applied->second.added_at(i))) return false;
    }
  }
  for (const Conflict& conflict : state.conflicts) {
    if (known(conflict.operation)) continue;
    if (!refused_under || refused_under(conflict.operation, finalisation.class_id)) return false;
  }
  return detail::knows_entry_edits(state, finalisation);
}

}  // namespace

Appended state_append_operation(ShowState& state, Operation&& operation,
                                const RefusedUnder& refused_under) {
  Appended appended;
  if (state.last_stamp && !(*state.last_stamp < operation.stamp)) appended.needs_replay = true;
  if (const auto* finalised = std::get_if<ClassFinalised>(&operation.change)) {
    Finalisation met = finalisation_of(*finalised, operation.stamp, operation.id);
    if (detail::misses_held_operations(state, met) ||
        !decides_as_the_state(state, met, refused_under)) {
      appended.needs_replay = true;
    }
    ShowState::FinalisationIndex& index = state.finalisation_index;
    const bool indexed = index.count == state.finalisations.size();
    state.finalisations.push_back(std::move(met));
    if (indexed) {
      index.by_class[state.finalisations.back().class_id].push_back(index.count);
      ++index.count;
    }
  }
  appended.refusal = offer_operation(state, operation, nullptr);
  return appended;
}

SortedIds based_on_ids(const std::vector<std::string>& ids) {
  return SortedIds(ids);
}

Finalisation finalisation_of(const ClassFinalised& finalised, const Stamp& stamp,
                             std::string operation) {
  Finalisation made{finalised.class_id, stamp, based_on_ids(finalised.based_on), {}, {},
                    std::move(operation), {}};
  if (!finalised.listed_entries.empty()) {
    made.listed_entries = finalised.listed_entries;
    std::sort(made.listed_entries.begin(), made.listed_entries.end());
    made.listed_entries.erase(std::unique(made.listed_entries.begin(), made.listed_entries.end()),
                              made.listed_entries.end());
    made.entry_edits = SortedIds(finalised.entry_edits);
  }
  if (!finalised.last_seen.empty()) {
    // By device, each device once with its latest mark.
    made.last_seen = finalised.last_seen;
    std::sort(made.last_seen.begin(), made.last_seen.end(), [](const Stamp& a, const Stamp& b) {
      return a.device != b.device ? a.device < b.device : a > b;
    });
    made.last_seen.erase(std::unique(made.last_seen.begin(), made.last_seen.end(),
                                     [](const Stamp& a, const Stamp& b) {
                                       return a.device == b.device;
                                     }),
                         made.last_seen.end());
  }
  return made;
}

bool Finalisation::holds_back(std::uint64_t entry, std::string_view operation) const {
  return std::binary_search(listed_entries.begin(), listed_entries.end(), entry) &&
         !entry_edits.contains(operation);
}

bool detail::knows_entry_edits(const ShowState& state, const Finalisation& finalisation) {
  for (const std::uint64_t entry : finalisation.listed_entries) {
    const auto edits = state.entry_edit_operations.find(entry);
    if (edits == state.entry_edit_operations.end()) continue;
    for (const std::string& id : edits->second) {
      if (!finalisation.entry_edits.contains(id)) return false;
    }
  }
  return true;
}

namespace {

// The ids as views, sorted and each once, with the bytes they hold.
template <typename Ids>
std::vector<std::string_view> sorted_views(const Ids& ids, std::size_t& bytes) {
  std::vector<std::string_view> views(ids.begin(), ids.end());
  std::sort(views.begin(), views.end());
  views.erase(std::unique(views.begin(), views.end()), views.end());
  bytes = 0;
  for (std::string_view id : views) bytes += id.size();
  return views;
}

// The bytes of the ids when they are in strictly increasing text order,
// none otherwise.
std::optional<std::size_t> bytes_if_sorted(const std::vector<std::string>& ids) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0 && !(ids[i - 1] < ids[i])) return std::nullopt;
    bytes += ids[i].size();
  }
  return bytes;
}

}  // namespace

SortedIds::SortedIds(const std::vector<std::string>& ids) {
  // Written lists are in text order already.
  if (const std::optional<std::size_t> bytes = bytes_if_sorted(ids)) {
    assign_sorted(ids, *bytes);
  } else {
    std::size_t sorted_bytes = 0;
    const std::vector<std::string_view> views = sorted_views(ids, sorted_bytes);
    assign_sorted(views, sorted_bytes);
  }
}

SortedIds::SortedIds(std::initializer_list<std::string_view> ids) {
  std::size_t bytes = 0;
  const std::vector<std::string_view> views = sorted_views(ids, bytes);
  assign_sorted(views, bytes);
}

template <typename Ids>
void SortedIds::assign_sorted(const Ids& ids, std::size_t bytes) {
  // The ends are kept in 32 bits: more bytes of ids than that are more than
  // any log holds.
  if (bytes > UINT32_MAX) base::fail("{} bytes of ids are too many for one set", bytes);
  text_.reserve(bytes);
  ends_.reserve(ids.size());
  for (const auto& id : ids) {
    text_.append(id);
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  }
}

bool SortedIds::contains(std::string_view id) const {
  std::size_t low = 0;
  std::size_t high = size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::string_view held = (*this)[middle];
    if (held == id) return true;
    if (held < id) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return false;
}

void OperationIds::insert(std::string_view id) {
  // Each block twice the room of the one before, from 256 bytes up to 4 KiB
  // (a class with few results keeps little), or one id alone when longer.
  if (blocks_.empty() || blocks_.back().size() + id.size() > blocks_.back().capacity()) {
    const std::size_t room =
        blocks_.empty() ? 256 : std::min<std::size_t>(4096, 2 * blocks_.back().capacity());
    blocks_.emplace_back().reserve(std::max(room, id.size()));
  }
  std::string& block = blocks_.back();
  ids_.push_back(Span{static_cast<std::uint32_t>(blocks_.size() - 1),
                      static_cast<std::uint32_t>(block.size()),
                      static_cast<std::uint32_t>(id.size())});
  block.append(id);
}

void OperationIds::reserve(std::size_t ids, std::size_t size) {
  ids_.reserve(ids);
  // The first block takes them all, up to 64 KiB; the blocks after it keep
  // to 4 KiB as above.
  if (blocks_.empty()) blocks_.emplace_back().reserve(std::min<std::size_t>(ids * size, 1 << 16));
}

bool OperationIds::contains(std::string_view id) const {
  for (std::size_t i = 0; i < added(); ++i) {
    if (added_at(i) == id) return true;
  }
  return false;
}

std::vector<std::string> OperationIds::sorted() const {
  std::vector<std::string_view> ids;
  ids.reserve(added());
  for (std::size_t i = 0; i < added(); ++i) ids.push_back(added_at(i));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return {ids.begin(), ids.end()};
}

namespace detail {

void (*offer_check)(ShowState& state, const Operation& operation) = nullptr;

const std::vector<std::uint64_t>& RiderIndex::entries_of(std::uint64_t person) const {
  static const std::vector<std::uint64_t> kNone;
  auto held = entries_.find(person);
  return held == entries_.end() ? kNone : held->second;
}

void RiderIndex::note(std::uint64_t person, std::uint64_t entry) {
  std::vector<std::uint64_t>& entries = entries_[person];
  if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
}

const std::vector<const std::string*>& StartListIndex::classes_listing(std::uint64_t entry) const {
  static const std::vector<const std::string*> kNone;
  auto held = classes_.find(entry);
  return held == classes_.end() ? kNone : held->second;
}

void StartListIndex::relist(const std::string& class_id, const std::vector<std::uint64_t>& before,
                            const std::vector<Start>* listed) {
  // A list that only moved its riders lists the same entries: the index
  // stays as it is.
  if (listed && listed->size() == before.size()) {
    std::vector<std::uint64_t> now;
    now.reserve(listed->size());
    for (const Start& start : *listed) now.push_back(start.entry);
    std::vector<std::uint64_t> was = before;
    std::sort(now.begin(), now.end());
    std::sort(was.begin(), was.end());
    if (now == was) return;
  }
  const std::string* id = &*ids_.insert(class_id).first;
  for (std::uint64_t entry : before) {
    auto held = classes_.find(entry);
    if (held == classes_.end()) continue;
    std::erase(held->second, id);
    if (held->second.empty()) classes_.erase(held);
  }
  if (!listed) return;
  for (const Start& start : *listed) {
    std::vector<const std::string*>& classes = classes_[start.entry];
    if (std::find(classes.begin(), classes.end(), id) == classes.end()) classes.push_back(id);
  }
}

Replay::Replay(std::vector<Finalisation> finalisations) {
  set_finalisations(state_, std::move(finalisations));
}

void Replay::expect(std::size_t operations) {
  // About one piece in two operations has a last writer (a result field,
  // a rider's order or number, a class field).
  state_.last_writers.reserve(state_.last_writers.size() + operations / 2);
  // Each class's result operations get their share as the class's set is
  // made.
  index_.expected_operations += operations;
}

std::optional<std::string> Replay::offer(Operation& operation) {
  return offer_operation(state_, operation, &index_);
}

bool StreamReplay::offer(Operation& operation) {
  const ShowState& state = replay_.state();
  if (state.last_stamp && operation.stamp < *state.last_stamp) return false;
  if (auto* finalised = std::get_if<ClassFinalised>(&operation.change)) {
    // The ids are copied into the finalisation's set, and the change keeps
    // its strings for the reader to fill with the next finalisation's.
    Finalisation met = finalisation_of(*finalised, operation.stamp, operation.id);
    // An edit of a listed entry that the finalisation does not know is held
    // back by it: the replay of the whole log decides it.
    if (!knows_entry_edits(state, met)) return false;
    // An operation offered before that the finalisation did not see may be
    // one it holds back: the replay of the whole log decides it.
    if (misses_held_operations(state, met)) return false;
    auto undecided = undecided_.find(met.class_id);
    if (undecided != undecided_.end()) {
      Undecided& since = undecided->second;
      auto held = state.class_result_operations.find(met.class_id);
      const OperationIds* applied =
          held == state.class_result_operations.end() ? nullptr : &held->second;
      const std::size_t added = applied ? applied->added() : 0;
      if (since.applied_from < added || !since.refused.empty()) {
        // An operation stamped the same as the finalisation is not decided
        // by it; such ties are left to the replay of the whole log.
        if (state.last_stamp && *state.last_stamp == operation.stamp) return false;
        // A class's finalisation lists hundreds of ids, each looked up once:
        // hashed then, rather than searched in the sorted list.
        const std::size_t asked = added - since.applied_from + since.refused.size();
        const std::optional<IdLookup> lookup =
            asked > 16 ? std::optional<IdLookup>(std::in_place, met.based_on, lookup_slots_)
                       : std::nullopt;
        const auto known = [&](std::string_view id) {
          return lookup ? lookup->contains(id) : met.knows(id);
        };
        if (!std::all_of(since.refused.begin(), since.refused.end(), known)) return false;
        for (std::size_t i = since.applied_from; i < added; ++i) {
          if (!known(applied->added_at(i))) return false;
        }
        since.applied_from = added;
        since.refused.clear();
      }
    }
    finalisations_.push_back(std::move(met));
    replay_.offer(operation);
    return true;
  }
  const std::string* class_id = rule_class_of(operation.change);
  if (!class_id) {
    replay_.offer(operation);
    return true;
  }
  // Operations come in runs of one class: the last class's entry is at hand
  // (the map's entries keep their places).
  if (!last_undecided_ || !same_text(last_undecided_class_, *class_id)) {
    last_undecided_ = &undecided_[*class_id];
    last_undecided_class_ = *class_id;
  }
  Undecided& undecided = *last_undecided_;
  if (replay_.offer(operation)) undecided.refused.push_back(operation.id);
  return true;
}

ShowState StreamReplay::finish() {
  set_finalisations(replay_.state(), std::move(finalisations_));
  return replay_.take();
}

}  // namespace detail

std::string class_label(const std::map<std::string, Class>& classes, const std::string& class_id) {
  auto cls = classes.find(class_id);
  return cls == classes.end() ? class_id : cls->second.number;
}

std::optional<std::string> class_number_shown(const ShowState& state, const std::string& class_id) {
  if (const auto held = state.classes.find(class_id); held != state.classes.end()) {
    return held->second.number;
  }
  if (const auto removed = state.removed_class_numbers.find(class_id);
      removed != state.removed_class_numbers.end()) {
    return removed->second;
  }
  std::uint64_t published = 0;
  const char* const end = class_id.data() + class_id.size();
  const auto [stop, error] = std::from_chars(class_id.data(), end, published);
  if (class_id.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (const auto cls = state.published_classes.find(published);
      cls != state.published_classes.end()) {
    return cls->second.number;
  }
  return std::nullopt;
}

bool class_is_final(const std::map<std::string, Class>& classes, const std::string& class_id) {
  auto cls = classes.find(class_id);
  if (cls == classes.end()) return false;
  if (cls->second.phase) {
    auto parent = classes.find(cls->second.phase->of);
    if (parent != classes.end() && parent->second.status == ClassStatus::Final) return true;
  }
  return cls->second.status == ClassStatus::Final;
}

ClassStatus effective_class_status(const ShowState& state, const Class& cls) {
  if (cls.phase) {
    auto parent = state.classes.find(cls.phase->of);
    if (parent != state.classes.end() && parent->second.status == ClassStatus::Final) {
      return ClassStatus::Final;
    }
  }
  return cls.status;
}

Change finalisation_change(const ShowState& state, const std::string& class_id) {
  ClassFinalised change{class_id, {}, {}, {}, {}};
  auto held = state.class_result_operations.find(class_id);
  if (held != state.class_result_operations.end()) change.based_on = held->second.sorted();
  // The entries that the class's start list and those of its phases hold,
  // and the edits of them the state took.
  std::set<std::uint64_t> listed;
  for (const auto& [id, starts] : state.start_lists) {
    const auto cls = state.classes.find(id);
    const bool of_class =
        id == class_id ||
        (cls != state.classes.end() && cls->second.phase && cls->second.phase->of == class_id);
    if (!of_class) continue;
    for (const Start& start : starts) listed.insert(start.entry);
  }
  std::set<std::string> edits;
  for (const std::uint64_t entry : listed) {
    const auto made = state.entry_edit_operations.find(entry);
    if (made != state.entry_edit_operations.end()) edits.insert(made->second.begin(), made->second.end());
  }
  change.listed_entries.assign(listed.begin(), listed.end());
  change.entry_edits.assign(edits.begin(), edits.end());
  change.last_seen = detail::last_seen_marks(state);
  return change;
}

void record_conflict(ShowState& state, const Operation& operation, const std::string& class_id,
                     ConflictKind kind, std::string message, std::optional<std::string> other,
                     std::vector<std::string> items, nlohmann::json detail) {
  std::uint32_t& count = state.conflict_record_counts[operation.id];
  state.conflict_records.push_back(ConflictRecord{
      .id = operation.id + "#" + std::to_string(count),
      .operation = operation.id,
      .class_id = class_id,
      .kind = kind,
      .message = std::move(message),
      .other = std::move(other),
      .items = std::move(items),
      .detail = std::move(detail),
  });
  ++count;
}

void set_last_writer(ShowState& state, const std::string& key, const Operation& operation) {
  StateTrial::keep_writer(state, key);
  // Assigned in place, so that a piece written again reuses its texts.
  LastWriter& writer = state.last_writers.try_emplace(key).first->second;
  writer.stamp = operation.stamp;
  writer.operation = operation.id;
}

std::optional<std::string> last_writer_operation(const ShowState& state, const std::string& key) {
  auto it = state.last_writers.find(key);
  if (it == state.last_writers.end()) return std::nullopt;
  return it->second.operation;
}

const LastWriter* result_field_writer(const ShowState& state, const std::string& class_id,
                                      std::uint64_t entry, std::string_view field) {
  auto it = state.last_writers.find(detail::result_key(class_id, entry, field));
  return it == state.last_writers.end() ? nullptr : &it->second;
}

namespace detail {

Refusal state_apply_change(ShowState& state, Operation& operation, ClassPlaces* places) {
  return std::visit(
      [&](auto& change) -> Refusal {
        if constexpr (kFinalChecked<std::decay_t<decltype(change)>>) {
          const bool final =
              places ? places->final() : class_is_final(state.classes, change.class_id);
          if (final) return final_refusal(state, change.class_id);
        }
        if constexpr (requires { apply_change(state, operation, change, places); }) {
          return apply_change(state, operation, change, places);
        } else {
          return apply_change(state, operation, change);
        }
      },
      operation.change);
}

Refusal refuse_if_final(const ShowState& state, const std::string& class_id) {
  if (!class_is_final(state.classes, class_id)) return std::nullopt;
  return final_refusal(state, class_id);
}

std::string final_refusal(const ShowState& state, const std::string& class_id) {
  return base::fill("class {} is final", class_label(state.classes, class_id));
}

namespace {

// "<letter>/<class>/<entry>" in the text the thread keeps for piece keys.
std::string& entry_piece_key(char letter, const std::string& class_id, std::uint64_t entry) {
  thread_local std::string key;
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, entry).ptr;
  key.assign(1, letter).append(1, '/').append(class_id).append(1, '/');
  key.append(digits, static_cast<std::size_t>(end - digits));
  return key;
}

}  // namespace

const std::string& piece_key(char letter, const std::string& class_id, std::uint64_t entry) {
  return entry_piece_key(letter, class_id, entry);
}

const std::string& result_key(const std::string& class_id, std::uint64_t entry,
                              std::string_view field) {
  return entry_piece_key('r', class_id, entry).append(1, '/').append(field);
}

}  // namespace detail

}  // namespace corvano::show
