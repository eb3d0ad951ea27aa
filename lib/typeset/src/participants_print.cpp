// The participants print: every rider of the show with their horses and,
// for each horse, the classes it goes in with the start numbers, from the
// rows of the participants view.

#include <map>

#include "corvano/typeset/list_prints.hpp"
#include "joined.hpp"
#include "list_values.hpp"

namespace corvano::typeset {

using nlohmann::json;

std::vector<std::string> format_participant_starts(const std::vector<views::StartRef>& starts) {
  std::vector<std::string> texts;
  for (const views::StartRef& start : starts) {
    texts.push_back(start.start_number
                        ? start.number + " (#" + std::to_string(*start.start_number) + ")"
                        : start.number);
  }
  return texts;
}

std::vector<std::string> format_each_item(std::vector<std::string> texts) {
  for (std::string& text : texts) text += " NS";
  return texts;
}

json participant_horse_row(std::string horse, const std::vector<std::string>& classes) {
  return json{{"horse", std::move(horse)}, {"classes", join_all(classes, " · ")}};
}

PrintDocument build_participants_print(const show::ShowState& state, Language language,
                                       std::string_view printed) {
  const std::vector<views::EntryRow> rows = views::build_entry_rows(state);
  json riders = json::array();
  for (std::size_t begin = 0; begin < rows.size();) {
    std::size_t end = begin;
    std::map<std::string, std::vector<std::string>> horses;  // by name, in byte order
    for (; end < rows.size() && rows[end].rider_id == rows[begin].rider_id; ++end) {
      const views::EntryRow& row = rows[end];
      std::vector<std::string> pieces = row.starts.empty()
                                            ? std::vector<std::string>{row.class_number}
                                            : format_participant_starts(row.starts);
      if (row.not_starting) pieces = format_each_item(std::move(pieces));
      std::vector<std::string>& classes = horses[row.horse];
      classes.insert(classes.end(), pieces.begin(), pieces.end());
    }
    json horse_rows = json::array();
    for (auto& [horse, classes] : horses)
      horse_rows.push_back(participant_horse_row(horse, classes));
    riders.push_back(json{{"rider", rows[begin].rider},
                          {"rider_sub", joined({rows[begin].town, rows[begin].club}, " · ")},
                          {"horses", std::move(horse_rows)}});
    begin = end;
  }
  std::string title = print_word("Participants", "Teilnehmer", language);
  json data = print_event_head(state, language, title, printed);
  data["riders"] = std::move(riders);
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 4};
}

}  // namespace corvano::typeset
