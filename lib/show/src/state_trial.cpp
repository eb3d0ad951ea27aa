// A trial of operations on the state itself. Before each operation is
// offered, what it may replace is kept: the records under the keys its kind
// writes (read from the change, before the apply may move its records), the
// bookkeeping every offer touches (the conflicts, the class's result
// operations, the touch times, the last stamp), and, through
// `StateTrial::keep_writer`, every last writer as it is written. Each place
// is kept once per trial, as it stood when the trial first reached it: a
// long trial (an import, a pulled page) keeps at most the state it began
// with, never a copy of a class's start list or result operations for each
// operation that writes them. Taking the trial back restores them newest
// first, so the oldest keeping of a place, the value from before the trial,
// is the one that stays. The operations are offered by the same code as
// every append, so a trial that is kept leaves the state an append would
// have left.

#include "corvano/show/state_trial.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/show/start_numbers.hpp"
#include "state_apply.hpp"

namespace corvano::show {

namespace trial_keys {

// The keys of one map (or the values of one set) kept so far in a trial.
class KeptKeys {
 public:
  virtual ~KeptKeys() = default;
};

// An ordered set for the keys of an ordered container, a hashed one for a
// hashed container's.
template <class Container>
struct KeySetOf {
  using type = std::unordered_set<typename Container::key_type, typename Container::hasher,
                                  typename Container::key_equal>;
};
template <class Container>
requires requires {
  typename Container::key_compare;
}
struct KeySetOf<Container> {
  using type = std::set<typename Container::key_type, typename Container::key_compare>;
};

template <class Container>
class KeptKeysOf final : public KeptKeys {
 public:
  // Whether the key is new to the trial; it is held from now on.
  bool first(const typename Container::key_type& key) { return keys_.insert(key).second; }

 private:
  typename KeySetOf<Container>::type keys_;
};

// Stands for the indexes by id among the places kept.
constexpr char kIdIndexes = 0;

}  // namespace trial_keys

struct StateTrial::Kept {
  std::vector<std::function<void()>> restorers;
  // The places kept so far, by the address of their field: whole fields,
  // and the keys kept of each map or set.
  std::set<const void*> fields;
  std::map<const void*, std::unique_ptr<trial_keys::KeptKeys>> keys;

  // Whether the field is kept for the first time in this trial.
  bool first_field(const void* field) { return fields.insert(field).second; }

  // Whether the key of the map (or value of the set) is kept for the first
  // time in this trial.
  template <class Container>
  bool first_key(const Container& container, const typename Container::key_type& key) {
    std::unique_ptr<trial_keys::KeptKeys>& held = keys[&container];
    if (!held) held = std::make_unique<trial_keys::KeptKeysOf<Container>>();
    return static_cast<trial_keys::KeptKeysOf<Container>&>(*held).first(key);
  }

  // The value under the key, or its absence.
  template <class Map>
  void key(Map& map, const typename Map::key_type& key) {
    if (!first_key(map, key)) return;
    auto held = map.find(key);
    if (held == map.end()) {
      restorers.push_back([&map, key] { map.erase(key); });
    } else {
      restorers.push_back([&map, key, value = held->second]() mutable {
        map.insert_or_assign(key, std::move(value));
      });
    }
  }

  // A whole field (the kinds that rewrite a field at large).
  template <class Field>
  void whole(Field& field) {
    if (!first_field(&field)) return;
    restorers.push_back([&field, value = field]() mutable { field = std::move(value); });
  }

  // The length of a list that only grows.
  template <class List>
  void length(List& list) {
    if (!first_field(&list)) return;
    restorers.push_back([&list, size = list.size()] { list.resize(size); });
  }

  // A record or its absence, put back through `store` or taken out through
  // `erase`, the functions that keep the record's indexes.
  template <class Map, class Store, class Erase>
  void indexed(Map& map, const typename Map::key_type& key, Store store, Erase erase) {
    if (!first_key(map, key)) return;
    auto held = map.find(key);
    if (held == map.end()) {
      restorers.push_back([key, erase] { erase(key); });
    } else {
      restorers.push_back(
          [key, store, value = held->second]() mutable { store(key, std::move(value)); });
    }
  }

  // An entry, with its pair of the index by published class and its slot in
  // the index by id.
  void entry(ShowState& state, std::uint64_t id) {
    key(state.removed_entries, id);
    indexed(
        state.entries, id,
        [&state](std::uint64_t key, Entry value) { store_entry(state, key, std::move(value)); },
        [&state](std::uint64_t key) { erase_entry(state, key); });
  }

  // A person, with its slot in the index by id.
  void person(ShowState& state, std::uint64_t id) {
    indexed(
        state.persons, id,
        [&state](std::uint64_t key, Person value) { store_person(state, key, std::move(value)); },
        [&state](std::uint64_t key) { erase_person(state, key); });
  }

