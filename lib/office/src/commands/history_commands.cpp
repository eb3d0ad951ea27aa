// The history command: the show's operation log read from its file on every
// call and answered as readable lines in French, German or Italian. It never
// changes the show.

#include <span>

#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store_meta.hpp"
#include "corvano/views/history.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

json history_command(Office& office, const json& args) {
  const views::HistoryLanguage language =
      views::history_language(text_argument_or(args, "language", "fr"));
  const std::string query = text_argument_or(args, "query", "");
  const std::size_t limit = unsigned_argument(args, "limit").value_or(views::kDefaultHistoryLimit);
  const std::string name = string_argument(args, "show");
  json answer;
  // The mutable road only because reading the log needs the connection; the
  // show and its state are left as they are.
  with_open_show(office, name, [&](show::ShowStore& store) {
    const std::vector<show::Operation> operations = show::store_all_operations(store);
    answer = views::history_json(
        views::history_lines(operations, store.state, language, query, limit));
  });
  return answer;
}

const CommandRow kHistoryCommands[] = {
    {"history", history_command},
};

}  // namespace

std::span<const CommandRow> history_commands() {
  return kHistoryCommands;
}

}  // namespace corvano::office
