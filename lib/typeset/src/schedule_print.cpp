// The timetable: the show's classes day by day, each with its time, number,
// name, what it is, how many start and its officials, in the order of the
// show view's days.

#include <set>
#include <variant>

#include "corvano/base/utf8.hpp"
#include "corvano/show/startlist.hpp"
#include "corvano/typeset/class_facts.hpp"
#include "corvano/typeset/list_prints.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/views/scoring_names.hpp"
#include "joined.hpp"
#include "list_values.hpp"

namespace corvano::typeset {

using nlohmann::json;

namespace {

// The time of the class's first start (the earliest of its list's times:
// the rows of a list not yet numbered go by name), when its start list's
// layout gives start times; empty otherwise.
std::string first_start_time(const show::ShowState& state, const show::Class& cls) {
  if (!std::holds_alternative<show::StartListLayout::StartTimes>(cls.start_list.layout.value)) {
    return "";
  }
  const show::StartListRows list = show::build_start_list(state, cls.id);
  std::optional<show::TimeOfDay> first;
  for (const show::StartListRow& row : list.rows) {
    const std::optional<show::TimeOfDay> time = std::visit(
        [](const auto& value) -> std::optional<show::TimeOfDay> {
          if constexpr (requires { value.time; }) {
            return value.time;
          } else {
            return std::nullopt;
          }
        },
        row.value);
    if (time && (!first || time->minutes < first->minutes)) first = time;
  }
  return first ? show::fmt_time_of_day(*first) : std::string();
}

// The starters of a class made of phases: the entries on the start list of
// any of its phases, each once, less those not starting.
std::uint64_t phases_starters(const show::ShowState& state, const show::Class& cls) {
  std::set<std::uint64_t> entries;
  for (const std::string& phase : cls.phases) {
    const auto list = state.start_lists.find(phase);
    if (list == state.start_lists.end()) continue;
    for (const show::Start& start : list->second) {
      const auto entry = state.entries.find(start.entry);
      if (entry != state.entries.end() && entry->second.status != show::EntryStatus::NotStarting) {
        entries.insert(start.entry);
      }
    }
  }
  return entries.size();
}

}  // namespace

json timetable_class_line(const views::ClassRow& row, const show::ShowState& state,
                          Language language) {
  std::vector<std::string> officials;
  std::string time = row.time;
  std::string name = views::class_row_title_named(state, row, language_code(language));
  std::string scoring = views::scoring_text_name(state, row.scoring, language_code(language));
  std::uint64_t starters = row.starters >= row.not_starting ? row.starters - row.not_starting : 0;
  if (const auto found = state.classes.find(row.id); found != state.classes.end()) {
    const show::Class& cls = found->second;
    for (const auto& [label, names] : class_officials_lines(state, cls, language, false)) {
      officials.push_back(label + std::string(colon_word(language)) + names);
    }
    // A class without a time text of its own shows the time its start list
    // begins at; a phase is named as its class head names it; a class made
    // of phases counts the starters of its phases.
    if (base::trim_white_space(time).empty()) time = first_start_time(state, cls);
    if (cls.phase) name = discipline_name(cls.phase->kind, language) + " \u2013 " + name;
    if (!cls.phases.empty()) starters = phases_starters(state, cls);
  }
  return json{{"time", std::move(time)},
              {"number", row.number},
              {"name", std::move(name)},
              {"sub", joined({joined({row.discipline, row.category}, " "), scoring}, " · ")},
              {"starters", starters},
              {"judges", join_all(officials, " · ")}};
}

json timetable_days(const std::vector<views::Day>& days, const show::ShowState& state,
                    Language language) {
  json out = json::array();
  for (const views::Day& day : days) {
    json classes = json::array();
    for (const views::ClassRow& row : day.classes) {
      classes.push_back(timetable_class_line(row, state, language));
    }
    out.push_back(json{{"date", format_long_date(day.date, language, true)},
                       {"classes", std::move(classes)}});
  }
  return out;
}

PrintDocument build_timetable_print(const show::ShowState& state, Language language,
                                    std::string_view printed) {
  std::string title = print_word("Horaire", "Zeitplan", language);
  json data = print_event_head(state, language, title, printed);
  data["days"] = timetable_days(views::build_show_view(state, "").days, state, language);
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 5};
}

}  // namespace corvano::typeset
