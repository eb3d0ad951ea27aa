// A dressage class of the practice show judged from its first mark to its
// final ranking through `Office::call`: the class set up and drawn, two
// judges named, every judge's marks of every starter entered as the page
// sends them, a wrong mark undone, a sheet cut and pasted back, the ranking
// computed from the sheets, and the class finalised. And the jumping class
// against the clock that a newcomer tries first, ranked as its name reads.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>

#include "corvano/base/decimal.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/store.hpp"
#include "practice_fixture.hpp"

namespace corvano::office::testing::practice_judging {
namespace {

using base::Decimal;

class PracticeJudging : public PracticeShowTest {
 protected:
  // Two officials made the class's judges at the letters C and E through
  // `set_role`, as the page does; answers their assignment ids in letter
  // order.
  std::vector<std::string> add_judges(const std::string& class_id) {
    const show::ShowState before = state();
    auto official = before.officials.begin();
    for (const char* letter : {"C", "E"}) {
      if (official == before.officials.end()) break;
      ok("set_role", args({{"class", class_id},
                           {"person", (official++)->first},
                           {"role", "DRI"},
                           {"letter", letter}}));
    }
    std::vector<std::pair<std::string, std::string>> judges;
    for (const auto& [id, assignment] : state().assignments) {
      if (assignment.class_id == class_id && assignment.role == "DRI" && assignment.letter) {
        judges.emplace_back(*assignment.letter, id);
      }
    }
    std::ranges::sort(judges);
    std::vector<std::string> ids;
    for (const auto& [letter, id] : judges) ids.push_back(id);
    return ids;
  }
};

// The mark every movement of the starter at position `k` gets: 10, 9.5, 9,
// ... down to 3, then again from 10.
Decimal mark_of(std::size_t k) {
  return Decimal(20 - static_cast<std::int64_t>(k % 15)) / Decimal(2);
}

TEST_F(PracticeJudging, DressageClassFromFirstMarkToRanking) {
  std::optional<std::uint64_t> published;
  for (const auto& [id, row] : state().published_classes) {
    if (row.discipline == "CD") {
      published = id;
      break;
    }
  }
  ASSERT_TRUE(published);
  const std::string k = std::to_string(*published);
  ok("set_up_class", args({{"published", *published}}));
  const std::vector<std::string> judges = add_judges(k);
  ASSERT_EQ(judges.size(), 2u);

  const show::ShowState set_up = state();
  const show::Class& cls = set_up.classes.at(k);
  ASSERT_TRUE(cls.programme);
  const show::ParsedProgramme test =
      show::master_programme_from_json(set_up.programmes.at(*cls.programme));
  ASSERT_FALSE(test.movements.empty());
  std::vector<std::uint64_t> starters;
  for (const show::Start& start : set_up.start_lists.at(k)) starters.push_back(start.entry);
  ASSERT_GE(starters.size(), 3u);

  for (std::size_t i = 0; i < starters.size(); ++i) {
    // Marks typed with a comma for the point. The page sends each mark of
    // the first starter's sheets as it is typed; the others come a sheet at
    // a time.
    std::string typed = mark_of(i).to_string();
    std::replace(typed.begin(), typed.end(), '.', ',');
    for (const std::string& judge : judges) {
      json sheet = json::object();
      for (const show::ProgrammeMovement& movement : test.movements) {
        sheet[movement.number] = typed;
        if (i > 0) continue;
        EXPECT_EQ(ok("edit_sheet", args({{"class", k},
                                         {"entry", starters[i]},
                                         {"judge", judge},
                                         {"marks", {{movement.number, typed}}}}))
                      .at("undo"),
                  "edit_sheet");
      }
      if (i == 0) continue;
      EXPECT_EQ(
          ok("edit_sheet",
             args({{"class", k}, {"entry", starters[i]}, {"judge", judge}, {"marks", sheet}}))
              .at("undo"),
          "edit_sheet");
    }
  }
  // A wrong mark typed and taken back leaves the sheet as it was.
  const std::string first_movement = test.movements.front().number;
  ok("edit_sheet", args({{"class", k},
                         {"entry", starters[0]},
                         {"judge", judges[0]},
                         {"marks", {{first_movement, "2"}}}}));
  ok("undo", args(json::object()));
  // The sheet of the first starter cut and pasted back is the same sheet.
  const json judge_c = {{"entry", starters[0]}, {"judge", judges[0]}};
  EXPECT_EQ(ok("move_sheet", args({{"class", k}, {"from", judge_c}})).value("undo", ""),
            "cut_sheet");
  EXPECT_EQ(ok("move_sheet", args({{"class", k}, {"from", {{"aside", 1}}}, {"to", judge_c}}))
                .value("undo", ""),
            "paste_sheet");

  const show::ShowState judged = state();
  EXPECT_TRUE(judged.conflicts.empty());
  EXPECT_TRUE(judged.aside_sheets.empty());
  EXPECT_EQ(judged.sheets.size(), 2 * starters.size());
  EXPECT_EQ(judged.sheets.at({k, starters[0], judges[0]}).marks.at(first_movement), Decimal(10));

  const json ranking = ok("ranking", args({{"class", k}}));
  const json& lines = ranking.at("lines");
  ASSERT_EQ(lines.size(), starters.size());
  std::map<std::string, std::size_t> position;
  for (std::size_t i = 0; i < starters.size(); ++i) position[std::to_string(starters[i])] = i;
  std::optional<std::uint64_t> previous_rank;
  for (const json& line : lines) {
    const std::size_t i = position.at(line.at("id").get<std::string>());
    // Equal marks everywhere: the percentage is ten times the mark.
    const auto percentage = base::parse_decimal_plain(line.at("percentage").get<std::string>());
    ASSERT_TRUE(percentage) << line.dump();
    EXPECT_EQ(*percentage, mark_of(i) * Decimal(10)) << line.dump();
    const std::uint64_t rank = line.at("rank").get<std::uint64_t>();
    if (previous_rank) {
      EXPECT_GE(rank, *previous_rank) << line.dump();
    }
    previous_rank = rank;
  }
  EXPECT_EQ(lines.at(0).at("rank"), 1);
  EXPECT_EQ(*base::parse_decimal_plain(lines.at(0).at("percentage").get<std::string>()),
            Decimal(100));

  // Once the class is final its sheets are closed to edits.
  ok("finalise", args({{"class", k}}));
  EXPECT_EQ(error("edit_sheet", args({{"class", k},
                                      {"entry", starters[0]},
                                      {"judge", judges[0]},
                                      {"marks", {{first_movement, "9"}}}})),
            "class " + cls.number + " is final; reopen it first");
  EXPECT_EQ(ok("ranking", args({{"class", k}})).at("lines"), lines);
}

// Class 4, a class against the clock, names its table in every language as
// one of faults and time and ranks so: the fewest faults first, equal faults
// by the faster time. The table ZEIT ranks its points the higher first: the
// show names it a points table against the clock.
TEST_F(PracticeJudging, ClassAgainstTheClockRanksFaultsThenTime) {
  std::optional<std::uint64_t> published;
  for (const auto& [id, row] : state().published_classes) {
    if (row.discipline == "CS" && row.number == "4") published = id;
  }
  ASSERT_TRUE(published);
  const std::string k = ok("set_up_class", args({{"published", *published}})).at("class");
  if (!state().start_lists.contains(k)) ok("draw", args({{"class", k}}));
  const show::ShowState drawn = state();
  std::vector<std::uint64_t> starters;
  for (const show::Start& start : drawn.start_lists.at(k)) starters.push_back(start.entry);
  ASSERT_GE(starters.size(), 4u);
  // Typed in start order; the ranks they take.
  const struct {
    const char* faults;
    const char* time;
    std::uint64_t rank;
  } typed[] = {{"8", "60.00", 4}, {"4", "71.30", 3}, {"0", "65.40", 1}, {"4", "70.10", 2}};
  for (std::size_t i = 0; i < std::size(typed); ++i) {
    ok("edit_result",
       args({{"class", k},
             {"entry", starters[i]},
             {"values",
              {{"strafpunkte_initial_1", typed[i].faults}, {"zeit_initial_1", typed[i].time}}}}));
  }
  std::map<std::string, std::uint64_t> ranks;
  const json ranking = ok("ranking", args({{"class", k}}));
  for (const json& line : ranking.at("lines")) {
    if (line.at("rank").is_number()) ranks[line.at("id").get<std::string>()] = line.at("rank");
  }
  ASSERT_EQ(ranks.size(), std::size(typed));
  for (std::size_t i = 0; i < std::size(typed); ++i) {
    EXPECT_EQ(ranks.at(std::to_string(starters[i])), typed[i].rank)
        << typed[i].faults << " / " << typed[i].time;
  }

  // The names the page and the prints give the class's table, and table
  // ZEIT's, in German, French and Italian.
  const json details = ok("class_details", args({{"class", k}}));
  const auto table_named = [&](const std::function<bool(const json&)>& which) {
    for (const json& table : details.at("scoring_tables")) {
      if (which(table)) return table;
    }
    return json();
  };
  const json own =
      table_named([&](const json& t) { return t.at("id") == details.at("scoring_table"); });
  const json zeit = table_named([](const json& t) { return t.at("code") == "ZEIT"; });
  const std::tuple<const char*, const char*, const char*> names[] = {
      {"name", "Fehler/Zeit", "Punkte"},
      {"name_fr", "Fautes/temps", "points"},
      {"name_it", "Errori/tempo", "punti"}};
  for (const auto& [key, faults_and_time, points] : names) {
    EXPECT_NE(own.value(key, "").find(faults_and_time), std::string::npos) << own.dump();
    EXPECT_NE(zeit.value(key, "").find(points), std::string::npos) << zeit.dump();
  }
}

}  // namespace
}  // namespace corvano::office::testing::practice_judging
