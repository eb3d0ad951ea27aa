// The class commands: setting classes up, their phases, details, scoring
// tables, definitions and prizes, moving them in the timetable, finalising
// and reopening them, and taking results and start lists away. Each reads
// its arguments in table order (the first that fails ends the command before
// anything is done) and runs its builder (lib/edits, classes.hpp) on the
// editing road.
//
// The class details take three-way values: a key left out keeps the setting,
// a key with a value of the setting's kind sets it, and any other value (null
// included) clears it where the setting can be empty.

#include <nlohmann/json.hpp>
#include <span>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/classes.hpp"
#include "corvano/edits/classes_details.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/road.hpp"
#include "entries_touched.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;
using show::ShowState;

// The member itself when the key is given, null included.
const json* given(const json& args, std::string_view key) {
  // Arguments that are not an object hold no keys, so a setting read through here then counts as
  // left out and is kept.
  if (!args.is_object()) return nullptr;
  const auto found = args.find(key);
  // The pointer leads into args and is good only while args lives unchanged. A key given as null
  // yields a pointer to a null value, not a null pointer, and the three-way readers rely on that
  // to tell "clear" from "keep".
  return found == args.end() ? nullptr : &*found;
}

// Two levels of optional carry the three cases: an empty outer level keeps the setting, a full
// outer level around an empty inner one clears it, and both full set it. With placed_count left
// out the outer level is empty; with placed_count 8 both are full and hold 8.
edits::ThreeWay<std::uint32_t> three_way_u32(const json& args, std::string_view key) {
  const json* value = given(args, key);
  if (value == nullptr) return std::nullopt;
  // The wrapping names the inner level, so a value that u32_value does not take as a number still
  // fills the outer level and comes out as "clear", not as "keep".
  return std::optional<std::uint32_t>(u32_value(*value, key));
}

edits::ThreeWay<std::string> three_way_text(const json& args, std::string_view key) {
  const json* value = given(args, key);
  if (value == nullptr) return std::nullopt;
  // This has to be an empty inner optional. Returning std::nullopt here, as two lines up, would
  // empty the outer level, and a logo given as null would be kept instead of cleared.
  if (!value->is_string()) return std::optional<std::string>();
  return std::optional<std::string>(value->get<std::string>());
}

// One level of optional cannot say "clear". The settings read with it (scoring_table, levels) hand
// the builder a number or nothing, so they cannot be emptied this way.
std::optional<std::uint32_t> optional_u32(const json& args, std::string_view key) {
  return u32_value(argument_value(args, key), key);
}

// Anything but an array gives no list at all, while an empty array gives a list without lines. The
// builder receives these as two different things, so they must not be folded together.
std::optional<std::vector<show::ExtraField>> extra_fields_argument(const json& args) {
  const json& value = argument_value(args, "extra_fields");
  if (!value.is_array()) return std::nullopt;
  // Reads one part of a line without ever failing: a line that is no object, a missing part and a
  // part that is no text all become empty text.
  const auto text_of = [](const json& line, const char* key) {
    if (!line.is_object()) return std::string();
    const auto found = line.find(key);
    return found != line.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  std::vector<show::ExtraField> lines;
  // No element is dropped, so the result has as many lines as the array. The array [{"key":
  // "Judge"}, 5] gives a line with key "Judge" and an empty value, then a line with both parts
  // empty.
  for (const json& line : value) lines.push_back({text_of(line, "key"), text_of(line, "value")});
  return lines;
}

// A record argument read by the record readers; their message after the
// prefix.
template <class T>
T record_argument(const json& value, std::string_view prefix) {
  try {
    return base::json::from_value<T>(value);
  } catch (const base::Failure& failure) {
    // The prefix tells the user which argument was malformed: a reader's message m about the
    // driving record leaves as "driving: m". Exceptions other than base::Failure pass through
    // unaltered.
    base::fail("{}: {}", prefix, failure.message());
  }
}

// --- Setting up -------------------------------------------------------------

json set_up_class_command(Office& office, const json& args) {
  const std::uint64_t published = required_unsigned(args, "published");
  // Fetched once, outside the builder, so that a builder run again for the same command would work
  // with the same seed.
  const std::uint64_t seed = next_draw_seed(office);
  const std::string show = string_argument(args, "show");
  // The new class's id is its published class's number in decimal.
  return with_show_mut_named(
      office, show, "set_up_class",
      [&](const ShowState& state) { return edits::prepare_set_up_class(state, published, seed); },
      naming_classes({std::to_string(published)}), json{{"class", std::to_string(published)}});
}

// The builder leaves its findings in first, match and made, locals captured by reference. They are
// read by the namer and, once with_show_mut_named has returned, for the answer, so they must be
// declared before that call and not be read earlier.
json set_up_following_command(Office& office, const json& args) {
  const std::uint64_t published = required_unsigned(args, "published");
  const std::uint64_t model = required_unsigned(args, "model");
  const std::string show = string_argument(args, "show");
  // The classes are new, so the first of them is the first class of the
  // published class once stored; the answer needs no second look at the show.
  std::optional<std::string> first;
  edits::FollowingMatch match;
  std::vector<std::string> made;
  json answer = with_show_mut_named(
      office, show, "set_up_following",
      [&](const ShowState& state) {
        // Starts clean on each run of the builder, so an id from an earlier run cannot win the
        // comparison below. The list made needs no such step because it is assigned as a whole.
        first.reset();
        edits::Changes changes = edits::prepare_set_up_following(state, published, model, &match);
        made = classes_set(changes);
        for (const show::Change& change : changes) {
          if (const auto* set = std::get_if<show::ClassSet>(&change)) {
            // Keeps the smallest id whatever order the changes come in. Ids compare as text, not
            // as numbers: of "9" and "10" the first is "10".
            if (!first || set->class_->id < *first) first = set->class_->id;
          }
        }
        return changes;
      },
      // Named by the classes it made, else by the published class.
      [&](const ShowState& state) {
        // naming_published returns a namer, which is called on the spot with the same state.
        // Without this branch an edit that set no class would be answered with an empty list of
        // classes.
        return made.empty() ? naming_published(published)(state) : touched_classes(state, made);
      });
  // Null when no change set a class; the key is there either way.
  answer["class"] = first ? json(*first) : json(nullptr);
  // What the page tells the user: how many riders follow the model's order.
  answer["matched"] = match.matched;
  answer["riders"] = match.riders;
  return answer;
}

json add_presentation_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "add_presentation",
      [&](const ShowState& state) { return edits::prepare_add_presentation(state, class_id); },
      naming_classes({class_id}));
}

