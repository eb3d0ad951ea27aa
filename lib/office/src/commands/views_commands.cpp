// The view commands of the show and its classes: each reads its arguments in
// table order (the first that fails ends the command), reaches the show on
// the read-only road and answers the view built from the show's state. None
// of them changes the show, its file or the undo histories.

#include <set>
#include <span>
#include <type_traits>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/fedapi/persons.hpp"
#include "corvano/fedapi/values.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/registry.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/placeholder_horse.hpp"
#include "corvano/views/class_details.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/people_views.hpp"
#include "corvano/views/ranking_view.hpp"
#include "corvano/views/reference_views.hpp"
#include "corvano/views/show_view.hpp"
#include "corvano/views/small_views.hpp"
#include "corvano/views/start_list_view.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;
using show::ShowState;

constexpr std::uint64_t kDefaultPrizeRanks = 10;
// The searches list at most this many rows in all; the registry is asked for
// at most kRegistryMatches records to fill them.
constexpr std::size_t kMostSearchRows = 20;
constexpr std::size_t kRegistryMatches = 40;

// The show named by `show`, read last, and a view of its state.
template <class Build>
json show_view(Office& office, const json& args, Build&& build) {
  const std::string name = string_argument(args, "show");
  return with_show(office, name,
                   [&](const show::ShowStore& store) -> json { return build(store.state, name); });
}

// A view of one class: `class`, then `show`.
template <class Build>
json class_view(Office& office, const json& args, Build&& build) {
  const std::string class_id = string_argument(args, "class");
  return show_view(office, args, [&](const ShowState& state, const std::string&) {
    return build(state, class_id);
  });
}

// A view of one published class: `published`, then `show`.
template <class Build>
json published_view(Office& office, const json& args, Build&& build) {
  const std::uint64_t published = required_unsigned(args, "published");
  return show_view(office, args, [&](const ShowState& state, const std::string&) {
    return build(state, published);
  });
}

// A decimal argument of the prize scale: none when absent, null or blank; a
// number by its text; a text trimmed with "," read as ".".
std::optional<base::Decimal> decimal_argument(const json& args, std::string_view key) {
  const json& value = argument_value(args, key);
  if (value.is_null()) return std::nullopt;
  if (value.is_boolean() || value.is_array() || value.is_object()) base::fail("not a number");
  std::string text;
  if (value.is_string()) {
    text = std::string(base::trim_white_space(value.get_ref<const std::string&>()));
    std::ranges::replace(text, ',', '.');
    if (text.empty()) return std::nullopt;
  } else {
    text = value.dump();
  }
  std::optional<base::Decimal> read;
  try {
    read = base::parse_decimal_input(text);
  } catch (const base::Failure&) {
    read.reset();
  }
  if (!read) base::fail("{} is not a number", text);
  return read;
}

// The show screen's answer is the largest the page asks for again and
// again: it goes out as text written straight from the view, and is kept
// with the show, its parts made again as edits touch them.
std::string show_command(Office& office, const json& args) {
  const std::string name = string_argument(args, "show");
  return kept_show_view_text(office, name);
}

json published_command(Office& office, const json& args) {
  return show_view(office, args, [](const ShowState& state, const std::string&) {
    return views::published_rows(state);
  });
}

json participants_command(Office& office, const json& args) {
  return show_view(office, args, [](const ShowState& state, const std::string&) {
    return base::json::to_value(views::build_entry_rows(state));
  });
}

json horses_command(Office& office, const json& args) {
  return show_view(office, args, [](const ShowState& state, const std::string&) {
    return base::json::to_value(views::build_horse_rows(state));
  });
}

json sending_command(Office& office, const json& args) {
  return show_view(office, args, [](const ShowState& state, const std::string&) {
    return base::json::to_value(views::build_sending_view(state));
  });
}

json reference_data_command(Office& office, const json& args) {
  return show_view(office, args, [](const ShowState& state, const std::string&) {
    return views::reference_data(state);
  });
}

json programmes_command(Office& office, const json& args) {
  const std::optional<std::string> class_id = optional_text_argument(args, "class");
  return show_view(office, args, [&](const ShowState& state, const std::string&) {
    return views::programme_rows(state, class_id);
  });
}

json teams_command(Office& office, const json& args) {
  return published_view(office, args, views::teams_view);
}

json prizes_command(Office& office, const json& args) {
  return published_view(office, args, views::prizes_view);
}

json address_command(Office& office, const json& args) {
  const std::uint64_t person = required_unsigned(args, "person");
  return show_view(office, args, [&](const ShowState& state, const std::string&) {
    return views::address_view(state, person);
  });
}

json definition_command(Office& office, const json& args) {
  const std::optional<std::uint32_t> id = u32_argument(args, "id");
  if (!id) base::fail("missing argument id");
  const std::string kind = string_argument(args, "kind");
  return show_view(office, args, [&](const ShowState& state, const std::string&) {
    return views::definition_view(state, kind, *id);
  });
}

// A view of one class as its answer's text, written straight from the view
// or given as text by `build` (the window's road): `class`, then `show`.
template <class Build>
std::string class_view_text(Office& office, const json& args, Build&& build) {
  const std::string class_id = string_argument(args, "class");
  const std::string name = string_argument(args, "show");
  return with_show(office, name, [&](const show::ShowStore& store) -> std::string {
    if constexpr (std::is_same_v<decltype(build(store.state, class_id)), std::string>) {
      return build(store.state, class_id);
    } else {
      return base::json::to_value_text(build(store.state, class_id));
    }
  });
}

