// A result that one computer types for a late entry that another computer
// removed meanwhile stands for an entry the show no longer holds: no screen
// shows it, so it locks nothing and counts nowhere (the division into
// sections, the scoring table, the class's removal, the class settings, the
// rows and the library's count), on both computers, whether they keep in
// step through the web service or exchange archives. The result stays in
// the show: undoing the division and then the removal brings the entry back
// with it, and the class is locked by it again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"
#include "online_fixture.hpp"

namespace corvano::office::testing {
namespace results_of_removed_entries {
namespace {

using online_fixture::Computer;
using online_fixture::OnlineTest;

// The road event (class "k1" numbered 1, riders 1 to 12 on its list) as a
// jumping class judged by time with table 1, a second table 2 of the same
// kind, and the horse 71 ALPHA for a late entry.
std::vector<show::Operation> timed_show() {
  std::vector<show::Operation> operations = base_operations();
  auto& import = std::get<show::EventImported>(operations.front().change);
  import.published_classes.front().discipline = "CS";
  for (const std::uint32_t id : {1u, 2u}) {
    show::ScoringTableDef& table = import.scoring_tables.emplace_back();
    table.id = id;
    table.code = "ZEIT";
    table.name = "Time " + std::to_string(id);
  }
  show::Horse& horse = import.horses.emplace_back();
  horse.id = 71;
  horse.name = "ALPHA";
  show::Class timed = road_class("k1", "1");
  timed.scoring_table = 1;
  operations.push_back(op("base", 4, 0, show::ClassSet{timed, std::nullopt}));
  return operations;
}

json with_show(const std::string& show, json args = json::object()) {
  args["show"] = show;
  return args;
}

// The rider 1 on ALPHA, entered late in class 1: answers the entry's id.
std::uint64_t enter_late(Computer& computer, const std::string& show) {
  const json added = computer.ok("add_entry", with_show(show, {{"published", {100}},
                                                               {"rider", {{"person", 1}}},
                                                               {"horse", {{"horse", 71}}}}));
  return added.at("entry").get<std::uint64_t>();
}

void type_time(Computer& computer, const std::string& show, std::uint64_t entry) {
  computer.ok(
      "edit_result",
      with_show(show, {{"class", "k1"}, {"entry", entry}, {"values", {{"zeit_initial_1", "61"}}}}));
}

// What class 1's results decide, as the screens read it: the lock of the
// division, the class settings' locks, the results on the class's row and
// the library's count of classes with results.
json what_results_decide(Computer& computer, const std::string& show) {
  const json plan = computer.ok("sections", with_show(show, {{"published", 100}}));
  const json details = computer.ok("class_details", with_show(show, {{"class", "k1"}}));
  json row_results;
  const json view = computer.ok("show", with_show(show));
  for (const json& day : view.at("days")) {
    for (const json& row : day.at("classes")) {
      if (row.at("id") == "k1") row_results = row.at("results");
    }
  }
  json library_results;
  const json library = computer.ok("library");
  for (const json& listed : library) {
    if (listed.at("id") == show) library_results = listed.at("results");
  }
  return {{"lock", plan.at("locked")},
          {"has_results", details.at("has_results")},
          {"programme_locked", details.at("programme_locked")},
          {"row_results", row_results},
          {"library_results", library_results}};
}

const json kNothingDecided = {{"lock", nullptr},
                              {"has_results", false},
                              {"programme_locked", false},
                              {"row_results", 0},
                              {"library_results", 0}};
const json kOneResult = {{"lock", {{"why", "results"}, {"class", "1"}}},
                         {"has_results", true},
                         {"programme_locked", true},
                         {"row_results", 1},
                         {"library_results", 1}};

// On the computer that removed the entry: the scoring table changes (and
// back, by its undo), the class divides into two sections, and undoing the
// division and then the removal gives back class 1 with the entry on its
// list and her result, which locks the class again.
void divide_and_undo(Computer& computer, const std::string& show, std::uint64_t late) {
  computer.ok("set_scoring_table", with_show(show, {{"class", "k1"}, {"table", 2}}));
  EXPECT_EQ(computer.ok("undo", with_show(show)).at("undone"), "set_scoring_table");
  const json plan = computer.ok("sections", with_show(show, {{"published", 100}}));
  json division = json::array();
  for (std::size_t rider = 0; rider < plan.at("riders").size(); ++rider) {
    division.push_back({rider % 2});
  }
  computer.ok("apply_sections",
              with_show(show, {{"published", 100}, {"parts", 2}, {"sections", division}}));
  std::vector<std::string> classes;
  with_open_show(*computer.office, show, [&](show::ShowStore& store) {
    for (const auto& [id, cls] : store.state.classes) classes.push_back(id);
    // The result stays, under its class's id, though the class is gone.
    EXPECT_TRUE(store.state.results.contains({"k1", late}));
  });
  EXPECT_EQ(classes, (std::vector<std::string>{"100a", "100b"}));

  EXPECT_EQ(computer.ok("undo", with_show(show)).at("undone"), "apply_sections");
  EXPECT_EQ(computer.ok("undo", with_show(show)).at("undone"), "remove_entry");
  with_open_show(*computer.office, show, [&](show::ShowStore& store) {
    const show::ShowState& state = store.state;
    EXPECT_TRUE(state.entries.contains(late));
    std::vector<std::uint64_t> listed;
    for (const show::Start& start : state.start_lists.at("k1")) listed.push_back(start.entry);
    EXPECT_NE(std::ranges::find(listed, late), listed.end());
    const auto result = state.results.find({"k1", late});
    ASSERT_NE(result, state.results.end());
    EXPECT_EQ(result->second.values.at("zeit_initial_1").to_string(), "61");
  });
  EXPECT_EQ(what_results_decide(computer, show), kOneResult);
  EXPECT_EQ(computer.error("set_scoring_table", with_show(show, {{"class", "k1"}, {"table", 2}})),
            "class 1 has results: delete them before changing its scoring table");
}

class ResultsOfRemovedEntries : public OnlineTest {
 protected:
  json sync(Computer& computer, const std::string& show) {
    return computer.ok("sync", {{"show", show}})["note"];
  }

