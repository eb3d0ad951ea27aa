// An undo or redo that takes away an entry another office gave a result or
// marked on a judge's sheet since: it asks the removal's question first,
// every time (also after a redo, and at the redo of a removal), then removes
// the result or the sheet with the entry as `remove_entry` does, so nothing
// is left behind on either office; the step back brings both back. A sheet
// that stays behind all the same (one office removed the entry while the
// other marked it) locks no judge. Two offices kept in step through the
// stand-in of the web service, and two offices exchanging archives.

#include <gtest/gtest.h>

#include <set>

#include "corvano/office/show_road.hpp"
#include "online_fixture.hpp"

namespace corvano::office::testing {
namespace entries_undo_results_test {

using online_fixture::Computer;
using online_fixture::OnlineTest;

std::vector<show::Operation> timed_show() { return timed_road_operations(); }

json enter_late(Computer& computer, const std::string& show) {
  return computer.ok("add_entry", {{"show", show},
                                   {"published", {100}},
                                   {"rider", {{"person", 1}}},
                                   {"horse", {{"horse", 71}}}});
}

void type_time(Computer& computer, const std::string& show, std::uint64_t entry) {
  computer.ok(
      "edit_result",
      {{"show", show}, {"class", "k1"}, {"entry", entry}, {"values", {{"sekunden", "61"}}}});
}

// Whether the show holds the entry, and the entries its results name.
bool holds_entry(Computer& computer, const std::string& show, std::uint64_t entry) {
  bool held = false;
  with_open_show(*computer.office, show,
                 [&](show::ShowStore& store) { held = store.state.entries.contains(entry); });
  return held;
}
std::set<std::uint64_t> results_of(Computer& computer, const std::string& show) {
  std::set<std::uint64_t> entries;
  with_open_show(*computer.office, show, [&](show::ShowStore& store) {
    for (const auto& [key, result] : store.state.results) entries.insert(key.second);
  });
  return entries;
}

// The undo (or redo) asks the removal's question, naming the entry as the
// participants view does; nothing moves until it is confirmed.
void expect_asked(Computer& computer, const std::string& show, std::uint64_t entry,
                  const std::string& word = "undo", const std::string& label = "add_entry",
                  const std::string& horse = "ALPHA") {
  const std::size_t stored = computer.operation_ids(show).size();
  const json asked = computer.ok(word, {{"show", show}});
  EXPECT_EQ(asked.value("confirm", ""), "remove_entry") << word << " " << asked.dump();
  EXPECT_EQ(asked.value("label", ""), label) << asked.dump();
  ASSERT_EQ(asked.value("entries", json::array()).size(), 1u) << asked.dump();
  const json& row = asked["entries"][0];
  EXPECT_EQ(row["id"], entry);
  EXPECT_EQ(row["rider"], "Rider 1");
  EXPECT_EQ(row["horse"], horse);
  EXPECT_EQ(row["class_number"], "1");
  EXPECT_EQ(row["ridden"], true);
  EXPECT_EQ(computer.operation_ids(show).size(), stored);
  EXPECT_TRUE(holds_entry(computer, show, entry));
}

// The question asked, then the step confirmed: it answers as any undo or redo.
void confirm_step(Computer& computer, const std::string& show, std::uint64_t entry,
                  const std::string& word, const std::string& label) {
  expect_asked(computer, show, entry, word, label);
  const json moved = computer.ok(word, {{"show", show}, {"confirmed", true}});
  EXPECT_EQ(moved.value(word == "undo" ? "undone" : "redone", ""), label) << moved.dump();
  EXPECT_FALSE(moved.contains("confirm")) << moved.dump();
  EXPECT_FALSE(holds_entry(computer, show, entry));
}

class UndoTakesTheResult : public OnlineTest {
 protected:
  json sync(Computer& computer, const std::string& show) {
    return computer.ok("sync", {{"show", show}})["note"];
  }