views::StartListView page_start_list(const ShowState& state, const std::string& class_id) {
  return views::build_start_list_view(state, class_id, false);
}

json start_list_command(Office& office, const json& args) {
  return class_view(office, args, [](const ShowState& state, const std::string& class_id) {
    return base::json::to_value(page_start_list(state, class_id));
  });
}

// Written line by line, the lines never held.
std::string start_list_text(Office& office, const json& args) {
  return class_view_text(office, args, views::start_list_view_text);
}

json ranking_command(Office& office, const json& args) {
  return class_view(office, args, [](const ShowState& state, const std::string& class_id) {
    return base::json::to_value(views::build_ranking_view(state, class_id));
  });
}

// Written line by line as the ranking is walked, never held as a view.
std::string ranking_text(Office& office, const json& args) {
  return class_view_text(office, args, views::ranking_view_text);
}

json class_details_command(Office& office, const json& args) {
  return class_view(office, args, [](const ShowState& state, const std::string& class_id) {
    return views::build_class_details_view(class_id, state);
  });
}

json prize_scale_command(Office&, const json& args) {
  const base::Decimal first = decimal_argument(args, "first").value_or(base::Decimal());
  const base::Decimal minimum = decimal_argument(args, "minimum").value_or(base::Decimal());
  const std::uint64_t ranks = std::min(
      unsigned_argument(args, "ranks").value_or(kDefaultPrizeRanks), views::kMostPrizeRanks);
  json amounts = json::array();
  for (const base::Decimal& amount : views::prize_scale_amounts(first, minimum, ranks)) {
    amounts.push_back(amount.to_string());
  }
  return amounts;
}

// The values of `key` of the rows that are non-negative integers.
std::set<std::uint64_t> row_ids(const std::vector<json>& rows, std::string_view key) {
  std::set<std::uint64_t> ids;
  for (const json& row : rows) {
    if (const auto id = unsigned_value(argument_value(row, key))) ids.insert(*id);
  }
  return ids;
}

// Tops the show's own rows up with registry records up to kMostSearchRows:
// records without an id, already among the show's rows or refused by `skip`
// or `never` are passed over; the show's rows are never cut.
template <class Row>
void top_up_from_registry(std::vector<json>& rows, std::string_view key,
                          const std::vector<json>& records, std::optional<std::uint64_t> never,
                          Row&& row_of) {
  const std::set<std::uint64_t> in_show = row_ids(rows, key);
  for (const json& record : records) {
    const std::optional<std::uint64_t> id = fedapi::id_from_value(argument_value(record, "id"));
    if (!id || in_show.contains(*id) || id == never) continue;
    if (rows.size() >= kMostSearchRows) break;
    rows.push_back(row_of(*id, record));
  }
}

json registry_command(Office& office, const json&) {
  return about_value(read_registry_about(registry_store(office)));
}

// The show's riders that match, then the registry's; the registry is read
// after the show's lock is released.
json find_riders_command(Office& office, const json& args) {
  const std::string query = text_argument_or(args, "query", "");
  std::vector<json> rows = show_view(office, args, [&](const ShowState& state, const std::string&) {
    return json(views::search_riders(state, query));
  }).get<std::vector<json>>();
  const RegistryStore registry = registry_store(office);
  top_up_from_registry(rows, "person", search_registry_persons(registry, query, kRegistryMatches),
                       std::nullopt,
                       [](std::uint64_t id, const json& record) {
                         return views::rider_search_row(fedapi::fed_read_person(id, record).first,
                                                        false);
                       });
  return {{"found", rows}, {"registry", about_value(read_registry_about(registry))}};
}

json find_horses_command(Office& office, const json& args) {
  const std::string query = text_argument_or(args, "query", "");
  const std::optional<std::uint64_t> entry = unsigned_argument(args, "entry");
  std::optional<std::uint64_t> year;
  bool guest = false;
  std::vector<json> rows = show_view(office, args, [&](const ShowState& state, const std::string&) {
    year = views::show_sport_year(state);
    guest = views::entry_rider_is_guest(state, entry);
    return json(views::search_horses(state, query, year));
  }).get<std::vector<json>>();
  const RegistryStore registry = registry_store(office);
  top_up_from_registry(rows, "horse", search_registry_horses(registry, query, kRegistryMatches),
                       show::kPlaceholderHorse,
                       [&year](std::uint64_t id, const json& record) {
                         return views::horse_search_row(fedapi::fed_read_horse(id, record), false,
                                                        year);
                       });
  return {{"found", rows},
          {"guest", guest},
          {"year", year ? json(*year) : json(nullptr)},
          {"registry", about_value(read_registry_about(registry))}};
}

const CommandRow kViewsCommands[] = {
    {"address", address_command},
    {"class_details", class_details_command},
    {"definition", definition_command},
    {"find_horses", find_horses_command},
    {"find_riders", find_riders_command},
    {"horses", horses_command},
    {"participants", participants_command},
    {"prize_scale", prize_scale_command},
    {"prizes", prizes_command},
    {"programmes", programmes_command},
    {"published", published_command},
    {.name = "ranking", .body = ranking_command, .text = ranking_text},
    {"reference_data", reference_data_command},
    {"registry", registry_command},
    {"sending", sending_command},
    {.name = "show", .text = show_command},
    {.name = "start_list", .body = start_list_command, .text = start_list_text},
    {"teams", teams_command},
};

}  // namespace

std::span<const CommandRow> views_commands() {
  return kViewsCommands;
}

}  // namespace corvano::office
