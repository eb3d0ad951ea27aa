// The judges' sheet commands: a sheet's marks, total and penalties of an
// entry or a team (`edit_sheet`), the penalties of every judge's sheet of a
// competitor (`set_penalties`), the jury's penalty of an eventing phase
// (`set_jury_penalty`), and cutting, pasting, exchanging and deleting sheets
// (`move_sheet`, `delete_sheet`). Each reads its arguments in table order
// (the first that fails ends the command before anything is done) and runs
// its builder (lib/edits, judging_sheets.hpp) on the editing road.

#include <nlohmann/json.hpp>
#include <span>

#include "corvano/base/failure.hpp"
#include "corvano/edits/judging_sheets.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/road.hpp"
#include "entries_touched.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;
using show::ShowState;

// `total`: absent is not given, null removes, anything else must read as a
// decimal.
edits::SheetTotal total_argument(const json& args) {
  if (!args.is_object() || !args.contains("total")) return std::nullopt;
  const json& value = args.at("total");
  if (value.is_null()) return std::optional<base::Decimal>();
  return std::optional<base::Decimal>(
      edits::read_typed_decimal(value, "the total is not a number"));
}

json edit_sheet_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::optional<std::string> team = optional_text_argument(args, "team");
  std::uint64_t entry = 0;
  if (!team) entry = required_unsigned(args, "entry");
  const std::string judge = string_argument(args, "judge");
  const edits::SheetMarks marks = edits::read_sheet_marks(argument_value(args, "marks"));
  const std::optional<edits::PenaltyIndexes> penalties =
      edits::read_penalty_indexes(argument_value(args, "penalties"));
  // A team's sheet has no total, but what is sent must still read.
  const edits::SheetTotal total = total_argument(args);
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "edit_sheet",
      [&](const ShowState& state) {
        if (team)
          return edits::prepare_edit_team_sheet(state, class_id, *team, judge, marks, penalties);
        return edits::prepare_edit_sheet(state, class_id, entry, judge, marks, penalties, total);
      },
      team ? naming_team(*team, {class_id}) : naming_entries({entry}, {class_id}));
}

json set_penalties_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  show::Competitor competitor;
  if (const auto team = optional_text_argument(args, "team")) {
    competitor.value = show::Competitor::Team{*team};
  } else {
    competitor.value = show::Competitor::Entry{required_unsigned(args, "entry")};
  }
  const std::optional<edits::PenaltyIndexes> penalties =
      edits::read_penalty_indexes(argument_value(args, "penalties"));
  if (!penalties) base::fail("missing argument penalties");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "edit_sheet",
      [&](const ShowState& state) {
        return edits::prepare_set_penalties(state, class_id, competitor, *penalties);
      },
      naming_competitor(competitor, class_id));
}

json set_jury_penalty_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::uint64_t entry = required_unsigned(args, "entry");
  const json& given = argument_value(args, "points");
  std::optional<base::Decimal> points;
  if (!given.is_null()) points = edits::read_typed_decimal(given, "the penalty is not a number");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "set_jury_penalty",
      [&](const ShowState& state) {
        return edits::prepare_set_jury_penalty(state, class_id, entry, points);
      },
      naming_entries({entry}, {class_id}));
}

// The entries whose sheets lie in the places (a place set aside names none).
std::vector<std::uint64_t> place_entries(const std::optional<show::SheetPlace>& from,
                                         const std::optional<show::SheetPlace>& to) {
  std::vector<std::uint64_t> entries;
  for (const std::optional<show::SheetPlace>& place : {from, to}) {
    if (!place) continue;
    if (const auto* rider = std::get_if<show::SheetPlace::Rider>(&place->value)) {
      entries.push_back(rider->entry);
    }
  }
  return entries;
}

json move_sheet_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::optional<show::SheetPlace> from = sheet_place_argument(argument_value(args, "from"));
  if (!from) base::fail("missing argument from");
  const std::optional<show::SheetPlace> to = sheet_place_argument(argument_value(args, "to"));
  const std::string show = string_argument(args, "show");
  const char* label = !to                                                            ? "cut_sheet"
                      : std::holds_alternative<show::SheetPlace::Aside>(from->value) ? "paste_sheet"
                                                                                     : "move_sheet";
  return with_show_mut_named(
      office, show, label,
      [&](const ShowState& state) { return edits::prepare_move_sheet(state, class_id, *from, to); },
      naming_entries(place_entries(from, to), {class_id}));
}

json delete_sheet_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::optional<std::string> judge = optional_text_argument(args, "judge");
  const std::string show = string_argument(args, "show");
  // A slot beyond 32 bits is refused: cut to its low bits it would name
  // another slot.
  if (const auto slot = u32_value(argument_value(args, "aside"), "aside")) {
    const show::SheetPlace place{show::SheetPlace::Aside{*slot}};
    return with_show_mut_named(
        office, show, "delete_sheet",
        [&](const ShowState& state) { return edits::prepare_delete_sheet(state, class_id, place); },
        naming_classes({class_id}));
  }
  if (!judge) base::fail("missing argument judge");
  if (const auto team = optional_text_argument(args, "team")) {
    return with_show_mut_named(
        office, show, "delete_sheet",
        [&](const ShowState& state) {
          return edits::prepare_delete_team_sheet(state, class_id, *team, *judge);
        },
        naming_team(*team, {class_id}));
  }
  const std::optional<std::uint64_t> entry = unsigned_argument(args, "entry");
  if (!entry) base::fail("missing argument entry");
  const show::SheetPlace place{show::SheetPlace::Rider{*entry, *judge}};
  return with_show_mut_named(
      office, show, "delete_sheet",
      [&](const ShowState& state) { return edits::prepare_delete_sheet(state, class_id, place); },
      naming_entries({*entry}, {class_id}));
}

const CommandRow kSheetsCommands[] = {
    {"edit_sheet", edit_sheet_command},
    {"set_penalties", set_penalties_command},
    {"set_jury_penalty", set_jury_penalty_command},
    {"move_sheet", move_sheet_command},
    {"delete_sheet", delete_sheet_command},
};

}  // namespace

std::span<const CommandRow> sheets_commands() {
  return kSheetsCommands;
}

}  // namespace corvano::office
