// The federation commands of a show: sending one item (and telling first
// whether its send would be refused), the show's connection (where it sends
// to and whether its event's access key is stored), setting or forgetting
// that key, and the log of what the simulated federation server received.

#include <span>

#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/federation.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/show_road.hpp"
#include "entries_touched.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

// The answer names the class (or the published class of start lists) sent,
// for the page's toast.
json send_command(Office& office, const json& args) {
  const std::string show = string_argument(args, "show");
  json answer = send_to_federation(office, show, args);
  if (!answer.is_object()) return answer;
  const std::string what = text_argument_or(args, "what", "");
  const std::optional<std::string> class_id =
      what == "results" ? optional_text_argument(args, "class") : std::nullopt;
  const std::optional<std::uint64_t> published =
      what == "start_lists" || what == "withdraw_start_lists" ? unsigned_argument(args, "published")
                                                              : std::nullopt;
  if (!class_id && !published) return answer;
  answer["touched"] = with_show(office, show, [&](const show::ShowStore& store) {
    return class_id ? touched_classes(store.state, {*class_id})
                    : naming_published(*published)(store.state);
  });
  return answer;
}

json send_check_command(Office& office, const json& args) {
  return send_check(office, string_argument(args, "show"), args);
}

json connection_command(Office& office, const json& args) {
  return run_connection(office, string_argument(args, "show"));
}

// Without the key "access_key" the stored key stays; with it (null
// included) the key is set or forgotten before the answer. A change made
// stays even when the answer then fails.
json set_connection_command(Office& office, const json& args) {
  const std::string show = string_argument(args, "show");
  if (args.is_object() && args.contains("access_key")) {
    set_event_access_key(office, show, args["access_key"]);
  }
  return run_connection(office, show);
}

json simulation_log_command(Office& office, const json& args) {
  return simulation_log(office, string_argument(args, "show"));
}

const CommandRow kFederationCommands[] = {
    {"connection", connection_command},
    {"send", send_command},
    {"send_check", send_check_command},
    {"set_connection", set_connection_command},
    {"simulation_log", simulation_log_command},
};

}  // namespace

std::span<const CommandRow> federation_commands() {
  return kFederationCommands;
}

}  // namespace corvano::office
