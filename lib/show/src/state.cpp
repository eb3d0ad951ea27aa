// The replay of a show's log and the offering of one operation to the state:
// the rule for changes made before a finalisation, the dispatch by kind, the
// touch times of classes and the conflict bookkeeping.

#include "corvano/show/state.hpp"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "corvano/base/failure.hpp"
#include "state_apply.hpp"

namespace corvano::show {

namespace {

using detail::kFinalChecked;
using detail::kResultKind;

// The class of a change under the finalisation rule, or none.
const std::string* finalised_class_of(const Change& change) {
  return std::visit(
      [](const auto& c) -> const std::string* {
        using T = std::decay_t<decltype(c)>;
        if constexpr (kFinalChecked<T>) {
          return &c.class_id;
        } else {
          return nullptr;
        }
      },
      change);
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

// An entry's classes with a result of it, and its published class.
void touch_entry(ShowState& state, std::uint64_t entry, std::uint64_t millis) {
  for (const auto& [class_id, starts] : state.start_lists) {
    if (!state.results.contains(ResultKey{class_id, entry})) continue;
    const bool listed = std::any_of(starts.begin(), starts.end(),
                                    [entry](const Start& s) { return s.entry == entry; });
    if (listed) touch(state.class_changed_at, class_id, millis);
  }
  auto held = state.entries.find(entry);
  if (held != state.entries.end())
    touch(state.published_changed_at, held->second.published, millis);
}

// The classes and published classes an applied operation touched.
void touch_classes(ShowState& state, const Operation& operation) {
  const std::uint64_t millis = operation.stamp.millis;
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, EntryDelivered> || std::is_same_v<T, EntryAdded>) {
          touch_entry(state, c.entry.id, millis);
        } else if constexpr (std::is_same_v<T, EntryEdited>) {
          touch_entry(state, c.entry, millis);
        } else if constexpr (std::is_same_v<T, ClassSet>) {
          touch_published_of_class(state, c.class_->id, millis);
        } else if constexpr (std::is_same_v<T, StartsSet>) {
          touch_published_of_class(state, c.class_id, millis);
        } else if constexpr (std::is_same_v<T, AssignmentSet>) {
          if (c.assignment.class_id) {
            touch(state.class_changed_at, *c.assignment.class_id, millis);
            touch_published_of_class(state, *c.assignment.class_id, millis);
          }
        } else if constexpr (std::is_same_v<T, JuryPenaltySet>) {
          touch(state.class_changed_at, c.class_id, millis);
          auto cls = state.classes.find(c.class_id);
          if (cls != state.classes.end() && cls->second.phase) {
            touch(state.class_changed_at, cls->second.phase->of, millis);
          }
        } else if constexpr (kResultKind<T>) {
          touch(state.class_changed_at, c.class_id, millis);
        }
      },
      operation.change);
}

// Adds the finalisation an operation makes, if it is a ClassFinalised.
void add_finalisation(std::vector<Finalisation>& finalisations, const Operation& operation) {
  if (const auto* finalised = std::get_if<ClassFinalised>(&operation.change)) {
    finalisations.push_back(Finalisation{finalised->class_id,
                                         operation.stamp,
                                         {finalised->based_on.begin(), finalised->based_on.end()}});
  }
}

// The first finalisation of the class, in list order, stamped after `stamp`.
const Finalisation* first_later_finalisation(const ShowState& state, const std::string& class_id,
                                             const Stamp& stamp) {
  const auto later = [&](const Finalisation& f) {
    return f.class_id == class_id && f.stamp > stamp;
  };
  const ShowState::FinalisationIndex& index = state.finalisation_index;
  if (index.count != state.finalisations.size()) {
    auto found = std::find_if(state.finalisations.begin(), state.finalisations.end(), later);
    return found == state.finalisations.end() ? nullptr : &*found;
  }
  auto positions = index.by_class.find(class_id);
  if (positions == index.by_class.end()) return nullptr;
  for (std::size_t position : positions->second) {
    if (later(state.finalisations[position])) return &state.finalisations[position];
  }
  return nullptr;
}

}  // namespace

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
  std::vector<const Operation*> order;
  order.reserve(operations.size());
  for (const Operation& operation : operations) order.push_back(&operation);
  std::stable_sort(order.begin(), order.end(),
                   [](const Operation* a, const Operation* b) { return a->stamp < b->stamp; });
  ShowState state;
  std::vector<Finalisation> finalisations;
  for (const Operation* operation : order) add_finalisation(finalisations, *operation);
  set_finalisations(state, std::move(finalisations));
  for (const Operation* operation : order) state_apply_operation(state, *operation);
  return state;
}

std::optional<std::string> state_apply_operation(ShowState& state, const Operation& operation) {
  detail::Refusal refusal;
  if (const std::string* class_id = finalised_class_of(operation.change)) {
    // Only the first finalisation of the class stamped after the operation
    // decides whether the operation came too late.
    const Finalisation* decider = first_later_finalisation(state, *class_id, operation.stamp);
    if (decider && !decider->based_on.contains(operation.id)) {
      record_conflict(state, operation, *class_id, ConflictKind::BeforeFinalised,
                      "made before the class was finalised, but not known to the finalisation",
                      std::nullopt, {}, nullptr);
      refusal = base::fill("late change for final class {}", class_label(state.classes, *class_id));
    }
    if (!refusal) {
      refusal = detail::state_apply_change(state, operation);
      if (!refusal) state.class_result_operations[*class_id].insert(operation.id);
    }
  } else {
    refusal = detail::state_apply_change(state, operation);
  }
  if (!refusal) touch_classes(state, operation);
  state.last_stamp = operation.stamp;
  if (refusal) state.conflicts.push_back(Conflict{operation.id, *refusal});
  return refusal;
}

std::string class_label(const std::map<std::string, Class>& classes, const std::string& class_id) {
  auto cls = classes.find(class_id);
  return cls == classes.end() ? class_id : cls->second.number;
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
  ClassFinalised change{class_id, {}};
  auto held = state.class_result_operations.find(class_id);
  if (held != state.class_result_operations.end()) {
    change.based_on.assign(held->second.begin(), held->second.end());
  }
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

void set_last_writer(ShowState& state, std::string key, const Operation& operation) {
  state.last_writers.insert_or_assign(std::move(key), LastWriter{operation.stamp, operation.id});
}

std::optional<std::string> last_writer_operation(const ShowState& state, const std::string& key) {
  auto it = state.last_writers.find(key);
  if (it == state.last_writers.end()) return std::nullopt;
  return it->second.operation;
}

namespace detail {

Refusal state_apply_change(ShowState& state, const Operation& operation) {
  return std::visit(
      [&](const auto& change) -> Refusal {
        if constexpr (kFinalChecked<std::decay_t<decltype(change)>>) {
          if (Refusal refusal = refuse_if_final(state, change.class_id)) return refusal;
        }
        return apply_change(state, operation, change);
      },
      operation.change);
}

Refusal refuse_if_final(const ShowState& state, const std::string& class_id) {
  if (!class_is_final(state.classes, class_id)) return std::nullopt;
  return base::fill("class {} is final", class_label(state.classes, class_id));
}

}  // namespace detail

}  // namespace corvano::show