  // The show of the operations put online on the desk and opened on the
  // laptop; the desk's late entry, then `edit` of it on the laptop, synced
  // to both. Answers the laptop's name of the show and the entry.
  std::pair<std::string, std::uint64_t> edited_online(
      const std::vector<show::Operation>& operations,
      void (*edit)(Computer&, const std::string&, std::uint64_t)) {
    desk.make_show("E9", operations);
    EXPECT_EQ(desk.ok("put_online", {{"show", "E9"}, {"access_key", "event-key"}})["outcome"],
              "made");
    connect(laptop);
    const std::string show = laptop.ok("open_with_key", {{"access_key", "event-key"}})["show"];
    EXPECT_FALSE(show.empty());
    const std::uint64_t entry = enter_late(desk, "E9").at("entry");
    sync(desk, "E9");
    sync(laptop, show);
    edit(laptop, show, entry);
    sync(laptop, show);
    sync(desk, "E9");
    return {show, entry};
  }

  // The desk's steps synced to the laptop: the entry and her results are
  // gone there too, and nothing is lost or left unapplied.
  void expect_gone_on_laptop(const std::string& show, std::uint64_t entry) {
    sync(desk, "E9");
    const json there = sync(laptop, show);
    EXPECT_FALSE(holds_entry(laptop, show, entry));
    EXPECT_EQ(results_of(laptop, show), std::set<std::uint64_t>{});
    EXPECT_EQ(there["lost"], json::array()) << there.dump();
    EXPECT_EQ(there["not_applied"], nullptr) << there.dump();
  }

  // The computer's show handed to the other as an archive: answers the import.
  static json hand_over(Computer& from, const std::string& show, Computer& to) {
    const fs::path archive = from.dir.path() / "hand-over.corvano";
    from.ok("export_show", {{"show", show}, {"path", archive.string()}, {"private", true}});
    return to.ok("import_show", {{"path", archive.string()}});
  }

  Computer laptop{"lap-1"};
};

TEST_F(UndoTakesTheResult, TwoOfficesInStepThroughTheService) {
  const auto [show, entry] = edited_online(timed_show(), type_time);
  ASSERT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{entry});

  expect_asked(desk, "E9", entry);
  const json undone = desk.ok("undo", {{"show", "E9"}, {"confirmed", true}});
  EXPECT_EQ(undone.value("undone", ""), "add_entry") << undone.dump();
  EXPECT_EQ(undone.value("redo", ""), "add_entry");
  EXPECT_EQ(undone.at("undo"), nullptr);
  EXPECT_FALSE(holds_entry(desk, "E9", entry));
  EXPECT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{});
  expect_gone_on_laptop(show, entry);

  // The redo brings the entry back with its result, on both.
  desk.ok("redo", {{"show", "E9"}});
  EXPECT_TRUE(holds_entry(desk, "E9", entry));
  EXPECT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{entry});
  sync(desk, "E9");
  sync(laptop, show);
  EXPECT_TRUE(holds_entry(laptop, show, entry));
  EXPECT_EQ(results_of(laptop, show), std::set<std::uint64_t>{entry});
  EXPECT_EQ(desk.operation_ids("E9"), laptop.operation_ids(show));
}

// Without a result the undo takes the entry at once, as before.
TEST_F(UndoTakesTheResult, AnEntryWithoutAResultIsTakenWithoutAQuestion) {
  desk.make_show("E9", timed_show());
  const std::uint64_t entry = enter_late(desk, "E9").at("entry");
  const json undone = desk.ok("undo", {{"show", "E9"}});
  EXPECT_EQ(undone.value("undone", ""), "add_entry") << undone.dump();
  EXPECT_FALSE(undone.contains("confirm")) << undone.dump();
  EXPECT_FALSE(holds_entry(desk, "E9", entry));
}

TEST_F(UndoTakesTheResult, TwoOfficesExchangingArchives) {
  desk.make_show("E9", timed_show());
  const std::uint64_t entry = enter_late(desk, "E9").at("entry");
  const std::string show = hand_over(desk, "E9", laptop).at("show");
  type_time(laptop, show, entry);
  EXPECT_EQ(hand_over(laptop, show, desk).at("merged"), true);
  ASSERT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{entry});

  expect_asked(desk, "E9", entry);
  desk.ok("undo", {{"show", "E9"}, {"confirmed", true}});
  EXPECT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{});
  const json back = hand_over(desk, "E9", laptop);
  EXPECT_EQ(back.at("merged"), true);
  EXPECT_EQ(back.value("lost", json::array()), json::array()) << back.dump();
  EXPECT_FALSE(holds_entry(laptop, show, entry));
  EXPECT_EQ(results_of(laptop, show), std::set<std::uint64_t>{});

  desk.ok("redo", {{"show", "E9"}});
  hand_over(desk, "E9", laptop);
  EXPECT_TRUE(holds_entry(laptop, show, entry));
  EXPECT_EQ(results_of(laptop, show), std::set<std::uint64_t>{entry});
}

