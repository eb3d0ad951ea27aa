// The entry and team commands: late entries, the horse, rider, flags and
// details of entries, placing and moving entries between start lists and
// published classes, removing them, and the order, names and withdrawals of
// teams. Each reads its arguments in table order (the first that fails ends
// the command before anything is done) and runs its builder (lib/edits,
// entries.hpp) on the editing road. Riders and horses named by number are
// looked up in the registry files before the show is locked.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <span>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/entries.hpp"
#include "corvano/edits/start_order_steps.hpp"
#include "corvano/fedapi/persons.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/registry.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/views/entry_rows.hpp"
#include "entries_touched.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;
using show::ShowState;

std::uint64_t required_entry(const json& args) {
  const auto value = unsigned_argument(args, "entry");
  // Tests whether a number was read, not the number itself, so entry 0 is passed on to the
  // builder. A missing entry and one that is not an unsigned number end with the same message.
  if (!value) base::fail("missing argument entry");
  return *value;
}

fedapi::RiderArg rider_argument(Office& office, const json& args) {
  return fedapi::registry_rider_arg(registry_store(office), argument_value(args, "rider"));
}

// Takes the value that describes the horse, not the arguments, because the callers keep it in
// different places: add_entry passes its "horse" member, change_horse passes its whole arguments.
fedapi::HorseArg horse_argument(Office& office, const json& horse) {
  return fedapi::registry_horse_arg(registry_store(office), horse);
}

// --- Entries ----------------------------------------------------------------

json place_entry_command(Office& office, const json& args) {
  const std::uint64_t entry = required_entry(args);
  const std::string class_id = string_argument(args, "class");
  const std::string show = string_argument(args, "show");
  // The class is handed to the namer, so the answer names this class alone and not the others the
  // entry may start in.
  return with_show_mut_named(
      office, show, "place_entry",
      [&](const ShowState& state) { return edits::prepare_place_entry(state, entry, class_id); },
      naming_entries({entry}, {class_id}));
}

// Where the new entries of a late entry start, as the participants view
// shows them, for the page to tell: each start's class number, its phase
// (the kind's name, null for a class that is not a phase), start number
// (null until numbered) and place in the start list (null when the list does
// not show it), the entries in the order given.
json new_entry_starts(Office& office, const std::string& show,
                      const std::vector<std::uint64_t>& entries) {
  // Opens the show a second time, after the edit has returned, so the rows are built from what the
  // show holds by then. The caller must therefore call this after with_show_mut_named, not from
  // within its builder, where the new entries are not in the state yet.
  return with_show(office, show, [&](const show::ShowStore& store) {
    // Built once for the whole show and then searched for each entry, since building the rows
    // inside the loop would repeat that work for every new entry.
    const std::vector<views::EntryRow> rows = views::build_entry_rows(store.state);
    json starts = json::array();
    for (const std::uint64_t entry : entries) {
      const auto row = std::ranges::find(rows, entry, &views::EntryRow::id);
      // An entry without a row is passed over without an error, so the list can be shorter than
      // the entries given, down to an empty array.
      if (row == rows.end()) continue;
      // The starts of all entries go into one flat list that carries no entry id. Two entries with
      // two starts each give four objects, the first two belonging to the first entry.
      for (const views::StartRef& start : row->starts) {
        starts.push_back(
            {{"class", start.number},
             {"phase", start.phase ? json(*start.phase) : json(nullptr)},
             {"start_number", start.start_number ? json(*start.start_number) : json(nullptr)},
             {"position", start.position ? json(*start.position) : json(nullptr)}});
      }
    }
    return starts;
  });
}

json add_entry_command(Office& office, const json& args) {
  // Takes either a list of published classes or a single number: 12 is treated like a list holding
  // just 12. A list that yields no ids ends with "no class to enter", anything else with "missing
  // argument published".
  const json& list = argument_value(args, "published");
  std::vector<std::uint64_t> published;
  if (list.is_array()) {
    published = edits::published_ids_argument(list);
    if (published.empty()) base::fail("no class to enter");
  } else if (const auto one = unsigned_value(list)) {
    published.push_back(*one);
  } else {
    base::fail("missing argument published");
  }
  const fedapi::RiderArg rider = rider_argument(office, args);
  const fedapi::HorseArg horse = horse_argument(office, argument_value(args, "horse"));
  std::optional<edits::TeamChoice> team;
  // Joining goes before founding: when "team" is given, "new_team" is not read. With neither, team
  // stays empty and the builder gets no team choice.
  if (const auto join = optional_text_argument(args, "team")) {
    team = edits::JoinTeam{*join};
  } else if (const auto found = optional_text_argument(args, "new_team")) {
    team = edits::FoundTeam{*found};
  }
  const std::string show = string_argument(args, "show");
  // Worked out once, from the clock and the device id, before the builder runs. Taken inside the
  // builder it could differ from one run to the next.
  const std::uint64_t first = edits::late_entry_first_id(office.now_millis(), office.device_id());
  std::vector<std::uint64_t> ids;
  json answer = with_show_mut_named(
      office, show, "add_entry",
      [&](const ShowState& state) {
        // The builder fills ids through its last argument, so the list is emptied first; otherwise
        // a second run could leave ids of the first in the answer.
        ids.clear();
        return edits::prepare_add_entries(state, published, rider, horse, team, first, ids);
      },
      [&ids](const ShowState& state) { return touched_entries(state, ids); });
  // "entry" holds the first of the new ids, or null when there are none, and "entries" holds them
  // all. For ids 40 and 41 the answer has entry 40 and entries [40, 41].
  answer["entry"] = ids.empty() ? json(nullptr) : json(ids.front());
  answer["entries"] = ids;
  answer["starts"] = new_entry_starts(office, show, ids);
  return answer;
}

