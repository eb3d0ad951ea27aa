// The commands that take back and put back edits: undo and redo.

#include <nlohmann/json.hpp>
#include <span>

#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/road.hpp"

namespace corvano::office {

namespace {

nlohmann::json undo_command(Office& office, const nlohmann::json& args) {
  return undo_change(office, string_argument(args, "show"));
}

nlohmann::json redo_command(Office& office, const nlohmann::json& args) {
  return redo_change(office, string_argument(args, "show"));
}

const CommandRow kRows[] = {
    {"undo", undo_command},
    {"redo", redo_command},
};

}  // namespace

std::span<const CommandRow> undo_commands() {
  return kRows;
}

}  // namespace corvano::office
