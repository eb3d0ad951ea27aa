// The timetable: the show's classes day by day, each with its time, number,
// name, what it is, how many start and its officials, in the order of the
// show view's days.

#include "corvano/typeset/class_facts.hpp"
#include "corvano/typeset/list_prints.hpp"
#include "list_values.hpp"

namespace corvano::typeset {

using nlohmann::json;

json timetable_class_line(const views::ClassRow& row, const show::ShowState& state,
                          Language language) {
  std::vector<std::string> officials;
  if (const auto cls = state.classes.find(row.id); cls != state.classes.end()) {
    for (const auto& [label, names] : class_officials_lines(state, cls->second, language, false)) {
      officials.push_back(label + ": " + names);
    }
  }
  const std::uint64_t starters =
      row.starters >= row.not_starting ? row.starters - row.not_starting : 0;
  return json{
      {"time", row.time},     {"number", row.number},
      {"name", row.title},    {"sub", row.discipline + " " + row.category + " · " + row.scoring},
      {"starters", starters}, {"judges", join_all(officials, " · ")}};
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
