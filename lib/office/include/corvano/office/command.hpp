#pragma once
// The command table. Every command is one row: its exact name and a plain
// function that reads its arguments (arguments.hpp) in table order, calls the
// code that does the work and answers a JSON value. A body fails by throwing
// `Failure`; the dispatcher turns that into the command's error text. Any
// other exception is an internal fault and passes on to the shell.
//
//   // src/commands/library_commands.cpp
//   nlohmann::json delete_show_command(Office& office, const nlohmann::json& args) {
//     delete_show_file(office, string_argument(args, "show"));
//     return nullptr;
//   }
//   const CommandRow kRows[] = {{"delete_show", delete_show_command}, ...};
//   std::span<const CommandRow> library_commands() { return kRows; }
//
// Each group of commands lives in one file under src/commands/ and exposes
// `std::span<const CommandRow> <group>_commands()`; src/dispatch.cpp lists
// the groups, one line each, and joins them into one lookup. A group whose
// rows must see the name they were called by (the account commands, handed
// on whole) gives `named` instead of `body`; one whose answer is large and
// goes out as text gives `text`, which writes that text straight (the text
// of the value's dump, byte for byte), alone or beside a `body` that answers
// the value road without parsing the text. A command whose body is not built
// has no row: its name answers "unknown command <name>".

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/office/office.hpp"

namespace corvano::office {

using CommandBody = nlohmann::json (*)(Office& office, const nlohmann::json& args);
using NamedCommandBody = nlohmann::json (*)(Office& office, std::string_view command,
                                            const nlohmann::json& args);
using TextCommandBody = std::string (*)(Office& office, const nlohmann::json& args);

struct CommandRow {
  std::string_view name;
  CommandBody body = nullptr;
  NamedCommandBody named = nullptr;
  TextCommandBody text = nullptr;
};

// Matches the name byte for byte and runs its row; "unknown command <name>"
// when no row has it. A `Failure` of the body becomes the error answer. The
// value of a row with `text` alone is its text parsed.
CommandAnswer dispatch_office_command(Office& office, std::string_view command,
                                      const nlohmann::json& args);
// The same as text: a `text` row's own, another row's value dumped.
CommandTextAnswer dispatch_office_command_text(Office& office, std::string_view command,
                                               const nlohmann::json& args);

// Every registered name, in byte order (for the tests of the table).
std::vector<std::string_view> registered_command_names();

}  // namespace corvano::office
