// An undo that takes away an entry another office gave a result since: it
// asks the removal's question first, then removes the result with the entry
// as `remove_entry` does, so nothing is left behind on either office; the
// redo brings both back. Two offices kept in step through the stand-in of
// the web service, and two offices exchanging archives.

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

json type_time(Computer& computer, const std::string& show, std::uint64_t entry) {
  return computer.ok("edit_result", {{"show", show},
                                     {"class", "k1"},
                                     {"entry", entry},
                                     {"values", {{"sekunden", "61"}}}});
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

// The undo asks the removal's question, naming the entry as the
// participants view does; nothing moves until it is confirmed.
void expect_asked(Computer& computer, const std::string& show, std::uint64_t entry) {
  const std::size_t stored = computer.operation_ids(show).size();
  const json asked = computer.ok("undo", {{"show", show}});
  EXPECT_EQ(asked.value("confirm", ""), "remove_entry") << asked.dump();
  EXPECT_EQ(asked.value("label", ""), "add_entry") << asked.dump();
  ASSERT_EQ(asked.value("entries", json::array()).size(), 1u) << asked.dump();
  const json& row = asked["entries"][0];
  EXPECT_EQ(row["id"], entry);
  EXPECT_EQ(row["rider"], "Rider 1");
  EXPECT_EQ(row["horse"], "ALPHA");
  EXPECT_EQ(row["class_number"], "1");
  EXPECT_EQ(row["ridden"], true);
  EXPECT_EQ(computer.operation_ids(show).size(), stored);
  EXPECT_TRUE(holds_entry(computer, show, entry));
}

class UndoTakesTheResult : public OnlineTest {
 protected:
  json sync(Computer& computer, const std::string& show) {
    return computer.ok("sync", {{"show", show}})["note"];
  }
  Computer laptop{"lap-1"};
};

TEST_F(UndoTakesTheResult, TwoOfficesInStepThroughTheService) {
  desk.make_show("E9", timed_show());
  ASSERT_EQ(desk.ok("put_online", {{"show", "E9"}, {"access_key", "event-key"}})["outcome"],
            "made");
  connect(laptop);
  const std::string show = laptop.ok("open_with_key", {{"access_key", "event-key"}})["show"];
  ASSERT_FALSE(show.empty());

  const std::uint64_t entry = enter_late(desk, "E9").at("entry");
  sync(desk, "E9");
  sync(laptop, show);
  type_time(laptop, show, entry);
  sync(laptop, show);
  sync(desk, "E9");
  ASSERT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{entry});

  expect_asked(desk, "E9", entry);
  const json undone = desk.ok("undo", {{"show", "E9"}, {"confirmed", true}});
  EXPECT_EQ(undone, json({{"redo", "add_entry"}, {"undo", nullptr}, {"undone", "add_entry"}}));
  EXPECT_FALSE(holds_entry(desk, "E9", entry));
  EXPECT_EQ(results_of(desk, "E9"), std::set<std::uint64_t>{});
  sync(desk, "E9");
  const json there = sync(laptop, show);
  EXPECT_FALSE(holds_entry(laptop, show, entry));
  EXPECT_EQ(results_of(laptop, show), std::set<std::uint64_t>{});
  EXPECT_EQ(there["lost"], json::array()) << there.dump();
  EXPECT_EQ(there["not_applied"], nullptr) << there.dump();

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
  EXPECT_EQ(desk.ok("undo", {{"show", "E9"}}),
            json({{"redo", "add_entry"}, {"undo", nullptr}, {"undone", "add_entry"}}));
  EXPECT_FALSE(holds_entry(desk, "E9", entry));
}

TEST_F(UndoTakesTheResult, TwoOfficesExchangingArchives) {
  desk.make_show("E9", timed_show());
  const auto hand_over = [](Computer& from, const std::string& show, Computer& to) {
    const fs::path archive = from.dir.path() / "hand-over.corvano";
    from.ok("export_show", {{"show", show}, {"path", archive.string()}, {"private", true}});
    return to.ok("import_show", {{"path", archive.string()}});
  };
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

}  // namespace entries_undo_results_test
}  // namespace corvano::office::testing