json edit_entry_command(Office& office, const json& args) {
  const std::uint64_t entry = required_entry(args);
  // Kept as optionals because false says something other than a flag left out: not_starting false
  // means that the entry starts again, while a missing flag says nothing about it.
  const std::optional<bool> not_starting = optional_flag_argument(args, "not_starting");
  const std::optional<bool> hors_concours = optional_flag_argument(args, "hors_concours");
  const std::string show = string_argument(args, "show");
  // Marking not starting and hors concours share the command; the toast of
  // each, and of its undo, says which it was.
  const std::optional<std::string> what = entry_flags_change(not_starting, hors_concours);
  return with_show_mut_named(
      office, show, "edit_entry",
      [&](const ShowState& state) {
        return edits::prepare_edit_entry(state, entry, not_starting, hors_concours);
      },
      [&](const ShowState& state) {
        json touched = touched_entries(state, {entry});
        // Present only when exactly one of the two flags was given. With both or neither there is
        // no single thing to tell, and the key is left out.
        if (what) touched["change"] = *what;
        return touched;
      });
}

json change_horse_command(Office& office, const json& args) {
  const std::vector<std::uint64_t> entries = entries_argument(args);
  // The horse is described by the arguments themselves, not by a member of them, so its keys sit
  // beside "entries" and "show".
  const fedapi::HorseArg horse = horse_argument(office, args);
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "change_horse",
      [&](const ShowState& state) { return edits::prepare_change_horse(state, entries, horse); },
      naming_entries(entries));
}

json set_horse_phases_command(Office& office, const json& args) {
  const std::uint64_t entry = required_entry(args);
  const auto horse = unsigned_argument(args, "horse");
  if (!horse) base::fail("missing argument horse");
  const std::vector<std::string> phases =
      text_list_argument(args, "phases", "missing argument phases");
  const std::string show = string_argument(args, "show");
  // Named by the entry without any class, so the answer lists the classes whose start lists hold
  // the entry, not just the phases given.
  return with_show_mut_named(
      office, show, "set_horse_phases",
      [&](const ShowState& state) {
        return edits::prepare_set_horse_phases(state, entry, *horse, phases);
      },
      naming_entries({entry}));
}

json remove_entry_command(Office& office, const json& args) {
  const std::uint64_t entry = required_entry(args);
  const std::string show = string_argument(args, "show");
  // Named as the show held it before the removal (where it started).
  json touched;
  return with_show_mut_named(
      office, show, "remove_entry",
      [&](const ShowState& state) {
        // Preparing comes first: when it fails, the command ends and nothing has been named.
        std::vector<show::Change> changes = edits::prepare_remove_entry(state, entry);
        // The state is still the one with the entry in it, as the changes are only returned here
        // and not yet made. The namer below ignores its own state and hands out this copy; looked
        // up after the removal, the entry would be skipped and the rider, horse and classes would
        // be missing.
        touched = touched_entries(state, {entry});
        return changes;
      },
      [&](const ShowState&) { return touched; });
}

json change_rider_command(Office& office, const json& args) {
  const std::vector<std::uint64_t> entries = entries_argument(args);
  const fedapi::RiderArg rider = rider_argument(office, args);
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "change_rider",
      [&](const ShowState& state) { return edits::prepare_change_rider(state, entries, rider); },
      naming_entries(entries));
}

json move_to_class_command(Office& office, const json& args) {
  const std::uint64_t entry = required_entry(args);
  const auto published = unsigned_argument(args, "published");
  if (!published) base::fail("missing argument published");
  const std::string show = string_argument(args, "show");
  json answer = with_show_mut_named(
      office, show, "move_to_class",
      [&](const ShowState& state) {
        return edits::prepare_move_to_class(state, entry, *published);
      },
      naming_entries({entry}));
  // An answer marked "unchanged" has no new places to tell, so the show is not opened again for
  // it. Otherwise the starts are looked up under the same entry id that was moved.
  if (!answer.contains("unchanged")) answer["starts"] = new_entry_starts(office, show, {entry});
  return answer;
}

