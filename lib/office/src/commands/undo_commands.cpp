// The commands that take back and put back edits (undo and redo), and those
// of the conflicts screen: the conflicts view and the restoration of the
// version a conflict replaced.

#include <nlohmann/json.hpp>
#include <span>

#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/road.hpp"
#include "road/conflicts.hpp"

namespace corvano::office {

namespace {

// `confirmed` true: the user was asked the removal's question (a step that
// takes away an entry holding results) and confirmed it.
nlohmann::json undo_command(Office& office, const nlohmann::json& args) {
  return undo_change(office, string_argument(args, "show"), flag_argument(args, "confirmed"));
}

nlohmann::json redo_command(Office& office, const nlohmann::json& args) {
  return redo_change(office, string_argument(args, "show"), flag_argument(args, "confirmed"));
}

nlohmann::json conflicts_command(Office& office, const nlohmann::json& args) {
  return run_conflicts(office, string_argument(args, "show"));
}

// Unlike the other editing commands, the show is read before the id.
nlohmann::json restore_conflict_command(Office& office, const nlohmann::json& args) {
  std::string show = string_argument(args, "show");
  std::string id = string_argument(args, "id");
  return run_restore_conflict(office, show, id);
}

const CommandRow kUndoCommands[] = {
    {"undo", undo_command},
    {"redo", redo_command},
    {"conflicts", conflicts_command},
    {"restore_conflict", restore_conflict_command},
};

}  // namespace

std::span<const CommandRow> undo_commands() {
  return kUndoCommands;
}

}  // namespace corvano::office
