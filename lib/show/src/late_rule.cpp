// The rule that decides that a change came too late for a finalisation, for
// every kind and the phases of a class made of phases (see
// corvano/show/late_rule.hpp), and the division set aside that meets a final
// class.

#include "corvano/show/late_rule.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/show/state.hpp"
#include "replay.hpp"
#include "state_apply.hpp"

namespace corvano::show {

namespace {

// The operation being offered, with the state it is offered to; whether a
// finalisation that records what it saw missed it is found once, when first
// asked.
struct Offered {
  const ShowState* state = nullptr;
  const Operation* operation = nullptr;
  // 0 not asked yet, 1 none missed it, 2 one did.
  unsigned missed = 0;
};

thread_local Offered offered;

// Whether a finalisation that records what it saw, stamped after the
// operation, did not see it: only then can the operation be late for any
// class.
bool missed_by_any(const ShowState& state, const Operation& operation) {
  return std::ranges::any_of(state.finalisations, [&](const Finalisation& f) {
    return !f.last_seen.empty() && f.stamp > operation.stamp &&
           !f.saw(operation.stamp, operation.id);
  });
}

// The parent class of a phase; none for a class that is no phase.
const std::string* parent_of(const ShowState& state, const std::string& class_id) {
  const auto cls = state.classes.find(class_id);
  if (cls == state.classes.end() || !cls->second.phase) return nullptr;
  return &cls->second.phase->of;
}

}  // namespace

bool Finalisation::saw(const Stamp& stamp, std::string_view id) const {
  if (knows(id)) return true;
  const auto mark = std::ranges::lower_bound(last_seen, stamp.device, {}, &Stamp::device);
  if (mark == last_seen.end() || mark->device != stamp.device) return false;
  return std::pair(stamp.millis, stamp.counter) <= std::pair(mark->millis, mark->counter);
}

namespace detail {

OfferedOperation::OfferedOperation(const ShowState& state, const Operation& operation)
    : state_before_(offered.state),
      operation_before_(offered.operation),
      missed_before_(offered.missed) {
  offered = Offered{&state, &operation, 0};
}

OfferedOperation::~OfferedOperation() {
  offered = Offered{state_before_, operation_before_, missed_before_};
}

const Finalisation* first_later_finalisation(const ShowState& state, const std::string& class_id,
                                             const Stamp& stamp, ClassPlaces* places) {
  const auto later = [&](const Finalisation& f) {
    return same_text(f.class_id, class_id) && f.stamp > stamp;
  };
  const ShowState::FinalisationIndex& index = state.finalisation_index;
  if (index.count != state.finalisations.size()) {
    auto found = std::find_if(state.finalisations.begin(), state.finalisations.end(), later);
    return found == state.finalisations.end() ? nullptr : &*found;
  }
  const std::vector<std::size_t>* positions = nullptr;
  if (places) {
    positions = places->finalisations(state, class_id);
  } else if (auto held = index.by_class.find(class_id); held != index.by_class.end()) {
    positions = &held->second;
  }
  if (!positions) return nullptr;
  for (std::size_t position : *positions) {
    if (later(state.finalisations[position])) return &state.finalisations[position];
  }
  return nullptr;
}

const Finalisation* deciding_finalisation(const ShowState& state, const std::string& class_id,
                                          const Stamp& stamp, ClassPlaces* places) {
  if (state.finalisations.empty()) return nullptr;
  const Finalisation* own = first_later_finalisation(state, class_id, stamp, places);
  const std::string* parent = parent_of(state, class_id);
  if (!parent) return own;
  // A finalisation of the class stored before it recorded what it saw never
  // decided for its phases.
  const Finalisation* of_class = first_later_finalisation(state, *parent, stamp, nullptr);
  if (!of_class || of_class->last_seen.empty()) return own;
  return own && own->stamp < of_class->stamp ? own : of_class;
}

bool ranking_held(const ShowState& state, const Class& cls) {
  if (effective_class_status(state, cls) == ClassStatus::Final) return true;
  if (offered.state != &state || !offered.operation) return false;
  if (offered.missed == 0) offered.missed = missed_by_any(state, *offered.operation) ? 2 : 1;
  return offered.missed == 2 && late_finalisation(state, cls.id, *offered.operation);
}

std::string kept_refusal(const ShowState& state, const Class& cls) {
  if (effective_class_status(state, cls) == ClassStatus::Final) {
    return final_refusal(state, cls.id);
  }
  return base::fill("late change for final class {}", cls.number);
}

void note_device_mark(ShowState& state, const Stamp& stamp) {
  const std::pair<std::uint64_t, std::uint32_t> at{stamp.millis, stamp.counter};
  auto held = state.device_marks.find(stamp.device);
  if (held == state.device_marks.end()) {
    state.device_marks.emplace(stamp.device, at);
  } else if (held->second < at) {
    held->second = at;
  }
}

std::vector<Stamp> last_seen_marks(const ShowState& state) {
  std::vector<Stamp> marks;
  marks.reserve(state.device_marks.size());
  for (const auto& [device, at] : state.device_marks) {
    marks.push_back(Stamp{at.first, at.second, device});
  }
  return marks;
}

bool misses_held_operations(const ShowState& state, const Finalisation& finalisation) {
  if (finalisation.last_seen.empty()) return false;
  return std::ranges::any_of(state.device_marks, [&](const auto& mark) {
    return !finalisation.saw(Stamp{mark.second.first, mark.second.second, mark.first}, {});
  });
}

namespace {

bool of_published(const ShowState& state, const std::string& class_id, std::uint64_t published,
                  const std::vector<std::string>& made) {
  if (std::ranges::find(made, class_id) != made.end()) return true;
  const auto cls = state.classes.find(class_id);
  return cls != state.classes.end() && cls->second.published == published;
}

// Whether the operation is one more change of the division set aside: of
// the same command (the same computer and author, next in the log) and
// about the same published class.
bool continues(const ShowState& state, const ShowState::DivisionAside& aside,
               const Operation& operation) {
  if (operation.stamp.device != aside.device || operation.author != aside.author) return false;
  return std::visit(
      [&](const auto& c) -> bool {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, ClassSet>) {
          return c.class_->published == aside.published;
        } else if constexpr (std::is_same_v<T, StartsSet> || std::is_same_v<T, ClassRemoved>) {
          return of_published(state, c.class_id, aside.published, aside.classes);
        } else if constexpr (std::is_same_v<T, AssignmentSet>) {
          return c.assignment.class_id &&
                 of_published(state, *c.assignment.class_id, aside.published, aside.classes);
        } else if constexpr (std::is_same_v<T, AssignmentRemoved>) {
          const auto held = state.assignments.find(c.assignment);
          return held != state.assignments.end() && held->second.class_id &&
                 of_published(state, *held->second.class_id, aside.published, aside.classes);
        } else {
          return false;
        }
      },
      operation.change);
}

// The class of the published class that starts riders and whose ranking
// is held against the operation, a phase left out; none when none is. A
// class added beside it would start its riders a second time.
const Class* held_class_of(const ShowState& state, std::uint64_t published) {
  for (const auto& [id, cls] : state.classes) {
    if (cls.published != published || cls.phase) continue;
    const auto rows = state.start_lists.find(id);
    if (rows == state.start_lists.end() || rows->second.empty()) continue;
    if (ranking_held(state, cls)) return &cls;
  }
  return nullptr;
}

}  // namespace

Refusal set_aside_division(ShowState& state, const Operation& operation) {
  std::optional<ShowState::DivisionAside>& aside = state.division_aside;
  if (aside && !continues(state, *aside, operation)) aside.reset();
  if (!aside) {
    const auto* set = std::get_if<ClassSet>(&operation.change);
    if (!set || set->seen || set->class_->phase || state.classes.contains(set->class_->id)) {
      return std::nullopt;
    }
    const Class* held = held_class_of(state, set->class_->published);
    if (!held) return std::nullopt;
    aside =
        ShowState::DivisionAside{operation.stamp.device, operation.author, set->class_->published,
                                 operation.id,           held->id,         {}};
  }
  if (const auto* set = std::get_if<ClassSet>(&operation.change);
      set && !state.classes.contains(set->class_->id)) {
    aside->classes.push_back(set->class_->id);
  }
  const auto final_class = state.classes.find(aside->final_class);
  const std::string number =
      final_class == state.classes.end() ? aside->final_class : final_class->second.number;
  record_conflict(
      state, operation, aside->final_class, ConflictKind::FinalKept,
      base::fill("class {} is final: the division of its class is not taken; reopen the class "
                 "to make it",
                 number),
      std::nullopt, {}, nlohmann::json{{"division", aside->published}, {"with", aside->first}});
  if (final_class == state.classes.end()) {
    return base::fill("late change for final class {}", number);
  }
  return kept_refusal(state, final_class->second);
}

}  // namespace detail

const Finalisation* deciding_finalisation(const ShowState& state, const std::string& class_id,
                                          const Stamp& stamp) {
  return detail::deciding_finalisation(state, class_id, stamp, nullptr);
}

const Finalisation* late_finalisation(const ShowState& state, const std::string& class_id,
                                      const Operation& operation) {
  const Finalisation* decider = deciding_finalisation(state, class_id, operation.stamp);
  if (!decider || decider->last_seen.empty()) return nullptr;
  return decider->saw(operation.stamp, operation.id) ? nullptr : decider;
}

}  // namespace corvano::show
