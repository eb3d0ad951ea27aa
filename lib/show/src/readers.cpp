// The named reading entry points over the declarations, and the label sheet
// format's declaration.

#include "corvano/show/readers.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_content.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/show/driving_counts.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/state.hpp"
#include "written_change.hpp"

namespace corvano::show {

namespace json = base::json;

namespace {

// The cast is unchecked: it holds only as long as `Change` is declared as a tagged enum, whose
// form alone offers the lookups by kind used below.
const json::TaggedEnumForm& change_form() {
  return static_cast<const json::TaggedEnumForm&>(json::form_of<Change>());
}

}  // namespace

std::string stored_change_too_long(std::size_t bytes) {
  return base::fill("a stored change of {} bytes, more than the {} bytes a change may hold", bytes,
                    kOperationTextLimit);
}

Change read_stored_change(std::string_view text) {
  // Tested before any parsing, so an overlong text costs no reading; a text of exactly the limit
  // passes.
  if (text.size() > kOperationTextLimit) base::fail("{}", stored_change_too_long(text.size()));
  Change change;
  if (!detail::read_written_change(text, change)) {
    // A false from the first reader is no failure yet: whatever it had already filled in is
    // dropped, and the declared form reads the whole text again from a default value.
    change = Change{};
    json::form_from_text(json::form_of<Change>(), text, &change);
  }
  return change;
}

// A count that is not set passes. The settings alone carry no class number, so the message gives
// just the rule, where `check_class_counts` names the class and the count.
void check_driving_counts(const DrivingSettings& settings) {
  if ((settings.rounds && !cones_rounds_taken(*settings.rounds)) ||
      (settings.obstacles && !marathon_obstacles_taken(*settings.obstacles))) {
    base::fail("{}", kDrivingCountsRule);
  }
}

// Stops at the first count out of bounds, so the order of the tests decides which one is reported.
// Unset counts pass. This refuses the class, where `bound_change_counts` notes the count and goes
// on.
void check_class_counts(const Class& cls) {
  const std::optional<std::uint32_t>& placed = cls.options.placed_count;
  if (placed && *placed < kFewestPlaced) {
    base::fail("class {}: {} placed riders: {}", cls.number, *placed, kFewestPlacedRule);
  }
  const std::optional<std::uint32_t>& starters = cls.options.max_starters;
  if (starters && *starters < kFewestStarters) {
    base::fail("class {}: {} starters: {}", cls.number, *starters, kFewestStartersRule);
  }
  // Ends the checks for a class without driving settings, so a check meant for every class belongs
  // above this line.
  if (!cls.options.driving) return;
  const DrivingSettings& driving = *cls.options.driving;
  if (driving.obstacles && !marathon_obstacles_taken(*driving.obstacles)) {
    base::fail("class {}: {} obstacles: {}", cls.number, *driving.obstacles, kDrivingCountsRule);
  }
  if (driving.rounds && !cones_rounds_taken(*driving.rounds)) {
    base::fail("class {}: {} cones rounds: {}", cls.number, *driving.rounds, kDrivingCountsRule);
  }
}

// Only a `ClassSet` carries such counts; any other change comes back untouched with an empty list.
std::vector<HeldCount> bound_change_counts(Change& change) {
  auto* set = std::get_if<ClassSet>(&change);
  if (set == nullptr) return {};
  std::vector<HeldCount> held;
  const Class& cls = *set->class_;
  // An unset count also arrives with `taken` false, so `count` is tested first and nothing is
  // noted for it.
  const auto hold = [&](std::string_view what, const std::optional<std::uint32_t>& count,
                        bool taken) {
    if (count && !taken) held.push_back({cls.id, std::string(what), *count});
  };
  const ClassOptions& options = cls.options;
  hold("placed riders", options.placed_count,
       options.placed_count && *options.placed_count >= kFewestPlaced);
  hold("starters", options.max_starters,
       options.max_starters && *options.max_starters >= kFewestStarters);
  if (options.driving) {
    const DrivingSettings& driving = *options.driving;
    hold("obstacles", driving.obstacles,
         driving.obstacles && marathon_obstacles_taken(*driving.obstacles));
    hold("cones rounds", driving.rounds, driving.rounds && cones_rounds_taken(*driving.rounds));
  }
  // Must come after the `hold` calls: `cls` refers to this same class, and the list has to carry
  // the numbers as they were read, not as bounded.
  bound_class_counts(set->class_->options);
  // The class in `seen` is bounded too, but its counts are not listed.
  if (set->seen) bound_class_counts((*set->seen)->options);
  return held;
}

// The list comes out by class id, not in the order of the operations.
std::vector<HeldCount> held_counts(const std::vector<Operation>& operations) {
  std::map<std::string, std::vector<HeldCount>> by_class;
  for (const Operation& operation : operations) {
    const auto* set = std::get_if<ClassSet>(&operation.change);
    if (set == nullptr) continue;
    // The operations are read-only here, while bounding writes to the change it is given.
    Change copy = *set;
    std::vector<HeldCount> held = bound_change_counts(copy);
    // A driving phase's count set within its bounds, which its values may
    // raise.
    const Class& cls = *std::get<ClassSet>(copy).class_;
    if (cls.phase && cls.options.driving) {
      const auto within = [&](std::string_view what, std::uint32_t count) {
        const bool named =
            std::ranges::any_of(held, [&](const HeldCount& other) { return other.what == what; });
        // The false marks a count that was within its bounds, so `held_count_notices` speaks of it
        // only if the class's values raise it. A count already listed as out of bounds is not
        // added again.
        if (!named) held.push_back({cls.id, std::string(what), count, false});
      };
      if (cls.phase->kind == PhaseKind::Marathon) {
        within("obstacles", set_marathon_obstacles(*cls.options.driving));
      } else if (cls.phase->kind == PhaseKind::Cones) {
        within("cones rounds", set_cones_rounds(*cls.options.driving));
      }
    }
    // The last `ClassSet` of a class replaces what earlier ones left, even with an empty list: a
    // count out of bounds in the first operation and corrected in the second gives no notice.
    by_class[set->class_->id] = std::move(held);
  }
  std::vector<HeldCount> held;
  for (const auto& [id, counts] : by_class) held.insert(held.end(), counts.begin(), counts.end());
  return held;
}

// With no classes and no earlier raises, only the held counts themselves can give notices.
std::vector<std::string> held_count_notices(const ShowState& state,
                                            const std::vector<HeldCount>& held) {
  return held_count_notices(state, held, {}, {});
}

namespace {

// The class must be in `state`, as `at` throws otherwise; the callers take their raises from
// classes they have just found there.
std::string raise_notice(const ShowState& state, const CountRaise& raise) {
  return base::fill("class {}: {} {} held at {}", state.classes.at(raise.class_id).number,
                    raise.set, raise.what, raise.counted);
}

}  // namespace

// Notices for the held counts come first, in their order, then raises in `classes` that no held
// count covers. `before` silences raises already told, but never a count that was out of bounds.
// Classes no longer in the state are skipped.
std::vector<std::string> held_count_notices(const ShowState& state,
                                            const std::vector<HeldCount>& held,
                                            const std::vector<std::string>& classes,
                                            const std::vector<CountRaise>& before) {
  const auto said_before = [&](const CountRaise& raise) {
    return std::ranges::find(before, raise) != before.end();
  };
  std::vector<std::string> notices;
  for (const HeldCount& count : held) {
    const auto found = state.classes.find(count.class_id);
    if (found == state.classes.end()) continue;
    const Class& cls = found->second;
    if (!count.bound) {
      const std::optional<CountRaise> raise = class_count_raise(state, cls);
      // A class yields at most one raise, which may concern another count than this one, so the
      // names must agree.
      if (raise && raise->what == count.what && !said_before(*raise)) {
        notices.push_back(raise_notice(state, *raise));
      }
      continue;
    }
    // The number reported is the one in force in the state now, which may differ from the bound
    // applied on reading. The names compared must match those given in `bound_change_counts`; any
    // other name is taken as starters.
    std::uint32_t now = 0;
    if (count.what == "obstacles") {
      now = class_marathon_obstacles(state, cls);
    } else if (count.what == "cones rounds") {
      now = class_cones_rounds(state, cls);
    } else if (count.what == "placed riders") {
      now = cls.options.placed_count.value_or(kFewestPlaced);
    } else {
      now = cls.options.max_starters.value_or(kFewestStarters);
    }
    notices.push_back(
        base::fill("class {}: {} {} held at {}", cls.number, count.read, count.what, now));
  }
  for (const CountRaise& raise : count_raises(state, classes)) {
    if (said_before(raise)) continue;
    // A held count of the same class and name was dealt with in the loop above, so its raise is
    // not told twice.
    const bool named = std::ranges::any_of(held, [&](const HeldCount& count) {
      return count.class_id == raise.class_id && count.what == raise.what;
    });
    if (!named) notices.push_back(raise_notice(state, raise));
  }
  return notices;
}

// The set drops repeats and sorts the ids, so a class with ten results entered is looked at once.
std::vector<std::string> count_classes(const std::vector<Operation>& operations) {
  std::set<std::string> classes;
  for (const Operation& operation : operations) {
    if (const auto* set = std::get_if<ClassSet>(&operation.change)) {
      classes.insert(set->class_->id);
    } else if (const auto* entered = std::get_if<ResultEntered>(&operation.change)) {
      classes.insert(entered->class_id);
    } else if (const auto* edited = std::get_if<ResultEdited>(&operation.change)) {
      classes.insert(edited->class_id);
    }
  }
  return {classes.begin(), classes.end()};
}

// Keeps the order of `classes` and skips unknown ids. A list taken from an earlier state can serve
// as `before` in `held_count_notices`.
std::vector<CountRaise> count_raises(const ShowState& state,
                                     const std::vector<std::string>& classes) {
  std::vector<CountRaise> raises;
  for (const std::string& id : classes) {
    const auto found = state.classes.find(id);
    if (found == state.classes.end()) continue;
    if (auto raise = class_count_raise(state, found->second)) raises.push_back(std::move(*raise));
  }
  return raises;
}

Change deserialize_change_from_value(const nlohmann::json& value) {
  return json::from_value<Change>(value);
}

std::size_t change_kind_from_name(std::string_view name) {
  return change_form().identify(name);
}

std::size_t change_kind_from_value(const nlohmann::json& value) {
  return change_form().read_tag(json::content_from_value(value));
}

// `merged` in the answer is always a usable class: if the merged value does not read, it is the
// incoming one and `error` says why, so a caller must look at `error` to tell the two apart. Only
// a `base::Failure` is caught.
MergedClassRead read_merged_class(const nlohmann::json& merged, const Class& incoming) {
  MergedClassRead read;
  try {
    read.merged = json::from_value<Class>(merged);
  } catch (const base::Failure& failure) {
    read.merged = incoming;
    read.error = failure.message();
  }
  return read;
}

std::string default_sheet_align() {
  return "left";
}

}  // namespace corvano::show

using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)

// Only the id, the left margin, the two gaps and the alignment have defaults; the alignment takes
// its own from `default_sheet_align`, since an empty text would name no side.
CORVANO_JSON_DEFINE(corvano::show::Sheet) {
  using S = corvano::show::Sheet;
  // Built once, on the first call, and static because a reference to it is returned.
  static const Record<S> form(
      "struct Sheet",
      {
          field("id", &S::id).defaulted(),
          field("name", &S::name),
          field("cols", &S::cols),
          field("rows", &S::rows),
          field("width_mm", &S::width_mm),
          field("height_mm", &S::height_mm),
          field("top_mm", &S::top_mm),
          field("left_mm", &S::left_mm).defaulted(),
          field("gap_x_mm", &S::gap_x_mm).defaulted(),
          field("gap_y_mm", &S::gap_y_mm).defaulted(),
          field("padding_mm", &S::padding_mm),
          field("font_pt", &S::font_pt),
          field("align", &S::align).defaulted_by(corvano::show::default_sheet_align),
      });
  return form;
}