  // A horse, with its slot in the index by id.
  void horse(ShowState& state, std::uint64_t id) {
    indexed(
        state.horses, id,
        [&state](std::uint64_t key, Horse value) { store_horse(state, key, std::move(value)); },
        [&state](std::uint64_t key) { erase_horse(state, key); });
  }

  // A result, with its pair in the index by class.
  void result(ShowState& state, const std::string& class_id, std::uint64_t entry) {
    indexed(
        state.results, ResultKey{class_id, entry},
        [&state](const ResultKey& key, ResultRecord value) {
          store_result(state, key.first, key.second, std::move(value));
        },
        [&state](const ResultKey& key) { erase_result(state, key.first, key.second); });
  }

  // The indexes by id built anew once the maps they point into are back
  // whole: kept before those maps, so taken back after them.
  void id_indexes(ShowState& state) {
    if (!first_field(&trial_keys::kIdIndexes)) return;
    restorers.push_back([&state] { rebuild_id_indexes(state); });
  }

  void member(std::set<std::uint64_t>& set, std::uint64_t value) {
    if (!first_key(set, value)) return;
    if (!set.contains(value)) restorers.push_back([&set, value] { set.erase(value); });
  }
};

namespace {

thread_local StateTrial* running_trial = nullptr;
thread_local ShowState* running_state = nullptr;
thread_local std::uint64_t trials_begun = 0;

void keep_sheet_place(StateTrial::Kept& kept, ShowState& state, const std::string& class_id,
                      const SheetPlace& place) {
  if (const auto* rider = std::get_if<SheetPlace::Rider>(&place.value)) {
    kept.key(state.sheets, SheetKey{class_id, rider->entry, rider->judge});
  } else {
    kept.key(state.aside_sheets, AsideKey{class_id, std::get<SheetPlace::Aside>(place.value).slot});
  }
}

void keep_class_published(StateTrial::Kept& kept, ShowState& state, const std::string& class_id) {
  if (auto cls = state.classes.find(class_id); cls != state.classes.end()) {
    kept.key(state.published_changed_at, cls->second.published);
  }
}

// The records the change's kind writes.
void keep_records(StateTrial::Kept& kept, ShowState& state, const Change& change) {
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, EventImported>) {
          kept.id_indexes(state);
          kept.whole(state.master);
          kept.whole(state.reasons);
          kept.whole(state.categories);
          kept.whole(state.event);
          kept.whole(state.published_classes);
          kept.whole(state.persons);
          kept.whole(state.horses);
          kept.whole(state.entries);
          kept.whole(state.entries_by_published);
          kept.whole(state.delivered_entries);
          kept.whole(state.teams);
          kept.whole(state.scoring_tables);
          kept.whole(state.programmes);
          // Entries whose pair changes take their new pairs' numbers, under
          // fixed numbers given as the event stands after the import.
          if (c.event.fixed_start_numbers && c.event.start_numbers_assigned) {
            kept.whole(state.start_lists);
          }
        } else if constexpr (std::is_same_v<T, PrivateDataDelivered>) {
          for (const Contact& contact : c.contacts) kept.key(state.contacts, contact.person);
          for (const EntryNote& note : c.notes) kept.key(state.notes, note.entry);
        } else if constexpr (std::is_same_v<T, EntryDelivered>) {
          kept.entry(state, c.entry.id);
          kept.key(state.delivered_entries, c.entry.id);
          // An entry whose pair changes takes its new pair's number in its lists.
          if (fixed_numbers_given(state) && state.entries.contains(c.entry.id)) {
            for (const auto& [class_id, starts] : state.start_lists) {
              const bool listed =
                  std::any_of(starts.begin(), starts.end(),
                              [&c](const Start& start) { return start.entry == c.entry.id; });
              if (listed) kept.key(state.start_lists, class_id);
            }
          }
        } else if constexpr (std::is_same_v<T, RolesDelivered>) {
          kept.whole(state.roles);
        } else if constexpr (std::is_same_v<T, OfficialsDelivered>) {
          kept.whole(state.officials);
        } else if constexpr (std::is_same_v<T, AssignmentLookedUp>) {
          kept.key(state.assignments, c.assignment);
        } else if constexpr (std::is_same_v<T, Uploaded>) {
          kept.key(state.uploads, c.upload);
          if (const auto* withdrawn = std::get_if<Upload::StartListsWithdrawn>(&c.upload.value)) {
            kept.key(state.uploads, Upload{Upload::StartLists{withdrawn->published}});
          }
        } else if constexpr (std::is_same_v<T, EventNumbersSet>) {
          kept.whole(state.event);
        } else if constexpr (std::is_same_v<T, ClassSet>) {
          kept.key(state.classes, c.class_->id);
        } else if constexpr (std::is_same_v<T, ClassRemoved>) {
          // A rider another device put on the removed list starts in
          // another class of its published class (its list, and its teams
          // in a team class): rare enough to keep both whole.
          kept.whole(state.classes);
          kept.whole(state.start_lists);
          kept.key(state.removed_class_numbers, c.class_id);
        } else if constexpr (std::is_same_v<T, ClassFinalised> ||
                             std::is_same_v<T, ClassReopened>) {
          kept.key(state.classes, c.class_id);
        } else if constexpr (std::is_same_v<T, PublishedClassEdited>) {
          kept.key(state.published_classes, c.published);
        } else if constexpr (std::is_same_v<T, PrizesSet>) {
          kept.key(state.prizes, c.published);
        } else if constexpr (std::is_same_v<T, ProgrammeSet>) {
          kept.key(state.programmes, c.programme.id);
        } else if constexpr (std::is_same_v<T, ScoringTableSet>) {
          kept.key(state.scoring_tables, c.table.id);
        } else if constexpr (std::is_same_v<T, EntryAdded>) {
          kept.entry(state, c.entry.id);
        } else if constexpr (std::is_same_v<T, EntryEdited>) {
          kept.entry(state, c.entry);
        } else if constexpr (std::is_same_v<T, EntryRemoved>) {
          kept.entry(state, c.entry);
          for (const auto& [class_id, starts] : state.start_lists) {
            const bool listed = std::any_of(starts.begin(), starts.end(), [&c](const Start& start) {
              return start.entry == c.entry;
            });
            if (listed) kept.key(state.start_lists, class_id);
          }
        } else if constexpr (std::is_same_v<T, PersonAdded>) {
          kept.person(state, c.person.id);
        } else if constexpr (std::is_same_v<T, HorseAdded>) {
          kept.horse(state, c.horse.id);
        } else if constexpr (std::is_same_v<T, AddressSet>) {
          kept.key(state.contacts, c.person);
          kept.person(state, c.person);
          kept.member(state.local_address_persons, c.person);
          for (const auto& [id, entry] : state.entries) {
            if (entry.rider == c.person && entry.rider_on_entry) kept.entry(state, id);
          }
        } else if constexpr (std::is_same_v<T, TeamSet>) {
          kept.key(state.teams, c.team.id);
        } else if constexpr (std::is_same_v<T, TeamRemoved>) {
          kept.key(state.teams, c.team);
          for (const auto& [id, cls] : state.classes) {
            if (std::find(cls.teams.begin(), cls.teams.end(), c.team) != cls.teams.end()) {
              kept.key(state.classes, id);
            }
          }
        } else if constexpr (std::is_same_v<T, ResultEdited> || std::is_same_v<T, ResultEntered> ||
                             std::is_same_v<T, ResultRemoved>) {
          kept.result(state, c.class_id, c.entry);
        } else if constexpr (std::is_same_v<T, JudgeSheetEntered> ||
                             std::is_same_v<T, SheetEdited>) {
          kept.key(state.sheets, SheetKey{c.class_id, c.entry, c.judge});
        } else if constexpr (std::is_same_v<T, SheetMoved>) {
          keep_sheet_place(kept, state, c.class_id, c.from);
          keep_sheet_place(kept, state, c.class_id, c.to);
        } else if constexpr (std::is_same_v<T, SheetSet>) {
          keep_sheet_place(kept, state, c.class_id, c.place);
        } else if constexpr (std::is_same_v<T, TeamSheetEdited>) {
          kept.key(state.team_sheets, TeamSheetKey{c.class_id, c.team, c.judge});
        } else if constexpr (std::is_same_v<T, TeamResultEntered>) {
          kept.key(state.team_results, TeamResultKey{c.class_id, c.team});
        } else if constexpr (std::is_same_v<T, RankSet>) {
          kept.key(state.ranks, RankKey{c.class_id, c.competitor});
        } else if constexpr (std::is_same_v<T, JuryPenaltySet>) {
          kept.key(state.jury_penalties, ResultKey{c.class_id, c.entry});
        } else if constexpr (std::is_same_v<T, AssignmentSet>) {
          kept.key(state.assignments, c.assignment.id);
        } else if constexpr (std::is_same_v<T, AssignmentRemoved>) {
          kept.key(state.assignments, c.assignment);
        } else if constexpr (std::is_same_v<T, CombinedSet>) {
          kept.key(state.combined, c.ranking.id);
        } else if constexpr (std::is_same_v<T, CombinedRemoved>) {
          kept.key(state.combined, c.id);
        } else if constexpr (std::is_same_v<T, StartsSet>) {
          if (state.classes.contains(c.class_id)) {
            kept.key(state.start_lists, c.class_id);
          } else {
            // The list of a class taken away on another device: its added
            // riders start in another class of their published class.
            kept.whole(state.classes);
            kept.whole(state.start_lists);
          }
        } else {
          static_assert(sizeof(T) == 0, "every kind of change keeps what it writes");
        }
      },
      change);
}