  // The desk's show "E9" online and on the laptop (answered as `show`), a
  // late entry in step on both (answered as `late`); then the desk takes
  // the entry back while the laptop, not yet in step, types her time.
  void lose_a_result() {
    desk.make_show("E9", timed_show());
    ASSERT_EQ(
        desk.ok("put_online", {{"show", "E9"}, {"access_key", "event-key"}}).value("outcome", ""),
        "made");
    connect(laptop);
    show = laptop.ok("open_with_key", {{"access_key", "event-key"}}).value("show", "");
    ASSERT_FALSE(show.empty());
    late = enter_late(desk, "E9");
    sync(desk, "E9");
    sync(laptop, show);
    desk.ok("remove_entry", with_show("E9", {{"entry", late}}));
    laptop.now += 1000;
    type_time(laptop, show, late);
    sync(desk, "E9");
  }

  Computer laptop{"lap-1"};
  std::string show;
  std::uint64_t late = 0;
};

TEST_F(ResultsOfRemovedEntries, AResultTypedOnAnotherComputerForARemovedEntryLocksNothing) {
  ASSERT_NO_FATAL_FAILURE(lose_a_result());
  EXPECT_EQ(sync(laptop, show)["lost"].size(), 1u);
  EXPECT_EQ(sync(desk, "E9")["lost"].size(), 1u);

  EXPECT_EQ(what_results_decide(desk, "E9"), kNothingDecided);
  EXPECT_EQ(what_results_decide(laptop, show), kNothingDecided);
  divide_and_undo(desk, "E9", late);
  // The laptop, in step again, shows the entry and her result too.
  sync(desk, "E9");
  sync(laptop, show);
  EXPECT_EQ(what_results_decide(laptop, show), kOneResult);
}

TEST(ResultsOfRemovedEntriesByArchives, AResultTypedInAnotherOfficeForARemovedEntryLocksNothing) {
  Computer first("desk-1");
  Computer second("lap-1");
  first.make_show("s", timed_show());
  second.make_show("s", timed_show());
  TempDir archives;
  // Each office takes in the other's archive, as two offices exchanging
  // them by hand do; answers what the first office's import said.
  const auto exchange = [&]() {
    const fs::path from_first = archives / "first.zip";
    const fs::path from_second = archives / "second.zip";
    first.ok("export_show", {{"show", "s"}, {"path", from_first.string()}});
    second.ok("export_show", {{"show", "s"}, {"path", from_second.string()}});
    const json into_second = second.ok("import_show", {{"path", from_first.string()}});
    EXPECT_EQ(into_second.value("merged", false), true);
    const json into_first = first.ok("import_show", {{"path", from_second.string()}});
    EXPECT_EQ(into_first.value("merged", false), true);
    return into_first;
  };
  const std::uint64_t late = enter_late(first, "s");
  exchange();
  first.ok("remove_entry", with_show("s", {{"entry", late}}));
  second.now += 1000;
  type_time(second, "s", late);
  EXPECT_EQ(exchange().value("lost", json::array()).size(), 1u);

  EXPECT_EQ(what_results_decide(first, "s"), kNothingDecided);
  EXPECT_EQ(what_results_decide(second, "s"), kNothingDecided);
  divide_and_undo(first, "s", late);
}

// Whether each lost notice, as the page keeps it, has been made untrue since.
json notices_settled(Computer& computer, const std::string& show, const json& lost) {
  return computer.ok("notices_settled", with_show(show, {{"notices", lost}})).at("settled");
}

// The notice of a result typed elsewhere for an entry removed here holds
// while the entry is gone; undoing the removal brings the entry back with
// its result, and the notice then holds no more, on both computers, in
// step through the web service or by archives.
TEST_F(ResultsOfRemovedEntries, TheNoticeOfALostResultIsSettledOnceAnUndoBringsTheEntryBack) {
  ASSERT_NO_FATAL_FAILURE(lose_a_result());
  const json on_laptop = sync(laptop, show)["lost"];
  const json on_desk = sync(desk, "E9")["lost"];
  ASSERT_EQ(on_laptop.size(), 1u);
  ASSERT_EQ(on_desk.size(), 1u);
  EXPECT_EQ(on_desk[0].value("why", ""), "entry_removed_here");
  EXPECT_EQ(notices_settled(desk, "E9", on_desk), json::array({false}));
  EXPECT_EQ(notices_settled(laptop, show, on_laptop), json::array({false}));

  EXPECT_EQ(desk.ok("undo", with_show("E9")).at("undone"), "remove_entry");
  EXPECT_EQ(what_results_decide(desk, "E9"), kOneResult);
  EXPECT_EQ(notices_settled(desk, "E9", on_desk), json::array({true}));
  // The laptop's notice holds until it is in step again.
  EXPECT_EQ(notices_settled(laptop, show, on_laptop), json::array({false}));
  sync(desk, "E9");
  sync(laptop, show);
  EXPECT_EQ(notices_settled(laptop, show, on_laptop), json::array({true}));
  // Removed again here, asked and confirmed, the entry takes her result
  // with her: no result is lost any more, and the notice stays settled.
  EXPECT_EQ(desk.ok("redo", with_show("E9", {{"confirmed", true}})).at("redone"), "remove_entry");
  with_open_show(*desk.office, "E9", [&](show::ShowStore& store) {
    EXPECT_FALSE(store.state.entries.contains(late));
    EXPECT_FALSE(store.state.results.contains({"k1", late}));
  });
  EXPECT_EQ(notices_settled(desk, "E9", on_desk), json::array({true}));
}

TEST(ResultsOfRemovedEntriesByArchives,
     TheNoticeOfALostResultIsSettledOnceAnUndoBringsTheEntryBack) {
  Computer first("desk-1");
  Computer second("lap-1");
  first.make_show("s", timed_show());
  second.make_show("s", timed_show());
  TempDir archives;
  const fs::path from_first = archives / "first.zip";
  const fs::path from_second = archives / "second.zip";
  const std::uint64_t late = enter_late(first, "s");
  first.ok("export_show", {{"show", "s"}, {"path", from_first.string()}});
  second.ok("import_show", {{"path", from_first.string()}});
  first.ok("remove_entry", with_show("s", {{"entry", late}}));
  second.now += 1000;
  type_time(second, "s", late);
  second.ok("export_show", {{"show", "s"}, {"path", from_second.string()}});
  const json lost = first.ok("import_show", {{"path", from_second.string()}}).at("lost");
  ASSERT_EQ(lost.size(), 1u);
  // A notice kept from before notices named what they are about, and one
  // the office cannot read, stand as they are.
  json kept = lost;
  kept.push_back({{"what", "result"}, {"why", "entry_removed"}});
  kept.push_back("not a notice");
  EXPECT_EQ(notices_settled(first, "s", kept), json::array({false, false, false}));
  EXPECT_EQ(first.ok("undo", with_show("s")).at("undone"), "remove_entry");
  EXPECT_EQ(notices_settled(first, "s", kept), json::array({true, false, false}));
}

}  // namespace
}  // namespace results_of_removed_entries
}  // namespace corvano::office::testing
