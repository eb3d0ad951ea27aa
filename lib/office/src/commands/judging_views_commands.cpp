// The views of judging and result entry: `sheets`, `multitest` and
// `results` each read `class`, then `show`, reach the show on the read-only
// road and answer the view of that class built from the show's state. None
// of them changes the show, its file or the undo histories.

#include <span>

#include "corvano/base/json_record.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/views/judging_views.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

// One command per view builder of a class.
template <auto Build>
json class_view_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::string name = string_argument(args, "show");
  return with_show(office, name, [&](const show::ShowStore& store) -> json {
    return base::json::to_value(Build(store.state, class_id));
  });
}

const CommandRow kJudgingViewsCommands[] = {
    {"multitest", class_view_command<views::build_multitest_view>},
    {"results", class_view_command<views::build_results_view>},
    {"sheets", class_view_command<views::build_sheets_view>},
};

}  // namespace

std::span<const CommandRow> judging_views_commands() {
  return kJudgingViewsCommands;
}

}  // namespace corvano::office
