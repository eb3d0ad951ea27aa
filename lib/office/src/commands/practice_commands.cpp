// The practice show command.

#include <span>

#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/practice.hpp"

namespace corvano::office {
namespace {

// `language` falls back to "fr" when the argument is not given, and the answer carries the result
// of create_practice_show under "show".
nlohmann::json create_practice_command(Office& office, const nlohmann::json& args) {
  const std::string language = text_argument_or(args, "language", "fr");
  return {{"show", create_practice_show(office, language)}};
}

const CommandRow kPracticeCommands[] = {
    {"create_practice", create_practice_command},
};

}  // namespace

// The span only views the static table, which outlives every caller.
std::span<const CommandRow> practice_commands() {
  return kPracticeCommands;
}

}  // namespace corvano::office
