// Sections and teams on the practice show through `Office::call`: a jumping
// class laid out with start times and divided into sections, whose second
// section starts where the first ends, on its list and its print; and a
// jumping team class whose members' own penalties and times show in its
// ranking and on its print. The PDFs are judged by pdftotext.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "corvano/base/decimal.hpp"
#include "practice_fixture.hpp"

namespace corvano::office::testing {
namespace print_sections_test {

class PrintSections : public PracticeShowTest {
 protected:
  json args(json values) {
    values["show"] = show_;
    return values;
  }

  show::ShowState state() {
    show::ShowState out;
    with_open_show(office(), show_, [&](show::ShowStore& store) { out = store.state; });
    return out;
  }

  std::string pdf_text(const json& answer) {
    const auto [text, status] =
        shell("pdftotext -layout " + quoted(fs::path(answer.at("path").get<std::string>())) + " -");
    EXPECT_EQ(status, 0);
    return text;
  }

  // The published class of the discipline with the most entries, teams or not.
  std::uint64_t published_class(std::string_view discipline, bool teams) {
    std::uint64_t best = 0;
    std::size_t most = 0;
    const show::ShowState now = state();
    for (const auto& [id, row] : now.published_classes) {
      if (row.discipline != discipline || row.team_size.has_value() != teams) continue;
      const auto count = static_cast<std::size_t>(std::ranges::count_if(
          now.entries, [&](const auto& entry) { return entry.second.published == id; }));
      if (count > most) {
        most = count;
        best = id;
      }
    }
    EXPECT_NE(best, 0u) << discipline;
    return best;
  }

  std::vector<std::string> start_times(const std::string& class_id) {
    std::vector<std::string> times;
    const json list = ok("start_list", args({{"class", class_id}}));
    for (const json& line : list.at("lines")) {
      if (line.at("kind") == "starter" && line.at("time").is_string()) times.push_back(line["time"]);
    }
    return times;
  }
};

// "HH:MM" of minutes after midnight.
std::string clock(int minutes) {
  return fmt::format("{:02}:{:02}", minutes / 60, minutes % 60);
}

TEST_F(PrintSections, TheSecondSectionStartsAfterTheFirstsLastStartOnItsListAndPrint) {
  const std::uint64_t published = published_class("CS", false);
  const std::string class_id = ok("set_up_class", args({{"published", published}})).at("class");
  ok("set_layout",
     args({{"class", class_id},
           {"setup",
            {{"layout",
              {{"StartTimes", {{"first", 810}, {"minutes", 7}, {"breaks", json::array()},
                               {"move_up", false}}}}},
             {"line_after", nullptr}}}}));
  const json plan = ok("sections", args({{"published", published}}));
  json division = json::array();
  std::size_t index = 0;
  const std::size_t riders = plan.at("riders").size();
  ASSERT_GE(riders, 4u);
  for (const json& rider : plan.at("riders")) {
    json lines = json::array();
    for (std::size_t h = 0; h < rider.at("horses").size(); ++h) lines.push_back(index < riders / 2 ? 0 : 1);
    ++index;
    division.push_back(lines);
  }
  const bool officials = std::ranges::any_of(
      state().assignments, [&](const auto& held) { return held.second.class_id == class_id; });
  const json applied =
      ok("apply_sections", args({{"published", published}, {"parts", 2}, {"sections", division}}));
  // The answer tells that the new section took over the class's officials
  // and carries its start times on.
  json copied = json::array();
  if (officials) copied.push_back("officials");
  copied.push_back("start_times");
  EXPECT_EQ(applied.at("copied"), copied) << "officials: " << officials;

  const std::string a = std::to_string(published) + "a";
  const std::string b = std::to_string(published) + "b";
  // The times in start order (the list itself goes by name before numbers
  // are given).
  std::vector<std::string> first = start_times(a);
  std::vector<std::string> second = start_times(b);
  std::ranges::sort(first);
  std::ranges::sort(second);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(first.front(), "13:30");
  EXPECT_EQ(first.back(), clock(810 + 7 * (static_cast<int>(first.size()) - 1)));
  // The second section starts in the slot after the first one's last start.
  EXPECT_EQ(second.front(), clock(810 + 7 * static_cast<int>(first.size())));
  for (const char* language : {"fr", "de", "it"}) {
    const std::string text =
        pdf_text(ok("print", args({{"what", "start_list"}, {"class", b}, {"language", language}})));
    for (const std::string& time : second) {
      EXPECT_NE(text.find(time), std::string::npos) << language << " " << time << "\n" << text;
    }
    EXPECT_EQ(text.find("13:30"), std::string::npos) << language << "\n" << text;
  }
}

TEST_F(PrintSections, TeamMembersShowTheirOwnResults) {
  const std::uint64_t published = published_class("CS", true);
  const std::string class_id = ok("set_up_class", args({{"published", published}})).at("class");
  json results = ok("results", args({{"class", class_id}}));
  if (results.at("fields").empty()) {
    const json details = ok("class_details", args({{"class", class_id}}));
    ok("edit_class", args({{"class", class_id},
                           {"scoring_table", details.at("scoring_tables").at(0).at("id")}}));
    results = ok("results", args({{"class", class_id}}));
  }
  ASSERT_FALSE(results.at("fields").empty());
  // Round 1 for the first six starters: 4·k penalties and 60 + k seconds.
  std::map<std::string, std::pair<std::string, std::string>> entered;
  std::size_t k = 0;
  for (const json& line : results.at("lines")) {
    if (k == 6) break;
    if (line.at("not_starting") == true) continue;
    const std::string penalties = std::to_string(4 * k);
    const std::string time = std::to_string(60 + k) + ".25";
    ok("edit_result", args({{"class", class_id},
                            {"entry", line.at("entry")},
                            {"values", {{"strafpunkte_initial_1", penalties},
                                        {"zeit_initial_1", time}}}}));
    entered[std::to_string(line.at("entry").get<std::uint64_t>())] = {penalties, time};
    ++k;
  }
  ASSERT_EQ(entered.size(), 6u);

  const json ranking = ok("ranking", args({{"class", class_id}}));
  std::size_t members = 0;
  for (const json& line : ranking.at("lines")) {
    if (line.at("team") == true) continue;
    const auto own = entered.find(line.at("id"));
    if (own == entered.end()) continue;
    ++members;
    ASSERT_TRUE(line.at("faults").is_string()) << line.dump();
    EXPECT_EQ(base::parse_decimal_plain(line.at("faults").get<std::string>()),
              base::parse_decimal_plain(own->second.first))
        << line.dump();
    EXPECT_EQ(base::parse_decimal_plain(line.at("time").get<std::string>()),
              base::parse_decimal_plain(own->second.second))
        << line.dump();
  }
  EXPECT_EQ(members, 6u);

  const std::string text =
      pdf_text(ok("print", args({{"what", "ranking"}, {"class", class_id}, {"language", "fr"}})));
  for (const auto& [entry, own] : entered) {
    EXPECT_NE(text.find(own.second), std::string::npos) << own.second << "\n" << text;
  }
}

}  // namespace print_sections_test
}  // namespace corvano::office::testing
