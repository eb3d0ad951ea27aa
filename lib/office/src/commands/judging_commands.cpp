// The result commands: the values and out reason of an entry's or a team's
// result (`edit_result`) ranks set by hand (`set_rank`) and
// the start order reversed by a qualifier's ranking (`reverse_order`). Each reads its
// arguments in table order (the first that fails ends the command before
// anything is done) and runs its builder (lib/edits, judging.hpp) on the
// editing road.

#include <nlohmann/json.hpp>
#include <span>

#include "corvano/base/failure.hpp"
#include "corvano/edits/judging.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/road.hpp"
#include "entries_touched.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;
using show::ShowState;

// `out`: absent keeps the stored reason; a non-negative whole number sets
// that reason (refused when it does not fit 32 bits, so it cannot name
// another reason); any other value clears it.
edits::OutInput out_argument(const json& args) {
  if (!args.is_object() || !args.contains("out")) return std::nullopt;
  return std::optional<std::optional<std::uint32_t>>(u32_value(args.at("out"), "out"));
}

json edit_result_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  if (const auto team = optional_text_argument(args, "team")) {
    const edits::OutInput out = out_argument(args);
    const std::string show = string_argument(args, "show");
    return with_show_mut_named(
        office, show, "edit_result",
        [&](const ShowState& state) {
          return edits::prepare_edit_team_result(state, class_id, *team, out);
        },
        naming_team(*team, {class_id}));
  }
  const auto entry = unsigned_argument(args, "entry");
  if (!entry) base::fail("missing argument entry");
  edits::ResultInput values;
  const json& given = argument_value(args, "values");
  if (given.is_object()) {
    for (const auto& [key, value] : given.items()) {
      values[key] = edits::read_result_value(key, value);
    }
  }
  const edits::OutInput out = out_argument(args);
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "edit_result",
      [&](const ShowState& state) {
        return edits::check_result(state, class_id, *entry, values, out);
      },
      naming_entries({*entry}, {class_id}));
}

json set_rank_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  show::Competitor competitor;
  if (const auto team = optional_text_argument(args, "team")) {
    competitor.value = show::Competitor::Team{*team};
  } else if (const auto entry = unsigned_argument(args, "entry")) {
    competitor.value = show::Competitor::Entry{*entry};
  } else {
    base::fail("missing argument entry or team");
  }
  // A rank beyond 32 bits is refused rather than cut to its low bits.
  const std::optional<std::uint32_t> rank = u32_argument(args, "rank");
  const std::string reason = text_argument_or(args, "reason", "set by hand");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "set_rank",
      [&](const ShowState& state) {
        return edits::prepare_set_rank(state, class_id, competitor, rank, reason);
      },
      naming_competitor(competitor, class_id));
}

json reverse_order_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::string show = string_argument(args, "show");
  return with_show_mut_named(
      office, show, "reverse_order",
      [&](const ShowState& state) { return edits::prepare_reverse_order(state, class_id); },
      naming_classes({class_id}));
}

const CommandRow kJudgingCommands[] = {
    {"edit_result", edit_result_command},
    {"set_rank", set_rank_command},
    {"reverse_order", reverse_order_command},
};

}  // namespace

std::span<const CommandRow> judging_commands() {
  return kJudgingCommands;
}

}  // namespace corvano::office
