// The start-order commands: the draw, moving one start, splitting a class,
// numbering a class and the whole show, the switch of fixed numbers,
// reordering, the start-list layout and applying a division into sections.
// Each reads its arguments in table order (the first that fails ends the
// command before anything is done) and runs its builder on the editing road.
// The draw and `number_show` take their seed before the show is named, so the
// office's draw generator advances even when the command then fails.

#include <nlohmann/json.hpp>
#include <span>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/edits/sections.hpp"
#include "corvano/edits/start_order.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/record_ids.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/reference_views.hpp"
#include "entries_touched.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;
using show::ShowState;

json draw_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::uint64_t seed = next_draw_seed(office);
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "draw",
      [&](const ShowState& state) { return edits::prepare_draw(state, class_id, seed); },
      naming_classes({class_id}));
}

json move_start_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::uint64_t entry = required_unsigned(args, "entry");
  const std::uint64_t to = required_unsigned(args, "to");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "move_start",
      [&](const ShowState& state) { return edits::prepare_move_start(state, class_id, entry, to); },
      naming_entries({entry}, {class_id}));
}

// What the sections made by a split or a division took over from their class,
// for the page to tell: "officials" when the class's officials were copied to
// them, "start_times" when they carry its start times on. Empty when the
// changes make no new class.
json copied_to_new_sections(const ShowState& state, const edits::Changes& changes) {
  bool officials = false;
  bool times = false;
  for (const show::Change& change : changes) {
    if (std::holds_alternative<show::AssignmentSet>(change)) officials = true;
    const auto* set = std::get_if<show::ClassSet>(&change);
    if (set && !state.classes.contains(set->class_->id) &&
        std::holds_alternative<show::StartListLayoutStartTimes>(
            set->class_->start_list.layout.value)) {
      times = true;
    }
  }
  json copied = json::array();
  if (officials) copied.push_back("officials");
  if (times) copied.push_back("start_times");
  return copied;
}

json split_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::uint64_t parts = unsigned_argument(args, "parts").value_or(2);
  const std::string show = string_argument(args, "show");
  const std::uint64_t millis = office.now_millis();
  json copied = json::array();
  json answer = with_show_mut_named(
      office, show, "split",
      [&](const ShowState& state) {
        edits::Changes changes = edits::prepare_split(state, class_id, parts,
                                                      new_event_record_id(office, state, millis));
        copied = copied_to_new_sections(state, changes);
        return changes;
      },
      naming_classes({class_id}));
  answer["copied"] = std::move(copied);
  return answer;
}

json number_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  // The low 32 bits of a whole number from 0 up; 1 for anything else.
  const auto first = static_cast<std::uint32_t>(unsigned_argument(args, "first").value_or(1));
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "number",
      [&](const ShowState& state) { return edits::prepare_number(state, class_id, first); },
      naming_classes({class_id}));
}

json set_fixed_numbers_command(Office& office, const json& args) {
  const json& fixed = argument_value(args, "fixed");
  if (!fixed.is_boolean()) base::fail("missing argument fixed");
  const bool value = fixed.get<bool>();
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "set_fixed_numbers",
      [&](const ShowState& state) { return edits::prepare_set_fixed_numbers(state, value); },
      naming_show(std::nullopt, value ? "fixed_numbers_on" : "fixed_numbers_off"));
}

json number_show_command(Office& office, const json& args) {
  const edits::ShowNumberOrder order =
      edits::show_number_order_of(text_argument_or(args, "order", "name"));
  const bool descending = flag_argument(args, "descending");
  const std::uint64_t seed = next_draw_seed(office);
  const std::string show = string_argument(args, "show");
  std::pair<std::size_t, std::size_t> numbered;
  return with_show_mut_named(
      office, show, "number_show",
      [&](const ShowState& state) {
        edits::Changes changes = edits::prepare_number_show(state, order, descending, seed);
        numbered = numbered_by(changes);
        return changes;
      },
      [&](const ShowState& state) { return naming_show(numbered)(state); });
}

edits::ReorderRule reorder_rule(const json& args) {
  const std::string by = string_argument(args, "by");
  if (by == "name") return edits::ReorderByRider{};
  if (by == "horse") return edits::ReorderByHorse{};
  if (by == "winning_points") return edits::ReorderByWinningPoints{};
  if (by == "follow") return edits::ReorderLikeClass{string_argument(args, "other")};
  if (by == "ranking") return edits::ReorderAfterRanking{string_argument(args, "other")};
  if (by == "from") return edits::ReorderFromStarter{required_unsigned(args, "entry")};
  base::fail("no start order called {}", by);
}

json reorder_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const edits::ReorderRule rule = reorder_rule(args);
  const bool descending = flag_argument(args, "descending");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "reorder",
      [&](const ShowState& state) {
        return edits::prepare_reorder(state, class_id, rule, descending);
      },
      naming_classes({class_id}));
}

json set_layout_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  show::StartListSetup setup;
  try {
    setup = base::json::from_value<show::StartListSetup>(argument_value(args, "setup"));
  } catch (const base::Failure& failure) {
    base::fail("layout: {}", failure.message());
  }
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "set_layout",
      [&](const ShowState& state) { return edits::prepare_set_layout(state, class_id, setup); },
      naming_classes({class_id}));
}