json edit_entry_details_command(Office& office, const json& args) {
  const std::uint64_t entry = required_entry(args);
  // Stage and comment go to the builder as two separate optionals, so it can tell which of them
  // was given.
  const std::optional<std::int64_t> stage = signed_argument(args, "stage");
  const std::optional<std::string> comment = optional_text_argument(args, "comment");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "edit_entry_details",
      [&](const ShowState& state) {
        return edits::prepare_edit_entry_details(state, entry, stage, comment);
      },
      naming_entries({entry}));
}

json move_entry_command(Office& office, const json& args) {
  const std::uint64_t entry = required_entry(args);
  const std::string from = string_argument(args, "from");
  const std::string to = string_argument(args, "to");
  const std::string show = string_argument(args, "show");
  // Both ends of the move are named, the class left before the class joined. When the two share a
  // class number, it is listed once.
  return with_show_mut_named(
      office, show, "move_entry",
      [&](const ShowState& state) { return edits::prepare_move_entry(state, entry, from, to); },
      naming_entries({entry}, {from, to}));
}

// --- Teams and a rider's horses ---------------------------------------------

json move_team_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::string team = string_argument(args, "team");
  // As with move_class, a place in "to" decides and "step" is then not read.
  if (const auto to = unsigned_argument(args, "to")) {
    const std::string show = string_argument(args, "show");
    return with_show_mut_named(
        office, show, "move_team",
        [&](const ShowState& state) {
          return edits::prepare_move_team_to(state, class_id, team, *to);
        },
        naming_team(team, {class_id}));
  }
  // Unlike move_class there is no default: without "to", a missing step ends the command.
  const auto step = signed_argument(args, "step");
  if (!step) base::fail("missing argument step");
  // A step beyond 32 bits would move the team by its low bits only.
  if (*step < INT32_MIN || *step > INT32_MAX) base::fail("step: {} does not fit in 32 bits", *step);
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "move_team",
      [&](const ShowState& state) {
        // The cast cannot alter the value, because the range was checked above: 2147483648 has
        // already been refused, and 2147483647 passes as it is.
        return edits::prepare_move_team_step(state, class_id, team,
                                             static_cast<std::int32_t>(*step));
      },
      naming_team(team, {class_id}));
}

json team_not_starting_command(Office& office, const json& args) {
  const std::string team = string_argument(args, "team");
  const json& flag = argument_value(args, "not_starting");
  // Only a true boolean will do, as both values ask for something: null, 1 and "true" are refused
  // instead of being read as one of them.
  if (!flag.is_boolean()) base::fail("missing argument not_starting");
  const bool not_starting = flag.get<bool>();
  const std::string show = string_argument(args, "show");
  // No class is given to the namer, so the answer lists the number of each class that has this
  // team among its teams.
  return with_show_mut_named(
      office, show, "team_not_starting",
      [&](const ShowState& state) {
        return edits::prepare_team_not_starting(state, team, not_starting);
      },
      naming_team(team));
}

json rename_team_command(Office& office, const json& args) {
  const std::string team = string_argument(args, "team");
  // Outer white space is cut off before the builder sees the name, so a name of blanks alone
  // reaches it as empty text.
  const std::string name(base::trim_white_space(string_argument(args, "name")));
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "rename_team",
      [&](const ShowState& state) { return edits::prepare_rename_team(state, team, name); },
      naming_team(team));
}

json rearrange_rider_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const json& list = argument_value(args, "entries");
  // Checked here so that a value that is no array ends with the message for a missing argument
  // before entry_ids_argument sees it.
  if (!list.is_array()) base::fail("missing argument entries");
  const std::vector<std::uint64_t> entries = edits::entry_ids_argument(list);
  const bool numbers_follow = flag_argument(args, "numbers_follow");
  const std::string show = string_argument(args, "show");
  // Riders and horses come from the entries, but the only class named is the one rearranged, even
  // when the entries start elsewhere too.
  return with_show_mut_named(
      office, show, "rearrange_rider",
      [&](const ShowState& state) {
        return edits::prepare_rearrange_rider(state, class_id, entries, numbers_follow);
      },
      naming_entries(entries, {class_id}));
}

// The first column is the name a command is called by. The functions repeat it when they go on the
// editing road, so the two have to be kept alike.
const CommandRow kEntriesCommands[] = {
    {"place_entry", place_entry_command},
    {"add_entry", add_entry_command},
    {"edit_entry", edit_entry_command},
    {"change_horse", change_horse_command},
    {"set_horse_phases", set_horse_phases_command},
    {"remove_entry", remove_entry_command},
    {"change_rider", change_rider_command},
    {"move_to_class", move_to_class_command},
    {"edit_entry_details", edit_entry_details_command},
    {"move_entry", move_entry_command},
    {"move_team", move_team_command},
    {"team_not_starting", team_not_starting_command},
    {"rename_team", rename_team_command},
    {"rearrange_rider", rearrange_rider_command},
};

}  // namespace

// Hands out a view of the static table, not a copy; it stays good as long as the program runs.
std::span<const CommandRow> entries_commands() {
  return kEntriesCommands;
}

}  // namespace corvano::office
