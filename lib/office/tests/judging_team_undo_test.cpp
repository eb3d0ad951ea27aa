// A team's result entered and undone through `Office::call`: the class is
// left as it was, so the commands that need a class without results (split,
// trimming to the maximum of starters, deleting results) still work on it.

#include <gtest/gtest.h>

#include "corvano/base/json_form.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing::team_undo {
namespace {

// A team jumping class "T" of published class 200 with the teams "A" (entries
// 31, 32) and "B" (entries 33, 34); reason 5.
std::vector<show::Operation> team_show() {
  show::EventImported import;
  import.event.id = 9;
  import.event.number = "E9";
  show::PublishedClass& published = import.published_classes.emplace_back();
  published.id = 200;
  published.number = "2";
  published.discipline = "CS";
  published.team_size = 2;
  std::vector<show::Start> starts;
  for (std::uint64_t id = 31; id <= 34; ++id) {
    show::Person& person = import.persons.emplace_back();
    person.id = id;
    person.last_name = "Rider " + std::to_string(id);
    show::Entry& entry = import.entries.emplace_back();
    entry.id = id;
    entry.published = 200;
    entry.rider = id;
    entry.guest_horse = "HORSE " + std::to_string(id);
    entry.team = id <= 32 ? "A" : "B";
    starts.push_back(show::Start{id, static_cast<std::uint32_t>(id - 30), std::nullopt, {}});
  }
  import.teams = {show::Team{"A", 200, "Alpha", std::nullopt}, show::Team {
                    "B",
                    200,
                    "Beta",
                    std::nullopt
                  }};
  import.reasons = {show::ReasonDef { 5, std::nullopt, "retired" }};
  show::Class cls = road_class("T", "2");
  cls.published = 200;
  cls.teams = {"A", "B"};
  return {op("base", 1, 0, import), op("base", 2, 0, show::ClassSet{cls, std::nullopt}),
          op("base", 3, 0, show::StartsSet{"T", starts, std::nullopt, {}, false})};
}

class TeamResultUndo : public RoadTest {
 protected:
  TeamResultUndo() { make_show(team_show()); }

  // What the class's commands look at: its team results and its start list.
  json class_state() {
    const show::ShowState s = state();
    json out = json::object();
    for (const auto& [key, result] : s.team_results) {
      out["team_results"].push_back(
          {key.first, key.second, result.out ? json(*result.out) : json(), result.values.size()});
    }
    for (const auto& [id, rows] : s.start_lists) {
      for (const show::Start& row : rows) out["starts"][id].push_back(base::json::to_value(row));
    }
    out["classes"] = s.classes.size();
    return out;
  }

  json call(const std::string& command, json args) {
    args["show"] = "s";
    now_ += 1000;
    return ok(command, args);
  }
};

TEST_F(TeamResultUndo, UndoingATeamsFirstResultLeavesTheClassWithoutResults) {
  // The reason given, and the reason cleared again: both come back to nothing.
  for (const bool cleared : {false, true}) {
    const json before = class_state();
    call("edit_result", {{"class", "T"}, {"team", "A"}, {"out", 5}});
    EXPECT_NE(class_state(), before);
    if (cleared) {
      call("edit_result", {{"class", "T"}, {"team", "A"}, {"out", "none"}});
      call("undo", json::object());
    }
    call("undo", json::object());
    EXPECT_EQ(class_state(), before) << cleared;
  }
  // The reason cleared by hand leaves no result either.
  call("edit_result", {{"class", "T"}, {"team", "B"}, {"out", 5}});
  call("edit_result", {{"class", "T"}, {"team", "B"}, {"out", "none"}});
  EXPECT_FALSE(class_state().contains("team_results"));

  EXPECT_TRUE(call("delete_results", {{"class", "T"}}).value("unchanged", false));
  call("set_class_details", {{"class", "T"}, {"max_starters", 3}});
  call("undo", json::object());
  call("split", {{"class", "T"}, {"parts", 2}});
  const show::ShowState split = state();
  EXPECT_TRUE(split.classes.contains("Ta"));
  EXPECT_TRUE(split.classes.contains("Tb"));
  EXPECT_TRUE(split.conflicts.empty());
}

}  // namespace
}  // namespace corvano::office::testing::team_undo