// Undo, redo, undo: each undo asks, however often the step went back and
// forth, and so does the redo of a removal; the result goes with the entry
// each time and comes back with her, on both offices.
TEST_F(UndoTakesTheResult, EveryStepThatTakesTheResultAsksEachTime) {
  const auto [show, entry] = edited_online(timed_show(), type_time);
  ASSERT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{entry});

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    confirm_step(desk, "E9", entry, "undo", "add_entry");
    EXPECT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{});
    // Bringing the entry back takes nothing: no question.
    EXPECT_EQ(desk.ok("redo", {{"show", "E9"}}).value("redone", ""), "add_entry");
    EXPECT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{entry});
  }

  // The removal takes the result (the page asked first); its undo brings
  // both back, and its redo asks again.
  desk.ok("remove_entry", {{"show", "E9"}, {"entry", entry}});
  EXPECT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{});
  EXPECT_EQ(desk.ok("undo", {{"show", "E9"}}).value("undone", ""), "remove_entry");
  EXPECT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{entry});
  confirm_step(desk, "E9", entry, "redo", "remove_entry");
  EXPECT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{});

  expect_gone_on_laptop(show, entry);
  EXPECT_EQ(desk.operation_ids("E9"), laptop.operation_ids(show));
}

// The road event as a dressage class: class 1 judged on test "L2" (two
// movements) by Olga Official as judge "j1" (letter C), the horse 71 ALPHA
// for a late entry.
std::vector<show::Operation> judged_show() {
  std::vector<show::Operation> operations = base_operations();
  auto& import = std::get<show::EventImported>(operations.front().change);
  import.published_classes.front().discipline = "CD";
  show::ProgrammeDef& programme = import.programmes.emplace_back();
  programme.id = 1;
  programme.name = "L2";
  programme.max_points = base::Decimal(20);
  programme.definition = R"({"tabellen": [{"felder": [{"nummer": 1}, {"nummer": 2}]}]})";
  show::Horse& horse = import.horses.emplace_back();
  horse.id = 71;
  horse.name = "ALPHA";
  show::Official official;
  official.person = 50;
  official.first_name = "Olga";
  official.last_name = "Official";
  show::Class judged = road_class("k1", "1");
  judged.programme = 1;
  show::Assignment judge;
  judge.id = "j1";
  judge.class_id = "k1";
  judge.person = 50;
  judge.role = "DRI";
  judge.letter = "C";
  operations.push_back(op("base", 4, 0, show::ClassSet{judged, {}}));
  operations.push_back(op("base", 5, 0, show::OfficialsDelivered{{official}}));
  operations.push_back(op("base", 6, 0, show::AssignmentSet{judge}));
  return operations;
}

void mark(Computer& computer, const std::string& show, std::uint64_t entry) {
  computer.ok("edit_sheet", {{"show", show},
                             {"class", "k1"},
                             {"entry", entry},
                             {"judge", "j1"},
                             {"marks", {{"1", "7"}, {"2", "6,5"}}}});
}

// The entries that judges' sheets name.
std::set<std::uint64_t> sheets_of(Computer& computer, const std::string& show) {
  std::set<std::uint64_t> entries;
  with_open_show(*computer.office, show, [&](show::ShowStore& store) {
    for (const auto& [key, sheet] : store.state.sheets) entries.insert(std::get<1>(key));
  });
  return entries;
}

// Whether the officials screen shows judge j1 of class 1 with marks.
bool judge_marked(Computer& computer, const std::string& show) {
  const json view = computer.ok("officials", {{"show", show}});
  for (const json& day : view.at("days")) {
    for (const json& row : day.at("rows")) {
      if (row.at("person") == 50 && row.at("cells").contains("k1")) {
        return row["cells"]["k1"].at("marked").get<bool>();
      }
    }
  }
  ADD_FAILURE() << "no judge j1 in " << view.dump();
  return false;
}

