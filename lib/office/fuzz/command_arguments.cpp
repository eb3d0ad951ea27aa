// A request of the window's bridge (or the development server's body) as the
// page sends it: {"command": <name>, "args": {...}}, read as the bridge reads
// it and run by the office. Any text is refused or answered (a value or an
// error text); the office goes on. Only commands that keep to the library
// (no paths of the computer, no web service) are run; the office holds a
// practice show the requests can name.

#include <algorithm>
#include <array>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "fuzz_support.hpp"
#include "office_fuzz.hpp"

namespace {

constexpr std::array<std::string_view, 26> kCommands = {
    "add_entry",    "class_details", "conflicts",   "definition",  "draw",       "edit_class",
    "edit_entry",   "edit_result",   "error_log",   "find_horses", "find_riders", "history",
    "library",      "move_entry",    "no_such_command", "number",  "participants", "ranking",
    "redo",         "remove_entry",  "set_prizes",  "set_up_class", "show",      "start_list",
    "teams",        "undo"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  static const fuzz::TemporaryFolder kFolder("corvano-fuzz-commands");
  static const std::unique_ptr<office::Office> kOffice = [] {
    auto office = fuzz::fuzz_office(kFolder);
    (void)office->call("create_practice", {{"language", "de"}});
    return office;
  }();
  const std::string_view text = fuzz::input_text(data, size);
  // Read as the bridge and the development server read it: at most 127
  // levels deep.
  nlohmann::json message;
  try {
    message = base::json::parse_json_value(text);
  } catch (const base::Failure&) {
    return 0;
  }
  if (!message.is_object()) return 0;
  const auto command = message.find("command");
  if (command == message.end() || !command->is_string()) return 0;
  const std::string name = command->get<std::string>();
  if (std::find(kCommands.begin(), kCommands.end(), name) == kCommands.end()) return 0;
  const nlohmann::json args = message.value("args", nlohmann::json::object());
  if (!args.is_object()) return 0;
  const office::CommandAnswer answer = kOffice->call(name, args);
  if (answer.ok()) (void)base::json::json_value_to_text(*answer.value);
  return 0;
}