// The touch times an applied change may move (see the offering of an
// operation): the change's class, its parent and their published classes,
// or for the kinds that touch an entry's classes, each class listing it.
void keep_touch_times(StateTrial::Kept& kept, ShowState& state, const Change& change) {
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, EntryDelivered> || std::is_same_v<T, EntryAdded> ||
                      std::is_same_v<T, EntryEdited>) {
          std::uint64_t entry = 0;
          if constexpr (std::is_same_v<T, EntryEdited>) {
            entry = c.entry;
          } else {
            entry = c.entry.id;
          }
          // The classes whose start list holds the entry, one by one (a
          // replay keeps places in this map); the published classes whole.
          for (const auto& [class_id, starts] : state.start_lists) {
            if (std::any_of(starts.begin(), starts.end(),
                            [entry](const Start& start) { return start.entry == entry; })) {
              kept.key(state.class_changed_at, class_id);
            }
          }
          kept.whole(state.published_changed_at);
        } else if constexpr (std::is_same_v<T, ClassSet>) {
          keep_class_published(kept, state, c.class_->id);
          kept.key(state.published_changed_at, c.class_->published);
        } else if constexpr (std::is_same_v<T, StartsSet>) {
          keep_class_published(kept, state, c.class_id);
        } else if constexpr (std::is_same_v<T, AssignmentSet>) {
          if (c.assignment.class_id) {
            kept.key(state.class_changed_at, *c.assignment.class_id);
            keep_class_published(kept, state, *c.assignment.class_id);
          }
        } else if constexpr (detail::kResultKind<T>) {
          kept.key(state.class_changed_at, c.class_id);
          if constexpr (std::is_same_v<T, JuryPenaltySet>) {
            auto cls = state.classes.find(c.class_id);
            if (cls != state.classes.end() && cls->second.phase) {
              kept.key(state.class_changed_at, cls->second.phase->of);
            }
          }
        }
      },
      change);
}

