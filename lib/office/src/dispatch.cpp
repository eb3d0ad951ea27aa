// The dispatcher: one lookup over the command groups' tables, built once.
// Names match byte for byte; a name no row has answers "unknown command
// <name>". The dispatcher keeps no state and takes no lock.

#include <map>
#include <stdexcept>

#include "corvano/base/failure.hpp"
#include "corvano/office/command.hpp"

namespace corvano::office {

// The command groups, one line each: a group file under src/commands/
// defines `std::span<const CommandRow> <group>_commands()`. Add your group's
// line here and nowhere else.
// clang-format off
#define CORVANO_COMMAND_GROUPS(GROUP) \
  GROUP(classes) \
  GROUP(entries) \
  GROUP(federation) \
  GROUP(history) \
  GROUP(judging) \
  GROUP(judging_views) \
  GROUP(library) \
  GROUP(online) \
  GROUP(practice) \
  GROUP(prints) \
  GROUP(ranking_views) \
  GROUP(roles) \
  GROUP(sheets) \
  GROUP(start_order) \
  GROUP(timing) \
  GROUP(undo) \
  GROUP(veltra) \
  GROUP(views) \
  /* one line per group above */
// clang-format on

#define CORVANO_DECLARE_GROUP(group) std::span<const CommandRow> group##_commands();
CORVANO_COMMAND_GROUPS(CORVANO_DECLARE_GROUP)
#undef CORVANO_DECLARE_GROUP

namespace {

using Lookup = std::map<std::string_view, const CommandRow*>;

Lookup build_lookup() {
  Lookup lookup;
  const std::span<const CommandRow> groups[] = {
#define CORVANO_LIST_GROUP(group) group##_commands(),
      CORVANO_COMMAND_GROUPS(CORVANO_LIST_GROUP)
#undef CORVANO_LIST_GROUP
  };
  for (const auto& group : groups) {
    for (const CommandRow& row : group) {
      // One body, or a text beside a value body.
      const int bodies = (row.body != nullptr) + (row.named != nullptr) + (row.text != nullptr);
      if (bodies != 1 && !(bodies == 2 && row.body != nullptr && row.text != nullptr)) {
        throw std::logic_error("command row without exactly one body: " + std::string(row.name));
      }
      if (!lookup.emplace(row.name, &row).second) {
        throw std::logic_error("command registered twice: " + std::string(row.name));
      }
    }
  }
  return lookup;
}

const Lookup& lookup() {
  static const Lookup table = build_lookup();
  return table;
}

}  // namespace

namespace {

// Runs the row of the name: `answer` gives the answer from the row.
template <class Answer, class Run>
Answer run_row(std::string_view command, Run&& answer) {
  auto found = lookup().find(command);
  if (found == lookup().end()) {
    return Answer::failure(base::fill("unknown command {}", command));
  }
  try {
    return Answer::success(answer(*found->second));
  } catch (const base::Failure& failure) {
    return Answer::failure(failure.message());
  }
}

nlohmann::json value_of(const CommandRow& row, Office& office, std::string_view command,
                        const nlohmann::json& args) {
  if (row.body != nullptr) return row.body(office, args);
  if (row.named != nullptr) return row.named(office, command, args);
  return nlohmann::json::parse(row.text(office, args));
}

}  // namespace

CommandAnswer dispatch_office_command(Office& office, std::string_view command,
                                      const nlohmann::json& args) {
  return run_row<CommandAnswer>(command, [&](const CommandRow& row) {
    return value_of(row, office, command, args);
  });
}

CommandTextAnswer dispatch_office_command_text(Office& office, std::string_view command,
                                               const nlohmann::json& args) {
  return run_row<CommandTextAnswer>(command, [&](const CommandRow& row) {
    if (row.text != nullptr) return row.text(office, args);
    return value_of(row, office, command, args)
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  });
}

std::vector<std::string_view> registered_command_names() {
  std::vector<std::string_view> names;
  for (const auto& [name, row] : lookup()) names.push_back(name);
  return names;
}

}  // namespace corvano::office
