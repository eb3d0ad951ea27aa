// The view commands of the rankings over phases and over several classes and
// of the officials: each reads its arguments in table order (the first that
// fails ends the command), reaches the show on the read-only road and answers
// the view built from the show's state. None of them changes the show.

#include <span>

#include "corvano/base/json_record.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/combined.hpp"
#include "corvano/views/combined_view.hpp"
#include "corvano/views/officials_views.hpp"
#include "corvano/views/overall_view.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;
using show::ShowState;

// `show`, read after the command's own arguments, and a value of its state.
template <class Build>
json state_view(Office& office, const json& args, Build&& build) {
  const std::string name = string_argument(args, "show");
  return with_show(office, name,
                   [&](const show::ShowStore& store) -> json { return build(store.state); });
}

json overall_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  return state_view(office, args, [&](const ShowState& state) {
    return base::json::to_value(views::build_overall_view(state, class_id));
  });
}

json combined_command(Office& office, const json& args) {
  const std::string id = string_argument(args, "id");
  return state_view(office, args, [&](const ShowState& state) {
    return base::json::to_value(views::build_combined_view(state, id));
  });
}

// The number a ranking over these classes would be saved with; classes that
// are not text are passed over, and no class is refused here.
json combined_number_command(Office& office, const json& args) {
  const std::vector<std::string> classes =
      text_list_argument(args, "classes", "missing argument classes");
  const std::optional<std::string> id = optional_text_argument(args, "id");
  return state_view(office, args, [&](const ShowState& state) {
    return json(show::combined_number_for_classes(state, id, classes));
  });
}

json officials_command(Office& office, const json& args) {
  return state_view(office, args, [](const ShowState& state) {
    return base::json::to_value(views::build_officials_view(state));
  });
}

json event_officials_command(Office& office, const json& args) {
  const std::string language = text_argument_or(args, "language", "fr");
  return state_view(office, args, [&](const ShowState& state) {
    return base::json::to_value(views::build_event_officials(state, language));
  });
}

json find_officials_command(Office& office, const json& args) {
  const std::string query = text_argument_or(args, "query", "");
  return state_view(office, args, [&](const ShowState& state) {
    return base::json::to_value(views::find_official_candidates(state, query));
  });
}

const CommandRow kRankingViewsCommands[] = {
    {"combined", combined_command},
    {"combined_number", combined_number_command},
    {"event_officials", event_officials_command},
    {"find_officials", find_officials_command},
    {"officials", officials_command},
    {"overall", overall_command},
};

}  // namespace

std::span<const CommandRow> ranking_views_commands() {
  return kRankingViewsCommands;
}

}  // namespace corvano::office