// What every offer may change besides the records: the conflicts and their
// records, the delivery notices, the last stamp, the class's result
// operations and the finalisations with their bookkeeping.
void keep_bookkeeping(StateTrial::Kept& kept, ShowState& state, const Operation& operation) {
  kept.whole(state.last_stamp);
  kept.length(state.conflicts);
  kept.length(state.conflict_records);
  kept.length(state.delivery_notices);
  kept.length(state.renumbered);
  kept.key(state.conflict_record_counts, operation.id);
  kept.key(state.device_marks, operation.stamp.device);
  kept.whole(state.division_aside);
  if (const std::string* class_id = detail::rule_class_of(operation.change)) {
    // The class's result operations whole: an applied operation adds its id.
    kept.key(state.class_result_operations, *class_id);
  }
  if (const auto* edited = std::get_if<EntryEdited>(&operation.change)) {
    kept.key(state.entry_edit_operations, edited->entry);
  } else if (const auto* removed = std::get_if<EntryRemoved>(&operation.change)) {
    kept.key(state.entry_edit_operations, removed->entry);
  }
  if (const auto* finalised = std::get_if<ClassFinalised>(&operation.change)) {
    kept.length(state.finalisations);
    kept.whole(state.finalisation_index.count);
    kept.key(state.finalisation_index.by_class, finalised->class_id);
  }
}

}  // namespace

StateTrial::StateTrial(ShowState& state)
    : state_(state), kept_(std::make_unique<Kept>()), outer_(running_trial) {
  running_trial = this;
  running_state = &state;
  ++trials_begun;
}

StateTrial::~StateTrial() {
  running_trial = outer_;
  running_state = outer_ ? &outer_->state_ : nullptr;
}

Appended StateTrial::offer(Operation&& operation, const RefusedUnder& refused_under) {
  keep_bookkeeping(*kept_, state_, operation);
  keep_records(*kept_, state_, operation.change);
  keep_touch_times(*kept_, state_, operation.change);
  return state_append_operation(state_, std::move(operation), refused_under);
}

void StateTrial::roll_back() {
  std::vector<std::function<void()>>& restorers = kept_->restorers;
  for (auto it = restorers.rbegin(); it != restorers.rend(); ++it) (*it)();
  restorers.clear();
  kept_->fields.clear();
  kept_->keys.clear();
}

bool StateTrial::runs_on(const ShowState& state) {
  return running_state == &state;
}

std::uint64_t StateTrial::begun() {
  return trials_begun;
}

void StateTrial::keep_writer(ShowState& state, const std::string& key) {
  if (running_state == &state) running_trial->kept_->key(state.last_writers, key);
}

}  // namespace corvano::show
