// The answers of the entry edits name whom and where they touched, for the
// page's toast: the riders and horses of the entries and the numbers of
// their classes, read from the show as the edit left it (a removal: as it
// was before).

#include <gtest/gtest.h>

#include "online_fixture.hpp"

namespace corvano::office::testing {
namespace entries_touched_test {

using online_fixture::Computer;

TEST(EntryEditsNameWhomAndWhere, EachAnswerNamesRiderHorseAndClass) {
  Computer desk("desk-1");
  std::vector<show::Operation> operations = base_operations();
  show::Horse horse;
  horse.id = 71;
  horse.name = "ALPHA";
  std::get<show::EventImported>(operations.front().change).horses.push_back(horse);
  // Class 1 ranked by time, so that a result can be typed.
  show::Class timed = road_class("k1", "1");
  timed.phase = show::Phase{"p1", show::PhaseKind::Open};
  operations.push_back(op("base", 4, 0, show::ClassSet{timed, {}}));
  desk.make_show("s", operations);
  const auto touched = [](const char* rider, const char* horse) {
    return json({{"classes", {"1"}}, {"horses", {horse}}, {"riders", {rider}}});
  };

  const json added = desk.ok("add_entry", {{"show", "s"},
                                           {"published", {100}},
                                           {"rider", {{"person", 2}}},
                                           {"horse", {{"horse", 71}}}});
  EXPECT_EQ(added.value("touched", json()), touched("Rider 2", "ALPHA")) << added.dump();
  const struct {
    const char* command;
    json args;
    json touched;
  } cases[] = {
      {"edit_entry", {{"entry", 11}, {"not_starting", true}}, touched("Rider 1", "Horse 11")},
      {"edit_entry", {{"entry", 11}, {"hors_concours", true}}, touched("Rider 1", "Horse 11")},
      {"edit_entry_details", {{"entry", 12}, {"comment", "late"}}, touched("Rider 2", "Horse 12")},
      {"change_horse", {{"entries", {13}}, {"horse", 71}}, touched("Rider 3", "ALPHA")},
      {"move_start", {{"class", "k1"}, {"entry", 14}, {"to", 1}}, touched("Rider 4", "Horse 14")},
      {"set_rank", {{"class", "k1"}, {"entry", 15}, {"rank", 1}}, touched("Rider 5", "Horse 15")},
      {"edit_result",
       {{"class", "k1"}, {"entry", 16}, {"values", {{"sekunden", "61"}}}},
       touched("Rider 6", "Horse 16")},
      {"remove_entry", {{"entry", added["entry"]}}, touched("Rider 2", "ALPHA")},
  };
  for (const auto& c : cases) {
    json args = c.args;
    args["show"] = "s";
    const json answer = desk.ok(c.command, args);
    EXPECT_EQ(answer.value("touched", json()), c.touched) << c.command << " " << answer.dump();
  }
  // An edit that changes nothing names no one: its toast is not shown.
  const json unchanged =
      desk.ok("edit_entry_details", {{"show", "s"}, {"entry", 12}, {"comment", "late"}});
  EXPECT_EQ(unchanged.value("unchanged", false), true);
  EXPECT_FALSE(unchanged.contains("touched")) << unchanged.dump();
}

}  // namespace entries_touched_test
}  // namespace corvano::office::testing