// The plan's entry ids as the page showed them, per rider: an array of
// arrays of entry numbers; none when the page sent none.
std::optional<edits::SectionNumbers> seen_entries_argument(const json& args) {
  const json& value = argument_value(args, "entries");
  if (value.is_null()) return std::nullopt;
  if (!value.is_array()) base::fail("missing argument entries");
  edits::SectionNumbers seen;
  for (const json& rider : value) {
    if (!rider.is_array()) base::fail("entries: numbers");
    seen.push_back(collect_entry_numbers(rider));
  }
  return seen;
}

// The riders whose start number did not travel into their section, for the
// page to name: the section's class number, the entry, its rider and horse
// as shown, the number it brought and the one it came in with (null for
// none).
json renumbered_riders(const ShowState& state,
                       const std::vector<edits::SectionNumberChange>& renumbered) {
  json out = json::array();
  for (const edits::SectionNumberChange& change : renumbered) {
    json rider = {{"class", change.number},
                  {"entry", change.entry},
                  {"from", change.from},
                  {"to", change.to ? json(*change.to) : json(nullptr)}};
    const auto entry = state.entries.find(change.entry);
    rider["rider"] = entry == state.entries.end() ? std::string()
                                                  : views::rider_display(state, entry->second).name;
    rider["horse"] =
        entry == state.entries.end() ? std::string() : views::horse_name(state, entry->second);
    out.push_back(std::move(rider));
  }
  return out;
}

json apply_sections_command(Office& office, const json& args) {
  const std::uint64_t published = required_unsigned(args, "published");
  const std::uint64_t parts = required_unsigned(args, "parts");
  const json& sections = argument_value(args, "sections");
  if (!sections.is_array()) base::fail("missing argument sections");
  const edits::SectionNumbers division = edits::read_section_numbers(sections);
  const std::optional<edits::SectionNumbers> seen = seen_entries_argument(args);
  const std::string show = string_argument(args, "show");
  const std::uint64_t millis = office.now_millis();
  json copied = json::array();
  json renumbered = json::array();
  std::vector<std::string> made;
  json answer = with_show_mut_named(
      office, show, "apply_sections",
      [&](const ShowState& state) {
        std::vector<edits::SectionNumberChange> changed;
        edits::Changes changes = edits::apply_section_plan(
            state, published, division, parts, new_event_record_id(office, state, millis),
            seen ? &*seen : nullptr, &changed);
        made = classes_set(changes);
        copied = copied_to_new_sections(state, changes);
        renumbered = renumbered_riders(state, changed);
        return changes;
      },
      // Named by the sections it made, else by the published class.
      [&](const ShowState& state) {
        return made.empty() ? naming_published(published)(state) : touched_classes(state, made);
      });
  answer["copied"] = std::move(copied);
  answer["renumbered"] = std::move(renumbered);
  const std::optional<std::string> first =
      with_show(office, show, [&](const show::ShowStore& store) {
        return views::first_class_of_published(store.state, published);
      });
  answer["class"] = first ? json(*first) : json(nullptr);
  return answer;
}

// The view `sections`: the plan of the published class's present division.
json sections_command(Office& office, const json& args) {
  const std::uint64_t published = required_unsigned(args, "published");
  const std::string show = string_argument(args, "show");
  return with_show(office, show, [&](const show::ShowStore& store) {
    return base::json::to_value(edits::plan_sections(store.state, published));
  });
}

// The view `suggest_sections`: a division of the plan by one of the rules;
// a locked plan is proposed all the same.
json suggest_sections_command(Office& office, const json& args) {
  const std::uint64_t published = required_unsigned(args, "published");
  const std::uint64_t parts = unsigned_argument(args, "parts").value_or(2);
  const edits::SectionRule rule = edits::section_rule_of(string_argument(args, "rule"));
  std::vector<std::string> groups;
  if (rule == edits::SectionRule::Pony) {
    const json& given = argument_value(args, "groups");
    if (!given.is_array()) base::fail("missing argument groups");
    // An element that is not a text is a group without categories.
    for (const json& group : given)
      groups.push_back(group.is_string() ? group.get<std::string>() : "");
  }
  const std::string show = string_argument(args, "show");
  return with_show(office, show, [&](const show::ShowStore& store) {
    return json(
        edits::propose_sections(edits::plan_sections(store.state, published), rule, parts, groups));
  });
}

const CommandRow kStartOrderCommands[] = {
    {"draw", draw_command},
    {"move_start", move_start_command},
    {"split", split_command},
    {"number", number_command},
    {"set_fixed_numbers", set_fixed_numbers_command},
    {"number_show", number_show_command},
    {"reorder", reorder_command},
    {"set_layout", set_layout_command},
    {"apply_sections", apply_sections_command},
    {"sections", sections_command},
    {"suggest_sections", suggest_sections_command},
};

}  // namespace

std::span<const CommandRow> start_order_commands() {
  return kStartOrderCommands;
}

}  // namespace corvano::office