// A phase is given by the id of its own class, which is why naming_classes can look it up like any
// other class.
json move_phase_command(Office& office, const json& args) {
  const std::string phase = string_argument(args, "phase");
  const std::uint64_t to = required_unsigned(args, "to");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "move_phase",
      [&](const ShowState& state) { return edits::prepare_move_phase(state, phase, to); },
      naming_classes({phase}));
}

// --- Settings ---------------------------------------------------------------

json set_scoring_table_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  // The table has to be given here, whereas set_class_details and edit_class take theirs as an
  // optional scoring_table.
  const std::uint32_t table = required_u32(args, "table");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "set_scoring_table",
      [&](const ShowState& state) {
        return edits::prepare_set_scoring_table(state, class_id, table);
      },
      naming_classes({class_id}));
}

json set_class_details_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  // Filled completely before the show is opened; the builder then only reads it. Which reader a
  // field uses decides what can be said about it: the three-way ones can clear a setting, the
  // plain optional ones can only give a value or nothing.
  edits::ClassDetailsArgs details;
  details.sponsor = optional_text_argument(args, "sponsor");
  details.placed_count = three_way_u32(args, "placed_count");
  details.extra_fields = extra_fields_argument(args);
  details.logo = three_way_text(args, "logo");
  details.max_starters = three_way_u32(args, "max_starters");
  details.ideal_time = three_way_text(args, "ideal_time");
  details.scoring_table = optional_u32(args, "scoring_table");
  details.totals_per_judge = optional_flag_argument(args, "totals_per_judge");
  details.team_3_2 = optional_flag_argument(args, "team_3_2");
  details.team_count_all = optional_flag_argument(args, "team_count_all");
  details.youth_final = optional_flag_argument(args, "youth_final");
  details.ideal_time_penalties = optional_flag_argument(args, "ideal_time_penalties");
  details.max_time = three_way_text(args, "max_time");
  details.max_time_penalties = optional_flag_argument(args, "max_time_penalties");
  details.rank_points = optional_flag_argument(args, "rank_points");
  // Asks whether the key is there, not whether it holds something: a driving key with null still
  // goes to the record reader, and only a key left out leaves details.driving untouched.
  if (const json* driving = given(args, "driving")) {
    details.driving = record_argument<show::DrivingSettings>(*driving, "driving");
  }
  details.category_text = optional_text_argument(args, "category_text");
  details.levels = optional_u32(args, "levels");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "set_class_details",
      [&](const ShowState& state) {
        return edits::prepare_set_class_details(state, class_id, details);
      },
      naming_classes({class_id}));
}

json edit_class_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  edits::ClassEdit edit;
  edit.name = optional_text_argument(args, "name");
  edit.date = optional_text_argument(args, "date");
  edit.time = optional_text_argument(args, "time");
  // Programme and qualifier can be emptied, the other fields of this edit cannot. Leaving
  // programme out keeps it, null clears it and 12 sets it to 12.
  edit.programme = three_way_u32(args, "programme");
  edit.qualifier = three_way_text(args, "qualifier");
  edit.scoring_table = optional_u32(args, "scoring_table");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "edit_class",
      [&](const ShowState& state) { return edits::prepare_edit_class(state, class_id, edit); },
      naming_classes({class_id}));
}