class UndoTakesTheMarks : public UndoTakesTheResult {};

// One office removes the late entry while the other marks her sheet: after
// the exchange the sheet stands for an entry the show no longer holds. It
// locks no judge (no screen shows it): j1 can be taken off class 1. The
// entry brought back (both steps undone) brings the sheet back with her,
// and the judge is locked again.
TEST_F(UndoTakesTheMarks, ASheetLeftForAnEntryTheShowNoLongerHoldsLocksNoJudge) {
  desk.make_show("E9", judged_show());
  const std::uint64_t entry = enter_late(desk, "E9").at("entry");
  const std::string show = hand_over(desk, "E9", laptop).at("show");
  laptop.now += 10'000;
  mark(laptop, show, entry);
  desk.now += 20'000;
  desk.ok("remove_entry", {{"show", "E9"}, {"entry", entry}});
  EXPECT_EQ(hand_over(laptop, show, desk).at("merged"), true);
  ASSERT_FALSE(holds_entry(desk, "E9", entry));
  ASSERT_EQ(sheets_of(desk, "E9"), std::set<std::uint64_t>{entry});

  EXPECT_FALSE(judge_marked(desk, "E9"));
  desk.now += 1'000;
  EXPECT_EQ(
      desk.ok("set_role", {{"show", "E9"}, {"class", "k1"}, {"person", 50}}).value("undo", ""),
      "set_role");
  desk.now += 1'000;
  desk.ok("undo", {{"show", "E9"}});
  desk.now += 1'000;
  EXPECT_EQ(desk.ok("undo", {{"show", "E9"}}).value("undone", ""), "remove_entry");
  EXPECT_TRUE(holds_entry(desk, "E9", entry));
  EXPECT_TRUE(judge_marked(desk, "E9"));
  EXPECT_EQ(desk.error("set_role", {{"show", "E9"}, {"class", "k1"}, {"person", 50}}),
            "class 1: Olga Official has marks on the judges' sheets; delete those results first");
}

// The other office marks the late entry's sheet: the undo of the entry asks,
// and takes the sheet with her on both offices; the redo brings it back; a
// removal takes it too, and its redo asks again.
TEST_F(UndoTakesTheMarks, TheOtherOfficesSheetGoesWithTheEntryAndComesBack) {
  const auto [show, entry] = edited_online(judged_show(), mark);
  ASSERT_EQ(sheets_of(desk, "E9"), std::set<std::uint64_t>{entry});

  confirm_step(desk, "E9", entry, "undo", "add_entry");
  EXPECT_EQ(sheets_of(desk, "E9"), std::set<std::uint64_t>{});
  EXPECT_FALSE(judge_marked(desk, "E9"));
  expect_gone_on_laptop(show, entry);
  EXPECT_EQ(sheets_of(laptop, show), std::set<std::uint64_t>{});

  desk.ok("redo", {{"show", "E9"}});
  EXPECT_EQ(sheets_of(desk, "E9"), std::set<std::uint64_t>{entry});
  EXPECT_TRUE(judge_marked(desk, "E9"));
  confirm_step(desk, "E9", entry, "undo", "add_entry");
  desk.ok("redo", {{"show", "E9"}});

  desk.ok("remove_entry", {{"show", "E9"}, {"entry", entry}});
  EXPECT_EQ(sheets_of(desk, "E9"), std::set<std::uint64_t>{});
  desk.ok("undo", {{"show", "E9"}});
  EXPECT_EQ(sheets_of(desk, "E9"), std::set<std::uint64_t>{entry});
  confirm_step(desk, "E9", entry, "redo", "remove_entry");
  EXPECT_EQ(sheets_of(desk, "E9"), std::set<std::uint64_t>{});
  expect_gone_on_laptop(show, entry);
  EXPECT_EQ(sheets_of(laptop, show), std::set<std::uint64_t>{});
  EXPECT_EQ(desk.operation_ids("E9"), laptop.operation_ids(show));
}

}  // namespace entries_undo_results_test
}  // namespace corvano::office::testing