json set_definition_command(Office& office, const json& args) {
  const std::uint32_t id = required_u32(args, "id");
  const std::string definition = string_argument(args, "definition");
  const std::string kind = string_argument(args, "kind");
  // Must come before the builder and the namer, since both treat whatever is not "programme" as a
  // scoring table. A third kind let through here would be written and named as a scoring table, so
  // it needs a branch of its own in both places.
  if (kind != "programme" && kind != "scoring_table") base::fail("no definitions of {}", kind);
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "set_definition",
      [&](const ShowState& state) {
        return kind == "programme"
                   ? edits::prepare_set_programme_definition(state, id, definition)
                   : edits::prepare_set_scoring_table_definition(state, id, definition);
      },
      naming_definition(kind, id));
}

json set_prizes_command(Office& office, const json& args) {
  const std::uint64_t published = required_unsigned(args, "published");
  std::optional<show::Prizes> prizes;
  // Null leaves prizes empty, and the builder is then run without any. Any other value has to read
  // as a prizes record, or the command ends with a message starting "prizes: ".
  if (const json& value = argument_value(args, "prizes"); !value.is_null()) {
    prizes = record_argument<show::Prizes>(value, "prizes");
  }
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "set_prizes",
      [&](const ShowState& state) { return edits::prepare_set_prizes(state, published, prizes); },
      naming_published(published));
}

// --- Timetable and status ---------------------------------------------------

json move_class_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  // A place given in "to" decides the mode: the class goes to that place, with an optional date,
  // and "step" is not looked at even when it is given too.
  if (const auto to = unsigned_argument(args, "to")) {
    const std::string show = string_argument(args, "show");
    const std::optional<std::string> date = optional_text_argument(args, "date");
    return with_show_mut_named(
        office, show, "move_class",
        [&](const ShowState& state) {
          return edits::prepare_move_class_to_date(state, class_id, date, *to);
        },
        naming_classes({class_id}));
  }
  // Without "to" and "step" the class moves by one step forward in sign, as if step were 1.
  const std::int64_t step = signed_argument(args, "step").value_or(1);
  // Only the direction is passed on, so the size of the step has no effect: 5 becomes 1, -3
  // becomes -1 and 0 stays 0. move_team, by contrast, hands over the full distance.
  const std::int64_t sign = step > 0 ? 1 : step < 0 ? -1 : 0;
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "move_class",
      [&](const ShowState& state) { return edits::prepare_move_class_step(state, class_id, sign); },
      naming_classes({class_id}));
}

json finalise_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "finalise",
      [&](const ShowState& state) { return edits::prepare_finalise(state, class_id); },
      naming_classes({class_id}));
}

json reopen_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  // A missing reason and one of nothing but white space both reach the builder as empty text; "
  // wrong sheet " arrives as "wrong sheet". The result is copied into a string of its own, so it
  // does not hang on the untrimmed text.
  const std::string reason(base::trim_white_space(text_argument_or(args, "reason", "")));
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "reopen",
      [&](const ShowState& state) { return edits::prepare_reopen(state, class_id, reason); },
      naming_classes({class_id}));
}

json delete_results_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "delete_results",
      [&](const ShowState& state) { return edits::prepare_delete_results(state, class_id); },
      naming_classes({class_id}));
}

json remove_start_lists_command(Office& office, const json& args) {
  // Works on a published class by its number, not on a class by its id. The answer therefore takes
  // the class number from the published class and does not depend on which classes have been set
  // up from it.
  const std::uint64_t published = required_unsigned(args, "published");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "remove_start_lists",
      [&](const ShowState& state) { return edits::prepare_remove_start_lists(state, published); },
      naming_published(published));
}

// Joins the name of a command to its function. Each function also passes the same name to
// with_show_mut_named as a separate literal, so a renamed command has to be changed in both
// places.
const CommandRow kClassesCommands[] = {
    {"set_up_class", set_up_class_command},
    {"set_up_following", set_up_following_command},
    {"add_presentation", add_presentation_command},
    {"move_phase", move_phase_command},
    {"set_scoring_table", set_scoring_table_command},
    {"set_class_details", set_class_details_command},
    {"edit_class", edit_class_command},
    {"set_definition", set_definition_command},
    {"set_prizes", set_prizes_command},
    {"move_class", move_class_command},
    {"finalise", finalise_command},
    {"reopen", reopen_command},
    {"delete_results", delete_results_command},
    {"remove_start_lists", remove_start_lists_command},
};

}  // namespace

// The span covers a static array, so it stays good for the whole run of the program. Its length
// comes from the array itself; a new row needs no count adjusted.
std::span<const CommandRow> classes_commands() {
  return kClassesCommands;
}

}  // namespace corvano::office
